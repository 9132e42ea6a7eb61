#include "engine/risers.h"

#include "engine/calctables.h"
#include "engine/fittings.h"
#include "engine/oilminimum.h"
#include "engine/standardbores.h"
#include "engine/tubeselect.h"
#include "engine/units.h"
#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/tablecheck.h"
#include "project/tuberecord.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

struct SizeEntry {
    int code;
    const char* copper;
    const char* steel;
    int minColumn; // column of the minimum capacity (the drop is the next); 0 below 7/8
};

// In the order of the sizes.
const SizeEntry kSizes[] = {
    {14, "1/4", "1/4", 0},        {38, "3/8", "3/8", 0},          {12, "1/2", "1/2", 0},
    {58, "5/8", "5/8", 0},        {34, "3/4", "3/4", 0},          {78, "7/8", "3/4", 3},
    {118, "1 1/8", "1", 5},       {138, "1 3/8", "1 1/4", 7},     {158, "1 5/8", "1 1/2", 9},
    {218, "2 1/8", "2", 11},      {258, "2 5/8", "2 1/2", 13},    {318, "3 1/8", "3", 15},
    {358, "3 5/8", "4", 17},      {418, "4 1/8", "4", 19},        {518, "5 1/8", "5", 21},
    {618, "6 1/8", "6", 23},      {818, "8 1/8", "8", 25},
};

const SizeEntry* sizeOf(int code)
{
    for (const SizeEntry& s : kSizes)
        if (s.code == code)
            return &s;
    return nullptr;
}

// Rows of the recheck list: copper text (equal or contained), steel text (equal), code.
struct NominalEntry {
    const char* copper;
    const char* steel;
    int code;
};
const NominalEntry kNominals[] = {
    {"3/8", "3/8", 38},       {"1/2", "1/2", 12},       {"5/8", "5/8", 58},       {"3/4", "3/4", 34},
    {"7/8", "7/8", 78},       {"1 1/8", "1", 118},      {"1 3/8", "1 1/4", 138},  {"1 5/8", "1 1/2", 158},
    {"2 1/8", "2", 218},      {"2 5/8", "2 1/2", 258},  {"3 1/8", "3", 318},      {"3 5/8", "4", 358},
    {"4 1/8", "4", 418},      {"5 1/8", "5", 518},      {"6 1/8", "6", 618},      {"8 1/8", "8", 818},
};

// The code of a size text the sizing knows (a copper or a steel text), else 0.
int knownSizeCode(const QString& text)
{
    for (const NominalEntry& e : kNominals)
        if (text == QLatin1String(e.copper) || text == QLatin1String(e.steel))
            return e.code;
    return 0;
}

// The size whose standard bore is nearest `boreMm` (the larger of two as near); 14 when
// the bore is not above 0.
int riserCodeOfBore(double boreMm, bool steel)
{
    int best = 14;
    double bestGap = -1, bestBore = 0;
    if (!(boreMm > 0))
        return best;
    for (const SizeEntry& s : kSizes) {
        const double b = StandardBoreOf(QString::fromLatin1(steel ? s.steel : s.copper), steel);
        if (!(b > 0))
            continue;
        const double gap = std::fabs(b - boreMm);
        if (bestGap < 0 || gap < bestGap || (gap == bestGap && b > bestBore)) {
            best = s.code;
            bestGap = gap;
            bestBore = b;
        }
    }
    return best;
}

bool fail(ProjectState& st, QString* error, const QString& text)
{
    st.StatusCode = -1;
    if (error)
        *error = text;
    return false;
}

} // namespace

QString OilTableFileName(const QString& refrigerantName, int kind, bool copper)
{
    const QString name = refrigerantName.trimmed();
    if (name == QLatin1String("R-22")) {
        if (kind == 1)
            return copper ? QStringLiteral("MTOESVRC.022") : QStringLiteral("MTOESVRF.022");
        return copper ? QStringLiteral("MTOEDVRC.022") : QString();
    }
    // The suction tables hold suction-gas minimums: a hot-gas riser of any other
    // refrigerant is judged by the hot-gas velocity (HotGasRiserRule).
    if (kind != 1)
        return QString();
    if (name == QLatin1String("R-502"))
        return QStringLiteral("MTOESVRF.502");
    if (name == QLatin1String("R-717"))
        return QStringLiteral("MTOESVRF.717");
    if (name == QLatin1String("C-134a") || name == QLatin1String("R-134a"))
        return QStringLiteral("MTOESVRF.134");
    if (name == QLatin1String("R-404A"))
        return QStringLiteral("MTOESVRF.404");
    if (name == QLatin1String("R-507A"))
        return QStringLiteral("MTOESVRF.507");
    if (name == QLatin1String("R-410A"))
        return QStringLiteral("MTOESVRF.410");
    if (name == QLatin1String("R-407C"))
        return QStringLiteral("MTOESVRF.407");
    return QString();
}

bool OilTableOfSteelBores(const QString& fileName)
{
    return fileName == QLatin1String("MTOESVRF.022") || fileName == QLatin1String("MTOESVRF.717");
}

