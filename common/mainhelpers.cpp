/*
 * Shared helpers of the main program: information boxes and the replace question (each preceded by
 * four beeps), the factor between capacity units, the default folder read from "~navo.dvf", the
 * owner-name character check and the position of a centred form. The helpers in the anonymous
 * namespace are used only here. No state is kept between calls: every result comes from the
 * arguments, the files read or the user's answer.
 */
#include "common/mainhelpers.h"
#include "common/helpers.h"
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/regularfile.h"
#include "project/capacityunits.h"

#include <QFile>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace {

// Two single beeps and then BeepTwice make four in all.
void FourBeeps()
{
    Beep();
    Beep();
    BeepTwice();
}

void InformationBox(const QString& text, const QString& title)
{
    FourBeeps();
    MsgBox(text, MsgInformation, title);
}

// Turns a twip position into a 16-bit coordinate: NaN or infinity gives 0, and a finite value is
// rounded and then clamped to -32768..32767, so 40000.4 gives 32767.
qint16 RoundToInt16(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v); // halves to the even neighbour
    return qint16(qBound(double(std::numeric_limits<qint16>::min()), r,
                         double(std::numeric_limits<qint16>::max())));
}

bool AllowedNameCode(int code)
{
    return code == 32 || (code >= 40 && code <= 58) || (code >= 65 && code <= 90)
        || (code >= 97 && code <= 122) || code == 159 || code == 162 || code == 171
        || code == 181 || (code >= 184 && code <= 254);
}

// The first item of a line of a text work file: a quoted text, or the text up to the first comma.
QString FirstItem(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('"'))) {
        // An opening quote without a closing one takes the rest of the line; the text between the
        // quotes is not trimmed, so a line of quote, " C:/x ", quote gives " C:/x ".
        const int end = t.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? t.mid(1) : t.mid(1, end - 1);
    }
    const int comma = t.indexOf(QLatin1Char(','));
    return (comma < 0 ? t : t.left(comma)).trimmed();
}

} // namespace

void BeepTwice()
{
    Beep();
    Beep();
}

QString FileReplacePrompt()
{
    const QString first = QStringLiteral("!!... File Exists ...!!");
    const QString second = QStringLiteral("Replace it ?");
    // The padding centres the second line under the first: the first text has 23 characters and
    // the second 12, and the integer division (23 - 12) / 2 gives the five blanks.
    return first + QLatin1Char('\r') + QString((first.size() - second.size()) / 2, QLatin1Char(' ')) + second;
}

void ConfirmFileReplace(const QString& projectPath, qint16& statusCode)
{
    Q_UNUSED(projectPath);
    FourBeeps();
    const int answer = MsgBox(FileReplacePrompt(), MsgStopYesNo, QStringLiteral("!! ATTENTION !!"));
    statusCode = answer == AnswerYes ? 10 : -1;
}

void NoDataAtAllMessage()
{
    InformationBox(QStringLiteral("!!  NO DATA AT ALL  !!"), QStringLiteral("Hint : Open File"));
}

void NoDataPresentMessage()
{
    InformationBox(QStringLiteral("!!  NO DATA PRESENT  !!"), QStringLiteral("Hint : Insert Data"));
}

void PartialCapacityMessage()
{
    InformationBox(QStringLiteral("!!  Unacceptable value for the < Capacity under Partial Load >  !!")
                       + QLatin1Char('\r')
                       + QStringLiteral("... It must be below the total Capacity of the Air-Coolers ..."),
                   QStringLiteral("Hint : New value"));
}

void PartialEvapMessage()
{
    InformationBox(QStringLiteral("!!  Unacceptable value for < Evaporating Temperature under Partial Load >  !!")
                       + QLatin1Char('\r')
                       + QStringLiteral("... It must be below the design Evaporating Temperature of the Introductory Data ..."),
                   QStringLiteral("Hint : New value"));
}

void PartialCondMessage()
{
    InformationBox(QStringLiteral("!!  Unacceptable value for < Condensing Temperature under Partial Load >  !!")
                       + QLatin1Char('\r')
                       + QStringLiteral("... It must be below the design Condensing Temperature of the Introductory Data ..."),
                   QStringLiteral("Hint : New value"));
}

void PlayCommandSound()
{
    PlaySoundFile(AppFile(QStringLiteral("echo.wav")));
}

void EmptyProcedure(qint16)
{
}

