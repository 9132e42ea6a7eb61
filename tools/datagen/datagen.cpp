/*
 * Checks the CSV tables named by a manifest and turns each into the records or bytes of one data
 * file. PrepareDataFiles reads manifest.csv and reads each listed table through ReadCsv and
 * SplitCsvLine. It hands each table to the Prepare function for its kind, which checks field
 * counts (CheckColumns), numbers (Number), fixed-width texts (FieldText) and the relations between
 * columns and rows. The first fault comes back as "file:line: text" built by At. Each accepted
 * table becomes a GeneratedFile whose write closure holds the prepared data, so nothing reaches
 * disk until the caller runs the closures after the whole manifest has passed.
 */
#include "datagen.h"

#include "platform/codepage.h"
#include "platform/savefile.h"
#include "project/recordio.h"
#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <QPair>

namespace {

// Subtracted from the absolute pressure to give the gauge pressure a refrigerant row must carry,
// within 1e-3 kPa.
constexpr double kGaugeOffsetKpa = 98.0665;
// The pi of the expected bore area id²·pi/4 in tube rows.
constexpr double kEditorPi = 3.141592654;

// ------------------------------------------------------------------------------- CSV

bool SplitCsvLine(const QString& line, QStringList& fields)
{
    // Splits one physical line into fields; a quote opens quoting only as the first character of a
    // field.
    fields.clear();
    QString cur;
    bool quoted = false;
    bool wasQuoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote and skips its twin. A single
            // quote ends the quoting, but the field runs on to the next comma, so "a"b gives ab.
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"') && cur.isEmpty() && !wasQuoted) {
            // A quote anywhere else is kept as text, so x"y stays x"y.
            quoted = true;
            wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            // Fields are not trimmed here; the callers trim what they read.
            fields << cur;
            cur.clear();
            wasQuoted = false;
        } else {
            cur += c;
        }
    }
    fields << cur;
    // False when the line ends inside quotes. Lines are split at LF before this, so a quoted field
    // cannot span lines and ReadCsv reports an unclosed quote.
    return !quoted;
}

// A fault found in a table: "file:line: text".
QString At(const CsvTable& t, int row, const QString& text)
{
    // Names the table by file name only. row indexes rows and is mapped through lines to the
    // 1-based line in the file; a negative row leaves out the number, for faults of the whole
    // table.
    const QString name = QFileInfo(t.path).fileName();
    if (row < 0)
        return QStringLiteral("%1: %2").arg(name, text);
    return QStringLiteral("%1:%2: %3").arg(name).arg(t.lines.value(row)).arg(text);
}

bool Number(const CsvTable& t, int row, int col, double& value, QString* error)
{
    bool ok = false;
    // A missing column gives an empty text, which fails the conversion like any non-number; the
    // isfinite check also refuses infinite or NaN results.
    const QString text = t.rows[row].value(col).trimmed();
    value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        *error = At(t, row, QStringLiteral("column \"%1\" holds \"%2\", not a number").arg(t.header.value(col), text));
        return false;
    }
    return true;
}

bool CheckColumns(const CsvTable& t, int minColumns, QString* error)
{
    // A header wider than minColumns passes; callers that need an exact width check it themselves.
    if (t.header.size() < minColumns) {
        *error = At(t, -1, QStringLiteral("%1 columns expected, the header has %2").arg(minColumns).arg(t.header.size()));
        return false;
    }
    for (int r = 0; r < t.rows.size(); ++r) {
        // Every row must have exactly the header's field count, so the Prepare functions can index
        // rows[r][c] for any c below the header width.
        if (t.rows[r].size() != t.header.size()) {
            *error = At(t, r, QStringLiteral("%1 fields, the header has %2").arg(t.rows[r].size()).arg(t.header.size()));
            return false;
        }
    }
    // A header-only file passes ReadCsv but is refused here, after the field counts.
    if (t.rows.isEmpty()) {
        *error = At(t, -1, QStringLiteral("the table has no rows"));
        return false;
    }
    return true;
}

