/*
 * Runs the modal window where the project-manager name printed on reports is chosen from a list
 * read from disk, and where that list is edited, reordered and guarded by a password. The
 * constructor builds the controls from a table, reads the list and selects the entry that equals
 * the current printed name. The new-name, edit and remove buttons set a pending mode, and onAccept
 * acts on that mode and then clears all three. The name box stays locked except while a name is
 * typed, and onNameTextChanged holds it to the length and code-page limits. Additions, corrections
 * and removals are written at once through saveList; copies and drag reorders are written by done,
 * which saves once on close unless the list could not be read.
 */
#include "printing/frmclient.h"

#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "platform/codepage.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "printing/core/clientlist.h"
#include "printing/frmclpass.h"
#include "project/projectstate.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

namespace {

// The existing comments show how these values are laid out: red in the low byte, then green, then
// blue. Each one goes through BgrColor before it is used.
constexpr quint32 kLightYellow = 0x0080FFFF; // red 255, green 255, blue 128
constexpr quint32 kLightGreen = 0x0080FF80;  // red 128, green 255, blue 128
constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kDarkBlue = 0x00800000;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kRed = 0x000000FF;

// Initial caption of Lbl_Client, shown above the name box. The new-name and edit buttons replace
// it with their own text.
const char kNameBoxTitle[] = "Current Name of PROJECT MANAGER (to be Printed when \"Print\" is selected)";

// Each entry gives a control's name, kind, caption, twip rectangle, font and colours. A named
// parent places the control inside that group box, so a child's position counts from the frame.
// The constructor fetches each control by this name with TakeControl, so the two spellings must
// match.
const ControlSpec kControls[] = {
    {"SSFrame2", ControlKind::GroupBox, " Current Name of PROJECT MANAGER ", {120, 60, 6960, 960}, Arial(9, true)},
    {"SSPanel1", ControlKind::Label, "", {180, 360, 5940, 465}, Arial(10, true), kDarkBlue, kNoColour, "SSFrame2",
     Qt::AlignVCenter | Qt::AlignLeft, SunkenFrame},
    {"Cmd_Copy", ControlKind::Button, "", {6240, 345, 540, 495}, {}, kNoColour, kNoColour, "SSFrame2", {}, 0,
     " Αντιγραφή του Ονόματος, στη Λίστα "},
    {"SSFrame1", ControlKind::GroupBox, " Change the Name of PROJECT MANAGER ", {120, 1080, 6960, 4680}, Arial(9, true)},
    {"Label1", ControlKind::Label, "Password :", {180, 390, 1140, 315}, Arial(9, true), kNoColour, kNoColour, "SSFrame1",
     Qt::AlignVCenter | Qt::AlignRight},
    {"Txt_Pass", ControlKind::LineEdit, "", {1380, 360, 2400, 375}, Arial(10, true), kNoColour, kNoColour, "SSFrame1"},
    {"Cmd_Lock", ControlKind::Button, "", {3900, 315, 540, 465}, {}, kNoColour, kNoColour, "SSFrame1", {}, 0,
     " Αλλαγή Password "},
    {"Shape1", ControlKind::Shape, "", {4620, 315, 2160, 465}, {}, kDarkBlue, kNoColour, "SSFrame1", {}, Hidden},
    {"LblNoChars", ControlKind::Label, "", {4680, 375, 2040, 345}, Arial(9, true), kDarkBlue, kNoColour, "SSFrame1",
     Qt::AlignCenter, Hidden},
    {"Lst_Names", ControlKind::List, "", {180, 900, 6600, 1695}, Arial(10, true), kBlack, kLightYellow, "SSFrame1"},
    {"Lbl_Client", ControlKind::Label, kNameBoxTitle, {180, 2715, 6600, 315}, Arial(8.25, true), kYellow, kDarkBlue,
     "SSFrame1", Qt::AlignCenter},
    {"Cmd_OK", ControlKind::Button, "Accept", {180, 3960, 1215, 495}, Arial(9, true), kNoColour, kNoColour, "SSFrame1"},
    {"Cmd_COR", ControlKind::Button, "Edit", {1530, 3960, 1215, 495}, Arial(9, true), kNoColour, kNoColour, "SSFrame1"},
    {"Cmd_Del", ControlKind::Button, "Remove", {2880, 3960, 1215, 495}, Arial(9, true), kNoColour, kNoColour, "SSFrame1"},
    {"Cmd_New", ControlKind::Button, "New Name", {4230, 3960, 1215, 495}, Arial(9, true), kNoColour, kNoColour, "SSFrame1"},
    {"Cmd_Exit", ControlKind::Button, "Exit", {5580, 3960, 1200, 495}, Arial(9, true), kNoColour, kNoColour, "SSFrame1"},
};

// The two small pictures: two sheets (copy into the list) and a padlock (the password).
QIcon CopyIcon()
{
    // On a transparent 24-pixel square, the yellow sheet is drawn first and the green one 6 pixels
    // right and 4 down, so the green sheet overlaps the yellow.
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1.5));
    g.setBrush(QColor(255, 255, 128));
    g.drawRect(3, 3, 12, 14);
    g.setBrush(QColor(128, 255, 128));
    g.drawRect(9, 7, 12, 14);
    return QIcon(p);
}

