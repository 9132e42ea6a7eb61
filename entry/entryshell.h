#pragma once
// What the data-entry road needs of the program above it: the shell (menu form, command
// layer, main window) registers these once; until it does, each is left out (an empty
// function does nothing and the road goes on). The forms of the other data-entry parts
// (air coolers, introductory data) are reached through the same table.

#include <functional>

class QWidget;

struct EntryShell
{
    // The height of the main window's toolbar panel in twips (forms centre under it).
    std::function<double()> toolbarHeightTwips;
    // The main window: parent of the modal data-entry forms.
    std::function<QWidget*()> mainWindow;
    // The command layer's recalculation of the work file (separators, kW, the
    // calculation with the menu form's wait labels, all put back); StatusCode tells.
    std::function<void()> recalculate;
    // StatusNoTubeLargeEnough after a calculation: the "! FATAL PROBLEM !" answer on the menu form.
    std::function<void()> showInsufficientTubes;
    // The four wait labels of the menu form.
    std::function<void(bool)> setWaitLabelsVisible;
    // The results button of the menu form and its frame.
    std::function<void(bool)> setResultsButtonVisible;
    // The menu form shown again, with the focus, its Calc button following the state.
    std::function<void()> showMenu;
    // NewStudy of the command layer: an empty project.
    std::function<void()> newStudy;
    // The menu form shows the project as the state has it (no title once it is gone).
    std::function<void()> showProjectState;
    // Ends the program at once (the work files are deleted first by the caller).
    std::function<void()> endProgram;
    // The current-file window.
    std::function<void()> showCurrentFileData;

    // The air-cooler form, modal, followed by the partial-load form; true when the
    // capacities were stored (an unregistered form counts as stored: the road goes on).
    std::function<bool()> showCoolersForm;
    // Closes and releases the introductory-data form when it is loaded.
    std::function<void()> closeIntroForm;
};

EntryShell& TheEntryShell();

// The calls, each passing over a function that is not registered.
QWidget* EntryMainWindow();
void EntryRecalculate();
void EntryShowInsufficientTubes();
void EntrySetWaitLabelsVisible(bool visible);
void EntrySetResultsButtonVisible(bool visible);
void EntryShowMenu();
void EntryNewStudy();
void EntryShowProjectState();
void EntryEndProgram();
void EntryShowCurrentFileData();
bool EntryShowCoolersForm();
void EntryCloseIntroForm();
