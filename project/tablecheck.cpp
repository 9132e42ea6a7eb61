#include "project/tablecheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace {

QString shown(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    return QString::number(v, 'g', 7);
}

QString fault(const QString& file, int row, const QString& column, double value, const QString& rule)
{
    return QStringLiteral("The table \"%1\", row %2, column %3: %4 %5.")
        .arg(file)
        .arg(row)
        .arg(column, shown(value), rule);
}

// A refrigerant row is named by its place and its temperature: "row 51 (-10 °C)".
QString refFault(const QString& file, int row, const RefrigerantRecord& r, const QString& column, double value,
                 const QString& rule)
{
    return QStringLiteral("The table \"%1\", row %2 (%3 °C), column %4: %5 %6.")
        .arg(file)
        .arg(row)
        .arg(r.SatTemp)
        .arg(column, shown(value), rule);
}

// lo <= v <= hi (or lo < v when the bound is open) and v is finite.
// The values are stored singles: a bound is compared as a single too (1e30 stored is
// 1.0000000150e30, and must not be "above 1e+30").
bool inRange(double v, double lo, bool loOpen, double hi)
{
    return std::isfinite(v) && (loOpen ? v > lo : v >= lo) && !(v > double(float(hi)));
}

// What is wrong with a value that is not in its range (see inRange); "" when nothing is.
QString rangeRule(double v, double lo, bool loOpen, double hi)
{
    if (!std::isfinite(v))
        return QStringLiteral("is not a finite number");
    if (loOpen ? !(v > lo) : !(v >= lo))
        return loOpen ? QStringLiteral("is not above %1").arg(lo) : QStringLiteral("is below %1").arg(lo);
    if (v > double(float(hi)))
        return QStringLiteral("is above %1").arg(hi);
    return QString();
}

QString rangeFault(const QString& file, int row, const QString& col, double v, double lo, bool loOpen, double hi)
{
    const QString rule = rangeRule(v, lo, loOpen, hi);
    return rule.isEmpty() ? QString() : fault(file, row, col, v, rule);
}

// "" when the value is in its range; the numbered columns "V1", "V2", ... of a row of values.
QString rangeV(const QString& file, int row, int index, double v, double lo, bool loOpen, double hi)
{
    if (inRange(v, lo, loOpen, hi))
        return QString();
    return rangeFault(file, row, QStringLiteral("V%1").arg(index + 1), v, lo, loOpen, hi);
}

constexpr double kHuge = 1e30;

} // namespace

QString TubeColumnName(TubeColumn column)
{
    switch (column) {
    case TubeColumn::NomiDiameter: return QStringLiteral("NomiDiameter");
    case TubeColumn::OutDiameter: return QStringLiteral("OutDiameter");
    case TubeColumn::Indiameter: return QStringLiteral("Indiameter");
    case TubeColumn::PipeArea: return QStringLiteral("PipeArea");
    case TubeColumn::PipeWeight: return QStringLiteral("PipeWeight");
    case TubeColumn::Roughness: return QStringLiteral("Roughness");
    case TubeColumn::SpecGrav: return QStringLiteral("SpecGrav");
    case TubeColumn::None: break;
    }
    return QString();
}

TubeFault CheckTubeRule(const TubeRecord& t, const TubeRecord* previous, const TubeRecord* next, TubeRuleScope scope)
{
    const bool stored = scope == TubeRuleScope::Stored;
    auto bad = [](TubeColumn c, double v, const QString& rule) { return TubeFault{c, shown(v), rule}; };
    // lo < v (or lo <= v) <= hi, finite; the fault says which bound is broken.
    auto outside = [&](TubeColumn c, double v, double lo, bool loOpen, double hi) -> TubeFault {
        const QString rule = rangeRule(v, lo, loOpen, hi);
        return rule.isEmpty() ? TubeFault() : bad(c, v, rule);
    };

    const QString nominal = t.NomiDiameter.trimmed();
    if (stored && nominal.isEmpty())
        return {TubeColumn::NomiDiameter, QString(), QStringLiteral("is empty")};
    for (const TubeRecord* n : {previous, next})
        if (stored && n && n->NomiDiameter.trimmed() == nominal)
            return {TubeColumn::NomiDiameter, QStringLiteral("\"%1\"").arg(nominal),
                    QStringLiteral("is already the nominal diameter of the tube %1 it")
                        .arg(n == previous ? QStringLiteral("before") : QStringLiteral("after"))};
    if (auto f = outside(TubeColumn::OutDiameter, t.OutDiameter, 0, true, 2000); !f.ok())
        return f;
    if (auto f = outside(TubeColumn::Indiameter, t.Indiameter, 0, true, 2000); !f.ok())
        return f;
    if (t.Indiameter > t.OutDiameter)
        return bad(TubeColumn::Indiameter, t.Indiameter,
                   QStringLiteral("is larger than the outer diameter %1").arg(shown(t.OutDiameter)));
    if (t.Indiameter == t.OutDiameter)
        return bad(TubeColumn::Indiameter, t.Indiameter,
                   QStringLiteral("is the outer diameter: a tube has a wall"));
    // The order: the bore first, since the sizing goes by it.
    const QString smallest = QStringLiteral(": the tubes run from the smallest to the largest");
    if (previous && !(t.Indiameter > previous->Indiameter)) {
        // Both diameters at or below the tube before: both are named.
        const QString outerToo = t.OutDiameter > previous->OutDiameter
                                     ? QString()
                                     : QStringLiteral(", and the outer diameter %1 is not above its %2 either")
                                           .arg(shown(t.OutDiameter), shown(previous->OutDiameter));
        return bad(TubeColumn::Indiameter, t.Indiameter,
                   QStringLiteral("is not above the inner diameter %1 of the tube before it").arg(shown(previous->Indiameter))
                       + outerToo + smallest);
    }
    if (previous && !(t.OutDiameter > previous->OutDiameter))
        return bad(TubeColumn::OutDiameter, t.OutDiameter,
                   QStringLiteral("is not above the outer diameter %1 of the tube before it").arg(shown(previous->OutDiameter))
                       + smallest);
    if (next && !(t.Indiameter < next->Indiameter))
        return bad(TubeColumn::Indiameter, t.Indiameter,
                   QStringLiteral("is not below the inner diameter %1 of the tube after it").arg(shown(next->Indiameter))
                       + smallest);
    if (next && !(t.OutDiameter < next->OutDiameter))
        return bad(TubeColumn::OutDiameter, t.OutDiameter,
                   QStringLiteral("is not below the outer diameter %1 of the tube after it").arg(shown(next->OutDiameter))
                       + smallest);
    if (auto f = outside(TubeColumn::PipeArea, t.PipeArea, 0, true, kHuge); !f.ok())
        return f;
    if (auto f = outside(TubeColumn::PipeWeight, t.PipeWeight, 0, true, kHuge); !f.ok())
        return f;
    if (auto f = outside(TubeColumn::Roughness, t.Roughness, 0, false, kHuge); !f.ok())
        return f;
    if (stored)
        if (auto f = outside(TubeColumn::SpecGrav, t.SpecGrav, 0, true, kHuge); !f.ok())
            return f;
    return {};
}

namespace {

QString tubeFault(const QString& file, int row, const TubeFault& f)
{
    if (f.ok())
        return QString();
    return QStringLiteral("The table \"%1\", row %2, column %3: %4.")
        .arg(file)
        .arg(row)
        .arg(TubeColumnName(f.Column), f.Value.isEmpty() ? f.Rule : f.Value + QLatin1Char(' ') + f.Rule);
}

} // namespace