QIcon LockIcon()
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 2.5));
    g.setBrush(Qt::NoBrush);
    // Angles here are in sixteenths of a degree, so 0 to 180*16 is the upper half of the 10 by 12
    // ellipse, which is the shackle. The two short lines carry its ends down to the body at y 11.
    g.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
    g.drawLine(QPointF(7, 9), QPointF(7, 11));
    g.drawLine(QPointF(17, 9), QPointF(17, 11));
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(220, 170, 40));
    g.drawRect(4, 11, 16, 11);
    return QIcon(p);
}

// Returns false on the first character for which Cp1253Code gives a negative value. An empty
// string passes.
bool HoldsOnlyCodePageCharacters(const QString& s)
{
    for (QChar c : s)
        if (Cp1253Code(c) < 0)
            return false;
    return true;
}

} // namespace

// The constructor builds the window and then loads it. When the list file is missing it returns
// early with m_listFound false, and showEvent then rejects. When the file exists but cannot be
// read, it explains why and disables every button that changes the list.
FrmCLient::FrmCLient(ProjectState& state, ClientChoice& choice, QWidget* parent)
    : SunkenDialog(parent, TitleBarFlags(TitleBar::CloseBox))
    , m_state(state)
    , m_choice(choice)
{
    setObjectName(QStringLiteral("FrmCLient"));
    setWindowTitle(QStringLiteral(" Select the Name of PROJECT MANAGER to be Printed"));
    FixSizeTwips(this, 7200, 5880);

    const ControlMap c = BuildControls(this, kControls);
    TakeControl(c, SSFrame2, "SSFrame2");
    TakeControl(c, SSPanel1, "SSPanel1");
    TakeControl(c, Cmd_Copy, "Cmd_Copy");
    TakeControl(c, SSFrame1, "SSFrame1");
    TakeControl(c, Label1, "Label1");
    TakeControl(c, Txt_Pass, "Txt_Pass");
    TakeControl(c, Cmd_Lock, "Cmd_Lock");
    TakeControl(c, Shape1, "Shape1");
    TakeControl(c, LblNoChars, "LblNoChars");
    TakeControl(c, Lst_Names, "Lst_Names");
    TakeControl(c, Lbl_Client, "Lbl_Client");
    TakeControl(c, Cmd_OK, "Cmd_OK");
    TakeControl(c, Cmd_COR, "Cmd_COR");
    TakeControl(c, Cmd_Del, "Cmd_Del");
    TakeControl(c, Cmd_New, "Cmd_New");
    TakeControl(c, Cmd_Exit, "Cmd_Exit");

    SSPanel1->setFrameShadow(QFrame::Raised);
    SSPanel1->setLineWidth(2);
    SSPanel1->setIndent(6);
    Cmd_Copy->setIcon(CopyIcon());
    Cmd_Lock->setIcon(LockIcon());
    Txt_Pass->setEchoMode(QLineEdit::Password);
    // The limit on the typed password comes from the list module's kClientPasswordWidth, not from
    // the control table.
    Txt_Pass->setMaxLength(kClientPasswordWidth);

    // The multi-line name box: at most 78 characters of the list's code page, locked at start.
    Txt_Client = new QPlainTextEdit(SSFrame1);
    Txt_Client->setObjectName(QStringLiteral("Txt_Client"));
    Txt_Client->setFont(ArialFont(10, true));
    Txt_Client->setTabChangesFocus(true);
    PlaceTwips(Txt_Client, 180, 3030, 6600, 780);
    // The filter lets FocusIn on the name box reach onNameBoxFocus.
    Txt_Client->installEventFilter(this);

    Lst_Names->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tracking is needed on the viewport too: without it, a MouseMove with no button pressed never
    // reaches eventFilter, and the per-entry tooltips would not update.
    Lst_Names->setMouseTracking(true);
    Lst_Names->viewport()->setMouseTracking(true);
    Lst_Names->viewport()->installEventFilter(this);
    // The two frames are watched only for the double-click that shows or hides the character
    // counter.
    SSFrame1->installEventFilter(this);
    SSFrame2->installEventFilter(this);

    connect(Cmd_OK, &QPushButton::clicked, this, &FrmCLient::onAccept);
    connect(Cmd_New, &QPushButton::clicked, this, &FrmCLient::onNewName);
    connect(Cmd_COR, &QPushButton::clicked, this, &FrmCLient::onEdit);
    connect(Cmd_Del, &QPushButton::clicked, this, &FrmCLient::onRemove);
    connect(Cmd_Copy, &QPushButton::clicked, this, &FrmCLient::onCopy);
    connect(Cmd_Lock, &QPushButton::clicked, this, &FrmCLient::onPassword);
    connect(Cmd_Exit, &QPushButton::clicked, this, [this] { close(); });
    // Fills the name box with the entry that became current. When the list is left with no current
    // row (-1), the box keeps its text. The setPlainText call also runs onNameTextChanged.
    connect(Lst_Names, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Txt_Client->setPlainText(Lst_Names->item(row)->text());
    });
    connect(Txt_Client, &QPlainTextEdit::textChanged, this, &FrmCLient::onNameTextChanged);

    // Load: the printed name, then the list with the current name selected.
    m_state.ClientName = ResolveClientName(m_choice);
    showPanel(m_state.ClientName);
    setNameBoxLocked(true);

    const ClientListRead list = ReadClientList(ClientListPath(), ClientListKey());
    m_listFound = list.exists;
    // With no file there are no entries and no password handling. showEvent rejects, and done
    // writes nothing because m_listFound is false.
    if (!m_listFound)
        return;
    if (!list.ok) {
        // A list that could not be read is never written over: the window only shows why.
        m_readOnly = true;
        MsgBox(QStringLiteral("The list of PROJECT MANAGERS \"%1\" could not be read: %2\n"
                              "The list is left as it is: nothing can be chosen or changed in it.\n")
                   .arg(ClientListPath(), list.error),
               MsgExclamation, QStringLiteral("  ! !   ATTENTION   ! ! "));
        Lbl_Client->setText(QStringLiteral("The list could not be read: it is left as it is"));
        SetColors(Lbl_Client, BgrColor(kYellow), BgrColor(kRed));
        keepReadOnly();
    }
    // Whoever passed the password test on the way in has given the list password: it
    // counts for this opening of the window.
    if (ClientListHasPassword(ClientPasswordPath()) && !m_choice.TypedPassword.isEmpty()
        && VerifyClientListPassword(ClientPasswordPath(), m_choice.TypedPassword))
        Txt_Pass->setText(m_choice.TypedPassword);
    // If no entry equals the current name, the first entry is selected. If several entries match,
    // the last one wins. For names A, B, A with current A, remembered ends at 2.
    int remembered = 0;
    const QString current = m_state.ClientName.trimmed();
    for (int i = 0; i < list.names.size(); ++i) {
        Lst_Names->addItem(list.names.at(i));
        // The entry is compared untrimmed with the trimmed name, so an entry stored with trailing
        // spaces does not match.
        if (list.names.at(i) == current)
            remembered = i;
    }
    if (Lst_Names->count() > 0)
        selectRow(remembered);
    SetListBoxExtent(Lst_Names);
    // The check runs once by hand so that m_lastGoodName and the counter match the box even when
    // the list is empty and no selection filled it.
    onNameTextChanged();
}

