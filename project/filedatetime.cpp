/*
 * Converts file last-write times to and from a day/month/year text and a 24-hour time text.
 * GetFileDateTime formats the file's time with StampText and splits it with SplitStampText.
 * ParseDateTimeText fills in a partial text from the file's own stamp, splits it the same way,
 * then reads each number with LeadingNumber and checks the result with QDate and QTime.
 * SetFileDateTime writes the parsed moment as both the last-write and the last-access time. No
 * state is kept between calls, and each call reads the file again.
 */
#include "project/filedatetime.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

// The check runs on the last two characters of the whole stamp and is case-sensitive, so "PM" or
// "p.m." is not taken as a marker.
bool EndsWithAfternoonMarker(const QString& t)
{
    const QString m = t.right(2);
    return t.size() >= 2
        && (m == QStringLiteral("μμ") || m == QStringLiteral("mm") || m == QStringLiteral("pm"));
}

bool EndsWithMorningMarker(const QString& t)
{
    const QString m = t.right(2);
    return t.size() >= 2 && (m == QStringLiteral("πμ") || m == QStringLiteral("am"));
}

// The whole number at the start of a text (blanks before it skipped); 0 when none.
int LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 v = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        v = v * 10 + (t[i].unicode() - '0');
        // The value is clamped to the qint16 range so the later qint16 casts never wrap: "99999"
        // gives 32767 and "-99999" gives -32768.
        if (v > std::numeric_limits<qint16>::max())
            return negative ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint16>::max();
    }
    return int(negative ? -v : v);
}

// The hour of a 12-hour time text in 24-hour form.
QString ToTwentyFour(const QString& rest, bool afternoon)
{
    // The last two characters, which are the marker, are dropped. For example, "7:08:09 pm" gives
    // hour 7 and tail ":08:09", and the result is "19:08:09"; "12:05 am" gives "0:05". Hours
    // outside 1 to 12 are kept as they are.
    const QString body = rest.left(rest.size() - 2).trimmed();
    const int colon = body.indexOf(QLatin1Char(':'));
    const int h = LeadingNumber(colon < 0 ? body : body.left(colon));
    const QString tail = colon < 0 ? QString() : body.mid(colon); // ":mm:ss"
    int h24 = h;
    if (afternoon && h >= 1 && h <= 11)
        h24 = h + 12;
    if (!afternoon && h == 12)
        h24 = 0;
    return QString::number(h24) + tail;
}

} // namespace

QString StampText(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("d/M/yyyy H:mm:ss"));
}

void SplitStampText(const QString& stamp, QString& dateText, QString& timeText)
{
    const QString t = stamp.trimmed();
    // Only the first blank splits the stamp, so everything after it, marker included, goes to the
    // time.
    const int blank = t.indexOf(QLatin1Char(' '));
    dateText = (blank < 0 ? t : t.left(blank)).trimmed();
    const QString rest = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    if (EndsWithAfternoonMarker(t))
        timeText = ToTwentyFour(rest, true);
    else if (EndsWithMorningMarker(t))
        timeText = ToTwentyFour(rest, false);
    else
        timeText = rest;
}

// QFileInfo::exists is also true for a folder, so a folder gives its stamp too.
bool GetFileDateTime(const QString& path, QString& dateText, QString& timeText)
{
    const QFileInfo fi(path);
    if (!fi.exists()) {
        dateText.clear();
        timeText.clear();
        return false;
    }
    SplitStampText(StampText(fi.lastModified()), dateText, timeText);
    return true;
}

bool ParseDateTimeText(const QString& path, const QString& text, QString& dateText, QString& timeText,
                       qint16& year, qint16& month, qint16& day, qint16& hour, qint16& minute,
                       qint16& second)
{
    QString t = text.trimmed();
    // A text that lacks one of the two parts takes it from the file. For example, with a file
    // stamp of "5/3/2026 7:08:09", the text "10:00" becomes "5/3/2026 10:00" and "5/3/2026"
    // becomes "5/3/2026 7:08:09".
    if (!t.contains(QLatin1Char('/')) || !t.contains(QLatin1Char(':'))) {
        QString fileDate;
        QString fileTime;
        GetFileDateTime(path, fileDate, fileTime);
        // A text with "-" but no "/" gets no file date added, and without a "/" the function later
        // answers false.
        if (!t.contains(QLatin1Char('/')) && !t.contains(QLatin1Char('-')))
            t = fileDate + QLatin1Char(' ') + t;
        if (!t.contains(QLatin1Char(':')))
            t = t + QLatin1Char(' ') + fileTime;
        t = t.trimmed();
    }
    // A marker at the end: the time into its 24-hour form first.
    SplitStampText(t, dateText, timeText);

    const int firstSlash = dateText.indexOf(QLatin1Char('/'));
    const int secondSlash = firstSlash < 0 ? -1 : dateText.indexOf(QLatin1Char('/'), firstSlash + 1);
    // The year comes from the last four characters, so "5/3/2026" gives 2026. The day is read
    // before the first slash and the month between the two slashes.
    year = qint16(LeadingNumber(dateText.right(4)));
    day = qint16(firstSlash < 0 ? 0 : LeadingNumber(dateText.left(firstSlash)));
    month = qint16(firstSlash < 0 ? 0
                   : LeadingNumber(dateText.mid(firstSlash + 1,
                                                (secondSlash < 0 ? dateText.size() : secondSlash)
                                                    - firstSlash - 1)));

    const int c1 = timeText.indexOf(QLatin1Char(':'));
    const int c2 = c1 < 0 ? -1 : timeText.indexOf(QLatin1Char(':'), c1 + 1);
    hour = qint16(LeadingNumber(c1 < 0 ? timeText : timeText.left(c1)));
    // A missing part reads as 0, so "10:00" gives 10, 0 and 0.
    minute = qint16(c1 < 0 ? 0 : LeadingNumber(timeText.mid(c1 + 1, (c2 < 0 ? timeText.size() : c2) - c1 - 1)));
    second = qint16(c2 < 0 ? 0 : LeadingNumber(timeText.mid(c2 + 1)));
    // The hour is rewritten without leading zeros, so "07:08" becomes "7:08".
    if (c1 >= 0)
        timeText = QString::number(hour) + timeText.mid(c1);

    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // A "/" and a ":" are both required, even when the numbers alone would form a valid date and
    // time.
    return firstSlash >= 0 && c1 >= 0 && date.isValid() && time.isValid();
}

bool SetFileDateTime(const QString& path, const QString& text)
{
    QString dateText;
    QString timeText;
    qint16 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ParseDateTimeText(path, text, dateText, timeText, year, month, day, hour, minute, second))
        return false;
    const QDateTime when(QDate(year, month, day), QTime(hour, minute, second, 0), Qt::LocalTime);
    if (!when.isValid())
        return false;
    RegularFile file(path);
    // ExistingOnly keeps the open from creating the file, and the isFile test turns folders away.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    // Linux keeps no settable creation time: the last-write and last-access times are set.
    const bool written = file.setFileTime(when, QFileDevice::FileModificationTime);
    // The access time is set even when the first call failed; the answer is true only when both
    // calls succeed.
    const bool read = file.setFileTime(when, QFileDevice::FileAccessTime);
    file.close();
    return written && read;
}
