#include "app/single_instance.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

QString PerUserName(const QString& directory, const QString& name, const char* suffix) {
    return QStringLiteral("%1/%2-%3.%4").arg(directory, name).arg(getuid()).arg(suffix);
}

// The running instance takes its lock a moment before it listens: a start
// that lands in between waits this long for the socket to appear.
constexpr int ConnectPatienceMs = 2000;
constexpr int ConnectRetryMs = 50;

}  // namespace

TSingleInstance::TSingleInstance(const QString& directory, const QString& name, QObject* parent)
    : QObject(parent),
      socketPath_(PerUserName(directory, name, "socket")),
      lock_(PerUserName(directory, name, "lock")) {
    // Only a dead holder makes the lock stale, never its age: the program
    // may run for weeks.
    lock_.setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::Claim() {
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError) {
            AskRunningInstanceToActivate();
        }
        return false;
    }
    // A socket file left by a killed holder would make listen() fail.
    QLocalServer::removeServer(socketPath_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = server_->nextPendingConnection()) {
            caller->disconnectFromServer();
            caller->deleteLater();
            emit ActivationRequested();
        }
    });
    server_->listen(socketPath_);
    return true;
}

void TSingleInstance::AskRunningInstanceToActivate() const {
    QLocalSocket socket;
    const QDeadlineTimer deadline(ConnectPatienceMs);
    while (true) {
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(ConnectRetryMs) || deadline.hasExpired()) {
            break;
        }
        QThread::msleep(ConnectRetryMs);
    }
    socket.disconnectFromServer();
}

QString UserRuntimeDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