void FrmCLient::showEvent(QShowEvent* e)
{
    SunkenDialog::showEvent(e);
    CenterFormWithOffsets(this, 0);
    if (!m_listFound) {
        // The reject is queued for the event loop instead of called inside showEvent. The window
        // appears and then closes with rejection.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    Lst_Names->setFocus();
}

// Beeps twice and returns the button answer, which callers compare with AnswerYes. Codes 1, 6 and
// 7 ask with the default on the second button. An unknown code shows no box but still beeps, and
// returns AnswerOk.
int FrmCLient::CLMessages(int code, const QString& selectedClient)
{
    BeepTwice();
    const QString attention = QStringLiteral("  ! !   ATTENTION   ! ! ");
    const int askQuestion = MsgYesNo | MsgQuestion | MsgDefaultButton2;
    switch (code) {
    case 1:
        return MsgBox(QStringLiteral("... Add New Namw ?? ...\n"), askQuestion, QStringLiteral("... NEW OWNER NAME IN LIST ..."));
    case 2:
        return MsgBox(QStringLiteral("!! Password is missing !!\n"), MsgStop, attention);
    case 3:
        return MsgBox(QStringLiteral("!! Invalid Password !!\n"), MsgStop, attention);
    case 4:
        return MsgBox(QStringLiteral("... O.K. to proceed ?? ...\n"), MsgStopYesNo,
                      QStringLiteral("... DELETING OWNER's NAME FROM LIST ..."));
    case 5:
        return MsgBox(QStringLiteral("... CANNOT Delete the only Record ...\n"), MsgStop, attention);
    case 6:
        return MsgBox(QStringLiteral("... O.K. to proceed ?? ...\n"), askQuestion,
                      QStringLiteral("... ADD THE CORRECTED OWNER's NAME TO THE LIST ..."));
    case 7:
        return MsgBox(QStringLiteral("... OWNER : %1 ...\n... DO YOU AGGREE ??? ...\n").arg(selectedClient), askQuestion,
                      QStringLiteral("... SELECT NEW OWNER ..."));
    default:
        return AnswerOk;
    }
}

void FrmCLient::showPanel(const QString& name)
{
    // The panel always holds the trimmed name. onAccept's last step compares against this trimmed
    // text.
    SSPanel1->setText(name.trimmed());
}

void FrmCLient::selectRow(int row)
{
    // A row outside 0 to count-1 is ignored, including the -1 of an empty list.
    if (row < 0 || row >= Lst_Names->count())
        return;
    Lst_Names->setCurrentRow(row);
    Lst_Names->item(row)->setSelected(true);
    // The box is set again here because setCurrentRow emits no signal when the row is already
    // current, so the lambda would not refill it.
    Txt_Client->setPlainText(Lst_Names->item(row)->text());
}

QString FrmCLient::selectedText() const
{
    const QListWidgetItem* item = Lst_Names->currentItem();
    // Returns an empty string when nothing is current. The entry text is returned untrimmed.
    return item ? item->text() : QString();
}

QStringList FrmCLient::entries() const
{
    // Each entry is trimmed, in shown order. This is exactly what saveList writes, so reordering
    // in the list changes the file order.
    QStringList out;
    for (int i = 0; i < Lst_Names->count(); ++i)
        out << Lst_Names->item(i)->text().trimmed();
    return out;
}

void FrmCLient::keepReadOnly()
{
    // Exit and the password box stay usable, so the window can still be closed.
    for (QPushButton* b : {Cmd_OK, Cmd_COR, Cmd_Del, Cmd_New, Cmd_Copy, Cmd_Lock})
        b->setEnabled(false);
}

bool FrmCLient::saveList()
{
    // A list that failed to read is refused silently. Every other failure shows the write error,
    // and the entries stay in the window for a later save.
    if (m_readOnly)
        return false;
    QString error;
    if (WriteClientList(ClientListPath(), entries(), ClientListKey(), &error))
        return true;
    MsgBox(QStringLiteral("The list of PROJECT MANAGERS \"%1\" could not be written: %2\nThe names stay in the window.\n")
               .arg(ClientListPath(), error),
           MsgExclamation, QStringLiteral("  ! !   ATTENTION   ! ! "));
    return false;
}

bool FrmCLient::passwordBoxPasses() const
{
    return VerifyClientListPassword(ClientPasswordPath(), Txt_Pass->text());
}

void FrmCLient::setNameBoxLocked(bool locked)
{
    Txt_Client->setReadOnly(locked);
    // Locked boxes are light yellow and typing boxes light green, always with black text.
    SetColors(Txt_Client, BgrColor(kBlack), BgrColor(locked ? kLightYellow : kLightGreen));
}

// Acts in steps. The first is the password gate. Then a locked box means a plain choice, and an
// unlocked one means a new or corrected name goes through the password and a confirmation.
// Choosing the printed name runs only when no mode is pending. The last step re-enables the
// buttons, shows the printed name again and clears every mode, whatever the answers were.
void FrmCLient::onAccept()
{
    // 1. A list with a password is not changed from an empty password box.
    if (Txt_Pass->text().isEmpty() && ClientListHasPassword(ClientPasswordPath())) {
        CLMessages(2);
        return;
    }
    if (Txt_Client->isReadOnly()) {
        // 2. Choosing.
        m_choice.SelectedClient = selectedText();
    } else {
        // 3. A new or corrected name.
        setNameBoxLocked(true);
        const QString typed = Txt_Client->toPlainText().trimmed();
        // In new-name mode an empty name skips the password and the confirmation and adds nothing.
        // In correction mode an empty name still goes through both.
        if (!(typed.isEmpty() && NewNameMode)) {
            if (!passwordBoxPasses()) {
                CLMessages(2);
                return;
            }
            // Code 6 confirms a correction and code 1 a new name. With any answer other than Yes
            // the list stays as it was, and the last step still discards the typed text.
            const int answer = CLMessages(CorrectMode == -1 ? 6 : 1);
            if (answer == AnswerYes) {
                if (CorrectMode == -1) {
                    // m_correctRecord is one-based. Editing row 2 stored 3, so row is 2 here, and
                    // a stored 0 gives -1, which the range check turns away.
                    const int row = m_correctRecord - 1;
                    if (row >= 0 && row < Lst_Names->count()) {
                        // When the entry being corrected is the printed name, the printed name and
                        // panel follow the correction.
                        if (Lst_Names->item(row)->text().trimmed() == m_state.ClientName.trimmed()) {
                            m_state.ClientName = typed;
                            showPanel(typed);
                        }
                        Lst_Names->item(row)->setText(typed);
                        saveList();
                        selectRow(row);
                    }
                } else {
                    // The new name goes to the end of the list and is written before it is
                    // selected.
                    Lst_Names->addItem(typed);
                    saveList();
                    selectRow(Lst_Names->count() - 1);
                }
            }
        }
    }
    // 4. The printed name, when nothing else was pending.
    if (!CorrectMode && !DeleteMode && !NewNameMode) {
        m_choice.SelectedClient = selectedText();
        // A Yes keeps the current entry as the printed name. A No clears SelectedClient, so the
        // printed name and panel become empty, and the next step leaves the box showing the entry.
        if (CLMessages(7, m_choice.SelectedClient) == AnswerYes) {
            m_choice.SelectedClient = selectedText();
            Txt_Client->setPlainText(m_choice.SelectedClient.trimmed());
        } else {
            Txt_Client->setPlainText(m_choice.SelectedClient.trimmed());
            m_choice.SelectedClient.clear();
        }
        m_state.ClientName = m_choice.SelectedClient.trimmed();
        showPanel(m_state.ClientName);
    }
    // 5. The end of every Accept.
    Cmd_Del->setEnabled(true);
    Cmd_COR->setEnabled(true);
    Cmd_Exit->setEnabled(true);
    Cmd_New->setEnabled(true);
    // Whenever there is a printed name, the box shows it again, replacing the typed or selected
    // text.
    if (!SSPanel1->text().trimmed().isEmpty())
        Txt_Client->setPlainText(SSPanel1->text());
    // The modes are cleared only now, so the check in the step before still saw them.
    CorrectMode = 0;
    DeleteMode = 0;
    NewNameMode = 0;
}

void FrmCLient::onNewName()
{
    // Remove and Edit are disabled so that only this mode can be pending. Exit stays enabled.
    Cmd_Del->setEnabled(false);
    Cmd_COR->setEnabled(false);
    setNameBoxLocked(false);
    Txt_Client->clear();
    Lbl_Client->setText(QStringLiteral("ΔΩΣΕ ΤΟ ΟΝΟΜΑ ΤΟΥ ΝΕΟΥ ΜΕΛΕΤΗΤΗ"));
    NewNameMode = -1;
    Txt_Client->setFocus();
}

void FrmCLient::onEdit()
{
    setNameBoxLocked(false);
    Lbl_Client->setText(QStringLiteral("ΔΙΟΡΘΩΣΗ ΤΟΥ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ"));
    Txt_Client->setPlainText(selectedText());
    // Stores the current row plus one, which is 0 when there is no current row.
    m_correctRecord = Lst_Names->currentRow() + 1;
    Cmd_Del->setEnabled(false);
    // Exit stays disabled until onAccept's last step enables it again.
    Cmd_Exit->setEnabled(false);
    Cmd_New->setEnabled(false);
    CorrectMode = -1;
    Txt_Client->setFocus();
}

void FrmCLient::onRemove()
{
    // A single entry cannot be removed. The confirmation box returns before anything changes
    // unless the answer is Yes.
    if (Lst_Names->count() == 1) {
        CLMessages(5);
        return;
    }
    if (CLMessages(4) != AnswerYes)
        return;
    DeleteMode = -1;
    // takeItem hands the item back to the caller, so it is deleted here. The list is then written
    // and the first row selected.
    delete Lst_Names->takeItem(Lst_Names->currentRow());
    saveList();
    selectRow(0);
}

void FrmCLient::onCopy()
{
    // Adds the trimmed panel name even when it is empty or already listed. It is not saved here;
    // done writes it when the window closes.
    Lst_Names->addItem(SSPanel1->text().trimmed());
}

// Asks for the existing password in one dialog and, only if it matches exactly, asks for a new
// password in a second one. The first dialog lives in its own scope, so its done has already
// cleared or kept TypedPassword before the check.
void FrmCLient::onPassword()
{
    const QString kept = m_choice.TypedPassword;
    {
        FrmCLPass existing(FrmCLPass::Mode::ExistingPassword, m_choice, this);
        existing.exec();
    }
    if (!VerifyClientListPassword(ClientPasswordPath(), m_choice.TypedPassword, PasswordMatch::Exact)) {
        // Restores the password given on the way in, because the dialog cleared it at
        // construction.
        m_choice.TypedPassword = kept;
        CLMessages(3);
        return;
    }
    FrmCLPass fresh(FrmCLPass::Mode::NewPassword, m_choice, this);
    // When this dialog closes without OK, its done clears TypedPassword, so it is left empty here.
    if (fresh.exec() != QDialog::Accepted)
        return; // closed without OK: the password stays as it was
    QString error;
    if (!SetClientListPassword(ClientPasswordPath(), m_choice.TypedPassword, &error)) {
        MsgBox(QStringLiteral("The password could not be changed: %1\n").arg(error), MsgExclamation,
               QStringLiteral("  ! !   ATTENTION   ! ! "));
        return;
    }
    // The password box then holds the new password, so later Accepts pass the check.
    Txt_Pass->setText(m_choice.TypedPassword);
}

void FrmCLient::onNameBoxFocus()
{
    // Only the first pending mode, in the order correct, delete, new, has its button disabled.
    if (CorrectMode)
        Cmd_COR->setEnabled(false);
    else if (DeleteMode)
        Cmd_Del->setEnabled(false);
    else if (NewNameMode)
        Cmd_New->setEnabled(false);
}

// Any change that would make the text longer than kClientNameWidth, or add a character outside the
// code page, is undone whole, so a paste is refused rather than cut. For example, typing one more
// character into 78 gives 79, so the 78 come back, the cursor is clamped to at most 78, and a beep
// sounds.
void FrmCLient::onNameTextChanged()
{
    const QString text = Txt_Client->toPlainText();
    if (text.size() > kClientNameWidth || !HoldsOnlyCodePageCharacters(text)) {
        // A 79th character, or one the list's code page cannot hold, is refused.
        const QSignalBlocker block(Txt_Client);
        QTextCursor cursor = Txt_Client->textCursor();
        const int pos = qMin(cursor.position(), m_lastGoodName.size());
        Txt_Client->setPlainText(m_lastGoodName);
        cursor = Txt_Client->textCursor();
        cursor.setPosition(pos);
        Txt_Client->setTextCursor(cursor);
        Beep();
    } else {
        m_lastGoodName = text;
    }
    // The counter always shows the length of the accepted text, not of the refused text.
    LblNoChars->setText(QStringLiteral("< %1 > Χαρακτήρες").arg(m_lastGoodName.size()));
}

void FrmCLient::toggleCounter()
{
    // Both controls follow the counter label's visibility, so they always show and hide together.
    const bool show = LblNoChars->isHidden();
    LblNoChars->setVisible(show);
    Shape1->setVisible(show);
}

void FrmCLient::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double-click on the window's own background shows or hides the counter too.
    toggleCounter();
    e->accept();
}

