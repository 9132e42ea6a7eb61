/*
 * Reads and writes numbers under one process-wide pair of decimal and thousands characters, and
 * answers whether a file exists and how long it is. Separators() holds the pair, learned from the
 * system locale on first use. SetDotSeparators swaps in '.' and ',' after saving the pair, and
 * RestoreSeparators puts the saved pair back, so the two are called in that order. Typed text goes
 * through ReadTypedNumber, which tells a number with one reading from a text that reads two ways;
 * TextToNumber and ReadNumberText build on it. Output goes through NumberToText, which writes the
 * shortest digits std::to_chars gives for the value, with the current decimal character.
 */
#include "common/helpers.h"
#include "platform/filelookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Takes the first character of the default locale's decimal point and group separator. With no
// decimal point '.' is used; with no group separator ',' is used, or '.' when the decimal is ','.
// The saved pair starts equal, so RestoreSeparators before any SetDotSeparators changes nothing.
NumberSeparators LearnedFromLocale()
{
    NumberSeparators s;
    const QLocale locale;
    const QString dec = locale.decimalPoint();
    const QString grp = locale.groupSeparator();
    s.DecimalChar = dec.isEmpty() ? ushort('.') : dec.at(0).unicode();
    s.ThousandsChar = grp.isEmpty() ? ushort(s.DecimalChar == ',' ? '.' : ',') : grp.at(0).unicode();
    s.SavedDecimalChar = s.DecimalChar;
    s.SavedThousandsChar = s.ThousandsChar;
    return s;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r');
}

double FiniteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// The leading number of a text, "." as the decimal point, blanks skipped anywhere,
// an optional sign and exponent; 0 when the text does not begin with a number.
double PlainReading(const QString& text)
{
    QByteArray n;
    int i = 0;
    const int len = text.size();
    auto skip = [&] {
        while (i < len && IsBlank(text[i]))
            ++i;
    };
    skip();
    if (i < len && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        n.append(char(text[i].unicode()));
        ++i;
    }
    bool digits = false;
    bool point = false;
    // Only the first '.' joins the number and a second one ends it, so "1.2.3" reads 1.2.
    for (; i < len; ++i) {
        const QChar c = text[i];
        if (IsBlank(c))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            n.append(char(c.unicode()));
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            n.append('.');
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point with no digit ("-", ".") gives 0.
    if (!digits)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < len) {
        const QChar e = text[i].toUpper();
        // The character is upper-cased first, so 'e', 'E', 'd' and 'D' all start an exponent:
        // "2.5d3" reads 2500.
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            int j = i + 1;
            QByteArray exp = "e";
            while (j < len && IsBlank(text[j]))
                ++j;
            if (j < len && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
                exp.append(char(text[j++].unicode()));
            bool expDigits = false;
            for (; j < len; ++j) {
                if (IsBlank(text[j]))
                    continue;
                if (text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) {
                    exp.append(char(text[j].unicode()));
                    expDigits = true;
                } else {
                    break;
                }
            }
            // With no exponent digits the letter is ignored and the mantissa stands, so "7e" reads
            // 7.
            if (expDigits)
                n.append(exp);
        }
    }
    bool ok = false;
    // The C locale parses the collected text whatever the user's locale is; a text that does not
    // parse or a result that is not finite gives 0.
    const double v = QLocale::c().toDouble(QString::fromLatin1(n), &ok);
    return ok ? FiniteOrZero(v) : 0.0;
}

// True when the digit runs between the grouping characters are groups of thousands: the
// first of one to three digits, not starting with 0, each further one of three digits.
bool GroupsThousands(const QStringList& runs)
{
    // With fewer than two runs there was no grouping character, which does not count as grouping.
    if (runs.size() < 2)
        return false;
    const QString& first = runs.first();
    if (first.isEmpty() || first.size() > 3 || first.at(0) == QLatin1Char('0'))
        return false;
    for (qsizetype i = 1; i < runs.size(); ++i)
        if (runs.at(i).size() != 3)
            return false;
    return true;
}

