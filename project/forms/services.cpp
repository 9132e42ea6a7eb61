/*
 * Builds Services from a state, a shell and an event hub, supplies a do-nothing shell and the
 * shared ProjectEvents when only the state is given, and applies a finished load's outcome to the
 * shell.
 */
#include "project/forms/services.h"

#include "platform/messages.h"
#include "project/forms/projectcommands.h"
#include "project/forms/shellview.h"
#include "project/projectload.h"

namespace {

ShellView& NoShell()
{
    // One NullShellView for the program, shared by every Services built from the state alone.
    static NullShellView view;
    return view;
}

} // namespace

Services::Services(ProjectState& state, ShellView& shell, ProjectEvents& events)
    : m_state(&state), m_shell(&shell), m_events(&events)
{
}

Services::Services(ProjectState& state) : Services(state, NoShell(), ProjectEvents::instance()) {}

int Services::message(const QString& text, int style, const QString& title) const
{
    return MsgBox(text, style, title);
}

// A failed load changes nothing. Otherwise stored results are judged only when there are some, the
// results button follows hasResults, the problem label is hidden, and any results notice is shown.
void ApplyLoadOutcome(ShellView& shell, ProjectState& st, LoadOutcome outcome)
{
    if (!outcome.ok)
        return;
    if (outcome.hasResults)
        shell.judgeStoredResults(st, outcome);
    shell.setResultsButtonVisible(outcome.hasResults);
    // The red label tells how a calculation ended; a project just opened has had none.
    shell.setProblemLabelVisible(false);
    if (!outcome.resultsNotice.isEmpty())
        MsgBox(outcome.resultsNotice, MsgExclamation, QStringLiteral("!! ATTENTION !!"));
}
