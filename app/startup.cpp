/*
 * Brings the main program up in stages, driven by signals. RunMainProgram sets the names, icon,
 * services and command line, then StartProgram shows the title form. The title form's finished
 * signal leads to ShowStartForm, which builds the main window once and places the start form in
 * it. The start form's request, or a click on the main window's background, leads to OpenMenuForm.
 * Each form is recorded in Forms() as it is made, and those entries are the guards that stop a
 * form from being opened twice.
 */
#include "app/startup.h"

#include "app/commandlayer.h"
#include "app/formlaunch.h"
#include "app/frmbsmnu.h"
#include "app/frmoldstudy.h"
#include "app/frmstart.h"
#include "app/frmtitle.h"
#include "app/mdifrm.h"
#include "app/shell.h"
#include "app/shellart.h"
#include "app/shellview.h"
#include "common/helpers.h"
#include "platform/messages.h"
#include "platform/regularfile.h"
#include "platform/ui/widgetmessages.h"
#include "project/forms/projectcommands.h"
#include "project/forms/services.h"
#include "project/projectstate.h"
#include "project/workfile.h"
#include "results/resultsscreen.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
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
    // The main window is made without WA_DeleteOnClose, so closing it does not destroy it; it is
    // deleted here after the event loop ends.
    delete Forms().Main.data();
    return rc;
}

bool StartProgram()
{
    auto* title = new FrmTitle;
    title->setAttribute(Qt::WA_DeleteOnClose);
    Forms().Title = title;
    // When the load fails, the form is deleted and RunMainProgram returns 1 before any event loop
    // runs.
    if (!title->Form_Load()) {
        delete title;
        return false;
    }
    QObject::connect(title, &FrmTitle::finished, title, [] { ShowStartForm(); });
    title->show();
    // A zero timer queues Form_Activate to run once the event loop starts, after the form has been
    // shown.
    QTimer::singleShot(0, title, &FrmTitle::Form_Activate);
    return true;
}

void ShowStartForm()
{
    MDIFrm* main = Forms().Main;
    if (!main) {
        main = new MDIFrm;
        main->setAttribute(Qt::WA_DeleteOnClose, false);
        main->SetShellView(MakeProgramShellView());
        QObject::connect(main, &MDIFrm::backgroundClicked, main, [] { OpenMenuForm(); });
        // Back from another program (the tube library editor, say): results of a table
        // changed meanwhile are results no more.
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, main, [](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                DropResultsOfChangedTables();
        });
        // Another project opened: the screens of the one before go.
        QObject::connect(&ProjectEvents::instance(), &ProjectEvents::projectLoaded, main,
                         [] { CloseLoadedResultsScreens(); });
        main->Form_Load();
    }
    // Only one start form may exist. Nothing more happens while one exists or the menu form is
    // already loaded, although the main window is still built above on the first call.
    if (Forms().Start || Forms().Menu)
        return;
    auto* start = new FrmStart;
    Forms().Start = start;
    QObject::connect(start, &FrmStart::menuFormWanted, start, [] { OpenMenuForm(); });
    QMdiSubWindow* sub = main->AddChildForm(start, false);
    start->Form_Load();
    sub->show();
    main->MdiArea->setActiveSubWindow(sub);
}

void OpenMenuForm()
{
    MDIFrm* main = Forms().Main;
    const Services& sv = ProgramServices();
    ProjectState& st = sv.state();
    if (!main || st.MenuShown != 0 || Forms().Menu)
        return;
    if (FrmStart* start = Forms().Start)
        start->ShowPleaseWait();

    RefreshAppFolder(st);
    const QString path = WorkFilePath();
    // When CheckFileExists answers -1, the file's size decides what happens next. A whole multiple
    // of 470 bytes gives a record count, so 940 bytes gives 2. A size of 941 bytes gives 0, and an
    // empty file is deleted and also gives 0. Only a nonzero count leads to the revive question.
    if (CheckFileExists(path) == -1) {
        const qint64 length = QFileInfo(path).size();
        qint64 records = length / 470;
        if (length == 0)
            QFile::remove(path);
        if (length % 470 != 0)
            records = 0;
        if (records != 0) {
            RegularFile probe(path);
            if (probe.open(QIODevice::ReadOnly)) {
                probe.close();
                FrmOldStudy question(sv, main);
                question.exec();
            } else {
                MsgBox(QStringLiteral("!! An unfinished Project was found, but its Work File cannot be read !!")
                           + QLatin1Char('\r') + QFileInfo(path).fileName() + QLatin1String(": ") + probe.errorString(),
                       MsgStop, QStringLiteral("!! ATTENTION !!"));
                // If the work file cannot be read, the revive flag is set to 0 and the menu form
                // still opens below.
                st.ReviveOldStudy = 0;
            }
        }
    }

    auto* menu = new FrmBsMnu(sv);
    QMdiSubWindow* sub = main->AddChildForm(menu, true);
    menu->Form_Load();
    sub->show();
    main->MdiArea->setActiveSubWindow(sub);
}
