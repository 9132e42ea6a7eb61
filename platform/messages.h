#pragma once
#include <QString>

// Style values of the message boxes (the icon plus the buttons plus the default button).
enum MessageStyle : int {
    MsgPlain = 0,          // OK, no icon
    MsgOkCancel = 1,
    MsgYesNo = 4,
    MsgStop = 16,          // stop icon, OK
    MsgQuestion = 32,
    MsgExclamation = 48,   // exclamation icon, OK
    MsgInformation = 64,   // information icon, OK
    MsgDefaultButton2 = 256,
    MsgStopYesNo = 276,    // stop icon, Yes and No, No as the default
};

// Answers of a message box.
enum MessageAnswer : int {
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerYes = 6,
    AnswerNo = 7,
};

// Shows boxes, beeps and plays sounds. The program installs one (the widget one of
// platform/ui); tests install their own; the default one shows nothing.
class MessageService
{
public:
    virtual ~MessageService();
    virtual int show(const QString& text, int style, const QString& title) = 0;
    virtual void beep() = 0;
    virtual void playSound(const QString& path) = 0;
};

// The service without a screen: boxes answer at once (OK, or the answer of
// DUVALON_AUTO_ANSWER for Yes/No boxes, No when unset); beeps and sounds are silent.
class HeadlessMessageService : public MessageService
{
public:
    int show(const QString& text, int style, const QString& title) override;
    void beep() override {}
    void playSound(const QString&) override {}
};

// Installs `service` (not owned; nullptr puts the headless default back).
void SetMessageService(MessageService* service);
MessageService* CurrentMessageService();

// Shows a box through the current service and answers AnswerOk, AnswerYes, AnswerNo ...
// Control characters other than line breaks and tabs, and bytes that code page 1253 leaves
// undefined, are shown as "\x81" (VisibleText). Every box is also appended to the file named
// by DUVALON_MESSAGE_LOG. When
// DUVALON_AUTO_ANSWER is YES or NO, boxes with Yes and No take that answer and OK boxes
// close at once, without being shown.
int MsgBox(const QString& text, int style = MsgPlain, const QString& title = QString());

// One beep of the system's default sound.
void Beep();

// Plays a wave file without holding up the caller; a missing file or sound device is silence.
void PlaySoundFile(const QString& wavPath);

// Helpers of the style value.
int MessageButtons(int style);      // 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel
int MessageIcon(int style);         // 0, 16, 32, 48 or 64
int MessageDefaultButton(int style);// 0 first, 1 second, 2 third
bool MessageAsksYesNo(int style);

// The answer the environment gives for a box of that style without showing it:
// 0 when the box must be shown.
int AutoAnswerFor(int style);
// The answer a box gets when it cannot be shown (No for Yes/No boxes, Cancel for
// OK/Cancel boxes, else OK), after DUVALON_AUTO_ANSWER.
int DefaultAnswerFor(int style);