// A text of digits, the pair's characters and a leading "-" as a user types it: the decimal
// character as the point; thousands characters as grouping only where they group ("1,234.5",
// "12,500"); a single thousands character that does not group, with no decimal character,
// as the point the user meant ("1,5", "0,015" where "." is the decimal character; "1.5"
// where "," is). False when that gives no number (two decimal characters, grouping that
// does not group, grouping after the point, no digit).
bool PairPlainText(const QString& text, QChar dec, QChar thou, QString& plain)
{
    QString body = text;
    bool negative = false;
    if (body.startsWith(QLatin1Char('-'))) {
        negative = true;
        body.remove(0, 1);
    }
    QString whole = body, fraction;
    bool point = false;
    const qsizetype at = body.indexOf(dec);
    if (at >= 0) {
        whole = body.left(at);
        fraction = body.mid(at + 1);
        point = true;
        // Nothing after the decimal character may hold either character again: with '.' as
        // decimal, "1.2.3" and "1.234,5" fail.
        if (fraction.contains(dec) || fraction.contains(thou))
            return false;
    }
    if (whole.contains(thou)) {
        const QStringList runs = whole.split(thou);
        // With ',' as thousands, "12,500" splits into "12" and "500", which group, so the whole
        // part becomes "12500".
        if (GroupsThousands(runs)) {
            whole = runs.join(QString());
        } else if (!point && runs.size() == 2) {
            whole = runs.at(0);
            fraction = runs.at(1);
            point = true;
        } else {
            return false;
        }
    }
    // Every remaining character must be a digit, which also rejects a second sign: "--5" fails
    // because only one '-' was removed.
    bool digits = false;
    for (const QString& part : {whole, fraction})
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            digits = true;
        }
    if (!digits)
        return false;
    // An empty whole part becomes 0 and an empty fraction is dropped: with ',' as decimal, ",5"
    // gives "0.5" and "5," gives "5".
    plain = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (point && !fraction.isEmpty())
        plain += QLatin1Char('.') + fraction;
    if (negative)
        plain.prepend(QLatin1Char('-'));
    return true;
}

// A plain number ("-12.5", "3.1e-7") as a finite double; false for anything else.
bool FiniteReading(const QString& plain, double& value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Runs the pair text through PairPlainText, then FiniteReading; on either failure value keeps what
// it held.
bool PairReading(const QString& text, QChar dec, QChar thou, double& value)
{
    QString plain;
    return PairPlainText(text, dec, thou, plain) && FiniteReading(plain, value);
}

// Blanks, tabs and line ends at both ends of a text dropped.
QString WithoutOuterBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

// Checks only the set of characters: a '-' anywhere passes here, and PairPlainText rejects it
// unless it leads.
bool IsPairText(const QString& text, QChar dec, QChar thou)
{
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == dec || c == thou || c == QLatin1Char('-')))
            return false;
    return true;
}

// The plain text of a value from its shortest significant digits and decimal exponent.
QString PlainText(bool negative, const std::string& digits, int exponent)
{
    QString out;
    if (negative)
        out += QLatin1Char('-');
    const int nd = int(digits.size());
    // Exponents of 15 and up or -16 and below use E notation with a sign and at least two exponent
    // digits: digits "12" with exponent 20 give "1.2E+20".
    if (exponent >= 15 || exponent < -15) {
        out += QLatin1Char(digits[0]);
        if (nd > 1) {
            out += QLatin1Char('.');
            out += QString::fromLatin1(digits.data() + 1, nd - 1);
        }
        out += QLatin1Char('E');
        out += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
        return out;
    }
    // A negative exponent gives a leading point with no zero before it: digits "5" with exponent
    // -3 give ".005"; BoxNumberText adds the zero.
    if (exponent < 0) {
        out += QLatin1Char('.');
        out += QString(-exponent - 1, QLatin1Char('0'));
        out += QString::fromLatin1(digits.data(), nd);
        return out;
    }
    // When every digit falls before the point, zeros pad to the units place: digits "12" with
    // exponent 4 give "12000".
    if (nd <= exponent + 1) {
        out += QString::fromLatin1(digits.data(), nd);
        out += QString(exponent + 1 - nd, QLatin1Char('0'));
        return out;
    }
    // Otherwise the point goes after exponent+1 digits: digits "1234" with exponent 1 give
    // "12.34".
    out += QString::fromLatin1(digits.data(), exponent + 1);
    out += QLatin1Char('.');
    out += QString::fromLatin1(digits.data() + exponent + 1, nd - exponent - 1);
    return out;
}

