#pragma once
// The print database: the open project exported into an SQLite file for users who build
// their own reports from it. The shipped master "DVLNMSTR.sqlite" holds the empty table
// "My_Table Data"; every export starts from a fresh copy of it and fills one row per
// section record of the work file, in record order. The copy is filled under a temporary
// name and renamed over "PRNFILE.sqlite" only when complete, so the file always holds
// exactly the rows of the last export that succeeded.
//
// No widgets here: the caller shows the progress and the messages.

#include "platform/appfolder.h"
#include "project/sectionrecord.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

struct ProjectState;

inline constexpr const char* PrintDatabaseMasterFile = PrintMasterDatabaseName; // "DVLNMSTR.sqlite"
inline constexpr const char* PrintDatabaseFile = "PRNFILE.sqlite";
inline constexpr const char* PrintDatabaseTable = "My_Table Data";

// The 73 columns of "My_Table Data" in their order: the section record's fields, whose
// `Client` takes the owner name of the export.
QStringList PrintDatabaseColumns();

// The 73 values of a record's row as the export binds them, in column order. Texts keep
// all their characters (trailing blanks included), written as the other outputs show a name
// (VisibleName: a NUL as "\x00", an ESC as "\x1B"); `Client` is `clientName` so written; a single is
// written as the shortest decimal that reads back as the same single (0.1 stays 0.1, not
// 0.100000001490116); a non-finite single is NULL.
QVariantList PrintDatabaseRow(const SectionRecord& rec, const QString& clientName);

struct PrintExportResult
{
    bool ok = false;
    bool masterMissing = false; // the shipped master is not in the program folder
    int rows = 0;               // rows written
    bool withoutResults = false; // the rows hold the data alone: the project's results are not current
    QString file;               // the database written (or that would have been)
    QString error;              // why the export failed
};

// Called with (records done, record count) while the rows are written.
using PrintExportProgress = std::function<void(int done, int count)>;

// Writes `target` from a copy of `master` with one row per record, `Client` = clientName.
// On any failure `target` is left as it was and no temporary file stays behind.
PrintExportResult WritePrintDatabase(const QString& master, const QString& target, const QVector<SectionRecord>& records,
                                     const QString& clientName, const PrintExportProgress& progress = {});

// The program's export: the master and the database in the program folder, the records of
// the work file "PRNFILE.TMP". When the condenser-to-receiver line has not been sized yet
// (record 1's CondRecNomi reads 0), it is sized first, into the work file. Results that are
// not current (ResultsCurrent) are left out: every row holds the section's data with its
// result columns empty (0 and blanks), and nothing is sized.
PrintExportResult ExportPrintDatabase(ProjectState& st, const QString& clientName,
                                      const PrintExportProgress& progress = {});

// The box of a failed export (through the message service): what failed and why.
void ReportPrintExportFailure(const PrintExportResult& result);
// The title of the export's boxes.
QString PrintDatabaseMessageTitle();
