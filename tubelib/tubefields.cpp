#include "tubelib/tubefields.h"

#include "common/helpers.h"
#include "common/ui/changesdialog.h"
#include "project/recordio.h"
#include "project/tablecheck.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

TubeFormTexts TubeRecordTexts(const TubeRecord& rec)
{
    TubeFormTexts t;
    t.Nominal = rec.NomiDiameter.trimmed();
    t.Outer = NumberToText(rec.OutDiameter);
    t.Inner = NumberToText(rec.Indiameter);
    t.Area = FormatGrouped(rec.PipeArea, 2);
    t.Weight = NumberToText(rec.PipeWeight);
    t.Roughness = NumberToText(rec.Roughness);
    t.Density = FormatGrouped(rec.SpecGrav, 1);
    return t;
}

TubeShownValues TubeSnapshot(const TubeRecord& rec)
{
    return {rec.NomiDiameter.trimmed(),    NumberToText(rec.OutDiameter), NumberToText(rec.Indiameter),
            NumberToText(rec.PipeArea),    NumberToText(rec.PipeWeight),  NumberToText(rec.Roughness),
            NumberToText(rec.SpecGrav)};
}

namespace {

// The reading of a number box's text, as every box of the suite reads it (ReadNumberText).
// False for an empty text, one that is no number, or one beyond the range of a 32-bit float.
bool localeToFloat(const QString& text, float& out)
{
    double v = 0;
    if (!ReadNumberText(text, v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = float(v);
    return true;
}

QString numberText(int k, const TubeRecord& r)
{
    switch (k) {
    case 1: return r.NomiDiameter.trimmed();
    case 2: return NumberToText(r.OutDiameter);
    case 3: return NumberToText(r.Indiameter);
    case 4: return NumberToText(r.PipeArea);
    case 5: return NumberToText(r.PipeWeight);
    case 6: return NumberToText(r.Roughness);
    default: return NumberToText(r.SpecGrav);
    }
}

// The new side of a change line: the float in the user's ordinary number form (a zero
// before the separator for values below 1).
QString plainNumber(float v)
{
    QString s = QString::number(double(v), 'g', 7);
    if (s.contains(QLatin1Char('e')))
        s = QString::number(double(v), 'f', 7);
    s.replace(QLatin1Char('.'), QChar(Separators().DecimalChar));
    return s;
}

} // namespace

bool ReadTubeTexts(const TubeFormTexts& texts, int position, const QString& systemName, TubeRecord& rec,
                   bool* nameChanged)
{
    rec.RecordNumber = qint16(position);
    if (nameChanged)
        *nameChanged = rec.PipeType.trimmed() != systemName.trimmed();
    rec.PipeType = recordio::fitText(systemName.trimmed(), 78);
    rec.NomiDiameter = texts.Nominal.trimmed().left(12);
    rec.OutDiameter = float(TextToNumber(texts.Outer));
    rec.Indiameter = float(TextToNumber(texts.Inner));
    float area = 0;
    if (!localeToFloat(texts.Area, area))
        return false;
    // The area worked out for the bore is rounded once, from the bore itself, as the import
    // and the sheet's ROUND round it; a typed area is taken to hundredths.
    if (texts.Area.trimmed() == AreaTextForInner(texts.Inner))
        rec.PipeArea = TubeAreaForInner(rec.Indiameter);
    else
        rec.PipeArea = float(std::floor(double(area) * 100.0 + 0.5) / 100.0);
    rec.PipeWeight = float(TextToNumber(texts.Weight));
    rec.Roughness = float(TextToNumber(texts.Roughness));
    rec.SpecGrav = float(TextToNumber(texts.Density));
    return true;
}

int TubeChangeCode(const TubeShownValues& shown, const TubeRecord& rec)
{
    int code = 0;
    for (int k = 1; k <= 7; ++k)
        if (shown[k - 1] != numberText(k, rec))
            code = -k;
    return code;
}

QStringList TubeChangeLines(const TubeShownValues& shown, const TubeRecord& rec, const TubeFormTexts* typed)
{
    static const char* const kCaptions[] = {"NOMINAL DIAMETER -> From [ ", "OUTER DIAMETER -> From [ ",
                                            "INNER DIAMETER -> From [ ",   "PIPE's AREA -> From [ ",
                                            "PIPE's WEIGHT -> From [ ",    "PIPE's ROUGHNESS -> From [ ",
                                            "PIPE's SPECIFIC GRAVITY -> From [ "};
    const float values[] = {0, rec.OutDiameter, rec.Indiameter, rec.PipeArea, rec.PipeWeight, rec.Roughness,
                            rec.SpecGrav};
    QStringList lines;
    for (int k = 1; k <= 7; ++k) {
        if (shown[k - 1] == numberText(k, rec))
            continue;
        QString now = k == 1 ? rec.NomiDiameter.trimmed() : plainNumber(values[k - 1]);
        if (typed) {
            const QString* boxes[] = {&typed->Nominal, &typed->Outer, &typed->Inner, &typed->Area,
                                      &typed->Weight,  &typed->Roughness, &typed->Density};
            now = ChangedValueText(*boxes[k - 1], now);
        }
        lines << QLatin1String(kCaptions[k - 1]) + shown[k - 1] + QStringLiteral(" ], became [ ") + now
                     + QStringLiteral(" ]");
    }
    return lines;
}

QStringList TubeNewRecordLines(int position, const TubeRecord& rec)
{
    static const char* const kCaptions[] = {"NOMINAL DIAMETER -> [ ", "OUTER DIAMETER -> [ ", "INNER DIAMETER -> [ ",
                                            "PIPE's AREA -> [ ",      "PIPE's WEIGHT -> [ ",  "PIPE's ROUGHNESS -> [ ",
                                            "PIPE's SPECIFIC GRAVITY -> [ "};
    const float values[] = {0, rec.OutDiameter, rec.Indiameter, rec.PipeArea, rec.PipeWeight, rec.Roughness,
                            rec.SpecGrav};
    QStringList lines{QStringLiteral("NEW PIPE, inserted as Record No %1:").arg(position)};
    for (int k = 1; k <= 7; ++k)
        lines << QLatin1String(kCaptions[k - 1]) + (k == 1 ? rec.NomiDiameter.trimmed() : plainNumber(values[k - 1]))
                     + QStringLiteral(" ]");
    return lines;
}

float TubeAreaForInner(float inner)
{
    // The bore as the decimal the box and the sheet show (8.001, not 8.0010004...), the area
    // rounded once to hundredths, a half away from 0, after the product is taken to 15
    // significant digits as a spreadsheet's ROUND does (0.675 * 100 is 67.4999... in binary).
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, inner).ptr;
    double d = inner;
    std::from_chars(buf, end, d);
    const double hundredths = std::strtod(QByteArray::number(d * d * 3.141592654 / 4.0 * 100.0, 'g', 15).constData(),
                                          nullptr);
    return float(std::round(hundredths) / 100.0);
}

QString AreaTextForInner(const QString& innerText)
{
    // The area as it will be stored, shown as a stored area is ("#,##0.00"): the box never
    // shows a third decimal that the table does not keep.
    return FormatGrouped(TubeAreaForInner(float(TextToNumber(innerText))), 2);
}

TubeCheck CheckTubeRecord(const TubeFormTexts& texts, const TubeRecord& rec, const TubeRecord* previous,
                          const TubeRecord* next)
{
    const struct {
        TubeField field;
        const QString& text;
    } numbers[] = {{TubeField::Outer, texts.Outer},
                   {TubeField::Inner, texts.Inner},
                   {TubeField::Weight, texts.Weight},
                   {TubeField::Roughness, texts.Roughness},
                   {TubeField::Density, texts.Density}};
    static const struct {
        TubeField field;
        const char* label;
    } kLabels[] = {{TubeField::Nominal, "The Nominal Diameter"}, {TubeField::Outer, "The Outer Diameter"},
                   {TubeField::Inner, "The Inner Diameter"},     {TubeField::Weight, "The Pipe Weight"},
                   {TubeField::Roughness, "The Roughness"},      {TubeField::Density, "The Specific Gravity of the material"}};
    auto label = [](TubeField field) {
        for (const auto& l : kLabels)
            if (l.field == field)
                return QLatin1String(l.label);
        return QLatin1String("");
    };
    // An empty box is asked for as empty, never read as 0.
    if (texts.Nominal.trimmed().isEmpty())
        return {TubeField::Nominal, label(TubeField::Nominal) + QStringLiteral(" is empty.")};
    for (const auto& n : numbers) {
        if (n.text.trimmed().isEmpty())
            return {n.field, label(n.field) + QStringLiteral(" is empty.")};
        const TypedNumber typed = ReadTypedNumber(n.text);
        if (typed.reading == TypedReading::Ambiguous)
            return {n.field, label(n.field) + QStringLiteral(" \"%1\" reads two ways: ").arg(n.text.trimmed())
                                 + TwoReadingsText(typed)};
        if (typed.reading != TypedReading::Number)
            return {n.field, label(n.field) + QStringLiteral(" \"%1\" is not a number.").arg(n.text.trimmed())};
    }

    // The rule every tube table keeps, the same as the import's and the calculation's.
    const TubeFault f = CheckTubeRule(rec, previous, next);
    if (f.ok())
        return {};
    static const struct {
        TubeColumn column;
        TubeField field;
        const char* label;
    } kFields[] = {{TubeColumn::NomiDiameter, TubeField::Nominal, "The Nominal Diameter"},
                   {TubeColumn::OutDiameter, TubeField::Outer, "The Outer Diameter"},
                   {TubeColumn::Indiameter, TubeField::Inner, "The Inner Diameter"},
                   {TubeColumn::PipeArea, TubeField::Inner, "The Inside Area"},
                   {TubeColumn::PipeWeight, TubeField::Weight, "The Pipe Weight"},
                   {TubeColumn::Roughness, TubeField::Roughness, "The Roughness"},
                   {TubeColumn::SpecGrav, TubeField::Density, "The Specific Gravity of the material"}};
    for (const auto& k : kFields)
        if (k.column == f.Column) {
            QString text = QLatin1String(k.label);
            if (!f.Value.isEmpty())
                text += QLatin1Char(' ') + f.Value;
            return {k.field, text + QLatin1Char(' ') + f.Rule + QLatin1Char('.')};
        }
    return {TubeField::Nominal, f.Rule};
}
