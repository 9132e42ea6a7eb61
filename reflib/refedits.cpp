/*
 * Reads a refrigerant table into a vector of records, changes it in memory and saves the whole
 * vector back, for storing, inserting and deleting rows. Insertion goes through the shared undo
 * helpers under one undo file name. After each insertion or deletion, renumber makes every
 * RecordID equal its position. The rounding helpers fix the digits kept in stored floats.
 * WholeDegreeRows fills a table out to one row per whole °C by straight lines, optionally rounding
 * the rows it makes to the digits typed in an entry, and FilledEntryRows falls back to the plain
 * straight lines when the rounded table would be refused.
 */
#include "reflib/refedits.h"

#include "platform/savefile.h"
#include "platform/tablenumber.h"
#include "reflib/reftables.h"
#include "project/tablecheck.h"
#include "common/helpers.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace {

// Sets each RecordID to its 1-based position; after removing row 2 of four, the rows read 1, 2, 3.
void renumber(QVector<RefrigerantRecord>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i].RecordID = qint16(i + 1);
}

// A missing file reads as an empty table, so a first StoreRefRow at position 1 creates it; an
// existing file that fails to load gives LoadRefTable's false and message.
bool loadOrEmpty(const QString& path, QVector<RefrigerantRecord>& rows, QString* error)
{
    if (!QFileInfo::exists(path)) {
        rows.clear();
        return true;
    }
    return LoadRefTable(path, rows, error);
}

QString outOfRange(int position)
{
    return QStringLiteral("Row %1 is not in the table.").arg(position);
}

} // namespace

// Only the stored row gets a new RecordID; the other rows keep theirs. With 3 rows, positions 1 to
// 3 replace, 4 appends and 5 is refused.
bool StoreRefRow(const QString& path, int position, RefrigerantRecord row, const QString& refKind, QString* error)
{
    QVector<RefrigerantRecord> rows;
    if (!loadOrEmpty(path, rows, error))
        return false;
    if (position < 1 || position > rows.size() + 1) {
        if (error)
            *error = outOfRange(position);
        return false;
    }
    row.RecordID = qint16(position);
    row.RefKind = refKind;
    if (position == rows.size() + 1)
        rows << row;
    else
        rows[position - 1] = row;
    return SaveRefTable(path, rows, error);
}

QString RefUndoFileName()
{
    return QStringLiteral("KRYONS.UND");
}

// The lambda ignores the bytes passed to it and reloads the table from `path`. It writes nothing
// itself; it hands the new content back through `inserted`, and a false from it carries its
// message in `why`.
bool InsertRefRow(const QString& folder, const QString& path, int position, RefrigerantRecord placeholder,
                  const QString& refKind, PendingRefInsertion& pending, QString* error)
{
    return InsertWithUndo(
        folder, RefUndoFileName(), path,
        [&](const QByteArray&, QByteArray& inserted, QString* why) {
            QVector<RefrigerantRecord> rows;
            if (!LoadRefTable(path, rows, why))
                return false;
            if (position < 1 || position > rows.size() + 1) {
                if (why)
                    *why = outOfRange(position);
                return false;
            }
            placeholder.RefKind = refKind;
            // Inserting at index position - 1 moves the old row there and all after it one place
            // on: with 3 rows and position 2, the placeholder becomes row 2 and the old rows 2 and
            // 3 become 3 and 4 once renumbered.
            rows.insert(position - 1, placeholder);
            renumber(rows);
            inserted = RefTableBytes(rows);
            return true;
        },
        pending, error);
}

// A program name is passed only when `exiting` is set; otherwise an empty string goes to
// CancelInsertionWithUndo.
bool CancelRefInsertion(const QString& folder, const QString& path, PendingRefInsertion& pending, QString* error,
                        bool exiting)
{
    return CancelInsertionWithUndo(folder, RefUndoFileName(), path, pending, error,
                                   exiting ? QStringLiteral("Kryons") : QString());
}

