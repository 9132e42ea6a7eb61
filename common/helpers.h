#pragma once
#include <QString>
#include <QtGlobal>
#include <type_traits>

// Small routines every program of the suite uses: folder paths, short pauses, numbers
// typed and shown with the user's separators, and tests for files.

// The program's pair of separator characters (UTF-16 codes), and the pair kept by
// SetDotSeparators for RestoreSeparators.
struct NumberSeparators {
    ushort DecimalChar = '.';
    ushort ThousandsChar = ',';
    ushort SavedDecimalChar = '.';
    ushort SavedThousandsChar = ',';
};

// The one pair of this program; learned from the default locale on first use.
NumberSeparators& Separators();

// Learns the pair from the default locale (QLocale()): its decimal and thousands separators.
void LearnSeparators();

// The path with a trailing "/" ("" gives "/").
QString AddBackslash(const QString& path);

// Returns when at least `seconds` have passed, letting window events run meanwhile.
void WaitSeconds(float seconds);

// What a typed text reads as. The locale's own decimal character is always the point, and
// the other of "." and "," is typed for it too ("1,5" and "1.5" are one and a half in every
// locale); the locale's thousands character groups between groups of three digits before
// the point ("1,234.5", "12 500"). One text reads two ways: the key that is not the
// locale's decimal character used once, before exactly three digits, with no decimal
// character, after a leading group of one to three digits that does not start with 0
// ("1,500", "-2,250" where "." is the decimal character; "1.500" where "," is), also before
// a decimal exponent ("1,500e3": 1500e3 or 1.5e3). It may group thousands (1500) or be the
// point the user meant (1.5), so it is never read as either. Two signs ("+-1,500") are no
// number.
enum class TypedReading {
    Number,     // one number
    Ambiguous,  // two readings, a thousand times apart
    NotANumber, // no number (empty, "1,2,3", "1.2.3", "-", letters)
};
struct TypedNumber
{
    TypedReading reading = TypedReading::NotANumber;
    double value = 0;   // Number: the number; Ambiguous: the reading with the key as the point
    double grouped = 0; // Ambiguous: the reading with the key grouping thousands
    QChar key;          // Ambiguous: the key typed
};
// The reading of a whole typed text (blanks at the ends skipped, a leading "+" allowed, a
// decimal exponent allowed: "1.5E-7"), as every number box of the suite reads it.
TypedNumber ReadTypedNumber(const QString& text);
// True when the text reads two ways as ReadTypedNumber reads it.
inline bool ReadsTwoWays(const QString& text)
{
    return ReadTypedNumber(text).reading == TypedReading::Ambiguous;
}
// The two readings of an ambiguous text and how to type each, for the messages that refuse
// it: 1500 where "," groups thousands, 1.5 where it is the decimal point: type 1500 or 1.5.
QString TwoReadingsText(const TypedNumber& reading);

// The number a user typed, read as ReadTypedNumber reads it; 0 for a text that reads two
// ways and for every unreadable text. A text that mixes other characters gives its leading
// number read with "." as the decimal point ("12abc" 12, "abc12" 0). Never reads or changes
// any status word.
double TextToNumber(const QString& text);
// True with the number when the whole text is one number as ReadTypedNumber reads it; false
// for an empty text, one that reads two ways, and any other (letters, "-" or the decimal
// character alone, two decimal characters, grouping that does not group, a value beyond a
// double).
bool ReadNumberText(const QString& text, double& value);

// The shortest text that reads back as the value (at most 7 significant digits for a
// float), without thousands separators, "-" first, no "0" before the separator when the
// magnitude is below 1, and the program's decimal character: 2.5 -> "2,5" in a comma
// locale, 3 -> "3", -0.25 -> "-,25".
QString NumberToText(double value);
QString NumberToText(float value);
// The shortest decimal that reads back as the float, as a double: the figure as the user
// typed it (2.4f -> 2.4, not 2.4000000953674316). Sums and unit changes of typed figures
// start from it, so that 40 000 + 28 500 is 68 500 and 2.4 RT is 28 800 Btu/h.
double ShownDecimal(float value);
// Typed figures added as the user adds them: their decimals summed, made a float once.
template <typename Range>
float SumAsTyped(const Range& values)
{
    double total = 0;
    for (float v : values)
        total += ShownDecimal(v);
    return float(total);
}

// NumberToText as the value boxes of the forms show it: a "0" before the separator of a
// magnitude below 1 (0.5 -> "0.5", -0.25 -> "-0.25").
QString BoxNumberText(double value);
QString BoxNumberText(float value);
template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
QString BoxNumberText(T value)
{
    return QString::number(value);
}
// Whole numbers of any integer type: their digits.
template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
QString NumberToText(T value)
{
    return QString::number(value);
}

// Whether a whole number of `wholeDigits` digits, grouped with `group`, would read two ways
// when typed back: grouped once ("12,500", four to six digits) with "." or ",", the keys that
// are also decimal points. Such a number is shown without its grouping ("12500").
bool GroupedOnceReadsTwoWays(qsizetype wholeDigits, QChar group);

// "#,##0.00" style numbers: the magnitude rounded half up to `decimals` decimals, written
// with the program's decimal and thousands characters, "-" first for a negative value that
// does not round to 0. A whole number of four to six digits is not grouped where "." or ","
// groups ("12500", never "12,500", which reads two ways when typed).
QString FormatGrouped(double value, int decimals);

// The number of the program's decimal characters in `text`.
int CountDecimalSeparators(const QString& text);
// Writes that count into statusCode when it is 2 or more; otherwise leaves it unchanged.
void CountDecimalSeparators(const QString& text, qint16& statusCode);

// Keeps the program's pair, then switches a "," or "." decimal character to "." and a
// "." or "," thousands character to ","; any other character stays. The user's locale is
// never touched. RestoreSeparators puts the kept pair back.
void SetDotSeparators();
void RestoreSeparators();

// -1 when a file (hidden ones included) fits the path, 0 when none does. The name part
// may hold the wildcards "*" and "?". Names are compared without regard to case; folders
// are never found; every failure counts as missing.
qint16 CheckFileExists(const QString& path);
inline void CheckFileExists(const QString& path, qint16& exists) { exists = CheckFileExists(path); }

// exists = -1 and length = the file's length in bytes when a normal (not hidden) file of
// that path exists, else 0 and 0.
void GetFileStatus(const QString& path, qint16& exists, qint32& length);
