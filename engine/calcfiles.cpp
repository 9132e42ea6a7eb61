/*
 * Turns the work file's section records into per-line calculation files held in memory, with their
 * riser twins and index lines, and builds, writes and reads back the project file DATAFILE.IDR.
 * MakeCalcFiles first removes the old files on disk and clears ctx, then builds the IDR text in
 * memory through WriteIdrFile. It then walks ctx.Work once, appending each SUCTION, LIQUID and
 * first DISCHARGE record to its own line file with its capacity in kW. WriteIdrFileToDisk writes
 * the IDR text only when the disk copy differs, ReadIdrFile prefers the in-memory text to the
 * file, and every failed write throws through ThrowCalcFailure.
 */
#include "engine/calcfiles.h"

#include "engine/routes.h"
#include "engine/textfiles.h"
#include "project/capacityunits.h"
#include "platform/savefile.h"

#include <QFile>

#include <charconv>
#include <utility>

// A longer text is cut and a shorter one is blank-padded: "AB" at width 4 gives "AB  ", "ABCDE"
// gives "ABCD".
QString FitText(const QString& s, int width)
{
    if (s.size() >= width)
        return s.left(width);
    QString padded = s;
    padded.resize(width, QLatin1Char(' '));
    return padded;
}

namespace {

// " " followed by the standard number text, which itself puts a blank before a number
// that is not negative: record 7 gives "  7".
QString indexNumberText(int n)
{
    // Both leading characters start as blanks; a number that is not negative is written from
    // position 2 and a negative one from position 1, so its minus sign takes the second blank: -7
    // gives " -7". Sixteen bytes hold the two blanks and any int.
    char buf[16] = {' ', ' '};
    char* const digits = buf + (n >= 0 ? 2 : 1);
    const char* const end = std::to_chars(digits, buf + sizeof buf, n).ptr;
    return QString::fromLatin1(buf, end - buf);
}

// The air-cooler flag of an index line (the staged mark is 0 or 1).
QString indexFlagText(qint16 aeroCooler)
{
    // Shared texts for the usual marks 0 and 1; any other value is written as its number.
    static const QString zero = QStringLiteral("0");
    static const QString one = QStringLiteral("1");
    return aeroCooler == 0 ? zero : aeroCooler == 1 ? one : QString::number(aeroCooler);
}

void writeTextFile(EngineContext& ctx, const char* name, const QByteArray& data)
{
    // A failed scratch write throws CalcFailure naming the file and carrying the write's error
    // text.
    QString err;
    if (!WriteScratchFile(ctx.path(QLatin1String(name)), data, &err))
        ThrowCalcFailure(QStringLiteral("The calculation file %1 cannot be written: %2").arg(QLatin1String(name), err));
}

} // namespace

void RemoveWorkFile(EngineContext& ctx, const char* name)
{
    // Uses only the exact spelling of the name, unlike RemoveWorkFiles.
    const QString p = ctx.path(QLatin1String(name));
    if (QFile::exists(p))
        QFile::remove(p);
}

void RemoveWorkFiles(EngineContext& ctx, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // An empty spelling means the listing holds no form of the name, and nothing is removed.
        const QString spelling = ctx.existingSpelling(QLatin1String(name));
        if (!spelling.isEmpty())
            QFile::remove(ctx.Folder + spelling);
    }
}

double CapacityToKwFactor(int unitCode)
{
    using namespace capacityunits;
    // Every factor is rounded to single precision before it is widened back, so the factor used
    // equals its float value; code 3 is exactly 1.
    switch (unitCode) {
    case 1: return double(float(KwPerTr));
    case 2: return double(float(1.0 / KcalPerKw));
    case 3: return 1.0;
    case 4: return double(float(1.0 / BtuPerKcal / KcalPerKw));
    default:
        ThrowCalcFailure(QStringLiteral("The capacity unit code %1 of the project is not one of 1 (RT), 2 (Kcal/h), "
                                        "3 (Kw) or 4 (Btu/h); the calculation cannot run.")
                             .arg(unitCode));
    }
}