void KeepRefInsertion(const QString& folder, PendingRefInsertion& pending)
{
    KeepInsertionWithUndo(folder, RefUndoFileName(), pending);
}

QString RecoverRefInsertion(const QString& folder)
{
    // Checks at compile time that 32767 rows, the most a qint16 RecordID numbers, fit the undo
    // helpers' byte limit.
    static_assert(qint64(32767) * RefrigerantRecord::Size <= kMaxUndoTableBytes);
    return RecoverPendingInsertion(folder, RefUndoFileName(), QStringLiteral("Kryons"), IsRefrigerantTableName,
                                   QStringLiteral("refrigerant table of Kryons"));
}

// Unlike StoreRefRow, a missing table is an error here, and position count + 1 is refused.
bool DeleteRefRow(const QString& path, int position, QString* error)
{
    QVector<RefrigerantRecord> rows;
    if (!LoadRefTable(path, rows, error))
        return false;
    if (position < 1 || position > rows.size()) {
        if (error)
            *error = outOfRange(position);
        return false;
    }
    rows.remove(position - 1);
    renumber(rows);
    return SaveRefTable(path, rows, error);
}

// A half rounds upward: a scaled value of 2.5 gives 3, and one of -2.5 gives -2.
double RoundR6(double x)
{
    return std::floor(x * 1000000.0 + 0.5) / 1000000.0;
}

// Below 1 the first significant digit sits at p = floor(log10|x|), and scaling by 10^(6 - p) keeps
// seven significant digits: for 0.00076062114, p = -4, the scale is 10^10 and the result is
// 0.0007606211.
double RoundStored(double x)
{
    if (!std::isfinite(x) || x == 0 || std::fabs(x) >= 1)
        return RoundR6(x);
    const double scale = std::pow(10.0, 6 - int(std::floor(std::log10(std::fabs(x)))));
    return std::floor(x * scale + 0.5) / scale;
}

// The same half-up rule as RoundR6, at four decimals; LatentTextFor uses it when four decimals are
// asked for.
double RoundR4(double x)
{
    return std::floor(x * 10000.0 + 0.5) / 10000.0;
}

