#pragma once
// Field-by-field access to fixed-length records: little-endian integers and singles,
// blank-padded text fields in code page 1253.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace recordio {

qint16 getInt(const char* rec, int offset);
qint32 getLong(const char* rec, int offset);
float getSingle(const char* rec, int offset);
// The text exactly as stored, blank padding included.
QString getText(const char* rec, int offset, int width);

void putInt(char* rec, int offset, qint16 value);
void putLong(char* rec, int offset, qint32 value);
void putSingle(char* rec, int offset, float value);
// Cut to `width` bytes or padded with blanks (0x20).
void putText(char* rec, int offset, int width, const QString& text);

// A text padded with blanks or cut to `width` characters, as a field holds it.
QString fitText(const QString& text, int width);

} // namespace recordio
