/*
 * Carries out the shell's intents on the forms held in Forms(). Each call looks up the main window
 * or the menu form at the moment it runs, and does nothing, or returns an empty value, when that
 * form is not loaded. The view keeps no state of its own, so the same object serves while forms
 * are loaded and unloaded.
 */
#include "app/shellview.h"

#include "app/frmbsmnu.h"
#include "app/frmstart.h"
#include "app/mdifrm.h"
#include "app/shell.h"
#include "engine/calculate.h"
#include "engine/engineui.h"

#include <QToolBar>

namespace {

class ProgramShellView : public ShellView
{
public:
    void setToolbarVisible(bool v) override { onMain([v](MDIFrm* m) { m->ShowToolbar(v); }); }
    void dockToolbar(bool bottom) override { onMain([bottom](MDIFrm* m) { m->DockToolbar(bottom); }); }
    // Returns 0 when no main window is loaded.
    double toolbarHeightTwips() const override { return Forms().Main ? Forms().Main->ToolbarHeightTwips() : 0.0; }
    void setToolbarEnabled(bool enabled) override { onMain([enabled](MDIFrm* m) { m->SSPanelD->setEnabled(enabled); }); }
    QWidget* mainWindow() const override { return Forms().Main.data(); }
    void addChildForm(QWidget* form) override { onMain([form](MDIFrm* m) { m->AddChildForm(form, true); }); }

    // The start form's entry in Forms() is cleared first, so ShowStartForm's guard and later calls
    // see it as gone. Inside a main window, RemoveChildForm takes the form out; without one, the
    // form is hidden and deleted once control returns to the event loop.
    void unloadStartForm() override
    {
        FrmStart* start = Forms().Start;
        if (!start)
            return;
        Forms().Start = nullptr;
        if (MDIFrm* main = Forms().Main) {
            main->RemoveChildForm(start);
            return;
        }
        start->hide();
        start->deleteLater();
    }

    bool hasMenuForm() const override { return Forms().Menu; }
    void showMenuForm() override { onMenu([](FrmBsMnu* m) { m->ShowAgain(); }); }
    void setMenuFormVisible(bool v) override { onMenu([v](FrmBsMnu* m) { m->SetShown(v); }); }
    void setResultsButtonVisible(bool v) override { onMenu([v](FrmBsMnu* m) { m->SetResultsButtonVisible(v); }); }
    void setProblemLabelVisible(bool v) override { onMenu([v](FrmBsMnu* m) { m->SetProblemLabelVisible(v); }); }
    bool problemLabelVisible() const override { return Forms().Menu && Forms().Menu->ProblemLabelShown(); }
    void showCalcButtonForState() override { onMenu([](FrmBsMnu* m) { m->ShowCalcButtonForState(); }); }
    void showProjectState() override { onMenu([](FrmBsMnu* m) { m->ShowProjectState(); }); }
    void setWaitLabelsVisible(bool v) override { onMenu([v](FrmBsMnu* m) { m->SetWaitLabelsVisible(v); }); }
    void hideTitleBoxes() override { onMenu([](FrmBsMnu* m) { m->HideTitleBoxes(); }); }
    void hideTitleLabel() override { onMenu([](FrmBsMnu* m) { m->HideTitleLabel(); }); }
    void hideTitleButton() override { onMenu([](FrmBsMnu* m) { m->HideTitleButton(); }); }
    void lockTitleBox() override { onMenu([](FrmBsMnu* m) { m->LockTitleBox(); }); }
    QString titleBoxText() const override { return Forms().Menu ? Forms().Menu->TitleBoxText() : QString(); }
    // onMenu calls the lambda before it returns, so the reference to text is still live when the
    // lambda uses it.
    void setTitleBoxText(const QString& text) override { onMenu([&text](FrmBsMnu* m) { m->SetTitleBoxText(text); }); }
    void openTitleForTyping() override { onMenu([](FrmBsMnu* m) { m->OpenTitleForTyping(); }); }
    // There is no position while the menu form is missing or hidden; otherwise this returns its
    // top-left corner in screen coordinates.
    std::optional<QPoint> menuFormTopLeft() const override
    {
        FrmBsMnu* m = Forms().Menu;
        if (!m || !m->isVisible())
            return std::nullopt;
        return m->mapToGlobal(QPoint(0, 0));
    }
    void closeMenuForm() override { onMenu([](FrmBsMnu* m) { m->Unload(true); }); }
    // With the menu form loaded, the calculation runs through that form; otherwise it runs on a
    // HeadlessEngineUi, without a screen.
    void calculateNetwork(ProjectState& st) override
    {
        if (FrmBsMnu* m = Forms().Menu) {
            m->RunCalculation(st);
            return;
        }
        HeadlessEngineUi ui;
        CalculateNetwork(st, ui);
    }
    void judgeStoredResults(ProjectState& st, LoadOutcome& outcome) override { JudgeLoadedResults(st, outcome); }

private:
    // The form is looked up at call time through the QPointer, which reads null once the form is
    // destroyed, and f runs only when the form is there.
    template <class F>
    static void onMain(F f)
    {
        if (MDIFrm* m = Forms().Main)
            f(m);
    }
    template <class F>
    static void onMenu(F f)
    {
        if (FrmBsMnu* m = Forms().Menu)
            f(m);
    }
};

} // namespace

std::unique_ptr<ShellView> MakeProgramShellView()
{
    return std::make_unique<ProgramShellView>();
}
