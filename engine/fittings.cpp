/*
 * Loads an equivalent-length table of fixed-size binary rows, checking the file length and each
 * row before anything is kept. It then finds the row for a tube size and sums a record's fitting
 * counts against that row's columns. GetFittingsLength only chooses the key and bore,
 * FindFittingsRow picks the row, and FittingsLengthAtRow does the sum. In steel tables a zero
 * column falls back to neighbouring columns; copper tables read one fixed column per fitting.
 */
#include "engine/fittings.h"

#include "engine/standardbores.h"
#include "platform/codepage.h"
#include "project/recordio.h"
#include "project/tablecheck.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

TubeKind TubeSystemKind(const QVector<TubeRecord>& tubes)
{
    // An empty tube list gives Unknown.
    return tubes.isEmpty() ? TubeKind::Unknown : TubeMaterialKind(tubes.first().Material);
}

bool IsCopperTubeSystem(const QVector<TubeRecord>& tubes)
{
    return TubeSystemKind(tubes) == TubeKind::Copper;
}

QString FittingsTableFileName(bool copper)
{
    return copper ? QStringLiteral("COPPER.TBL") : QStringLiteral("FERROUS.TBL");
}

bool LoadFittingsTable(const QString& path, bool steel, FittingsTable& table, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    // Each row is 14 bytes before its Singles, then 4 bytes per column: 14 + 16×4 = 78 for steel
    // and 14 + 12×4 = 62 for copper.
    const int rowLength = steel ? 78 : 62;
    const int columns = steel ? 16 : 12;
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("The fittings table \"%1\" %2").arg(name, why);
        return false;
    };
    RegularFile f(path);
    if (!f.exists())
        return fail(QStringLiteral("is missing from the program folder."));
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read: %1").arg(f.errorString()));
    // A table holds at most 9999 rows: a larger file is refused before it is read.
    if (f.size() > qint64(9999) * rowLength)
        return fail(QStringLiteral("is damaged: its length (%1 bytes) is more than the 9999 rows a table holds.")
                        .arg(f.size()));
    const QByteArray data = f.readAll();
    if (data.isEmpty())
        return fail(QStringLiteral("is empty."));
    // A steel file of 156 bytes is read as 2 rows; one of 157 bytes is refused.
    if (data.size() % rowLength != 0)
        return fail(QStringLiteral("has a length of %1 bytes, which is not a whole number of %2-byte rows.")
                        .arg(data.size())
                        .arg(rowLength));
    FittingsTable t;
    t.FileName = name;
    t.Steel = steel;
    for (int off = 0; off + rowLength <= data.size(); off += rowLength) {
        const char* p = data.constData() + off;
        FittingsRow row;
        // The size text is the 5 bytes at offset 9; column i is the Single at 14 + 4(i−1), so
        // steel V16 starts at byte 74.
        row.SizeText = recordio::getText(p, 9, 5).trimmed();
        for (int i = 1; i <= columns; ++i)
            row.V[i] = recordio::getSingle(p, 14 + 4 * (i - 1));
        // Rows are numbered from 1 in the message; the first bad row stops the load.
        if (const QString bad = CheckFittingsRow(name, int(t.Rows.size()) + 1, &row.V[1], columns); !bad.isEmpty()) {
            if (error)
                *error = bad;
            return false;
        }
        t.Rows.append(row);
    }
    // `table` is assigned only here, so a failed load leaves the caller's table as it was.
    table = t;
    return true;
}

int FindFittingsRow(const FittingsTable& table, QStringView key, double boreMm)
{
    const QStringView k = key.trimmed();
    for (int i = 0; i < table.Rows.size(); ++i)
        if (table.Rows[i].SizeText == k)
            return i;
    // When a bore is given, the whole-size search below is never reached; -1 comes back if no row
    // has a standard bore.
    if (boreMm > 0) {
        int best = -1;
        double bestGap = 0, bestBore = 0;
        for (int i = 0; i < table.Rows.size(); ++i) {
            const double b = StandardBoreOf(table.Rows[i].SizeText, table.Steel);
            if (!(b > 0))
                continue;
            const double gap = std::fabs(b - boreMm);
            // A tie goes to the larger bore: for a 25 mm bore between rows of 24 and 26 mm, the 26
            // mm row wins.
            if (best < 0 || gap < bestGap || (gap == bestGap && b > bestBore)) {
                best = i;
                bestGap = gap;
                bestBore = b;
            }
        }
        return best;
    }
    for (int i = 0; i < table.Rows.size(); ++i)
        if (ContainsWholeSize(k, table.Rows[i].SizeText))
            return i;
    return -1;
}

