#include "reflib/refimport.h"

#include "common/helpers.h"
#include "platform/tablenumber.h"
#include "project/tablecheck.h"
#include "reflib/refedits.h"

#include <QFileInfo>

#include <cfloat>
#include <cmath>

namespace {

constexpr int kFirstRow = 4; // row 5 of the sheet
constexpr int kMaxRows = 9999;
constexpr double kAbsoluteZero = -273.15;
constexpr double kLargestValue = 1e30; // as the table check of every load

QString refused(const QString& label, const CellGrid& g, const QString& cell, const QString& what)
{
    return WorkbookRefusal(label, g, cell, what);
}

// A number cell (or a text that reads as one); refused with the cell's name otherwise, beyond
// the range of a stored float, and when empty: a value left out of a row is never stored as 0.
bool numberAt(const CellGrid& g, int row, int col, const QString& label, double& out, QString* error)
{
    return StoredNumberAt(g, row, col, label, QChar(Separators().DecimalChar), std::nullopt, out, error);
}

// The columns B to L in the order of the sheet, with the values that must be above 0.
struct Column {
    float RefrigerantRecord::*field;
    bool positive;
    const char* what;
};
const Column kColumns[11] = {
    {&RefrigerantRecord::AbsPres, true, "an absolute pressure"},
    {&RefrigerantRecord::GaugePres, false, ""},
    {&RefrigerantRecord::LiqSpecVol, false, ""},
    {&RefrigerantRecord::VapSpecVol, true, "a specific volume of vapour"},
    {&RefrigerantRecord::LiqDensity, true, "a density of liquid"},
    {&RefrigerantRecord::VapDensity, true, "a density of vapour"},
    {&RefrigerantRecord::LiqEnthalpy, false, ""},
    {&RefrigerantRecord::VapEnthalpy, false, ""},
    {&RefrigerantRecord::LatentHeat, false, ""},
    {&RefrigerantRecord::LiqEntropy, false, ""},
    {&RefrigerantRecord::VapEntropy, false, ""},
};

} // namespace

double RoundTemperature(double celsius)
{
    // The default rounding of the machine: to nearest, halves to even.
    return std::nearbyint(celsius);
}

bool RefrigerantRowsFromWorkbook(const CellGrid& g, const QString& label, QVector<RefrigerantRecord>& rows,
                                 bool* filledOut, QString* error)
{
    rows.clear();
    if (filledOut)
        *filledOut = false;
    auto fail = [&](const QString& cell, const QString& what) {
        if (error)
            *error = refused(label, g, cell, what);
        rows.clear();
        return false;
    };
    // The name is taken only as the window's box could have taken it.
    if (const QString why = ValueKindRefusal(g.cell(0, 0), QStringLiteral("the name of the refrigerant"));
        !why.isEmpty())
        return fail(QStringLiteral("A1"), why);
    if (const QString why = UntypableTextRefusal(CellText(g.cell(0, 0))); !why.isEmpty())
        return fail(QStringLiteral("A1"), why);
    if (g.cell(0, 0).date)
        return fail(QStringLiteral("A1"), DateCellRefusal(g.cell(0, 0)) + QStringLiteral(": type it as text and save again"));
    const QString name = CellText(g.cell(0, 0)).trimmed();
    if (name.isEmpty())
        return fail(QStringLiteral("A1"), QStringLiteral("holds no name of a refrigerant"));
    if (const QString why = TableTextRefusal(name, 78, QStringLiteral("a name")); !why.isEmpty())
        return fail(QStringLiteral("A1"), why);

    for (int row = kFirstRow;; ++row) {
        // The rows end at the first wholly empty row: an empty temperature with a value beside
        // it or below it would drop every row from there on.
        QString end;
        if (TableEndsAt(g, row, 11, QStringLiteral("a value of the table"), QStringLiteral("a refrigerant table"), &end)) {
            if (!end.isEmpty())
                return fail(CellName(row, 0), end);
            break;
        }
        if (row - kFirstRow >= kMaxRows)
            return fail(CellName(row, 0), QStringLiteral("lies beyond the %1 rows a table can hold").arg(kMaxRows));
        double t = 0;
        if (!numberAt(g, row, 0, label, t, error)) {
            rows.clear();
            return false;
        }
        if (t < kAbsoluteZero || t > 32767)
            return fail(CellName(row, 0), QStringLiteral("holds a temperature out of range"));
        RefrigerantRecord r;
        r.TableTitle = name;
        r.RefKind = name.left(7);
        r.RecordID = qint16(rows.size() + 1);
        r.SatTemp = qint16(RoundTemperature(t));
        for (int k = 0; k < 11; ++k) {
            double v = 0;
            if (!numberAt(g, row, k + 1, label, v, error)) {
                rows.clear();
                return false;
            }
            // The range of every table value, checked here so that the refusal names the cell.
            if (std::fabs(v) > kLargestValue)
                return fail(CellName(row, k + 1), QStringLiteral("holds %1, beyond the largest value a table holds (%2)")
                                                      .arg(QString::number(v, 'g', 7), QString::number(kLargestValue)));
            if (kColumns[k].positive && v <= 0)
                return fail(CellName(row, k + 1),
                            QStringLiteral("must hold %1 above 0").arg(QString::fromUtf8(kColumns[k].what)));
            r.*(kColumns[k].field) = float(v);
        }
        if (!rows.isEmpty() && r.SatTemp <= rows.last().SatTemp)
            return fail(CellName(row, 0),
                        QStringLiteral("gives %1 °C, which does not rise above the %2 °C of the row before it")
                            .arg(r.SatTemp)
                            .arg(rows.last().SatTemp));
        rows << r;
    }
    if (rows.isEmpty())
        return fail(QStringLiteral("A5"), QStringLiteral("starts no row: the workbook holds no temperature"));
    // The rule of a stored row, row by row as the sheet holds them, so that a refusal names
    // the cell (the enthalpy columns swapped, a density that is not its volume's inverse).
    static const char* const kSheetColumns[] = {"SatTemp",     "AbsPres",    "GaugePres",   "LiqSpecVol",
                                                "VapSpecVol",  "LiqDensity", "VapDensity",  "LiqEnthalpy",
                                                "VapEnthalpy", "LatentHeat", "LiqEntropy",  "VapEntropy"};
    // A pressure off the curve of its neighbours' (the first and the last row's too) is named
    // by its cell before the gauge pressure and the vapour density the row holds to it.
    int offRow = -1;
    QString offWhat;
    CheckRefrigerantPressureCurve(label, rows, &offRow, &offWhat);
    for (int i = 0; i < rows.size(); ++i) {
        QString column;
        QString m = CheckRefrigerantRowOfTable(label, rows, i, &column);
        if (i == offRow
            && (m.isEmpty() || column == QLatin1String("GaugePres") || column == QLatin1String("VapDensity")))
            return fail(CellName(kFirstRow + i, 1), QStringLiteral("gives %1, which %2")
                                                        .arg(offWhat.section(QLatin1Char(' '), 0, 0),
                                                             offWhat.section(QLatin1Char(' '), 1)));
        if (m.isEmpty())
            continue;
        int col = 0;
        for (int k = 0; k < 12; ++k)
            if (column == QLatin1String(kSheetColumns[k]))
                col = k;
        // "The table ..., row n, column C: VALUE RULE." -> "gives VALUE, which RULE"
        QString rule = m.section(QStringLiteral(": "), 1);
        if (rule.endsWith(QLatin1Char('.')))
            rule.chop(1);
        // A volume and a density that do not agree: either may be the wrong one, so both
        // cells are named (the density two columns to the right of its volume).
        if (column == QLatin1String("LiqSpecVol") || column == QLatin1String("VapSpecVol")) {
            const qsizetype at = rule.indexOf(QLatin1String(" (1/"));
            if (at >= 0)
                rule.insert(at, QStringLiteral(" in cell %1").arg(CellName(kFirstRow + i, col + 2)));
            rule += QStringLiteral(": correct the volume or the density, whichever is wrong");
        }
        return fail(CellName(kFirstRow + i, col),
                    QStringLiteral("gives %1, which %2").arg(rule.section(QLatin1Char(' '), 0, 0),
                                                            rule.section(QLatin1Char(' '), 1)));
    }

    // Rows more than one degree apart: the table is filled out to every whole degree, the
    // way the main program finds the row of a temperature.
    if (!RisesByOneDegree(rows)) {
        rows = OneDegreeRows(rows);
        if (filledOut)
            *filledOut = true;
        if (rows.size() > kMaxRows)
            return fail(QStringLiteral("A5"), QStringLiteral("starts rows that span more than %1 degrees").arg(kMaxRows));
    }
    const QString check = CheckRefrigerantTable(label, rows);
    if (!check.isEmpty()) {
        if (error)
            *error = check;
        rows.clear();
        return false;
    }
    return true;
}

