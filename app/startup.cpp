#include "app/startup.h"

#include "app/frmstart.h"
#include "app/frmtitle.h"
#include "app/mdifrm.h"
#include "app/formlaunch.h"
#include "app/frmbsmnu.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "platform/ui/widgetmessages.h"

#include <QApplication>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

int RunMainProgram(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Duvalon"));
    QApplication::setApplicationVersion(QStringLiteral(DUVALON_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    InstallWidgetMessageService();
    InstallReportPrinting();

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

bool StartProgram()
{
    auto* title = new FrmTitle;
    title->setAttribute(Qt::WA_DeleteOnClose);
    Forms().Title = title;
    if (!title->Form_Load()) {
        delete title;
        return false;
    }
    QObject::connect(title, &FrmTitle::finished, title, [] { ShowStartForm(); });
    title->show();
    QTimer::singleShot(0, title, &FrmTitle::Form_Activate);
    return true;
}

void ShowStartForm()
{
    MDIFrm* main = Forms().Main;
    if (!main) {
        main = new MDIFrm;
        main->setAttribute(Qt::WA_DeleteOnClose, false);
        main->Form_Load();
    }
    if (Forms().Start || Forms().Menu)
        return;
    auto* start = new FrmStart;
    Forms().Start = start;
    QMdiSubWindow* sub = main->AddChildForm(start, false);
    start->Form_Load();
    sub->show();
    main->MdiArea->setActiveSubWindow(sub);
}