void LoadOilTable(const QString& path, const QString& fileName, OilEntrainmentTable& table)
{
    table = OilEntrainmentTable();
    table.FileName = fileName;
    RegularFile f(path);
    if (!f.exists()) {
        table.LoadError = QStringLiteral("The oil-return table \"%1\" is missing from the program folder.").arg(fileName);
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        table.LoadError = QStringLiteral("The oil-return table \"%1\" cannot be read: %2").arg(fileName, f.errorString());
        return;
    }
    // A table holds at most 9999 rows: a larger file is refused before it is read.
    if (f.size() > qint64(9999) * 104) {
        table.LoadError = QStringLiteral("The oil-return table \"%1\" is damaged: its length (%2 bytes) is more than "
                                         "the 9999 rows a table holds.")
                              .arg(fileName)
                              .arg(f.size());
        return;
    }
    const QByteArray data = f.readAll();
    if (data.isEmpty() || data.size() % 104 != 0) {
        table.LoadError = QStringLiteral("The oil-return table \"%1\" has a length of %2 bytes, which is not a "
                                         "whole number of 104-byte rows.")
                              .arg(fileName)
                              .arg(data.size());
        return;
    }
    for (int off = 0; off + 104 <= data.size(); off += 104) {
        std::array<float, 27> row{};
        for (int i = 1; i <= 26; ++i)
            row[i] = recordio::getSingle(data.constData() + off, 4 * (i - 1));
        if (const QString bad = CheckOilReturnRow(fileName, int(table.Rows.size()) + 1, &row[1], 26); !bad.isEmpty()) {
            table.Rows.clear();
            table.LoadError = bad;
            return;
        }
        table.Rows.append(row);
    }
}

bool OilRowAt(const OilEntrainmentTable& table, double T, int kind, std::array<float, 27>& row)
{
    const auto& rows = table.Rows;
    for (int i = rows.size() - 1; i >= 0; --i) {
        if (rows[i][2] > T)
            continue;
        row = rows[i];
        if (rows[i][2] == T || i == rows.size() - 1)
            return true;
        const auto& hi = rows[i + 1];
        const double span = double(hi[2]) - double(rows[i][2]);
        if (span <= 0)
            return true;
        const double frac = (T - rows[i][2]) / span;
        const int lastColumn = kind == 1 ? 26 : 24;
        for (int c = 3; c <= lastColumn; ++c)
            row[c] = static_cast<float>(rows[i][c] + (double(hi[c]) - rows[i][c]) * frac);
        return true;
    }
    return false;
}

int RiserSizeCode(double C, const std::array<float, 27>& row, int kind)
{
    const float c = static_cast<float>(C);
    for (int k = int(std::size(kSizes)) - 1; k >= 0; --k) {
        const SizeEntry& s = kSizes[k];
        if (s.minColumn == 0)
            break;
        if (s.code == 818 && kind != 1)
            continue;
        const float minimum = row[s.minColumn];
        if (minimum > 0 && c >= minimum)
            return s.code;
    }
    // Below the 7/8 size. Where the table gives the 7/8 minimum, a capacity under it does
    // not return oil in a 7/8 riser; only a table without it leaves the 1.1 TR limit.
    if (!(row[3] > 0) && c >= 1.1f)
        return 78;
    if (c >= 0.9f)
        return 34;
    if (c >= 0.6f)
        return 58;
    if (c > 0.3f)
        return 12;
    return 14;
}

int RiserCodeFromNominal(const QString& nominal)
{
    const QString t = nominal.trimmed();
    if (const int known = knownSizeCode(t))
        return known;
    int best = -1;
    int bestLength = 0;
    for (const NominalEntry& e : kNominals) {
        const QString c = QLatin1String(e.copper);
        if (ContainsWholeSize(t, c) && c.size() > bestLength) {
            best = e.code;
            bestLength = c.size();
        }
    }
    return best > 0 ? best : 14;
}

int RiserCodeFromNominal(const QString& nominal, const QVector<TubeRecord>& tubes)
{
    const QString t = nominal.trimmed();
    if (const int known = knownSizeCode(t))
        return known;
    // A size of another name: the size of the bore of the tube that carries it.
    for (const TubeRecord& tube : tubes)
        if (QStringView(tube.NomiDiameter).trimmed() == t)
            return riserCodeOfBore(tube.Indiameter, !IsCopperTubeSystem(tubes));
    return RiserCodeFromNominal(nominal);
}

QString RiserSizeText(int code, bool steel)
{
    const SizeEntry* s = sizeOf(code);
    if (!s)
        return QString();
    return QLatin1String(steel ? s->steel : s->copper);
}