// Splits a scientific text "d.ddde±x" into its digits (trailing zeros dropped) and exponent.
void SplitScientific(const char* begin, const char* end, bool& negative, std::string& digits,
                     int& exponent)
{
    const std::string s(begin, end);
    negative = !s.empty() && s[0] == '-';
    const size_t e = s.find('e');
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (s[i] != '.')
            digits += s[i];
    }
    exponent = std::stoi(s.substr(e + 1));
    // Trailing zeros are dropped, but one digit always stays.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

// Replaces the first '.', or failing that the first ',', with the current decimal character; when
// nothing follows it, the point is dropped, and text with neither comes back unchanged.
QString WithDecimalChar(QString plain)
{
    int at = plain.indexOf(QLatin1Char('.'));
    if (at < 0)
        at = plain.indexOf(QLatin1Char(','));
    if (at < 0)
        return plain;
    const QString before = plain.left(at);
    const QString after = plain.mid(at + 1);
    if (after.isEmpty())
        return before;
    return before + QChar(Separators().DecimalChar) + after;
}

// NaN is tested first because it is neither below nor above zero; infinities are told apart by
// sign.
QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

// Names starting with '.', hidden files on Unix-like systems, which GetFileStatus reports as
// absent.
bool IsHiddenName(const QString& name)
{
    return name.startsWith(QLatin1Char('.'));
}

} // namespace

// A function-local static: the pair is learned once, on the first call, and every caller reads and
// may change the same object.
NumberSeparators& Separators()
{
    static NumberSeparators pair = LearnedFromLocale();
    return pair;
}

// Learns the pair again from the current default locale, which also overwrites any pair saved by
// SetDotSeparators.
void LearnSeparators()
{
    Separators() = LearnedFromLocale();
}

// Ends the path with '/' once: "a/b" gives "a/b/", "a/b/" is returned as it is, and an empty path
// gives "/".
QString AddBackslash(const QString& path)
{
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

// Keeps the event loop running while it waits: it processes events, then sleeps 1 ms, until the
// wanted milliseconds, rounded up, have passed (0.0015 s waits at least 2 ms). Zero or negative
// seconds still process events once.
void WaitSeconds(float seconds)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 wanted = seconds > 0 ? qint64(std::ceil(double(seconds) * 1000.0)) : 0;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (clock.elapsed() >= wanted)
            break;
        QThread::msleep(1);
    }
}

// Counts the current decimal character, so the same text can count differently after
// SetDotSeparators.
int CountDecimalSeparators(const QString& text)
{
    const QChar dec(Separators().DecimalChar);
    int count = 0;
    for (const QChar c : text) {
        if (c == dec)
            ++count;
    }
    return count;
}

// statusCode is left as it was for zero or one separator; a larger count is stored, capped at the
// qint16 maximum.
void CountDecimalSeparators(const QString& text, qint16& statusCode)
{
    const int count = CountDecimalSeparators(text);
    if (count > 1)
        statusCode = qint16(qMin(count, int(std::numeric_limits<qint16>::max())));
}

