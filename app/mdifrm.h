#pragma once
// The main window of the main program: a multiple-document window that fills the screen
// and holds the start form, the menu form and the other child forms (it knows them only as
// MdiChildForm); its toolbar panel repeats the main commands of the menu form.

#include <QMainWindow>
#include <memory>

class QCheckBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolBar;
class QToolButton;
class QPushButton;
class ShellView;

class MDIFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDIFrm(QWidget* parent = nullptr);
    ~MDIFrm() override;

    QMdiArea* MdiArea = nullptr;

    // The toolbar panel and its controls.
    QToolBar* SSPanelD = nullptr;
    QToolButton* SSCmdNew = nullptr;
    QToolButton* SSCmdOpen = nullptr;
    QToolButton* SSCmdSave = nullptr;
    QPushButton* CmdThema = nullptr;
    QPushButton* CmdEnterData = nullptr;
    QToolButton* SSCmdPresG = nullptr;
    QToolButton* SSCmdPresS = nullptr;
    QToolButton* SSCmdPresD = nullptr;
    QToolButton* SSCmdPresL = nullptr;
    QToolButton* SSCmdPresAC = nullptr;
    QToolButton* SSCmdPrintD = nullptr;
    QToolButton* SSCmdPrintR = nullptr;
    QToolButton* SSCmdExit = nullptr;
    QCheckBox* ChkSound = nullptr;
    QToolButton* SSCmd_Center = nullptr;
    QLabel* LblWatch_D = nullptr;
    QTimer* Timer1 = nullptr;

    // The load steps: the timer, the whole screen, no maximize box.
    void Form_Load();

    // Places a form in the window as a child with a fixed border and shows nothing yet.
    QMdiSubWindow* AddChildForm(QWidget* form, bool closeBox);

    // Takes a child form out of the window (with its frame) and deletes it later.
    void RemoveChildForm(QWidget* form);

    // The shell's intents, installed for the forms below while this window lives.
    void SetShellView(std::unique_ptr<ShellView> view);

    // The toolbar panel shown or hidden, docked at the top or the bottom.
    void ShowToolbar(bool visible);
    void DockToolbar(bool bottom);
    bool ToolbarAtBottom() const;

    // The toolbar panel's height in twips (as it shows, or will show when hidden): the
    // vertical offset with which the child forms are centred.
    double ToolbarHeightTwips() const;

    // The toolbar's own steps.
    void SSCmdNew_Click();
    void SSCmd_Center_Click();
    void SSCmdOpen_Click();

Q_SIGNALS:
    // A left click on the empty background (the program's start-up road answers it).
    void backgroundClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildToolbar();
    void refreshMenus();
    void childActivated(QMdiSubWindow* sub);

    std::unique_ptr<ShellView> m_view;
};

// The caption: the program's line and the publisher's name and contact (a setting).
QString MainWindowCaption();
