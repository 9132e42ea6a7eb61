#include "platform/singleinstance.h"
#include "platform/appfolder.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <memory>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
struct FileId;
FileId idOfFile(int fd);
FileId idOfPath(const QByteArray& path);

// The lock this process holds: its file, kept open and flocked for the rest of the run, and
// removed at its end while it is still the file at its path.
struct HeldLock
{
    QByteArray path;
    int fd = -1;
    HeldLock(QByteArray p, int f) : path(std::move(p)), fd(f) {}
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock();
};
std::unique_ptr<HeldLock> g_lock;
QPointer<QLocalServer> g_server;

QString ServerName(const QString& name)
{
    return LaterInstanceServerName(name, AppFolderPath());
}
// A lock holds a process id, the program's and the machine's names: a few dozen bytes.
constexpr qint64 kMaxLockFileSize = 4096;

// A pause at a named step of taking the lock, for the tests of two starts' timing only
// (see the header): DUVALON_TEST_LOCK_PAUSE="<step>:<milliseconds>", once per process.
void pauseForTests(const char* step)
{
    static const QByteArray asked = qgetenv("DUVALON_TEST_LOCK_PAUSE");
    static bool paused = false;
    if (paused || asked.isEmpty())
        return;
    const qsizetype colon = asked.indexOf(':');
    if (colon < 0 || asked.left(colon) != step)
        return;
    paused = true;
    QThread::msleep(asked.mid(colon + 1).toULong());
}

// Which file a path or an open file is: its disk and its number there.
struct FileId
{
    dev_t dev = 0;
    ino_t ino = 0;
    bool valid = false;
    bool operator==(const FileId& o) const { return valid && o.valid && dev == o.dev && ino == o.ino; }
};

FileId idOfPath(const QByteArray& path)
{
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0)
        return FileId();
    return FileId{st.st_dev, st.st_ino, true};
}

FileId idOfFile(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return FileId();
    return FileId{st.st_dev, st.st_ino, true};
}

HeldLock::~HeldLock()
{
    if (idOfFile(fd) == idOfPath(path))
        ::unlink(path.constData());
    ::close(fd);
}

// What a lock file holds, as QLockFile writes and reads it: the process, the program (the
// executable's file name), the machine's name, its id and the id of its boot.
QByteArray lockContents()
{
    QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    if (exe.isEmpty())
        exe = QCoreApplication::applicationFilePath();
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QFileInfo(exe).fileName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
        + QSysInfo::bootUniqueId() + '\n';
}

// Flocks a file this start has just made. Another process may hold it a moment: one that
// looks at it through a flock of its own (a program of an earlier release), or one taking it
// over while it is empty, which then removes it: tried for a while, never waited on for good.
// 0 when locked, EWOULDBLOCK when another process kept it, or why the disk locks no file
// (a network disk without its lock service).
int flockMadeLock(int fd)
{
    for (int tries = 0; tries < 50; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        QThread::msleep(10);
    }
    return EWOULDBLOCK;
}

enum class Made {
    Held,   // this process holds the lock at the path
    Exists, // another file is there: judged by the caller
    Failed, // none can be made (*error: why)
};

// Makes the lock at `path` and locks it. A lock counts as this process's only when the file at
// the path, after it is locked, is the very file it locked: a start held up between making
// the file and locking it (a loaded machine, a debugger) may find its file taken over as one
// that nobody holds, and removed; it then tries again, and finds the other start's lock.
Made makeLock(const QByteArray& path, int* heldFd, int* error)
{
    for (int tries = 0; tries < 20; ++tries) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                return Made::Exists;
            *error = errno;
            return Made::Failed;
        }
        pauseForTests("made");
        const int locked = flockMadeLock(fd);
        if (locked != 0 && locked != EWOULDBLOCK) {
            // A disk that keeps no file locks: no lock can be made there.
            if (idOfFile(fd) == idOfPath(path))
                ::unlink(path.constData());
            ::close(fd);
            *error = locked;
            return Made::Failed;
        }
        if (locked != 0 || !(idOfFile(fd) == idOfPath(path))) {
            ::close(fd); // not this start's: what is at the path now is judged anew
            continue;
        }
        // Locked and in place: nobody removes it now (a remover flocks it first).
        const QByteArray contents = lockContents();
        struct sigaction ignore{}, before{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &before);
        errno = 0;
        const bool written = ::write(fd, contents.constData(), size_t(contents.size())) == qint64(contents.size());
        const int writeError = errno ? errno : ENOSPC;
        ::sigaction(SIGXFSZ, &before, nullptr);
        if (!written) {
            ::unlink(path.constData());
            ::close(fd);
            *error = writeError;
            return Made::Failed;
        }
        ::fdatasync(fd);
        *heldFd = fd;
        return Made::Held;
    }
    return Made::Exists;
}