// A text for a fixed-width field: it must fit and the code page must hold every character.
bool FieldText(const QString& text, int width, const QString& what, QString* error)
{
    bool ok = false;
    // Width counts encoded bytes; code page 1253 has one byte per character, so a 12-byte field
    // takes 12 characters.
    const QByteArray bytes = EncodeCp1253(text, &ok);
    if (!ok) {
        *error = QStringLiteral("%1 \"%2\" has a character that code page 1253 cannot hold").arg(what, text);
        return false;
    }
    if (bytes.size() > width) {
        *error = QStringLiteral("%1 \"%2\" is longer than its field (%3 characters)").arg(what, text).arg(width);
        return false;
    }
    return true;
}

// Absolute and inclusive: Near(78.54, 78.5398, 0.006) holds.
bool Near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

// ------------------------------------------------------------------------------- tubes

bool PrepareTubeTable(const CsvTable& t, const QString& title, const QString& material, QVector<TubeRecord>& out,
                      QString* error)
{
    static const QStringList cols = {QStringLiteral("NomiDiameter"), QStringLiteral("OutDiameter_mm"),
                                     QStringLiteral("Indiameter_mm"), QStringLiteral("PipeArea_mm2"),
                                     QStringLiteral("PipeWeight_kg_m"), QStringLiteral("Roughness_mm"),
                                     QStringLiteral("SpecGrav_kg_m3")};
    if (!CheckColumns(t, cols.size(), error))
        return false;
    // Only the first seven header names must match, in order and case; later columns are allowed
    // and ignored.
    if (t.header.mid(0, cols.size()) != cols) {
        *error = At(t, -1, QStringLiteral("the first columns must be %1").arg(cols.join(QLatin1Char(','))));
        return false;
    }
    QString fault;
    // FieldText runs first and fills fault, so an empty fault after a failure means only the
    // emptiness checks failed, which picks the message. The title may take 78 bytes, the material
    // 30.
    if (!FieldText(title, 78, QStringLiteral("the title"), &fault) || !FieldText(material, 30, QStringLiteral("the material"), &fault)
        || title.trimmed().isEmpty() || material.trimmed().isEmpty()) {
        *error = At(t, -1, fault.isEmpty() ? QStringLiteral("the title and the material must not be empty") : fault);
        return false;
    }
    out.clear();
    double lastBore = 0;
    for (int r = 0; r < t.rows.size(); ++r) {
        TubeRecord rec;
        rec.PipeType = title;
        // Records are numbered from 1 in file order.
        rec.RecordNumber = qint16(r + 1);
        rec.Material = material;
        rec.NomiDiameter = t.rows[r][0].trimmed();
        if (rec.NomiDiameter.isEmpty() || !FieldText(rec.NomiDiameter, 12, QStringLiteral("the size"), &fault)) {
            *error = At(t, r, fault.isEmpty() ? QStringLiteral("empty size") : fault);
            return false;
        }
        double v[6];
        // Columns 1 to 6 go to v[0..5]: outside diameter, bore, area, weight, roughness, density.
        for (int c = 0; c < 6; ++c)
            if (!Number(t, r, c + 1, v[c], error))
                return false;
        const double od = v[0], id = v[1], area = v[2];
        if (!(id > 0 && id < od) || !(v[3] > 0) || !(v[4] > 0) || !(v[5] > 0)) {
            *error = At(t, r, QStringLiteral("diameters, weight, roughness and density must be positive, the bore below the outside diameter"));
            return false;
        }
        // Bores must rise strictly from row to row; lastBore starts at 0, which the positive-bore
        // check above already clears.
        if (id <= lastBore) {
            *error = At(t, r, QStringLiteral("the bore %1 mm does not rise above the tube before it (%2 mm)").arg(id).arg(lastBore));
            return false;
        }
        lastBore = id;
        // The area must be the bore's circle within 0.006 mm²: a 10 mm bore gives 78.5398…, so
        // 78.54 passes and 78.55 fails.
        if (!Near(area, id * id * kEditorPi / 4, 0.006)) {
            *error = At(t, r, QStringLiteral("the area %1 mm² is not the area of the bore (%2 mm²)").arg(area).arg(id * id * kEditorPi / 4, 0, 'f', 2));
            return false;
        }
        // Stored as singles, so the file holds the values rounded to float precision.
        rec.OutDiameter = float(od);
        rec.Indiameter = float(id);
        rec.PipeArea = float(area);
        rec.PipeWeight = float(v[3]);
        rec.Roughness = float(v[4]);
        rec.SpecGrav = float(v[5]);
        out.append(rec);
    }
    return true;
}

// ------------------------------------------------------------------------------- refrigerants

