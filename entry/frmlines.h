#pragma once
// The section editor "FrmLines": one window for the sections of the suction lines, the
// discharge line and the liquid lines, in new entry (EntryMode 0) and in correction
// (EntryMode -1). It shows one section at a time, moves through the work file with
// First/Previous/Next/Last, ends a line kind or leaves correction with its end button,
// opens the riser fittings dialog, and in correction of the suction lines inserts and
// deletes sections.

#include "entry/linesdata.h"

#include <QDialog>
#include <array>
#include <functional>

struct RiserSection;
class QFrame;
class QLabel;
class NumberEdit;
class QLineEdit;
class QPushButton;

class FrmLines : public QDialog
{
    Q_OBJECT
public:
    explicit FrmLines(QWidget* parent = nullptr);
    ~FrmLines() override;

    // Controls, under their names (also their object names).
    QLineEdit* Text31 = nullptr;      // caption "Current Section Number : "
    QLineEdit* Text32 = nullptr;      // the shown section's number within its line
    QLabel* LblLineKind = nullptr;    // the line-kind badge
    QLineEdit* Text1 = nullptr;       // caption of the name row (feeds / fed from)
    QLineEdit* Text34 = nullptr;      // own number of the section (locked)
    QLabel* LblSLASH = nullptr;       // the "/" between own and fed number
    NumberEdit* Text2 = nullptr;      // fed number, or "COM"/"REC" for section 1
    QLineEdit* Text3 = nullptr;       // caption of the length row
    NumberEdit* Text4 = nullptr;      // section length in m
    QLineEdit* Text5 = nullptr;       // caption of the riser row
    NumberEdit* Text6 = nullptr;      // riser length in m
    QFrame* Line1 = nullptr;          // the rule above the fittings
    std::array<QLineEdit*, 12> FittingLabels{}; // Text7, Text9 ... Text29
    std::array<NumberEdit*, 12> FittingBoxes{}; // Text8, Text10 ... Text30
    QPushButton* SSCmd1 = nullptr;    // "First Section" (Ctrl+Home)
    QPushButton* SSCmd2 = nullptr;    // "Previous Section" (PgUp)
    QPushButton* SSCmd3 = nullptr;    // "Next Section" (PgDn)
    QPushButton* SSCmd4 = nullptr;    // "Last Section" (Ctrl+End)
    QPushButton* SSCmd5 = nullptr;    // the end button: end of a line kind, "Return to Menu" (F12)
    QPushButton* SSCmd6 = nullptr;    // "Riser's Components": the riser dialog
    QPushButton* SSCmdOK = nullptr;   // accepts an insertion
    QPushButton* SSCmdIns = nullptr;  // "Insert Section"
    QPushButton* SSCmdDel = nullptr;  // "Delete Section"
    QLabel* Image1 = nullptr;         // the banner picture
    QLineEdit* Text35 = nullptr;      // "... PLEASE  WAIT ..." over the foot line
    QLineEdit* Text33 = nullptr;      // the foot line

    // The value box of a code 2, 4, 6 ... 30 (null for any other code).
    QLineEdit* BoxOfCode(int code) const;

    // New entry: sets the window up for the line kind in CurrentLineKind.
    void PrepareLinesForm();
    // Puts the focus back into the box last left (LastEditedField).
    void SetTheFocus();
    // The Esc prompt; its answer goes into Answer ("YES" or "NO").
    void MessagesLines();
    // Ends the entry of a new project as the Esc prompt's Yes does: the data go, an empty
    // project follows and the window closes.
    void AbandonEntry();

    // What the riser dialog shows of the shown section.
    RiserSection RiserView() const;

    // The boxes as texts, and back.
    LinesBoxes Boxes() const;
    void SetBoxes(const LinesBoxes& b);
    // SectionRec into the window: boxes, captions, badge, riser counts.
    void PutDataValues();
    // The snapshot of the boxes for change tracking.
    void UpdateCheckArray();

