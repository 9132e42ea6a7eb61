#pragma once
// The tube tables of the program folder as the tube editor sees them: every "NNNN.rpt"
// (the extension in any letter case), the systems they hold, reading and writing a whole
// table, and the name of a new table.

#include "project/tuberecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The tube files of one folder. `Files` holds every name that fits "*.rpt" without regard
// to case, valid or not, sorted as the folder lists them; `Systems` the names of the valid
// tables that hold at least one record (PipeType of record 1, trimmed), each with the index
// of its file in `Files` in `SystemFile`.
struct TubeFileListing {
    QStringList Files;
    QStringList Systems;
    QVector<int> SystemFile;

    // The file of the system at list position `index` (0-based), "" when out of range.
    QString fileOfSystem(int index) const;
};

// Lists the folder (it ends with "/").
TubeFileListing ListTubeSystems(const QString& folder);

// The file of the first listed system whose trimmed name equals `name` exactly (letter case
// counts), or "" when none does.
QString FindTubeFileOfSystem(const TubeFileListing& listing, const QString& name);

// The list position (0-based) of the system held in `fileName` (compared without regard to
// case), -1 when it is not listed.
int SystemIndexOfFile(const TubeFileListing& listing, const QString& fileName);

// True when another listed table than `exceptFile` (compared without regard to case) holds
// a system of that trimmed name (letter case counts, as the main program compares).
bool TubeSystemNameTaken(const TubeFileListing& listing, const QString& name, const QString& exceptFile = QString());

// The name of a new table: the number of listed files plus one in four digits and ".rpt";
// when a file of that number exists already (in any letter case), the first number from
// 0001 up whose file does not exist. "" when all of 0001 to 9999 are taken.
QString NewTubeFileName(const QString& folder, int listedFiles);

// Reads a whole table; an empty file gives no record. A missing or unreadable file, or a
// length that is not a whole multiple of 146, is refused with a message naming the file.
bool LoadTubeFile(const QString& path, QVector<TubeRecord>& records, QString* error = nullptr);

// Writes a whole table through a complete temporary file renamed over the old one: on any
// failure the old table stays as it was.
bool SaveTubeFile(const QString& path, const QVector<TubeRecord>& records, QString* error = nullptr);

// The bytes of a table.
QByteArray TubeFileBytes(const QVector<TubeRecord>& records);

// Every record carries its position as RecordNumber.
void RenumberTubeRecords(QVector<TubeRecord>& records);