// Whether the process `pid` of this machine still runs the program `app` (the executable's
// file name, as QLockFile records it). A number that no process has, or that the system has
// given since to another program, holds no lock. When the process cannot be looked at (one
// of another user), it counts as running.
bool processRuns(qint64 pid, const QString& app)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return false;
    QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10); // the program was installed again while it ran
    return exe.isEmpty() || app.isEmpty() || QFileInfo(exe).fileName() == QFileInfo(app).fileName();
}

// Whether the kernel's table of file locks (/proc/locks) lists a flock on the file `file`:
// how a lock is looked at without taking a lock of one's own (a flock taken to look, even a
// shared one, would make a start that locks its new lock at that moment fail). *known false
// when the table cannot be read. *sure false when the table lists a flock on a file of that
// number only under another device number (some file systems, btrfs, give stat a device
// number other than the table's; or another disk's file has the same number).
bool flockListed(const FileId& file, bool* known, bool* sure)
{
    *known = false;
    *sure = true;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return true;
    const QByteArray listed = table.readAll();
    if (table.error() != QFileDevice::NoError)
        return true;
    *known = true;
    // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:10953619 0 EOF": device (hexadecimal major and
    // minor numbers) and inode in the sixth field. A process waiting for a lock has "->" after
    // the number: it holds none.
    bool otherDevice = false;
    for (const QByteArray& line : listed.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK")
            continue;
        const QList<QByteArray> id = fields[5].split(':');
        bool read = false;
        if (id.size() != 3 || id[2].toULongLong(&read) != quint64(file.ino) || !read)
            continue;
        bool majorRead = false, minorRead = false;
        if (id[0].toUInt(&majorRead, 16) == ::major(file.dev) && id[1].toUInt(&minorRead, 16) == ::minor(file.dev)
            && majorRead && minorRead)
            return true;
        otherDevice = true;
    }
    *sure = !otherDevice;
    return otherDevice;
}

// Whether the lock file at `path` is held: its holder keeps it open and locked (flock) for
// as long as it runs. A lock file copied from another folder (with the folder, while its
// program ran there) names a process that runs, but that process holds the lock of its own
// folder, never this file. False with *known when nothing holds it; *known false when
// nothing can tell: the table of locks cannot be read, and the file cannot be opened or is on
// a disk that keeps no file locks.
bool lockFileHeld(const QString& path, bool* known)
{
    *known = false;
    const QByteArray name = QFile::encodeName(path);
    const FileId file = idOfPath(name);
    if (!file.valid) {
        *known = errno == ENOENT; // gone: nothing holds it
        return !*known;
    }
    bool sure = true;
    const bool listed = flockListed(file, known, &sure);
    pauseForTests("probed");
    if (*known && sure)
        return listed;
    // The table cannot be read, or cannot tell this file from another disk's: the file itself
    // is asked, with a shared flock given back at once. A start that locks its new lock at
    // that moment tries again a moment later (flockMadeLock).
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return true; // *known as the table said: held when it lists the number
    bool held = true;
    if (!(idOfFile(fd) == file)) {
        *known = false;
    } else if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        held = false;
        *known = true;
    } else if (errno == EWOULDBLOCK) {
        *known = true;
    }
    ::close(fd);
    return held;
}