int RiserTubeIndex(int code, const QVector<TubeRecord>& tubes)
{
    if (tubes.isEmpty())
        return -1;
    const bool steel = !IsCopperTubeSystem(tubes);
    // The tube of one size: one named by its text first, else one of another name (a
    // metric or renamed size) whose bore is nearest that size's.
    auto lookUp = [&](int sizeCode) -> int {
        const QString text = RiserSizeText(sizeCode, steel);
        for (int i = 0; i < tubes.size(); ++i)
            if (QStringView(tubes[i].NomiDiameter).trimmed() == text)
                return i;
        for (int i = 0; i < tubes.size(); ++i) {
            const QString own = tubes[i].NomiDiameter.trimmed();
            if (knownSizeCode(own) == 0 && RiserSizeText(riserCodeOfBore(tubes[i].Indiameter, steel), steel) == text)
                return i;
        }
        return -1;
    };
    int k = 0;
    while (k < int(std::size(kSizes)) && kSizes[k].code != code)
        ++k;
    if (k == int(std::size(kSizes)))
        return 0; // no size: the first tube
    // A size the table does not hold takes the next size up that it holds.
    int found = -1;
    for (; k < int(std::size(kSizes)) && found < 0; ++k)
        found = lookUp(kSizes[k].code);
    return found >= 0 ? found : int(tubes.size()) - 1;
}

QVector<int> RiserSizeCodes()
{
    QVector<int> codes;
    for (const SizeEntry& s : kSizes)
        codes.append(s.code);
    return codes;
}

bool FindRiserTube(int code, CalcRecord& rec, const ProjectState& st, const QVector<TubeRecord>& tubes)
{
    const int found = RiserTubeIndex(code, tubes);
    if (found < 0)
        return false;
    rec.RiserNomiDiameter = tubes[found].NomiDiameter;
    rec.RiserInDiameter = tubes[found].Indiameter;
    return true;
}

namespace {

// The riser sized: its own record (the riser's fitting counts), the section's own number
// and, for a suction riser, its row in the index table (-1 when not found).
struct RiserSource {
    const CalcRecord* Riser = nullptr;
    int Number = 0;
    int Row = -1; // 0-based index row
};

// A suction riser is the record of "DATAFILE.SLR" of the section's record number.
RiserSource FindRiserRecord(int kind, const CalcRecord& rec, const RiserContext& ctx)
{
    RiserSource source;
    source.Riser = &rec;
    source.Number = rec.ownNumber();
    if (kind == 1) {
        const int r = rec.RecordNumber;
        if (ctx.Suction && ctx.SuctionRisers && r >= 1 && r <= ctx.Suction->size()) {
            const qint16 number = (*ctx.Suction)[r - 1].RecordNumber;
            // The riser records are staged one per section in record order, numbered as
            // the sections: the search starts where the riser stands.
            const int staged = r - 1 < ctx.SuctionRisers->size() && (*ctx.SuctionRisers)[r - 1].RecordNumber == number
                    && (r == 1 || (*ctx.SuctionRisers)[r - 2].RecordNumber < number)
                ? r - 1
                : 0;
            for (int p = staged; p < ctx.SuctionRisers->size(); ++p) {
                if ((*ctx.SuctionRisers)[p].RecordNumber == number) {
                    source.Row = p;
                    source.Riser = &(*ctx.SuctionRisers)[p];
                    source.Number = source.Riser->ownNumber();
                    break;
                }
            }
        }
    }
    return source;
}

// The oil-return table of the kind was read whole and holds rows.
bool CheckOilTable(const OilEntrainmentTable& oil, QString& why)
{
    if (!oil.LoadError.isEmpty()) {
        why = oil.LoadError;
        return false;
    }
    if (oil.Rows.isEmpty()) {
        why = QStringLiteral("The oil-return table \"%1\" holds no rows.").arg(oil.FileName);
        return false;
    }
    return true;
}

// The capacity a suction riser carries at full load (TR): the capacity carried up to the
// section (index column 5, else the section's own).
bool RiserCapacityTr(int row, const CalcRecord& rec, const ProjectState& st, const RiserContext& ctx,
                     double& C, QString& why)
{
    const int sectionUnit = ctx.Units && ctx.Units->SectionUnit ? ctx.Units->SectionUnit : st.CapacityUnit;
    double carried = 0;
    if (ctx.Index && row >= 0 && row < ctx.Index->size() && (*ctx.Index)[row].size() >= 5
        && !QStringView((*ctx.Index)[row][4]).trimmed().isEmpty())
        carried = CalcTextToNumber((*ctx.Index)[row][4]);
    else if (ctx.Suction && rec.RecordNumber >= 1 && rec.RecordNumber <= ctx.Suction->size())
        carried = (*ctx.Suction)[rec.RecordNumber - 1].Capacity;
    else
        carried = rec.Capacity;
    if (!CapacityToTr(carried, sectionUnit, C)) {
        why = CapacityUnitMessage(sectionUnit);
        return false;
    }
    return true;
}

QString MissingMinimumMessage(const OilEntrainmentTable& oil, int column, int code, double T, const CalcTables& tables)
{
    return QStringLiteral("The oil-return table \"%1\" holds no minimum capacity (column V%2) for the riser size %3 "
                          "at %4 °F.")
        .arg(oil.FileName)
        .arg(column)
        .arg(RiserSizeText(code, !IsCopperTubeSystem(tables.Tubes)))
        .arg(T);
}

// The table must give the minimum capacity of a size over 7/8 that a riser takes; a row
// without the 7/8 minimum has the 1.1 TR limit for that size instead (RiserSizeCode).
bool HasMinimum(int code, const std::array<float, 27>& values, int& missingColumn)
{
    const SizeEntry* size = sizeOf(code);
    if (size && size->minColumn > 0 && code != 78 && !(values[size->minColumn] > 0)) {
        missingColumn = size->minColumn;
        return false;
    }
    return true;
}

// The section that follows is sized against what the riser left.
void LowerBudgetByRiser(float D, float& budget, CalcRecord& rec)
{
    budget = static_cast<float>(double(budget) - D);
    rec.PresDrop = D;
    rec.AvaiTemp = budget;
}

// The riser's own fittings and height as a straight tube record carrying `volumeFlow`.
CalcRecord RiserAsTube(const CalcRecord& riserFittings, float height, float volumeFlow)
{
    CalcRecord r;
    for (int i = 0; i < 12; ++i)
        r.fitting(i) = riserFittings.fitting(i);
    r.OtherEquim = riserFittings.OtherEquim;
    r.Othermm = riserFittings.Othermm;
    r.Length = height;
    r.RiserLength = 0;
    r.VolumeFlow = volumeFlow;
    return r;
}

// A suction riser whose oil return cannot be checked (no minimum capacities for the
// refrigerant, or the temperature lies below them) is a plain tube of its section: in a
// recheck (RecheckKeepsTube) the tube of ctx.RecheckNominal; before the section has its tube, the table's largest,
// whose small drop leaves the section its budget, so that the section's tube comes out
// narrower and the sizing gives the riser that tube (a recheck). Its drop is counted as any
// riser's.
bool sizeWithoutOilCheck(CalcRecord& rec, ProjectState& st, const RiserContext& ctx, const RiserSource& source,
                         QString* error)
{
    const CalcTables& tables = *ctx.Tables;
    st.CurrentRecord = static_cast<qint16>(source.Number);
    int tube = int(tables.Tubes.size()) - 1;
    if (ctx.RecheckMode == RecheckKeepsTube) {
        const QString wanted = ctx.RecheckNominal.trimmed();
        tube = -1;
        for (int i = 0; i < tables.Tubes.size() && tube < 0; ++i)
            if (QStringView(tables.Tubes[i].NomiDiameter).trimmed() == wanted)
                tube = i;
        if (tube < 0)
            tube = tables.riserTubeOfSize(RiserCodeFromNominal(wanted, tables.Tubes));
    }
    if (tube < 0)
        return fail(st, error, QStringLiteral("The tube table \"%1\" holds no tube.").arg(tables.TubeFile));
    rec.RiserNomiDiameter = tables.Tubes[tube].NomiDiameter;
    rec.RiserInDiameter = tables.Tubes[tube].Indiameter;
    float D = 0;
    QString why;
    if (!RiserDropOf(1, *source.Riser, rec.RiserLength, rec.VolumeFlow, tables.Tubes[tube], st, tables, D, &why))
        return fail(st, error, why);
    LowerBudgetByRiser(D, *ctx.DropBudget, rec);
    return true;
}

} // namespace

