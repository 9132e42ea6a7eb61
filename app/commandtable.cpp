/*
 * Turns the command table into menu actions and toolbar buttons, and runs a command when one is
 * triggered. Each CommandSpec holds its checks, its steps and up to three appearances: the main
 * menu, the popup menu and the toolbar. An appearance whose name is null is not built. Triggering
 * an item calls RunCommand, which looks the spec up by id, runs its checks in order through the
 * command layer and stops at the first that fails, then calls the steps with the widget the item
 * was built for. An optional observer hears each check's name, and then "steps", before they run.
 */
#include "app/commandtable.h"

#include "app/shell.h"
#include "app/shellart.h"
#include "project/forms/projectcommands.h"
#include "project/forms/services.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// The observer set by SetCommandObserver. It stays empty until one is set, so RunCommand tests it
// before each call.
std::function<void(CommandId, const QString&)>& Observer()
{
    static std::function<void(CommandId, const QString&)> observer;
    return observer;
}

// The font of toolbar buttons that show a caption instead of an icon: 8-point bold.
QFont ToolbarTextFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8);
    f.setBold(true);
    return f;
}

} // namespace

// The name the observer receives for each check; it matches the enumerator's name.
QString CheckName(Check c)
{
    switch (c) {
    case Check::Sections:
        return QStringLiteral("Sections");
    case Check::WorkFile:
        return QStringLiteral("WorkFile");
    case Check::Sound:
        return QStringLiteral("Sound");
    case Check::LockTitle:
        return QStringLiteral("LockTitle");
    case Check::ResultsPresent:
        return QStringLiteral("ResultsPresent");
    case Check::UnsavedWithoutFile:
        return QStringLiteral("UnsavedWithoutFile");
    case Check::RefreshFolder:
        return QStringLiteral("RefreshFolder");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

// Finds the spec by a linear search of the table; the first entry with that id wins.
const CommandSpec& CommandOf(CommandId id)
{
    for (const CommandSpec& c : CommandTable())
        if (c.id == id)
            return c;
    // Every id looked up is expected to have an entry; the return below only gives the function a
    // value to return.
    Q_UNREACHABLE();
    return CommandTable().front();
}

void SetCommandObserver(std::function<void(CommandId, const QString&)> observer)
{
    Observer() = std::move(observer);
}

// Runs a command for a menu action or toolbar button; `parent` is the widget that was passed to
// the builders.
void RunCommand(CommandId id, QWidget* parent)
{
    const CommandSpec& cmd = CommandOf(id);
    // The order matters. For Print Results, a failing ResultsPresent check ends the command before
    // UnsavedWithoutFile can mark the project unsaved and before the sound plays. The observer has
    // then seen "Sections" and "ResultsPresent" but not "steps".
    for (Check c : cmd.checks) {
        if (Observer())
            Observer()(id, CheckName(c));
        if (!RunCheck(c))
            return;
    }
    if (Observer())
        Observer()(id, QStringLiteral("steps"));
    // A spec without steps ends after its checks.
    if (cmd.steps)
        cmd.steps(parent);
}

// Adds one action per entry to `menu`, in entry order, using either the popup or the main-menu
// appearance, and returns the actions by id.
QMap<CommandId, QAction*> AddMenuItems(QMenu* menu, std::initializer_list<MenuEntry> entries, QWidget* parent,
                                       bool popup)
{
    QMap<CommandId, QAction*> made;
    for (const MenuEntry& e : entries) {
        // The separator's text becomes the object name of the separator action.
        if (e.separator) {
            menu->addSeparator()->setObjectName(QString::fromLatin1(e.separator));
            continue;
        }
        const CommandSpec& cmd = CommandOf(e.id);
        const char* name = popup ? cmd.popup.name : cmd.menu.name;
        const char* caption = popup ? cmd.popup.caption : cmd.menu.caption;
        // A command without this kind of appearance is skipped; NewProject, for one, has no popup
        // entry.
        if (!name)
            continue;
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!popup && cmd.menu.key != QKeyCombination())
            a->setShortcut(QKeySequence(cmd.menu.key));
        // Only AutoCalc is checkable in the table, and it starts checked.
        if (!popup && cmd.menu.checkable) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        // Commands with neither steps nor checks (AutoCalc, CenterForm) are left unconnected here
        // but are still returned in the map.
        if (cmd.steps || !cmd.checks.isEmpty()) {
            const CommandId id = e.id;
            // With `parent` as the connection's context, the connection ends when that widget is
            // destroyed.
            QObject::connect(a, &QAction::triggered, parent, [id, parent] { RunCommand(id, parent); });
        }
        made.insert(e.id, a);
    }
    return made;
}

// Builds toolbar buttons the same way: an icon gives a tool button; otherwise a push button shows
// the caption, as for TITLE and ENTERING DATA.
QMap<CommandId, QWidget*> AddToolbarButtons(QToolBar* bar, std::initializer_list<MenuEntry> entries, QWidget* parent)
{
    QMap<CommandId, QWidget*> made;
    for (const MenuEntry& e : entries) {
        if (e.separator) {
            bar->addSeparator();
            continue;
        }
        const CommandSpec& cmd = CommandOf(e.id);
        if (!cmd.toolbar.name)
            continue;
        QAbstractButton* b = nullptr;
        if (cmd.toolbar.icon) {
            auto* tb = new QToolButton(bar);
            tb->setIcon(ButtonIcon(QString::fromLatin1(cmd.toolbar.icon)));
            // With auto-raise off, the button's frame is drawn even when the mouse is not over it.
            tb->setAutoRaise(false);
            b = tb;
        } else {
            auto* pb = new QPushButton(QString::fromUtf8(cmd.toolbar.caption), bar);
            pb->setFont(ToolbarTextFont());
            // With auto-default off, the button does not act as a default button for the Enter
            // key.
            pb->setAutoDefault(false);
            b = pb;
        }
        b->setObjectName(QString::fromLatin1(cmd.toolbar.name));
        if (cmd.toolbar.tip)
            b->setToolTip(QString::fromUtf8(cmd.toolbar.tip));
        if (cmd.steps || !cmd.checks.isEmpty()) {
            const CommandId id = e.id;
            QObject::connect(b, &QAbstractButton::clicked, parent, [id, parent] { RunCommand(id, parent); });
        }
        // Puts the button on the toolbar in entry order, after any earlier separator.
        bar->addWidget(b);
        made.insert(e.id, b);
    }
    return made;
}

// The table is built once, on the first call. A field left out of an entry stays null or empty, so
// that appearance is not built. Check orders differ: Suction Lines tests the work file before the
// sound, while Intro Data and the other line commands play the sound first, so only Suction Lines
// skips the command sound when the work file is missing. Air Coolers does not lock the title box.
const QList<CommandSpec>& CommandTable()
{
    using C = Check;
    // clang-format off
    static const QList<CommandSpec> table = {
        {.id = CommandId::Title, .checks = {},
         .steps = [](QWidget*) { EditProjectTitle(); },
         .menu = {"Mnu_File_Title", "&Subject-Title of Current Project", Qt::CTRL | Qt::Key_T},
         .popup = {"mnuPUForm_Thema", "Subject-Title of Current Project"},
         .toolbar = {"CmdThema", nullptr, "TITLE", " Enter or Correct the < Subject-Title > "}},
        {.id = CommandId::InsertData, .checks = {},
         .steps = [](QWidget*) { InsertData(); },
         .menu = {"Mnu_File_New", "&Insert Data", Qt::CTRL | Qt::Key_D},
         .toolbar = {"CmdEnterData", nullptr, "ENTERING DATA", nullptr}},
        {.id = CommandId::Open, .checks = {},
         .steps = [](QWidget* parent) { OpenProjectSteps(parent); },
         .menu = {"Mnu_File_Open", "&Open File", Qt::CTRL | Qt::Key_O},
         .popup = {"mnuPUForm_Open", "Open File..."},
         .toolbar = {"SSCmdOpen", "open", nullptr, " Open File "}},
        {.id = CommandId::SaveAs, .checks = {},
         .steps = [](QWidget* parent) { SaveProjectAsCommand(parent, ProgramServices()); },
         .menu = {"Mnu_File_Save", "&Save As", Qt::CTRL | Qt::Key_S},
         .popup = {"mnuPUForm_Save", "Save As File..."},
         .toolbar = {"SSCmdSave", "save", nullptr, " Save As File "}},
        {.id = CommandId::NewProject, .checks = {},
         .steps = [](QWidget*) { NewProjectCommand(); },
         .menu = {"Mnu_File_NewStudy", "&New Project", Qt::CTRL | Qt::Key_N}},
        {.id = CommandId::RecentFiles, .checks = {},
         .steps = [](QWidget* parent) { RecentFilesSteps(parent); },
         .menu = {"Mnu_File_RecentFiles", "Recent Files ...", Qt::CTRL | Qt::Key_F2}},
        {.id = CommandId::Exit, .checks = {},
         .steps = [](QWidget*) { ExitProgram(); },
         .menu = {"Mnu_File_Quit", "&Exit Program", Qt::CTRL | Qt::Key_X},
         .toolbar = {"SSCmdExit", "exit", nullptr, " Exit Program "}},
        {.id = CommandId::IntroData, .checks = {C::Sections, C::Sound, C::WorkFile, C::LockTitle},
         .steps = IntroDataSteps,
         .menu = {"Mnu_PRCOR_Intro", "Introductory Data Presentation and Correction"},
         .popup = {"mnuPUForm_Intro", "Introductory Data Presentation and Correction..."},
         .toolbar = {"SSCmdPresG", "intro", nullptr, " Introductory Data Presentation & Correction "}},
        {.id = CommandId::SuctionLines, .checks = {C::Sections, C::WorkFile, C::Sound, C::LockTitle},
         .steps = [](QWidget*) { LineSteps(1); },
         .menu = {"Mnu_PRCOR_LinesS", "Suction Lines"},
         .popup = {"mnuPUForm_Suction", "Presentation and Correction of Suction Lines..."},
         .toolbar = {"SSCmdPresS", "suction", nullptr, " Suction Lines Presentation & Correction "}},
        {.id = CommandId::DischargeLine, .checks = {C::Sections, C::Sound, C::WorkFile, C::LockTitle},
         .steps = [](QWidget*) { LineSteps(2); },
         .menu = {"Mnu_PRCOR_LinesD", "Discharge Line"},
         .popup = {"mnuPUForm_Discharge", "Presentation and Correction of Discharge Line..."},
         .toolbar = {"SSCmdPresD", "discharge", nullptr, " Discharge Line Presentation & Correction "}},
        {.id = CommandId::LiquidLines, .checks = {C::Sections, C::Sound, C::WorkFile, C::LockTitle},
         .steps = [](QWidget*) { LineSteps(3); },
         .menu = {"Mnu_PRCOR_LinesL", "Liquid Lines"},
         .popup = {"mnuPUForm_Liquid", "Presentation and Correction of Liquid Lines..."},
         .toolbar = {"SSCmdPresL", "liquid", nullptr, " Liquid Lines Presentation & Correction "}},
        {.id = CommandId::AirCoolers, .checks = {C::Sections, C::Sound, C::WorkFile},
         .steps = AirCoolersSteps,
         .menu = {"Mnu_PRCOR_Coolers", "Presentation and Correction od Air Coolers Data"},
         .popup = {"mnuPUForm_Coolers", "Presentation and Correction of Air Coolers Data..."},
         .toolbar = {"SSCmdPresAC", "coolers", nullptr, " Presentation & Correction of Air-Coolers Data "}},
        {.id = CommandId::PrintData, .checks = {C::Sections, C::UnsavedWithoutFile, C::Sound, C::WorkFile, C::LockTitle},
         .steps = [](QWidget*) { PrintSteps(1); },
         .menu = {"Mnu_Prn_Data", "&Data Print"},
         .popup = {"mnuPUForm_PrintD", "Print Data..."},
         .toolbar = {"SSCmdPrintD", "printdata", nullptr, " Print Data "}},
        {.id = CommandId::PrintResults,
         .checks = {C::Sections, C::ResultsPresent, C::UnsavedWithoutFile, C::Sound, C::RefreshFolder, C::WorkFile,
                    C::LockTitle},
         .steps = [](QWidget*) { PrintSteps(2); },
         .menu = {"Mnu_Prn_Results", "&Results Print"},
         .popup = {"mnuPUForm_PrintR", "Print Results..."},
         .toolbar = {"SSCmdPrintR", "printresults", nullptr, " Print Results "}},
        {.id = CommandId::AutoCalc, .checks = {}, .steps = nullptr,
         .menu = {"Mnu_CalcL", "Automatic Calculation of Pipes Diameters", {}, true}},
        {.id = CommandId::NewProjectAndData, .checks = {},
         .steps = [](QWidget*) { NewProjectWithTitleAndData(); },
         .toolbar = {"SSCmdNew", "new", nullptr, " New Project "}},
        {.id = CommandId::CenterForm, .checks = {}, .steps = nullptr,
         .toolbar = {"SSCmd_Center", "center", nullptr, " \"Centering\" Basic Selections Form "}},
    };
    // clang-format on
    return table;
}