    // The buttons as a user presses them (also through their keys).
    void SSCmd1_Click();
    void SSCmd2_Click();
    void SSCmd3_Click();
    void SSCmd4_Click();
    void SSCmd5_Click();
    void SSCmd6_Click();
    // The riser button's state in correction (kind and riser length).
    void updateRiserButton();
    void SSCmdIns_Click();
    void SSCmdDel_Click();
    void SSCmdOK_Click();

    // How the window was closed.
    enum class Outcome { Open, LeftCorrection, EntryComplete, Discarded, ProgramEnded };
    Outcome outcome() const { return m_outcome; }
    // The line kind the window worked on when it closed.
    int closedLineKind() const { return m_closedKind; }

Q_SIGNALS:
    // A new project's entry: the end button has stored a line kind; whoever opened the
    // editor goes on to the next (the editor stays open for it).
    void lineKindStored();
    // A new project's entry: the last liquid section is stored; whoever opened the editor
    // runs the closing calculation now, while the editor shows its wait box, then the
    // editor closes.
    void entryCalculationWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildControls();
    void applyKindLook(int kind, bool newEntry);
    void loadForCorrection();
    void activate();
    void setCorrectionLook();
    bool handleWindowKey(QKeyEvent* e);
    bool filterBoxKey(QLineEdit* box, QKeyEvent* e);
    void boxFocusOut(QLineEdit* box, Qt::FocusReason reason);
    bool clickIfUsable(QPushButton* b);
    bool checkShownSection(bool beepFirst);
    // Every value box read as the boxes of the suite read numbers: false at the first that
    // holds no number it can take, after its message (the box named, the focus in it).
    bool readValueBoxes();
    // The shown section into the work file; false after the message of a failed write
    // (nothing is stored and the section stays on screen).
    bool storeInCorrection();
    bool appendInNewEntry();
    // The whole text of the focused value box selected; a button that took the focus (a
    // mouse click) gives it back to the box the user was in last first.
    void selectFocusedBox();
    // The keyboard back in a value box after a button or a dialog took it: the box the user
    // was in last, else the length box.
    void focusLastBox();
    bool isValueBox(const QLineEdit* box) const;
    void navigate(NavButton button);
    void nextInNewEntry();
    void prefillLiquid(int k);
    void emptyBoxes();
    void lockFedBoxByOwnNumber();
    void finishEntry();
    void closeWith(Outcome outcome);
    void bannerDoubleClick();
    void cancelInsertion();
    // The Esc prompt's Yes: the project's data and the work file go.
    void discardProject();
    // The Esc prompt and, after Yes, an empty project and the window closed.
    void askToDiscard();
    // The section CurrentRecord of the work file into SectionRec and the boxes.
    void showCurrentSection();
    // The correction look again after an insertion, under `title`: the navigation,
    // insertion and deletion buttons back, OK hidden, the riser button on.
    void leaveInsertionLook(const QString& title);
    // After a section pair was inserted or deleted: the section counts from the work file,
    // the current section shown, and the results marked stale.
    void afterSectionsChanged();
    void setBusy(bool busy);
    // Results hidden and Calc wanted: what the sections hold is no longer what was sized.
    void markResultsStale();

    Outcome m_outcome = Outcome::Open;
    int m_closedKind = 0;
    bool m_activated = false;
    bool m_busy = false;
    QPushButton* m_defaultButton = nullptr;
    // The value box the user was in last, for the keyboard to come back to after a button.
    QLineEdit* m_lastBox = nullptr;
    // The fed-number box was left naming the section itself: the refusal is said once the
    // move is over, unless what the move started has said it by then.
    bool m_selfReferenceLeft = false;
    friend bool RefuseSelfReference(FrmLines* form);
};

// The editor while it is open (null otherwise).
FrmLines* OpenLinesForm();

// The fed-number check on leaving the box and before a key moves on: true when the box
// names the section itself (two beeps, the message naming the box, the focus is put back).
bool RefuseSelfReference(FrmLines* form);
