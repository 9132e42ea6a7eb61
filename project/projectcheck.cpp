/*
 * Checks a project's section records in stages and returns the first fault as one message, or an
 * empty string when all pass. CheckProjectStructure comes first: CheckProjectConsistency returns
 * empty unless the structure passes, and CheckProjectRecords runs structure, then values in Load
 * mode, then result-field finiteness, stopping at the first message. Every message is built by
 * fault from SectionLabel, a field name and a text, so it names the record's line, section and
 * field. The finiteness checks walk every field through DV_SECTION_FIELDS, and the temperature
 * checks compare values converted to °C the way the calculation converts them.
 */
#include "project/projectcheck.h"

#include "project/capacityunits.h"
#include "project/temperatureunits.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Formats a value for a message: NaN and the infinities are spelled out, anything else gets seven
// significant digits, e.g. 12.5 gives "12.5".
QString number(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    return QString::number(v, 'g', 7);
}

// Builds "<label>, field <name>: <what>.", e.g. "SUCTION section 3/1, field Length: the length -2
// m is negative.".
QString fault(const SectionRecord& r, int position, const char* field, const QString& what)
{
    return QStringLiteral("%1, field %2: %3.").arg(SectionLabel(r, position), QLatin1String(field), what);
}

// The names of the fields a run fills in; nonFinite uses this list to split a record's fields into
// entered ones and results. It matches by content with qstrcmp, so each spelling must equal the
// field name as the macro stringizes it.
bool isResultField(const char* name)
{
    static const char* const results[] = {"MassFlow", "VolumeFlow", "RiserInDiameter", "SecondRiserIn",
                                          "SubCooling", "TotalPenalty", "TotalPresDrop", "TOTALKRYONWEIGHT",
                                          "OutDiameter", "Indiameter", "PipeArea", "PipeWeight",
                                          "Roughness", "Velocity", "Reynolds", "LamdaCoef",
                                          "RCoef", "PresDrop", "AvaiTemp", "KryonWeight"};
    for (const char* r : results)
        if (qstrcmp(r, name) == 0)
            return true;
    return false;
}

// Only the single-precision fields can be other than finite.
bool finiteField(float v) { return std::isfinite(v); }
bool finiteField(qint16) { return true; }
bool finiteField(const QString&) { return true; }
double valueOf(float v) { return double(v); }
double valueOf(qint16 v) { return double(v); }
// The overload is picked by the field's type inside the macro expansion, so one macro body
// compiles for float, qint16 and QString fields; the text overload yields 0.0 only to compile,
// since finiteField never fails for text.
double valueOf(const QString&) { return 0.0; }