bool PrepareRefrigerantTable(const CsvTable& t, const QString& name, const QString& title,
                             QVector<RefrigerantRecord>& out, QString* error)
{
    // Twelve numeric columns are read by position; header names are not checked and columns past
    // the twelfth are ignored.
    if (!CheckColumns(t, 12, error))
        return false;
    QString fault;
    // The name must be non-blank and at most 7 bytes; the title may be empty but not longer than
    // 78 bytes.
    if (name.trimmed().isEmpty() || !FieldText(name, 7, QStringLiteral("the refrigerant name"), &fault)
        || !FieldText(title, 78, QStringLiteral("the title"), &fault)) {
        *error = At(t, -1, fault.isEmpty() ? QStringLiteral("the refrigerant name must not be empty") : fault);
        return false;
    }
    out.clear();
    for (int r = 0; r < t.rows.size(); ++r) {
        double v[12];
        for (int c = 0; c < 12; ++c)
            if (!Number(t, r, c, v[c], error))
                return false;
        const double temp = v[0], p = v[1], gauge = v[2], lsv = v[3], vsv = v[4], rl = v[5], rv = v[6], hl = v[7],
                     latent = v[8], hv = v[9];
        // Whole degrees within ±300 fit the qint16 SatTemp without loss.
        if (temp != std::floor(temp) || std::fabs(temp) > 300) {
            *error = At(t, r, QStringLiteral("the temperature %1 is not a whole degree").arg(temp));
            return false;
        }
        // Compared with the record already stored for the previous row: temperatures must step by
        // exactly one degree, e.g. -40, -39, -38.
        if (r > 0 && temp != out.last().SatTemp + 1) {
            *error = At(t, r, QStringLiteral("the temperature %1 °C does not follow %2 °C by one degree").arg(temp).arg(out.last().SatTemp));
            return false;
        }
        // The pressure must rise strictly against the previous row's value as stored in float.
        if (!(p > 0) || (r > 0 && !(p > double(out.last().AbsPres)))) {
            *error = At(t, r, QStringLiteral("the pressure %1 kPa does not rise with the temperature").arg(p));
            return false;
        }
        if (!(rl > 0 && rv > 0 && rl > rv)) {
            *error = At(t, r, QStringLiteral("densities must be positive, the liquid denser than the vapour"));
            return false;
        }
        // Cross-checks between columns: gauge = p − kGaugeOffsetKpa within 1e-3, so p 500 needs
        // 401.9335. Latent heat = vapour − liquid enthalpy within 2e-3. Each specific volume times
        // its density must be 1 within 1e-6.
        if (!Near(gauge, p - kGaugeOffsetKpa, 1e-3) || !Near(latent, hv - hl, 2e-3) || !Near(lsv * rl, 1, 1e-6)
            || !Near(vsv * rv, 1, 1e-6)) {
            *error = At(t, r, QStringLiteral("gauge pressure, latent heat or specific volumes do not follow from the other columns"));
            return false;
        }
        RefrigerantRecord rec;
        rec.TableTitle = title;
        rec.RefKind = name;
        rec.RecordID = qint16(r + 1);
        rec.SatTemp = qint16(temp);
        rec.AbsPres = float(p);
        rec.GaugePres = float(gauge);
        rec.LiqSpecVol = float(lsv);
        rec.VapSpecVol = float(vsv);
        rec.LiqDensity = float(rl);
        rec.VapDensity = float(rv);
        rec.LiqEnthalpy = float(hl);
        rec.LatentHeat = float(latent);
        rec.VapEnthalpy = float(hv);
        rec.LiqEntropy = float(v[10]);
        rec.VapEntropy = float(v[11]);
        out.append(rec);
    }
    return true;
}

// ------------------------------------------------------------------------------- fittings