bool ImportRefrigerantWorkbook(const QString& folder, const QString& workbookPath, const RefFileListing& listing,
                               RefImport& result, QString* error)
{
    result = RefImport();
    CellGrid grid;
    if (!ReadWorkbook(workbookPath, grid, error))
        return false;
    QVector<RefrigerantRecord> rows;
    bool filled = false;
    if (!RefrigerantRowsFromWorkbook(grid, QFileInfo(workbookPath).fileName(), rows, &filled, error))
        return false;
    const QString name = rows.first().TableTitle.trimmed();
    // The main program finds a table by its stored name and takes the first: a second table
    // of that name would never be used.
    const QString stored = name.left(7).trimmed();
    if (listing.Names.contains(stored)) {
        if (error)
            *error = QStringLiteral("A refrigerant named < %1 > is in the library already, and the main program would "
                                    "never find a second table of that name.")
                         .arg(stored);
        return false;
    }
    // The valid tables: every listed file whose length is a whole number of rows.
    int valid = 0;
    for (const QString& f : listing.Files) {
        const QFileInfo fi(folder + f);
        if (fi.isFile() && fi.size() % RefrigerantRecord::Size == 0)
            ++valid;
    }
    // The number is taken exclusively: another program of the suite may add a table now.
    const QString wanted = NewRefFileName(folder, valid);
    QString why;
    const QString file = wanted.isEmpty() ? QString()
                                          : ClaimFreeTableName(folder, QStringLiteral("R"), QStringLiteral(".tbl"),
                                                               wanted.mid(1, 4).toInt(), &why);
    if (file.isEmpty()) {
        if (error)
            *error = wanted.isEmpty()
                         ? QStringLiteral("No table number from 0001 to 9999 is free: a new refrigerant cannot be added.")
                         : QStringLiteral("No new refrigerant table can be created in %1: %2").arg(folder, why);
        return false;
    }
    if (!SaveRefTable(folder + file, rows, &why)) {
        ReleaseClaimedTable(folder + file);
        if (error)
            *error = QStringLiteral("The workbook \"%1\" was not imported. %2 The refrigerant tables of the program "
                                    "folder are as they were.")
                         .arg(QFileInfo(workbookPath).fileName(), why);
        return false;
    }
    result.FileName = file;
    result.Name = name;
    result.Rows = int(rows.size());
    result.FilledOut = filled;
    return true;
}
