/*
 * Maps the twelve boxes of a refrigerant row (box 1 the temperature, boxes 2 to 12 float fields)
 * to record fields and texts, and turns typed texts into records. ReadRefTexts reads and scales
 * every box. ApplyRefEdits keeps only the boxes whose text changed, and DeriveEntryValues works
 * out gauge pressure, latent heat and the reciprocal volume or density. The checks judge a new row
 * first by its own temperature rise, separators and zero divisors, then by its place among the
 * table's rows through the project table checks, and name the box to blame. The rest builds change
 * lines, new-row lines and the texts shown in worked-out boxes.
 */
#include "reflib/reffields.h"

#include "common/helpers.h"
#include "project/tablecheck.h"
#include "reflib/refedits.h"

#include <cmath>
#include <limits>

namespace {

// Index k - 1 holds box k's field; slot 0 is null because box 1 is the qint16 SatTemp, which each
// reader in this file handles before indexing.
float RefrigerantRecord::*const kFloatField[kRefBoxes] = {
    nullptr,
    &RefrigerantRecord::AbsPres,
    &RefrigerantRecord::GaugePres,
    &RefrigerantRecord::LiqSpecVol,
    &RefrigerantRecord::VapSpecVol,
    &RefrigerantRecord::LiqDensity,
    &RefrigerantRecord::VapDensity,
    &RefrigerantRecord::LiqEnthalpy,
    &RefrigerantRecord::VapEnthalpy,
    &RefrigerantRecord::LatentHeat,
    &RefrigerantRecord::LiqEntropy,
    &RefrigerantRecord::VapEntropy,
};

// The caption of box k at k - 1, followed by the old value in the change lines; RefNewRowLines
// swaps its arrow part for "-> [ ".
const char* const kChangeCaption[kRefBoxes] = {
    "ΘΕΡΜΟΚΡΑΣΙΑ -> Από [ ",         "ΑΠΟΛΥΤΗ ΠΙΕΣΗ -> Από [ ",        "ΜΑΝΟΜΕΤΡΙΚΗ ΠΙΕΣΗ -> Από [ ",
    "ΕΙΔΙΚΟΣ ΟΓΚΟΣ ΥΓΡΟΥ -> Από [ ", "ΕΙΔΙΚΟΣ ΟΓΚΟΣ ΑΤΜΟΥ -> Από [ ",  "ΠΥΚΝΟΤΗΤΑ ΥΓΡΟΥ -> Από [ ",
    "ΠΥΚΝΟΤΗΤΑ ΑΤΜΟΥ -> Από [ ",     "ΕΝΘΑΛΠΙΑ ΥΓΡΟΥ -> Από [ ",       "ΕΝΘΑΛΠΙΑ ΑΤΜΟΥ -> Από [ ",
    "ΛΑΝΘΑΝΟΥΣΑ ΕΝΘΑΛΠΙΑ -> Από [ ", "ΕΙΔΙΚΗ ΕΝΤΡΟΠΙΑ ΥΓΡΟΥ -> Από [ ", "ΕΙΔΙΚΗ ΕΝΤΡΟΠΙΑ ΑΤΜΟΥ -> Από [ ",
};

// The start of box k's entry label; RefEntryLabel appends the unit and a run of dots.
const char* const kLabelPrefix[kRefBoxes] = {
    "Θερμοκρασία  Ψυκτικού Μέσου, σε ", "Απόλυτη Πίεση Ψυκτικού Μέσου, σε ", "Μανομετρική Πίεση Ψυκτικού Μέσου, σε ",
    "Ειδικός Όγκος Υγρού, σε ",          "Ειδικός Όγκος Ατμού, σε ",          "Πυκνότητα Υγρού, σε ",
    "Πυκνότητα Ατμού, σε ",              "Ενθαλπία Υγρού, σε ",               "Ενθαλπία Ατμού, σε ",
    "Λανθάνουσα Ενθαλπία, σε ",          "Ειδική Εντροπία Υγρού, σε ",        "Ειδική Εντροπία Υγρού Ατμού, σε ",
};

// RefRowChanged and RefChangeLines compare these texts, not the numbers, so a difference that
// NumberToText does not show counts as no change.
QString valueText(const RefrigerantRecord& rec, int k)
{
    if (k == 1)
        return NumberToText(rec.SatTemp);
    return NumberToText(rec.*kFloatField[k - 1]);
}

QString snapshotText(const RefShownValues& shown, int k)
{
    return NumberToText(shown[k - 1]);
}

} // namespace

