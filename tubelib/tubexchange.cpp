#include "tubelib/tubexchange.h"

#include "common/helpers.h"
#include "common/workbook/workbookwriter.h"
#include "platform/filelookup.h"
#include "platform/tablenumber.h"
#include "project/tablecheck.h"
#include "tubelib/tubetables.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cfloat>
#include <charconv>
#include <optional>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstTubeRow = 5; // row 6 of the sheet
constexpr int kMaxTubes = 32767;
constexpr int kNominalWidth = 12; // the characters of a record's nominal diameter
constexpr int kUnitRow = 4;       // row 5 of the sheet: the unit of each column
constexpr double kSmallestBore = 1.0; // mm: no tube has a smaller bore

// The unit row the export writes, by column; the import reads the columns of C, D, F, G and
// I in these units and no other.
const char* const kUnits[9] = {"", "", "[mm]", "[mm]", "", "[mm²]", "[kg/m]", "[mm² / 1000]", "[mm]"};
const char* const kUnitColumnNames[9] = {"", "", "outer diameters", "inner diameters", "", "inside areas",
                                         "weights", "", "roughnesses"};

// A unit as written, compared without blanks or letter case: " MM " is "mm", and "mm2" or
// "mm^2" is "mm²".
QString unitKey(QString unit)
{
    unit = unit.toLower();
    unit.remove(QRegularExpression(QStringLiteral("\\s")));
    unit.replace(QStringLiteral("^2"), QStringLiteral("²"));
    if (unit.endsWith(QLatin1Char('2')))
        unit.replace(unit.size() - 1, 1, QStringLiteral("²"));
    return unit;
}

// The unit a cell of the unit row names: the text between its brackets, as the export writes
// it ("[mm]", or "Out (in)" in a sheet laid out by hand). Nothing for a cell without brackets:
// a heading ("Out", "In") names no unit.
std::optional<QString> namedUnit(const WorkbookCell& c)
{
    static const QRegularExpression bracketed(QStringLiteral("[\\[(]([^\\[\\]()]*)[\\])]"));
    if (c.kind != WorkbookCell::Kind::Text)
        return std::nullopt;
    const QRegularExpressionMatch m = bracketed.match(c.text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

// The double that prints as the float's shortest decimal form: 22.22f is written as 22.22,
// not 22.2199993..., and reads back as the same float.
double decimalOf(float f)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = f;
    std::from_chars(buf, end, d); // both free of the C locale's decimal character
    return d;
}

QString refused(const QString& label, const CellGrid& g, const QString& cell, const QString& what)
{
    return WorkbookRefusal(label, g, cell, what);
}

// A number cell (or a text that reads as one); an empty cell gives `empty` when one is
// allowed. Refused with the cell's name otherwise, and beyond the range of a stored float.
bool numberAt(const CellGrid& g, int row, int col, const QString& label, std::optional<double> empty, double& out,
              QString* error)
{
    return StoredNumberAt(g, row, col, label, QChar(Separators().DecimalChar), empty, out, error);
}

bool isBlank(const WorkbookCell& c)
{
    return CellIsBlank(c);
}

// "1st", "2nd", "3rd", "4th", "11th", "21st".
QString ordinal(int n)
{
    const int lastTwo = n % 100;
    const int last = n % 10;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}

} // namespace

QString OrdinalWithArticle(int n)
{
    // The article goes by how the number is said: "eight", "eleven", "eighteen", "eighty" and
    // "eight hundred" begin with a vowel, and a number is said by its leading group of three
    // digits ("eleven thousand", "eighty-one million").
    qint64 lead = qAbs(qint64(n));
    while (lead >= 1000)
        lead /= 1000;
    const bool vowel = lead == 8 || lead == 11 || lead == 18 || (lead >= 80 && lead <= 89) || (lead >= 800 && lead <= 899);
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + ordinal(n);
}

