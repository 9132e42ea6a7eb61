/*
 * Runs a small modal password prompt in one of three modes: the existing password, a new password
 * with its repetition, or authentication. The constructor sets the label, shows the repeat box
 * only for a new password, and clears both boxes and ClientChoice::TypedPassword, so the caller
 * sees only what is typed in this opening. onOK copies the typed text into TypedPassword and
 * accepts. done clears it again for any close other than OK.
 */
#include "printing/frmclpass.h"

#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "platform/messages.h"
#include "printing/core/clientlist.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr quint32 kTeal = 0x00808000;      // red 0, green 128, blue 128
constexpr quint32 kLightCyan = 0x00FFFF80; // red 128, green 255, blue 255
constexpr quint32 kPaleYellow = 0x00C0FFFF;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kDarkBlue = 0x00800000;

const ControlSpec kControls[] = {
    {"Label1", ControlKind::Label, "Give Existing Password (OK if none) :", {120, 120, 4215, 315}, Arial(9, true),
     kBlack, kLightCyan, nullptr, Qt::AlignCenter, BoxFrame},
    {"TxtPass", ControlKind::LineEdit, "", {120, 495, 4215, 345}, Arial(10, true), kBlack, kPaleYellow},
    {"SSPanel1", ControlKind::Panel, "", {120, 960, 4215, 735}, Arial(9, true), kDarkBlue},
    {"LblOK", ControlKind::Label, "Repeat New Password :", {120, 960, 4215, 315}, Arial(9, true), kBlack, kLightCyan,
     nullptr, Qt::AlignCenter, BoxFrame | Hidden},
    {"TxtPassOK", ControlKind::LineEdit, "", {120, 1335, 4215, 345}, Arial(10, true), kBlack, kPaleYellow, nullptr,
     {}, Hidden},
    {"CmdOK", ControlKind::Button, "Ο.Κ.", {1560, 1845, 1335, 435}, Arial(10, true)},
};

} // namespace

FrmCLPass::FrmCLPass(Mode mode, ClientChoice& choice, QWidget* parent)
    // A fixed dialog border without a control box.
    : SunkenDialog(parent, TitleBarFlags(TitleBar::NoControlBox))
    , m_mode(mode)
    , m_choice(choice)
{
    setObjectName(QStringLiteral("FrmCLPass"));
    setWindowTitle(mode == Mode::Authentication ? QStringLiteral("AUTHENTICATION") : QStringLiteral("PROJECT MANAGER's Name"));
    FixSizeTwips(this, 4455, 2430);
    SetBackColor(this, BgrColor(kTeal));

    const ControlMap c = BuildControls(this, kControls);
    TakeControl(c, Label1, "Label1");
    TakeControl(c, TxtPass, "TxtPass");
    TakeControl(c, SSPanel1, "SSPanel1");
    TakeControl(c, LblOK, "LblOK");
    TakeControl(c, TxtPassOK, "TxtPassOK");
    TakeControl(c, CmdOK, "CmdOK");

    // The caption is a separate label laid over the panel, inset by 3 pixels on each side.
    auto* panelText = new QLabel(QStringLiteral("Protected with Password"), SSPanel1);
    panelText->setObjectName(QStringLiteral("SSPanel1Caption"));
    panelText->setAlignment(Qt::AlignCenter);
    panelText->setFont(ArialFont(9, true));
    panelText->setGeometry(SSPanel1->rect().adjusted(3, 3, -3, -3));

    for (QLineEdit* box : {TxtPass, TxtPassOK}) {
        box->setEchoMode(QLineEdit::Password);
        // Both boxes hide their input and accept at most 20 characters.
        box->setMaxLength(20);
    }
    // Enter in a box moves on to the next control; Enter on the button presses it.
    CmdOK->setAutoDefault(true);
    AttachFormTraits(this, FormTrait::EnterMovesNext);
    connect(CmdOK, &QPushButton::clicked, this, &FrmCLPass::onOK);

    // Load: the label says what is asked, both boxes start empty, and so does the answer.
    if (!m_choice.TypedPassword.isEmpty())
        Label1->setText(QStringLiteral("Existing Password (OK if none) :"));
    if (m_mode == Mode::NewPassword) {
        Label1->setText(QStringLiteral("New Password :"));
        LblOK->show();
        TxtPassOK->show();
        TxtPassOK->clear();
        SSPanel1->hide();
    } else {
        SSPanel1->show();
        LblOK->hide();
        TxtPassOK->hide();
    }
    TxtPass->clear();
    // The answer is cleared here, so whatever the caller held before is gone even if the dialog is
    // cancelled.
    m_choice.TypedPassword.clear();
}

void FrmCLPass::showEvent(QShowEvent* e)
{
    SunkenDialog::showEvent(e);
    CenterFormWithOffsets(this);
    TxtPass->setFocus();
}

// Four beeps, then the box answer. Code 1 reports differing boxes, and any other code asks Yes or
// No.
int FrmCLPass::Messages_Pass(int code)
{
    BeepTwice();
    Beep();
    Beep();
    const QString title = QStringLiteral("  ! !   ATTENTION   ! ! ");
    if (code == 1)
        return MsgBox(QStringLiteral("... Passwords Conflict ...\n"), MsgStop, title);
    return MsgBox(QStringLiteral("... No Password for Owners List ...\n      ... Are you sure ?? ...      \n"), MsgStopYesNo,
                  title);
}

void FrmCLPass::onOK()
{
    if (m_mode == Mode::NewPassword) {
        m_choice.TypedPassword = TxtPass->text();
        // On a mismatch only the repeat box is cleared and the dialog stays open. If it is then
        // closed another way, done clears the value stored just above.
        if (TxtPass->text() != TxtPassOK->text()) {
            Messages_Pass(1);
            TxtPassOK->clear();
            TxtPassOK->setFocus();
            return;
        }
        // Reached only when both boxes match, so both are empty here. An empty new password needs
        // a Yes, and any other answer returns to the first box.
        if (TxtPass->text().isEmpty() && TxtPassOK->text().isEmpty()) {
            if (Messages_Pass(2) != AnswerYes) {
                TxtPass->setFocus();
                return;
            }
        }
    }
    // This flag tells done that the close came through OK.
    m_okPressed = true;
    m_choice.TypedPassword = TxtPass->text();
    accept();
}

void FrmCLPass::done(int result)
{
    // Closed by OK: the typed text stays; closed in any other way: nothing was typed.
    if (m_okPressed)
        m_okPressed = false;
    else
        m_choice.TypedPassword.clear();
    SunkenDialog::done(result);
}
