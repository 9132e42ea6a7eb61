#pragma once
// The calculation's text work files: each line a sequence of items, texts in double
// quotes, numbers as plain decimal text with "." as separator, items separated by
// commas, the line ended by CR LF; characters in code page 1253.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class SeqLine {
public:
    SeqLine& text(const QString& s);
    SeqLine& number(float v);      // shortest text that reads back as the same single
    SeqLine& number(double v);
    SeqLine& number(int v);
    QByteArray bytes() const;      // with CR LF
private:
    QStringList m_items;
};

// The plain decimal text of a single that reads back exactly ("0.25", "-10", "1234.5").
QString PlainNumberText(float v);

// Writes a work file of one run (calculation files, index and totals files): through a
// temporary file renamed over the old one, without waiting for the disk (the file is
// rebuilt by the next run). False with the reason in *error; the old file then stays.
bool WriteScratchFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// The items of one line (quotes removed from texts); an empty line gives no items.
QStringList ParseSeqLine(const QByteArray& line);
// Every line of the text of a file, parsed (empty lines left out).
QVector<QStringList> ParseSeqText(const QByteArray& all);
// Every line of a text file, parsed. Missing file: false.
bool ReadSeqFile(const QString& path, QVector<QStringList>& lines);