// Why the lock file at `path` cannot be read ("Permission denied"), or "" when it can.
QString unreadableCause(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return QString();
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A lock whose holder cannot be read (an empty or damaged file: a power cut right after a
// start leaves one; or one this user may not read) and which no program holds: a program that
// runs keeps its lock flocked, whatever the file holds (one whose write failed, or one that
// has not written it yet), and its lock is never taken by age. A start makes the file a moment
// before it locks it: a lock younger than a start takes for that is watched until it is that
// old, and is the start's when it is locked or written meanwhile.
bool lockLeftByNoOne(const QLockFile& lock, const QString& path)
{
    const QDeadlineTimer watched(kLockWriteGraceMs);
    for (;;) {
        qint64 pid = 0;
        QString host, app;
        if (lock.getLockInfo(&pid, &host, &app))
            return false; // a readable lock: judged by its process
        bool known = false;
        if (lockFileHeld(path, &known) || !known)
            return false;
        const QDateTime written = QFileInfo(path).lastModified();
        if (!written.isValid() || qAbs(written.msecsTo(QDateTime::currentDateTime())) > kLockWriteGraceMs
            || watched.hasExpired())
            return true;
        QThread::msleep(50);
    }
}

// Whether a readable lock is one of a process of this machine that has ended.
bool lockOfStoppedProcess(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host, app;
    return lock.getLockInfo(&pid, &host, &app) && (host.isEmpty() || host == QSysInfo::machineHostName())
        && !processRuns(pid, app);
}

// Removes the lock file `seen` at `path`, which no program holds. It is flocked first, and
// removed only while it is still the file at the path: a lock taken meanwhile by another
// start stays. One this user may not open (its permissions) is removed by its name, once
// the kernel's table of locks has said again that nothing holds it. True when `seen` is no
// longer at the path (removed here or by another start), false when it stays.
bool removeLockOfNoOne(const QString& path, const FileId& seen)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        bool gone = !(idOfFile(fd) == seen);
        if (!gone && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            gone = !(idOfPath(name) == seen) || ::unlink(name.constData()) == 0;
        ::close(fd);
        return gone;
    }
    if (errno == ENOENT)
        return true;
    if (errno != EACCES && errno != EPERM)
        return false;
    bool known = false;
    if (!lockFileHeld(path, &known) && known && idOfPath(name) == seen)
        return QFile::remove(path);
    return !(idOfPath(name) == seen);
}

// How a lock file that holds no lock came to be there, as a message says it after the file's
// name ("was left by KANALDEX (process 4242), which has stopped"); "" when the lock is held
// by a program that runs, is another machine's, or cannot be judged. `leftByNoOne`: what
// lockLeftByNoOne found of it, checked again here (another start may have taken it since).
QString deadLockCause(const QLockFile& lock, const QString& path, bool leftByNoOne)
{
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app)) {
        bool known = false;
        if (!leftByNoOne || lockFileHeld(path, &known) || !known)
            return QString();
        if (const QString unreadable = unreadableCause(path); !unreadable.isEmpty())
            return QStringLiteral("cannot be read (%1): no program holds it").arg(unreadable);
        return QStringLiteral("is empty or damaged: the program of the suite that made it stopped before writing "
                              "it whole");
    }
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return QString();
    const QString holder = QStringLiteral("%1 (process %2)")
                               .arg(app.isEmpty() ? QStringLiteral("a program of the suite") : app)
                               .arg(pid);
    if (!processRuns(pid, app))
        return QStringLiteral("was left by %1, which has stopped").arg(holder);
    bool known = false;
    if (!lockFileHeld(path, &known) && known)
        return QStringLiteral("names %1, which runs but does not hold this lock: the lock was copied here from "
                              "another program folder, whose program holds its own")
            .arg(holder);
    return QString();
}

// The system's text of an error number ("No space left on device").
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The gate of the tables' writes (RequireLockToWriteTables).
struct TableWriteGate
{
    QString name;                    // "" while no lock is required
    std::function<QString()> onTaken;
    QString refusal;                 // what onTaken answered: it stands
};

TableWriteGate& gate()
{
    static TableWriteGate g;
    return g;
}

} // namespace

