#include "platform/regularfile.h"

#include <sys/stat.h>

QString NotRegularFileCause(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString(); // missing (or unreachable): the open says so
    if (S_ISREG(st.st_mode))
        return QString();
    const char* kind = S_ISDIR(st.st_mode)                           ? "a folder"
                     : S_ISFIFO(st.st_mode)                          ? "a named pipe"
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)    ? "a device"
                     : S_ISSOCK(st.st_mode)                          ? "a socket"
                                                                     : "no file";
    return QStringLiteral("is not a regular file (it is %1)").arg(QLatin1String(kind));
}

bool RegularFile::open(OpenMode mode)
{
    const QString cause = NotRegularFileCause(fileName());
    if (!cause.isEmpty()) {
        setErrorString(QStringLiteral("it ") + cause);
        return false;
    }
    return QFile::open(mode);
}
