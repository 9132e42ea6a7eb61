#include "app/mdifrm.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "app/startup.h"
#include "platform/ui/widgetmessages.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Duvalon"));
    QApplication::setApplicationVersion(QStringLiteral(DUVALON_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    InstallWidgetMessageService();

    // The command line may name a folder; its words are joined as they were typed.
    QStringList words = QApplication::arguments();
    if (!words.isEmpty())
        words.removeFirst();
    SetCommandLineText(words.join(QLatin1Char(' ')));

    if (!StartProgram())
        return 1;
    const int rc = app.exec();
    delete Forms().Main.data();
    return rc;
}
