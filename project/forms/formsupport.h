#pragma once
// Helpers the project-file forms share: finding the menu form's controls, placing
// a form, twips, and the menu form's state after a load.

#include <QString>

class QWidget;
struct LoadOutcome;

// A widget of the running program by its object name ("SSCmdResPres", "SSPanelD"),
// searched through every top-level window; null when there is none.
QWidget* FindProgramWidget(const QString& objectName);
// Shows or hides it when it exists.
void SetProgramWidgetVisible(const QString& objectName, bool visible);

// The menu form after a load: results button and its frame, the problem label.
void ApplyLoadOutcomeToMenu(const LoadOutcome& outcome);
// Hides the menu form's title boxes and title button ("TxtEpik", "TxtThema", "CmdTitlos").
void HideMenuTitleControls();

// The height of the main window's toolbar panel "SSPanelD" in twips (0 when there is none).
double ToolbarPanelHeightTwips();