namespace {

// The power of ten of the last digit of a typed figure ("132.4": -1, "133": 0, "1.2e3": 2);
// nothing when the text is no number.
std::optional<int> lastTypedDigit(const QString& text)
{
    double value = 0;
    if (!ReadNumberText(text, value) || !std::isfinite(value))
        return std::nullopt;
    const QString t = text.trimmed();
    const QChar dec(Separators().DecimalChar);
    // Only the first 'e' splits the mantissa from the exponent; an exponent that toInt cannot read
    // makes the figure unusable.
    qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? t : t.left(e);
    int exponent = 0;
    if (e >= 0) {
        bool ok = false;
        exponent = t.mid(e + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Decimals count only the digits right after the last decimal character of the mantissa, so
    // "1.2e3" has 1 decimal and exponent 3.
    const qsizetype point = mantissa.lastIndexOf(dec);
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < mantissa.size() && mantissa[i].isDigit(); ++i)
            ++decimals;
    return exponent - decimals;
}

// `x` rounded to the power of ten `last`, as the figure of those digits reads.
double roundedTo(double x, int last)
{
    // For last = -1 and x = 132.44: times 10, round to 1324, divide, giving 132.4. For last = 2
    // and x = 1234: divide by 100, round to 12, giving 1200. std::round takes halves away from
    // zero.
    const double p = std::pow(10.0, std::abs(last));
    return last < 0 ? std::round(x * p) / p : std::round(x / p) * p;
}

} // namespace

// No typed texts, so no gap counts as typed, and unit factors: the plain straight lines.
QVector<RefrigerantRecord> WholeDegreeRows(const QVector<RefrigerantRecord>& in, const QVector<double>& celsius)
{
    return WholeDegreeRows(in, celsius, {}, UnitFactors(), false);
}

QVector<RefrigerantRecord> WholeDegreeRows(const QVector<RefrigerantRecord>& in, const QVector<double>& celsius,
                                           const QVector<RefBoxTexts>& typed, const RefInputFactors& factors,
                                           bool volumesTyped)
{
    QVector<RefrigerantRecord> out;
    // Run on the rows at both ends of each gap; the kept row `u` thus carries the gauge pressure
    // and latent heat worked out again, unrounded.
    auto derive = [](RefrigerantRecord& r) {
        r.GaugePres = float(double(r.AbsPres) - 98.0665);
        r.LatentHeat = r.VapEnthalpy - r.LiqEnthalpy;
    };
    // Past the end of `celsius` a row's own SatTemp is its temperature, so an empty `celsius`, as
    // OneDegreeRows passes it, uses SatTemp throughout.
    auto at = [&](int j) { return j < celsius.size() ? celsius[j] : double(in[j].SatTemp); };
    for (int j = 0; j < in.size(); ++j) {
        RefrigerantRecord u = in[j];
        derive(u);
        const double tu = at(j);
        if (j > 0) {
            RefrigerantRecord l = in[j - 1];
            derive(l);
            const double tl = at(j - 1);
            // The whole degrees strictly between the two rows' true temperatures.
            for (double d = std::floor(tl) + 1; d < tu; ++d) {
                // Between rows at 20.6 °C and 23 °C, d takes 21 and 22. The 23 itself is not made
                // here; it is the upper row, kept below because it is whole. Rows at 20 and 21
                // leave no gap.
                RefrigerantRecord g = u;
                g.SatTemp = qint16(d);
                // The name, title and every field not listed come from the copy of the upper row.
                // Each listed field lies on the line between the two true temperatures, then goes
                // through RoundR6: AbsPres 300 at 20 and 320 at 22 gives 310 at 21.
                auto lin = [&](float RefrigerantRecord::*f) {
                    g.*f = float(RoundR6(double(l.*f) + (d - tl) * (double(u.*f) - double(l.*f)) / (tu - tl)));
                };
                for (auto f : {&RefrigerantRecord::AbsPres, &RefrigerantRecord::LiqSpecVol,
                               &RefrigerantRecord::VapSpecVol, &RefrigerantRecord::LiqDensity,
                               &RefrigerantRecord::VapDensity, &RefrigerantRecord::LiqEnthalpy,
                               &RefrigerantRecord::VapEnthalpy, &RefrigerantRecord::LiqEntropy,
                               &RefrigerantRecord::VapEntropy})
                    lin(f);
                // The volumes as the inverses of the densities on their lines: two straight
                // lines would make a pair whose product strays from 1 across a wide gap.
                g.LiqSpecVol = float(RoundStored(1.0 / double(g.LiqDensity)));
                g.VapSpecVol = float(RoundStored(1.0 / double(g.VapDensity)));
                // Between two typed rows, each typed value to the digits typed around it: its
                // seven digits would claim a precision the typed rows never had.
                const bool bothTyped = j < typed.size() && !typed[j][1].isEmpty() && !typed[j - 1][1].isEmpty();
                using Field = float RefrigerantRecord::*;
                // Box numbers are 1-based, as in the entry; whichever of volumes or densities were
                // typed are rounded, and their partners are rebuilt afterwards by
                // DeriveEntryValues.
                const std::pair<int, Field> boxes[] = {
                    {2, &RefrigerantRecord::AbsPres},
                    volumesTyped ? std::pair<int, Field>{4, &RefrigerantRecord::LiqSpecVol} : std::pair<int, Field>{6, &RefrigerantRecord::LiqDensity},
                    volumesTyped ? std::pair<int, Field>{5, &RefrigerantRecord::VapSpecVol} : std::pair<int, Field>{7, &RefrigerantRecord::VapDensity},
                    {8, &RefrigerantRecord::LiqEnthalpy}, {9, &RefrigerantRecord::VapEnthalpy},
                    {11, &RefrigerantRecord::LiqEntropy}, {12, &RefrigerantRecord::VapEntropy}};
                // On an untyped gap the break leaves the loop at once, so nothing is rounded to
                // typed digits.
                for (const auto& [k, field] : boxes) {
                    if (!bothTyped)
                        break;
                    const std::optional<int> a = lastTypedDigit(typed[j - 1][k - 1]);
                    const std::optional<int> b = lastTypedDigit(typed[j][k - 1]);
                    const double factor = double(factors[k - 1]);
                    // A figure that does not read, a factor that is not positive (NaN included),
                    // or a last digit past 10^±12 leaves the straight-line value.
                    if (!a || !b || !(factor > 0) || std::abs(std::min(*a, *b)) > 12)
                        continue;
                    // To the decimals of the finer of the two figures: never off the straight
                    // line by more than the rounding of the rows typed.
                    float& value = g.*field;
                    // The value is divided into the typed unit, rounded there, and then scaled
                    // back through float and RoundStored as ReadRefTexts stores a typed value.
                    // Rows typed 101.3 and 105.25 give min(-1, -2) = -2, so two decimals.
                    const double figure = roundedTo(double(value) / factor, std::min(*a, *b));
                    value = float(RoundStored(double(float(figure * factor))));
                }
                // Only on typed gaps are the volume or density partners worked out again from the
                // rounded values; the next two lines redo gauge pressure and latent heat on every
                // made row.
                if (bothTyped)
                    DeriveEntryValues(g, volumesTyped);
                g.GaugePres = float(RoundR6(double(g.AbsPres) - 98.0665));
                g.LatentHeat = float(RoundR6(double(g.VapEnthalpy) - double(g.LiqEnthalpy)));
                out << g;
            }
        }
        // A row typed at a whole degree is kept; one between two degrees only gives the degrees
        // around it their values.
        if (tu == std::floor(tu)) {
            // A row whose true temperature is whole takes it as SatTemp: 5 °F is exactly -15 °C,
            // kept as -15.
            u.SatTemp = qint16(tu);
            out << u;
        }
    }
    // Made and kept rows were appended in temperature order, so renumbering gives RecordIDs from 1
    // upward.
    renumber(out);
    return out;
}

QVector<RefrigerantRecord> FilledEntryRows(const QString& fileName, const QVector<RefrigerantRecord>& rows,
                                           const QVector<double>& celsius, const QVector<RefBoxTexts>& typed,
                                           const RefInputFactors& factors, bool volumesTyped, QString* refused,
                                           bool* toTypedDigits)
{
    // Presumed true until the fallback to plain straight lines is taken.
    if (toTypedDigits)
        *toTypedDigits = true;
    QVector<RefrigerantRecord> whole = WholeDegreeRows(rows, celsius, typed, factors, volumesTyped);
    QString why = CheckRefrigerantTableAsRead(fileName, whole);
    if (!why.isEmpty()) {
        // Where the rounded degrees make a bend the reading takes for a row typed off the
        // curve, the degrees as the straight lines give them.
        QVector<RefrigerantRecord> straight = WholeDegreeRows(rows, celsius);
        // The fallback is used only when the plain table is read without refusal; otherwise the
        // rounded table and its reason are returned.
        if (CheckRefrigerantTableAsRead(fileName, straight).isEmpty()) {
            whole = straight;
            why.clear();
            if (toTypedDigits)
                *toTypedDigits = false;
        }
    }
    if (refused)
        *refused = why;
    return whole;
}

QVector<RefrigerantRecord> OneDegreeRows(const QVector<RefrigerantRecord>& in)
{
    return WholeDegreeRows(in, {});
}

// A table that fails to load is left as it is; nothing is saved.
bool BuildOneDegreeTable(const QString& path, QString* error)
{
    QVector<RefrigerantRecord> rows;
    if (!LoadRefTable(path, rows, error))
        return false;
    return SaveRefTable(path, OneDegreeRows(rows), error);
}
