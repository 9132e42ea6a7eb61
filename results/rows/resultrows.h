#pragma once
// What the results screens show, worked out without any widget: the header block of
// project data, the totals labels and the grid rows, as plain texts. The screens put these
// texts into their controls; the results print uses the same rows.
//
// Units: the calculation leaves the network's equivalent temperature drop (the suction
// penalty) and every section's drop left (AvaiTemp) in kelvin, the subcooling in the unit
// of the condensing temperature. Each value is converted into the unit its label names
// before it is shown.

#include "project/projectstate.h"
#include "project/sectionrecord.h"
#include "project/tuberecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace results {

// ---- Units and numbers ------------------------------------------------------------

// "[ °C ]" for 1, "[ °F ]" for 2, "" for any other code.
QString TemperatureUnitLabel(int code);
// "[ RT ]", "[ Kcal/h ]", "[ Kw ]", "[ Btu/h ]" for 1 to 4, "" for any other code.
QString CapacityUnitLabel(int code);

// The whole part of value × 10^decimals + 0.5, divided by 10^decimals.
double RoundHalfUp(double value, int decimals);
// The value rounded half up and written with a thousands separator and a fixed number of
// decimals ("#,##0.00"), with the program's separators (the user's locale).
QString FormatFixed(double value, int decimals);
// The ordinary text of a number in the user's locale, as a grid cell shows it: shortest
// form, no thousands separator, a zero before the separator below 1 ("12,5", "0,25").
QString NumberCellText(double value);
QString NumberCellText(float value);
// A section's charge in grams as its grid column shows it on every row: two decimals,
// grouped ("448.30", "1,234.57"), as the results print writes it.
QString ChargeCellText(double grams);
// A temperature difference in kelvin in the unit `code` (2: °F, × 9/5; else unchanged).
double KelvinInUnit(double kelvin, int code);
// A temperature difference given in unit `fromCode` in unit `toCode` (codes 1 °C, 2 °F;
// any other code counts as °C).
double DifferenceInUnit(double value, int fromCode, int toCode);

// ---- One section -------------------------------------------------------------------------

// The figures of one section as the results screens and the results print show them: the
// name and the tube sizes trimmed, the lengths as stored, the charge in grams rounded half
// up to 0.01.
struct SectionFigures
{
    QString Name;
    float Length = 0;
    float RiserLength = 0;
    QString Tube;
    QString RiserTube;
    QString SecondRiserTube;
    double Charge = 0;
};
SectionFigures SectionFiguresOf(const SectionRecord& rec);
// The riser cell of the suction grid: the riser's tube, and a double riser's second tube
// after " + " ("1 1/8 + 2 1/8").
QString RiserCellText(const SectionFigures& f);

// ---- The blocks ----------------------------------------------------------------------

// The header block every screen shows (trimmed texts; an empty unit text leaves the unit
// box empty).
struct HeaderBlock
{
    QString Caption;      // project title
    QString Refrigerant;  // Text1
    QString EvapTemp;     // Text2
    QString EvapUnit;     // Text20
    QString CondTemp;     // Text3
    QString CondUnit;     // Text30
    QString Capacity;     // Text4: the design capacity text as "#,##0.0"
    QString CapacityUnit; // Text40
    QString Drop;         // Text5: the design equivalent temperature drop
    QString DropUnit;     // Text50
    QString PipeKind;     // Text6: the tube system's title
};
HeaderBlock MakeHeaderBlock(const ProjectState& st);

// "TOTAL REFRIGERANT's QUANTITY IN NETWORK : 1,234.57  [ Kgr ]" from a charge in grams.
QString TotalChargeText(double grams);

struct GridColumn
{
    QStringList HeaderPieces; // the lines of the column header
    int Width = 10;           // in characters
};

// One results grid: the header row (row 0), then RowCount rows of which the first
// Rows.size() are filled; the rest stay empty.
struct ResultsGrid
{
    QVector<GridColumn> Columns;
    int HeaderHeight = 35;
    int RowCount = 0;
    QVector<QStringList> Rows; // each of Columns.size() cells

    // The header of column c (0-based), its pieces joined by `joiner` (the grid's own
    // line break is a carriage return).
    QString headerText(int c, QChar joiner = QChar(13)) const;
    // The text of row r (1-based, as the grid counts), column c (1-based); "" when empty.
    QString cell(int r, int c) const;
};

// ---- Reading the files ---------------------------------------------------------------

