#include "window/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace moraveen {

namespace {

constexpr int HandOverTimeoutMs = 2000;
constexpr qint64 HeaderBytes = 4;  // the request's length, big-endian
constexpr char Taken = 'k';        // the window's answer once it has the whole request
// Starts that talk at the same moment; more are turned away rather than buffered.
constexpr int MostOpenRequests = 8;

// The display the window shows on, so that a start on one display never hands its design to a
// window on another.
std::string DisplayName() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (display == nullptr || *display == '\0') display = std::getenv("DISPLAY");
  std::string name = display != nullptr && *display != '\0' ? display : "nodisplay";
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  }
  return name;
}

bool SameUserAtOtherEnd(const QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
             0 &&
         peer.uid == ::geteuid();
}

}  // namespace

std::string PrivateFolderProblem(const std::filesystem::path& folder, uid_t uid) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return folder.string() + ": " + std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return folder.string() + " is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return folder.string() + " is not a folder";
  if (info.st_uid != uid) return folder.string() + " belongs to another user";
  if ((info.st_mode & 077) != 0) return folder.string() + " is open to other users";
  return {};
}

QString UserInstanceName() {
  const uid_t uid = ::geteuid();
  std::filesystem::path folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0' && PrivateFolderProblem(runtime, uid).empty()) {
    folder = runtime;
  } else {
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) / ("moraveen-" + std::to_string(uid));
    // Made here or by an earlier start; either way checked, not trusted.
    ::mkdir(folder.c_str(), 0700);
    if (!PrivateFolderProblem(folder, uid).empty()) return {};
  }
  return QString::fromStdString((folder / ("moraveen-" + DisplayName())).string());
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

bool SingleInstance::HandOver(const QString& design) const {
  const QByteArray text = design.toUtf8();
  if (name_.isEmpty() || text.size() > kMaxInstanceRequestBytes) return false;
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(HandOverTimeoutMs) || !SameUserAtOtherEnd(socket)) return false;
  QByteArray request(HeaderBytes, '\0');
  qToBigEndian(static_cast<quint32>(text.size()), request.data());
  request.append(text);
  socket.write(request);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(HandOverTimeoutMs)) return false;
  }
  // Handed over only when the window says it has the whole request.
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(HandOverTimeoutMs)) return false;
  }
  char answer = 0;
  return socket.read(&answer, 1) == 1 && answer == Taken;
}

bool SingleInstance::Listen() {
  if (name_.isEmpty()) return false;
  // listen() would take the name even from a running window, so ask first whether one answers.
  QLocalSocket probe;
  probe.connectToServer(name_);
  if (probe.waitForConnected(HandOverTimeoutMs)) return false;
  // Left behind by a window that crashed: nobody answers, so the name is free to take.
  QLocalServer::removeServer(name_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
  return server_->listen(name_);
}

void SingleInstance::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!SameUserAtOtherEnd(*socket) || findChildren<QLocalSocket*>().size() > MostOpenRequests) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setParent(this);
    // Qt reads no more than this ahead, so a flood waits in the sender instead of in memory.
    socket->setReadBufferSize(HeaderBytes + kMaxInstanceRequestBytes);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    Read(socket);
  }
}

void SingleInstance::Read(QLocalSocket* socket) {
  if (socket->bytesAvailable() < HeaderBytes) return;
  const QByteArray header = socket->peek(HeaderBytes);
  const qint64 size = qFromBigEndian<quint32>(header.constData());
  if (size > kMaxInstanceRequestBytes) {
    socket->abort();
    return;
  }
  if (socket->bytesAvailable() < HeaderBytes + size) return;
  socket->skip(HeaderBytes);
  const QString design = QString::fromUtf8(socket->read(size));
  socket->write(&Taken, 1);
  socket->flush();
  socket->disconnectFromServer();
  Deliver(design);
}

void SingleInstance::Deliver(const QString& design) {
  // Handling a request may run a nested event loop (an error box), in which more arrive.
  if (delivering_) {
    next_ = design;
    waiting_ = true;
    return;
  }
  delivering_ = true;
  emit Requested(design);
  while (waiting_) {
    waiting_ = false;
    emit Requested(std::exchange(next_, QString()));
  }
  delivering_ = false;
}

}  // namespace moraveen
