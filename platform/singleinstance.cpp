#include "platform/singleinstance.h"
#include "platform/appfolder.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <memory>

namespace {
std::unique_ptr<QLockFile> g_lock;
QPointer<QLocalServer> g_server;

// One name per program and program folder: the lock's scope.
QString ServerName(const QString& name)
{
    const QByteArray folder = QCryptographicHash::hash(AppFolderPath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return name + QLatin1Char('-') + QString::fromLatin1(folder.left(16));
}
} // namespace

bool AcquireSingleInstance(const QString& name)
{
    if (g_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(AppFolderPath() + name + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // a lock left by a crashed run is taken over (checked by process id)
    if (lock->tryLock(0)) {
        g_lock = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

void ReleaseSingleInstance()
{
    delete g_server.data();
    g_lock.reset();
}

bool HoldsSingleInstance()
{
    return g_lock != nullptr;
}

bool ListenForLaterInstances(const QString& name, QObject* context, std::function<void()> onCall)
{
    if (!g_lock || !context)
        return false;
    delete g_server.data();
    auto* server = new QLocalServer(context);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString serverName = ServerName(name);
    // A socket left by a run that ended without cleaning up: this process holds the
    // lock, so no other instance listens on it.
    QLocalServer::removeServer(serverName);
    if (!server->listen(serverName)) {
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, context, [server, onCall] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            if (onCall)
                onCall();
        }
    });
    g_server = server;
    return true;
}

bool CallRunningInstance(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName(name));
    if (!socket.waitForConnected(1000))
        return false;
    socket.disconnectFromServer();
    return true;
}
