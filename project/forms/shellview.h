#pragma once
// What the forms and commands below the shell may ask of the main program's shell: its
// intents, never its widgets. The main program implements it over its main window, start
// form and menu form (app/shellview.cpp); tests use NullShellView or their own; a control
// renamed in the shell then breaks nothing out of sight.

#include <QPoint>
#include <QString>
#include <optional>

struct LoadOutcome;
struct ProjectState;

class QWidget;

class ShellView
{
public:
    virtual ~ShellView() = default;

    // ---- the main window's toolbar panel
    virtual void setToolbarVisible(bool visible) = 0;
    virtual void dockToolbar(bool bottom) = 0;
    // Its height in twips (as it shows, or will show when hidden; 0 without a main
    // window): the vertical offset with which forms are centred under it.
    virtual double toolbarHeightTwips() const = 0;
    // The toolbar panel's buttons usable or not (it stays where it is).
    virtual void setToolbarEnabled(bool enabled) = 0;

    // ---- the main window
    // The window the modal forms open over (null without a main window).
    virtual QWidget* mainWindow() const = 0;
    // Places a form in the main window as a child with a close box (nothing without one).
    virtual void addChildForm(QWidget* form) = 0;

    // ---- the start form
    virtual void unloadStartForm() = 0;

    // ---- the menu form ("Basic Selections MENU"); nothing happens while it is not loaded
    virtual bool hasMenuForm() const = 0;
    // The menu form shown again and given the focus.
    virtual void showMenuForm() = 0;
    // The menu form (with its child-window frame) shown or hidden, made the active child when shown.
    virtual void setMenuFormVisible(bool visible) = 0;
    // The results button and its frame.
    virtual void setResultsButtonVisible(bool visible) = 0;
    // The red label of a network whose tubes are too small, and whether it shows.
    virtual void setProblemLabelVisible(bool visible) = 0;
    virtual bool problemLabelVisible() const = 0;
    // The Calc button and its frame follow the project's calculation state.
    virtual void showCalcButtonForState() = 0;
    // After a load road, failed or not: the loaded project's title and buttons, or the
    // empty state when no project is loaded.
    virtual void showProjectState() = 0;
    // The four "... Please ..." / "... Wait ..." labels, drawn at once.
    virtual void setWaitLabelsVisible(bool visible) = 0;
    // The title: the display box above the title box, the title box, the label showing an
    // accepted title and the button that accepts a typed one.
    virtual void hideTitleBoxes() = 0;
    virtual void hideTitleLabel() = 0;
    virtual void hideTitleButton() = 0;
    // The title box refuses typing.
    virtual void lockTitleBox() = 0;
    virtual QString titleBoxText() const = 0;
    virtual void setTitleBoxText(const QString& text) = 0;
    // Display box, title box and button shown, the title box open for typing and focused.
    virtual void openTitleForTyping() = 0;
    // The menu form's top-left corner on the screen, while it shows.
    virtual std::optional<QPoint> menuFormTopLeft() const = 0;
    // Closes the menu form and with it the program (the Exit question already answered).
    virtual void closeMenuForm() = 0;

    // ---- the calculation, with the menu form's wait labels and the error list
    virtual void calculateNetwork(ProjectState& st) = 0;
    // The results a project just loaded brings with it, judged by a calculation of it with
    // the tables as they now stand: results it does not give again are dropped
    // (outcome.hasResults false, outcome.resultsNotice says why).
    virtual void judgeStoredResults(ProjectState& st, LoadOutcome& outcome) = 0;
};

// A shell where every intent does nothing (tests, forms shown on their own).
class NullShellView : public ShellView
{
public:
    void setToolbarVisible(bool) override {}
    void dockToolbar(bool) override {}
    double toolbarHeightTwips() const override { return 0.0; }
    void setToolbarEnabled(bool) override {}
    QWidget* mainWindow() const override { return nullptr; }
    void addChildForm(QWidget*) override {}
    void unloadStartForm() override {}
    bool hasMenuForm() const override { return false; }
    void showMenuForm() override {}
    void setMenuFormVisible(bool) override {}
    void setResultsButtonVisible(bool) override {}
    void setProblemLabelVisible(bool) override {}
    bool problemLabelVisible() const override { return false; }
    void showCalcButtonForState() override {}
    void showProjectState() override {}
    void setWaitLabelsVisible(bool) override {}
    void hideTitleBoxes() override {}
    void hideTitleLabel() override {}
    void hideTitleButton() override {}
    void lockTitleBox() override {}
    QString titleBoxText() const override { return {}; }
    void setTitleBoxText(const QString&) override {}
    void openTitleForTyping() override {}
    std::optional<QPoint> menuFormTopLeft() const override { return std::nullopt; }
    void closeMenuForm() override {}
    void calculateNetwork(ProjectState&) override {}
    void judgeStoredResults(ProjectState&, LoadOutcome&) override {}
};

// The menu form after a load: the stored results judged, the results button and its frame,
// the problem label, and what the user is told of the results.
void ApplyLoadOutcome(ShellView& shell, ProjectState& st, LoadOutcome outcome);