double FahrenheitOf(double celsius)
{
    return celsius * 9.0 / 5.0 + 32.0;
}

int RiserSizeRank(int code)
{
    for (int k = 0; k < int(std::size(kSizes)); ++k)
        if (kSizes[k].code == code)
            return k;
    return -1;
}

bool RiserReturnsOil(int code, double C, const std::array<float, 27>& row, int kind)
{
    // A 1/4 (and a 3/8) has no limit of its own: it is said to lift the oil only where the 1/2
    // does, which takes more; RiserSizeCode's 1/4 is no size lifting, the fallback.
    const int lifting = RiserSizeCode(C, row, kind);
    return lifting != 14 && RiserSizeRank(code) >= 0 && RiserSizeRank(code) <= RiserSizeRank(lifting);
}

double RiserOilMinimumTr(int code, const std::array<float, 27>& row)
{
    const SizeEntry* s = sizeOf(code);
    if (s && s->minColumn > 0)
        return code == 78 && !(row[3] > 0) ? 1.1 : double(row[s->minColumn]);
    switch (code) {
    case 34: return 0.9;
    case 58: return 0.6;
    case 12: return 0.3;
    default: return 0;
    }
}

namespace {

// A suction riser below 7/8 (copper or steel) is judged by the bore of its own tube.
bool judgedByOwnBore(int kind, const CalcTables& tables)
{
    return kind == 1 && !tables.Tubes.isEmpty();
}

// The minimum (TR) of a riser of size `code`: the row's first size minimum carried over from
// the bore of that size's tube to the bore of the tube `code` takes, by the minimum riser
// velocity of each (the rest of the cell, gas density and refrigerating effect, is the row's
// own). 0 when the row holds no minimum or a tube has no bore.
double minimumOfOwnBore(int code, const std::array<float, 27>& row, const CalcTables& tables)
{
    const SizeEntry* reference = nullptr;
    for (const SizeEntry& s : kSizes) {
        if (s.minColumn > 0 && row[s.minColumn] > 0) {
            reference = &s;
            break;
        }
    }
    if (!reference)
        return 0;
    const int own = tables.riserTubeOfSize(code), ref = tables.riserTubeOfSize(reference->code);
    if (own < 0 || ref < 0)
        return 0;
    const double b = tables.Tubes[own].Indiameter, r = tables.Tubes[ref].Indiameter;
    if (!(b > 0) || !(r > 0))
        return 0;
    const auto lift = [](double boreMm) { return SuctionRiserMinimumVelocity(boreMm) * boreMm * boreMm; };
    return double(row[reference->minColumn]) * lift(b) / lift(r);
}

// The row's own minimum for the sizes it has a column for, else (below 7/8, or a 7/8 the row
// has none for) the minimum of the size's own bore.
double ownBoreMinimumTr(const SizeEntry& s, const std::array<float, 27>& row, const CalcTables& tables)
{
    if (s.minColumn > 0 && row[s.minColumn] > 0)
        return row[s.minColumn];
    if (s.minColumn > 0 && s.code != 78)
        return 0;
    return minimumOfOwnBore(s.code, row, tables);
}

} // namespace