QString FolderWriteBlock(const QString& folder, QString* remedy)
{
    auto answer = [remedy](const QString& cause, const QString& todo) {
        if (remedy)
            *remedy = todo;
        return cause;
    };
    // A small file made, written and removed again: a full disk may still take an empty file.
    static int probes = 0;
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(
        QStringLiteral(".duvalon-probe-%1-%2").arg(QCoreApplication::applicationPid()).arg(++probes)));
    int error = 0;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
    } else {
        // A write past a limit on file sizes would end the process unless that signal is ignored.
        struct sigaction ignore{}, before{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &before);
        const char probe[64] = {};
        errno = 0;
        if (::write(fd, probe, sizeof probe) != qint64(sizeof probe) || ::fsync(fd) != 0)
            error = errno ? errno : ENOSPC;
        ::sigaction(SIGXFSZ, &before, nullptr);
        ::close(fd);
        ::unlink(path.constData());
    }
    switch (error) {
    case 0:
        return answer(QString(), QString());
    case ENOSPC:
    case EDQUOT:
        return answer(QStringLiteral("the disk is full (%1)").arg(systemText(error)),
                      QStringLiteral("Free some space on that disk"));
    case EFBIG:
        return answer(QStringLiteral("nothing more may be written on its disk (%1)").arg(systemText(error)),
                      QStringLiteral("Free some space on that disk, or lift the limit on the size of files"));
    case EROFS:
        return answer(QStringLiteral("its disk is read-only (%1)").arg(systemText(error)),
                      QStringLiteral("Mount the disk for writing, or set DUVALON_APP_FOLDER to a folder that can be "
                                     "written"));
    case EACCES:
    case EPERM:
        return answer(QStringLiteral("the folder is read-only (%1)").arg(systemText(error)),
                      QStringLiteral("Give yourself the right to write in it, or set DUVALON_APP_FOLDER to a folder "
                                     "that can be written"));
    default:
        return answer(systemText(error), QStringLiteral("Make the folder one that can be written"));
    }
}

bool AcquireSingleInstance(const QString& name, QString* problem, QString* holder, bool* leftByStopped)
{
    if (leftByStopped)
        *leftByStopped = false;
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
        if (QFile link(path); !link.remove() && QFileInfo(path).isSymLink()) {
            // It holds no lock, but nothing can be made in its place: the program runs, and says so.
            QString remedy;
            QString block = FolderWriteBlock(AppFolderPath(), &remedy);
            if (block.isEmpty()) {
                block = link.errorString();
                remedy = QStringLiteral("Remove the link");
            }
            say(QStringLiteral("The lock file %1 is a link to %2, which does not exist: it holds no lock, and it "
                               "cannot be replaced: %3. Until it is, a second instance of the program on this folder "
                               "would not be noticed. %4, then start again.")
                    .arg(shown, QDir::toNativeSeparators(target), block, remedy));
            if (leftByStopped)
                *leftByStopped = true;
            return true;
        }
    }
    // The lock is read as QLockFile reads it; it is made and taken here (makeLock).
    const QLockFile lock(path);
    const QByteArray pathBytes = QFile::encodeName(path);
    int heldFd = -1;
    int makeError = 0;
    auto take = [&] { return makeLock(pathBytes, &heldFd, &makeError); };
    auto holdIt = [&] {
        g_lock = std::make_unique<HeldLock>(pathBytes, heldFd);
        return true;
    };
    // A lock whose process has ended is taken over (checked by process id), and so is one
    // whose holder cannot be read once nothing holds it past the watch. The lock of a live
    // process is never taken by age.
    Made made = take();
    bool leftByNoOne = false;
    for (int round = 0; made == Made::Exists && round < 20; ++round) {
        const FileId seen = idOfPath(pathBytes);
        if (seen.valid) {
            const bool stopped = lockOfStoppedProcess(lock);
            leftByNoOne = !stopped && lockLeftByNoOne(lock, path);
            // A stopped program's lock stays, named, where no new one could be made (a full
            // disk): removing it would leave nothing that names what happened.
            if ((!stopped && !leftByNoOne) || (stopped && !FolderWriteBlock(AppFolderPath()).isEmpty())
                || !removeLockOfNoOne(path, seen))
                break;
        }
        made = take();
    }
    if (made == Made::Held)
        return holdIt();
    if (made == Made::Exists) {
        // A lock written on another machine (a program folder shared over the network): its
        // process cannot be checked from here, so it is never taken over.
        qint64 pid = 0;
        QString host, app;
        const bool readable = lock.getLockInfo(&pid, &host, &app);
        if (readable && !host.isEmpty() && host != QSysInfo::machineHostName()) {
            say(QStringLiteral("The lock file %1 was written by %2 (process %3) on the machine \"%4\", which shares "
                               "this program folder. Close the program there first; if it no longer runs there, "
                               "remove the lock file and start again.")
                    .arg(shown, app.isEmpty() ? QStringLiteral("a program of the suite") : app)
                    .arg(pid)
                    .arg(host));
            return false;
        }
        // A lock whose holder cannot be read, where nothing tells whether a program holds it
        // (one this user may not read, with no table of locks to look in; a disk that keeps no
        // file locks): never taken over, and never taken for a program that runs either.
        bool known = true;
        if (!readable)
            lockFileHeld(path, &known);
        if (!known) {
            const QString unreadable = unreadableCause(path);
            say(QStringLiteral("The lock file %1 %2, and nothing here tells whether a program holds it. If no copy "
                               "of the program runs on this folder, remove the lock file and start again.")
                    .arg(shown, unreadable.isEmpty() ? QStringLiteral("is empty or damaged")
                                                     : QStringLiteral("cannot be read (%1)").arg(unreadable)));
            return false;
        }
        // A lock that no program holds (its program stopped, or it was copied from another
        // folder), which QLockFile did not replace: replaced here when the folder takes files.
        // A lock held by a program that runs is never taken.
        const FileId seen = idOfPath(pathBytes);
        if (const QString dead = deadLockCause(lock, path, leftByNoOne); !dead.isEmpty()) {
            QString remedy;
            const QString block = FolderWriteBlock(AppFolderPath(), &remedy);
            if (block.isEmpty()) {
                // The folder takes files again: replaced now.
                if (removeLockOfNoOne(path, seen) && take() == Made::Held)
                    return holdIt();
                // Taken by another start in between.
                pid = 0;
                host.clear();
                app.clear();
                if (!lock.getLockInfo(&pid, &host, &app))
                    return false;
            } else {
                say(QStringLiteral("The lock file %1 %2, and it cannot be replaced: %3. Until it is, a second instance "
                                   "of the program on this folder would not be noticed. %4, then start again.")
                        .arg(shown, dead, block, remedy));
                if (leftByStopped)
                    *leftByStopped = true;
                return true;
            }
        }
        if (holder && !app.isEmpty())
            *holder = QStringLiteral("%1 (process %2)").arg(app).arg(pid);
        return false;
    }
    // No lock can be made here (a read-only folder, a full disk): the program still runs, and
    // says so.
    QString remedy;
    const QString block = FolderWriteBlock(AppFolderPath(), &remedy);
    say(QStringLiteral("The lock file %1 cannot be created, so a second instance of the program on this folder "
                       "would not be noticed%2")
            .arg(shown, block.isEmpty() ? (makeError ? QStringLiteral(" (%1).").arg(systemText(makeError))
                                                     : QStringLiteral("."))
                                        : QStringLiteral(": %1. %2, then start again.").arg(block, remedy)));
    return true;
}

