/*
 * Program-wide shell state is kept in function-local statics: the forwarding ShellView holder, the
 * end handler, the command-line text, the form registry and the services. SetProgramShellView and
 * RemoveProgramShellView change where the holder forwards. The services object binds the state,
 * the holder and the project events on its first use, so a view installed later still reaches
 * every form through it.
 */
#include "app/shell.h"

#include "engine/calculate.h"
#include "engine/engineui.h"
#include "engine/storedresults.h"
#include "project/projectload.h"
#include "results/resultsscreen.h"
#include "project/forms/projectcommands.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/projectstate.h"

#include <QCoreApplication>

namespace {

// The intents go to the installed view; without one they do nothing, and the calculation
// runs without a screen.
class InstalledShellView : public ShellView
{
public:
    // A non-owning pointer. The main window owns the view and removes it in its destructor.
    ShellView* installed = nullptr;

    void setToolbarVisible(bool v) override { view().setToolbarVisible(v); }
    void dockToolbar(bool bottom) override { view().dockToolbar(bottom); }
    double toolbarHeightTwips() const override { return view().toolbarHeightTwips(); }
    void setToolbarEnabled(bool enabled) override { view().setToolbarEnabled(enabled); }
    QWidget* mainWindow() const override { return view().mainWindow(); }
    void addChildForm(QWidget* form) override { view().addChildForm(form); }
    void unloadStartForm() override { view().unloadStartForm(); }
    bool hasMenuForm() const override { return view().hasMenuForm(); }
    void showMenuForm() override { view().showMenuForm(); }
    void setMenuFormVisible(bool visible) override { view().setMenuFormVisible(visible); }
    void setResultsButtonVisible(bool v) override { view().setResultsButtonVisible(v); }
    void setProblemLabelVisible(bool v) override { view().setProblemLabelVisible(v); }
    bool problemLabelVisible() const override { return view().problemLabelVisible(); }
    void showCalcButtonForState() override { view().showCalcButtonForState(); }
    void showProjectState() override { view().showProjectState(); }
    void setWaitLabelsVisible(bool v) override { view().setWaitLabelsVisible(v); }
    void hideTitleBoxes() override { view().hideTitleBoxes(); }
    void hideTitleLabel() override { view().hideTitleLabel(); }
    void hideTitleButton() override { view().hideTitleButton(); }
    void lockTitleBox() override { view().lockTitleBox(); }
    QString titleBoxText() const override { return view().titleBoxText(); }
    void setTitleBoxText(const QString& text) override { view().setTitleBoxText(text); }
    void openTitleForTyping() override { view().openTitleForTyping(); }
    std::optional<QPoint> menuFormTopLeft() const override { return view().menuFormTopLeft(); }
    void closeMenuForm() override { view().closeMenuForm(); }
    void calculateNetwork(ProjectState& st) override
    {
        // With a view installed, the calculation goes to it. Without one, it runs against a
        // headless engine UI.
        if (installed) {
            installed->calculateNetwork(st);
            return;
        }
        HeadlessEngineUi ui;
        CalculateNetwork(st, ui);
    }
    // Stored results are always judged here, whether or not a view is installed.
    void judgeStoredResults(ProjectState& st, LoadOutcome& outcome) override { JudgeLoadedResults(st, outcome); }

private:
    ShellView& view() const
    {
        // The static null view makes every intent a no-op while no view is installed. The cast
        // gives both branches of the conditional the same type.
        static NullShellView none;
        return installed ? *installed : static_cast<ShellView&>(none);
    }
};

InstalledShellView& ShellViewHolder()
{
    static InstalledShellView holder;
    return holder;
}

std::function<void()>& EndHandler()
{
    static std::function<void()> handler;
    return handler;
}

QString& CommandLine()
{
    static QString text;
    return text;
}

} // namespace

ShellForms& Forms()
{
    static ShellForms forms;
    return forms;
}

void EndProgram()
{
    // An installed handler replaces the quit entirely, and the event loop is left to it.
    if (EndHandler())
        EndHandler()();
    else
        QCoreApplication::exit(0);
}

void SetEndProgramHandler(std::function<void()> handler)
{
    EndHandler() = std::move(handler);
}

void SetCommandLineText(const QString& text)
{
    CommandLine() = text;
}

QString CommandLineText()
{
    return CommandLine();
}

QString ShellVersionText()
{
    return QStringLiteral("2024.02.12");
}

const Services& ProgramServices()
{
    // Built once, on the first call. Every later call returns the same object, which refers to the
    // holder and not to any one view.
    static const Services services(TheState(), ShellViewHolder(), ProjectEvents::instance());
    return services;
}

void JudgeLoadedResults(ProjectState& st, LoadOutcome& outcome)
{
    const StoredResultsVerdict verdict = JudgeStoredResults(st);
    // Results that were not judged, or that are current, leave the outcome unchanged.
    if (!verdict.judged || verdict.current)
        return;
    outcome.hasResults = false;
    // Notices are joined with a carriage return: an empty notice plus "B" gives "B", while "A"
    // plus "B" gives "A\rB".
    outcome.resultsNotice += (outcome.resultsNotice.isEmpty() ? QString() : QStringLiteral("\r")) + verdict.notice;
    CloseLoadedResultsScreens();
}

void SetProgramShellView(ShellView* view)
{
    ShellViewHolder().installed = view;
}

void RemoveProgramShellView(const ShellView* view)
{
    // Only the view currently installed is cleared, so removing an older view leaves a newer one
    // in place.
    if (ShellViewHolder().installed == view)
        ShellViewHolder().installed = nullptr;
}
