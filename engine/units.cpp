#include "engine/units.h"

#include "project/capacityunits.h"
#include "project/projectstate.h"
#include "project/temperatureunits.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

RouteExcess JudgeRouteExcess(double overKelvin, double designKelvin, int dropUnit)
{
    RouteExcess e;
    const double line = std::max(0.0005, 0.01 * designKelvin);
    e.Over = overKelvin > 0;
    e.Refused = overKelvin > line;
    if (!e.Over)
        return e; // a route within its drop has no excess to show
    const bool fahrenheit = dropUnit == 2;
    const double factor = fahrenheit ? 1.8 : 1.0;
    for (int decimals = 3; decimals <= 9; ++decimals) {
        e.Text = QString::number(overKelvin * factor, 'f', decimals);
        const double shown = e.Text.toDouble();
        if ((shown > 0) == e.Over && (shown > line * factor) == e.Refused)
            break;
    }
    e.Text += fahrenheit ? QStringLiteral(" [ °F ]") : QStringLiteral(" [ °C ]");
    return e;
}

bool IsCapacityUnit(int code)
{
    return code >= 1 && code <= 4;
}

QString CapacityUnitMessage(int unitCode)
{
    return QStringLiteral("The capacity unit code %1 of the project is not one of 1 (RT), 2 (Kcal/h), "
                          "3 (Kw) or 4 (Btu/h).\nChoose the capacity unit again in the introductory data.")
        .arg(unitCode);
}

bool ConvertUnitsForCalc(ProjectState& st, int mode, CalcUnits& units, QString* error)
{
    if (mode > 0) {
        if (units.Converted)
            return true; // already in the units of the calculation
        const qint16 section = units.SectionUnit ? units.SectionUnit : st.CapacityUnit;
        const qint16 project = units.ProjectUnit ? units.ProjectUnit : st.CapacityUnit;
        for (qint16 code : {project, section}) {
            if (!IsCapacityUnit(code)) {
                st.StatusCode = -1;
                if (error)
                    *error = CapacityUnitMessage(code);
                return false;
            }
        }
        units.SectionUnit = section;
        units.ProjectUnit = project;
        units.EvapTemperature = st.EvapTemperature;
        units.CondTemperature = st.CondTemperature;
        units.DesignTempDrop = st.DesignTempDrop;
        units.DesignCapacity = st.DesignCapacity;
        units.Converted = true;

        st.EvapTemperature = temperatureunits::CalcCelsius(st.EvapTemperature, st.EvapTempUnit);
        st.CondTemperature = temperatureunits::CalcCelsius(st.CondTemperature, st.CondTempUnit);
        // The drop is the budget of every route: not rounded, so that a drop typed in °F is
        // the budget it says.
        st.DesignTempDrop = temperatureunits::CalcKelvin(st.DesignTempDrop, st.TempDropUnit);
        // In TR by the factors every other capacity of the run is converted with, and not
        // rounded, so that a plant sizes alike in every unit.
        if (units.ProjectUnit != 1) {
            double c = 0;
            CapacityToTr(st.DesignCapacity, units.ProjectUnit, c);
            st.DesignCapacity = static_cast<float>(c);
        }
        return true;
    }
    if (mode < 0 && units.Converted) {
        if (st.EvapTempUnit == 2)
            st.EvapTemperature = units.EvapTemperature;
        if (st.CondTempUnit == 2)
            st.CondTemperature = units.CondTemperature;
        if (st.TempDropUnit == 2)
            st.DesignTempDrop = units.DesignTempDrop;
        if (units.ProjectUnit != 1)
            st.DesignCapacity = units.DesignCapacity;
        units.Converted = false;
    }
    return true;
}

bool CapacityToTr(double capacity, int unitCode, double& tr)
{
    using namespace capacityunits;
    switch (unitCode) {
    case 1: tr = capacity; return true;
    case 2: tr = capacity / KcalPerTr; return true;
    case 3: tr = capacity * KcalPerKw / KcalPerTr; return true;
    case 4: tr = capacity / BtuPerTr; return true;
    default: tr = 0; return false;
    }
}