bool IsRepeatedTube(const TubeRecord& a, const TubeRecord& b)
{
    return a.NomiDiameter.trimmed() == b.NomiDiameter.trimmed() && a.Indiameter == b.Indiameter
        && a.OutDiameter == b.OutDiameter;
}

QString CheckRefrigerantRowsRepeated(const QString& file, const QVector<RefrigerantRecord>& rows)
{
    for (int i = 1; i < rows.size(); ++i)
        if (rows[i].SatTemp == rows[i - 1].SatTemp)
            return QStringLiteral("Rows %1 and %2 of the refrigerant table \"%3\" both hold %4 °C: the row is repeated "
                                  "(as an insertion left unfinished leaves it); every whole degree stands in the "
                                  "table once.")
                .arg(i)
                .arg(i + 1)
                .arg(file)
                .arg(QString::number(rows[i].SatTemp, 'g', 6));
    return QString();
}

QString CheckTubeRow(const QString& file, int row, const TubeRecord& t)
{
    return tubeFault(file, row, CheckTubeRule(t, nullptr, nullptr, TubeRuleScope::Sized));
}

QString CheckTubeTable(const QString& file, const QVector<TubeRecord>& tubes)
{
    for (int i = 0; i < tubes.size(); ++i) {
        if (i > 0 && IsRepeatedTube(tubes[i - 1], tubes[i]))
            return QStringLiteral("The table \"%1\", rows %2 and %3 hold the same tube \"%4\": the row is repeated "
                                  "(as an insertion left unfinished leaves it); every tube stands in the table once.")
                .arg(file)
                .arg(i)
                .arg(i + 1)
                .arg(tubes[i].NomiDiameter.trimmed());
        const QString f = tubeFault(file, i + 1, CheckTubeRule(tubes[i], i > 0 ? &tubes[i - 1] : nullptr, nullptr,
                                                               TubeRuleScope::Sized));
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

namespace {

struct RefrigerantColumnValue {
    const char* name;
    float value;
    bool positive;
};

std::array<RefrigerantColumnValue, 11> refrigerantColumns(const RefrigerantRecord& r)
{
    return {{{"AbsPres", r.AbsPres, true},
             {"GaugePres", r.GaugePres, false},
             {"LiqSpecVol", r.LiqSpecVol, false},
             {"VapSpecVol", r.VapSpecVol, true},
             {"LiqDensity", r.LiqDensity, true},
             {"VapDensity", r.VapDensity, true},
             {"LiqEnthalpy", r.LiqEnthalpy, false},
             {"LatentHeat", r.LatentHeat, false},
             {"VapEnthalpy", r.VapEnthalpy, false},
             {"LiqEntropy", r.LiqEntropy, false},
             {"VapEntropy", r.VapEntropy, false}}};
}

} // namespace

namespace {

// The first column of a row out of its range: its name, and what is wrong ("" for none).
QString refrigerantRangeRule(const RefrigerantRecord& r, QString& column, double& value)
{
    for (const auto& c : refrigerantColumns(r)) {
        const QString rule = c.positive ? rangeRule(c.value, 0, true, kHuge) : rangeRule(c.value, -kHuge, false, kHuge);
        if (!rule.isEmpty()) {
            column = QLatin1String(c.name);
            value = c.value;
            return rule;
        }
    }
    return QString();
}

} // namespace

namespace {

// The enthalpies of a row: the vapour's above the liquid's, the latent heat their difference.
// A table prints each value to some number of digits, and a latent heat worked out from the
// unrounded enthalpies differs from the difference of the printed ones by up to half a unit of
// the last digit of each of the three (a handbook's 0.1 kJ/kg: 0.15). The digits a stored
// value is given to are the fewest that read back as the same single (379.1 -> 0.1, 209.164 ->
// 0.001). On top: 0.002 kJ/kg, and half a unit of the seventh significant digit of each value:
// what the editor's boxes keep of a figure entered in another unit and worked out there (its
// latent heat rounded to four decimals of kcal/kg is 2.1e-4 kJ/kg off).
constexpr double kLatentHeatTolerance = 0.002; // kJ/kg

// Half a unit of the seventh significant digit of v: what a value that went through seven
// digits (a single, and the editor's boxes, which show one so) may be off by. Beside large
// enthalpies (a table in other units, a figure typed with a wrong separator) this is more
// than the tables' own rounding.
double sevenDigitHalfUnit(double v)
{
    const double a = std::fabs(v);
    if (!(a > 0) || !std::isfinite(a))
        return 0;
    return 0.5 * std::pow(10.0, std::floor(std::log10(a)) - 6);
}

// The digits a stored single is given to: the fewest significant digits that read back as the
// same single, as a table printed it ("379.1": 4 digits, the last 10^-1, the first 10^2); no
// digits for 0, whose digits say nothing. `typedHalf` (in the table's unit): half a unit of the
// digits of the figure it was typed as in another unit of the entry (typedRounding), 0 when it
// reads as no such figure.
struct Given {
    int digits = 0;
    int last = 0;
    int first = 0;
    double typedHalf = 0;
};

Given givenDigits(float v)
{
    Given g;
    if (!std::isfinite(v) || v == 0)
        return g;
    // The shortest scientific text that reads back as v: "-3.791e+02".
    char buf[32];
    const char* const end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const char* const e = std::find(static_cast<const char*>(buf), end, 'e');
    for (const char* c = buf; c < e; ++c)
        g.digits += *c >= '0' && *c <= '9';
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, g.first);
    g.last = g.first - (g.digits - 1);
    return g;
}

// Half a unit of the power of ten k. Singles span 10^-45 to 10^38: their digits' powers of ten,
// worked out once.
double halfUnit(int k)
{
    constexpr int kLowest = -60, kHighest = 40;
    static const std::array<double, kHighest - kLowest + 1> powers = [] {
        std::array<double, kHighest - kLowest + 1> p{};
        for (int j = kLowest; j <= kHighest; ++j)
            p[std::size_t(j - kLowest)] = 0.5 * std::pow(10.0, j);
        return p;
    }();
    return k >= kLowest && k <= kHighest ? powers[std::size_t(k - kLowest)] : 0.5 * std::pow(10.0, k);
}

// A table prints at least three significant digits: a figure that shows fewer is round, and
// the zeros it ends in were printed too.
constexpr int kFewestPrintedDigits = 3;

// The digits a round figure's zeros count to when nothing around it says: to its third
// significant digit, but no finer than tenths (1.2 and 0.5 as a column printed to tenths
// gives them, 200 as 200.).
int roundFigureLast(const Given& g)
{
    return std::min(g.last, std::max(g.first - (kFewestPrintedDigits - 1), -1));
}

// A value typed in another unit of Kryons' entry is stored as the figure typed times the unit's
// factor, rounded to six decimals (seven significant digits below 1) and kept as a single: 1.20
// kg/cm² is stored as 117.6798 kPa, whose seven digits hide the three typed. The value reads as
// such a figure when a figure of at most six significant digits in that unit, so stored, gives
// the same single; it is then allowed the rounding of the digits typed (the fewest that do). The
// factors are those of the entry's unit files (data/tables/units.csv): kg/cm², kg/m², psi for a
// pressure; ft³/lb for a specific volume; lb/ft³ for a density; kcal/kg and Btu/lb for an
// enthalpy. 0 when the value reads as no figure typed in another unit.
double typedRounding(float v, std::span<const double> factors)
{
    const double stored = double(v);
    const double a = std::fabs(stored);
    if (!(a > 0) || !std::isfinite(a))
        return 0;
    // What storing may move a figure by: the six decimals (seven digits below 1) and the spacing
    // of singles at the value.
    const double spacing = double(std::nextafter(float(a), std::numeric_limits<float>::infinity())) - a;
    const double kept = a >= 1 ? 5e-7 : sevenDigitHalfUnit(stored);
    double widest = 0;
    for (const double factor : factors) {
        const double figure = stored / factor;
        const int first = int(std::floor(std::log10(std::fabs(figure))));
        for (int digits = 1; digits <= 6; ++digits) {
            const double unit = 2 * halfUnit(first - (digits - 1));
            const double typed = std::round(figure / unit) * unit;
            // The figure times the factor is kept as a single, then to six decimals, then as a
            // single again: a spacing each time.
            if (std::fabs(typed * factor - stored) <= kept + 2 * spacing) {
                const Given g{digits, first - (digits - 1), first, 0};
                const int last = digits < kFewestPrintedDigits ? roundFigureLast(g) : g.last;
                widest = std::max(widest, halfUnit(last) * factor);
                break;
            }
        }
    }
    return widest;
}

// Half a unit of the digits a value is given to. A value's own digits hold: the shortest text
// of a value of three or more significant digits says them ("133" among the one-degree
// builder's seven-digit rows is still given to 1 kPa). A round figure of fewer (200, -8.4, -5,
// 1.2) says less: the shipped 200 kJ/kg at 0 °C between 198.636 and 201.368 is 200.000, -5 in
// a column of enthalpies printed to tenths is -5.0. Its zeros count as far as its column is
// printed there, never further: to the digits of the column's rows on each side (to their
// decimals, or to as many significant digits as they have, whichever is coarser, so that a
// column rounded either way across a power of ten reads alike), of the coarser side, or to those
// of the other values of its rule in its row where they are coarser (1400 kg/m³ beside 0.0007142
// m³/kg: four, among the builder's seven-digit rows); where no column is (a row alone), to its
// third significant digit but no finer than tenths (-8.4 beside 92.97 kPa to the tenth, as a
// handbook prints its gauge pressures). A value typed in another unit is allowed the
// rounding of the figure typed (typedRounding).
// `sides` are the digits of the same column in the rows on each side, `partners` those of the
// other values of its rule in its row; null where there is none. 0 when nothing says the digits
// (a 0 alone).
double halfUnitAround(const Given& own, const Given* sideA, const Given* sideB, const Given* partnerA = nullptr,
                      const Given* partnerB = nullptr)
{
    auto from = [&](const Given* n) {
        if (!n || n->digits == 0)
            return -1.0;
        const double decimals = std::max(halfUnit(n->last), n->typedHalf);
        return own.digits > 0 ? std::max(decimals, halfUnit(own.first - (n->digits - 1))) : decimals;
    };
    const double column = std::max(from(sideA), from(sideB));
    const double row = std::max(from(partnerA), from(partnerB));
    if (own.digits == 0) {
        const double around = column < 0 ? row : row < 0 ? column : std::max(column, row);
        return std::max(around, 0.0);
    }
    double mine = halfUnit(own.last);
    if (own.digits < kFewestPrintedDigits) {
        mine = column >= 0 ? std::min(mine, std::max(column, row)) : halfUnit(roundFigureLast(own));
    }
    return std::max(mine, own.typedHalf);
}

// A stored value and half a unit of the digits it is given to (halfUnitAround).
struct Rounded {
    float value;
    double half;
};

// What each of several stored values may be off by from the figure it stands for: half a unit
// of the digits it is given to, at least half a unit of its seventh digit, and the spacing of
// singles beside it. A value whose digits say nothing (a 0 alone) is taken to the finest digits
// of the others (a table gives its columns to like digits).
double roundingOf(std::initializer_list<Rounded> values)
{
    double finest = 0;
    for (const Rounded& r : values)
        if (r.half > 0 && (finest == 0 || r.half < finest))
            finest = r.half;
    double sum = 0;
    for (const Rounded& r : values) {
        const float a = std::fabs(r.value);
        const double spacing =
            std::isfinite(a) ? double(std::nextafter(a, std::numeric_limits<float>::infinity())) - double(a) : 0;
        sum += std::max(r.half > 0 ? r.half : finest, sevenDigitHalfUnit(r.value)) + spacing;
    }
    return sum;
}

// What a value may be off by from the figure it stands for (roundingOf), in parts of it: a
// round figure is taken to three significant digits at the coarsest, as a table prints at least
// that many (and a value next to nothing is not made to agree with anything by its spacing).
constexpr double kCoarsestRelativeDigits = 5e-3; // half a unit of the third significant digit of 1.00

double relativeRounding(const Rounded& r)
{
    const double a = std::fabs(double(r.value));
    return a > 0 ? std::min(roundingOf({r}) / a, kCoarsestRelativeDigits) : 0;
}

// The columns whose digits the rules of a row go by.
enum DigitColumn { kAbsPres, kGaugePres, kLiqSpecVol, kVapSpecVol, kLiqDensity, kVapDensity, kLiqEnthalpy,
                   kLatentHeat, kVapEnthalpy, kDigitColumns };

float columnValue(const RefrigerantRecord& r, DigitColumn c)
{
    switch (c) {
    case kAbsPres: return r.AbsPres;
    case kGaugePres: return r.GaugePres;
    case kLiqSpecVol: return r.LiqSpecVol;
    case kVapSpecVol: return r.VapSpecVol;
    case kLiqDensity: return r.LiqDensity;
    case kVapDensity: return r.VapDensity;
    case kLiqEnthalpy: return r.LiqEnthalpy;
    case kLatentHeat: return r.LatentHeat;
    case kVapEnthalpy: return r.VapEnthalpy;
    case kDigitColumns: break;
    }
    return 0;
}

// The digits of the values of a run of rows (a table, or a row with the rows beside it), each
// worked out when a rule first needs it: most values pass their rules without their digits.
class DigitsAround
{
public:
    DigitsAround(const RefrigerantRecord* const* rows, int count) : m_rows(rows, rows + count), m_given(count * kDigitColumns) {}
    explicit DigitsAround(const QVector<RefrigerantRecord>& rows) : m_given(rows.size() * kDigitColumns)
    {
        m_rows.reserve(rows.size());
        for (const RefrigerantRecord& r : rows)
            m_rows.push_back(&r);
    }
    int count() const { return int(m_rows.size()); }
    const RefrigerantRecord& row(int i) const { return *m_rows[i]; }
    // The value of row i in column c with half a unit of its digits, as its column and the
    // other values of its rule in its row (`partners`, up to two) show them.
    Rounded at(int i, DigitColumn c, std::initializer_list<DigitColumn> partners = {})
    {
        const int n = count();
        int a = n < 2 ? -1 : i == 0 ? 1 : i == n - 1 ? n - 2 : i - 1;
        int b = n < 3 ? -1 : i == 0 ? 2 : i == n - 1 ? n - 3 : i + 1;
        const Given& own = given(i, c);
        if (own.digits > 0 && own.digits < kFewestPrintedDigits) {
            // A round figure goes by the rows its column was printed to: past the rows the
            // one-degree builder worked out between two typed ones.
            a = printedRow(a, a < i ? -1 : +1);
            b = printedRow(b, b < i ? -1 : +1);
        }
        const Given* p[2] = {nullptr, nullptr};
        int k = 0;
        for (DigitColumn q : partners)
            if (k < 2)
                p[k++] = &given(i, q);
        return {columnValue(row(i), c), halfUnitAround(own, a < 0 ? nullptr : &given(a, c),
                                                       b < 0 ? nullptr : &given(b, c), p[0], p[1])};
    }

private:
    const Given& given(int i, DigitColumn c)
    {
        Slot& s = m_given[std::size_t(i) * kDigitColumns + c];
        if (!s.known) {
            const float v = columnValue(row(i), c);
            s.given = givenDigits(v);
            s.given.typedHalf = typedRounding(v, otherUnits(c));
            s.known = true;
        }
        return s.given;
    }
    // The factors of the entry's other units of column c (data/tables/units.csv).
    static std::span<const double> otherUnits(DigitColumn c)
    {
        // As the unit files hold them: singles.
        static constexpr double kPressure[] = {double(98.0665f), double(0.00980665f), double(6.894757f)};
        static constexpr double kVolume[] = {double(0.06242796f)};
        static constexpr double kDensity[] = {double(16.018463f)};
        static constexpr double kEnthalpy[] = {double(4.186833f), double(2.326f)};
        switch (c) {
        case kAbsPres:
        case kGaugePres: return kPressure;
        case kLiqSpecVol:
        case kVapSpecVol: return kVolume;
        case kLiqDensity:
        case kVapDensity: return kDensity;
        case kLiqEnthalpy:
        case kLatentHeat:
        case kVapEnthalpy: return kEnthalpy;
        case kDigitColumns: break;
        }
        return {};
    }
    // From row k on, going `step` (-1, +1), the first row that the one-degree builder did not
    // work out, or the end of the run; -1 for -1. The builder puts every value of a row on the
    // straight line between the rows typed around it (the volumes as the inverses of the
    // densities so put): its rows' pressures and vapour densities lie on the straight line of
    // the rows on their two sides, to its six decimals, where a printed row's are off it by
    // their curve or their rounding.
    int printedRow(int k, int step) const
    {
        if (k < 0)
            return k;
        auto onLine = [&](int j, DigitColumn c) {
            const double lo = columnValue(row(j - 1), c), mid = columnValue(row(j), c), hi = columnValue(row(j + 1), c);
            return std::fabs(lo + hi - 2 * mid) <= kBuilderLine * std::fabs(mid) + 4e-6;
        };
        int j = k;
        while (j > 0 && j < count() - 1 && onLine(j, kAbsPres) && onLine(j, kVapDensity))
            j += step;
        return j;
    }
    static constexpr double kBuilderLine = 1e-5; // of the value
    struct Slot {
        Given given;
        bool known = false;
    };
    std::vector<const RefrigerantRecord*> m_rows;
    std::vector<Slot> m_given;
};

// `v` with the digits it takes to differ from the seven-digit text of `other`: two figures
// said to disagree never read the same.
QString shownApart(double v, double other)
{
    const QString them = shown(other);
    for (int digits = 7; digits <= 17; ++digits) {
        const QString text = QString::number(v, 'g', digits);
        if (text != them)
            return text;
    }
    return shown(v);
}

// The vapour's enthalpy above the liquid's: the capacity a line carries is worked out from
// their difference, which a table with its columns swapped makes negative.
QString enthalpyOrderRule(const RefrigerantRecord& r, QString& column, double& value)
{
    if (!(r.VapEnthalpy > r.LiqEnthalpy)) {
        column = QStringLiteral("VapEnthalpy");
        value = r.VapEnthalpy;
        return QStringLiteral("is not above the liquid's enthalpy %1 (are the two columns swapped?)")
            .arg(shown(r.LiqEnthalpy));
    }
    return QString();
}

// The latent heat the difference of the enthalpies (a stored row; the calculation reads no
// latent heat). Row i of `d`.
QString latentHeatRule(DigitsAround& d, int i, QString& column, double& value)
{
    const RefrigerantRecord& r = d.row(i);
    const double difference = double(r.VapEnthalpy) - double(r.LiqEnthalpy);
    const double off = std::fabs(double(r.LatentHeat) - difference);
    if (off <= kLatentHeatTolerance
        || off <= kLatentHeatTolerance + roundingOf({d.at(i, kLatentHeat, {kVapEnthalpy, kLiqEnthalpy}), d.at(i, kVapEnthalpy, {kLatentHeat, kLiqEnthalpy}),
                                                        d.at(i, kLiqEnthalpy, {kLatentHeat, kVapEnthalpy})}))
        return QString();
    column = QStringLiteral("LatentHeat");
    value = r.LatentHeat;
    return QStringLiteral("is not the difference %1 of the vapour's and the liquid's enthalpy (%2 - %3)")
        .arg(shownApart(difference, r.LatentHeat), shown(r.VapEnthalpy), shown(r.LiqEnthalpy));
}

// The gauge pressure the absolute less an atmosphere: the technical one of 98.0665 kPa
// (1 kgf/cm²) the shipped tables and the editor use, or the standard one a handbook may use,
// 101.325 kPa as tables round it (101.3 kPa, 1.013 bar, 14.7 psi = 101.353 kPa); each within
// the rounding of the digits both pressures are given to and 0.002 kPa (a gauge pressure the
// editor worked out in another unit and kept to seven digits there).
constexpr double kTechnicalAtmosphere = 98.0665; // kPa
constexpr double kStandardAtmosphere = 101.325;   // kPa
constexpr double kStandardAtmosphereLow = 101.3;  // kPa
constexpr double kStandardAtmosphereHigh = 101.353; // kPa, 14.7 psi
constexpr double kGaugeTolerance = 0.002;          // kPa

QString gaugeRule(DigitsAround& d, int i, QString& column, double& value)
{
    const RefrigerantRecord& r = d.row(i);
    const double atmosphere = double(r.AbsPres) - double(r.GaugePres);
    auto within = [&](double tolerance) {
        return std::fabs(atmosphere - kTechnicalAtmosphere) <= tolerance
            || (atmosphere >= kStandardAtmosphereLow - tolerance && atmosphere <= kStandardAtmosphereHigh + tolerance);
    };
    if (within(kGaugeTolerance) || within(kGaugeTolerance + roundingOf({d.at(i, kGaugePres, {kAbsPres}), d.at(i, kAbsPres, {kGaugePres})})))
        return QString();
    column = QStringLiteral("GaugePres");
    value = r.GaugePres;
    return QStringLiteral(
               "is not the absolute pressure %1 less an atmosphere (%2 with 98.0665 kPa, %3 with 101.325 kPa)")
        .arg(shown(r.AbsPres), shownApart(double(r.AbsPres) - kTechnicalAtmosphere, r.GaugePres),
             shownApart(double(r.AbsPres) - kStandardAtmosphere, r.GaugePres));
}

// A specific volume and its density: one the inverse of the other, within the rounding of the
// digits each is given to (as its column shows them): their product strays from 1 by at most
// the sum of their relative roundings. The shipped tables keep seven significant digits of the
// volumes and four decimals of the vapour density; a handbook prints three to five digits of
// each (0.000711 m³/kg and 1410 kg/m³: 0.25 % apart, within 0.42 %); the editor keeps seven
// digits of a value it worked out.
QString reciprocalRule(DigitsAround& d, int i, QString& column, double& value)
{
    const RefrigerantRecord& r = d.row(i);
    const struct {
        const char* volumeName;
        DigitColumn volume, density;
        const char* what;
    } kPairs[] = {{"LiqSpecVol", kLiqSpecVol, kLiqDensity, "liquid"}, {"VapSpecVol", kVapSpecVol, kVapDensity, "vapour"}};
    for (const auto& p : kPairs) {
        const double v = columnValue(r, p.volume);
        const double rho = columnValue(r, p.density);
        const double off = std::fabs(v * rho - 1.0);
        // Two singles of seven digits each agree to 1e-7 and better without their digits.
        if (off <= 1e-7)
            continue;
        const double allowance = relativeRounding(d.at(i, p.volume, {p.density})) + relativeRounding(d.at(i, p.density, {p.volume}));
        if (!(off <= allowance)) {
            column = QLatin1String(p.volumeName);
            value = v;
            return QStringLiteral("is not the inverse of the %1's density %2 (1/%2 = %3)")
                .arg(QLatin1String(p.what), shown(rho), shown(rho != 0 ? 1.0 / rho : 0.0));
        }
    }
    return QString();
}

// What a saturated refrigerant can physically hold, whatever the refrigerant:
// - no liquid is denser than the densest substance known, osmium (22,590 kg/m³ at 20 °C, CRC
//   Handbook of Chemistry and Physics); the shipped liquids lie below 1,540 kg/m³;
// - a saturated vapour is never lighter than an ideal gas of the lightest molecule, hydrogen
//   (2.016 g/mol), at the row's pressure and temperature: ρ = p·M / (Z·R·T), and a saturated
//   vapour's compressibility Z is below 1 (its molecules attract), so ρ ≥ p·M / (R·T) with M
//   at least hydrogen's. The shipped tables hold ρ·R·T / p = 17.2 g/mol and more.
constexpr double kDensestSubstance = 22590;  // kg/m³, osmium
constexpr double kLightestMolarMass = 2.016; // g/mol, H2
constexpr double kGasConstant = 8.314462618; // J/(mol·K)
constexpr double kZeroCelsius = 273.15;      // K

QString densityBoundRule(const RefrigerantRecord& r, QString& column, double& value)
{
    if (double(r.LiqDensity) > kDensestSubstance) {
        column = QStringLiteral("LiqDensity");
        value = r.LiqDensity;
        return QStringLiteral("kg/m³ is denser than any substance (osmium, the densest, holds 22590 kg/m³)");
    }
    const double kelvin = double(r.SatTemp) + kZeroCelsius;
    const double lightest = kelvin > 0 ? double(r.AbsPres) * kLightestMolarMass / (kGasConstant * kelvin) : 0; // kPa·g/mol / (J/mol)
    if (double(r.VapDensity) < lightest) {
        column = QStringLiteral("VapDensity");
        value = r.VapDensity;
        return QStringLiteral("kg/m³ is lighter than hydrogen gas (%1 kg/m³ at the row's %2 kPa and %3 °C): no "
                              "saturated vapour is lighter than an ideal gas of the lightest molecule")
            .arg(shown(lightest), shown(r.AbsPres))
            .arg(r.SatTemp);
    }
    return QString();
}

} // namespace

QString CheckRefrigerantRow(const QString& file, int row, const RefrigerantRecord& r)
{
    QString column;
    double value = 0;
    QString rule = refrigerantRangeRule(r, column, value);
    if (rule.isEmpty())
        rule = enthalpyOrderRule(r, column, value);
    return rule.isEmpty() ? QString() : refFault(file, row, r, column, value, rule);
}

namespace {

// A liquid no denser than its vapour: of the two densities, the one that stands off its own
// column is the one named. Each is taken against the rows beside it in `d` (ln ρ on the straight
// line of the rows on its two sides, or against the one row beside it at an end): a vapour
// density damaged above its liquid's stands off its column by far more than the liquid's, which
// hardly moves from row to row. Without a row beside it the liquid's is named.
bool vapourDensityBreaksOrder(DigitsAround& d, int i)
{
    const int n = d.count();
    auto standsOff = [&](float RefrigerantRecord::*field) {
        const double own = double(d.row(i).*field);
        std::vector<double> sides;
        for (int j : {i - 1, i + 1})
            if (j >= 0 && j < n && double(d.row(j).*field) > 0)
                sides.push_back(std::log(double(d.row(j).*field)));
        if (sides.empty() || !(own > 0))
            return -1.0;
        double expected = 0;
        for (double s : sides)
            expected += s / double(sides.size());
        return std::fabs(std::log(own) - expected);
    };
    const double vapour = standsOff(&RefrigerantRecord::VapDensity);
    const double liquid = standsOff(&RefrigerantRecord::LiqDensity);
    return vapour >= 0 && liquid >= 0 && vapour > liquid;
}

// Row i of `d` among the rows before and after it (either may be null): CheckRefrigerantRowAmong,
// with the digits of each value as its column in `d` shows them.
QString rowAmong(const QString& file, int row, DigitsAround& d, int i, const RefrigerantRecord* previous,
                 const RefrigerantRecord* next, QString* column, QString* what)
{
    const RefrigerantRecord& r = d.row(i);
    auto refuse = [&](const QString& col, double v, const QString& rule) {
        if (column)
            *column = col;
        if (what)
            *what = shown(v) + QLatin1Char(' ') + rule;
        return refFault(file, row, r, col, v, rule);
    };
    {
        // The bounds first: a value no refrigerant can hold is named before the partners it
        // then disagrees with.
        QString col;
        double value = 0;
        QString rule = refrigerantRangeRule(r, col, value);
        if (rule.isEmpty())
            rule = densityBoundRule(r, col, value);
        if (rule.isEmpty())
            rule = enthalpyOrderRule(r, col, value);
        if (rule.isEmpty() && !(r.LiqDensity > r.VapDensity)) {
            if (vapourDensityBreaksOrder(d, i)) {
                col = QStringLiteral("VapDensity");
                value = r.VapDensity;
                rule = QStringLiteral("is not below the liquid's density %1").arg(shown(r.LiqDensity));
            } else {
                col = QStringLiteral("LiqDensity");
                value = r.LiqDensity;
                rule = QStringLiteral("is not above the vapour's density %1").arg(shown(r.VapDensity));
            }
        }
        if (!rule.isEmpty())
            return refuse(col, value, rule);
    }
    if (previous && !(r.SatTemp > previous->SatTemp))
        return refuse(QStringLiteral("SatTemp"), r.SatTemp,
                     QStringLiteral("°C does not rise above the %1 °C of the row before it").arg(previous->SatTemp));
    if (next && !(r.SatTemp < next->SatTemp))
        return refuse(QStringLiteral("SatTemp"), r.SatTemp,
                     QStringLiteral("°C is not below the %1 °C of the row after it").arg(next->SatTemp));
    // +1: the value may not fall from row to row; -1: it may not rise. A strict one may not
    // stay either: the saturation pressure rises with every degree (the calculation reads a
    // temperature back off it). The liquid's enthalpy rises with its temperature (its heat
    // capacity is positive).
    const struct {
        const char* name;
        float RefrigerantRecord::*field;
        int way;
        bool strict;
        const char* what;
    } kTrends[] = {{"AbsPres", &RefrigerantRecord::AbsPres, +1, true, "pressure"},
                   {"LiqDensity", &RefrigerantRecord::LiqDensity, -1, false, "liquid density"},
                   {"VapDensity", &RefrigerantRecord::VapDensity, +1, false, "vapour density"},
                   {"LiqEnthalpy", &RefrigerantRecord::LiqEnthalpy, +1, false, "liquid enthalpy"}};
    for (const auto& t : kTrends) {
        const double v = r.*t.field;
        for (const RefrigerantRecord* n : {previous, next}) {
            if (!n)
                continue;
            const double w = n->*t.field;
            const bool after = n == next;
            // Along rising temperature the value goes `way`: against the row before and the row after.
            const bool beyond = t.way > 0 ? (after ? v > w : v < w) : (after ? v < w : v > w);
            if (beyond || (t.strict && v == w))
                return refuse(QLatin1String(t.name), v,
                             QStringLiteral("is %1 the %2 %3 of the row %4 it: the %5 of a saturated refrigerant %6 with its temperature")
                                 .arg(v == w ? QStringLiteral("the same as")
                                             : (t.way > 0) == after ? QStringLiteral("above") : QStringLiteral("below"),
                                      shown(w), QLatin1String(t.what),
                                      after ? QStringLiteral("after") : QStringLiteral("before"),
                                      QLatin1String(t.what),
                                      t.way > 0 ? QStringLiteral("rises") : QStringLiteral("falls")));
        }
    }
    // Then the values of the row against each other (after its neighbours, which single out
    // the one value of a pair that is off).
    QString col;
    double value = 0;
    QString rule = latentHeatRule(d, i, col, value);
    if (rule.isEmpty())
        rule = gaugeRule(d, i, col, value);
    if (rule.isEmpty())
        rule = reciprocalRule(d, i, col, value);
    return rule.isEmpty() ? QString() : refuse(col, value, rule);
}

} // namespace

QString CheckRefrigerantRowAmong(const QString& file, int row, const RefrigerantRecord& r,
                                 const RefrigerantRecord* previous, const RefrigerantRecord* next, QString* column,
                                 QString* what)
{
    const RefrigerantRecord* around[3];
    int count = 0, at = 0;
    if (previous)
        around[count++] = previous;
    at = count;
    around[count++] = &r;
    if (next)
        around[count++] = next;
    DigitsAround d(around, count);
    return rowAmong(file, row, d, at, previous, next, column, what);
}

QString CheckRefrigerantRowOfTable(const QString& file, const QVector<RefrigerantRecord>& rows, int index,
                                   QString* column, QString* what)
{
    // The rows whose digits the row's rules may go by: two on each side.
    const int from = std::max(0, index - 2), to = std::min(int(rows.size()) - 1, index + 2);
    const RefrigerantRecord* around[5];
    for (int k = from; k <= to; ++k)
        around[k - from] = &rows[k];
    DigitsAround d(around, to - from + 1);
    return rowAmong(file, index + 1, d, index - from, index > 0 ? &rows[index - 1] : nullptr, nullptr, column, what);
}

namespace {

// The saturation pressure follows its temperature smoothly: by the Clausius–Clapeyron relation
// d ln p / dT = L / (R·T²) for a vapour near an ideal gas, so ln p bends only slowly with T. A
// row's ln p lies off the straight line through those of two other rows (its neighbours; for the
// first and the last row the two inside) by half its second derivative times the product of
// its distances to them (h1·h2 for a middle row, 1·2 K for an end row of a table by degrees).
// The equations of state of the shipped refrigerants give at most 4.1e-4 for 1 °C rows from
// -60 to +60 °C and up to 1 K below the critical point (R-407C's dew line at 85 °C, R-134a at
// 100 °C). A table typed in °F (every 1 to 8 °F) and filled out to whole degrees by the
// builder bends more where its straight lines meet between two whole degrees: up to 1.6e-3
// (R-717, every 4 °F, at -58 °C). 2e-3 per square degree covers both, on top of the rounding of
// the digits the three pressures are given to (as their column shows them). So a middle row of
// the shipped tables (three decimals) 0.3 % off its neighbours is refused, an end row 0.45 %.
constexpr double kPressureCurveBend = 2e-3;      // in ln p, per (°C)²

// A table filled out by the one-degree builder bends more, where its straight lines between
// typed rows meet and along each (a straight line in p is a bent one in ln p): 0.013 in ln p
// from rows typed every 10 K, 0.033 every 60 K. Each such row lies on the straight line (in p)
// of the two rows on one side of it, or of the rows on its two sides, within the rounding of
// the three (the builder keeps six decimals); a mistyped or damaged row lies on none of them.

// A row typed between two of the builder's lines is held to the rows typed at their far ends,
// with ln p straight against 1/T: the equations of state of the shipped refrigerants (-60 °C up
// to 1 K below the critical point, typed rows 2 to 60 K apart from every starting degree) bend
// off that line by c·h1·h2, h1 and h2 the distances to the far ends, c at most 6.3e-5 per
// square degree for rows 2 K apart, 5.4e-5 for 10 K, 3.6e-5 for 30 K, 2.0e-5 for 60 K:
// kTypedRowBend / (1 + h/kTypedRowBendSpan), h the mean of h1 and h2, covers them. Near the
// critical point the curve bends more sharply over the last few kelvin, by up to 1.2e-3 in ln p
// between rows 2 K apart, 3.5e-3 5 K apart and 7.2e-3 10 K apart (R-407C's dew line at 83 to
// 85 °C), no more further apart: kNearCriticalBend·r·min(h, 10 K) on top, r the vapour's
// density over the liquid's at the warmer far end (0.55 there, 0.1 and less below 40 °C), so
// that the allowance grows only where the vapour nears the liquid. The worst of those cases
// uses 89 % of the allowance. Between rows 30 K apart it is at most 4.8 % of the pressure, 60 K
// apart 12.4 %, with the rounding on top: a typed row 7 % or 15 % off is refused
// (tests/data/reliability/sound_states.csv, make_sound_states.py).
constexpr double kTypedRowBend = 7.5e-5;     // in ln p against 1/T, per (°C)²
constexpr double kTypedRowBendSpan = 40;     // °C
constexpr double kNearCriticalBend = 1.5e-3; // in ln p, per °C and per unit of r
constexpr double kNearCriticalReach = 10;    // °C

struct PressureOffCurve {
    int row = -1;        // from 0; -1 when every pressure follows its neighbours
    double expected = 0; // kPa, from the two nearest other rows
    int from[2] = {0, 0};
};

// The pressures of a table, with the one of row `replaced` (when not -1) put at `lnReplaced`
// (in ln p): the check of a table with one row mended.
class PressureCurve
{
public:
    // `celsius` (when given) holds the rows' true temperatures (rows typed in °F lie between
    // whole degrees); else each row's SatTemp.
    explicit PressureCurve(DigitsAround& digits, const QVector<double>* celsius = nullptr) : m_digits(digits)
    {
        const int n = digits.count();
        m_t.resize(n);
        m_ln.resize(n);
        m_relative.assign(std::size_t(n), -1.0);
        m_absolute.assign(std::size_t(n), -1.0);
        for (int i = 0; i < n; ++i) {
            m_t[i] = celsius ? (*celsius)[i] : double(digits.row(i).SatTemp);
            m_ln[i] = std::log(double(digits.row(i).AbsPres));
        }
    }
    int count() const { return int(m_t.size()); }
    void replace(int row, double ln)
    {
        m_replaced = row;
        m_lnReplaced = ln;
    }
    // The two rows row i is held to.
    void partners(int i, int& a, int& b) const
    {
        const int n = count();
        a = i == 0 ? 1 : i == n - 1 ? n - 3 : i - 1;
        b = i == 0 ? 2 : i == n - 1 ? n - 2 : i + 1;
    }
    // ln p of row i on the straight line (in ln p) through its partners.
    double expectedLn(int i) const
    {
        int a = 0, b = 0;
        partners(i, a, b);
        const double wa = (m_t[b] - m_t[i]) / (m_t[b] - m_t[a]);
        return wa * ln(a) + (1 - wa) * ln(b);
    }
    // How far row i stands off the curve of its partners, in its allowance (above 1: off the
    // curve); 0 when beyond it but on a straight line of the builder.
    double standsOff(int i)
    {
        int a = 0, b = 0;
        partners(i, a, b);
        const double wa = (m_t[b] - m_t[i]) / (m_t[b] - m_t[a]), wb = 1 - wa;
        const double off = std::fabs(ln(i) - (wa * ln(a) + wb * ln(b)));
        const double bend = kPressureCurveBend * std::fabs((m_t[i] - m_t[a]) * (m_t[i] - m_t[b]));
        // Most rows lie within the bend alone, without the digits of their pressures.
        if (off <= bend)
            return off / bend;
        const double allowance = bend + relative(i) + std::fabs(wa) * relative(a) + std::fabs(wb) * relative(b);
        if (off <= allowance)
            return off / allowance;
        return onBuilderLine(i) ? 0 : off / allowance;
    }
    bool off(int i) { return standsOff(i) > 1; }

private:
    double ln(int i) const { return i == m_replaced ? m_lnReplaced : m_ln[i]; }
    double pressure(int i) const { return i == m_replaced ? std::exp(m_lnReplaced) : double(m_digits.row(i).AbsPres); }
    // What the pressure of row i may be off by from the figure it stands for, in kPa and in ln p
    // (relativeRounding).
    double absolute(int i)
    {
        double& a = m_absolute[std::size_t(i)];
        if (a < 0)
            a = roundingOf({m_digits.at(i, kAbsPres, {kGaugePres})});
        return a;
    }
    double relative(int i)
    {
        double& r = m_relative[std::size_t(i)];
        if (r < 0)
            r = relativeRounding(m_digits.at(i, kAbsPres, {kGaugePres}));
        return r;
    }
    // Row i on the straight line (in p) through the two rows before it, the rows on its two
    // sides, or the two rows after it, within the rounding of the three.
    bool onBuilderLine(int i)
    {
        const int n = count();
        const int lines[3][2] = {{i - 2, i - 1}, {i - 1, i + 1}, {i + 1, i + 2}};
        for (const auto& l : lines)
            if (l[0] >= 0 && l[1] < n && onLine(i, l[0], l[1]))
                return true;
        return false;
    }

public:
    // Row i on the straight line (in p) through rows a and b, within the rounding of the three.
    bool onLine(int i, int a, int b)
    {
        const double wa = (m_t[b] - m_t[i]) / (m_t[b] - m_t[a]), wb = 1 - wa;
        const double off = std::fabs(pressure(i) - (wa * pressure(a) + wb * pressure(b)));
        return off <= absolute(i) + std::fabs(wa) * absolute(a) + std::fabs(wb) * absolute(b);
    }
    bool isBend(int i)
    {
        return i >= 2 && i <= count() - 3 && onLine(i, i - 2, i - 1) && onLine(i, i + 1, i + 2)
            && !onLine(i, i - 1, i + 1);
    }
    // A row the builder bends at (a row typed between rows it filled in): on the straight line
    // of the two rows before it and on that of the two after it, not on that of its neighbours.
    // Its ln p lies on the curve of the far ends of the two lines (rows typed too, or the ends of
    // the table), taken straight against 1/T (K), as Clausius–Clapeyron has it for a constant
    // latent heat, within the bend kTypedRowBend and kNearCriticalBend allow and the rounding of
    // the three pressures. How far it stands off in that allowance (above 1: off); the far ends in *from,
    // the ln p they give in *expected.
    double bendStandsOff(int i, int* from, double* expected)
    {
        const int n = count();
        if (!isBend(i))
            return 0;
        int a = i - 1, b = i + 1;
        while (a > 0 && onLine(a, a - 1, a + 1))
            --a;
        while (b < n - 1 && onLine(b, b - 1, b + 1))
            ++b;
        // Lines that meet between two whole degrees (rows typed in °F) have no row typed at their
        // ends: their rows are the builder's, off the curve by its straight lines.
        if ((a > 0 && !isBend(a)) || (b < n - 1 && !isBend(b)))
            return 0;
        const double xa = 1 / (m_t[a] + kZeroCelsius), xi = 1 / (m_t[i] + kZeroCelsius),
                     xb = 1 / (m_t[b] + kZeroCelsius);
        const double wa = (xb - xi) / (xb - xa), wb = 1 - wa;
        *expected = wa * ln(a) + wb * ln(b);
        const double off = std::fabs(ln(i) - *expected);
        const double h1 = m_t[i] - m_t[a], h2 = m_t[b] - m_t[i], h = (h1 + h2) / 2;
        const RefrigerantRecord& warm = m_digits.row(b);
        const double r = warm.LiqDensity > 0 ? std::clamp(double(warm.VapDensity) / double(warm.LiqDensity), 0.0, 1.0) : 0;
        const double bend = kTypedRowBend / (1 + h / kTypedRowBendSpan) * h1 * h2
                            + kNearCriticalBend * r * std::min(h, kNearCriticalReach);
        const double allowance = bend + relative(i) + std::fabs(wa) * relative(a) + std::fabs(wb) * relative(b);
        from[0] = a;
        from[1] = b;
        return off / allowance;
    }

private:
    DigitsAround& m_digits;
    std::vector<double> m_t, m_ln, m_relative, m_absolute;
    int m_replaced = -1;
    double m_lnReplaced = 0;
};

// The row whose pressure does not lie on the curve of its neighbours. A pressure off by δ (in
// ln p) makes its own row stand off by δ and its neighbours by δ/2 or more, so several rows may
// stand off: the one is the row which, put on the curve of its partners, leaves the rows around
// it standing off least (a mended end row leaves its neighbours on their curves; a mended
// neighbour of a damaged end row leaves the next row half off). Nothing when the table has
// fewer than three rows, or a pressure or a temperature that the rules of a row refuse.
PressureOffCurve pressureOffCurve(DigitsAround& digits, const QVector<double>* celsius)
{
    PressureOffCurve off;
    const int n = digits.count();
    if (n < 3)
        return off;
    auto t = [&](int i) { return celsius ? (*celsius)[i] : double(digits.row(i).SatTemp); };
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(digits.row(i).AbsPres) || !(digits.row(i).AbsPres > 0) || !std::isfinite(t(i))
            || (i > 0 && !(t(i) > t(i - 1))))
            return off;
    PressureCurve curve(digits, celsius);
    std::vector<int> standing;
    for (int i = 0; i < n; ++i)
        if (curve.off(i))
            standing.push_back(i);
    if (standing.empty()) {
        // Every row on the curve of its neighbours or on the builder's lines: the rows typed
        // between the builder's lines against each other; of those off, the one standing off
        // most (a row typed off makes the typed rows beside it stand off less).
        double most = 1;
        for (int i = 2; i + 2 < n; ++i) {
            int from[2] = {0, 0};
            double expected = 0;
            const double standsOff = curve.bendStandsOff(i, from, &expected);
            if (standsOff > most) {
                most = standsOff;
                off.row = i;
                off.from[0] = from[0];
                off.from[1] = from[1];
                off.expected = std::exp(expected);
            }
        }
        return off;
    }
    double least = 0;
    for (int j : standing) {
        curve.replace(j, curve.expectedLn(j));
        double most = 0;
        for (int k = std::max(0, j - 2); k <= std::min(n - 1, j + 2); ++k)
            if (k != j)
                most = std::max(most, curve.standsOff(k));
        curve.replace(-1, 0);
        if (off.row < 0 || most < least) {
            off.row = j;
            least = most;
        }
    }
    curve.partners(off.row, off.from[0], off.from[1]);
    off.expected = std::exp(curve.expectedLn(off.row));
    return off;
}

QString pressureCurveRule(DigitsAround& rows, const PressureOffCurve& off, const QVector<double>* celsius)
{
    auto at = [&](int i) {
        return celsius ? QString::number((*celsius)[i], 'g', 6) : QString::number(rows.row(i).SatTemp);
    };
    const RefrigerantRecord& a = rows.row(off.from[0]);
    const RefrigerantRecord& b = rows.row(off.from[1]);
    return QStringLiteral("is off the curve of the saturation pressures %1 it: %2 kPa at %3 °C and %4 kPa at %5 °C "
                          "give about %6 kPa here, and a saturation pressure follows its temperature smoothly "
                          "(Clausius–Clapeyron)")
        .arg(off.row == 0 ? QStringLiteral("after") : off.row == rows.count() - 1 ? QStringLiteral("before")
                                                                                 : QStringLiteral("around"),
             shown(a.AbsPres))
        .arg(at(off.from[0]))
        .arg(shown(b.AbsPres))
        .arg(at(off.from[1]))
        .arg(QString::number(off.expected, 'g', 4));
}

} // namespace

