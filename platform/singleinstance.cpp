#include "platform/singleinstance.h"
#include "platform/appfolder.h"
#include "platform/regularfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QSysInfo>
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
// A lock holds a process id, the program's and the machine's names: a few dozen bytes.
constexpr qint64 kMaxLockFileSize = 4096;
// The time between a lock file's creation and its content being written by its holder.
constexpr qint64 kLockWriteGraceMs = 5000;

// A lock whose holder cannot be read (an empty or damaged file: a power cut right after a
// start leaves one) and which is older than a start takes to write it.
bool lockLeftByNoOne(const QLockFile& lock, const QString& path)
{
    qint64 pid = 0;
    QString host, app;
    if (lock.getLockInfo(&pid, &host, &app))
        return false; // a readable lock: QLockFile has judged it by its process already
    const QDateTime written = QFileInfo(path).lastModified();
    return written.isValid() && qAbs(written.msecsTo(QDateTime::currentDateTime())) > kLockWriteGraceMs;
}

} // namespace

bool AcquireSingleInstance(const QString& name, QString* problem, QString* holder)
{
    auto say = [problem](const QString& text) {
        if (problem)
            *problem = text;
    };
    say(QString());
    if (holder)
        holder->clear();
    if (g_lock)
        return true;
    const QString path = AppFolderPath() + name + QStringLiteral(".lock");
    const QString shown = QDir::toNativeSeparators(path);
    // QLockFile reads what it finds under the lock's name: a named pipe would block it, a
    // device or a huge file would be read without end. No lock of ours is either.
    if (const QString cause = NotRegularFileCause(path); !cause.isEmpty()) {
        say(QStringLiteral("The lock file %1 %2. Remove it and start again.").arg(shown, cause));
        return false;
    }
    const QFileInfo info(path);
    if (info.exists() && info.size() > kMaxLockFileSize) {
        say(QStringLiteral("The lock file %1 is no lock of the suite (it holds %2 bytes). Remove it and start again.")
                .arg(shown)
                .arg(info.size()));
        return false;
    }
    // A link in the lock's place is no lock of ours (QLockFile makes plain files). One that
    // leads nowhere holds nothing and is taken over: the link itself is removed, and the new
    // lock is created exclusively, never through a link. One that leads to a file is left.
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (QFileInfo::exists(path)) {
            say(QStringLiteral("The lock file %1 is a link to %2, not a lock of the suite. Remove the link and start "
                               "again.")
                    .arg(shown, QDir::toNativeSeparators(target)));
            return false;
        }
        QFile::remove(path);
    }
    auto lock = std::make_unique<QLockFile>(path);
    // A lock whose process has ended is taken over (checked by process id). The lock of a
    // live process is never taken by age: the stale time stays 0.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError && lockLeftByNoOne(*lock, path)) {
        lock->removeStaleLockFile();
        lock->tryLock(0);
    }
    if (lock->isLocked()) {
        g_lock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        // A lock written on another machine (a program folder shared over the network): its
        // process cannot be checked from here, so it is never taken over.
        qint64 pid = 0;
        QString host, app;
        if (lock->getLockInfo(&pid, &host, &app) && !host.isEmpty() && host != QSysInfo::machineHostName())
            say(QStringLiteral("The lock file %1 was written by %2 (process %3) on the machine \"%4\", which shares "
                               "this program folder. Close the program there first; if it no longer runs there, "
                               "remove the lock file and start again.")
                    .arg(shown, app.isEmpty() ? QStringLiteral("a program of the suite") : app)
                    .arg(pid)
                    .arg(host));
        else if (holder && !app.isEmpty())
            *holder = QStringLiteral("%1 (process %2)").arg(app).arg(pid);
        return false;
    }
    // No lock can be made here (a read-only folder): the program still runs, and says so.
    say(QStringLiteral("The lock file %1 cannot be created, so a second instance of the program on this folder "
                       "would not be noticed.")
            .arg(shown));
    return true;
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
