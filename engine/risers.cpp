#include "engine/risers.h"

#include "engine/calctables.h"
#include "engine/fittings.h"
#include "engine/units.h"
#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/tablecheck.h"
#include "project/tuberecord.h"
#include "platform/regularfile.h"

#include <QFile>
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

// The small sizes' factors (a, b) of the drop.
bool smallFactors(int code, double& a, double& b)
{
    switch (code) {
    case 14: a = 2.5; b = 1.5; return true;
    case 38: a = 2; b = 1.3; return true;
    case 12: a = 1.7; b = 1.2; return true;
    case 58: a = 1.4; b = 1.15; return true;
    case 34: a = 1.1; b = 1.05; return true;
    default: return false;
    }
}

bool fail(ProjectState& st, QString* error, const QString& text)
{
    st.StatusCode = -1;
    if (error)
        *error = text;
    return false;
}

void leaveUnsized(CalcRecord& rec)
{
    rec.RiserNomiDiameter = QString(12, QLatin1Char(' '));
    rec.RiserInDiameter = 0;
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
    if (name == QLatin1String("R-502"))
        return QStringLiteral("MTOESVRF.502");
    if (name == QLatin1String("R-717"))
        return QStringLiteral("MTOESVRF.717");
    if (name == QLatin1String("C-134a") || name == QLatin1String("R-134a"))
        return QStringLiteral("MTOESVRF.134");
    if (name == QLatin1String("R-404A"))
        return QStringLiteral("MTOESVRF.404");
    return QString();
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
    // Below the 7/8 size; a capacity on a limit, or between 1.1 TR and the 7/8 minimum,
    // takes the next size up.
    if (c >= 1.1f)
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
    for (const NominalEntry& e : kNominals)
        if (t == QLatin1String(e.copper) || t == QLatin1String(e.steel))
            return e.code;
    int best = -1;
    int bestLength = 0;
    for (const NominalEntry& e : kNominals) {
        const QString c = QLatin1String(e.copper);
        if (t.contains(c) && c.size() > bestLength) {
            best = e.code;
            bestLength = c.size();
        }
    }
    return best > 0 ? best : 14;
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
    // The tube of one size text: an equal name first, else the first that contains it.
    auto lookUp = [&](const QString& text) -> int {
        for (int i = 0; i < tubes.size(); ++i)
            if (QStringView(tubes[i].NomiDiameter).trimmed() == text)
                return i;
        for (int i = 0; i < tubes.size(); ++i)
            if (QStringView(tubes[i].NomiDiameter).trimmed().contains(text))
                return i;
        return -1;
    };
    int found = -1;
    int k = 0;
    while (k < int(std::size(kSizes)) && kSizes[k].code != code)
        ++k;
    if (k == int(std::size(kSizes))) {
        found = lookUp(QString()); // no size: the first tube
    } else {
        // A size the table does not hold takes the next size up that it holds.
        for (; k < int(std::size(kSizes)) && found < 0; ++k)
            found = lookUp(RiserSizeText(kSizes[k].code, steel));
    }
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

// A suction riser is the record of "DATAFILE.SLR" of the section's record number, a
// discharge riser the record of "DATAFILE.DLR".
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
    } else if (ctx.DischargeRiser) {
        source.Riser = ctx.DischargeRiser;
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

// The riser at the compressor is sized for the partial load, when one was entered.
bool AtPartialLoad(int kind, int number, const ProjectState& st)
{
    return kind == 1 && number == 1 && st.PartialCapacity > 0;
}

// The temperature of the table (°F): the evaporating temperature, or the partial-load one
// in the unit it was entered in.
double RiserTemperatureF(bool partial, const ProjectState& st)
{
    if (partial)
        return st.EvapTempUnit == 2 ? double(st.PartialEvapTemp) : double(st.PartialEvapTemp) * 9.0 / 5.0 + 32.0;
    return double(st.EvapTemperature) * 9.0 / 5.0 + 32.0;
}

// The capacity the riser carries (TR): the design capacity for a discharge riser, the
// partial load at the compressor, else the capacity carried up to the section (index
// column 5, else the section's own).
bool RiserCapacityTr(int kind, bool partial, int row, const CalcRecord& rec, const ProjectState& st,
                     const RiserContext& ctx, double& C, QString& why)
{
    const int sectionUnit = ctx.Units && ctx.Units->SectionUnit ? ctx.Units->SectionUnit : st.CapacityUnit;
    const int projectUnit = ctx.Units && ctx.Units->ProjectUnit ? ctx.Units->ProjectUnit : st.CapacityUnit;
    if (kind == 2) {
        C = st.DesignCapacity; // TR during the calculation
        return true;
    }
    if (partial) {
        if (!CapacityToTr(st.PartialCapacity, projectUnit, C)) {
            why = CapacityUnitMessage(projectUnit);
            return false;
        }
        return true;
    }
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

// The riser's size code: by the capacity against the row, or on a recheck the size of the
// section's own tube, passed in Answer.
int RiserCode(int kind, double C, const std::array<float, 27>& values, const ProjectState& st, qint16 recheckMode)
{
    return recheckMode == -7 ? RiserCodeFromNominal(st.Answer) : RiserSizeCode(C, values, kind);
}

// The riser's equivalent length (ft, to 0.01): its height and the riser record's own
// fittings at the riser's size (the fittings row of its tube).
double RiserEquivalentLength(const CalcRecord& rec, const CalcRecord& riser, int fittingsRow, const CalcTables& tables)
{
    const float fittings = FittingsLengthAtRow(tables.Fittings, riser, fittingsRow);
    return std::floor((double(rec.RiserLength) * 3.28084 + fittings) * 100.0 + 0.5) / 100.0;
}

// The riser's drop from the table's minimum capacity and drop per 100 ft of its size (the
// sizes below 7/8 from the 7/8 column with their own factors; no size, no drop). Answers
// false, with the column, when the table holds no minimum capacity for the size.
bool RiserDrop(int code, double C, double L, const std::array<float, 27>& values, float& D, int& missingColumn)
{
    double A = 0;
    double B = 0;
    double a = 0;
    double b = 0;
    const SizeEntry* size = sizeOf(code);
    if (size && size->minColumn > 0) {
        const double vMin = values[size->minColumn];
        if (vMin <= 0) {
            missingColumn = size->minColumn;
            return false;
        }
        A = values[size->minColumn + 1] / 100.0 * L;
        B = std::pow((C / vMin) / 200.0, 1.8) * 3.5;
    } else if (smallFactors(code, a, b)) {
        const double v3 = values[3];
        if (v3 <= 0) {
            missingColumn = 3;
            return false;
        }
        A = values[4] / 100.0 * a * L;
        B = std::pow((C / v3) / 200.0, 1.8) * b * 3.5;
    }
    D = static_cast<float>(B * A * 0.55);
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

// The section that follows is sized against what the riser left.
void LowerBudgetByRiser(float D, float& budget, CalcRecord& rec)
{
    budget = static_cast<float>(double(budget) - D);
    rec.PresDrop = D;
    rec.AvaiTemp = budget;
}

} // namespace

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
    const CalcTables& tables = *ctx.Tables;
    const RiserSource source = FindRiserRecord(kind, rec, ctx);

    const OilEntrainmentTable& oil = kind == 1 ? tables.SuctionOil : tables.DischargeOil;
    if (oil.FileName.isEmpty()) {
        // The refrigerant (or, for a discharge riser of R-22, the tube system) has no table.
        leaveUnsized(rec);
        return true;
    }
    QString why;
    if (!CheckOilTable(oil, why))
        return fail(st, error, why);

    const bool partial = AtPartialLoad(kind, source.Number, st);
    const double T = RiserTemperatureF(partial, st);
    double C = 0;
    if (!RiserCapacityTr(kind, partial, source.Row, rec, st, ctx, C, why))
        return fail(st, error, why);
    if (kind == 1)
        st.CurrentRecord = static_cast<qint16>(source.Number);

    std::array<float, 27> values{};
    if (!OilRowAt(oil, T, kind, values)) {
        // Below the first row of the table: nothing to size the riser with.
        leaveUnsized(rec);
        return true;
    }

    const int code = RiserCode(kind, C, values, st, ctx.RecheckMode);
    const int riserTube = tables.riserTubeOfSize(code);
    if (riserTube < 0)
        return fail(st, error, QStringLiteral("The tube table \"%1\" holds no tube.").arg(tables.TubeFile));
    rec.RiserNomiDiameter = tables.Tubes[riserTube].NomiDiameter;
    rec.RiserInDiameter = tables.Tubes[riserTube].Indiameter;
    const double L = RiserEquivalentLength(rec, *source.Riser, tables.fittingsRowOfTube(riserTube), tables);
    float D = 0;
    int missingColumn = 0;
    if (!RiserDrop(code, C, L, values, D, missingColumn))
        return fail(st, error, MissingMinimumMessage(oil, missingColumn, code, T, tables));
    LowerBudgetByRiser(D, *ctx.DropBudget, rec);
    return true;
}