int RiserSizeCode(double C, const std::array<float, 27>& row, int kind, const CalcTables& tables)
{
    const int byTable = RiserSizeCode(C, row, kind);
    if (!judgedByOwnBore(kind, tables))
        return byTable;
    const SizeEntry* size = sizeOf(byTable);
    if (size && size->minColumn > 0 && row[size->minColumn] > 0)
        return byTable;
    const float c = static_cast<float>(C);
    bool anyMinimum = false;
    for (int k = RiserSizeRank(78); k >= 0; --k) {
        const float minimum = static_cast<float>(ownBoreMinimumTr(kSizes[k], row, tables));
        anyMinimum = anyMinimum || minimum > 0;
        if (minimum > 0 && c >= minimum)
            return kSizes[k].code;
    }
    return anyMinimum ? kSizes[0].code : byTable;
}

bool RiserReturnsOil(int code, double C, const std::array<float, 27>& row, int kind, const CalcTables& tables)
{
    if (!judgedByOwnBore(kind, tables))
        return RiserReturnsOil(code, C, row, kind);
    const SizeEntry* s = sizeOf(code);
    if (!s)
        return false;
    // Against the size's own minimum, never by its place among the sizes: the narrowest tube
    // lifts nothing below its minimum either.
    const float minimum = static_cast<float>(ownBoreMinimumTr(*s, row, tables));
    if (minimum > 0)
        return static_cast<float>(C) >= minimum;
    if (s->minColumn > 0 && code != 78)
        return false; // the row holds no minimum for the size
    return RiserReturnsOil(code, C, row, kind); // no minimum to carry over: the table's limits
}

double RiserOilMinimumTr(int code, const std::array<float, 27>& row, const CalcTables& tables)
{
    const SizeEntry* s = sizeOf(code);
    if (s && judgedByOwnBore(1, tables) && RiserSizeRank(code) <= RiserSizeRank(78))
        if (const double own = ownBoreMinimumTr(*s, row, tables); own > 0)
            return own;
    return RiserOilMinimumTr(code, row);
}

bool RiserDropOf(int kind, const CalcRecord& riserFittings, float height, float volumeFlow, const TubeRecord& tube,
                 const ProjectState& st, const CalcTables& tables, float& drop, QString* error)
{
    TubeTrial trial;
    if (!EvaluateTube(kind, RiserAsTube(riserFittings, height, volumeFlow), tube, st, tables, trial, error))
        return false;
    drop = trial.Drop;
    return true;
}

bool ParallelRiserDrop(int kind, const CalcRecord& riserFittings, float height, float volumeFlow,
                       const TubeRecord& first, const TubeRecord& second, const ProjectState& st,
                       const CalcTables& tables, ParallelRisers& out, QString* error)
{
    // The share of the first tube where both lose the same: its drop grows with its share
    // and the second's falls, so the two meet once.
    double lo = 0, hi = 1;
    float d1 = 0, d2 = 0;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        if (!RiserDropOf(kind, riserFittings, height, float(volumeFlow * mid), first, st, tables, d1, error)
            || !RiserDropOf(kind, riserFittings, height, float(volumeFlow * (1 - mid)), second, st, tables, d2, error))
            return false;
        if (d1 > d2)
            hi = mid;
        else
            lo = mid;
    }
    out.FirstShare = (lo + hi) / 2;
    if (!RiserDropOf(kind, riserFittings, height, float(volumeFlow * out.FirstShare), first, st, tables, d1, error)
        || !RiserDropOf(kind, riserFittings, height, float(volumeFlow * (1 - out.FirstShare)), second, st, tables, d2,
                        error))
        return false;
    out.Drop = std::max(d1, d2);
    return true;
}

