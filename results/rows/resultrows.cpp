/*
 * Turns the work files written by the calculation into the texts and grids the results screens
 * show. The Load functions read the files (the work file of section records, the hammer file, the
 * old generals text file, the tube table) and pass them to the Rows functions, which take only
 * data and the project state. Each Rows function builds a header block from the state, totals
 * texts and a ResultsGrid whose rows come from the records of one line kind: SUCTION, DISCHARGE or
 * LIQUID. Numbers are rounded half up before grouping, and differences of temperature are shown in
 * the unit their label names.
 */
#include "results/rows/resultrows.h"

#include "common/helpers.h"
#include "engine/condreceiver.h"
#include "engine/sidefiles.h"
#include "engine/textfiles.h"
#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "project/sectionfile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cmath>

namespace results {

namespace {

// Names in the program folder; ProgramFile finds them whatever their case.
const QString kWorkFile = QStringLiteral("PRNFILE.TMP");
const QString kHammerFile = QStringLiteral("PRNFILE_HMR.TMP");
const QString kOldGenerals = QStringLiteral("OLDGENERALS.TMP");

// Decimals of the temperature differences the screens show (design drop, equivalent drop of
// the network, subcooling): two, with a zero before the separator ("0.27").
constexpr int kDifferenceDecimals = 2;
// The suction network's equivalent drop: three, as the results print and duvalon-calc give it,
// so that the figure reads the same wherever it is shown.
constexpr int kEquivalentDropDecimals = 3;

// Decimals of the section charges in grams, on the screens as in the print.
constexpr int kChargeDecimals = 2;

QString ProgramFile(const QString& name)
{
    // When no file matches, the plain path is returned, so the read that follows fails and reports
    // the file by name.
    const QString path = AddBackslash(AppFolderPath()) + name;
    const QString found = FindFileNoCase(path);
    return found.isEmpty() ? path : found;
}

bool IsLine(const SectionRecord& r, const char* line)
{
    // The stored line name may be padded; it is compared trimmed and case-sensitive.
    return r.LineName.trimmed() == QLatin1String(line);
}

ResultsGrid MakeGrid(std::initializer_list<GridColumn> columns, int headerHeight)
{
    ResultsGrid g;
    g.Columns = QVector<GridColumn>(columns);
    g.HeaderHeight = headerHeight;
    return g;
}

// Row count of a grid of one line kind: (records − 1) / 2, at least `minimum`, and never
// fewer than the rows filled (a work file out of order may hold more of one kind).
int RowCountFor(int records, int minimum, int filled)
{
    // With 19 records and a minimum of 9: (19 − 1) / 2 = 9 rows; with 7 records, 3, raised to 9;
    // with 12 rows filled, 12.
    return std::max({(records - 1) / 2, minimum, filled});
}


QString PressureDropUnit(int capacityUnit)
{
    // A code outside 1 to 4 gives an empty unit, and PressureDropText then gives an empty text.
    switch (capacityUnit) {
    case 1:
    case 2: return QStringLiteral(" [ Kg/cm² ] ");
    case 3: return QStringLiteral(" [ KPa ] ");
    case 4: return QStringLiteral(" [ psi ] ");
    default: return QString();
    }
}

QString SubcoolingUnit(int evapUnit)
{
    switch (evapUnit) {
    case 1: return QStringLiteral(" [ °C ] ");
    case 2: return QStringLiteral(" [ °F ] ");
    default: return QString();
    }
}

// The subcooling label. `value` is the subcooling in the condensing temperature's unit;
// the label names the evaporating temperature's unit, so a value whose unit differs is
// converted. Two decimals, as every worked-out difference of temperature is shown.
QString SubcoolingText(const ProjectState& st, double value)
{
    const QString unit = SubcoolingUnit(st.EvapTempUnit);
    // An empty unit (evaporating code not 1 or 2) gives an empty text, which Form_Load leaves
    // unshown.
    if (unit.isEmpty())
        return QString();
    // Any condensing code other than 2 counts as °C.
    const int from = st.CondTempUnit == 2 ? 2 : 1;
    // A subcooling of 5 in °C with a °F evaporating unit becomes 5·9/5 = 9, shown as 9.00.
    const QString shown = FormatFixed(DifferenceInUnit(value, from, st.EvapTempUnit), kDifferenceDecimals).trimmed();
    return QStringLiteral("NECESSARY MINIMUM < LIQUID SUBCOOLING > : ") + shown + unit;
}

QString PressureDropText(int capacityUnit, const QString& value)
{
    const QString unit = PressureDropUnit(capacityUnit);
    if (unit.isEmpty())
        return QString();
    return QStringLiteral("TOTAL PRESSURE DROP IN NETWORK : ") + value.trimmed() + unit;
}

QVector<GridColumn> LiquidBaseColumns(int nameWidth)
{
    // The first three columns of both liquid grids; only the name column's width differs, 10 with
    // hammer and 12 without.
    return {{{QStringLiteral("SECTION"), QStringLiteral("NAME")}, nameWidth},
            {{QStringLiteral("LENGTH"), QStringLiteral("[ m ]")}, 9},
            {{QStringLiteral("Riser's"), QStringLiteral("LENGTH"), QStringLiteral("[ m ]")}, 9}};
}

} // namespace

// ---- Units and numbers ------------------------------------------------------------------

QString TemperatureUnitLabel(int code)
{
    // Only codes 1 and 2 have a label; any other code gives an empty text.
    switch (code) {
    case 1: return QStringLiteral("[ °C ]");
    case 2: return QStringLiteral("[ °F ]");
    default: return QString();
    }
}

QString CapacityUnitLabel(int code)
{
    switch (code) {
    case 1: return QStringLiteral("[ RT ]");
    case 2: return QStringLiteral("[ Kcal/h ]");
    case 3: return QStringLiteral("[ Kw ]");
    case 4: return QStringLiteral("[ Btu/h ]");
    default: return QString();
    }
}

double RoundHalfUp(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    // floor(x·10^d + 0.5): 0.125 to two decimals gives floor(13)/100 = 0.13, and −0.125 gives
    // floor(−12)/100 = −0.12, so halves go up.
    return std::floor(value * f + 0.5) / f;
}

QString FormatFixed(double value, int decimals)
{
    // Rounded half up first: the grouped text then shows the rounded value as it is.
    return FormatGrouped(RoundHalfUp(value, decimals), decimals);
}

namespace {

// The fewest decimals that read back as the same number; the decimal point made the
// program's decimal character.
template <typename T>
QString ShortestFixed(T value, int maxDecimals)
{
    // The text with every allowed decimal is kept when no shorter one reads back equal.
    QString s = QString::number(double(value), 'f', maxDecimals);
    // Decimals are tried from 0 up, and the first text that reads back to the same value in T's
    // precision wins: 0.1f fails at 0 decimals ("0") and succeeds at 1 ("0.1").
    for (int d = 0; d <= maxDecimals; ++d) {
        const QString t = QString::number(double(value), 'f', d);
        if (T(t.toDouble()) == value) {
            s = t;
            break;
        }
    }
    // A "-0" text is shown as 0.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    // The separator becomes the program's decimal character after the read-back test, which needs
    // a '.'.
    s.replace(QLatin1Char('.'), QChar(Separators().DecimalChar));
    return s;
}

} // namespace

QString NumberCellText(double value)
{
    return ShortestFixed<double>(value, 15);
}

QString NumberCellText(float value)
{
    // Compared in float, so a value read from a record as float shows its shortest float text, not
    // the long expansion of the double.
    return ShortestFixed<float>(value, 9);
}

QString ChargeCellText(double grams)
{
    // Two decimals on every row, grouped, as the results print writes the column.
    return FormatFixed(grams, kChargeDecimals).trimmed();
}

double KelvinInUnit(double kelvin, int code)
{
    // A difference, not a temperature: no offset, and a kelvin step is 9/5 in °F, so 0.5 K becomes
    // 0.9; every other code leaves the value as it is.
    return code == 2 ? kelvin * 9.0 / 5.0 : kelvin;
}

double DifferenceInUnit(double value, int fromCode, int toCode)
{
    // Only code 2 counts as °F; any other code is treated as °C.
    const bool fromF = fromCode == 2, toF = toCode == 2;
    if (fromF == toF)
        return value;
    return toF ? value * 9.0 / 5.0 : value * 5.0 / 9.0;
}

// ---- One section ----------------------------------------------------------------------------

SectionFigures SectionFiguresOf(const SectionRecord& rec)
{
    SectionFigures f;
    f.Name = rec.SectionName.trimmed();
    f.Length = rec.Length;
    f.RiserLength = rec.RiserLength;
    f.Tube = rec.NomiDiameter.trimmed();
    f.RiserTube = rec.RiserNomiDiameter.trimmed();
    f.SecondRiserTube = rec.SecondRiserNomi.trimmed();
    // The charge is rounded to two decimals here, the same rounding ChargeCellText applies when it
    // shows it.
    f.Charge = RoundHalfUp(double(rec.KryonWeight), kChargeDecimals);
    return f;
}

QString RiserCellText(const SectionFigures& f)
{
    // A second riser tube is joined to the first with " + "; without one only the first shows.
    return f.SecondRiserTube.isEmpty() ? f.RiserTube : f.RiserTube + QStringLiteral(" + ") + f.SecondRiserTube;
}

// ---- Blocks -------------------------------------------------------------------------------

HeaderBlock MakeHeaderBlock(const ProjectState& st)
{
    HeaderBlock h;
    h.Caption = st.ProjectTitle.trimmed();
    h.Refrigerant = st.RefrigerantName.trimmed();
    h.EvapTemp = st.EvapTemperatureText.trimmed();
    h.EvapUnit = TemperatureUnitLabel(st.EvapTempUnit);
    h.CondTemp = st.CondTemperatureText.trimmed();
    h.CondUnit = TemperatureUnitLabel(st.CondTempUnit);
    // The capacity text is parsed and shown again with one decimal and grouping.
    h.Capacity = FormatFixed(TextToNumber(st.DesignCapacityText), 1).trimmed();
    h.CapacityUnit = CapacityUnitLabel(st.CapacityUnit);
    h.Drop = FormatFixed(double(st.DesignTempDrop), kDifferenceDecimals).trimmed();
    h.DropUnit = TemperatureUnitLabel(st.TempDropUnit);
    h.PipeKind = st.PipeTypeTitle.trimmed();
    return h;
}

QString TotalChargeText(double grams)
{
    // Grams become kilograms with two decimals: 12345.6 g gives 12.3456, shown as 12.35.
    return QStringLiteral("TOTAL REFRIGERANT's QUANTITY IN NETWORK : ") + FormatFixed(grams / 1000.0, 2).trimmed()
        + QStringLiteral("  [ Kgr ]");
}

QString ResultsGrid::headerText(int c, QChar joiner) const
{
    // A column outside the grid has an empty header.
    if (c < 0 || c >= Columns.size())
        return QString();
    return Columns[c].HeaderPieces.join(joiner);
}

QString ResultsGrid::cell(int r, int c) const
{
    // Counts from 1; a row beyond Rows or a column beyond that row gives an empty cell.
    if (r < 1 || r > Rows.size() || c < 1 || c > Rows[r - 1].size())
        return QString();
    return Rows[r - 1][c - 1];
}

// ---- Files ----------------------------------------------------------------------------------

QString MissingFileMessage(const QString& fileName)
{
    return QStringLiteral("!! The file < %1 > is missing or incomplete : the results cannot be shown !!").arg(fileName);
}

bool ReadResultsWorkFile(QVector<SectionRecord>& work, QString* error)
{
    QVector<SectionRecord> recs;
    // Fewer than three records counts as incomplete, with the same message as a missing file.
    if (!ReadSectionFile(ProgramFile(kWorkFile), recs) || recs.size() < 3) {
        if (error)
            *error = MissingFileMessage(kWorkFile);
        return false;
    }
    // work is assigned only on success, so a failure leaves the caller's vector as it was.
    work = recs;
    return true;
}

bool ReadHammerFile(int needed, QVector<SectionRecord>& hammer, QString* error)
{
    QVector<SectionRecord> recs;
    const QString path = ProgramFile(kHammerFile);
    // Only the records of the work file's length count; a longer file keeps old records
    // after them, which are not read.
    const qint64 length = QFileInfo(path).size();
    // The file must exist and be at least needed whole records long.
    bool ok = QFileInfo::exists(path) && length >= qint64(needed) * SectionRecord::Size;
    if (ok) {
        RegularFile f(path);
        ok = f.open(QIODevice::ReadOnly);
        if (ok) {
            const QByteArray data = f.read(qint64(needed) * SectionRecord::Size);
            // A short read also fails, even after the size check passed.
            ok = data.size() == qint64(needed) * SectionRecord::Size;
            for (int i = 0; ok && i < needed; ++i)
                recs << SectionRecord::fromBytes(data.constData() + qsizetype(i) * SectionRecord::Size);
        }
    }
    if (!ok) {
        if (error)
            *error = MissingFileMessage(kHammerFile);
        return false;
    }
    hammer = recs;
    return true;
}

bool ReadOldGeneralsFile(QStringList& items, QString* error)
{
    QVector<QStringList> lines;
    QStringList out;
    // Items are taken across lines in order, up to three; a file that cannot be read or has fewer
    // than three items fails.
    if (ReadSeqFile(ProgramFile(kOldGenerals), lines))
        for (const QStringList& l : lines)
            for (const QString& item : l)
                if (out.size() < 3)
                    out << item;
    if (out.size() < 3) {
        if (error)
            *error = MissingFileMessage(kOldGenerals);
        return false;
    }
    items = out;
    return true;
}

bool ReadTubeTableTitle(int pipeFileNumber, QString& title)
{
    // The title is the PipeType of the table's first record; with no file or a short first record
    // it returns false and title is not set.
    const QString path = FindFileNoCase(AddBackslash(AppFolderPath()) + TubeTableFileName(pipeFileNumber));
    if (path.isEmpty())
        return false;
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray rec = f.read(TubeRecord::Size);
    if (rec.size() != TubeRecord::Size)
        return false;
    title = TubeRecord::fromBytes(rec.constData()).PipeType.trimmed();
    return true;
}

QVector<TubeRecord> ReadProjectTubes(int pipeFileNumber)
{
    QVector<TubeRecord> tubes;
    // The vector is empty when the table cannot be found.
    const QString path = FindFileNoCase(AddBackslash(AppFolderPath()) + TubeTableFileName(pipeFileNumber));
    if (!path.isEmpty())
        ReadTubeTable(path, tubes);
    return tubes;
}

// ---- Suction --------------------------------------------------------------------------------

SuctionResults SuctionRows(const ProjectState& stIn, const QVector<SectionRecord>& work, const QString& tubeTitle)
{
    SuctionResults out;
    // Any non-zero air-cooler mark counts, as on every other road of the program.
    QVector<float> coolers;
    // Capacity is the sum of the capacities of the SUCTION records marked as air coolers.
    for (const SectionRecord& r : work)
        if (IsLine(r, "SUCTION") && r.isAirCooler())
            coolers << r.Capacity;
    const float capacity = SumAsTyped(coolers); // as the user adds them
    // A copy of the state carries the summed capacity and the tube title into MakeHeaderBlock; the
    // caller's state is not changed, and the values are also returned in out.
    ProjectState st = stIn;
    st.DesignCapacity = capacity;
    st.DesignCapacityText = NumberToText(capacity);
    // A blank tube title keeps the project's own.
    if (!tubeTitle.trimmed().isEmpty())
        st.PipeTypeTitle = tubeTitle.trimmed();
    out.DesignCapacity = st.DesignCapacity;
    out.DesignCapacityText = st.DesignCapacityText;
    out.PipeTypeTitle = st.PipeTypeTitle;
    out.Header = MakeHeaderBlock(st);
    out.TotalCharge = TotalChargeText(double(st.NetworkWeight));
    // The penalty is worked out in kelvin; the label names the design drop's unit.
    const float penalty = float(KelvinInUnit(double(st.NetworkPenalty), st.TempDropUnit));
    // Three decimals: 0.2705 K with a °F drop unit becomes 0.4869, shown as 0.487.
    out.Drop = QStringLiteral("TOTAL EQUIVALENT TEMPERATURE < DROP > : ")
        + FormatFixed(double(penalty), kEquivalentDropDecimals).trimmed() + QStringLiteral("  ")
        + TemperatureUnitLabel(st.TempDropUnit);

    // Widths are in grid characters, which ShowGrid turns into pixels; 35 is the floor of the
    // header row's height.
    out.Grid = MakeGrid({{{QStringLiteral("SECTION"), QStringLiteral("NAME")}, 9},
                         {{QStringLiteral("LENGTH"), QStringLiteral("[ m ]")}, 9},
                         {{QStringLiteral("Riser's"), QStringLiteral("LENGTH"), QStringLiteral("[ m ]")}, 9},
                         {{QStringLiteral("SECTION"), QStringLiteral("DIAMETER")}, 10},
                         {{QStringLiteral("1st Riser's"), QStringLiteral("DIAMETER")}, 10},
                         {{QStringLiteral("REFRIGERANT"), QStringLiteral("WEIGHT"), QStringLiteral("[ gr ]")}, 12}},
                        35);
    for (const SectionRecord& r : work) {
        if (!IsLine(r, "SUCTION"))
            continue;
        const SectionFigures f = SectionFiguresOf(r);
        // Each SUCTION record makes one row, in file order.
        out.Grid.Rows << QStringList{f.Name, NumberCellText(f.Length), NumberCellText(f.RiserLength),
                                     f.Tube, RiserCellText(f),     ChargeCellText(f.Charge)};
        // A riser inner diameter set on any suction section turns on the partial-load button.
        if (r.RiserInDiameter != 0)
            out.PartialButton = true;
    }
    // At least 9 rows.
    out.Grid.RowCount = RowCountFor(int(work.size()), 9, int(out.Grid.Rows.size()));
    return out;
}

bool LoadSuctionResults(const ProjectState& st, SuctionResults& out, QString* error)
{
    QVector<SectionRecord> work;
    if (!ReadResultsWorkFile(work, error))
        return false;
    QString title;
    // A missing tube table leaves the title empty, so the project's own title stays.
    if (!ReadTubeTableTitle(st.PipeFileNumber, title))
        title.clear();
    out = SuctionRows(st, work, title);
    return true;
}

// ---- Discharge ------------------------------------------------------------------------------

double DischargeUsedDrop(double designDrop, int dropUnit, double avaiTempKelvin)
{
    // Design drop less the difference still available, in the design drop's unit: a design drop of
    // 1.0 °C with 0.27 K left gives 0.73.
    return designDrop - KelvinInUnit(avaiTempKelvin, dropUnit);
}

int FindDischargeRecord(const QVector<SectionRecord>& work)
{
    // The discharge record is looked for first in the middle of the file (index 9 of 19 records),
    // then anywhere; the result is -1 when there is none.
    const int s = int(work.size()) / 2;
    if (s < work.size() && IsLine(work[s], "DISCHARGE"))
        return s;
    for (int i = 0; i < work.size(); ++i)
        if (IsLine(work[i], "DISCHARGE"))
            return i;
    return -1;
}

QString CondenserReceiverSize(const QString& stored, const QVector<SectionRecord>& work, const QVector<TubeRecord>& tubes)
{
    // A stored size wins; otherwise the size is worked out from the first LIQUID record's volume
    // flow against the tube table.
    if (!stored.trimmed().isEmpty())
        return stored.trimmed();
    for (const SectionRecord& r : work) {
        if (!IsLine(r, "LIQUID"))
            continue;
        // No flow (a project whose results were dropped, or never worked out): no size.
        if (!(r.VolumeFlow > 0))
            return QString();
        // A negative index means no tube fits, and no size is shown.
        const int t = CondenserReceiverTube(tubes, CondenserReceiverArea(r.VolumeFlow));
        return t < 0 ? QString() : tubes[t].NomiDiameter.trimmed();
    }
    return QString();
}

DischargeResults DischargeRows(const ProjectState& st, const QVector<SectionRecord>& work,
                               const QVector<TubeRecord>& tubes)
{
    DischargeResults out;
    out.Header = MakeHeaderBlock(st);
    out.TotalCharge = TotalChargeText(double(st.NetworkWeight));
    out.Grid = MakeGrid({{{QStringLiteral("SECTION"), QStringLiteral("NAME")}, 12},
                         {{QStringLiteral("LENGTH"), QStringLiteral("[ m ]")}, 10},
                         {{QStringLiteral("Riser's"), QStringLiteral("LENGTH"), QStringLiteral("[ m ]")}, 9},
                         {{QStringLiteral("SECTION"), QStringLiteral("DIAMETER")}, 11},
                         {{QStringLiteral("REFRIGERANT"), QStringLiteral("WEIGHT"), QStringLiteral("[ gr ]")}, 12}},
                        35);
    // One row, the discharge section; it stays empty when there is no such record.
    out.Grid.RowCount = 1;
    out.DischargeIndex = FindDischargeRecord(work);
    QString dropValue;
    QString stored;
    if (out.DischargeIndex >= 0) {
        const SectionRecord& d = work[out.DischargeIndex];
        const SectionFigures f = SectionFiguresOf(d);
        out.Grid.Rows << QStringList{f.Name, NumberCellText(f.Length), NumberCellText(f.RiserLength), f.Tube,
                                     ChargeCellText(f.Charge)};
        // The drop left is in kelvin: into the design drop's unit before the difference.
        const double used = DischargeUsedDrop(double(st.DesignTempDrop), st.TempDropUnit, double(d.AvaiTemp));
        dropValue = FormatFixed(used, kDifferenceDecimals).trimmed();
        stored = d.CondRecNomi;
    }
    // Without a discharge record the value is empty but the label text is still built.
    out.Drop = QStringLiteral("TOTAL EQUIVALENT TEMPERATURE < DROP > : ") + dropValue + QLatin1Char(' ')
        + TemperatureUnitLabel(st.TempDropUnit);
    out.CondRecNomi = CondenserReceiverSize(stored, work, tubes);
    out.CondRec = QStringLiteral("LIQUID Line, BETWEEN Condenser AND Receiver : ") + out.CondRecNomi;
    return out;
}

bool LoadDischargeResults(const ProjectState& st, DischargeResults& out, QString* error)
{
    QVector<SectionRecord> work;
    if (!ReadResultsWorkFile(work, error))
        return false;
    QVector<TubeRecord> tubes;
    const int d = FindDischargeRecord(work);
    // The tube table is read only when the size must be worked out: there is no discharge record
    // or its stored size is blank.
    if (d < 0 || work[d].CondRecNomi.trimmed().isEmpty())
        tubes = ReadProjectTubes(st.PipeFileNumber);
    out = DischargeRows(st, work, tubes);
    return true;
}

// ---- Liquid -----------------------------------------------------------------------------------

qint16 HammerModeFor(const QString& refKind)
{
    // The four older refrigerant kinds give 0, which means no hammer sizing; any other kind, an
    // empty one included, gives -1.
    const QString k = refKind.trimmed();
    for (const char* older : {"R-22", "R-12", "R-707", "R-502"})
        if (k == QLatin1String(older))
            return 0;
    return -1;
}

LiquidResults HammerLiquidRows(const ProjectState& st, const QVector<SectionRecord>& work,
                               const QVector<SectionRecord>& hammer, const QStringList& oldGenerals)
{
    LiquidResults out;
    out.Header = MakeHeaderBlock(st);
    // value() gives an empty text for a missing item, though the reader requires three.
    const QString item1 = oldGenerals.value(0), item2 = oldGenerals.value(1), item3 = oldGenerals.value(2);
    // The total charge is taken as the file writes it, not formatted here.
    out.TotalCharge = QStringLiteral("TOTAL REFRIGERANT's QUANTITY IN NETWORK : ") + item1.trimmed()
        + QStringLiteral("  [ Kgr ]");
    out.Drop = PressureDropText(st.CapacityUnit, item2);
    // The third item is parsed from its text and converted by SubcoolingText.
    out.Subcooling = SubcoolingText(st, TextToNumber(item3));

    QVector<GridColumn> cols = LiquidBaseColumns(10);
    cols << GridColumn{{QStringLiteral("SECTION"), QStringLiteral("DIAMETER"), QStringLiteral("WITHOUT TAKING"),
                        QStringLiteral("INTO ACCOUNT"), QStringLiteral("LIQUID HAMMER")},
                       12}
         << GridColumn{{QStringLiteral("REFRIGERANT"), QStringLiteral("WEIGHT"), QStringLiteral("[ gr ]"),
                        QStringLiteral("WITHOUT TAKING"), QStringLiteral("INTO ACCOUNT"), QStringLiteral("LIQUID HAMMER")},
                       13}
         << GridColumn{{QStringLiteral("SECTION"), QStringLiteral("DIAMETER"), QStringLiteral("TAKING"),
                        QStringLiteral("INTO ACCOUNT"), QStringLiteral("LIQUID HAMMER")},
                       12}
         << GridColumn{{QStringLiteral("REFRIGERANT"), QStringLiteral("WEIGHT"), QStringLiteral("[ gr ]"),
                        QStringLiteral("TAKING"), QStringLiteral("INTO ACCOUNT"), QStringLiteral("LIQUID HAMMER")},
                       12};
    out.Grid.Columns = cols;
    // A floor; ShowGrid raises it when the six-line headers need more in the grid's font.
    out.Grid.HeaderHeight = 75;
    for (int i = 0; i < work.size(); ++i) {
        const SectionRecord& w = work[i];
        if (!IsLine(w, "LIQUID"))
            continue;
        // The hammer file's record at the same index gives the sized tube and charge; past its end
        // the work record is used again, so both pairs of columns match.
        const SectionRecord h = i < hammer.size() ? hammer[i] : w;
        const SectionFigures f = SectionFiguresOf(w), g = SectionFiguresOf(h);
        out.Grid.Rows << QStringList{f.Name,   NumberCellText(f.Length), NumberCellText(f.RiserLength),
                                     f.Tube,   ChargeCellText(f.Charge), g.Tube,
                                     ChargeCellText(g.Charge)};
    }
    // At least 8 rows.
    out.Grid.RowCount = RowCountFor(int(work.size()), 8, int(out.Grid.Rows.size()));
    return out;
}

bool LoadHammerLiquidResults(const ProjectState& st, LiquidResults& out, QString* error)
{
    QStringList items;
    QVector<SectionRecord> work, hammer;
    // Reads in order and stops at the first failure with its message; the hammer file is checked
    // against the work file's record count.
    if (!ReadOldGeneralsFile(items, error) || !ReadResultsWorkFile(work, error)
        || !ReadHammerFile(int(work.size()), hammer, error))
        return false;
    out = HammerLiquidRows(st, work, hammer, items);
    return true;
}

LiquidResults OldLiquidRows(const ProjectState& st, const QVector<SectionRecord>& work)
{
    LiquidResults out;
    out.Header = MakeHeaderBlock(st);
    out.TotalCharge = TotalChargeText(double(st.NetworkWeight));
    // The same texts "OLDGENERALS.TMP" holds: drop in the unit of the capacity code.
    const QStringList totals = OldGeneralsTexts(st);
    out.Drop = PressureDropText(st.CapacityUnit, totals.value(1));
    // The subcooling comes from the project state here, not from a file.
    out.Subcooling = SubcoolingText(st, double(st.NetworkSubCooling));

    QVector<GridColumn> cols = LiquidBaseColumns(12);
    cols << GridColumn{{QStringLiteral("SECTION"), QStringLiteral("DIAMETER")}, 10}
         << GridColumn{{QStringLiteral("REFRIGERANT"), QStringLiteral("WEIGHT"), QStringLiteral("[ gr ]")}, 12};
    out.Grid.Columns = cols;
    out.Grid.HeaderHeight = 35;
    for (const SectionRecord& w : work) {
        if (!IsLine(w, "LIQUID"))
            continue;
        const SectionFigures f = SectionFiguresOf(w);
        out.Grid.Rows << QStringList{f.Name, NumberCellText(f.Length), NumberCellText(f.RiserLength), f.Tube,
                                     ChargeCellText(f.Charge)};
    }
    // At least 8 rows, as on the hammer screen.
    out.Grid.RowCount = RowCountFor(int(work.size()), 8, int(out.Grid.Rows.size()));
    return out;
}

bool LoadOldLiquidResults(const ProjectState& st, LiquidResults& out, QString* error)
{
    QVector<SectionRecord> work;
    if (!ReadResultsWorkFile(work, error))
        return false;
    out = OldLiquidRows(st, work);
    return true;
}

} // namespace results