const QString& BlankSizeText()
{
    // Built once on first use and shared by all callers.
    static const QString blank(12, QLatin1Char(' '));
    return blank;
}

// Copies every field as it stands, Capacity included in the section's own unit; only the fitting
// counts depend on riserFittings, and AeroCooler becomes 0 or 1.
CalcRecord CalcRecordFromSection(const SectionRecord& s, qint16 number, bool riserFittings)
{
    CalcRecord c;
    c.RecordNumber = number;
    c.LineName = s.LineName;
    c.SectionName = s.SectionName;
    c.Capacity = s.Capacity;
    c.Length = s.Length;
    c.RiserLength = s.RiserLength;
    c.MassFlow = s.MassFlow;
    c.VolumeFlow = s.VolumeFlow;
    for (int i = 0; i < 12; ++i)
        c.fitting(i) = riserFittings ? s.riserFittingCount(i) : s.fittingCount(i);
    c.RiserNomiDiameter = s.RiserNomiDiameter;
    c.RiserInDiameter = s.RiserInDiameter;
    c.NomiDiameter = s.NomiDiameter;
    c.OutDiameter = s.OutDiameter;
    c.Indiameter = s.Indiameter;
    c.PipeArea = s.PipeArea;
    c.PipeWeight = s.PipeWeight;
    c.Roughness = s.Roughness;
    c.Velocity = s.Velocity;
    c.Reynolds = s.Reynolds;
    c.LamdaCoef = s.LamdaCoef;
    c.RCoef = s.RCoef;
    c.PresDrop = s.PresDrop;
    c.AvaiTemp = s.AvaiTemp;
    c.KryonWeight = s.KryonWeight;
    c.AeroCooler = s.AeroCooler != 0 ? 1 : 0;
    return c;
}