// The temperature is widened to float so that a snapshot holds every box as a float.
float RefValue(const RefrigerantRecord& rec, int k)
{
    if (k == 1)
        return float(rec.SatTemp);
    return rec.*kFloatField[k - 1];
}

RefBoxTexts RefRecordTexts(const RefrigerantRecord& rec)
{
    RefBoxTexts t;
    for (int k = 1; k <= kRefBoxes; ++k)
        t[k - 1] = valueText(rec, k);
    return t;
}

RefShownValues RefSnapshot(const RefrigerantRecord& rec)
{
    RefShownValues v;
    for (int k = 1; k <= kRefBoxes; ++k)
        v[k - 1] = RefValue(rec, k);
    return v;
}

// All ones: values are taken as typed, and box 1's code 1 makes ReadRefTexts read the temperature
// as °C rounded half to even.
RefInputFactors UnitFactors()
{
    RefInputFactors f;
    f.fill(1.0f);
    return f;
}

// Gives a whole °C from a typed one: 2.5 gives 2, and 3.5 gives 4.
double RoundHalfEven(double x)
{
    return std::nearbyint(x); // the default rounding mode: a half to the even neighbour
}

// The result is floor(c), plus 1 only when the fraction is above a half: 41 °F is 5 °C and stays
// 5, while 40.1 °F is 4.5 °C, whose half rounds down to 4.
double FahrenheitToWholeCelsius(double t)
{
    const double c = (t - 32.0) * 5.0 / 9.0;
    const double fl = std::floor(c);
    // A tiny margin keeps values that are a half in decimal (4.5) from rounding up because of
    // the binary representation of the division.
    return (c - fl > 0.5 + 1e-9) ? fl + 1 : fl;
}

// Works on a copy and assigns `rec` only at the end, so a refusal leaves `rec` unchanged. Box 1's
// factor is a code: 1 reads °C, 2 reads °F, and any other keeps the SatTemp `rec` had.
bool ReadRefTexts(const RefBoxTexts& texts, int position, const QString& titleName, const RefInputFactors& factors,
                  RefrigerantRecord& rec, QString* error)
{
    RefrigerantRecord r = rec;
    r.RecordID = qint16(position);
    r.TableTitle = QStringLiteral("ΘΕΡΜΟΔΥΝΑΜΙΚΕΣ ΙΔΙΟΤΗΤΕΣ ") + titleName;
    r.RefKind = titleName;
    const double t = TextToNumber(texts[0]);
    const int code = int(factors[0]);
    if (factors[0] == 1.0f || factors[0] == 2.0f) {
        const double c = code == 1 ? RoundHalfEven(t) : FahrenheitToWholeCelsius(t);
        // The negated test also refuses NaN, since both comparisons fail on it.
        if (!(c >= -32768 && c <= 32767)) {
            if (error)
                *error = QStringLiteral("The temperature %1 cannot be stored.").arg(texts[0].trimmed());
            return false;
        }
        r.SatTemp = qint16(c);
    }
    for (int k = 2; k <= kRefBoxes; ++k) {
        // Each other box is scaled to the stored unit, narrowed to float and rounded by
        // RoundStored; a value past float range becomes infinite in the narrowing and is refused
        // with its text.
        const double v = TextToNumber(texts[k - 1]) * double(factors[k - 1]);
        const double stored = RoundStored(double(float(v)));
        if (!std::isfinite(stored) || std::fabs(stored) > double(std::numeric_limits<float>::max())) {
            if (error)
                *error = QStringLiteral("The value %1 is too large to be stored.").arg(texts[k - 1].trimmed());
            return false;
        }
        r.*kFloatField[k - 1] = float(stored);
    }
    rec = r;
    return true;
}