namespace {

// The keys typed for the decimal point that are not the locale's decimal character: the
// other of "." and ",".
QString OtherPointKeys(QChar dec)
{
    // With a decimal character that is neither '.' nor ',', both keys are returned.
    QString keys;
    for (const QChar k : {QLatin1Char('.'), QLatin1Char(',')})
        if (k != dec)
            keys += k;
    return keys;
}

// True when `body` (no sign) is a leading group and one group of three digits joined by
// `key`, nothing else: "1,500", "12,500", not "0,500", "1,50", "1234,500".
bool IsOneGroupOfThousands(const QString& body, QChar key)
{
    for (const QChar c : body)
        if (c != key && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    // The count check keeps out "1,500,000": it groups but holds two keys, so it is read only as a
    // grouped number.
    return GroupsThousands(body.split(key)) && body.count(key) == 1;
}

} // namespace

TypedNumber ReadTypedNumber(const QString& text)
{
    // out is returned unchanged on every path that finds no number.
    TypedNumber out;
    QString t = WithoutOuterBlanks(text);
    // One leading '+' is dropped, so "+1.5" reads as "1.5".
    const bool plus = t.startsWith(QLatin1Char('+'));
    if (plus)
        t.remove(0, 1);
    // One sign only: "+-1,500" is no number.
    if (t.isEmpty() || (plus && t.startsWith(QLatin1Char('-'))))
        return out;
    const QChar dec(Separators().DecimalChar);
    const QChar thou(Separators().ThousandsChar);
    const QString keys = OtherPointKeys(dec);
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QString body = negative ? t.mid(1) : t;
    // The digits before a decimal exponent read two ways as they do alone: "1,500e3" is
    // 1500e3 or 1.5e3.
    static const QRegularExpression kExponentTail(QStringLiteral("[eE][+-]?[0-9]{1,4}$"));
    const QRegularExpressionMatch tail = kExponentTail.match(body);
    const QString exponent = tail.hasMatch() ? tail.captured(0) : QString();
    const QString mantissa = body.left(body.size() - exponent.size());
    // For each key other than the decimal character, a mantissa that is one group of thousands
    // reads two ways: with '.' as decimal, "-1,500" gives grouped -1500 and value -1.5.
    for (const QChar key : keys) {
        if (!IsOneGroupOfThousands(mantissa, key))
            continue;
        const qsizetype at = mantissa.indexOf(key);
        const double sign = negative ? -1.0 : 1.0;
        // The exponent's letter is replaced by a lower-case 'e', so "1,500E3" gives 1500e3 and
        // 1.5e3 for the two readings.
        const QString plainExponent = exponent.isEmpty() ? QString() : QLatin1Char('e') + exponent.mid(1);
        double grouped = 0;
        double point = 0;
        // If either reading is not finite, the text is no number at all; the reading that works is
        // not kept.
        if (!FiniteReading(mantissa.left(at) + mantissa.mid(at + 1) + plainExponent, grouped)
            || !FiniteReading(mantissa.left(at) + QLatin1Char('.') + mantissa.mid(at + 1) + plainExponent, point))
            return out;
        out.reading = TypedReading::Ambiguous;
        out.grouped = sign * grouped;
        out.value = sign * point;
        out.key = key;
        return out;
    }
    // A key that cannot group here is the point the user meant ("1.5" where the locale
    // groups with a space).
    for (const QChar key : keys)
        if (key != thou)
            t.replace(key, dec);
    double v = 0;
    // After that replacement, text of only digits, '-' and the pair's characters reads through
    // PairReading, where a key equal to the thousands character is judged as grouping.
    if (IsPairText(t, dec, thou)) {
        if (!PairReading(t, dec, thou, v))
            return out;
    } else {
        // A number with a decimal exponent, as a very large or small value is shown
        // ("1E+20"): a mantissa without grouping, then whole digits.
        static const QRegularExpression kExponent(QStringLiteral("^(.+)[eE]([+-]?[0-9]{1,4})$"));
        const QRegularExpressionMatch m = kExponent.match(t);
        if (!m.hasMatch())
            return out;
        const QString mantissa = m.captured(1);
        QString plain;
        // The mantissa is all before the exponent letter and must be pair text without the
        // thousands character: with ',' as decimal and '.' as thousands, "1,5E+20" reads 1.5e20,
        // but "1.000,5E3" fails.
        if (mantissa.contains(thou) || !IsPairText(mantissa, dec, thou) || !PairPlainText(mantissa, dec, thou, plain)
            || !FiniteReading(plain + QLatin1Char('e') + m.captured(2), v))
            return out;
    }
    out.reading = TypedReading::Number;
    out.value = v;
    return out;
}

// The grouped reading is written by NumberToText and the point reading by BoxNumberText, so the
// point reading has a leading zero: for "1,500" with '.' as decimal, the message names 1500 and
// 1.5.
QString TwoReadingsText(const TypedNumber& reading)
{
    const QString grouped = NumberToText(reading.grouped);
    const QString point = BoxNumberText(reading.value);
    return QStringLiteral("%1 where \"%2\" groups thousands, %3 where it is the decimal point: type %1 or %3.")
        .arg(grouped, QString(reading.key), point);
}

double TextToNumber(const QString& text)
{
    const TypedNumber r = ReadTypedNumber(text);
    if (r.reading == TypedReading::Number)
        return r.value;
    // Ambiguous text gives 0 rather than either reading.
    if (r.reading == TypedReading::Ambiguous)
        return 0.0;
    const QString t = WithoutOuterBlanks(text);
    const QChar dec(Separators().DecimalChar);
    const QChar thou(Separators().ThousandsChar);
    // Text that failed as a number but uses only number characters, or that has two or more
    // decimal characters, gives 0 and no partial reading: with '.' as decimal, "1.2.3" gives 0.
    if (CountDecimalSeparators(t) >= 2 || IsPairText(t, dec, thou) || IsPairText(t, QLatin1Char('.'), QLatin1Char(',')))
        return 0.0;
    // Other characters: the leading number, as far as it goes ("12abc" 12, "1 1/8" 1).
    for (const QChar c : t)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == dec || c == thou || c == QLatin1Char('-'))
            return PlainReading(t);
    return 0.0;
}