void MakeCalcFiles(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    // Files of an earlier run are deleted before any new content exists, so none of them outlives
    // a run that stops early.
    RemoveWorkFiles(ctx, {calcfiles::Sdr, calcfiles::Sdx, calcfiles::Slr, calcfiles::Ddr, calcfiles::Dlr,
                          calcfiles::Ldr, calcfiles::Ldx, calcfiles::Llr});

    WriteIdrFile(ctx, 0.0f);

    // Without these clears a second run would append to the first run's records.
    ctx.Sdr.clear(); ctx.Slr.clear(); ctx.Ddr.clear(); ctx.Dlr.clear(); ctx.Ldr.clear(); ctx.Llr.clear();
    ctx.Sdx.clear(); ctx.Ldx.clear();
    ctx.forgetSectionPositions();
    for (int k = 0; k < 4; ++k) {
        ctx.StagedCapacity[k].clear();
        ctx.StagedCapacityKw[k].clear();
    }

    const int n = int(ctx.Work.size());
    // With n = 9 records half is 8 / 2 + 1 = 5, so the liquid record at position 7 has its suction
    // twin at position 2.
    const int half = (n - 1) / 2 + 1; // distance from a liquid record to its suction twin
    // The suction and liquid lines hold about half the records each: room for them once.
    for (QVector<CalcRecord>* f : {&ctx.Sdr, &ctx.Slr, &ctx.Ldr, &ctx.Llr})
        f->reserve(half);
    ctx.Sdx.reserve(half);
    ctx.Ldx.reserve(half);
    for (int k : {1, 3}) {
        ctx.StagedCapacity[k].reserve(half);
        ctx.StagedCapacityKw[k].reserve(half);
    }
    // Only the first DISCHARGE record is staged; later ones fall to kind 0 and are skipped.
    bool dischargeDone = false;
    for (int p = 1; p <= n; ++p) {
        SectionRecord& rec = ctx.Work[p - 1];
        // Every work record, staged or skipped, takes the run's temperatures and its normalised
        // air-cooler mark before the kind test.
        rec.EvapTemp = st.EvapTemperature;
        rec.CondTemp = st.CondTemperature;
        const QStringView kind = QStringView(rec.LineName).trimmed();
        int lineKind = 0;
        if (kind == QLatin1String("SUCTION"))
            lineKind = 1;
        else if (kind == QLatin1String("LIQUID"))
            lineKind = 3;
        else if (kind == QLatin1String("DISCHARGE") && !dischargeDone)
            lineKind = 2;

        if (lineKind == 3) {
            // A twin position below 1 is ignored and the liquid record keeps its own mark.
            const int twin = p - half;
            if (twin >= 1 && twin <= n && ctx.Work[twin - 1].AeroCooler != 0)
                rec.AeroCooler = 1;
        }
        // Any mark other than 0 is an air cooler; the staging writes it as 1.
        if (rec.AeroCooler != 0)
            rec.AeroCooler = 1;
        if (lineKind == 0)
            continue;

        // An unknown unit code throws here, before this record reaches any file.
        const double factor = CapacityToKwFactor(rec.UnitsC);
        QVector<CalcRecord>& own = ctx.lineFile(lineKind);
        // The 1-based position the record will take in its own line file.
        const qint16 number = qint16(own.size() + 1);
        CalcRecord c = CalcRecordFromSection(rec, number, false);
        c.Capacity = float(double(rec.Capacity) * factor);
        // Both lists stay parallel to the line file: the capacity in the user's unit and in kW at
        // the same index.
        ctx.StagedCapacity[lineKind].append(rec.Capacity);
        ctx.StagedCapacityKw[lineKind].append(c.Capacity);
        // The riser's record: the same with the riser's fittings.
        CalcRecord r = c;
        for (int i = 0; i < 12; ++i)
            r.fitting(i) = rec.riserFittingCount(i);
        ctx.riserFile(lineKind).append(std::move(r));
        if (lineKind == 1 || lineKind == 3) {
            // Record n of the liquid index has the number text of record n of the suction index.
            QString numberText = lineKind == 3 && number <= ctx.Sdx.size() ? ctx.Sdx[number - 1].Number
                                                                            : indexNumberText(number);
            // Widths 9 and 7 match the LineName and SectionName fields of the calculation record.
            IndexLine line{std::move(numberText), FitText(c.LineName, 9), FitText(c.SectionName, 7),
                           indexFlagText(c.AeroCooler)};
            (lineKind == 1 ? ctx.Sdx : ctx.Ldx).append(std::move(line));
        }
        // Appended last because the index line and the riser copy above still read c.
        own.append(std::move(c));
        // Set only after the first discharge record is fully staged.
        if (lineKind == 2)
            dischargeDone = true;
    }

    // The work file and the calculation files reach the disk when the run stops before
    // the merge (EngineContext::writeStoppedRun); a successful run merges from memory.
    ctx.WorkStaged = true;
}

void WriteIndexFile(EngineContext& ctx, const char* name, const QVector<IndexLine>& lines)
{
    QByteArray data;
    for (const IndexLine& l : lines)
        data += SeqLine().text(l.Number).text(l.LineName).text(l.SectionName).text(l.Flag).bytes();
    writeTextFile(ctx, name, data);
}

void WriteIndexFlFile(EngineContext& ctx)
{
    QByteArray data;
    int r = 0;
    for (const QStringList& row : ctx.IndexFl) {
        ++r;
        SeqLine line;
        for (int c = 0; c < row.size(); ++c)
            line.text(c == 6 ? IndexRouteText(ctx, r) : row[c]);
        data += line.bytes();
    }
    writeTextFile(ctx, calcfiles::IndexFl, data);
}