// Texts equal after trimming are never edits; two spellings that read as the same number are not
// edits either.
bool RefBoxEdited(const QString& text, const QString& shown)
{
    // A text that reads two ways is a change, to be refused by its box, never the 0 it reads as.
    return text.trimmed() != shown.trimmed() && (ReadsTwoWays(text) || TextToNumber(text) != TextToNumber(shown));
}

// Every box is read first, so an unreadable or oversized text refuses the whole edit, even one in
// an untouched box. Then only the boxes whose text changed take the read value; the rest keep what
// `rec` stored.
bool ApplyRefEdits(const RefBoxTexts& texts, const RefBoxTexts& shown, const RefInputFactors& factors,
                   RefrigerantRecord& rec, bool* edited, QString* error)
{
    if (edited)
        *edited = false;
    RefrigerantRecord read = rec;
    if (!ReadRefTexts(texts, rec.RecordID, rec.RefKind, factors, read, error))
        return false;
    RefrigerantRecord r = rec;
    for (int k = 1; k <= kRefBoxes; ++k) {
        if (!RefBoxEdited(texts[k - 1], shown[k - 1]))
            continue;
        if (edited)
            *edited = true;
        if (k == 1)
            r.SatTemp = read.SatTemp;
        else
            r.*kFloatField[k - 1] = read.*kFloatField[k - 1];
    }
    rec = r;
    return true;
}

// True at the first box whose shown text differs from the record's text.
bool RefRowChanged(const RefShownValues& shown, const RefrigerantRecord& rec)
{
    for (int k = 1; k <= kRefBoxes; ++k)
        if (snapshotText(shown, k) != valueText(rec, k))
            return true;
    return false;
}

QStringList RefChangeLines(const RefShownValues& shown, const RefrigerantRecord& rec)
{
    QStringList lines;
    for (int k = 1; k <= kRefBoxes; ++k) {
        const QString before = snapshotText(shown, k), after = valueText(rec, k);
        if (before != after)
            lines << QString::fromUtf8(kChangeCaption[k - 1]) + before + QStringLiteral(" ], έγινε [ ") + after +
                         QStringLiteral(" ]");
    }
    return lines;
}

QStringList RefNewRowLines(int position, const RefrigerantRecord& rec)
{
    QStringList lines{QStringLiteral("NEW ROW, inserted as Record No %1:").arg(position)};
    for (int k = 1; k <= kRefBoxes; ++k)
        lines << QString::fromUtf8(kChangeCaption[k - 1]).replace(QStringLiteral("-> Από [ "), QStringLiteral("-> [ "))
                     + valueText(rec, k) + QStringLiteral(" ]");
    return lines;
}

// An empty absolute pressure shows gauge 0. Otherwise the absolute value in the base unit, minus
// the constant, is put in the gauge unit: 200 with both factors 1 gives 101.9335. A zero gauge
// factor leaves the base value.
QString GaugeTextFor(const QString& absText, float absFactor, float gaugeFactor)
{
    if (absText.trimmed().isEmpty())
        return QStringLiteral("0");
    if (ReadsTwoWays(absText))
        return QString(); // nothing worked out from a text to be refused
    const double kpa = RoundR6(TextToNumber(absText) * double(absFactor) - 98.0665);
    const double shown = gaugeFactor != 0 ? RoundR6(kpa / double(gaugeFactor)) : kpa;
    return NumberToText(float(shown));
}