namespace {

// The first non-zero of the listed columns, else the last of them.
float firstNonZero(const FittingsRow& r, std::initializer_list<int> cols)
{
    float v = 0;
    for (int c : cols) {
        v = r.V[c];
        if (v != 0)
            return v;
    }
    return v;
}

// Steel long-radius elbows and tees: the main column; when it is 0, nothing when V7 is
// not 0, else the first non-zero of the two fall-backs.
float steelWithFallback(const FittingsRow& r, int main, int second, int third)
{
    if (r.V[main] != 0)
        return r.V[main];
    if (r.V[7] != 0)
        return 0;
    return firstNonZero(r, {second, third});
}

} // namespace

float GetFittingsLength(const FittingsTable& table, const CalcRecord& rec, int riserMode)
{
    // Any riserMode other than -1 uses the main size and bore.
    const bool riser = riserMode == -1;
    return FittingsLengthAtRow(table, rec,
                               FindFittingsRow(table, riser ? rec.RiserNomiDiameter : rec.NomiDiameter,
                                               riser ? rec.RiserInDiameter : rec.Indiameter));
}

float GetFittingsLength(const FittingsTable& table, const CalcRecord& rec, QStringView key)
{
    return FittingsLengthAtRow(table, rec, FindFittingsRow(table, key));
}

float FittingsLengthAtRow(const FittingsTable& table, const CalcRecord& rec, int row)
{
    if (row < 0 || row >= table.Rows.size())
        return 0;
    const FittingsRow& r = table.Rows[row];

    // The counted fittings in this order, each count × feet × factor added in single precision.
    float result = 0;
    // Zero counts are skipped. Each product is formed in double and the running total is rounded
    // to float after every step, so the order of the calls below can change the last bit.
    auto add = [&result](qint16 count, float feet, double factor) {
        if (count != 0)
            result = static_cast<float>(double(result) + double(count) * double(feet) * factor);
    };
    if (table.Steel) {
        // For elbows the steel table tries V7, then V6, then V5.
        const float elbow = firstNonZero(r, {7, 6, 5});
        const float tee = steelWithFallback(r, 13, 12, 11);
        add(rec.Corners90, elbow, 1.3);
        // A 45° corner counts half of a 90° corner, at a factor of 0.65.
        add(rec.Corners45, elbow, 1.3 / 2);
        add(rec.ElbowsRadiusL, steelWithFallback(r, 10, 9, 8), 1);
        add(rec.ElbowsRadiusM, elbow, 1);
        add(rec.TeeOnRun, tee, 1);
        add(rec.TeeOnRun12, tee, 1.2);
        add(rec.TeeOnRun14, tee, 1.3);
        add(rec.TeeThrough, firstNonZero(r, {16, 15, 14}), 1);
        add(rec.GlobeValve, firstNonZero(r, {2, 1}), 1);
        add(rec.CheckValve, firstNonZero(r, {4, 3}), 1.1);
    } else {
        add(rec.Corners90, r.V[6], 1.3);
        add(rec.Corners45, r.V[6], 1.3 / 2);
        add(rec.ElbowsRadiusL, r.V[6], 1);
        add(rec.ElbowsRadiusM, r.V[8], 1);
        add(rec.TeeOnRun, r.V[10], 1);
        add(rec.TeeOnRun12, r.V[10], 1.2);
        add(rec.TeeOnRun14, r.V[10], 1.3);
        add(rec.TeeThrough, r.V[12], 1);
        add(rec.GlobeValve, r.V[2], 1);
        add(rec.CheckValve, r.V[4], 1.1);
    }
    // The total is rounded half up to 0.01: 3.456 becomes 345.6 + 0.5 = 346.1, which floors to
    // 346, giving 3.46.
    return static_cast<float>(std::floor(double(result) * 100.0 + 0.5) / 100.0);
}