bool SizeRiser(int kind, CalcRecord& rec, ProjectState& st, const RiserContext& ctx, QString* error)
{
    if (rec.RiserLength == 0)
        return true;
    if (!ctx.Tables)
        return fail(st, error, QStringLiteral("The riser of section %1 cannot be sized: no tables are loaded.")
                                   .arg(rec.SectionName.trimmed()));
    if (!ctx.DropBudget)
        return fail(st, error, QStringLiteral("The riser of section %1 cannot be sized: no drop budget is given.")
                                   .arg(rec.SectionName.trimmed()));
    if (kind != 1) // sized with its line: HotGasRiserBeside
        return fail(st, error, QStringLiteral("The hot-gas riser of section %1 is sized with its discharge line.")
                                   .arg(rec.SectionName.trimmed()));
    const CalcTables& tables = *ctx.Tables;
    const RiserSource source = FindRiserRecord(kind, rec, ctx);

    const OilEntrainmentTable& oil = tables.SuctionOil;
    if (oil.FileName.isEmpty()) // the refrigerant has no table
        return sizeWithoutOilCheck(rec, st, ctx, source, error);
    QString why;
    if (!CheckOilTable(oil, why))
        return fail(st, error, why);

    const double T = FahrenheitOf(st.EvapTemperature);
    double C = 0;
    if (!RiserCapacityTr(source.Row, rec, st, ctx, C, why))
        return fail(st, error, why);
    st.CurrentRecord = static_cast<qint16>(source.Number);

    std::array<float, 27> values{};
    if (!OilRowAt(oil, T, kind, values)) // below the first row of the table
        return sizeWithoutOilCheck(rec, st, ctx, source, error);

    int code = ctx.RecheckMode == RecheckKeepsTube ? RiserCodeFromNominal(ctx.RecheckNominal, tables.Tubes) : RiserSizeCode(C, values, kind, tables);
    int missingColumn = 0;
    if (!HasMinimum(code, values, missingColumn))
        return fail(st, error, MissingMinimumMessage(oil, missingColumn, code, T, tables));
    // Where no size lifts the oil at full load RiserSizeCode gives the narrowest size.
    const bool sized = ctx.RecheckMode != RecheckKeepsTube;
    bool liftsNothing = sized && !RiserReturnsOil(code, C, values, kind, tables);
    // An air cooler's riser with a partial load: the largest size that still returns the
    // oil at the partial load, never larger than the full-load riser.
    const bool partial = sized && ctx.PartialRatio > 0 && rec.AeroCooler != 0;
    std::array<float, 27> partialValues{};
    if (partial && OilRowAt(oil, FahrenheitOf(ctx.PartialEvapTempC), kind, partialValues)) {
        const int atPartial = RiserSizeCode(C * ctx.PartialRatio, partialValues, kind, tables);
        if (RiserSizeRank(atPartial) < RiserSizeRank(code))
            code = atPartial;
        liftsNothing = liftsNothing || !RiserReturnsOil(code, C * ctx.PartialRatio, partialValues, kind, tables);
    }

    const int riserTube = tables.riserTubeOfSize(code);
    if (riserTube < 0)
        return fail(st, error, QStringLiteral("The tube table \"%1\" holds no tube.").arg(tables.TubeFile));
    if (liftsNothing && ctx.OilNotAssured)
        *ctx.OilNotAssured = true;
    rec.RiserNomiDiameter = tables.Tubes[riserTube].NomiDiameter;
    rec.RiserInDiameter = tables.Tubes[riserTube].Indiameter;
    // Its drop: Darcy–Weisbach for its own tube and the section's flow at full load, over its
    // height and its own fittings.
    float D = 0;
    if (!RiserDropOf(kind, *source.Riser, rec.RiserLength, rec.VolumeFlow, tables.Tubes[riserTube], st, tables, D,
                     &why))
        return fail(st, error, why);
    LowerBudgetByRiser(D, *ctx.DropBudget, rec);
    return true;
}

bool RiserLiftShortfallOf(const CalcRecord& rec, bool paired, ProjectState& st, const RiserContext& ctx,
                          RiserShortfall& out, QString* error)
{
    out = RiserShortfall();
    if (rec.RiserLength == 0 || rec.AeroCooler == 0 || !ctx.Tables || !(rec.RiserInDiameter > 0))
        return true;
    const CalcTables& tables = *ctx.Tables;
    const OilEntrainmentTable& oil = tables.SuctionOil;
    QString why;
    if (oil.FileName.isEmpty())
        return true;
    if (!CheckOilTable(oil, why))
        return fail(st, error, why);
    const RiserSource source = FindRiserRecord(1, rec, ctx);
    double C = 0;
    if (!RiserCapacityTr(source.Row, rec, st, ctx, C, why))
        return fail(st, error, why);
    const int code = RiserCodeFromNominal(rec.RiserNomiDiameter, tables.Tubes);
    std::array<float, 27> values{};
    if (!paired && OilRowAt(oil, FahrenheitOf(st.EvapTemperature), 1, values)
        && !RiserReturnsOil(code, C, values, 1, tables)) {
        out.AtFullLoad = true;
        out.LoadTr = C;
        out.LeastTr = RiserOilMinimumTr(code, values, tables);
        return true;
    }
    if (ctx.PartialRatio > 0 && OilRowAt(oil, FahrenheitOf(ctx.PartialEvapTempC), 1, values)
        && !RiserReturnsOil(code, C * ctx.PartialRatio, values, 1, tables)) {
        out.AtPartialLoad = true;
        out.LoadTr = C * ctx.PartialRatio;
        out.LeastTr = RiserOilMinimumTr(code, values, tables);
    }
    return true;
}