// Scales to the base unit, inverts, then puts the result in the partner's unit: 1250 with both
// factors 1 gives 0.0008. Returns false, with `out` untouched, when the value or the target factor
// is zero.
bool ReciprocalTextFor(const QString& text, QString& out, float fromFactor, float toFactor)
{
    const double v = TextToNumber(text) * double(fromFactor);
    if (v == 0 || toFactor == 0)
        return false;
    out = NumberToText(float(RoundStored(1.0 / v / double(toFactor))));
    return true;
}

// Vapour minus liquid in the units as typed; no factor is applied.
QString LatentTextFor(const QString& liquidText, const QString& vapourText, bool fourDecimals)
{
    if (ReadsTwoWays(liquidText) || ReadsTwoWays(vapourText))
        return QString(); // nothing worked out from a text to be refused
    const double d = TextToNumber(vapourText) - TextToNumber(liquidText);
    return NumberToText(float(fourDecimals ? RoundR4(d) : RoundR6(d)));
}

// Returns the first of boxes 2, 4, 5, 6 and 7, in that order, whose text reads as zero, or 0 when
// none does.
int ZeroDivisorBox(const RefBoxTexts& texts)
{
    for (int k : {2, 4, 5, 6, 7})
        if (TextToNumber(texts[k - 1]) == 0)
            return k;
    return 0;
}

// The order of the checks decides the verdict: the temperature rise against the last row, then two
// or more decimal separators in boxes 2 to 9 (box set, no message), then a zero divisor box. For
// °F the test uses true temperatures, so rows at 40 °F and 40.5 °F fail, since 40.5 is below 41
// less the slack.
RefRowCheck CheckNewRefRow(const RefBoxTexts& texts, const RefrigerantRecord& row, const RefrigerantRecord* last,
                           bool fahrenheit, double rowCelsius, double lastCelsius)
{
    RefRowCheck c;
    auto toF = [](double celsius) { return celsius * 9.0 / 5.0 + 32.0; };
    // A whole °F typed is read back from °C to within far less than this.
    constexpr double kTypedDegreeSlack = 1e-6;
    if (last && fahrenheit && toF(rowCelsius) < toF(lastCelsius) + 1 - kTypedDegreeSlack) {
        c.box = 1;
        c.message = QStringLiteral("The temperature %1 °F does not rise above the %2 °F of the last row: every row "
                                   "must be at least 1 °F warmer than the one before it.")
                        .arg(NumberToText(RoundR4(toF(rowCelsius))), NumberToText(RoundR4(toF(lastCelsius))));
        return c;
    }
    // In °C the stored whole degrees must rise by at least 1: 20 after 20 fails, and 21 passes.
    if (last && !fahrenheit && row.SatTemp < last->SatTemp + 1) {
        c.box = 1;
        c.message = QStringLiteral("The temperature %1 °C does not rise above the %2 °C of the last row: every row "
                                   "must be at least 1 °C warmer than the one before it.")
                        .arg(row.SatTemp)
                        .arg(last->SatTemp);
        return c;
    }
    for (int k = 2; k <= 9; ++k) {
        if (CountDecimalSeparators(texts[k - 1]) >= 2) {
            c.box = k;
            return c;
        }
    }
    c.box = ZeroDivisorBox(texts);
    return c;
}