void GetCapacityFactor(qint16 fromUnit, qint16 toUnit, float& factor)
{
    const double btuPerRt = capacityunits::BtuPerTr;
    const double btuPerKcal = capacityunits::BtuPerKcal;
    const double kcalPerKw = capacityunits::KcalPerKw;
    const double btuPerKw = capacityunits::BtuPerKw;
    const double kcalhPerRt = capacityunits::KcalPerTr;
    double f = 0.0;
    // Both codes are packed into one number, so from 3 to 2 gives 32. Out-of-range pairs can
    // collide with a valid key (from 0 to 12 also gives 12), which is why the range check further
    // down runs before factor is written.
    switch (fromUnit * 10 + toUnit) {
    case 12: f = kcalhPerRt; break;
    case 13: f = kcalhPerRt / kcalPerKw; break;
    case 14: f = kcalhPerRt * btuPerKcal; break;
    case 21: f = 1.0 / kcalhPerRt; break;
    case 23: f = 1.0 / kcalPerKw; break;
    case 24: f = double(float(btuPerKcal)); break;
    case 31: f = kcalPerKw / kcalhPerRt; break;
    case 32: f = double(float(kcalPerKw)); break;
    case 34: f = btuPerKw; break;
    case 41: f = 1.0 / btuPerRt; break;
    case 42: f = 1.0 / btuPerKcal; break;
    case 43: f = 1.0 / btuPerKcal / kcalPerKw; break;
    // Equal codes (11, 22, 33, 44) reach this branch, and factor keeps the value it had.
    default: return; // equal codes or codes outside 1 to 4
    }
    if (fromUnit < 1 || fromUnit > 4 || toUnit < 1 || toUnit > 4)
        return;
    factor = float(f);
}

QString GetDefaultFolder()
{
    const QString path = AppFile(QStringLiteral("~navo.dvf"));
    qint16 exists = 0;
    qint32 length = 0;
    GetFileStatus(path, exists, length);
    // A file of zero length counts as missing, so no empty folder name is ever returned for it.
    if (!exists || length == 0)
        return QString();
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first line is read, and at most 64 KiB of it.
    const QByteArray raw = file.readLine(64 * 1024);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString line = utf8.decode(raw);
    // Bytes that are not valid UTF-8 are decoded again as code page 1253.
    if (utf8.hasError())
        line = DecodeCp1253(raw);
    const QString item = FirstItem(line);
    if (item.trimmed().isEmpty())
        return QString();
    return AddBackslash(item);
}

qint16 CheckNameCharacters(const QString& text)
{
    // Stops at the first character whose code page 1253 code is not allowed.
    for (const QChar c : text) {
        if (!AllowedNameCode(Cp1253Code(c)))
            return -1;
    }
    return 0;
}

void CheckNameCharacters(const QString& text, qint16& statusCode)
{
    if (text.isEmpty())
        return;
    statusCode = CheckNameCharacters(text);
}

void ExtractFileTitle(QString& projectPath, QString& projectName)
{
    const int slash = projectPath.lastIndexOf(QLatin1Char('/'));
    if (projectPath.isEmpty() || slash < 0)
        return;
    const QString name = projectPath.mid(slash + 1);
    // Four characters are cut from the end, the dot included: "C:/p/ship.prj" gives "ship", and a
    // name of two characters gives "".
    const QString title = name.left(qMax(0, int(name.size()) - 4));
    projectPath = title;
    projectName = title;
}

QPoint CenteredFormPosition(double screenWidth, double screenHeight, double formWidth,
                            double formHeight, qint16 verticalOffset, qint16 horizontalOffset,
                            bool childOfMainWindow, bool isSplashForm)
{
    double top;
    double left;
    // With a screen 9000 twips wide, a form 3000 wide and a horizontal offset of 300, a child form
    // gets left (9000 - 600 - 3000) / 2 = 2700; any other form gets (9000 + 600 - 3000) / 2 =
    // 3300.
    if (childOfMainWindow) {
        top = (screenHeight - 2.0 * verticalOffset - formHeight) / 2.0;
        left = (screenWidth - 2.0 * horizontalOffset - formWidth) / 2.0;
    } else {
        // Only the top of a form that is not the splash form is moved 100 twips further down; its
        // left is not.
        top = (screenHeight + 2.0 * verticalOffset - formHeight) / 2.0 + (isSplashForm ? 0.0 : 100.0);
        left = (screenWidth + 2.0 * horizontalOffset - formWidth) / 2.0;
    }
    // Both coordinates go through RoundToInt16, so a position that lies far off the screen is
    // clamped to the 16-bit range instead of overflowing.
    return QPoint(RoundToInt16(left), RoundToInt16(top));
}
