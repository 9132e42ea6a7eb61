#pragma once
// What the calculation shows the user goes through this interface: the main program
// implements it with the menu form's labels and the error list form (engine/forms/),
// tests and the command-line runner use HeadlessEngineUi.

#include <QString>
#include <QStringList>

class EngineUi {
public:
    virtual ~EngineUi() = default;
    // The "... Please ..." / "... Wait ..." labels of the menu form.
    virtual void setWaitLabelsVisible(bool visible) = 0;
    virtual void beep(int times) = 0;
    // The error list form, modal; it lists the file and deletes it.
    virtual void showErrorList(const QString& errorFilePath) = 0;
    // A message box (style values of platform/messages.h); returns the answer.
    virtual int showMessage(const QString& text, int style, const QString& title) = 0;
    // Opens a text report with the desktop's viewer.
    virtual void openReport(const QString& path) = 0;
    virtual void processEvents() {}
    // The results button of the menu form and its frame (shown after a successful run).
    virtual void setResultsButtonVisible(bool visible) { (void)visible; }
};

// Records every call. The error list is read (as the form would list it) and the file
// deleted; messages and beeps also go to the message service (log, auto-answer).
class HeadlessEngineUi : public EngineUi {
public:
    void setWaitLabelsVisible(bool visible) override;
    void beep(int times) override;
    void showErrorList(const QString& errorFilePath) override;
    int showMessage(const QString& text, int style, const QString& title) override;
    void openReport(const QString& path) override;
    void setResultsButtonVisible(bool visible) override;

    bool WaitLabelsVisible = false;
    bool ResultsButtonVisible = false;
    int WaitLabelChanges = 0;
    int Beeps = 0;
    int ErrorListsShown = 0;
    QStringList ErrorLines;          // the lines of the last error list, as listed
    QStringList Messages;            // "title|text" of every message
    QStringList Notices;             // the texts of the information messages (MsgInformation)
    QStringList Warnings;            // "title|text" of every other message (a warning, a refusal)
    QStringList Reports;             // paths passed to openReport
    bool ForwardToMessageService = true;
};

// The messages of the error file "ERRFILE.@@@" in file order (one quoted item a line,
// code page 1253). A missing file gives an empty list.
QStringList ReadErrorFile(const QString& path);
