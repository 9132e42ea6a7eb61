/*
 * Finds the running program's widgets by object name across all top-level windows, and uses that
 * to show or hide the menu form's controls after a load. It also reads the toolbar panel's height
 * in twips. Missing widgets are passed over quietly.
 */
#include "project/forms/formsupport.h"

#include "common/ui/twips.h"
#include "project/projectload.h"

#include <QApplication>
#include <QWidget>

QWidget* FindProgramWidget(const QString& objectName)
{
    // Each top-level window is checked itself before its descendants, and the first match in
    // topLevelWidgets order wins.
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (top->objectName() == objectName)
            return top;
        if (QWidget* w = top->findChild<QWidget*>(objectName))
            return w;
    }
    return nullptr;
}

void SetProgramWidgetVisible(const QString& objectName, bool visible)
{
    if (QWidget* w = FindProgramWidget(objectName))
        w->setVisible(visible);
}

void ApplyLoadOutcomeToMenu(const LoadOutcome& outcome)
{
    // A failed load leaves the menu as it was.
    if (!outcome.ok)
        return;
    SetProgramWidgetVisible(QStringLiteral("SSCmdResPres"), outcome.hasResults);
    SetProgramWidgetVisible(QStringLiteral("Shape_Res"), outcome.hasResults);
    // Results always hide the problem label. Without results it is shown only when the outcome
    // asks for it, and otherwise left alone.
    if (outcome.hasResults)
        SetProgramWidgetVisible(QStringLiteral("LblPROBLEM"), false);
    else if (outcome.showProblemLabel)
        SetProgramWidgetVisible(QStringLiteral("LblPROBLEM"), true);
}

void HideMenuTitleControls()
{
    SetProgramWidgetVisible(QStringLiteral("TxtEpik"), false);
    SetProgramWidgetVisible(QStringLiteral("TxtThema"), false);
    SetProgramWidgetVisible(QStringLiteral("CmdTitlos"), false);
}

double ToolbarPanelHeightTwips()
{
    QWidget* panel = FindProgramWidget(QStringLiteral("SSPanelD"));
    return panel ? PixelsToTwipsY(panel->height(), panel) : 0.0;
}
