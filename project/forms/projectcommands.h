#pragma once
// The project-file commands of the main program: open (project list by title),
// Save As, recent files, copying projects to another volume, default folder.
// Each takes the parent widget (the main window or the menu form) and the services
// (the state alone will do: the shell then does nothing).

#include <QObject>

#include "project/forms/services.h"

class QWidget;

// Open: CheckBeforeOpen, then the project list by title (which may hand over to the
// classic open dialog). False when the user kept the present data and nothing was shown.
bool OpenProjectCommand(QWidget* parent, const Services& sv);
// Save As: the open and save dialog, then the work file written under the chosen name.
void SaveProjectAsCommand(QWidget* parent, const Services& sv);
// Recent Files: the list of recent projects, from which one is reopened.
void RecentFilesCommand(QWidget* parent, const Services& sv);
// Copying project files to another volume (modal).
void CopyProjectsCommand(QWidget* parent, const Services& sv);
// The default-folder window (modeless; a second call brings the open one forward).
void DefaultFolderCommand(QWidget* parent, const Services& sv);

// The classic road: discard question, reset, the open dialog, then the load.
// Answers true when the user asked for the list by title instead.
bool OpenProjectClassic(QWidget* parent, const Services& sv);

// Tells the shell that a project was loaded or saved, so it can refresh its buttons.
class ProjectEvents : public QObject {
    Q_OBJECT
public:
    static ProjectEvents& instance();
Q_SIGNALS:
    void projectLoaded();
    void projectSaved();
};
