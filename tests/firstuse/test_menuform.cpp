// The menu form as a new user meets it: the title box seen while typing, the form's state
// after every load road (success and failure), the Calc button after a failed run, the
// form's keys before any control has the focus, the main window on the screen, the
// manual button, and a later start bringing the running program forward.
#include "app/frmtitle.h"
#include "app/commandlayer.h"
#include "platform/appfolder.h"
#include "platform/singleinstance.h"
#include "project/defaultfolder.h"
#include "project/forms/frmopensave.h"
#include "project/forms/frmrecfiles_s.h"
#include "project/projectlist.h"
#include "project/recentfiles.h"
#include "project/workfile.h"
#include "../app/shellfixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QtTest>
#include <functional>

namespace {

QByteArray Fixture(const QString& name)
{
    QFile f(QStringLiteral(DUVALON_TEST_DATA "/projectfiles/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kTitle = QStringLiteral("Ψυκτικοί θάλαμοι Λαχαναγοράς - Cold rooms");

// Runs `action` on the next modal window once it is up.
void WhenModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            WhenModal(action);
            return;
        }
        action(w);
    });
}

template<class T>
T* Child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromUtf8(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The desktop's query for the program of a file type ("xdg-mime"), put first on PATH while
// the object lives: it names `program`, or none when `program` is empty.
class FakeDesktopQuery
{
public:
    FakeDesktopQuery(const TempProgramFolder& folder, const QByteArray& program)
        : path_(qgetenv("PATH"))
    {
        const QByteArray answer = program.isEmpty() ? QByteArray() : "echo " + program + "\n";
        if (!folder.write(QStringLiteral("bin/xdg-mime"), "#!/bin/sh\n" + answer + "exit 0\n"))
            qFatal("cannot write the desktop query");
        QFile::setPermissions(folder.file(QStringLiteral("bin/xdg-mime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(folder.file(QStringLiteral("bin"))) + ':' + path_);
    }
    ~FakeDesktopQuery() { qputenv("PATH", path_); }
    FakeDesktopQuery(const FakeDesktopQuery&) = delete;
    FakeDesktopQuery& operator=(const FakeDesktopQuery&) = delete;

private:
    QByteArray path_;
};

// A program folder with a tube table, the default project folder holding one project,
// and the recent list naming it.
struct Setup
{
    TempProgramFolder app;
    MessageCapture messages;
    QString project;
    Setup()
    {
        app.write(QStringLiteral("0007.RPT"), Fixture(QStringLiteral("0007.RPT")));
        QDir().mkpath(app.file(QStringLiteral("DVFILES")));
        WriteDefaultFolderFile(app.file(QStringLiteral("DVFILES/")));
        project = app.file(QStringLiteral("DVFILES/store.DVF"));
        app.write(QStringLiteral("DVFILES/store.DVF"), Fixture(QStringLiteral("noresults.DVF")));
        WriteRecentFiles({project});
        messages.setYesNoAnswer(AnswerYes);
    }
};

// An earlier project on the menu form: its title, the Calc button and the red label.
void ShowEarlierProject(FrmBsMnu* menu)
{
    ProjectState& st = TheState();
    QVERIFY(WriteSectionFile(WorkFilePath(), MakeSections(3)));
    st.DataPresent = -1;
    st.ProjectTitle = QStringLiteral("Old store");
    st.CalcState = -1;
    menu->ShowProjectState();
    menu->SetProblemLabelVisible(true);
    QCOMPARE(menu->LblThema->text(), QStringLiteral("Old store"));
    QVERIFY(!menu->SSCmdCalc->isHidden());
}

// What the menu form shows: "title|calc|problem|results" ("-" for a hidden title).
QString MenuState(FrmBsMnu* menu)
{
    QString title = QStringLiteral("-");
    if (!menu->TxtThema->isHidden())
        title = QStringLiteral("box:") + menu->TxtThema->text();
    else if (!menu->LblThema->isHidden())
        title = menu->LblThema->text();
    auto on = [](QWidget* w) { return w->isHidden() ? QStringLiteral("0") : QStringLiteral("1"); };
    return title + QLatin1Char('|') + on(menu->SSCmdCalc) + on(menu->LblPROBLEM) + on(menu->SSCmdResPres);
}

// The control under the middle of `w`, as a click there would find it.
QWidget* ControlOver(QWidget* w)
{
    QWidget* form = w->parentWidget();
    return form->childAt(w->geometry().center());
}

} // namespace

// Takes the file addresses the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

class TestMenuForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { ResetShell(); }
    void cleanup() { ResetShell(); }

    // TITLE, Ctrl+T, New Project and Insert Data: the box that takes the keys is the one on screen.
    void titleBoxCanBeSeenWhileTyping()
    {
        TempProgramFolder folder;
        MessageCapture capture;
        FrmBsMnu* menu = BringUpMenuForm();
        menu->Mnu_File_Title->trigger();
        QVERIFY(menu->TxtThema->isVisible());
        QTest::keyClicks(menu->TxtThema, QStringLiteral("Cold store"));
        menu->CmdTitlos->click();
        QCOMPARE(MenuState(menu), QStringLiteral("Cold store|000"));

        // Correcting it: the box, not the old label, is on top.
        Forms().Main->CmdThema->click();
        QVERIFY(menu->TxtThema->isVisible());
        QVERIFY(menu->LblThema->isHidden());
        QCOMPARE(ControlOver(menu->TxtThema), menu->TxtThema);
        QCOMPARE(menu->TxtThema->text(), QStringLiteral("Cold store"));
        QTest::keyClicks(menu->TxtThema, QStringLiteral(" B"));
        QCOMPARE(menu->TxtThema->text(), QStringLiteral("Cold store B"));
        menu->CmdTitlos->click();
        QCOMPARE(MenuState(menu), QStringLiteral("Cold store B|000"));

        // A new project empties and hides the title box; the accepted-title label keeps what
        // it shows until Insert Data asks for the new title over it.
        menu->Mnu_File_NewStudy->trigger();
        QCOMPARE(MenuState(menu), QStringLiteral("Cold store B|000"));
        menu->Mnu_File_New->trigger();
        QVERIFY(menu->TxtThema->isVisible());
        QCOMPARE(ControlOver(menu->TxtThema), menu->TxtThema);
        QCOMPARE(MenuState(menu), QStringLiteral("box:|000"));
    }

    // After every load road the form shows the loaded project, or nothing when none is loaded.
    void stateAfterEachLoadRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("loads");
        QTest::newRow("project list") << QStringLiteral("list") << true;
        QTest::newRow("project list, work file not writable") << QStringLiteral("list") << false;
        QTest::newRow("open dialog") << QStringLiteral("classic") << true;
        QTest::newRow("open dialog, work file not writable") << QStringLiteral("classic") << false;
        QTest::newRow("open dialog left with Esc") << QStringLiteral("classic-esc") << false;
        QTest::newRow("recent files") << QStringLiteral("recent") << true;
        QTest::newRow("recent files, work file not writable") << QStringLiteral("recent") << false;
    }

    void stateAfterEachLoadRoad()
    {
        QFETCH(QString, road);
        QFETCH(bool, loads);
        Setup s;
        FrmBsMnu* menu = BringUpMenuForm();
        ShowEarlierProject(menu);
        if (!loads && road != QLatin1String("classic-esc")) {
            // The work file's name taken by a folder: the load cannot write it.
            QVERIFY(QFile::remove(WorkFilePath()));
            QVERIFY(QDir().mkpath(WorkFilePath()));
        }

        if (road == QLatin1String("recent")) {
            WhenModal([](QWidget* w) {
                auto* form = qobject_cast<FrmRecFiles_S*>(w);
                QVERIFY(form);
                form->setActiveRow(1);
                Child<QPushButton>(w, "CmdRecall")->click();
            });
            menu->Mnu_File_RecentFiles->trigger();
        } else {
            WhenModal([road](QWidget* w) {
                auto* list = qobject_cast<FrmOpenSave*>(w);
                QVERIFY(list);
                if (road == QLatin1String("list")) {
                    list->selectEntry(0);
                    Child<QPushButton>(list, "CmdOpenSave")->click();
                    return;
                }
                WhenModal([road](QWidget* dialog) {
                    if (road == QLatin1String("classic-esc")) {
                        Child<QPushButton>(dialog, "CmdExit")->click();
                        return;
                    }
                    auto* files = Child<QListWidget>(dialog, "FilList");
                    QCOMPARE(files->count(), 1);
                    Q_EMIT files->itemDoubleClicked(files->item(0));
                });
                Child<QPushButton>(list, "CmdClassic")->click();
            });
            menu->Mnu_File_Open->trigger();
        }
        QVERIFY(!QApplication::activeModalWidget());

        if (loads) {
            QCOMPARE(TheState().DataPresent, qint16(-1));
            // Never calculated: its title and the Calc button, no results, and on no road
            // the red label, which tells only how a calculation ended.
            QCOMPARE(MenuState(menu), kTitle + QStringLiteral("|100"));
            QVERIFY(menu->TxtEpik->isVisible());
        } else {
            QCOMPARE(TheState().DataPresent, qint16(0));
            QCOMPARE(MenuState(menu), QStringLiteral("-|000"));
            QVERIFY(menu->TxtEpik->isHidden());
            if (road != QLatin1String("classic-esc")) {
                // The cause, not a damaged project file.
                const QString text = s.messages.boxes().last().text;
                QVERIFY2(text.startsWith(QStringLiteral("!! The Project cannot be opened: its Work File cannot be written !!\r")),
                         qPrintable(text));
                QVERIFY(text.contains(WorkFilePath()));
            }
        }
    }

    // A project chosen from the project list, or from the recent files, whose file was deleted
    // outside since the list was made: said before anything is closed; the open project stays,
    // with its title and its Calc button, also when the list is then left without a choice;
    // the entry leaves the project list.
    void aChosenProjectWhoseFileIsGoneKeepsTheOpenOne_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("project list") << QStringLiteral("list");
        QTest::newRow("recent files") << QStringLiteral("recent");
    }

    void aChosenProjectWhoseFileIsGoneKeepsTheOpenOne()
    {
        QFETCH(QString, road);
        Setup s;
        FrmBsMnu* menu = BringUpMenuForm();
        ShowEarlierProject(menu);
        // Opened from its file elsewhere, and changed since.
        TheState().ProjectPath = s.app.file(QStringLiteral("old.DVF"));
        QVERIFY(s.app.write(QStringLiteral("old.DVF"), FileBytes(WorkFilePath())));
        TheState().DataModified = -1;
        const QString before = MenuState(menu);
        const QByteArray work = FileBytes(WorkFilePath());
        s.messages.clear();
        if (road == QLatin1String("recent")) {
            QVERIFY(QFile::remove(s.project));
            WhenModal([](QWidget* w) {
                auto* form = qobject_cast<FrmRecFiles_S*>(w);
                QVERIFY(form);
                form->setActiveRow(1);
                Child<QPushButton>(w, "CmdRecall")->click();
                QVERIFY(w->isVisible());
                Child<QPushButton>(w, "CmdCancel")->click();
            });
            menu->Mnu_File_RecentFiles->trigger();
        } else {
            WhenModal([&s](QWidget* w) {
                auto* list = qobject_cast<FrmOpenSave*>(w);
                QVERIFY(list);
                QCOMPARE(list->entries().size(), 1);
                QVERIFY(QFile::remove(s.project)); // deleted while the list is up
                list->selectEntry(0);
                Child<QPushButton>(list, "CmdOpenSave")->click();
                QVERIFY(list->isVisible());
                QCOMPARE(Child<QListWidget>(list, "LstStudies")->count(), 0);
                QTest::keyClick(list, Qt::Key_Escape);
            });
            menu->Mnu_File_Open->trigger();
        }
        QVERIFY(!QApplication::activeModalWidget());
        const QStringList boxes = BoxTexts(s.messages);
        QVERIFY2(boxes.join(QLatin1Char('\n')).contains(QStringLiteral("store.DVF")), qPrintable(boxes.join('\n')));
        QCOMPARE(MenuState(menu), before);
        QCOMPARE(FileBytes(WorkFilePath()), work);
        QCOMPARE(TheState().DataPresent, qint16(-1));
        QCOMPARE(TheState().DataModified, qint16(-1));
        QCOMPARE(TheState().ProjectPath, s.app.file(QStringLiteral("old.DVF")));
        if (road == QLatin1String("list")) {
            QVERIFY2(boxes.last().contains(QStringLiteral("!! The Project File is no longer there !!")),
                     qPrintable(boxes.last()));
            QVERIFY(QFileInfo::exists(StudiesFilePath()));
            QCOMPARE(FileBytes(StudiesFilePath()), QByteArray());
        }
    }

    // Reviving the unfinished project is a load road too: its title shows.
    void revivedProjectShowsItsTitle()
    {
        TempProgramFolder folder;
        MessageCapture capture;
        QVERIFY(WriteSections(folder, 7));
        MDIFrm* main = BringUpMainWindow();
        ReviveAnswer answer;
        answer.yes = true;
        answer.arm();
        ClickBackground(main);
        QCOMPARE(answer.asked, 1);
        FrmBsMnu* menu = Forms().Menu;
        QVERIFY(menu);
        // Never calculated: the Calc button, and no red label (no run has ended short).
        QCOMPARE(MenuState(menu), QStringLiteral("Cold store|100"));
        QVERIFY(menu->TxtEpik->isVisible());
    }

    // A run that does not size the project keeps the Calc button and Ctrl+F9 for the next try.
    void calcStaysAfterAFailedRun()
    {
        TempProgramFolder folder;
        TheState().CalcState = -1;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(WriteSections(folder, 7));
        TheState().SectionCount = TheState().SectionCount2 = 3;
        MessageCapture capture;
        int runs = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&runs] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                ++runs;
            }
        });
        closer.start(10);
        // The sections name a refrigerant the folder has no table of: the run fails.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QTest::keyClick(menu, Qt::Key_F9, Qt::ControlModifier);
            QVERIFY(TheState().StatusCode != 0);
            QVERIFY(!menu->SSCmdCalc->isHidden());
            QVERIFY(!menu->Shape1->isHidden());
            QCOMPARE(TheState().CalcState, qint16(-1));
            for (QLabel* l : {menu->Label3, menu->Label4, menu->Label5, menu->Label6})
                QVERIFY(l->isHidden());
        }
        closer.stop();
        QCOMPARE(capture.boxes().size() + runs >= 2, true);
    }

    // The form's keys work as soon as it shows, before any of its controls has the focus.
    void keysWorkBeforeAControlHasTheFocus()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        Forms().Main->activateWindow();
        QApplication::setActiveWindow(Forms().Main);
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == menu || menu->isAncestorOf(focus), qPrintable(focus->objectName()));
        QVERIFY(!menu->CmdFF->isHidden());
        QTest::keyClick(focus, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(menu->CmdFF->isHidden());
        QVERIFY(menu->CmdCopyFiles->isHidden());
    }

    // The main window's frame stays within the screen's free area, toolbar at the bottom too.
    void mainWindowFitsTheScreen()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        MDIFrm* main = Forms().Main;
        QVERIFY(main->isMaximized());
        menu->Opt_ErgDn->click();
        QApplication::processEvents();
        const QRect screen = main->screen()->availableGeometry();
        QVERIFY(screen.contains(main->frameGeometry()));
        const QRect toolbar(main->SSPanelD->mapToGlobal(QPoint(0, 0)), main->SSPanelD->size());
        QVERIFY(screen.contains(toolbar));
    }

    // The manual button opens the program folder's "Duvalon.pdf" through the desktop; a
    // missing manual is said. The desktop's query names a PDF program, whatever this
    // machine has installed.
    void manualButtonOpensTheManual()
    {
        TempProgramFolder folder;
        FakeDesktopQuery query(folder, "viewer.desktop");
        qputenv("DUVALON_SHIPPED_FOLDER", QFile::encodeName(folder.file(QStringLiteral("none"))));
        MessageCapture capture;
        FrmBsMnu* menu = BringUpMenuForm();
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        menu->CmdManual->click();
        QCOMPARE(catcher.urls, QList<QUrl>());
        QCOMPARE(capture.boxes().size(), 1);
        QVERIFY(capture.boxes().first().text.startsWith(QStringLiteral("!! The User's Manual \"Duvalon.pdf\" was not found !!")));

        QVERIFY(folder.write(QStringLiteral("Duvalon.pdf"), "%PDF-1.4"));
        menu->CmdManual->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qunsetenv("DUVALON_SHIPPED_FOLDER");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder.file(QStringLiteral("Duvalon.pdf")))});
        QCOMPARE(capture.boxes().size(), 1);
    }

    // A desktop with no program for PDF files (its query names none): the button says so,
    // naming the manual, instead of doing nothing.
    void manualButtonWithoutAPdfViewerSaysSo()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("Duvalon.pdf"), "%PDF-1.4"));
        FakeDesktopQuery query(folder, "");
        MessageCapture capture;
        FrmBsMnu* menu = BringUpMenuForm();
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        menu->CmdManual->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls, QList<QUrl>());
        QCOMPARE(capture.boxes().size(), 1);
        QVERIFY(capture.boxes().first().text.startsWith(QStringLiteral("!! The User's Manual could not be opened !!")));
        QVERIFY(capture.boxes().first().text.contains(QStringLiteral("Duvalon.pdf")));
        QVERIFY(capture.boxes().first().text.contains(QStringLiteral("No program for PDF files")));
    }

    // A later start calls the running instance, which comes to the front.
    void laterStartCallsTheRunningInstance()
    {
        TempProgramFolder folder;
        QVERIFY(!CallRunningInstance(QStringLiteral("DuvalonTest")));
        QVERIFY(AcquireSingleInstance(QStringLiteral("DuvalonTest")));
        QVERIFY(HoldsSingleInstance());
        int calls = 0;
        QVERIFY(ListenForLaterInstances(QStringLiteral("DuvalonTest"), this, [&calls] { ++calls; }));
        QVERIFY(CallRunningInstance(QStringLiteral("DuvalonTest")));
        QTRY_COMPARE(calls, 1);
        ReleaseSingleInstance();
        QVERIFY(!CallRunningInstance(QStringLiteral("DuvalonTest")));

        // What the call does: the main window comes forward.
        MDIFrm* main = BringUpMainWindow();
        auto* other = new QWidget;
        other->show();
        QApplication::setActiveWindow(other);
        BringProgramForward();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(main));
        delete other;
    }
};

QTEST_MAIN(TestMenuForm)
#include "test_menuform.moc"
