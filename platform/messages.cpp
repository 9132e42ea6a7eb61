/*
 * Routes message boxes, beeps and sounds to the installed MessageService, or to a headless one
 * when none is installed, and logs each to the file named by DUVALON_MESSAGE_LOG. The style value
 * is split into buttons, icon and default button. DUVALON_AUTO_ANSWER lets boxes be answered
 * without being shown.
 */
#include "platform/messages.h"
#include "platform/codepage.h"

#include <QFile>
#include <QMutex>

MessageService::~MessageService() = default;

namespace {

HeadlessMessageService g_headless;
MessageService* g_service = nullptr;

QString OneLine(QString s)
{
    // "\r\n" is replaced first so that a Windows line break becomes one \n rather than two,
    // keeping each logged entry on one line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return s;
}

void AppendToLog(const QString& line)
{
    // The variable is read on every call, so setting or clearing it takes effect at once. The
    // mutex keeps appends from several threads from interleaving.
    const QByteArray name = qgetenv("DUVALON_MESSAGE_LOG");
    if (name.isEmpty())
        return;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    QFile log(QString::fromLocal8Bit(name));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) // a log that cannot be written is skipped
        log.write(line.toUtf8() + '\n');
}

QByteArray AutoAnswerSetting()
{
    // Trimmed and upper-cased, so " yes " counts as YES; any other value gives no auto answer.
    return qgetenv("DUVALON_AUTO_ANSWER").trimmed().toUpper();
}

} // namespace

int MessageButtons(int style) { return style & 7; }
int MessageIcon(int style) { return style & 0x70; }
// For example, MsgStopYesNo 276 is 0x114: buttons 4 (Yes/No), icon 16, and default button 1, the
// second.
int MessageDefaultButton(int style) { return (style & 0x300) >> 8; }
bool MessageAsksYesNo(int style)
{
    const int b = MessageButtons(style);
    return b == 3 || b == 4;
}

int AutoAnswerFor(int style)
{
    const QByteArray a = AutoAnswerSetting();
    const bool yes = a == "YES";
    const bool no = a == "NO";
    if (!yes && !no)
        return 0;
    switch (MessageButtons(style)) {
    case 0: return AnswerOk;
    case 1: return yes ? AnswerOk : AnswerCancel;
    // Retry and Abort have no MessageAnswer name, so their values 4 and 3 are returned directly.
    case 2: return yes ? 4 /* Retry */ : 3 /* Abort */;
    case 3:
    case 4: return yes ? AnswerYes : AnswerNo;
    case 5: return yes ? 4 /* Retry */ : AnswerCancel;
    default: return AnswerOk;
    }
}

int DefaultAnswerFor(int style)
{
    // An auto answer wins; otherwise the box gets the choice that does least: No, Cancel or Abort.
    if (const int a = AutoAnswerFor(style))
        return a;
    switch (MessageButtons(style)) {
    case 1: return AnswerCancel;
    case 2: return 3; // Abort
    case 3:
    case 4: return AnswerNo;
    case 5: return AnswerCancel;
    default: return AnswerOk;
    }
}

int HeadlessMessageService::show(const QString&, int style, const QString&)
{
    return DefaultAnswerFor(style);
}

void SetMessageService(MessageService* service)
{
    g_service = service;
}

MessageService* CurrentMessageService()
{
    return g_service ? g_service : &g_headless;
}

int MsgBox(const QString& rawText, int style, const QString& rawTitle)
{
    // Names read from files keep every byte in sight: a control character or a byte the code
    // page leaves undefined shows as "\x81", never as nothing.
    const QString text = VisibleText(rawText);
    const QString title = VisibleName(rawTitle);
    // Logged before the auto answer is checked, so boxes that are never shown are logged too.
    AppendToLog(QStringLiteral("BOX|") + OneLine(title) + QLatin1Char('|') + OneLine(text));
    if (const int a = AutoAnswerFor(style))
        return a;
    return CurrentMessageService()->show(text, style, title);
}

void Beep()
{
    AppendToLog(QStringLiteral("BEEP"));
    CurrentMessageService()->beep();
}

void PlaySoundFile(const QString& wavPath)
{
    AppendToLog(QStringLiteral("SOUND|") + OneLine(wavPath));
    CurrentMessageService()->playSound(wavPath);
}