void ReleaseSingleInstance()
{
    delete g_server.data();
    g_lock.reset();
    gate() = TableWriteGate();
}

bool HoldsSingleInstance()
{
    return g_lock != nullptr;
}

QString LaterInstanceServerName(const QString& name, const QString& folder)
{
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex();
    return name + QLatin1Char('-') + QString::fromLatin1(hash.left(16));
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

void RequireLockToWriteTables(const QString& name, std::function<QString()> onTaken)
{
    gate() = TableWriteGate{name, std::move(onTaken), QString()};
}

QString TableWriteRefusal()
{
    TableWriteGate& g = gate();
    if (g.name.isEmpty())
        return QString();
    if (!g.refusal.isEmpty())
        return g.refusal;
    if (g_lock)
        return QString();
    QString problem, holder;
    const bool ran = AcquireSingleInstance(g.name, &problem, &holder);
    if (g_lock) {
        if (g.onTaken)
            g.refusal = g.onTaken();
        return g.refusal;
    }
    // The lock's problem as said at a start; here the command is simply tried again.
    problem = AdviceForLaterLock(problem, QStringLiteral(", then try again."));
    if (ran)
        return QStringLiteral("Nothing was written: %1 changes no table while it does not hold its lock on the program "
                              "folder. %2")
            .arg(g.name, problem);
    if (!problem.isEmpty())
        return QStringLiteral("Nothing was written: %1 changes no table without its lock on the program folder. %2")
            .arg(g.name, problem);
    return QStringLiteral("Nothing was written: %1 runs on this program folder now and holds its lock, and one "
                          "copy changes the tables at a time. Use the window of that copy.")
        .arg(holder.isEmpty() ? QStringLiteral("another copy of ") + g.name : holder);
}

QString AdviceForLaterLock(QString problem, const QString& ending)
{
    problem.replace(QStringLiteral(", or set DUVALON_APP_FOLDER to a folder that can be written"), QString());
    problem.replace(QStringLiteral(", then start again."), ending);
    return problem;
}

bool MayWriteTables(QString* error)
{
    const QString why = TableWriteRefusal();
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    return false;
}