namespace {

// What QString::number(value, 'g', 7) writes, found without it where that is plain to see:
// the value correctly rounded to seven significant digits, in plain decimals without
// trailing zeros, from 1e-4 up to below 1e7. Worked from the shortest decimal S that reads
// back as the value v:
// - S has at most seven significant digits: S is the text.
// - S has eight: v may lie exactly halfway between two seven-digit decimals, where the 'g'
//   form rounds up; it is left to the 'g' form.
// - S has nine or more: no eight-digit decimal reads back as v, so the halfway decimal M
//   of the seventh digit lies at least half a unit in the last place from v while S lies
//   within that half unit, and S and v are on the same side of M. Rounding S at the
//   seventh digit (a dropped part from 5 up rounds up) gives the rounding of v.
// Writes the finished index text of `value` (as finishNumberText finishes it) into `out`
// and returns its length, or 0 for a value left to the 'g' form.
int sevenDigitText(double value, char (&out)[32])
{
    const double a = std::fabs(value);
    if (!(a == 0 || (a >= 1e-4 && a < 1e7)))
        return 0;
    char buf[48];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return 0;
    const bool negative = buf[0] == '-';
    // The digits of S without its point (after a spare place for a carry), and how many of
    // them stand before the point.
    char digits[48];
    int count = 1;
    int wholeDigits = -1;
    digits[0] = '0';
    for (const char* p = buf + (negative ? 1 : 0); p < written.ptr; ++p) {
        if (*p == '.')
            wholeDigits = count - 1;
        else
            digits[count++] = *p;
    }
    if (wholeDigits < 0)
        wholeDigits = count - 1;
    int first = 1;
    while (first < count && digits[first] == '0')
        ++first;
    const int significant = count - first;
    if (significant == 8)
        return 0;
    if (significant > 8) {
        const bool up = digits[first + 7] >= '5';
        count = first + 7;
        for (int i = count - 1; up; --i) {
            if (digits[i] != '9') {
                ++digits[i]; // the spare place takes a carry out of the first digit
                break;
            }
            digits[i] = '0';
        }
    }
    // The whole part without leading zeros (at least one digit), then the fraction without
    // trailing zeros; the spare place counts as a whole digit.
    int from = 0;
    while (from < wholeDigits && digits[from] == '0')
        ++from;
    if (wholeDigits + 1 - from > 7)
        return 0; // 1e7 or more once rounded: the 'g' form writes an exponent
    int end = count;
    while (end > wholeDigits + 1 && digits[end - 1] == '0')
        --end;
    int n = 0;
    out[n++] = negative && a != 0 ? '-' : ' '; // no sign on a negative zero
    for (int i = from; i <= wholeDigits; ++i)
        out[n++] = digits[i];
    if (end > wholeDigits + 1) {
        out[n++] = '.';
        for (int i = wholeDigits + 1; i < end; ++i)
            out[n++] = digits[i];
    }
    return n;
}

} // namespace

namespace {

// A number text as the index tables hold it: "0" for a negative zero, a blank before a
// value that is not negative.
QString finishNumberText(QString text)
{
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    if (!text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char(' '));
    return text;
}

} // namespace

QString GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'g', 7);
    if (text.contains(QLatin1Char('e'))) {
        // Written out in plain decimals.
        text = QString::number(value, 'f', 12);
        while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return finishNumberText(text);
}

QString CalcNumberText(double value)
{
    if (!std::isfinite(value))
        value = 0;
    char text[32];
    const int n = sevenDigitText(value, text);
    return n > 0 ? QString::fromLatin1(text, n) : GeneralNumberText(value);
}

namespace {

// The text (QStringView or QLatin1String) is one whole number of digits with at most one
// point and an optional sign (no exponent): what nearly every number text of the engine's
// files is.
template <typename Text>
bool isPlainDecimal(Text t)
{
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && ++points == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

// A short plain decimal (blanks and a comma for the point allowed), read without building
// texts: the number texts the engine writes itself. Up to 20 characters a plain decimal
// lies far from the ends of the double range, and std::from_chars rounds to the nearest
// double as QString::toDouble does, so both give the same double. False: not such a text.
bool readShortPlainDecimal(const QString& text, double& value)
{
    constexpr int kLongest = 20;
    char digits[kLongest];
    int n = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ')
            continue;
        if (n == kLongest)
            return false;
        if ((u >= u'0' && u <= u'9') || u == u'.' || u == u'+' || u == u'-')
            digits[n++] = static_cast<char>(u);
        else if (u == u',')
            digits[n++] = '.';
        else
            return false;
    }
    if (!isPlainDecimal(QLatin1String(digits, n)))
        return false;
    // std::from_chars takes a minus sign but no plus sign.
    const char* first = digits[0] == '+' ? digits + 1 : digits;
    const auto [end, error] = std::from_chars(first, digits + n, value);
    return error == std::errc() && end == digits + n;
}

} // namespace

double CalcTextToNumber(const QString& text)
{
    // The one reader of the engine's number texts: the leading number of the text (blanks
    // ignored, a comma read as the decimal point, an exponent allowed), as a sequential
    // reader takes it. Short plain decimals, nearly every text, are read directly.
    if (double value = 0; readShortPlainDecimal(text, value))
        return value;
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    QString t = text;
    t.remove(QLatin1Char(' '));
    t = t.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (isPlainDecimal(QStringView(t))) {
        // The whole text is the leading number: the same reading without the pattern.
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? v : 0;
    }
    const auto m = re.match(t);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = m.captured(0).toDouble(&ok);
    return ok ? v : 0;
}

namespace {

// The number of a three-character part of a section name. Parts made of blanks and
// digits alone (nearly every name) are read directly, the rest through CalcTextToNumber;
// both give the same answer, the direct reading without building texts.
int SectionPartNumber(QStringView part)
{
    int value = 0;
    bool digits = false;
    for (QChar c : part) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return static_cast<int>(std::lround(CalcTextToNumber(part.toString())));
        value = value * 10 + (c.unicode() - '0');
        digits = true;
    }
    return digits ? value : 0;
}

} // namespace

int OwnSectionNumber(const QString& sectionName)
{
    return SectionPartNumber(QStringView(sectionName).left(3));
}

int LinkedSectionNumber(const QString& sectionName)
{
    return SectionPartNumber(QStringView(sectionName).right(3));
}

QString CapacityText(double tr, int unitCode)
{
    double perUnit = 0;
    if (!CapacityToTr(1.0, unitCode, perUnit) || !(perUnit > 0))
        return QString::number(tr, 'f', 2) + QStringLiteral(" TR");
    static const char* const kNames[] = {"", "TR", "kcal/h", "kW", "Btu/h"};
    const double value = tr / perUnit;
    return QString::number(value, 'f', value >= 1000 ? 0 : 2) + QLatin1Char(' ') + QLatin1String(kNames[unitCode]);
}
