/*
 * A single static table of callbacks, the EntryShell, links the entry forms to the program above
 * them. Each wrapper calls its entry only when it is set. Otherwise the void calls do nothing,
 * EntryMainWindow gives nullptr and EntryShowCoolersForm gives true.
 */
#include "entry/entryshell.h"

EntryShell& TheEntryShell()
{
    // This is a function-local static with one table per program, built on first use; the shell
    // fills its members in place.
    static EntryShell shell;
    return shell;
}

QWidget* EntryMainWindow()
{
    const auto& f = TheEntryShell().mainWindow;
    return f ? f() : nullptr;
}

void EntryRecalculate()
{
    if (const auto& f = TheEntryShell().recalculate)
        f();
}

void EntryShowInsufficientTubes()
{
    if (const auto& f = TheEntryShell().showInsufficientTubes)
        f();
}

void EntrySetWaitLabelsVisible(bool visible)
{
    if (const auto& f = TheEntryShell().setWaitLabelsVisible)
        f(visible);
}

void EntrySetResultsButtonVisible(bool visible)
{
    if (const auto& f = TheEntryShell().setResultsButtonVisible)
        f(visible);
}

void EntryShowMenu()
{
    if (const auto& f = TheEntryShell().showMenu)
        f();
}

void EntryNewStudy()
{
    if (const auto& f = TheEntryShell().newStudy)
        f();
}

void EntryShowProjectState()
{
    if (const auto& f = TheEntryShell().showProjectState)
        f();
}

void EntryEndProgram()
{
    if (const auto& f = TheEntryShell().endProgram)
        f();
}

void EntryShowCurrentFileData()
{
    if (const auto& f = TheEntryShell().showCurrentFileData)
        f();
}

bool EntryShowCoolersForm()
{
    const auto& f = TheEntryShell().showCoolersForm;
    // An unregistered cooler form counts as stored, so the calling road goes on.
    return f ? f() : true;
}

void EntryCloseIntroForm()
{
    if (const auto& f = TheEntryShell().closeIntroForm)
        f();
}
