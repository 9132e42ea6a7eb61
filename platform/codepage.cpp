/*
 * Converts between text and code page 1253 bytes through one 128-entry table of the high codes,
 * indexed by code minus 0x80; codes below 0x80 pass through unchanged. Decoding maps each
 * undefined high byte b to U+F700 + b, and encoding maps those characters back, so DecodeCp1253
 * followed by EncodeCp1253 gives the original bytes. VisibleText and VisibleName use the same
 * private-use range to write such bytes, and control characters, as \xNN for messages.
 */
#include "platform/codepage.h"

#include <array>

namespace {

// Characters of the codes 0x80 to 0xFF; 0 marks a code the page leaves undefined.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0000, 0x2030, 0x0000, 0x2039, 0x0000, 0x0000, 0x0000, 0x0000,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x0000, 0x0000, 0x0000,  // 98
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x0000, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,  // B8
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,  // C0
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,  // C8
    0x03A0, 0x03A1, 0x0000, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,  // D0
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,  // D8
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,  // E0
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,  // E8
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,  // F0
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x0000,  // F8
};

// An undefined byte b is decoded to U+F700 + b, so that it survives a round trip.
constexpr char16_t kKeptBase = 0xF700;

// Reverse lookup by a linear scan of the table: the index found plus 0x80 is the code.
int CodeOf(char16_t u)
{
    if (u < 0x80)
        return u;
    for (int i = 0; i < 128; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

int Cp1253Code(QChar c)
{
    return CodeOf(c.unicode());
}

QChar Cp1253Char(int code)
{
    if (code < 0 || code > 255)
        return QChar(0xFFFD);
    if (code < 0x80)
        return QChar(char16_t(code));
    const char16_t u = kHigh[code - 0x80];
    return u ? QChar(u) : QChar(0xFFFD);
}

char EncodeCp1253Char(QChar c, bool* ok)
{
    const char16_t u = c.unicode();
    int code = CodeOf(u);
    // A character outside the table is still encoded when it is the kept private-use character of
    // an undefined byte. U+F781 gives 0x81 because kHigh[1] is 0, while U+F7A2 is refused because
    // slot 0x22 is defined.
    if (code < 0 && u >= kKeptBase + 0x80 && u <= kKeptBase + 0xFF && kHigh[u - kKeptBase - 0x80] == 0)
        code = u - kKeptBase;
    if (code < 0) {
        code = '?';
        if (ok)
            *ok = false;
    }
    return char(code);
}

QByteArray EncodeCp1253(const QString& s, bool* ok)
{
    // One byte per UTF-16 unit, so each half of a surrogate pair becomes its own "?" byte.
    QByteArray out(s.size(), Qt::Uninitialized);
    bool all = true;
    char* d = out.data();
    for (const QChar c : s)
        *d++ = c.unicode() < 0x80 ? char(c.unicode()) : EncodeCp1253Char(c, &all);
    if (ok)
        *ok = all;
    return out;
}

QString DecodeCp1253(const char* data, qsizetype size)
{
    // Nearly every text of the suite's files is plain ASCII, which reads as Latin-1.
    bool ascii = true;
    // A first pass checks whether the whole input is ASCII; if so, Latin-1 decoding gives the same
    // characters in one bulk call.
    for (qsizetype i = 0; i < size; ++i)
        ascii &= static_cast<unsigned char>(data[i]) < 0x80;
    if (ascii)
        return QString::fromLatin1(data, size);
    QString out(size, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char code = static_cast<unsigned char>(data[i]);
        if (code < 0x80) {
            d[i] = QChar(char16_t(code));
        } else {
            const char16_t u = kHigh[code - 0x80];
            // An undefined byte becomes U+F700 + code (0x81 gives U+F781), not U+FFFD, which is
            // what lets the encoder restore it.
            d[i] = QChar(u ? u : char16_t(kKeptBase + code));
        }
    }
    return out;
}

QString DecodeCp1253(const QByteArray& b)
{
    return DecodeCp1253(b.constData(), b.size());
}

int UndefinedCp1253Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < kKeptBase + 0x80 || u > kKeptBase + 0xFF)
        return -1;
    return kHigh[u - kKeptBase - 0x80] == 0 ? int(u - kKeptBase) : -1;
}

namespace {

// Builds the output lazily: nothing is copied until the first character to escape, so a text
// needing no change comes back as the original string.
QString visible(const QString& text, bool oneLine)
{
    QString out;
    bool changed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        int code = UndefinedCp1253Byte(c);
        // C0 and C1 controls are escaped as their own code, and line breaks and tabs only when
        // oneLine is set. A kept undefined byte is escaped as its byte, so U+F781 shows as \x81.
        if (code < 0 && (u < 0x20 || (u >= 0x7F && u < 0xA0))
            && (oneLine || (u != '\n' && u != '\r' && u != '\t')))
            code = u;
        if (code < 0) {
            if (changed)
                out += c;
            continue;
        }
        if (!changed) {
            out = text.left(i);
            changed = true;
        }
        // Codes here are at most 0xFF, so two upper-case hex digits always suffice: 0x0A gives
        // \x0A.
        out += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return changed ? out : text;
}

} // namespace

QString VisibleText(const QString& text)
{
    return visible(text, false);
}

QString VisibleName(const QString& text)
{
    return visible(text, true);
}