RefRowCheck CheckRefRowAmong(const QString& fileName, const QVector<RefrigerantRecord>& rows, int position,
                             const RefrigerantRecord& row, const RefBoxNames& names, const RefBoxesTyped& typed,
                             const QVector<double>& celsius)
{
    static const char* const kColumns[kRefBoxes] = {"SatTemp",     "AbsPres",     "GaugePres",  "LiqSpecVol",
                                                    "VapSpecVol",  "LiqDensity",  "VapDensity", "LiqEnthalpy",
                                                    "VapEnthalpy", "LatentHeat",  "LiqEntropy", "VapEntropy"};
    // The rows just before and just after `position` (1-based), each null at the table's ends; for
    // an append, `next` is null.
    const RefrigerantRecord* previous = position >= 2 && position - 2 < rows.size() ? &rows[position - 2] : nullptr;
    const RefrigerantRecord* next = position >= 1 && position < rows.size() ? &rows[position] : nullptr;
    // The true temperatures of the table with the row stored, where given.
    QVector<double> temperatures;
    // The temperatures are used only when their count matches the table after storing (one more
    // than `rows` for an append, equal for a replacement); otherwise they stay empty.
    if (position == rows.size() + 1 && celsius.size() == rows.size() + 1)
        temperatures = celsius;
    else if (position >= 1 && position <= rows.size() && celsius.size() == rows.size())
        temperatures = celsius;
    // Two rows typed 1 °F apart may be stored under the same whole °C until the entry ends: the
    // rows' order is that of their true temperatures.
    RefrigerantRecord previousAsTyped;
    if (previous && !temperatures.isEmpty() && temperatures[position - 1] > temperatures[position - 2]
        && !(row.SatTemp > previous->SatTemp)) {
        // The copy stands one degree below the row, so the order check sees a rise: rows typed 33
        // °F and 34 °F are both stored as 1 °C.
        previousAsTyped = *previous;
        previousAsTyped.SatTemp = qint16(row.SatTemp - 1);
        previous = &previousAsTyped;
    }
    QString column, what;
    RefRowCheck c;
    // The table as it would be with the row stored: a pressure off the curve of its neighbours'
    // (in the first or the last row too) is named by its box before what the row holds to it.
    QVector<RefrigerantRecord> stored = rows;
    if (position >= 1 && position <= stored.size())
        stored[position - 1] = row;
    else if (position == stored.size() + 1)
        stored << row;
    int offRow = -1;
    QString offWhat;
    // Checks the whole table with the row in place; `offRow` is the 0-based row found off the
    // curve, compared with position - 1.
    CheckRefrigerantPressureCurve(fileName, stored, &offRow, &offWhat, temperatures);
    const bool offCurve = offRow >= 0 && offRow == position - 1;
    // No box is named when the row check passes and any curve fault lies in another row.
    if (CheckRefrigerantRowAmong(fileName, position, row, previous, next, &column, &what).isEmpty() && !offCurve)
        return c;
    // A curve fault in this row takes the place of an empty verdict or of one on the gauge
    // pressure or vapour density, and names the absolute pressure instead.
    if (offCurve
        && (column.isEmpty() || column == QLatin1String("GaugePres") || column == QLatin1String("VapDensity"))) {
        column = QStringLiteral("AbsPres");
        what = offWhat;
    }
    // Box 1 unless the column named matches one of kColumns.
    c.box = 1;
    for (int k = 1; k <= kRefBoxes; ++k)
        if (column == QLatin1String(kColumns[k - 1]))
            c.box = k;
    auto name = [&](int k) { return QStringLiteral("\"%1\"").arg(names[k - 1]); };
    // Two values of the row in the wrong order: the one typed is the one named, beside the
    // other box's value; of two typed (or none), the one the table's rule named.
    auto pair = [&](int lower, int upper, const char* why) {
        // pair(7, 6) with only box 7 typed blames box 7 as not below box 6's value. With both
        // typed, or neither, the box the rule named keeps the blame if it is the lower one;
        // otherwise the upper one is blamed.
        const bool upperTyped = typed[upper - 1] && !typed[lower - 1];
        const bool lowerTyped = (typed[lower - 1] && !typed[upper - 1]) || (!upperTyped && c.box == lower);
        c.box = lowerTyped ? lower : upper;
        const int other = lowerTyped ? upper : lower;
        what = QStringLiteral("%1 is not %2 the %3 of %4: %5")
                   .arg(NumberToText(RefValue(row, c.box)), lowerTyped ? QStringLiteral("below") : QStringLiteral("above"),
                        NumberToText(RefValue(row, other)), name(other), QLatin1String(why));
    };
    // The density order decides the wording only when the liquid density is positive.
    if ((c.box == 6 || c.box == 7) && row.LiqDensity > 0 && !(row.LiqDensity > row.VapDensity))
        pair(7, 6, "a saturated liquid is denser than its vapour");
    else if (c.box == 9 && !(row.VapEnthalpy > row.LiqEnthalpy))
        pair(8, 9, "a saturated vapour holds more heat than its liquid");
    else if (c.box == 10 && (typed[7] || typed[8])) {
        // The latent heat is worked out from the enthalpies: the one typed is named.
        c.box = typed[8] ? 9 : 8;
        what = QStringLiteral("with %1 typed, the latent enthalpy %2").arg(NumberToText(RefValue(row, c.box)), what);
    }
    c.message = QStringLiteral("The table \"%1\", row %2, %3: %4.").arg(fileName).arg(position).arg(name(c.box), what);
    return c;
}