double BoreArea(double insideMm)
{
    return insideMm * insideMm * 3.141592654 / 4.0;
}

PairAim PartialLoadPairAim(float fullInside, float fullSecondInside, float smallInside, double fullDrop,
                           double routeLeft)
{
    PairAim aim;
    aim.Area = BoreArea(fullInside) + BoreArea(fullSecondInside) - BoreArea(smallInside);
    aim.Allowed = static_cast<float>(fullDrop + std::clamp(routeLeft, 0.0, 0.05 * fullDrop));
    return aim;
}

bool SizeSecondRiser(const CalcRecord& rec, ProjectState& st, const RiserContext& ctx, float allowedDrop,
                     SecondRiser& out, QString* error, double targetArea, float widestInside)
{
    out = SecondRiser();
    if (rec.RiserLength == 0 || !ctx.Tables || !(rec.RiserInDiameter > 0))
        return true;
    const CalcTables& tables = *ctx.Tables;
    const OilEntrainmentTable& oil = tables.SuctionOil;
    QString why;
    if (oil.FileName.isEmpty() || !CheckOilTable(oil, why))
        return true;
    const RiserSource source = FindRiserRecord(1, rec, ctx);
    double C = 0;
    if (!RiserCapacityTr(source.Row, rec, st, ctx, C, why))
        return fail(st, error, why);
    std::array<float, 27> values{};
    if (!OilRowAt(oil, FahrenheitOf(st.EvapTemperature), 1, values))
        return true;
    const int first = RiserCodeFromNominal(rec.RiserNomiDiameter, tables.Tubes);
    const int firstTube = tables.riserTubeOfSize(first);
    if (firstTube < 0)
        return true;
    // With a partial load the first tube is the small riser of the pair, sized to return the
    // oil at the partial load, when it carries the whole flow; at full load the second tube
    // carries most of it and is the one that must return the oil. Without a partial load
    // both tubes return it at full load, the narrowest tube of the table as any other.
    const bool askFirst = !(ctx.PartialRatio > 0);
    // The second tubes: smallest first, or nearest the cross-section asked for.
    QVector<int> candidates;
    for (int code : RiserSizeCodes()) {
        const int tube = tables.riserTubeOfSize(code);
        if (tube >= 0 && RiserCodeFromNominal(tables.Tubes[tube].NomiDiameter, tables.Tubes) == code
            && !(widestInside > 0 && tables.Tubes[tube].Indiameter > widestInside))
            candidates << code;
    }
    if (targetArea > 0) {
        auto off = [&](int code) {
            return std::fabs(BoreArea(tables.Tubes[tables.riserTubeOfSize(code)].Indiameter) - targetArea);
        };
        std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) { return off(a) < off(b); });
    }
    // The first whose pair keeps within the drop allowed while both tubes return the oil at
    // full load; else the pair that loses least.
    bool found = false;
    for (int code : candidates) {
        const int tube = tables.riserTubeOfSize(code);
        ParallelRisers pair;
        if (!ParallelRiserDrop(1, *source.Riser, rec.RiserLength, rec.VolumeFlow, tables.Tubes[firstTube],
                               tables.Tubes[tube], st, tables, pair, &why))
            return fail(st, error, why);
        if ((askFirst && !RiserReturnsOil(first, C * pair.FirstShare, values, 1, tables))
            || !RiserReturnsOil(code, C * (1 - pair.FirstShare), values, 1, tables))
            continue;
        const bool within = pair.Drop <= allowedDrop;
        if (!found || pair.Drop < out.Drop || within) {
            found = true;
            out.Code = code;
            out.Tube = tube;
            out.Drop = pair.Drop;
            out.FirstShare = pair.FirstShare;
        }
        if (within)
            break;
    }
    if (found) {
        out.Nominal = tables.Tubes[out.Tube].NomiDiameter;
        out.Inside = tables.Tubes[out.Tube].Indiameter;
    }
    return true;
}

double HotGasRiserRule::velocityIn(double insideMm) const
{
    const double area = BoreArea(insideMm) * 1e-6;
    return area > 0 ? VolumeFlow / 3600.0 / area : 0.0;
}