void WriteIdrFile(EngineContext& ctx, float line10Value)
{
    const ProjectState& st = ctx.St;
    QByteArray data;
    // Eleven lines in a fixed order; ReadIdrFile reads the same line and item positions back.
    data += SeqLine().text(st.RefrigerantName).number(int(st.RefrigerantIndex)).bytes();
    data += SeqLine().text(st.PipeSystemName).number(int(st.PipeFileNumber)).bytes();
    data += SeqLine().text(st.DesignCapacityText).number(st.DesignCapacity).bytes();
    data += SeqLine().text(QString()).number(st.PartialCapacity).bytes();
    data += SeqLine().number(st.PartialEvapTemp).number(st.PartialCondTemp).bytes();
    data += SeqLine().text(st.EvapTemperatureText).number(st.EvapTemperature).bytes();
    data += SeqLine().text(st.CondTemperatureText).number(st.CondTemperature).bytes();
    data += SeqLine()
                .number(int(st.CapacityUnit))
                .number(int(st.EvapTempUnit))
                .number(int(st.CondTempUnit))
                .number(int(st.TempDropUnit))
                .bytes();
    data += SeqLine().number(int(st.CoolerCount)).number(st.DesignTempDrop).bytes();
    data += SeqLine().text(ctx.SecondRiserNominal).number(line10Value).bytes();
    data += SeqLine().number(st.NetworkSubCooling).number(st.NetworkPenalty).number(st.NetworkPresDrop).bytes();
    ctx.IdrFile = data;
    // Cleared so that the next WriteIdrFileToDisk writes this new text.
    ctx.IdrFileOnDisk = false;
}

void WriteIdrFileToDisk(EngineContext& ctx)
{
    if (ctx.IdrFileOnDisk)
        return;
    // A run of an unchanged project makes the same file again: that one stays.
    if (!FileHolds(ctx.path(QLatin1String(calcfiles::Idr)), ctx.IdrFile))
        writeTextFile(ctx, calcfiles::Idr, ctx.IdrFile);
    // Set even when the file already held the text, so later calls skip the comparison.
    ctx.IdrFileOnDisk = true;
}

void ReadIdrFile(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    QVector<QStringList> lines;
    // A null IdrFile means this run has made no IDR text; an unreadable file leaves no lines and
    // throws below.
    if (!ctx.IdrFile.isNull())
        lines = ParseSeqText(ctx.IdrFile);
    else if (!ReadSeqFile(ctx.path(QLatin1String(calcfiles::Idr)), lines))
        lines.clear();
    if (lines.size() < 11)
        ThrowCalcFailure(QStringLiteral("The calculation file DATAFILE.IDR is missing or incomplete."));
    auto item = [&](int line, int i) -> QString {
        const QStringList& l = lines[line - 1];
        // An item missing from its line reads as an empty text.
        return i < l.size() ? l[i] : QString();
    };
    auto num = [&](int line, int i) { return EngineTextToNumber(item(line, i)); };
    // Integers are narrowed to 16 bits by a plain cast.
    auto integer = [&](int line, int i) { return qint16(EngineTextToInt(item(line, i))); };
    st.RefrigerantName = item(1, 0);
    st.RefrigerantIndex = integer(1, 1);
    st.PipeSystemName = item(2, 0);
    st.PipeFileNumber = integer(2, 1);
    st.DesignCapacityText = item(3, 0);
    st.DesignCapacity = float(num(3, 1));
    st.PartialCapacity = float(num(4, 1));
    st.PartialEvapTemp = float(num(5, 0));
    st.PartialCondTemp = float(num(5, 1));
    st.EvapTemperatureText = item(6, 0);
    st.EvapTemperature = float(num(6, 1));
    st.CondTemperatureText = item(7, 0);
    st.CondTemperature = float(num(7, 1));
    st.CapacityUnit = integer(8, 0);
    st.EvapTempUnit = integer(8, 1);
    st.CondTempUnit = integer(8, 2);
    st.TempDropUnit = integer(8, 3);
    st.CoolerCount = integer(9, 0);
    st.DesignTempDrop = float(num(9, 1));
    ctx.SecondRiserNominal = item(10, 0);
    st.NetworkSubCooling = float(num(11, 0));
    st.NetworkPenalty = float(num(11, 1));
    st.NetworkPresDrop = float(num(11, 2));
}
