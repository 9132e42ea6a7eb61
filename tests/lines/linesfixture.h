#pragma once
// Helpers of the section-editor tests: the 5-section sample project in a program folder
// with the shipped tables, a driver that acts on modal forms as they show, typing into a
// box as a user does, and grabs.

#include "app/commandlayer.h"
#include "app/shell.h"
#include "app/shellfixture.h"
#include "common/helpers.h"
#include "entry/entryshell.h"
#include "entry/frmcoolers.h"
#include "entry/frmlines.h"
#include "entry/linesdata.h"
#include "printing/frmprint.h"
#include "printing/frmprnr1.h"
#include "project/forms/frmrecfiles_s.h"
#include "project/forms/projectcommands.h"
#include "project/forms/shellview.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "support/modalguard.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace linesfx {

inline const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

// The project file `path` loaded into the work file as the open dialog loads it.
inline bool LoadProjectFile(const QString& path)
{
    ProjectState& st = TheState();
    DeleteWorkFiles(st);
    ResetProjectGlobals(st);
    st.ProjectPath = path;
    return LoadProjectCore(st, OpenRoad::Classic).ok;
}

// The sample project loaded into the work file as the open dialog loads it.
inline bool LoadSample(const TempProgramFolder& folder)
{
    const QString path = folder.file(QStringLiteral("SAMPLE.DVF"));
    return QFile::copy(kSample, path) && LoadProjectFile(path);
}

// Where the road tests start: a program folder with the shipped tables, the menu form up,
// the sample loaded and announced (the menu shows its title), the entry shell installed.
// Null when a step fails.
inline FrmBsMnu* StartOnTheSample(std::unique_ptr<TempProgramFolder>& folder)
{
    ResetShell();
    TheEntryState() = EntryState{};
    folder = std::make_unique<TempProgramFolder>();
    if (!CopyShippedTables(*folder))
        return nullptr;
    FrmBsMnu* menu = BringUpMenuForm();
    if (!menu || !LoadSample(*folder))
        return nullptr;
    Q_EMIT ProjectEvents::instance().projectLoaded();
    TheEntryShell() = EntryShell{};
    InstallEntryShell();
    return menu;
}

// After a road test: no shell, no forms, no folder.
inline void LeaveTheSample(std::unique_ptr<TempProgramFolder>& folder)
{
    TheEntryShell() = EntryShell{};
    ResetShell();
    folder.reset();
}

// The loaded project's introductory values kept, an empty work file: the state in which a
// new project's entry begins (the accepted introductory form leaves it so).
inline bool StartNewEntry(const TempProgramFolder& folder)
{
    ProjectState& st = TheState();
    DeleteWorkFiles(st);
    if (!folder.write(QStringLiteral("PRNFILE.TMP"), QByteArray()))
        return false;
    st.ProjectTitle = QStringLiteral("Keyboard project");
    st.ProjectPath.clear();
    st.DataPresent = -1;
    st.DataModified = 0;
    st.EntryMode = 0;
    st.CurrentLineKind = 0;
    st.CurrentRecord = 1;
    st.SectionCount = st.SectionCount2 = 0;
    st.CalcState = 0;
    st.setResultsFlags(0);
    return true;
}

// The files of the program folder, as a killed program leaves them for the next start.
inline QMap<QString, QByteArray> FilesLeft(const TempProgramFolder& folder)
{
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
        QFile f(folder.file(name));
        if (f.open(QIODevice::ReadOnly))
            out.insert(name, f.readAll());
    }
    return out;
}

// The next start after a kill -9: no forms, a fresh state, the files as the kill left them.
inline void RestartAfterKill(const TempProgramFolder& folder, const QMap<QString, QByteArray>& files)
{
    ResetShell();
    TheEntryState() = EntryState{};
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(folder.file(name));
    for (auto it = files.begin(); it != files.end(); ++it)
        QVERIFY(folder.write(it.key(), it.value()));
}

inline QVector<SectionRecord> WorkRecords()
{
    QVector<SectionRecord> recs;
    ReadSectionFile(WorkFilePath(), recs);
    return recs;
}

