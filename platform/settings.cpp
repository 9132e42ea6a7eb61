#include "platform/settings.h"
#include "platform/appfolder.h"

#include <memory>

QSettings& SuiteSettings()
{
    static std::unique_ptr<QSettings> settings;
    const QString path = AppFile(QStringLiteral("Duvalon.ini"));
    if (!settings || settings->fileName() != path) {
        if (settings)
            settings->sync();
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return *settings;
}

QString DefaultOwnerName()
{
    return SuiteSettings().value(QStringLiteral("Printing/DefaultOwnerName"), QStringLiteral("Project Manager")).toString();
}

QString OwnerLineSetting()
{
    return SuiteSettings().value(QStringLiteral("Printing/OwnerLine"), DefaultOwnerName()).toString();
}
