#include "platform/ui/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

bool DesktopHasProgramFor(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener starts and returns success even when no program takes the file:
    // its own query says whether one is set for the file's type.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    if (query.exitStatus() != QProcess::NormalExit)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool OpenWithDesktop(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    if (!DesktopHasProgramFor(fi.absoluteFilePath()))
        return false;
    // Only ever a local file: the path is never read as a command or a web address.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}