inline QByteArray WorkBytes()
{
    QFile f(WorkFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The open project calculated through the menu's Calc (Ctrl+F9): sized, with results.
inline void CalculateByKeys(FrmBsMnu* menu)
{
    MessageCapture capture;
    QTest::keyClick(menu, Qt::Key_F9, Qt::ControlModifier);
    QCOMPARE(TheState().CalcState, qint16(CalcDone));
    QVERIFY(!WorkRecords().isEmpty() && WorkRecords().last().hasResult());
}

// The state the correction commands leave before the editor opens.
inline void CorrectionState(int kind, int record)
{
    ProjectState& st = TheState();
    const int s = SectionRecordCount(WorkFilePath()) / 2;
    st.EntryMode = -1;
    st.CurrentLineKind = qint16(kind);
    st.SectionCount = qint16(s);
    st.SectionCount2 = qint16(s);
    st.CurrentRecord = qint16(record);
}

// The section editor opened in correction of line `kind` at `record`, shown.
inline std::unique_ptr<FrmLines> OpenCorrectionEditor(int kind, int record)
{
    CorrectionState(kind, record);
    auto f = std::make_unique<FrmLines>();
    f->show();
    QApplication::processEvents();
    return f;
}

// Clicks into a box (its text is selected as it takes the focus) and types over it.
inline void TypeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QApplication::processEvents();
    box->selectAll(); // what the box's focus selection does; a click may leave the cursor
    QTest::keyClicks(box, text);
    QApplication::processEvents();
}

inline void Click(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

// Acts on modal forms as they show: each armed action runs once, when a modal widget
// with its object name is up. Each action polls with a timer of its own, so that an
// action that opens further modal forms lets their actions run. Unused actions are
// dropped with the driver. A check that fails in an action closes the modal forms, so
// that the test ends at once naming it.
class ModalDriver
{
public:
    void on(const QString& objectName, std::function<void(QWidget*)> act)
    {
        modalguard::GuardModalsOnFailure();
        auto a = std::make_unique<Action>();
        a->name = objectName;
        a->act = std::move(act);
        Action* raw = a.get();
        a->timer.setInterval(5);
        QObject::connect(&a->timer, &QTimer::timeout, [raw] {
            QWidget* w = QApplication::activeModalWidget();
            if (raw->done || !w || w->objectName() != raw->name)
                return;
            raw->done = true;
            raw->timer.stop();
            raw->act(w);
            modalguard::CloseModalsAfterFailure();
        });
        a->timer.start();
        m_actions.push_back(std::move(a));
    }
    bool ran(const QString& objectName) const
    {
        for (const auto& a : m_actions)
            if (a->name == objectName && a->done)
                return true;
        return false;
    }

private:
    struct Action
    {
        QString name;
        std::function<void(QWidget*)> act;
        bool done = false;
        QTimer timer;
    };
    std::vector<std::unique_ptr<Action>> m_actions;
};

// The first project of the recent-files list recalled through the menu.
inline void RecallFirstRecentFile(FrmBsMnu* menu)
{
    ModalDriver driver;
    driver.on(QStringLiteral("FrmRecFiles_S"), [](QWidget* w) {
        static_cast<FrmRecFiles_S*>(w)->setActiveRow(1);
        w->findChild<QPushButton*>(QStringLiteral("CmdRecall"))->click();
    });
    menu->Mnu_File_RecentFiles->trigger();
    QApplication::processEvents();
    QVERIFY(driver.ran(QStringLiteral("FrmRecFiles_S")));
}

// Types each capacity into the air-cooler form and presses Enter (Next), then Back.
inline void EnterCapacities(FrmCoolers* c, const QStringList& capacities)
{
    for (const QString& capacity : capacities) {
        QTest::mouseClick(c->Text3, Qt::LeftButton);
        c->Text3->selectAll();
        QTest::keyClicks(c->Text3, capacity);
        QTest::keyClick(c->Text3, Qt::Key_Return);
        QApplication::processEvents();
    }
    Click(c->SSCmdBack);
}

// The keys of a new project's three suction sections, 1/COM 18 m, 2/1 12 m and 3/1 9 m,
// typed into the open editor; the last one's length is typed, not yet stored.
inline void TypeSuctionSections(FrmLines* f)
{
    auto keys = [f](const QString& text) { QTest::keyClicks(f->focusWidget(), text); };
    auto key = [f](Qt::Key k) {
        QTest::keyClick(f->focusWidget(), k);
        QApplication::processEvents();
    };
    QTest::mouseClick(f->Text4, Qt::LeftButton);
    QApplication::processEvents();
    keys(QStringLiteral("18"));
    key(Qt::Key_PageDown);
    keys(QStringLiteral("1"));
    key(Qt::Key_Return);
    keys(QStringLiteral("12"));
    key(Qt::Key_PageDown);
    keys(QStringLiteral("1"));
    key(Qt::Key_Return);
    keys(QStringLiteral("9"));
}

// The keys of a new project of three suction sections (1/COM, 2/1, 3/1), its discharge
// section and its liquid sections, typed into the open editor.
inline void TypeKeyboardProject(FrmLines* f)
{
    auto keys = [f](const QString& text) { QTest::keyClicks(f->focusWidget(), text); };
    auto key = [f](Qt::Key k) {
        QTest::keyClick(f->focusWidget(), k);
        QApplication::processEvents();
    };
    TypeSuctionSections(f);
    key(Qt::Key_F12); // the air coolers and the partial load come next
    if (!f->isVisible())
        return; // the entry was abandoned
    keys(QStringLiteral("15"));
    key(Qt::Key_F12); // the discharge line ends by its own key; Enter only moves on
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
}

// The open project saved through Save As (Ctrl+S, the menu's action) under `name` in the project folder the
// dialog offers; the path it was saved to (empty when the dialog did not run).
inline QString SaveProjectAs(QWidget* menu, const QString& name)
{
    ModalDriver driver;
    driver.on(QStringLiteral("FrmFileOS"), [&name](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("TxtFileName"))->setText(name);
        Click(w->findChild<QPushButton*>(QStringLiteral("CmdΟΚ")));
    });
    QAction* save = menu->window()->findChild<QAction*>(QStringLiteral("Mnu_File_Save"));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!save)
            save = top->findChild<QAction*>(QStringLiteral("Mnu_File_Save"));
    if (!save)
        return QString();
    save->trigger();
    QApplication::processEvents();
    return driver.ran(QStringLiteral("FrmFileOS")) ? TheState().ProjectPath : QString();
}