bool PrepareFittingsTable(const CsvTable& t, int columns, QByteArray& out, QString* error)
{
    if (!CheckColumns(t, 3 + columns, error))
        return false;
    // CheckColumns sets only a minimum, so the exact width is checked here: 15 columns for copper,
    // 19 for steel.
    if (t.header.size() != 3 + columns) {
        *error = At(t, -1, QStringLiteral("%1 columns expected (row, label, size, V1 … V%2)").arg(3 + columns).arg(columns));
        return false;
    }
    QList<FittingsRow> rows;
    for (int r = 0; r < t.rows.size(); ++r) {
        FittingsRow row;
        double n;
        if (!Number(t, r, 0, n, error))
            return false;
        // Column 0 is read as a number and cast to qint16 for the record's row field.
        row.Row = qint16(n);
        row.Label = t.rows[r][1].trimmed();
        row.Size = t.rows[r][2].trimmed();
        QString fault;
        // The label may be empty, the size may not; they fill fixed fields of 7 and 5 bytes.
        if (!FieldText(row.Label, 7, QStringLiteral("the label"), &fault) || !FieldText(row.Size, 5, QStringLiteral("the size"), &fault)
            || row.Size.isEmpty()) {
            *error = At(t, r, fault.isEmpty() ? QStringLiteral("empty size") : fault);
            return false;
        }
        // The sizing takes the first row whose text occurs in the tube's size: a row
        // standing after one whose text it contains could never be found.
        for (const FittingsRow& before : rows) {
            // contains also matches equal texts, so a repeated size is refused. "1/2" followed by
            // "1-1/2" is refused; the reverse order passes.
            if (row.Size.contains(before.Size)) {
                *error = At(t, r, QStringLiteral("the size \"%1\" would be found as the earlier row \"%2\"; put the longer text first")
                                      .arg(row.Size, before.Size));
                return false;
            }
        }
        for (int c = 0; c < columns; ++c) {
            double v;
            if (!Number(t, r, 3 + c, v, error))
                return false;
            // Zero is accepted; only negative lengths are refused.
            if (v < 0) {
                *error = At(t, r, QStringLiteral("negative equivalent length"));
                return false;
            }
            row.Values << float(v);
        }
        rows << row;
    }
    // Encoded only after every row has passed, so a fault leaves out untouched.
    out = EncodeFittingsTable(rows);
    return true;
}

// ------------------------------------------------------------------------------- oil return

bool PrepareOilReturnTable(const CsvTable& t, QByteArray& out, QString* error)
{
    if (!CheckColumns(t, kOilReturnColumns, error))
        return false;
    if (t.header.size() != kOilReturnColumns) {
        *error = At(t, -1, QStringLiteral("%1 columns expected").arg(kOilReturnColumns));
        return false;
    }
    QList<QList<float>> rows;
    // Starts below any real temperature so the first row passes the rising check.
    double lastTemp = -1e9;
    for (int r = 0; r < t.rows.size(); ++r) {
        QList<float> row;
        double v[kOilReturnColumns];
        for (int c = 0; c < kOilReturnColumns; ++c) {
            if (!Number(t, r, c, v[c], error))
                return false;
            row << float(v[c]);
        }
        // v[1] is the °F column and must rise strictly; v[0] is °C and must equal (°F − 32)·5/9
        // within 1e-3, e.g. 41 °F beside 5 °C.
        if (!(v[1] > lastTemp)) {
            *error = At(t, r, QStringLiteral("the temperature %1 °F does not rise").arg(v[1]));
            return false;
        }
        lastTemp = v[1];
        if (!Near((v[1] - 32) * 5 / 9, v[0], 1e-3)) {
            *error = At(t, r, QStringLiteral("the °C and °F temperatures differ"));
            return false;
        }
        // From column 2 on, the values form pairs, V3/V4 up to V25/V26, and both values of a pair
        // must be positive. Each pair's first value must not fall below the first value of the
        // pair before it.
        for (int c = 2; c < kOilReturnColumns; c += 2) {
            if (!(v[c] > 0) || !(v[c + 1] > 0)) {
                *error = At(t, r, QStringLiteral("capacities and drop values must be positive"));
                return false;
            }
            if (c > 2 && v[c] < v[c - 2]) {
                *error = At(t, r, QStringLiteral("the minimum capacity of column V%1 is below that of the smaller size").arg(c + 1));
                return false;
            }
        }
        rows << row;
    }
    out = EncodeOilReturnTable(rows);
    return true;
}

// ------------------------------------------------------------------------------- materials

