#pragma once

// One window per user and display: a second start hands its design to the window that runs
// already and ends, so opening a file from the file manager brings that window forward instead of
// a new one. The socket lives in a folder only the user can enter, and both ends check that the
// other is the same user: nobody else can take the name or send the window requests.

#include <sys/types.h>

#include <QObject>
#include <QString>
#include <filesystem>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace moraveen {

// The longest request a start sends: a design's path, with room to spare.
inline constexpr qint64 kMaxInstanceRequestBytes = 64 * 1024;

// Why `folder` is no place for the user `uid`'s socket ("... is open to other users"), or empty
// when it is a real folder (not a link) that `uid` owns and nobody else may enter.
std::string PrivateFolderProblem(const std::filesystem::path& folder, uid_t uid);

// The calling user's socket for the display the program runs on: in XDG_RUNTIME_DIR, else in a
// folder "moraveen-<uid>" of the temporary folder made with mode 0700. Empty when neither passes
// PrivateFolderProblem: the window then runs on its own.
QString UserInstanceName();

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QString name, QObject* parent = nullptr);

  // True when a running instance of the same user took the request; `design` may be empty (just
  // come forward). False, with nothing sent, when the socket belongs to somebody else.
  bool HandOver(const QString& design) const;
  // Becomes the running instance; false when the name cannot be taken, for instance because
  // another start took it since HandOver.
  bool Listen();

 signals:
  // Another start asked to come forward, with the design it was given (or empty). Emitted for
  // one request at a time: requests that come while it is handled (a message box is up) wait, and
  // only the newest of them follows.
  void Requested(const QString& design);

 private:
  void Accept();
  void Read(QLocalSocket* socket);
  void Deliver(const QString& design);

  QString name_;
  QLocalServer* server_ = nullptr;
  bool delivering_ = false;
  bool waiting_ = false;
  QString next_;  // the newest request that came while one was handled
};

}  // namespace moraveen
