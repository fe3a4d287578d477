#include "window/SingleInstance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

namespace moraveen {

namespace {

constexpr int HandOverTimeoutMs = 2000;

}  // namespace

QString UserInstanceName() { return QStringLiteral("moraveen-%1").arg(getuid()); }

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

bool SingleInstance::HandOver(const QString& design) const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(HandOverTimeoutMs)) return false;
  socket.write(design.toUtf8());
  socket.flush();
  const bool sent = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(HandOverTimeoutMs);
  socket.disconnectFromServer();
  return sent;
}

bool SingleInstance::Listen() {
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
    // The whole request has arrived when the other start disconnects.
    auto request = std::make_shared<QByteArray>();
    const auto finish = [this, socket, request] {
      request->append(socket->readAll());
      socket->deleteLater();
      emit Requested(QString::fromUtf8(*request));
    };
    connect(socket, &QLocalSocket::readyRead, socket,
            [socket, request] { request->append(socket->readAll()); });
    if (socket->state() == QLocalSocket::ConnectedState) {
      connect(socket, &QLocalSocket::disconnected, this, finish);
    } else {
      finish();
    }
  }
}

}  // namespace moraveen
