/*
 * Decodes and encodes the text fields of fixed-length records, one byte per character in code page
 * 1253, and lets a record reuse the text of the record before it: readFieldLike hands on the
 * earlier QString when the bytes match, and writeFieldLike copies the earlier bytes when the
 * QString shares the earlier one's data.
 */
#include "project/recordio.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

namespace recordio {

QString getText(const char* rec, int offset, int width)
{
    return DecodeCp1253(rec + offset, width);
}

void putText(char* rec, int offset, int width, const QString& text)
{
    // One byte per character, cut at the width, blank-padded.
    const int n = int(std::min<qsizetype>(text.size(), width));
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    char* out = rec + offset;
    // Characters below 0x80 are stored as they are, any other through EncodeCp1253Char; the field
    // after the n stored characters is blanks, so a text of 3 in a width of 5 gets 2 trailing
    // blanks.
    for (int i = 0; i < n; ++i)
        out[i] = s[i] < 0x80 ? char(s[i]) : EncodeCp1253Char(QChar(s[i]));
    std::memset(out + n, ' ', width - n);
}

void readFieldLike(QString& field, const char* p, int off, int width, const char* prevBytes, const QString& prev)
{
    // Equal bytes hand on the earlier QString, whose data is then shared; writeFieldLike depends
    // on that sharing to recognise the same text.
    if (std::memcmp(p + off, prevBytes + off, width) == 0)
        field = prev;
    else
        field = getText(p, off, width);
}

void writeFieldLike(char* p, int off, int width, const QString& v, const char* prevOut, const QString& prev)
{
    // The same text (one shared copy) gives the same bytes.
    if (v.constData() == prev.constData() && v.size() == prev.size())
        std::memcpy(p + off, prevOut + off, width);
    else
        putText(p, off, width, v);
}

QString fitText(const QString& text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

} // namespace recordio