// The work file "PRNFILE.TMP" of the program folder. A missing or unreadable file, a
// length that is not a whole number of records, and fewer than three records (a project
// holds at least a suction, the discharge and a liquid section) give false with the
// message for the user in *error.
bool ReadResultsWorkFile(QVector<SectionRecord>& work, QString* error);
// "PRNFILE_HMR.TMP": false unless it holds at least `needed` whole records.
bool ReadHammerFile(int needed, QVector<SectionRecord>& hammer, QString* error);
// The three items of "OLDGENERALS.TMP"; false when the file is missing or holds fewer.
bool ReadOldGeneralsFile(QStringList& items, QString* error);
// The title of record 1 of the project's tube table (trimmed); false when the table is
// missing or unreadable.
bool ReadTubeTableTitle(int pipeFileNumber, QString& title);
// The whole tube table of the project; empty when missing or unreadable.
QVector<TubeRecord> ReadProjectTubes(int pipeFileNumber);

// The message shown when a file the screens need is missing or incomplete.
QString MissingFileMessage(const QString& fileName);

// ---- Suction ---------------------------------------------------------------------------

struct SuctionResults
{
    // Worked out from the project: the sum of the air-cooler capacities of the suction
    // network, its text, and the tube system's title. The screen keeps them in the program
    // state; the header block shows them.
    float DesignCapacity = 0;
    QString DesignCapacityText;
    QString PipeTypeTitle;
    HeaderBlock Header;
    QString TotalCharge; // LblTotalKryon
    QString Drop;        // LblDrop
    ResultsGrid Grid;
    bool PartialButton = false; // a suction section has a first riser
};
// `tubeTitle` is record 1's title of the tube table, empty when the table is missing
// (the title in the program state is kept then).
SuctionResults SuctionRows(const ProjectState& st, const QVector<SectionRecord>& work, const QString& tubeTitle);
bool LoadSuctionResults(const ProjectState& st, SuctionResults& out, QString* error);

// ---- Discharge -------------------------------------------------------------------------

struct DischargeResults
{
    HeaderBlock Header;
    QString TotalCharge;
    QString Drop;      // LblDrop
    QString CondRec;   // LblConRec
    QString CondRecNomi; // the condenser-to-receiver size shown (stored or worked out)
    ResultsGrid Grid;
    int DischargeIndex = -1; // 0-based record of the discharge section, -1 none
};
// The drop the discharge line uses, in the design drop's unit `dropUnit`: the design drop
// less the drop left (AvaiTemp, in kelvin) converted into that unit.
double DischargeUsedDrop(double designDrop, int dropUnit, double avaiTempKelvin);
// The discharge record: record S + 1 when it is one, else the first discharge record.
int FindDischargeRecord(const QVector<SectionRecord>& work);
// The condenser-to-receiver size: the stored one, or, when it is blank, the first tube of
// `tubes` whose area carries the first liquid section's flow at 0.5 m/s (the last tube
// when none does); "" when there is no liquid section, no flow in it (no results) or no tube.
QString CondenserReceiverSize(const QString& stored, const QVector<SectionRecord>& work, const QVector<TubeRecord>& tubes);
DischargeResults DischargeRows(const ProjectState& st, const QVector<SectionRecord>& work,
                               const QVector<TubeRecord>& tubes);
bool LoadDischargeResults(const ProjectState& st, DischargeResults& out, QString* error);

// ---- Liquid ------------------------------------------------------------------------------

// -1 (liquid-hammer protection) unless the trimmed refrigerant name is exactly "R-22",
// "R-12", "R-707" or "R-502"; 0 for those four.
qint16 HammerModeFor(const QString& refKind);

struct LiquidResults
{
    HeaderBlock Header;
    QString TotalCharge; // LblTotalKryon
    QString Drop;        // LblDrop: total pressure drop
    QString Subcooling;  // LblSub
    ResultsGrid Grid;
};
// The screen with liquid-hammer protection: totals as "OLDGENERALS.TMP" holds them
// (`oldGenerals`, its three items), tube and charge of each liquid section from the work
// file and from "PRNFILE_HMR.TMP".
LiquidResults HammerLiquidRows(const ProjectState& st, const QVector<SectionRecord>& work,
                               const QVector<SectionRecord>& hammer, const QStringList& oldGenerals);
bool LoadHammerLiquidResults(const ProjectState& st, LiquidResults& out, QString* error);
// The screen of the four older refrigerants: totals from the program state.
LiquidResults OldLiquidRows(const ProjectState& st, const QVector<SectionRecord>& work);
bool LoadOldLiquidResults(const ProjectState& st, LiquidResults& out, QString* error);

} // namespace results
