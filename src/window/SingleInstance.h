#pragma once

// One window per user: a second start hands its design to the window that runs already and ends,
// so opening a file from the file manager brings that window forward instead of a new one.

#include <QObject>
#include <QString>

class QLocalServer;

namespace moraveen {

// The name of the calling user's instance, the same for every start of that user.
QString UserInstanceName();

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QString name, QObject* parent = nullptr);

  // True when a running instance took the request; `design` may be empty (just come forward).
  bool HandOver(const QString& design) const;
  // Becomes the running instance; false when the name cannot be taken, for instance because
  // another start took it since HandOver.
  bool Listen();

 signals:
  // Another start asked to come forward, with the design it was given (or empty).
  void Requested(const QString& design);

 private:
  void Accept();

  QString name_;
  QLocalServer* server_ = nullptr;
};

}  // namespace moraveen