bool PrepareMaterialList(const CsvTable& t, QByteArray& out, QString* error)
{
    if (!CheckColumns(t, 1, error))
        return false;
    QStringList names;
    for (int r = 0; r < t.rows.size(); ++r) {
        const QString name = t.rows[r][0].trimmed();
        QString fault;
        // Quotes are refused because EncodeMaterialList wraps each name in quotes. Names must be
        // unique (case-sensitive) and at most 30 bytes.
        if (name.isEmpty() || name.contains(QLatin1Char('"')) || !FieldText(name, 30, QStringLiteral("the material"), &fault)
            || names.contains(name)) {
            *error = At(t, r, fault.isEmpty() ? QStringLiteral("a material must be a new, non-empty name without quotes") : fault);
            return false;
        }
        names << name;
    }
    out = EncodeMaterialList(names);
    return true;
}

// ------------------------------------------------------------------------------- viscosity

// "Viscosity.csv": the engine reads it as text, so the table is written as it stands
// once it has been checked: the exact header, then per refrigerant name (at most 7
// characters, the refrigerant tables' name field) one row per whole degree, in rising
// temperature without gaps, with positive liquid and vapour viscosities (µPa·s), the
// liquid the more viscous.
bool PrepareViscosityTable(const CsvTable& t, QByteArray& out, QString* error)
{
    static const QStringList cols = {QStringLiteral("refrigerant"), QStringLiteral("temperature_c"),
                                     QStringLiteral("liquid_uPa_s"), QStringLiteral("vapour_uPa_s")};
    if (!CheckColumns(t, cols.size(), error))
        return false;
    // The header must match exactly here, and it is written out again as the file's first line.
    if (t.header != cols) {
        *error = At(t, -1, QStringLiteral("the header must be %1").arg(cols.join(QLatin1Char(','))));
        return false;
    }
    QString text = cols.join(QLatin1Char(',')) + QLatin1Char('\n');
    QStringList done;
    QString current;
    double lastTemp = 0;
    for (int r = 0; r < t.rows.size(); ++r) {
        const QString name = t.rows[r][0].trimmed();
        QString fault;
        // Quotes and commas are refused because the name is written back unquoted into
        // comma-separated text.
        if (name.isEmpty() || name.contains(QLatin1Char('"')) || name.contains(QLatin1Char(','))
            || !FieldText(name, 7, QStringLiteral("the refrigerant name"), &fault)) {
            *error = At(t, r, fault.isEmpty() ? QStringLiteral("a refrigerant name must be a non-empty plain text") : fault);
            return false;
        }
        double v[3];
        for (int c = 0; c < 3; ++c)
            if (!Number(t, r, c + 1, v[c], error))
                return false;
        if (v[0] != std::floor(v[0]) || std::fabs(v[0]) > 300) {
            *error = At(t, r, QStringLiteral("the temperature %1 is not a whole degree").arg(v[0]));
            return false;
        }
        if (!(v[1] > 0) || !(v[2] > 0) || !(v[1] > v[2])) {
            *error = At(t, r, QStringLiteral("viscosities must be positive, the liquid's above the vapour's"));
            return false;
        }
        // A new name starts a group at any whole degree, and a name that already had a group is
        // refused. Within a group each row must be one degree above the last, e.g. A at 0, 1, 2,
        // then B at -10.
        if (name != current) {
            if (done.contains(name)) {
                *error = At(t, r, QStringLiteral("the rows of %1 must stand together").arg(name));
                return false;
            }
            done << name;
            current = name;
        } else if (v[0] != lastTemp + 1) {
            *error = At(t, r, QStringLiteral("the temperature %1 °C does not follow %2 °C by one degree").arg(v[0]).arg(lastTemp));
            return false;
        }
        // lastTemp is set on every row, so the first row of a new group starts the sequence
        // afresh.
        lastTemp = v[0];
        QStringList fields;
        // Fields are written back trimmed and the header comes from cols, so the output does not
        // carry the input's spacing.
        for (const QString& f : t.rows[r])
            fields << f.trimmed();
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    out = text.toUtf8();
    return true;
}

std::function<bool(const QString&, QString*)> WriteBytes(const QByteArray& bytes)
{
    // The lambda holds its own copy of the bytes, so the closure stays usable after the caller's
    // local buffer is gone.
    return [bytes](const QString& path, QString* error) { return WriteFileAtomically(path, bytes, error); };
}

} // namespace