// The first single-precision field of `r` that is not finite, among the result fields
// (results == true) or the entered ones.
QString nonFinite(const SectionRecord& r, int position, bool results)
{
    QString out;
// Expanded once per field of DV_SECTION_FIELDS, using only the name argument; the out.isEmpty()
// test keeps the first fault in field order and ignores any later one.
#define DV_CHECK_FINITE(kind, name, off, oldOff, width)                                                      \
    if (out.isEmpty() && !finiteField(r.name) && isResultField(#name) == results)                            \
        out = fault(r, position, #name, QStringLiteral("%1 is not a finite number").arg(number(valueOf(r.name))));
    DV_SECTION_FIELDS(DV_CHECK_FINITE)
#undef DV_CHECK_FINITE
    return out;
}

// The twelve fitting-count field names in the order of fittingCount(i) and riserFittingCount(i);
// the riser fields are these names with an "R" prefix.
const char* const kFittingFields[12] = {"Corners90",  "Corners45",  "ElbowsRadiusL", "ElbowsRadiusM",
                                        "TeeOnRun",   "TeeOnRun12", "TeeOnRun14",    "TeeThrough",
                                        "GlobeValve", "CheckValve", "Othermm",       "OtherEquim"};

// Accepts only a non-empty run of ASCII digits, so signs, inner spaces and other digit sets fail.
bool isNumber(QStringView text, int& value)
{
    if (text.isEmpty())
        return false;
    // Read here rather than by toInt (the checks read thousands of names): a number too
    // large for an int reads as 0, as toInt gives it.
    qint64 v = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return false;
        // Accumulation stops once v passes INT_MAX; since v is at most INT_MAX before a step, v *
        // 10 + 9 still fits in qint64, so "9999999999" returns true with value 0.
        if (v <= std::numeric_limits<int>::max())
            v = v * 10 + (u - u'0');
    }
    value = v <= std::numeric_limits<int>::max() ? int(v) : 0;
    return true;
}

// Grade 2 is labelled °F; any other grade is labelled °C.
QString temperature(float v, qint16 grade)
{
    return number(v) + (grade == 2 ? QStringLiteral(" °F") : QStringLiteral(" °C"));
}

// The plain formula, used where the consistency check compares two entered fields in different
// units; e.g. 68 °F gives 20.
double celsius(float v, qint16 grade)
{
    return grade == 2 ? (double(v) - 32.0) * 5.0 / 9.0 : double(v);
}

// A temperature and a temperature difference as the calculation takes them.
double calcCelsius(float v, qint16 grade)
{
    return double(temperatureunits::CalcCelsius(v, grade));
}

double calcKelvin(float difference, qint16 grade)
{
    return double(temperatureunits::CalcKelvin(difference, grade));
}

// A temperature of `celsius` in the unit of `grade`.
QString temperatureFromCelsius(double celsius, qint16 grade)
{
    // Turns a table limit held in °C back into the field's unit for a message; e.g. -40 with grade
    // 2 gives "-40 °F".
    return temperature(float(grade == 2 ? celsius * 9.0 / 5.0 + 32.0 : celsius), grade);
}

// "3" of "  4/3  ", "COM" of "  1/COM".
QStringView fedBy(const SectionRecord& r)
{
    // Everything after the slash of the seven-character name, trimmed; it relies on the structure
    // check having confirmed that form.
    return QStringView(r.SectionName).mid(4).trimmed();
}

QStringView ownNumber(const SectionRecord& r)
{
    // The three characters before the slash, trimmed: the section's own number as text.
    return QStringView(r.SectionName).left(3).trimmed();
}

// Kilowatts per unit of capacity code 1 (TR), 2 (kcal/h), 3 (kW), 4 (Btu/h); 0 for none.
double kwPerUnit(int code)
{
    using namespace capacityunits;
    // Any code outside 1..4 yields 0, which PartialCapacityBelowDesign treats as an unknown unit.
    switch (code) {
    case 1: return KwPerTr;
    case 2: return 1.0 / KcalPerKw;
    case 3: return 1.0;
    case 4: return KwPerTr / BtuPerTr;
    default: return 0.0;
    }
}

} // namespace

// Equal units compare directly. Otherwise the partial-to-design factor is formed in double,
// rounded to float and applied, e.g. 5 TR against a kW design becomes 5 × KwPerTr kW before the <
// test.
bool PartialCapacityBelowDesign(float partial, int partialUnit, float design, int designUnit)
{
    if (partialUnit != designUnit) {
        if (kwPerUnit(partialUnit) == 0 || kwPerUnit(designUnit) == 0)
            return true; // an unknown unit code is refused by the check of the values
        const float factor = float(kwPerUnit(partialUnit) / kwPerUnit(designUnit));
        // The factor goes through float, so the converted value carries the same single-precision
        // rounding as the calculation's own conversion.
        partial = float(double(partial) * double(factor));
    }
    return partial < design;
}

// Returns empty when the structure fails, leaving that message to CheckProjectStructure.
// Air-cooler capacities are summed over the suction records only, and the loop returns the first
// failing rule of the first failing record.
QString CheckProjectConsistency(const QVector<SectionRecord>& recs, int partialCapacityUnit)
{
    if (!CheckProjectStructure(recs).isEmpty())
        return QString();
    const int n = int(recs.size());
    // s is the suction count: for n = 7, records 1..3 are suction, 4 is discharge and 5..7 are
    // liquid.
    const int s = n / 2;
    double coolers = 0;
    bool oneUnit = true;
    for (int p = 1; p <= s; ++p)
        if (recs[p - 1].AeroCooler != 0) {
            coolers += double(recs[p - 1].Capacity);
            // One air cooler in a unit other than record 1's sets oneUnit false, which turns the
            // sum check off for every record.
            oneUnit = oneUnit && recs[p - 1].UnitsC == recs[0].UnitsC;
        }
    // The forms store each capacity in single precision (and a unit change converts each
    // on its own): the sum is compared within that rounding.
    const double tolerance = qMax(0.005, 1e-4 * coolers);
    // The tolerance above is 0.02 for a sum of 200, and 0.005 for any sum up to 50.
    for (int p = 1; p <= n; ++p) {
        const SectionRecord& r = recs[p - 1];
        // Compared in exact °C so that mixed units work; the 1e-3 lets a 20 K gap that rounds just
        // short still pass. E.g. an evaporating 14 °F (-10 °C) needs a condensing temperature of
        // at least 10 °C.
        if (celsius(r.CondTemp, r.GradCon) < celsius(r.EvapTemp, r.GradEv) + 20.0 - 1e-3)
            return fault(r, p, "CondTemp",
                         QStringLiteral("the condensing temperature %1 is not at least 20 K above the evaporating "
                                        "temperature %2 (EvapTemp)")
                             .arg(temperature(r.CondTemp, r.GradCon), temperature(r.EvapTemp, r.GradEv)));
        // Only records in record 1's unit are compared, since coolers holds a sum in that unit.
        if (oneUnit && r.UnitsC == recs[0].UnitsC && qAbs(double(r.TotalCapacity) - coolers) > tolerance)
            return fault(r, p, "TotalCapacity",
                         QStringLiteral("the design capacity %1 is not the sum %2 of the air coolers' capacities")
                             .arg(number(r.TotalCapacity), number(coolers)));
        // A partial-load capacity of 0: no partial load was entered, its temperatures unused.
        if (r.MinCapacity > 0) {
            // MinCapacity is in partialCapacityUnit and TotalCapacity in the record's UnitsC;
            // PartialCapacityBelowDesign does the conversion.
            if (!PartialCapacityBelowDesign(r.MinCapacity, partialCapacityUnit, r.TotalCapacity, r.UnitsC))
                return fault(r, p, "MinCapacity",
                             QStringLiteral("the partial-load capacity %1 is not below the design capacity %2 "
                                            "(TotalCapacity)")
                                 .arg(number(r.MinCapacity), number(r.TotalCapacity)));
            // Both temperatures share GradEv, so they are compared as entered, with no conversion.
            if (!(r.MinEvapTemp < r.EvapTemp))
                return fault(r, p, "MinEvapTemp",
                             QStringLiteral("the partial-load evaporating temperature %1 is not below the evaporating "
                                            "temperature %2 (EvapTemp)")
                                 .arg(temperature(r.MinEvapTemp, r.GradEv), temperature(r.EvapTemp, r.GradEv)));
            if (!(r.MinCondTemp < r.CondTemp))
                return fault(r, p, "MinCondTemp",
                             QStringLiteral("the partial-load condensing temperature %1 is not below the condensing "
                                            "temperature %2 (CondTemp)")
                                 .arg(temperature(r.MinCondTemp, r.GradCon), temperature(r.CondTemp, r.GradCon)));
            // The partial load is a plant running as well: its pair holds to the rule of the
            // design pair.
            if (celsius(r.MinCondTemp, r.GradCon) < celsius(r.MinEvapTemp, r.GradEv) + 20.0 - 1e-3)
                return fault(r, p, "MinCondTemp",
                             QStringLiteral("the partial-load condensing temperature %1 is not at least 20 K above the "
                                            "partial-load evaporating temperature %2 (MinEvapTemp)")
                                 .arg(temperature(r.MinCondTemp, r.GradCon), temperature(r.MinEvapTemp, r.GradEv)));
        }
    }
    // Liquid section k is fed as suction section k is ("REC" where the suction has "COM").
    for (int k = 1; k <= s; ++k) {
        const SectionRecord& suction = recs[k - 1];
        // Suction k is record k and liquid k is record s + 1 + k, held at index s + k.
        const SectionRecord& liquid = recs[s + k];
        const QStringView want = fedBy(suction) == QLatin1String("COM") ? QStringView(u"REC") : fedBy(suction);
        // A suction fed by COM needs a liquid fed by REC; a numeric feeder must match as text.
        // section(' ', 2) keeps the third word of the label, e.g. "3/1" of "SUCTION section 3/1".
        if (fedBy(liquid) != want)
            return fault(liquid, s + 1 + k, "SectionName",
                         QStringLiteral("the liquid section is fed by %1 while suction section %2 is fed by %3; the "
                                        "liquid network mirrors the suction network")
                             .arg(fedBy(liquid).toString(), SectionLabel(suction, k).section(QLatin1Char(' '), 2),
                                  fedBy(suction).toString()));
    }
    // An air cooler ends its branch: no section of its line is fed by it. Each line's sections
    // are indexed once by the number of the section that feeds them (three digits at most, as
    // the structure check has found), the first such section kept: walked from the end, an
    // earlier one replaces a later one.
    std::vector<int> firstFedBy[2] = {std::vector<int>(1000, 0), std::vector<int>(1000, 0)};
    int number = 0;
    // firstFedBy[0] indexes suction and firstFedBy[1] liquid; entry m holds the 1-based position
    // of the first record of that line fed by section m, or 0. Walking down from n, a lower
    // position overwrites a higher one: records 5 and 3 both fed by 1 leave 3. The discharge
    // record, and names fed by COM or REC, are never indexed.
    for (int q = n; q >= 1; --q)
        if (q != s + 1 && isNumber(fedBy(recs[q - 1]), number) && number < 1000)
            firstFedBy[q <= s ? 0 : 1][number] = q;
    for (int p = 1; p <= n; ++p) {
        const SectionRecord& r = recs[p - 1];
        // Only air-cooler records with a numeric own number are looked up, each in its own line's
        // index; the discharge record is never checked.
        if (r.AeroCooler == 0 || p == s + 1 || !isNumber(ownNumber(r), number) || number >= 1000)
            continue;
        const int q = firstFedBy[p <= s ? 0 : 1][number];
        // A nonzero entry means a section of the same line is fed by this one, so this section
        // does not end its branch.
        if (q > 0)
            return fault(r, p, "AeroCooler",
                         QStringLiteral("the air-cooler flag is set on a section that feeds section %1; air "
                                        "coolers sit on end sections only")
                             .arg(SectionLabel(recs[q - 1], q).section(QLatin1Char(' '), 2)));
    }
    return QString();
}

// Returns empty for no rows. The first and last rows' saturation temperatures are taken as the
// table's range, which holds only while the rows rise in temperature.
QString CheckProjectTemperatures(const QVector<SectionRecord>& recs, const QVector<RefrigerantRecord>& rows,
                                 const QString& tableName)
{
    if (rows.isEmpty())
        return QString();
    const double first = rows.first().SatTemp;
    const double last = rows.last().SatTemp;
    // The calculation's temperatures are Singles: a value typed at a row is not refused for
    // the last digit of its conversion.
    constexpr double slack = 1e-4;
    const QString table = QStringLiteral("the refrigerant table \"%1\"").arg(tableName);
    for (int p = 1; p <= recs.size(); ++p) {
        const SectionRecord& r = recs[p - 1];
        // The four temperatures with their unit codes in one table, so a single loop checks them
        // and reports the first one out of range in this order.
        const struct {
            const char* field;
            const char* what;
            float value;
            qint16 grade;
            bool used;
        } temperatures[] = {
            {"EvapTemp", "evaporating temperature", r.EvapTemp, r.GradEv, true},
            {"CondTemp", "condensing temperature", r.CondTemp, r.GradCon, true},
            // A partial-load capacity of 0: no partial load was entered, its temperatures unused.
            {"MinEvapTemp", "partial-load evaporating temperature", r.MinEvapTemp, r.GradEv, r.MinCapacity > 0},
            {"MinCondTemp", "partial-load condensing temperature", r.MinCondTemp, r.GradCon, r.MinCapacity > 0},
        };
        for (const auto& t : temperatures) {
            // Converted as the calculation converts, so a °F value is judged on the °C figure the
            // run works with.
            const double c = calcCelsius(t.value, t.grade);
            // With the slack, a table from -40 to 60 °C refuses 61 °C but accepts 60.00005 °C.
            if (t.used && (c < first - slack || c > last + slack))
                return fault(r, p, t.field,
                             QStringLiteral("the %1 %2 lies outside %3, which holds %4 to %5")
                                 .arg(QLatin1String(t.what), temperature(t.value, t.grade), table,
                                      temperatureFromCelsius(first, t.grade), temperatureFromCelsius(last, t.grade)));
        }
        // The drop is a difference of saturation temperatures below the evaporating one: the
        // table turns it into a pressure down to its first row, and no further.
        const double evap = calcCelsius(r.EvapTemp, r.GradEv);
        // The drop is converted as a difference, not as a temperature.
        const double drop = calcKelvin(r.DesignDrop, r.GradDrop);
        // The largest drop is evap minus the first row; e.g. evaporating at -10 °C over a table
        // starting at -40 °C allows 30 K, which with GradDrop 2 is reported as 54 °F.
        if (drop > evap - first + slack) {
            // As a difference, the limit goes back to °F by the factor 9/5 alone, with no 32
            // offset.
            const double most = r.GradDrop == 2 ? (evap - first) * 9.0 / 5.0 : evap - first;
            const QString unit = r.GradDrop == 2 ? QStringLiteral(" °F") : QStringLiteral(" K");
            return fault(r, p, "DesignDrop",
                         QStringLiteral("the design drop %1 reaches below %2: from the evaporating temperature %3 "
                                        "down to its first row %4 it turns at most %5 into a pressure")
                             .arg(number(r.DesignDrop) + unit, table, temperature(r.EvapTemp, r.GradEv),
                                  temperatureFromCelsius(first, r.GradEv), number(most) + unit));
        }
    }
    return QString();
}

// Falls back to "record N" when either name is blank; spaces are removed from the section name, so
// "  3/  1" shows as "3/1".
QString SectionLabel(const SectionRecord& rec, int position)
{
    const QString line = rec.LineName.trimmed();
    const QString name = rec.SectionName.trimmed();
    if (line.isEmpty() || name.isEmpty())
        return QStringLiteral("record %1").arg(position);
    return QStringLiteral("%1 section %2").arg(line, QString(name).remove(QLatin1Char(' ')));
}

// Checks run in the order count, parity, then record by record (line name, record number, name
// form, own number), returning the first failure. Each record's expected line kind and own number
// follow from its position alone.
QString CheckProjectStructure(const QVector<SectionRecord>& recs)
{
    const int n = int(recs.size());
    if (n == 0)
        return QStringLiteral("it holds no section records");
    if (n > MaxProjectRecords)
        return QStringLiteral("it holds %1 records, more than the %2 of the largest project (%3 sections)")
            .arg(n)
            .arg(MaxProjectRecords)
            .arg(MaxProjectSections);
    if (n % 2 == 0)
        return QStringLiteral("it holds %1 records; a project holds an odd number (suction sections, one discharge "
                              "section and as many liquid sections)")
            .arg(n);
    const int s = n / 2;
    for (int p = 1; p <= n; ++p) {
        const SectionRecord& r = recs[p - 1];
        const QString expected = p <= s ? QStringLiteral("SUCTION")
                                        : (p == s + 1 ? QStringLiteral("DISCHARGE") : QStringLiteral("LIQUID"));
        const QStringView line = QStringView(r.LineName).trimmed();
        if (line != expected)
            return QStringLiteral("record %1, field LineName: \"%2\" where \"%3\" belongs (%4 suction sections, one "
                                  "discharge section, %4 liquid sections)")
                .arg(p)
                .arg(line.toString(), expected)
                .arg(s);
        if (r.RecordNumber != p)
            return QStringLiteral("record %1, field RecordNumber: %2 where %1 belongs (records numbered in sequence)")
                .arg(p)
                .arg(r.RecordNumber);
        // The own number is the place within the line: p for suction, 1 for discharge, p - s - 1
        // for liquid; e.g. with n = 7, record 6 is liquid section 2.
        const int own = p <= s ? p : (p == s + 1 ? 1 : p - s - 1);
        const QString& name = r.SectionName;
        int number = 0;
        const QStringView other = QStringView(name).mid(4).trimmed();
        // The form is exactly seven characters with a slash at index 3 and digits before it once
        // trimmed, e.g. "  3/  1".
        bool formOk = name.size() == 7 && name.at(3) == QLatin1Char('/')
                   && isNumber(QStringView(name).left(3).trimmed(), number);
        // The number is judged only once the form passes, so a malformed name gets the form
        // message first.
        const bool ownOk = formOk && number == own;
        int fed = 0;
        const QLatin1String end(p <= s + 1 ? "COM" : "REC");
        // The other part must be the line's end marker or, except on the discharge record, a
        // section number of at least 1; so discharge must be fed by COM.
        formOk = formOk && (other == end || (p != s + 1 && isNumber(other, fed) && fed >= 1));
        // The example in the message is own/end for section 1 and own/1 otherwise, e.g. "1/COM" or
        // "2/1".
        if (!formOk)
            return QStringLiteral("record %1 (%2), field SectionName: \"%3\" is not of the form own/fed (like \"%4/%5\")")
                .arg(p)
                .arg(line.toString(), name)
                .arg(own)
                .arg(own == 1 ? QString(end) : QStringLiteral("1"));
        if (!ownOk)
            return QStringLiteral("record %1 (%2), field SectionName: \"%3\" where section number %4 belongs")
                .arg(p)
                .arg(line.toString(), name.trimmed())
                .arg(own);
    }
    return QString();
}

// Record by record, returns the first fault in this order: a non-finite entered field, the unit
// codes, capacities, lengths, fittings, then the design drop. Calculation mode adds the air-cooler
// capacity and the lower bounds of the drop.
QString CheckProjectValues(const QVector<SectionRecord>& recs, ProjectCheck mode)
{
    const bool calc = mode == ProjectCheck::Calculation;
    for (int p = 1; p <= recs.size(); ++p) {
        const SectionRecord& r = recs[p - 1];
        QString f = nonFinite(r, p, false);
        if (!f.isEmpty())
            return f;
        if (r.UnitsC < 1 || r.UnitsC > 4)
            return fault(r, p, "UnitsC", QStringLiteral("capacity unit code %1 is not one of 1 (RT), 2 (Kcal/h), "
                                                        "3 (Kw), 4 (Btu/h)").arg(r.UnitsC));
        const struct {
            const char* name;
            qint16 code;
        } grades[] = {{"GradEv", r.GradEv}, {"GradCon", r.GradCon}, {"GradDrop", r.GradDrop}};
        for (const auto& g : grades)
            if (g.code != 1 && g.code != 2)
                return fault(r, p, g.name, QStringLiteral("temperature unit code %1 is not 1 (°C) or 2 (°F)").arg(g.code));
        const QStringView line = QStringView(r.LineName).trimmed();
        if (r.Capacity < 0)
            return fault(r, p, "Capacity", QStringLiteral("the capacity %1 is negative").arg(number(r.Capacity)));
        // The calculation takes an air cooler's load from its suction record; a liquid end
        // section carries the capacity of its paired suction section, never its own.
        if (calc && r.AeroCooler != 0 && line == QLatin1String("SUCTION") && !(r.Capacity > 0))
            return fault(r, p, "Capacity", QStringLiteral("the air cooler's capacity is %1; it must be above 0")
                                               .arg(number(r.Capacity)));
        if (r.TotalCapacity < 0)
            return fault(r, p, "TotalCapacity",
                         QStringLiteral("the design capacity %1 is negative").arg(number(r.TotalCapacity)));
        if (r.MinCapacity < 0)
            return fault(r, p, "MinCapacity",
                         QStringLiteral("the partial-load capacity %1 is negative").arg(number(r.MinCapacity)));
        if (r.Length < 0)
            return fault(r, p, "Length", QStringLiteral("the length %1 m is negative").arg(number(r.Length)));
        if (r.RiserLength < 0)
            return fault(r, p, "RiserLength",
                         QStringLiteral("the riser length %1 m is negative").arg(number(r.RiserLength)));
        // Reached only once both lengths are known not to be negative.
        if (r.RiserLength > r.Length)
            return fault(r, p, "RiserLength",
                         QStringLiteral("the riser length %1 m is longer than the section (Length %2 m)")
                             .arg(number(r.RiserLength), number(r.Length)));
        for (int i = 0; i < 12; ++i) {
            if (r.fittingCount(i) < 0)
                return fault(r, p, kFittingFields[i],
                             QStringLiteral("the count %1 is negative").arg(r.fittingCount(i)));
            // The riser name is built by prefixing "R", e.g. "RCorners90"; the temporary
            // QByteArray lives to the end of the full expression, so constData stays valid through
            // the fault call.
            if (r.riserFittingCount(i) < 0)
                return fault(r, p, (QByteArray("R") + kFittingFields[i]).constData(),
                             QStringLiteral("the riser's count %1 is negative").arg(r.riserFittingCount(i)));
        }
        // A drop of 0 fails here, before the stricter bound below; 0.004 passes this test and
        // fails the next one.
        if (calc && !(r.DesignDrop > 0))
            return fault(r, p, "DesignDrop",
                         QStringLiteral("the design drop is %1; it must be above 0").arg(number(r.DesignDrop)));
        // A drop the forms show as 0.00 means nothing to size for: no tube would hold it, and
        // the run would blame the tube system or the risers for the drop typed.
        if (calc && r.DesignDrop < kLeastDesignDrop) {
            // The message quotes the bound in the drop's own unit.
            const QString unit = r.GradDrop == 2 ? QStringLiteral(" °F") : QStringLiteral(" K");
            return fault(r, p, "DesignDrop",
                         QStringLiteral("the design drop %1 shows as 0.00; it must be at least 0.005%2")
                             .arg(number(r.DesignDrop) + unit, unit));
        }
        // In load mode only a negative drop is refused here; in calculation mode a negative drop
        // has already failed above.
        if (r.DesignDrop < 0)
            return fault(r, p, "DesignDrop", QStringLiteral("the design drop %1 is negative").arg(number(r.DesignDrop)));
    }
    return QString();
}

// Structure comes first so that the value checks can rely on the record layout, and the result
// fields come last.
QString CheckProjectRecords(const QVector<SectionRecord>& recs)
{
    QString why = CheckProjectStructure(recs);
    if (why.isEmpty())
        why = CheckProjectValues(recs, ProjectCheck::Load);
    if (why.isEmpty())
        why = CheckResultValues(recs);
    return why;
}

// Scans the result fields of every record and returns the first non-finite one.
QString CheckResultValues(const QVector<SectionRecord>& recs)
{
    for (int p = 1; p <= recs.size(); ++p) {
        const QString f = nonFinite(recs[p - 1], p, true);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}