// True only for text with a single reading; ambiguous text fails like text with no number, and
// value keeps what it held.
bool ReadNumberText(const QString& text, double& value)
{
    const TypedNumber r = ReadTypedNumber(text);
    if (r.reading != TypedReading::Number)
        return false;
    value = r.value;
    return true;
}

// A whole part of four to six digits gets exactly one group separator, which is the shape
// ReadTypedNumber reads two ways when the separator is '.' or ','.
bool GroupedOnceReadsTwoWays(qsizetype wholeDigits, QChar group)
{
    return wholeDigits > 3 && wholeDigits <= 6 && (group == QLatin1Char('.') || group == QLatin1Char(','));
}

// Rounds half away from zero at the given decimals, then groups the whole digits in threes from
// the right. A whole part of four to six digits with no fraction stays ungrouped: with '.' and ','
// as the pair, 1234.5 gives "1235" at 0 decimals and "1,234.50" at 2.
QString FormatGrouped(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double magnitude = std::floor(std::fabs(value) * scale + 0.5) / scale;
    QString digits = QString::number(magnitude, 'f', decimals);
    const NumberSeparators& sep = Separators();
    QString fraction;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        fraction = QChar(sep.DecimalChar) + digits.mid(dot + 1);
        digits.truncate(dot);
    }
    if (!(fraction.isEmpty() && GroupedOnceReadsTwoWays(digits.size(), QChar(sep.ThousandsChar))))
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QChar(sep.ThousandsChar));
    // The minus needs a nonzero rounded magnitude, so -0.001 at 2 decimals gives "0.00" with no
    // sign.
    const bool negative = value < 0 && magnitude > 0;
    return (negative ? QStringLiteral("-") : QString()) + digits + fraction;
}

// Zero, -0 included, is "0". Otherwise the shortest scientific text from std::to_chars is split
// and laid out by PlainText, then its point becomes the current decimal character: 0.1 gives ".1"
// and 1e20 gives "1E+20".
QString NumberToText(double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    bool negative = false;
    std::string digits;
    int exponent = 0;
    SplitScientific(buf, r.ptr, negative, digits, exponent);
    return WithDecimalChar(PlainText(negative, digits, exponent));
}

