#pragma once
// "FrmRefri": the one window of Kryons. The refrigerant list, one row of the open table in
// twelve value boxes, the moves, the jump to a row number, insertion with undo, deletion,
// the one-degree builder and the entry of a new refrigerant. Every table change goes through
// refedits; the boxes are bound to the row by reffields.

#include "common/ui/formbase.h"
#include "reflib/refedits.h"
#include "reflib/reffields.h"
#include "reflib/reftables.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmRefri : public SunkenForm
{
    Q_OBJECT
public:
    explicit FrmRefri(QWidget* parent = nullptr);

    // Controls, by their names.
    QGroupBox* SSFrame1 = nullptr;
    QComboBox* CboKryon = nullptr;
    QLineEdit* TxtKryon = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* CmdNewKryon = nullptr;
    QGroupBox* FrameTTL = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Lblaa = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LblTotal = nullptr;
    QVector<QLineEdit*> LabelBox; // Txt1, Txt3, ... Txt23
    QVector<NumberEdit*> Box;     // Txt2, Txt4, ... Txt24 (box order 1 .. 12 at 0 .. 11)
    QPushButton* CmdByDeg = nullptr;
    QGroupBox* SSFrame3 = nullptr;
    QPushButton* CmdFirst = nullptr;
    QPushButton* CmdPrev = nullptr;
    QPushButton* CmdNext = nullptr;
    QPushButton* CmdLast = nullptr;
    QPushButton* CmdGoTo = nullptr;
    QComboBox* CboGoTo = nullptr;
    QPushButton* CmdIns = nullptr;
    QPushButton* CmdDel = nullptr;
    QPushButton* CmdOut = nullptr;
    QCheckBox* ChkAutoSave = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* LblWait = nullptr;

    // State the tests read.
    QString openTablePath() const { return RefFilePath; }
    int currentRecord() const { return CurrentRefRecord; }
    int recordCount() const { return RefRecordCount; }
    bool inEntry() const { return NewRefrigerantMode; }
    QString folder() const { return m_folder; }

    // The spreadsheet import of a new refrigerant: the open dialog (the chosen path into
    // `fileName`, left as it was when cancelled) and the import as a new table.
    void XL_File_Open(QString& fileName);
    void XL_Read_From();
    // The file of the last import ("R0007.tbl"), "" when none was written.
    QString importedFile() const { return m_importedFile; }

    // F1: two beeps and, with 1, the key help.
    void MessagesForm(int alfa);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Move { First, Previous, Next, Last };

    void build();
    void removeWorkFiles();
    void listTables();
    void showImportedTable();
    RefBoxTexts boxTexts() const;
    void setBoxTexts(const RefBoxTexts& texts);
    void clearBoxes();
    void lockBoxes(bool locked);
    void setDerivedLook(NumberEdit* box, bool derived);
    void showRecord();
    bool readFormIntoRecord();
    bool saveShownRecord(bool* takenBack = nullptr);
    bool storeShownRecord(bool& stored);
    bool readNewRow(RefrigerantRecord& row);
    int typedBoxFor(int k) const;
    bool valuesPresent(const RefBoxesTyped& which, const QString& lead, const QString& advice);
    // The rows of a refrigerant table are whole degrees: false, after a message that names the
    // temperature box and says so, with the focus in it, when it holds a decimal degree.
    bool temperatureIsWhole();
    QString notWholeDegreeText() const;
    // What refuses the value box `box` as the user leaves it: its text is no number the box
    // holds, or a 0 typed that the program would divide by; "" when it may be left.
    QString leavingRefusal(NumberEdit* box) const;
    // The refusal said (two beeps, the message naming the box) and the focus put back in the
    // box, its text kept; false when the box may be left.
    bool refuseLeaving(NumberEdit* box);
    // The refusal of the box a click has just taken the focus from, said once.
    bool sayRefusalOfBoxLeft();
    RefBoxNames boxNames() const;
    void insertionChanged();
    bool leaveTable();
    // Reads row `n` into RefrigerantRec; `forShowing` notes the table as read for the window.
    bool readRow(const QString& path, int n, bool forShowing = true);
    // A write refused or failed: said; a table found changed since it was shown is shown anew.
    void sayNotWritten(const QString& error, bool typedStay);
    void showTableAnew();
    void showEntryTableAnew();
    void showTotal(int count);
    void setFrameTitle(const QString& title);
    void endPendingInsertion();
    bool takeInsertionBack();

    void onChooseRefrigerant(int index);
    void openTable(const QString& fileName);
    void sayTableFault();
    void onMove(Move m);
    void entryMove(Move m);
    void onGoTo();
    void onGoToChosen(int index);
    void onInsert();
    void onDelete();
    void sayGapLeftByDeletion(int deleted);
    void onByDegree();
    void onNewKryon();
    void onExit();
    // `reason`: how the focus left the box (Tab and Enter give Qt::TabFocusReason).
    void onLeaveBox(int k, Qt::FocusReason reason = Qt::OtherFocusReason);

    void startEntry(bool existing, const QString& name, const QString& newFile, bool volumes);
    bool appendEntryRow();
    bool typedRowPending() const;
    bool endEntry(bool fromClose);
    void fillEntryToWholeDegrees(const QString& path);
    void flipByDegree();

    QString m_folder;
    RefFileListing m_listing;
    QString ChosenRefName, RefFileName, RefFilePath, TableRefKind;
    RefrigerantRecord RefrigerantRec;
    int CurrentRefRecord = 0;
    bool m_newEntryTable = false; // the entry makes a new table (not rows added to a listed one)
    int RefRecordCount = 0;
    bool AutoSaveOn = false;
    bool FieldsUnlocked = false;
    bool NewRefrigerantMode = false;
    bool VolumesEntered = false;
    QString NewRefFileName, NewRefrigerantName;
    std::optional<RefShownValues> ShownValues;
    // The row as shown and the texts it was shown with: a browse edit is what differs from them.
    RefrigerantRecord ShownRow;
    RefBoxTexts ShownTexts;
    // The texts the window itself put into boxes as the partners of typed values (a density
    // for a typed volume): leaving such a box works nothing out again from it.
    RefBoxTexts FilledTexts;
    // The shown row is the one just inserted: none of its values is taken until typed.
    bool m_newRow = false;
    bool m_takingBackFailed = false; // the last save-on-leave could not take its insertion back
    RefInputFactors InputFactors = UnitFactors();
    PendingRefInsertion m_pending;
    int LastMouseButton = 0;
    bool ByDegShown = false;
    bool GoToSetByCode = false;
    bool m_listing_by_code = false;
    bool m_closing = false;
    bool m_closed = false;
    bool m_exiting = false; // the window is being closed: a failed taking back is left to the next start
    QString m_importedFile;
    // The temperatures typed in °F for the rows of this entry, by row position, with the boxes
    // as typed and the units they were typed in: the whole degrees filled in between two rows
    // are given no more digits than the rows were typed to.
    struct TypedTemperature {
        double Fahrenheit = 0;
        double Celsius = 0;
        RefBoxTexts Texts;
        RefInputFactors Factors{};
        bool Volumes = false;
    };
    QMap<int, TypedTemperature> m_typedTemps;
    // The box a click took the focus from while its text is refused: the click is not
    // carried out, and the refusal is said.
    QPointer<NumberEdit> m_refusedBoxLeft;
};

// The caption of CmdNewKryon outside and during an entry.
QString NewKryonCaption();
QString EndEntryCaption();