namespace {

QString pressureCurveFault(const QString& file, DigitsAround& digits, int* row, QString* what,
                           const QVector<double>* celsius = nullptr)
{
    const PressureOffCurve off = pressureOffCurve(digits, celsius);
    if (row)
        *row = off.row;
    if (off.row < 0)
        return QString();
    const QString rule = pressureCurveRule(digits, off, celsius);
    const RefrigerantRecord& r = digits.row(off.row);
    if (what)
        *what = shown(r.AbsPres) + QLatin1Char(' ') + rule;
    return refFault(file, off.row + 1, r, QStringLiteral("AbsPres"), r.AbsPres, rule);
}

} // namespace

QString CheckRefrigerantPressureCurve(const QString& file, const QVector<RefrigerantRecord>& rows, int* row,
                                      QString* what, const QVector<double>& celsius)
{
    DigitsAround digits(rows);
    return pressureCurveFault(file, digits, row, what, celsius.size() == rows.size() ? &celsius : nullptr);
}

QString CheckRefrigerantTable(const QString& file, const QVector<RefrigerantRecord>& rows)
{
    DigitsAround digits(rows);
    int offRow = -1;
    const QString offCurve = pressureCurveFault(file, digits, &offRow, nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        QString column;
        const QString f = rowAmong(file, i + 1, digits, i, i > 0 ? &rows[i - 1] : nullptr, nullptr, &column, nullptr);
        // The pressure off its curve before the values the row holds to it: the gauge pressure,
        // and the vapour density no lighter than hydrogen at that pressure.
        if (i == offRow
            && (f.isEmpty() || column == QLatin1String("GaugePres") || column == QLatin1String("VapDensity")))
            return offCurve;
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

QString CheckRefrigerantDegrees(const QString& file, const QVector<RefrigerantRecord>& rows)
{
    for (int i = 1; i < rows.size(); ++i) {
        const int lo = rows[i - 1].SatTemp;
        const int hi = rows[i].SatTemp;
        if (hi <= lo + 1)
            continue;
        const QString missing = hi == lo + 2 ? QStringLiteral("%1 °C").arg(lo + 1)
                                             : QStringLiteral("%1 … %2 °C").arg(lo + 1).arg(hi - 1);
        // The table as the user knows it: by its refrigerant (row 1's name) and its file.
        const QString name = rows.first().RefKind.trimmed();
        const QString table = name.isEmpty() ? QStringLiteral("The refrigerant table \"%1\"").arg(file)
                                             : QStringLiteral("%1 in the refrigerant table \"%2\"").arg(name, file);
        return QStringLiteral("%1 has no row for %2 (its row %3 holds %4 °C, row %5 %6 °C): the table must hold every "
                              "whole degree from its first row to its last. Fill it out to whole degrees in Kryons "
                              "(\"Per °C\", offered when the table is left) or enter the missing rows.")
            .arg(table, missing)
            .arg(i)
            .arg(lo)
            .arg(i + 1)
            .arg(hi);
    }
    return QString();
}

QString CheckRefrigerantTableAsRead(const QString& file, const QVector<RefrigerantRecord>& rows, bool everyDegree)
{
    QString bad = CheckRefrigerantValuesFinite(file, rows);
    if (bad.isEmpty())
        bad = CheckRefrigerantRowsRepeated(file, rows);
    if (bad.isEmpty())
        bad = CheckRefrigerantTable(file, rows);
    if (bad.isEmpty() && everyDegree)
        bad = CheckRefrigerantDegrees(file, rows);
    return bad;
}

QString CheckRefrigerantValuesFinite(const QString& file, const QVector<RefrigerantRecord>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        for (const auto& c : refrigerantColumns(rows[i]))
            if (!std::isfinite(c.value))
                return refFault(file, i + 1, rows[i], QLatin1String(c.name), c.value,
                                QStringLiteral("is not a finite number"));
    return QString();
}

QString CheckFittingsRow(const QString& file, int row, const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString f = rangeV(file, row, i, values[i], 0, false, 10000);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

QString CheckOilReturnRow(const QString& file, int row, const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        QString f;
        if (i == 0)
            f = rangeV(file, row, i, values[i], -kHuge, false, kHuge);
        else if (i == 1)
            f = rangeV(file, row, i, values[i], -200, false, 300);
        else
            f = rangeV(file, row, i, values[i], 0, false, kHuge);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

QString CheckViscosityRow(const QString& file, int row, double temperature, double liquid, double vapour)
{
    QString f = rangeFault(file, row, QStringLiteral("temperature_c"), temperature, kLowestTableTemperature, false, kHighestTableTemperature);
    if (f.isEmpty() && temperature != std::floor(temperature))
        f = fault(file, row, QStringLiteral("temperature_c"), temperature, QStringLiteral("is not a whole degree"));
    if (f.isEmpty())
        f = rangeFault(file, row, QStringLiteral("liquid_uPa_s"), liquid, kLowestViscosity, false, kHighestViscosity);
    if (f.isEmpty())
        f = rangeFault(file, row, QStringLiteral("vapour_uPa_s"), vapour, kLowestViscosity, false, kHighestViscosity);
    return f;
}
