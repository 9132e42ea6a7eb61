#pragma once
// The tube system as a spreadsheet workbook: the export of a whole tube table and the
// import of such a workbook as a new table. No widget code; the window FrmXL_RW calls it.
//
// The workbook, one system on the sheet "Sheet1" (cells named as the spreadsheet names them):
//   A1  the system's name            C2  the material          F2  the number of tubes
//   H2  the density (kg/m³), a number; workbooks of earlier versions hold it as a text after
//       a blank (" 8940,5", with the user's decimal character), and the import reads both
//   rows 1 to 5: headings; row 5 the units of the columns, which the import reads;
//   tube i in row 5 + i:
//   A record number, B nominal diameter (text), C outer diameter (mm), D inner diameter (mm),
//   F inside area (mm²), G weight (kg/m), H area / 1000, I roughness (mm); E is left empty.
// F2 and the areas of F and H are formulas saved with their values, so the sheet follows
// a changed bore and a reader that evaluates nothing finds the numbers.

#include "common/workbook/workbookreader.h"
#include "project/tuberecord.h"
#include "tubelib/tubefields.h" // TubeAreaForInner

#include <QString>
#include <QVector>

// An ordinal with its article, as a message says it: "a 17th", "an 18th", "an 8th", "an 11th".
QString OrdinalWithArticle(int n);

// Writes the records to a workbook at `path` (through a temporary file: on failure the old
// file stays). False with the reason in *error; refused when a value is not finite.
bool WriteTubeWorkbook(const QString& path, const QVector<TubeRecord>& records, QString* error = nullptr);

// The tubes of a workbook already read. Every record carries the name of A1, the material of
// C2 and the density of H2; the records are numbered by their position. The rows are read
// from row 6 down to the first row whose cell A is empty, and F2, when it holds a number,
// must give their count (a count that differs is refused, naming F2, the count and the
// row). An empty inside area is worked out from the inner diameter as the editor does. False
// with a message naming the cell when a cell that must hold a number does not, a value is
// out of its range, a text cannot be stored, the material is empty, or no tube is found; when
// a unit of row 5 is not the export's (an empty unit cell counts as the export's), and when
// a bore is below 1 mm, which no tube has (a diameter in inches).
// `label` names the workbook in the messages. An inside area that disagrees with its inner
// diameter by more than a published area's rounding (a bore changed in a program that did not work
// the formula out again) is replaced by the bore's area; *notice then names those cells.
bool TubesFromWorkbook(const CellGrid& grid, const QString& label, QVector<TubeRecord>& records,
                       QString* error = nullptr, QString* notice = nullptr);


// The name of the table an import creates: the first of "0001.rpt" to "9999.rpt" that the
// folder does not hold (in any letter case); "" when all are taken.
QString FreeTubeFileName(const QString& folder);

// The import of the workbook at `workbookPath` as a new tube table of `folder` (ends with
// "/"): read, checked, refused when another table holds a system of that name, and written
// whole through a temporary file under FreeTubeFileName. `newFile` gets the table's name.
// False with a message when anything is refused; nothing is then written.
// *notice: what the import changed (see TubesFromWorkbook), empty when nothing.
bool ImportTubeWorkbook(const QString& folder, const QString& workbookPath, QString* newFile = nullptr,
                        QString* error = nullptr, QString* notice = nullptr);