// The typed one of each volume and density pair sets its partner to 1/x through RoundStored: a
// vapour volume of 0.25 gives a density of 4. A zero or non-finite typed value leaves the partner
// as it was.
void DeriveEntryValues(RefrigerantRecord& r, bool volumesTyped)
{
    r.GaugePres = float(RoundR6(double(r.AbsPres) - 98.0665));
    r.LatentHeat = float(RoundR6(double(r.VapEnthalpy) - double(r.LiqEnthalpy)));
    auto inverse = [](float typed, float& partner) {
        if (typed != 0 && std::isfinite(typed))
            partner = float(RoundStored(1.0 / double(typed)));
    };
    if (volumesTyped) {
        inverse(r.LiqSpecVol, r.LiqDensity);
        inverse(r.VapSpecVol, r.VapDensity);
    } else {
        inverse(r.LiqDensity, r.LiqSpecVol);
        inverse(r.VapDensity, r.VapSpecVol);
    }
}

// The row is read as position count + 1 and its partners are derived. CheckNewRefRow judges it
// against the last row, and only if that passes does CheckRefRowAmong judge it, with every box
// taken as typed and the temperature list ending in the new row's.
RefRowCheck JudgeEntryRow(const QString& fileName, const QVector<RefrigerantRecord>& rows,
                          const QVector<double>& celsius, const RefBoxTexts& texts, const RefInputFactors& factors,
                          bool volumesTyped, const QString& name, const RefBoxNames& names, RefrigerantRecord& row,
                          double& rowCelsius)
{
    RefRowCheck c;
    const int position = int(rows.size()) + 1;
    QString error;
    if (!ReadRefTexts(texts, position, name, factors, row, &error)) {
        c.box = 1;
        c.message = error;
        c.stage = RefRowCheck::Stage::Read;
        return c;
    }
    DeriveEntryValues(row, volumesTyped);
    const bool fahrenheit = factors[0] == 2.0f;
    // For °F the true temperature is the unrounded conversion of the text: 33 °F gives about
    // 0.5556 °C, while SatTemp holds 1.
    rowCelsius = fahrenheit ? (TextToNumber(texts[0]) - 32.0) * 5.0 / 9.0 : double(row.SatTemp);
    auto at = [&](int i) { return i < celsius.size() ? celsius[i] : double(rows[i].SatTemp); };
    const RefrigerantRecord* last = rows.isEmpty() ? nullptr : &rows.last();
    c = CheckNewRefRow(texts, row, last, fahrenheit, rowCelsius, last ? at(int(rows.size()) - 1) : 0);
    if (!c.ok())
        return c;
    QVector<double> temperatures;
    for (int i = 0; i < rows.size(); ++i)
        temperatures << at(i);
    temperatures << rowCelsius;
    RefBoxesTyped typedAll;
    typedAll.fill(true);
    c = CheckRefRowAmong(fileName, rows, position, row, names, typedAll, temperatures);
    c.stage = RefRowCheck::Stage::Among;
    return c;
}

QString RefEntryLabel(int k, const QString& unitLabel)
{
    return QString::fromUtf8(kLabelPrefix[k - 1]) + unitLabel.trimmed() + QStringLiteral(" ......................................");
}
