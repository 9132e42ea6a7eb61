#pragma once
// The data generator: turns the human-readable tables of data/tables/ into the binary
// files that ship in the program folder (tube tables, refrigerant tables, fittings
// tables, oil-return tables and the material list) and the viscosity table the sizing
// reads as text ("Viscosity.csv"). Every table is checked before
// anything is written, so a wrong edit of a CSV stops the build with a message
// naming the file and line instead of shipping a broken table.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A CSV file: one header line, then data lines. Fields may be quoted ("a, b"); a quote
// inside quotes is doubled. Blank lines are skipped. `lines` holds each row's line number.
struct CsvTable
{
    QString path;
    QStringList header;
    QList<QStringList> rows;
    QList<int> lines;
};

bool ReadCsv(const QString& path, CsvTable& table, QString* error);

// The records of the two fittings tables: a 16-bit row number, a 7-byte label, the
// 5-byte size text the sizing compares with a tube's nominal diameter, then the
// equivalent lengths in feet as singles (12 for copper, 16 for steel).
struct FittingsRow
{
    qint16 Row = 0;
    QString Label;
    QString Size;
    QList<float> Values;
};
constexpr int kCopperFittingColumns = 12;
constexpr int kSteelFittingColumns = 16;
constexpr int FittingsRecordSize(int columns) { return 2 + 7 + 5 + 4 * columns; }
QByteArray EncodeFittingsTable(const QList<FittingsRow>& rows);

// An oil-return table: 26 singles a row (104 bytes), rows in rising temperature.
constexpr int kOilReturnColumns = 26;
constexpr int kOilReturnRecordSize = 4 * kOilReturnColumns;
QByteArray EncodeOilReturnTable(const QList<QList<float>>& rows);

// The material list: one quoted name a line, CR LF, code page 1253.
QByteArray EncodeMaterialList(const QStringList& names);

// A unit file of the refrigerant editor: 46-byte records of a 16-bit index (1, 2, ...), 25 zero
// bytes, a 15-byte blank-padded label and the factor as a single.
constexpr int kUnitRecordSize = 46;
QByteArray EncodeUnitFile(const QList<QPair<QString, float>>& units);

// One file to write into the program folder.
struct GeneratedFile
{
    QString name;
    std::function<bool(const QString& path, QString* error)> write;
};

// Reads manifest.csv of `tablesDir` and every table it names, checks them and prepares
// the files. On the first fault returns false with a message naming file and line.
bool PrepareDataFiles(const QString& tablesDir, QList<GeneratedFile>& files, QString* error);
