#include "project/recordio.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

namespace recordio {

qint16 getInt(const char* rec, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(rec + offset);
    return static_cast<qint16>(static_cast<quint16>(p[0] | (p[1] << 8)));
}

qint32 getLong(const char* rec, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(rec + offset);
    const quint32 v = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    return static_cast<qint32>(v);
}

float getSingle(const char* rec, int offset)
{
    const quint32 bits = static_cast<quint32>(getLong(rec, offset));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

QString getText(const char* rec, int offset, int width)
{
    return DecodeCp1253(rec + offset, width);
}

void putInt(char* rec, int offset, qint16 value)
{
    const auto v = static_cast<quint16>(value);
    rec[offset] = static_cast<char>(v & 0xFF);
    rec[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void putLong(char* rec, int offset, qint32 value)
{
    const auto v = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i)
        rec[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putSingle(char* rec, int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLong(rec, offset, static_cast<qint32>(bits));
}

void putText(char* rec, int offset, int width, const QString& text)
{
    // One byte per character, cut at the width, blank-padded.
    const int n = int(std::min<qsizetype>(text.size(), width));
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    char* out = rec + offset;
    for (int i = 0; i < n; ++i)
        out[i] = s[i] < 0x80 ? char(s[i]) : EncodeCp1253Char(QChar(s[i]));
    std::memset(out + n, ' ', width - n);
}

void readFieldLike(QString& field, const char* p, int off, int width, const char* prevBytes, const QString& prev)
{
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
