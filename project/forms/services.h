#pragma once
// The services a form or command of the main program works with, handed to it instead of
// reached through globals: the project state, the shell's intents, the project events and
// the message service. The main program builds one at start-up (ProgramServices() of the
// shell); tests build their own.

#include <QString>

struct ProjectState;
class ProjectEvents;
class ShellView;

class Services
{
public:
    Services(ProjectState& state, ShellView& shell, ProjectEvents& events);
    // The state alone: a shell that does nothing and the program's project events (tests,
    // forms shown without the shell). Not explicit, so a form or command given the state
    // alone works as before.
    Services(ProjectState& state);

    ProjectState& state() const { return *m_state; }
    ShellView& shell() const { return *m_shell; }
    ProjectEvents& events() const { return *m_events; }
    // A box through the program's message service (log and automatic answers included).
    int message(const QString& text, int style, const QString& title) const;

private:
    ProjectState* m_state;
    ShellView* m_shell;
    ProjectEvents* m_events;
};
