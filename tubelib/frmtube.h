#pragma once
// The tube editor window: the list of tube systems, one record at a time in its value
// boxes, browsing with the save-on-leave step and its change dialog, insert with undo,
// delete, a new system or new records entered one by one, and the name and material of a
// system. The table work is done by tubetables/tubeedits; the boxes' rules by tubefields.

#include "project/tuberecord.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubefields.h"
#include "tubelib/tubetables.h"

#include "common/ui/formbase.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmTube : public SunkenForm
{
    Q_OBJECT
public:
    explicit FrmTube(QWidget* parent = nullptr);
    ~FrmTube() override;

    // The spreadsheet exchange behind "Write/Read XL File"; until one is set, the button
    // says that the function is not available.
    static void SetExchangeHandler(std::function<void(FrmTube*)> handler);

    // Lists the systems again (after an import); the open system stays chosen.
    void RefreshTubeSystems() { listTubeSystems(); }

    // Beeps twice; argument 1 shows the key help.
    void MessagesForm(int what);

    QLabel* Label1 = nullptr;
    QComboBox* CboKind = nullptr;
    QLineEdit* TxtKind = nullptr;
    QLineEdit* Text18 = nullptr;
    QLineEdit* TxtMaterial = nullptr;
    QComboBox* CboMaterial = nullptr;
    QPushButton* Cmd_FontMinus = nullptr;
    QPushButton* Cmd_FontPlus = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Lblaa = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblTotal = nullptr;
    QLineEdit* Text2 = nullptr;  // nominal diameter
    QLineEdit* Text4 = nullptr;  // outer diameter
    QLineEdit* Text6 = nullptr;  // inner diameter
    QLineEdit* Text8 = nullptr;  // inside area (always locked)
    QLineEdit* Text10 = nullptr; // weight
    QLineEdit* Text12 = nullptr; // roughness
    QLineEdit* TxtSpecGrav = nullptr;
    QCheckBox* Chk_Rough_All = nullptr;
    QCheckBox* Chk_SG_All = nullptr;
    QFrame* SSFrame1 = nullptr;
    QPushButton* CmdFirst = nullptr;
    QPushButton* CmdPrev = nullptr;
    QPushButton* CmdNext = nullptr;
    QPushButton* CmdLast = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* CboGoTo = nullptr;
    QPushButton* CmdIns = nullptr;
    QPushButton* CmdDel = nullptr;
    QPushButton* CmdOut = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* CmdNew = nullptr;
    QPushButton* CmdChangeName = nullptr;
    QPushButton* CmdChangeMaterial = nullptr;
    QCheckBox* ChkAutoSave = nullptr;
    QPushButton* CmdMakeXL = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label5 = nullptr;

    // The state the tests and the exchange read.
    QString TubeSystemName;
    QString TubeFileName;    // "0005.rpt", no folder
    QString OpenedTubeFile;
    QString NewTubeFileName; // the table of a new system while it is entered
    int CurrentTubeRecord = 0;
    int TubeRecordCount = 0;
    bool AppendingRecords = false;
    bool NewSystemMode = false;
    QString folder() const { return m_folder; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Move { First, Prev, Next, Last };

    void buildControls();
    void listTubeSystems();
    void kindChosen(int index);
    bool openSystemAt(int index);
    void clearRecordBoxes(bool keepRoughnessAndDensity);
    void showTubeRecord();
    TubeFormTexts formTexts() const;
    void setFormTexts(const TubeFormTexts& texts);
    void updateAreaFromInner();
    void takeFreshSnapshot();
    bool readTable(QVector<TubeRecord>& recs, bool quiet = false);
    QString entryPath() const;
    bool recordOnForm() const;
    // The save-on-leave step: stores a changed record (after the change dialog unless
    // `ask` is false or the automatic saving is on). False when the record stays on the
    // form (the store was refused).
    bool leaveRecord(bool ask, bool* takenBack = nullptr);
    bool storeFormRecord(const TubeRecord& rec, int code, bool nameChanged);
    bool checkBeforeStore(const TubeRecord& rec);
    void refuse(const TubeCheck& check);
    void endPendingInsertion();
    bool settleInsertion(bool stored, bool& takenBack);
    bool takeInsertionBack();
    // A write refused or failed: said; a table found changed since it was shown is shown anew.
    void sayNotWritten(const QString& error, bool typedStay);
    void showTableAnew();
    void insertionChanged();
    bool storeLeftRecord(bool ask, bool& stored);
    QStringList changeLines(const TubeRecord& rec) const;
    void showRecordAt(int position);
    void fillGoTo();
    void move(Move m);
    void moveInEntry(Move m);
    void offerNewRecords();
    void openFreshRecord();
    void goTo(int index);
    void insertClicked();
    void deleteClicked();
    void newClicked();
    void fillMaterials(const QString& typed);
    void beginNewSystem();
    void endNewSystem();
    void endAppending();
    void setBrowseLook(bool afterEntry);
    void kindLeft();
    void materialLeft();
    void askForMaterial();
    void changeName();
    void changeMaterial();
    void changeListFont(int step);
    void unlockTubeFields();
    bool isValueBox(QObject* o) const;
    void setMessageFocus(QWidget* w);

    QString m_folder;
    TubeFileListing m_listing;
    TubeRecord m_rec; // TubeRec
    TubeShownValues m_shown;
    QString m_shownArea; // the area box as the shown record filled it; empty for a fresh record
    bool m_fieldsUnlocked = false;
    // A key is being handled by the material box (its Up and Down step through the list
    // without choosing; Enter or leaving the box chooses).
    bool m_materialKeyed = false;
    bool m_nameChanged = false;
    bool m_autoSave = false;
    bool m_roughnessToAll = false;
    bool m_densityToAll = false;
    QString m_refusedName; // a new system's name that another table has
    PendingTubeInsertion m_pending;
    TubeFormTexts m_insertedTexts; // the boxes as an insertion left them, before anything was typed
    bool insertionUntouched() const;
    bool m_closing = false;
    bool m_exiting = false; // the window is being closed: a failed taking back is left to the next start
    bool m_takingBackFailed = false; // the last leave could not take its insertion back
    // A number box left with a text that is no number, or reads two ways: the refusal naming
    // it (none for a box that passes). A click that took the focus from such a box is not
    // carried out; the box is refused at the press.
    NumberEdit* refusedNumberBox(QObject* box) const;
    bool refuseLeaving(QObject* box);
    QPointer<QWidget> m_refusedBoxLeft;
};
