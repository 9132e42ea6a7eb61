#pragma once
// The refrigerant tables of the program folder as the refrigerant editor sees them: every
// "RNNNN.tbl" (the extension in any letter case), the refrigerants they hold, reading and
// writing a whole table, the name of a new table and the caption that names a refrigerant.

#include "project/refrigerantrecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The table files of one folder. `Files` holds every name that fits "*.tbl" without regard to
// case, valid or not, in ascending name order; `Names` the trimmed RefKind of row 1 of each
// valid table that has a row, with the index of its file in `Files` in `NameFile`.
struct RefFileListing {
    QStringList Files;
    QStringList Names;
    QVector<int> NameFile;

    // The file of the refrigerant at list position `index` (0-based), "" when out of range.
    QString fileOfName(int index) const;
};

// Lists the folder (it ends with "/").
RefFileListing ListRefrigerantTables(const QString& folder);

// The file of the first listed table whose trimmed name equals `name` exactly (letter case
// counts), "" when none does.
QString FindRefrigerantTable(const RefFileListing& listing, const QString& name);

// The list position (0-based) of the table `fileName` (any letter case), -1 when not listed.
int RefNameIndexOfFile(const RefFileListing& listing, const QString& fileName);

// The name of a new table: "R", the count of listed tables plus one in four digits, ".tbl";
// when a file of that number exists already (in any letter case), the first number from 0001
// up whose file does not exist. "" when all of 0001 to 9999 are taken.
QString NewRefFileName(const QString& folder, int listedTables);

// Reads a whole table; an empty file gives no row. A missing or unreadable file, or a length
// that is not a whole multiple of 133, is refused with a message naming the file.
bool LoadRefTable(const QString& path, QVector<RefrigerantRecord>& rows, QString* error = nullptr);

// Writes a whole table through a complete temporary file renamed over the old one.
bool SaveRefTable(const QString& path, const QVector<RefrigerantRecord>& rows, QString* error = nullptr);
QByteArray RefTableBytes(const QVector<RefrigerantRecord>& rows);

// The rows' count of a table file (length / 133), 0 when it is missing or invalid.
int RefRowCount(const QString& path);

// The caption of the frame that names a refrigerant: the long form up to 54 characters,
// the short one beyond.
QString RefFrameTitle(const QString& name);
// "Θερμοδυναμικά Χαρακτηριστικά Ψυκτικού Μέσου", the caption while no table is open.
QString RefFrameTitleNone();

// True when every row stands exactly 1 °C above the row before it (the way the main program
// finds the row of a temperature); a table of fewer than two rows passes.
bool RisesByOneDegree(const QVector<RefrigerantRecord>& rows);
