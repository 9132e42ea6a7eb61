#pragma once
// The command table of the main program: every command once, with the checks the command
// layer runs before it (in their order), the menu item, the right-click (pop-up) item and
// the toolbar button that start it. The menu form builds its menus and pop-up menu from
// it, the main window its toolbar; all of them run a command through RunCommand.
//
// Adding a command: a CommandId, a row in the table (app/commandtable.cpp) with its checks
// and its steps (app/commandlayer.h), and its place in the menu, pop-up or toolbar layout of the form that
// shows it (MenuEntry lists in FrmBsMnu::buildMenus, ToolbarEntry list in MDIFrm).

#include "app/commandlayer.h"

#include <QMap>
#include <QKeyCombination>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

enum class CommandId {
    Title,             // the project's subject-title
    InsertData,        // a new project's data
    Open,              // open a project file
    SaveAs,            // save the project under a name
    NewProject,        // a new, empty project
    RecentFiles,       // reopen a recent project
    Exit,              // end the program
    IntroData,         // introductory data, presented and corrected
    SuctionLines,      // suction lines, presented and corrected
    DischargeLine,     // discharge line, presented and corrected
    LiquidLines,       // liquid lines, presented and corrected
    AirCoolers,        // air coolers' data, presented and corrected
    PrintData,         // print the data
    PrintResults,      // print the results
    AutoCalc,          // the automatic-calculation item (shows the choice of the menu form)
    NewProjectAndData, // the toolbar's new project: a new project, its title, its data
    CenterForm,        // the toolbar's centring of the active form
};

QString CheckName(Check c);

struct MenuItemSpec
{
    const char* name = nullptr; // objectName; null: no menu item
    const char* caption = nullptr;
    QKeyCombination key = {};
    bool checkable = false;
};

struct PopupItemSpec
{
    const char* name = nullptr; // objectName; null: no pop-up item
    const char* caption = nullptr;
};

struct ToolbarSpec
{
    const char* name = nullptr;    // objectName; null: no toolbar button
    const char* icon = nullptr;    // a picture button (shellart's ButtonIcon name) ...
    const char* caption = nullptr; // ... or a text button
    const char* tip = nullptr;
};

struct CommandSpec
{
    CommandId id;
    QList<Check> checks;
    // The steps after the checks; `parent` is the form the command was started from.
    // Null: the form that owns the item connects it to a step of its own.
    void (*steps)(QWidget* parent) = nullptr;
    MenuItemSpec menu = {};
    PopupItemSpec popup = {};
    ToolbarSpec toolbar = {};
};

// The table, in the order of the commands above.
const QList<CommandSpec>& CommandTable();
const CommandSpec& CommandOf(CommandId id);

// Runs the command: its checks in the table's order, then its steps.
void RunCommand(CommandId id, QWidget* parent);

// Watches every command run: each check as it starts (its name), then "steps" when the
// steps start. For tests; an empty function stops the watching.
void SetCommandObserver(std::function<void(CommandId, const QString&)> observer);

// ---- building the menus and the toolbar from the table ----

// A place in a menu: a command's item, or a separator with its name.
struct MenuEntry
{
    CommandId id = CommandId::Title;
    const char* separator = nullptr;
};
inline MenuEntry Item(CommandId id) { return {id, nullptr}; }
inline MenuEntry Separator(const char* name) { return {CommandId::Title, name}; }

// Adds the commands' menu items (or, with `popup`, their pop-up items) to `menu`, each
// starting RunCommand with `parent`; gives the actions made, by command.
QMap<CommandId, QAction*> AddMenuItems(QMenu* menu, std::initializer_list<MenuEntry> entries, QWidget* parent,
                                        bool popup = false);

// Adds the commands' toolbar buttons to `bar` (separators as in menus, their names unused),
// each starting RunCommand with `parent`; gives the buttons made, by command.
QMap<CommandId, QWidget*> AddToolbarButtons(QToolBar* bar, std::initializer_list<MenuEntry> entries, QWidget* parent);