bool WriteTubeWorkbook(const QString& path, const QVector<TubeRecord>& records, QString* error)
{
    // A damaged table: a value that no workbook cell can hold is named, nothing is written.
    for (int i = 0; i < records.size(); ++i) {
        const TubeRecord& r = records[i];
        for (float v : {r.OutDiameter, r.Indiameter, r.PipeArea, r.PipeWeight, r.Roughness, r.SpecGrav})
            if (!std::isfinite(v)) {
                if (error)
                    *error = QStringLiteral("Tube %1 of the table holds a value that is not a number: the workbook "
                                            "cannot be written.")
                                 .arg(i + 1);
                return false;
            }
    }
    // A text a cell would not give back as the table holds it (a NUL ends a cell's text there,
    // and the import refuses every control character): named, nothing written, so that no
    // export and import can make a system of another name.
    auto unwritable = [&](const QString& what, const QString& text, const QString& mend) {
        const QString place = ControlCharacterPlace(text);
        if (place.isEmpty())
            return false;
        if (error)
            *error = QStringLiteral("%1 holds %2, which a workbook cell cannot hold as the table does: the workbook "
                                    "is not written. %3")
                         .arg(what, place, mend);
        return true;
    };
    if (!records.isEmpty()
        && (unwritable(QStringLiteral("The name of the tube system"), records.first().PipeType.trimmed(),
                       QStringLiteral("Give the system a name without it (Name Change) and export it again."))
            || unwritable(QStringLiteral("The material of the tube system"), records.first().Material.trimmed(),
                          QStringLiteral("Give the system a material without it (Material Change) and export it "
                                         "again."))))
        return false;
    for (int i = 0; i < records.size(); ++i)
        if (unwritable(QStringLiteral("The nominal diameter of tube %1").arg(i + 1), records[i].NomiDiameter.trimmed(),
                       QStringLiteral("Type the nominal diameter of that tube again and export the system again.")))
            return false;
    WorkbookWriter w(path);
    if (!w.addSheet(QStringLiteral("Sheet1"))) {
        if (error)
            *error = QStringLiteral("The workbook \"%1\" cannot be made.").arg(QFileInfo(path).fileName());
        return false;
    }
    CellFormat title;
    title.fontName = QStringLiteral("Arial");
    title.fontSize = 14;
    title.bold = true;
    CellFormat label;
    label.fontName = QStringLiteral("Arial");
    label.bold = true;
    label.align = CellFormat::Align::Right;
    CellFormat value;
    value.fontName = QStringLiteral("Arial");
    value.bold = true;
    value.align = CellFormat::Align::Left;
    CellFormat head;
    head.fontName = QStringLiteral("Arial");
    head.bold = true;
    head.wrap = true;
    head.align = CellFormat::Align::Center;
    head.fill = QColor(0xC0, 0xC0, 0xC0);
    head.top = head.bottom = head.left = head.right = CellFormat::Border::Thin;
    CellFormat cell;
    cell.fontName = QStringLiteral("Arial");
    cell.align = CellFormat::Align::Center;
    cell.left = cell.right = cell.bottom = CellFormat::Border::Thin;
    CellFormat text = cell;
    CellFormat area = cell;
    area.numberFormat = QStringLiteral("0.00");
    CellFormat area1000 = cell;
    area1000.numberFormat = QStringLiteral("0.00000");

    const int n = int(records.size());
    w.writeText(1, 1, QStringLiteral("MATERIAL :"), &label);
    w.writeText(1, 4, QStringLiteral("PIPES :"), &label);
    // The count follows rows added or removed in the spreadsheet.
    w.writeFormula(1, 5, QStringLiteral("=COUNT(A6:A1048576)"), n, &value);
    w.writeText(1, 6, QStringLiteral("DENSITY :"), &label);
    if (n > 0) {
        const TubeRecord& r1 = records.first();
        w.writeText(0, 0, r1.PipeType.trimmed(), &title);
        // A number the spreadsheet computes with; the material as the window shows it.
        w.writeText(1, 2, r1.Material.trimmed(), &value);
        w.writeNumber(1, 7, decimalOf(r1.SpecGrav), &value);
    }
    const char* heads[9] = {"No", "NOMINAL DIAMETER", "OUTER DIAMETER", "INNER DIAMETER", "",
                            "INSIDE AREA", "WEIGHT", "AREA / 1000", "ROUGHNESS"};
    for (int c = 0; c < 9; ++c) {
        w.writeText(3, c, QString::fromUtf8(heads[c]), &head);
        w.writeText(kUnitRow, c, QString::fromUtf8(kUnits[c]), &head);
    }
    w.setRowHeight(3, 30);
    w.setColumnWidth(0, 0, 6);
    w.setColumnWidth(1, 1, 14);
    w.setColumnWidth(2, 8, 13);
    w.setColumnWidth(4, 4, 3);
    for (int i = 0; i < n; ++i) {
        const TubeRecord& r = records[i];
        const int row = kFirstTubeRow + i;
        const QString sheetRow = QString::number(row + 1);
        w.writeNumber(row, 0, r.RecordNumber, &cell);
        w.writeText(row, 1, r.NomiDiameter.trimmed(), &text);
        w.writeNumber(row, 2, decimalOf(r.OutDiameter), &cell);
        w.writeNumber(row, 3, decimalOf(r.Indiameter), &cell);
        w.writeBlank(row, 4, cell);
        // The formula where it gives the stored area; an area that is not the bore's (typed
        // from a published list) as the number itself, so a spreadsheet that works the
        // formulas out again gives back what the table holds.
        if (TubeAreaForInner(r.Indiameter) == r.PipeArea)
            w.writeFormula(row, 5, QStringLiteral("=ROUND(D%1*D%1*3.141592654/4,2)").arg(sheetRow),
                           decimalOf(r.PipeArea), &area);
        else
            w.writeNumber(row, 5, decimalOf(r.PipeArea), &area);
        w.writeNumber(row, 6, decimalOf(r.PipeWeight), &cell);
        w.writeFormula(row, 7, QStringLiteral("=F%1/1000").arg(sheetRow), double(r.PipeArea) / 1000.0, &area1000);
        w.writeNumber(row, 8, decimalOf(r.Roughness), &cell);
    }
    return w.close(error);
}

