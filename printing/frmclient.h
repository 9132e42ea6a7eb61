#pragma once
// " Select the Name of PROJECT MANAGER to be Printed": the project-manager list. The user
// chooses the name printed at the head of the reports, adds, corrects, removes and reorders
// names, copies the current name into the list and changes the list password.
//
// The list is written whole, through one atomic save, before a name is added or corrected,
// after a removal and when the window closes, so no name is lost; a list that could not be
// read is never written. The password is only ever verified against its one-way verifier;
// the password box starts empty unless the password was given on the way in.

#include "common/ui/formbase.h"

#include <QStringList>

struct ClientChoice;
struct ProjectState;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class FrmCLient : public SunkenDialog
{
    Q_OBJECT
public:
    FrmCLient(ProjectState& state, ClientChoice& choice, QWidget* parent = nullptr);

    // False when "CLIENTS.NAV" is missing: the window then closes at once when shown.
    bool listFound() const { return m_listFound; }
    // True when "CLIENTS.NAV" is there but could not be read: the window then changes
    // nothing and never writes the file.
    bool readOnly() const { return m_readOnly; }

    // Two beeps and one box; codes 1 to 7.
    static int CLMessages(int code, const QString& selectedClient = QString());

    QGroupBox* SSFrame2 = nullptr;
    QLabel* SSPanel1 = nullptr;
    QPushButton* Cmd_Copy = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Txt_Pass = nullptr;
    QPushButton* Cmd_Lock = nullptr;
    QLabel* LblNoChars = nullptr;
    QFrame* Shape1 = nullptr;
    QListWidget* Lst_Names = nullptr;
    QLabel* Lbl_Client = nullptr;
    QPlainTextEdit* Txt_Client = nullptr;
    QPushButton* Cmd_OK = nullptr;
    QPushButton* Cmd_COR = nullptr;
    QPushButton* Cmd_Del = nullptr;
    QPushButton* Cmd_New = nullptr;
    QPushButton* Cmd_Exit = nullptr;

    // The modes pending (-1) or not (0).
    qint16 CorrectMode = 0;
    qint16 DeleteMode = 0;
    qint16 NewNameMode = 0;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void onAccept();
    void onNewName();
    void onEdit();
    void onRemove();
    void onCopy();
    void onPassword();
    void onNameBoxFocus();
    void onNameTextChanged();
    void selectRow(int row);
    QString selectedText() const;
    QStringList entries() const;
    bool saveList();
    void keepReadOnly();
    bool passwordBoxPasses() const;
    void setNameBoxLocked(bool locked);
    void toggleCounter();
    void showPanel(const QString& name);

    ProjectState& m_state;
    ClientChoice& m_choice;
    bool m_listFound = false;
    bool m_readOnly = false;
    bool m_saved = false;
    QString m_lastGoodName;
    int m_correctRecord = 0;
    int m_dragIndex = -1;
    QString m_dragText;
};

// Shows the list window modally (nothing when "CLIENTS.NAV" is missing).
void ShowClientList(QWidget* parent, ProjectState& state, ClientChoice& choice);
