#include "platform/ui/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool OpenWithDesktop(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    // Only ever a local file: the path is never read as a command or a web address.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}