bool TubesFromWorkbook(const CellGrid& g, const QString& label, QVector<TubeRecord>& records, QString* error,
                       QString* notice)
{
    records.clear();
    if (notice)
        notice->clear();
    QStringList replaced;
    auto fail = [&](const QString& cell, const QString& what) {
        if (error)
            *error = refused(label, g, cell, what);
        return false;
    };

    // A text is taken only as the window's box could have taken it.
    if (const QString why = ValueKindRefusal(g.cell(0, 0), QStringLiteral("the name of the tube system"));
        !why.isEmpty())
        return fail(QStringLiteral("A1"), why);
    if (const QString why = ValueKindRefusal(g.cell(1, 2), QStringLiteral("the material of the tubes")); !why.isEmpty())
        return fail(QStringLiteral("C2"), why);
    for (const auto& [row, col] : {std::pair{0, 0}, std::pair{1, 2}})
        if (const QString why = UntypableTextRefusal(CellText(g.cell(row, col))); !why.isEmpty())
            return fail(CellName(row, col), why);
    if (g.cell(0, 0).date)
        return fail(QStringLiteral("A1"), DateCellRefusal(g.cell(0, 0)) + QStringLiteral(": type it as text and save again"));
    const QString name = CellText(g.cell(0, 0)).trimmed();
    if (name.isEmpty())
        return fail(QStringLiteral("A1"), QStringLiteral("holds no name of a tube system"));
    if (const QString why = TableTextRefusal(name, 78, QStringLiteral("a name")); !why.isEmpty())
        return fail(QStringLiteral("A1"), why);
    if (g.cell(1, 2).date)
        return fail(QStringLiteral("C2"), DateCellRefusal(g.cell(1, 2)) + QStringLiteral(": type it as text and save again"));
    const QString material = CellText(g.cell(1, 2)).trimmed();
    // The window never makes a system without a material, and the calculation sizes none.
    if (material.isEmpty())
        return fail(QStringLiteral("C2"), QStringLiteral("holds no material of the tubes: type the material (as the "
                                                         "window's material box holds it) and save the workbook "
                                                         "again"));
    if (const QString why = TableTextRefusal(material, 30, QStringLiteral("a material")); !why.isEmpty())
        return fail(QStringLiteral("C2"), why);
    double density = 0;
    if (!numberAt(g, 1, 7, label, std::nullopt, density, error))
        return false;
    if (density < 0)
        return fail(QStringLiteral("H2"), QStringLiteral("holds a negative density"));

    // Row 5 names the units: the numbers are read in the export's units, never in others
    // (a sheet turned to inches would give a tube of 0.375 mm). A cell that names no unit (empty,
    // or a heading of a workbook laid out by hand) leaves the export's.
    for (int col = 2; col <= 8; ++col) {
        if (!*kUnitColumnNames[col])
            continue;
        const WorkbookCell& unit = g.cell(kUnitRow, col);
        const QString want = QString::fromUtf8(kUnits[col]);
        const std::optional<QString> named = namedUnit(unit);
        if (!named || unitKey(*named) == unitKey(want.mid(1, want.size() - 2)))
            continue;
        return fail(CellName(kUnitRow, col),
                    QStringLiteral("names the unit \"%1\" where the %2 are read in %3: convert the column to %3, "
                                   "write %3 in the cell and save again")
                        .arg(CellText(unit).trimmed(), QLatin1String(kUnitColumnNames[col]), want));
    }

    // F2: how many tube rows; empty when its formula was saved without a value. The rows are
    // found by themselves, down to the first empty cell A, and F2 must agree with them: a count
    // that says fewer would leave tubes behind, one that says more would take a row for lost.
    std::optional<int> count;
    if (!g.cell(1, 5).isEmpty()) {
        double f2 = 0;
        if (!numberAt(g, 1, 5, label, std::nullopt, f2, error))
            return false;
        if (f2 < 0 || f2 > kMaxTubes)
            return fail(QStringLiteral("F2"), QStringLiteral("must give the number of tubes, 0 to %1").arg(kMaxTubes));
        // 2.5 tubes would take two and leave the third out without a word.
        if (f2 != std::floor(f2))
            return fail(QStringLiteral("F2"), QStringLiteral("gives %1, which is not a whole number of tubes")
                                                  .arg(QString::number(f2, 'g', QLocale::FloatingPointShortest)));
        count = int(f2);
    }

    for (int i = 0;; ++i) {
        const int row = kFirstTubeRow + i;
        // Only empty rows may follow the last tube: a row left empty inside the table would
        // drop every tube below it.
        QString end;
        if (TableEndsAt(g, row, 8, QStringLiteral("a tube's value"), QStringLiteral("a tube table"), &end)) {
            if (!end.isEmpty())
                return fail(CellName(row, 0), end);
            break;
        }
        if (i == kMaxTubes)
            return fail(CellName(row, 0), QStringLiteral("starts a tube beyond the %1 that a tube table holds")
                                              .arg(kMaxTubes));
        double a = 0, out = 0, in = 0, area = 0, weight = 0, rough = 0;
        // F: the area's formula, worked out from the bore when no value was saved with it.
        const bool areaGiven = !isBlank(g.cell(row, 5));
        // The diameters, the weight and the roughness are required: an empty cell is refused as
        // empty, never taken for 0.
        if (!numberAt(g, row, 0, label, std::nullopt, a, error) || !numberAt(g, row, 2, label, std::nullopt, out, error)
            || !numberAt(g, row, 3, label, std::nullopt, in, error)
            || (areaGiven && !numberAt(g, row, 5, label, -1.0, area, error))
            || !numberAt(g, row, 6, label, std::nullopt, weight, error)
            || !numberAt(g, row, 8, label, std::nullopt, rough, error))
            return false;
        TubeRecord r;
        r.PipeType = name;
        r.Material = material;
        r.RecordNumber = qint16(i + 1);
        if (const QString why = ValueKindRefusal(g.cell(row, 1), QStringLiteral("a nominal diameter"));
            !why.isEmpty())
            return fail(CellName(row, 1), why);
        // A size typed as "3/8" or "8 5/8" that the spreadsheet turned into a date (46089) or
        // a number (8.625): the text the user meant is gone, so the cell is refused.
        if (const WorkbookCell& size = g.cell(row, 1); size.kind == WorkbookCell::Kind::Number)
            return fail(CellName(row, 1),
                        (size.date ? DateCellRefusal(size) + QStringLiteral(", while")
                                   : QStringLiteral("holds the number %1 where").arg(CellText(size)))
                            + QStringLiteral(" a nominal diameter is written as text (a spreadsheet program turns "
                                             "\"3/8\" into a date and \"8 5/8\" into 8.625): type the size as text, "
                                             "with an apostrophe before it ('3/8), and save again"));
        // A size longer than the record holds is refused, never cut: two sizes cut alike
        // would name two tubes alike.
        const QString sizeText = CellText(g.cell(row, 1));
        if (const QString why = UntypableTextRefusal(sizeText); !why.isEmpty())
            return fail(CellName(row, 1), why);
        if (const QString trimmed = sizeText.trimmed(); trimmed.size() > kNominalWidth)
            return fail(CellName(row, 1), QStringLiteral("holds the nominal diameter \"%1\" of %2 characters: a "
                                                         "nominal diameter has at most %3 characters, as the "
                                                         "window's box takes it")
                                              .arg(trimmed)
                                              .arg(trimmed.size())
                                              .arg(kNominalWidth));
        r.NomiDiameter = sizeText.size() > kNominalWidth ? sizeText.trimmed() : sizeText;
        if (r.NomiDiameter.trimmed().isEmpty())
            return fail(CellName(row, 1), QStringLiteral("holds no nominal diameter"));
        if (const QString why = TableTextRefusal(r.NomiDiameter.trimmed(), kNominalWidth,
                                                 QStringLiteral("a nominal diameter"));
            !why.isEmpty())
            return fail(CellName(row, 1), why);
        if (out <= 0 || out > 2000)
            return fail(CellName(row, 2), QStringLiteral("must hold an outer diameter above 0 and at most 2000 mm"));
        if (in <= 0 || in > 2000)
            return fail(CellName(row, 3), QStringLiteral("must hold an inner diameter above 0 and at most 2000 mm"));
        if (in < kSmallestBore)
            return fail(CellName(row, 3),
                        QStringLiteral("holds an inner diameter of %1 mm, and no tube has a bore below 1 mm: the "
                                       "diameters are read in mm, not in inches")
                            .arg(QString::number(in, 'g', 6)));
        r.OutDiameter = float(out);
        r.Indiameter = float(in);
        if (r.Indiameter > r.OutDiameter)
            return fail(CellName(row, 3), QStringLiteral("holds an inner diameter larger than the outer one"));
        if (!areaGiven)
            r.PipeArea = TubeAreaForInner(r.Indiameter);
        else if (area <= 0)
            return fail(CellName(row, 5), QStringLiteral("must hold an inside area above 0"));
        else if (const float bore = TubeAreaForInner(r.Indiameter);
                 std::fabs(area - double(bore)) > std::max(0.5, 0.001 * double(bore))) {
            // More than a published area's rounding (to whole mm², or 0.1 % of a large
            // one): the area belongs to another bore.
            r.PipeArea = bore;
            replaced << CellName(row, 5);
        } else
            r.PipeArea = float(area);
        if (weight < 0)
            return fail(CellName(row, 6), QStringLiteral("holds a negative weight"));
        if (rough < 0)
            return fail(CellName(row, 8), QStringLiteral("holds a negative roughness"));
        r.PipeWeight = float(weight);
        r.Roughness = float(rough);
        r.SpecGrav = float(density);
        records << r;
    }
    if (records.isEmpty())
        return fail(QStringLiteral("A6"), QStringLiteral("starts no tube: the workbook holds no tube"));
    if (count && *count != records.size()) {
        const int found = int(records.size());
        const QString rows = QStringLiteral("the tubes run from row %1 to row %2 (%3 tube%4)")
                                 .arg(kFirstTubeRow + 1)
                                 .arg(kFirstTubeRow + found)
                                 .arg(found)
                                 .arg(found == 1 ? QString() : QStringLiteral("s"));
        const QString tubes = QStringLiteral("gives %1 tube%2").arg(*count).arg(*count == 1 ? QString() : QStringLiteral("s"));
        records.clear();
        if (*count < found)
            return fail(QStringLiteral("F2"), QStringLiteral("%1, while row %2 holds %3 tube: %4; make F2 give the "
                                                             "number of tube rows and save the workbook again")
                                                  .arg(tubes)
                                                  .arg(kFirstTubeRow + *count + 1)
                                                  .arg(OrdinalWithArticle(*count + 1), rows));
        return fail(QStringLiteral("F2"), QStringLiteral("%1, while row %2 holds none: %3; make F2 give the number of "
                                                         "tube rows, or fill the missing rows, and save the workbook "
                                                         "again")
                                              .arg(tubes)
                                              .arg(kFirstTubeRow + found + 1)
                                              .arg(rows));
    }
    // The rule of a tube record that the editor and the calculation keep too: values and order.
    for (int i = 0; i < records.size(); ++i) {
        const TubeFault f = CheckTubeRule(records[i], i > 0 ? &records[i - 1] : nullptr, nullptr);
        if (f.ok())
            continue;
        static const int kColumnOf[] = {-1, 1, 2, 3, 5, 6, 8, 7}; // by TubeColumn
        const int col = kColumnOf[int(f.Column)];
        const QString cell = f.Column == TubeColumn::SpecGrav ? QStringLiteral("H2") : CellName(kFirstTubeRow + i, col);
        records.clear();
        return fail(cell, f.Value.isEmpty() ? f.Rule : QStringLiteral("holds %1, which %2").arg(f.Value, f.Rule));
    }
    if (notice && !replaced.isEmpty())
        *notice = QStringLiteral("The inside area of cell%1 %2 of the workbook \"%3\" did not belong to the inner "
                                 "diameter beside it: the area of the inner diameter was taken instead.")
                      .arg(replaced.size() > 1 ? QStringLiteral("s") : QString(), replaced.join(QStringLiteral(", ")),
                           label);
    return true;
}