// Opens `path` as the open dialog's list does: the state reset, the file loaded, its stored
// results judged by a calculation, the menu told. True when the project opened with its results.
inline bool OpenAsTheDialogDoes(const QString& path)
{
    ProjectState& st = TheState();
    DeleteWorkFiles(st);
    ResetProjectGlobals(st);
    st.DataModified = 0;
    st.ProjectPath = path;
    const LoadOutcome loaded = ::LoadProjectFile(st);
    st.DataModified = 0;
    if (!loaded.ok)
        return false;
    ApplyLoadOutcome(ProgramServices().shell(), st, loaded);
    Q_EMIT ProjectEvents::instance().projectLoaded();
    return st.CalcState == CalcDone;
}

inline void Grab(QWidget* w, const QString& name)
{
    QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
}

// In a suction correction on the sample: section 3, Insert Section, a new air cooler fed by
// 2 of 4.5 m stored, then Return to Menu.
inline void InsertAirCoolerAtSection3(QWidget* w)
{
    auto* f = static_cast<FrmLines*>(w);
    Click(f->SSCmd3);
    Click(f->SSCmd3); // suction 3
    Click(f->SSCmdIns);
    TypeInto(f->Text2, QStringLiteral("2"));
    TypeInto(f->Text4, QStringLiteral("4.5"));
    Click(f->SSCmdOK);
    Grab(f, QStringLiteral("FrmLines-after-insertion.png"));
    Click(f->SSCmd5);
}

// Print Data on the route "Printing, through Program Facilities", Preview: the print database
// written and the preview closed. The program folder holds the templates, the master database
// and a project-manager list without a password.
inline void PrintDataToTheDatabase(QAction* printData, ModalDriver& driver)
{
    driver.on(QStringLiteral("FrmPrint"), [](QWidget* w) {
        auto* route = static_cast<FrmPrint*>(w);
        QTest::mouseClick(route->OptProgram, Qt::LeftButton, {}, QPoint(8, route->OptProgram->height() / 2));
        QTest::mouseClick(route->CmdOK, Qt::LeftButton);
    });
    driver.on(QStringLiteral("ReportPreview"), [](QWidget* w) { w->close(); });
    driver.on(QStringLiteral("FrmPRNR1"), [](QWidget* w) {
        auto* dialog = static_cast<FrmPRNR1*>(w);
        QTest::mouseClick(dialog->Cmd_Route, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseClick(dialog->CmdPreView, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseClick(dialog->CmdCANCEL, Qt::LeftButton);
    });
    printData->trigger();
    QApplication::processEvents();
}

} // namespace linesfx
