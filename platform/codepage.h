#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

// Text fields of the suite's files are stored in the Greek ANSI code page (windows-1253).

// The bytes of `s` in code page 1253. A character the code page cannot hold becomes "?"
// and *ok (when given) is set to false; otherwise *ok is set to true.
QByteArray EncodeCp1253(const QString& s, bool* ok = nullptr);

// The text of code page 1253 bytes. The few byte values the code page leaves undefined
// are kept (as private-use characters) so that a decode and encode gives the same bytes.
QString DecodeCp1253(const QByteArray& b);
QString DecodeCp1253(const char* data, qsizetype size);

// One character in code page 1253 as EncodeCp1253 writes it ("?" and *ok set to false
// when the code page cannot hold it; *ok left alone otherwise).
char EncodeCp1253Char(QChar c, bool* ok = nullptr);

// The code of `c` in code page 1253 (0 to 255), or -1 when the code page has no such character.
int Cp1253Code(QChar c);

// The character of code `code` (0 to 255) in code page 1253; U+FFFD for an undefined code.
QChar Cp1253Char(int code);

// The byte that `c` stands for when DecodeCp1253 read a byte the code page leaves undefined
// (0x81, 0xFF, ...), or -1 for any other character.
int UndefinedCp1253Byte(QChar c);

// A text as a message shows it, every character visible: a control character (other than a
// line break or a tab) and a byte that code page 1253 leaves undefined are written as "\x81",
// the rest as it is. A name read from a file ("COPPER TYPE L \x81X END") so keeps every byte.
QString VisibleText(const QString& text);

// The same for one name on one line (a row of a list): line breaks and tabs written as "\x0A"
// too, so that nothing the name holds splits the row.
QString VisibleName(const QString& text);