QString FreeTubeFileName(const QString& folder)
{
    return FirstFreeTableName(folder, QString(), QStringLiteral(".rpt"));
}

bool ImportTubeWorkbook(const QString& folder, const QString& workbookPath, QString* newFile, QString* error,
                        QString* notice)
{
    CellGrid grid;
    if (!ReadWorkbook(workbookPath, grid, error))
        return false;
    QVector<TubeRecord> records;
    if (!TubesFromWorkbook(grid, QFileInfo(workbookPath).fileName(), records, error, notice))
        return false;
    const QString name = records.first().PipeType.trimmed();
    if (TubeSystemNameTaken(ListTubeSystems(folder), name)) {
        if (error)
            *error = QStringLiteral("ANOTHER PIPES' SYSTEM HAS THE NAME \"%1\" ALREADY.").arg(name);
        return false;
    }
    // The number is taken exclusively: another program of the suite may add a table now.
    QString why;
    const QString file = ClaimFreeTableName(folder, QString(), QStringLiteral(".rpt"), 1, &why);
    if (file.isEmpty()) {
        if (error)
            *error = FirstFreeTableName(folder, QString(), QStringLiteral(".rpt")).isEmpty()
                         ? QStringLiteral("No table number from 0001 to 9999 is free: the workbook cannot be taken as a "
                                          "new tube system.")
                         : QStringLiteral("No new tube table can be created in %1: %2").arg(folder, why);
        return false;
    }
    if (!SaveTubeFile(folder + file, records, &why)) {
        ReleaseClaimedTable(folder + file);
        if (error)
            *error = QStringLiteral("The workbook \"%1\" was not imported. %2 The tube tables of the program folder "
                                    "are as they were.")
                         .arg(QFileInfo(workbookPath).fileName(), why);
        return false;
    }
    if (newFile)
        *newFile = file;
    return true;
}
