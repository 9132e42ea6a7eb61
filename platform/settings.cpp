#include "platform/settings.h"
#include "platform/appfolder.h"
#include "platform/regularfile.h"

#include <QDir>

#include <memory>

namespace {

struct SettingsFile
{
    std::unique_ptr<QSettings> settings;
    QString path;   // the file they belong to
    bool usable = false;
};

} // namespace

QSettings& SuiteSettings()
{
    static SettingsFile current;
    const QString path = AppFile(QStringLiteral("Duvalon.ini"));
    // QSettings opens what it finds under the name: a named pipe would block the program (at
    // its start, or at any later read or write), and a write would replace a folder's or a
    // link's place with a file of its own. Such a file is never opened: the settings are the
    // defaults, kept in memory only (a write there fails, and nothing on disk changes).
    const bool usable = NotUsableFileCause(path).isEmpty();
    if (!current.settings || current.path != path || current.usable != usable) {
        // The settings left (another program folder): what was set is written first, unless
        // their file has become one that is not to be opened.
        if (current.settings && current.usable && NotUsableFileCause(current.path).isEmpty())
            current.settings->sync();
        current.settings = usable ? std::make_unique<QSettings>(path, QSettings::IniFormat)
                                  : std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        // Settings without a file share one store in memory: what an earlier folder's set
        // there is not this folder's.
        if (!usable)
            current.settings->clear();
        current.path = path;
        current.usable = usable;
    }
    return *current.settings;
}

QString SettingsFileProblem()
{
    const QString path = AppFile(QStringLiteral("Duvalon.ini"));
    const QString cause = NotUsableFileCause(path);
    if (cause.isEmpty())
        return QString();
    return QStringLiteral("%1, the settings of the suite, %2: it was left as it is and not read, and the settings' "
                          "defaults are used (nothing is written into it). Remove it, or put the settings file in its "
                          "place, and start again.")
        .arg(QDir::toNativeSeparators(path), cause);
}

QString DefaultOwnerName()
{
    return SuiteSettings().value(QStringLiteral("Printing/DefaultOwnerName"), QStringLiteral("Project Manager")).toString();
}

QString OwnerLineSetting()
{
    return SuiteSettings().value(QStringLiteral("Printing/OwnerLine"), DefaultOwnerName()).toString();
}
