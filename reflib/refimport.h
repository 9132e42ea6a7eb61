#pragma once
// A new refrigerant table from a spreadsheet workbook. No widget code; the refrigerant
// window calls it.
//
// The workbook: A1 the refrigerant's name; from row 5 down one row per saturation
// temperature, until the first row whose cell A is empty:
//   A temperature (°C, rounded to a whole degree, halves to the even one), B absolute
//   pressure (kPa), C gauge pressure (kPa), D and E specific volume of liquid and vapour
//   (m³/kg), F and G density of liquid and vapour (kg/m³), H and I enthalpy of liquid and
//   vapour (kJ/kg), J latent heat (kJ/kg), K and L entropy of liquid and vapour (kJ/kg·K).
// A value cell left empty is refused by its cell, never read as 0. The temperatures must rise; rows more than 1 °C apart are
// filled out by the one-degree builder before the table is written.

#include "common/workbook/workbookreader.h"
#include "project/refrigerantrecord.h"
#include "reflib/reftables.h"

#include <QString>
#include <QVector>

// The whole degree of a temperature: halves go to the even degree (-40.5 and -39.5 give -40).
double RoundTemperature(double celsius);

// The rows of a workbook already read, as stored: TableTitle the trimmed name of A1,
// RefKind its first 7 characters, RecordID the position. `filledOut` (when given) tells
// whether the one-degree builder filled gaps. False with a message naming the cell when a
// cell that must hold a number does not, a value is out of range, the temperatures do not
// rise, the name is missing or cannot be stored, or no row is found. `label` names the
// workbook in the messages.
bool RefrigerantRowsFromWorkbook(const CellGrid& grid, const QString& label, QVector<RefrigerantRecord>& rows,
                                 bool* filledOut = nullptr, QString* error = nullptr);

struct RefImport
{
    QString FileName; // "R0007.tbl"
    QString Name;     // A1 without leading and trailing blanks
    int Rows = 0;
    bool FilledOut = false;
};

// Imports the workbook at `workbookPath` as a new table of `folder` (ends with "/"): refused
// when a listed table holds a refrigerant of the same stored name (its first 7 characters);
// the file is named as the editor names a new table, "R" + (valid tables + 1), or the first
// free number when that one is taken; written whole through a temporary file. False with a
// message when anything is refused; nothing is then written.
bool ImportRefrigerantWorkbook(const QString& folder, const QString& workbookPath, const RefFileListing& listing,
                               RefImport& result, QString* error = nullptr);