bool FrmCLient::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Txt_Client && e->type() == QEvent::FocusIn) {
        onNameBoxFocus();
    } else if ((watched == SSFrame1 || watched == SSFrame2) && e->type() == QEvent::MouseButtonDblClick) {
        toggleCounter();
        // The frames' double-clicks are consumed here. All other events go on to the base filter.
        return true;
    } else if (watched == Lst_Names->viewport()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            // The entry under the mouse is the one the list selects on this press.
            const auto* me = static_cast<QMouseEvent*>(e);
            const QListWidgetItem* under = Lst_Names->itemAt(me->position().toPoint());
            // A press below the last entry falls back to the current row.
            m_dragIndex = under ? Lst_Names->row(under) : Lst_Names->currentRow();
            m_dragText = m_dragIndex >= 0 ? Lst_Names->item(m_dragIndex)->text() : QString();
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(e);
            const QListWidgetItem* under = Lst_Names->itemAt(me->position().toPoint());
            const int drop = under ? Lst_Names->row(under) : Lst_Names->currentRow();
            // Moves the entry by taking it out and inserting it at the drop row. For A, B, C,
            // dragging row 0 to row 2 gives B, C, A, and dragging row 2 to row 0 gives C, A, B. A
            // read-only list is never reordered, and nothing is saved until close.
            if (m_dragIndex >= 0 && drop >= 0 && drop != m_dragIndex && !m_readOnly) {
                delete Lst_Names->takeItem(m_dragIndex);
                Lst_Names->insertItem(drop, m_dragText);
            }
            m_dragIndex = -1;
            if (drop >= 0)
                QTimer::singleShot(0, this, [this, drop] { selectRow(drop); });
            break;
        }
        case QEvent::MouseMove: {
            const auto* me = static_cast<QMouseEvent*>(e);
            // Tooltips follow the entry under the mouse only while no button is held.
            if (me->buttons() == Qt::NoButton) {
                const QListWidgetItem* under = Lst_Names->itemAt(me->position().toPoint());
                Lst_Names->setToolTip(under ? under->text() : QString());
            }
            break;
        }
        default:
            break;
        }
    }
    return SunkenDialog::eventFilter(watched, e);
}

void FrmCLient::done(int result)
{
    // However the window closes, the list as shown is written whole.
    if (m_listFound && !m_readOnly && !m_saved) {
        // m_saved makes a second call to done write nothing again.
        m_saved = true;
        saveList();
    }
    SunkenDialog::done(result);
}

void ShowClientList(QWidget* parent, ProjectState& state, ClientChoice& choice)
{
    // Without the file no window opens. The constructor still checks for the file itself when it
    // is created some other way.
    if (FindFileNoCase(ClientListPath()).isEmpty())
        return;
    FrmCLient window(state, choice, parent);
    window.exec();
}
