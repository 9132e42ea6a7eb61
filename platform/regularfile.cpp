/*
 * Checks what really lies at a path before it is opened or written, and moves an entry aside
 * without overwriting anything. The three cause functions differ in how they treat links:
 * NotRegularFileCause follows them, NotOwnFileCause refuses any link, and NotUsableFileCause
 * follows them but also names a dangling one. RegularFile puts the first check in front of
 * QFile::open.
 */
#include "platform/regularfile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString KindOf(mode_t mode)
{
    // Any other kind falls back to "no file".
    const char* kind = S_ISDIR(mode)                      ? "a folder"
                     : S_ISFIFO(mode)                     ? "a named pipe"
                     : S_ISCHR(mode) || S_ISBLK(mode)     ? "a device"
                     : S_ISSOCK(mode)                     ? "a socket"
                                                          : "no file";
    return QLatin1String(kind);
}

} // namespace

QString NotRegularFileCause(const QString& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file passes and a dangling link reads as missing.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString(); // missing (or unreachable): the open says so
    if (S_ISREG(st.st_mode))
        return QString();
    return QStringLiteral("is not a regular file (it is %1)").arg(KindOf(st.st_mode));
}

QString NotOwnFileCause(const QString& path)
{
    struct stat st {};
    // lstat looks at the entry itself, so a link is named whatever it points to, or "nothing" when
    // no target can be read.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISLNK(st.st_mode)) {
        const QString target = QFileInfo(path).symLinkTarget();
        return QStringLiteral("is a link (to %1), not a file").arg(target.isEmpty() ? QStringLiteral("nothing") : target);
    }
    return QStringLiteral("is not a regular file (it is %1)").arg(KindOf(st.st_mode));
}

QString NotUsableFileCause(const QString& path)
{
    if (QString cause = NotRegularFileCause(path); !cause.isEmpty())
        return cause;
    struct stat st {};
    // Reached only when stat found a regular file or failed; lstat tells whether the entry itself
    // is a link.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return QString();
    // If stat succeeds here, the first check has already found the target to be a regular file.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return QString(); // a link to a regular file
    return QStringLiteral("is a link to %1, which does not exist").arg(QFileInfo(path).symLinkTarget());
}

QString SetAside(const QString& path, QString* error)
{
    const QByteArray from = QFile::encodeName(path);
    int last = 0;
    // Tries ".kept", then ".kept2" up to ".kept99": 99 names in all.
    for (int n = 1; n < 100; ++n) {
        const QString aside = path + QStringLiteral(".kept") + (n == 1 ? QString() : QString::number(n));
        const QByteArray to = QFile::encodeName(aside);
        // Never over an entry of that name: the kernel refuses it where it can, else it is
        // looked for first.
        int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // Where renameat2 or RENAME_NOREPLACE is not supported, lstat looks for an entry of the
        // new name, which is reported as EEXIST, before a plain rename is tried.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            struct stat st {};
            if (::lstat(to.constData(), &st) == 0) {
                errno = EEXIST;
            } else {
                rc = ::rename(from.constData(), to.constData());
            }
        }
        if (rc == 0)
            return QFileInfo(aside).fileName();
        last = errno;
        // Only a taken name moves on to the next number (ENOTEMPTY comes from a non-empty folder
        // in the way); any other error stops at once.
        if (last != EEXIST && last != ENOTEMPTY)
            break;
    }
    if (error)
        *error = last == EEXIST || last == ENOTEMPTY
                     ? QStringLiteral("%1.kept to %1.kept99 are all taken").arg(QFileInfo(path).fileName())
                     : QString::fromLocal8Bit(std::strerror(last));
    return QString();
}

bool RegularFile::open(OpenMode mode)
{
    // Checked before QFile::open so a named pipe is never opened and cannot block. The cause is
    // prefixed with "it" so the message reads as a sentence.
    const QString cause = NotRegularFileCause(fileName());
    if (!cause.isEmpty()) {
        setErrorString(QStringLiteral("it ") + cause);
        return false;
    }
    return QFile::open(mode);
}