// Works as the double version, but when the shortest float digits run past seven significant
// digits, they are asked for again with six digits after the point, which rounds them to seven.
QString NumberToText(float value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0.0f)
        return QStringLiteral("0");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    bool negative = false;
    std::string digits;
    int exponent = 0;
    SplitScientific(buf, r.ptr, negative, digits, exponent);
    if (digits.size() > 7) {
        // More than seven significant digits: the value rounded to seven.
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
        digits.clear();
        SplitScientific(buf, r.ptr, negative, digits, exponent);
    }
    return WithDecimalChar(PlainText(negative, digits, exponent));
}

namespace {

// Puts a 0 before a decimal character that begins the text, after any '-': "-.5" becomes "-0.5".
QString WithLeadingZero(QString text)
{
    const QChar point(Separators().DecimalChar);
    const int at = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() > at && text.at(at) == point)
        text.insert(at, QLatin1Char('0'));
    return text;
}

} // namespace

// Widens a float through its shortest decimal text rather than its binary value, so 0.1f gives the
// double 0.1, not 0.10000000149011612; when the text cannot be written, the plain widening stands.
double ShownDecimal(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double d = value;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, d);
    return d;
}

// NumberToText with a zero before a leading point, so 0.5 shows as "0.5", not ".5".
QString BoxNumberText(double value)
{
    return WithLeadingZero(NumberToText(value));
}

QString BoxNumberText(float value)
{
    return WithLeadingZero(NumberToText(value));
}

// Saves the current pair, then maps '.' or ',' to '.' for the decimal and to ',' for thousands;
// other characters, such as a space, stay. RestoreSeparators undoes it.
void SetDotSeparators()
{
    NumberSeparators& s = Separators();
    s.SavedDecimalChar = s.DecimalChar;
    s.SavedThousandsChar = s.ThousandsChar;
    if (s.DecimalChar == ',' || s.DecimalChar == '.')
        s.DecimalChar = '.';
    if (s.ThousandsChar == '.' || s.ThousandsChar == ',')
        s.ThousandsChar = ',';
}

// Puts back the pair saved by the last SetDotSeparators, or the learned pair when none was saved.
void RestoreSeparators()
{
    NumberSeparators& s = Separators();
    s.DecimalChar = s.SavedDecimalChar;
    s.ThousandsChar = s.SavedThousandsChar;
}

// Returns -1 when found and 0 otherwise. A name with a wildcard counts as found when
// ListFilesNoCase lists any match in its folder ("./" for a bare name); a wildcard in the folder
// part gives 0. A plain path counts as found when FindFileNoCase finds a regular file.
qint16 CheckFileExists(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (HasWildcard(name)) {
        QString folder = path.left(path.size() - name.size());
        if (folder.isEmpty())
            folder = QStringLiteral("./");
        if (HasWildcard(folder))
            return 0;
        return ListFilesNoCase(folder, name).isEmpty() ? 0 : -1;
    }
    const QString found = FindFileNoCase(path);
    return (!found.isEmpty() && QFileInfo(found).isFile()) ? -1 : 0;
}

// exists and length start at 0 and stay so on every failure: an empty path, a wildcard name,
// nothing found, something that is not a file, a hidden name or a size beyond qint32. Success sets
// exists to -1 and length to the size in bytes.
void GetFileStatus(const QString& path, qint16& exists, qint32& length)
{
    exists = 0;
    length = 0;
    if (path.isEmpty() || HasWildcard(QFileInfo(path).fileName()))
        return;
    const QString found = FindFileNoCase(path);
    if (found.isEmpty())
        return;
    const QFileInfo fi(found);
    if (!fi.isFile() || IsHiddenName(fi.fileName()))
        return;
    const qint64 size = fi.size();
    if (size < 0 || size > std::numeric_limits<qint32>::max())
        return; // a length the 32-bit field cannot hold counts as a failure
    exists = -1;
    length = qint32(size);
}