bool ReadCsv(const QString& path, CsvTable& table, QString* error)
{
    // Resets the table first, so a failure leaves no rows from an earlier call; path is kept for
    // At's messages.
    table = CsvTable();
    table.path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read").arg(path);
        return false;
    }
    // The whole file is decoded as UTF-8 and split at LF; the trailing CR is removed per line, so
    // CR LF files read the same.
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool haveHeader = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Whitespace-only lines are skipped and cannot become the header, but they still count in
        // line numbers, since i indexes the file's lines.
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields;
        if (!SplitCsvLine(line, fields)) {
            *error = QStringLiteral("%1:%2: unclosed quote").arg(QFileInfo(path).fileName()).arg(i + 1);
            return false;
        }
        if (!haveHeader) {
            table.header = fields;
            haveHeader = true;
        } else {
            table.rows << fields;
            // The row's 1-based line number in the file, used by At.
            table.lines << i + 1;
        }
    }
    // A file with only blank lines, or none, leaves no header.
    if (!haveHeader) {
        *error = QStringLiteral("%1: empty file").arg(path);
        return false;
    }
    return true;
}

QByteArray EncodeFittingsTable(const QList<FittingsRow>& rows)
{
    QByteArray out;
    for (const FittingsRow& row : rows) {
        // A zero-filled record whose length follows the value count: 12 values give 2+7+5+48 = 62
        // bytes. Row at offset 0, label at 2, size at 9, values from 14 every 4 bytes.
        QByteArray rec(FittingsRecordSize(int(row.Values.size())), '\0');
        char* p = rec.data();
        recordio::putInt(p, 0, row.Row);
        recordio::putText(p, 2, 7, row.Label);
        recordio::putText(p, 9, 5, row.Size);
        for (int c = 0; c < row.Values.size(); ++c)
            recordio::putSingle(p, 14 + 4 * c, row.Values[c]);
        out += rec;
    }
    return out;
}

QByteArray EncodeOilReturnTable(const QList<QList<float>>& rows)
{
    QByteArray out;
    for (const QList<float>& row : rows) {
        QByteArray rec(kOilReturnRecordSize, '\0');
        // Each record is 104 bytes: a shorter row leaves its last singles zero, and values past
        // the 26th are dropped.
        for (int c = 0; c < kOilReturnColumns && c < row.size(); ++c)
            recordio::putSingle(rec.data(), 4 * c, row[c]);
        out += rec;
    }
    return out;
}

QByteArray EncodeUnitFile(const QList<QPair<QString, float>>& units)
{
    QByteArray out;
    for (int i = 0; i < units.size(); ++i) {
        QByteArray rec(kUnitRecordSize, '\0');
        // Index i+1 at offset 0; bytes 2 to 26 stay zero.
        recordio::putInt(rec.data(), 0, qint16(i + 1));
        QByteArray label = EncodeCp1253(units[i].first);
        // The label is cut to 15 bytes and padded with spaces to exactly 15, then copied to
        // offsets 27–41; the factor follows at 42, ending the 46-byte record.
        label.truncate(15);
        label += QByteArray(15 - label.size(), ' ');
        std::memcpy(rec.data() + 27, label.constData(), 15);
        recordio::putSingle(rec.data(), 42, units[i].second);
        out += rec;
    }
    return out;
}

// The rows of units.csv for one unit file: "file,index,label,factor", indexes 1, 2, ... in order.
static bool PrepareUnitFile(const CsvTable& t, const QString& fileName, QByteArray& out, QString* error)
{
    if (!CheckColumns(t, 4, error))
        return false;
    QList<QPair<QString, float>> units;
    for (int r = 0; r < t.rows.size(); ++r) {
        const QStringList& row = t.rows[r];
        // One units.csv holds the rows of several files; only rows whose first field is fileName
        // are taken.
        if (row[0].trimmed() != fileName)
            continue;
        bool okIndex = false, okFactor = false;
        const int index = row[1].trimmed().toInt(&okIndex);
        const float factor = row[3].trimmed().toFloat(&okFactor);
        // Indexes count the taken rows, so the first must say 1 and the next 2; a gap or repeat
        // fails. The label length is not checked here; EncodeUnitFile cuts it to 15 bytes.
        if (!okIndex || index != units.size() + 1 || !okFactor || !(factor > 0) || row[2].trimmed().isEmpty()) {
            *error = At(t, r, QStringLiteral("a unit row needs the next index, a label and a positive factor"));
            return false;
        }
        units << qMakePair(row[2].trimmed(), factor);
    }
    // A file name with no rows is refused rather than written empty.
    if (units.isEmpty()) {
        *error = QStringLiteral("%1: no unit of \"%2\"").arg(t.path, fileName);
        return false;
    }
    out = EncodeUnitFile(units);
    return true;
}