bool HotGasRiserRule::byTable(const TubeRecord& tube, const QVector<TubeRecord>& tubes) const
{
    return basis == Basis::Table && RiserOilMinimumTr(RiserCodeFromNominal(tube.NomiDiameter, tubes), Row) > 0;
}

bool HotGasRiserRule::lifts(const TubeRecord& tube, const QVector<TubeRecord>& tubes, double share) const
{
    if (byTable(tube, tubes))
        return RiserReturnsOil(RiserCodeFromNominal(tube.NomiDiameter, tubes), CapacityTr * share, Row, 2);
    return velocityIn(tube.Indiameter) * share >= HotGasRiserMinimumVelocity(tube.Indiameter);
}

bool HotGasRiserRuleOf(ProjectState& st, const CalcTables& tables, double volumeFlow, HotGasRiserRule& rule,
                       QString* error)
{
    rule = HotGasRiserRule();
    rule.VolumeFlow = volumeFlow;
    rule.CapacityTr = st.DesignCapacity; // TR during the calculation
    const OilEntrainmentTable& oil = tables.DischargeOil;
    if (oil.FileName.isEmpty())
        return true;
    QString why;
    if (!CheckOilTable(oil, why))
        return fail(st, error, why);
    if (OilRowAt(oil, FahrenheitOf(st.EvapTemperature), 2, rule.Row))
        rule.basis = HotGasRiserRule::Basis::Table;
    return true;
}

int HotGasRiserBeside(const HotGasRiserRule& rule, const QVector<TubeRecord>& tubes, int t)
{
    if (t < 0 || t >= tubes.size())
        return -1;
    int widest = -1, narrowest = -1;
    for (int j = 0; j < tubes.size(); ++j) {
        const float bore = tubes[j].Indiameter;
        if (narrowest < 0 || bore < tubes[narrowest].Indiameter)
            narrowest = j;
        if (bore <= tubes[t].Indiameter && rule.lifts(tubes[j], tubes)
            && (widest < 0 || bore > tubes[widest].Indiameter))
            widest = j;
    }
    // A narrower tube lifts the oil more readily: none up to t lifts it only when none does.
    return widest >= 0 ? widest : narrowest;
}

bool ChooseHotGasPair(const CalcRecord& discharge, const CalcRecord& riserFittings, const HotGasRiserRule& rule,
                      float design, const ProjectState& st, const CalcTables& tables, HotGasPair& out, bool& held,
                      QString* error)
{
    const QVector<TubeRecord>& tubes = tables.Tubes;
    held = false;
    QHash<int, float> riserDrops;
    for (int t = 0; t < tubes.size(); ++t) {
        HotGasPair pair;
        pair.Tube = t;
        if (discharge.RiserLength != 0) {
            pair.Riser = HotGasRiserBeside(rule, tubes, t);
            if (!riserDrops.contains(pair.Riser)) {
                float d = 0;
                if (!RiserDropOf(2, riserFittings, discharge.RiserLength, discharge.VolumeFlow, tubes[pair.Riser], st,
                                 tables, d, error))
                    return false;
                riserDrops.insert(pair.Riser, d);
            }
            pair.RiserDrop = riserDrops.value(pair.Riser);
        }
        if (!EvaluateTube(2, discharge, tubes[t], st, tables, pair.Rest, error))
            return false;
        out = pair;
        if (double(pair.RiserDrop) + double(pair.Rest.Drop) <= double(design)) {
            held = true;
            return true;
        }
    }
    return true;
}

bool SuctionOilReturnCheckable(const CalcTables& tables, double evapTempC)
{
    const OilEntrainmentTable& oil = tables.SuctionOil;
    if (oil.FileName.isEmpty() || !oil.LoadError.isEmpty() || oil.Rows.isEmpty())
        return false;
    std::array<float, 27> row{};
    return OilRowAt(oil, FahrenheitOf(evapTempC), 1, row);
}

QString UncheckedOilReturnNotice(const CalcTables& tables, double evapTempC, const QVector<CalcRecord>& suction,
                                 const QString& refrigerant)
{
    if (SuctionOilReturnCheckable(tables, evapTempC))
        return QString();
    QStringList names;
    for (const CalcRecord& r : suction)
        if (r.RiserLength > 0)
            names << r.SectionName.trimmed();
    if (names.isEmpty())
        return QString();
    const QString why = tables.SuctionOil.Rows.isEmpty()
        ? QStringLiteral("there are no minimum capacities for oil return of \"%1\" (no oil-return table, and its own "
                         "table does not reach the temperatures they are worked out at)")
              .arg(refrigerant.trimmed())
        : QStringLiteral("the evaporating temperature lies below the oil-return table \"%1\"")
              .arg(tables.SuctionOil.FileName);
    return QStringLiteral("The oil return of the suction risers of sections %1 was not checked: %2. Each of these "
                          "risers is a plain tube of its section, never wider than the section's tube, and its drop is counted in "
                          "the route.")
        .arg(names.join(QStringLiteral(", ")), why);
}
