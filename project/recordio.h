#pragma once
// Field-by-field access to fixed-length records: little-endian integers and singles,
// blank-padded text fields in code page 1253.

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

namespace recordio {

// Numbers at any offset (records are not aligned), inline: a file of records reads and
// writes tens of them a record.
inline qint16 getInt(const char* rec, int offset) { return qFromLittleEndian<qint16>(rec + offset); }
inline qint32 getLong(const char* rec, int offset) { return qFromLittleEndian<qint32>(rec + offset); }
inline float getSingle(const char* rec, int offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(rec + offset);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
// The text exactly as stored, blank padding included.
QString getText(const char* rec, int offset, int width);

inline void putInt(char* rec, int offset, qint16 value) { qToLittleEndian<qint16>(value, rec + offset); }
inline void putLong(char* rec, int offset, qint32 value) { qToLittleEndian<qint32>(value, rec + offset); }
inline void putSingle(char* rec, int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint32>(bits, rec + offset);
}
// Cut to `width` bytes or padded with blanks (0x20).
void putText(char* rec, int offset, int width, const QString& text);

// A text padded with blanks or cut to `width` characters, as a field holds it.
QString fitText(const QString& text, int width);

// One field by the type of its member: what the field lists of the records
// (X(kind, name, offset, width)) expand to.
inline void readField(qint16& field, const char* p, int off, int) { field = getInt(p, off); }
inline void readField(float& field, const char* p, int off, int) { field = getSingle(p, off); }
inline void readField(QString& field, const char* p, int off, int width) { field = getText(p, off, width); }
inline void writeField(char* p, int off, int, qint16 v) { putInt(p, off, v); }
inline void writeField(char* p, int off, int, float v) { putSingle(p, off, v); }
inline void writeField(char* p, int off, int width, const QString& v) { putText(p, off, width, v); }
// The same, for a record that follows one already read or written: a text field equal
// to the same field of the record before takes its text (read) or its bytes (written)
// from there; numbers are read and written as above.
inline void readFieldLike(qint16& field, const char* p, int off, int width, const char*, qint16)
{
    readField(field, p, off, width);
}
inline void readFieldLike(float& field, const char* p, int off, int width, const char*, float)
{
    readField(field, p, off, width);
}
void readFieldLike(QString& field, const char* p, int off, int width, const char* prevBytes, const QString& prev);
inline void writeFieldLike(char* p, int off, int width, qint16 v, const char*, qint16) { putInt(p, off, v); (void)width; }
inline void writeFieldLike(char* p, int off, int width, float v, const char*, float) { putSingle(p, off, v); (void)width; }
void writeFieldLike(char* p, int off, int width, const QString& v, const char* prevOut, const QString& prev);
// A blank record: texts all blanks, numbers zero.
inline void blankField(QString& field, int width) { field = QString(width, QLatin1Char(' ')); }
inline void blankField(qint16&, int) {}
inline void blankField(float&, int) {}

} // namespace recordio