QByteArray EncodeMaterialList(const QStringList& names)
{
    QByteArray out;
    // Each name goes in double quotes followed by CR LF, encoded in code page 1253.
    for (const QString& name : names)
        out += '"' + EncodeCp1253(name) + "\"\r\n";
    return out;
}

bool PrepareDataFiles(const QString& tablesDir, QList<GeneratedFile>& out, QString* error)
{
    // out is cleared first and filled only after every entry has passed, so a failure hands the
    // caller an empty list.
    out.clear();
    QList<GeneratedFile> files;
    const QDir dir(tablesDir);
    CsvTable manifest;
    if (!ReadCsv(dir.filePath(QStringLiteral("manifest.csv")), manifest, error))
        return false;
    // Manifest columns: kind, output name, source CSV relative to tablesDir, name, title,
    // material; later columns are unused.
    if (!CheckColumns(manifest, 6, error))
        return false;
    QStringList seen;
    for (int m = 0; m < manifest.rows.size(); ++m) {
        const QStringList& e = manifest.rows[m];
        const QString kind = e[0].trimmed(), output = e[1].trimmed(), name = e[3].trimmed();
        const QString title = e[4].trimmed(), material = e[5].trimmed();
        // Output names must be unique ignoring case, so "Tube1" and "TUBE1" cannot both be listed.
        if (output.isEmpty() || output.contains(QLatin1Char('/')) || seen.contains(output, Qt::CaseInsensitive)) {
            *error = At(manifest, m, QStringLiteral("the output name \"%1\" is empty, a path or given twice").arg(output));
            return false;
        }
        seen << output;
        CsvTable t;
        // A table that cannot be read stops the whole run; ReadCsv's message names it.
        if (!ReadCsv(dir.filePath(e[2].trimmed()), t, error))
            return false;

        GeneratedFile file;
        file.name = output;
        if (kind == QLatin1String("tube")) {
            QVector<TubeRecord> recs;
            if (!PrepareTubeTable(t, title, material, recs, error))
                return false;
            // The closure holds its own copy of the records; the file is written only when the
            // caller invokes it with a path.
            file.write = [recs](const QString& path, QString* err) { return WriteTubeTable(path, recs, err); };
        } else if (kind == QLatin1String("refrigerant")) {
            QVector<RefrigerantRecord> recs;
            if (!PrepareRefrigerantTable(t, name, title, recs, error))
                return false;
            file.write = [recs](const QString& path, QString* err) { return WriteRefrigerantTable(path, recs, err); };
        } else if (kind == QLatin1String("fittings")) {
            int columns = 0;
            // The name column picks the column count: copper 12, steel 16; any other name is
            // refused.
            if (name == QLatin1String("copper"))
                columns = kCopperFittingColumns;
            else if (name == QLatin1String("steel"))
                columns = kSteelFittingColumns;
            else {
                *error = At(manifest, m, QStringLiteral("a fittings table is \"copper\" or \"steel\", not \"%1\"").arg(name));
                return false;
            }
            QByteArray bytes;
            if (!PrepareFittingsTable(t, columns, bytes, error))
                return false;
            file.write = WriteBytes(bytes);
        } else if (kind == QLatin1String("oilreturn")) {
            QByteArray bytes;
            if (!PrepareOilReturnTable(t, bytes, error))
                return false;
            file.write = WriteBytes(bytes);
        } else if (kind == QLatin1String("viscosity")) {
            QByteArray bytes;
            if (!PrepareViscosityTable(t, bytes, error))
                return false;
            file.write = WriteBytes(bytes);
        } else if (kind == QLatin1String("units")) {
            QByteArray bytes;
            if (!PrepareUnitFile(t, name, bytes, error))
                return false;
            file.write = WriteBytes(bytes);
        } else if (kind == QLatin1String("materials")) {
            QByteArray bytes;
            if (!PrepareMaterialList(t, bytes, error))
                return false;
            file.write = WriteBytes(bytes);
        } else {
            *error = At(manifest, m, QStringLiteral("unknown kind \"%1\"").arg(kind));
            return false;
        }
        files << file;
    }
    out = files;
    return true;
}
