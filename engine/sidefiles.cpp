/*
 * Finds which refrigerant table files name the project's refrigerant, builds the air-cooler
 * section list and the cooler-to-target route lists of a line, and refreshes the work file's inner
 * diameters from a tube table. Cooler lists, counts and routes are read from the EngineContext's
 * line records and index trees and stored back into ctx. The generals texts go to OLDGENERALS.TMP,
 * one sequential line each, through a single atomic write. The diameter update reads the work
 * file, matches each record to a tube, and writes the work file back only when some bore changed.
 */
#include "engine/sidefiles.h"

#include "common/helpers.h"
#include "engine/routes.h"
#include "engine/textfiles.h"
#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/savefile.h"
#include "project/sectionfile.h"
#include "project/tablecheck.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QFile>

#include <cmath>

QStringList RefrigerantFilesOf(ProjectState& st)
{
    // ListTblFiles refreshes st.RefrigerantFiles, so the candidates match the folder as it is now.
    ListTblFiles(st);
    const QString folder = AddBackslash(AppFolderPath());
    QStringList found;
    for (const QString& name : st.RefrigerantFiles) {
        if (name.isEmpty())
            continue;
        RegularFile f(folder + name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // A size of zero or one that is not a whole number of records marks the file as no
        // refrigerant table, so only its first record is compared.
        if (f.size() == 0 || f.size() % RefrigerantRecord::Size != 0)
            continue;
        const QByteArray first = f.read(RefrigerantRecord::Size);
        if (first.size() != RefrigerantRecord::Size)
            continue;
        if (RefrigerantRecord::fromBytes(first.constData()).RefKind.trimmed() == st.RefrigerantName)
            found << name;
    }
    return found;
}

void FindRefrigerantFile(ProjectState& st)
{
    const QStringList found = RefrigerantFilesOf(st);
    // Takes the first match in list order; an empty name means no table holds the refrigerant.
    st.RefrigerantFile = found.isEmpty() ? QString() : found.first();
}

void MakeCoolerSectionsFile(EngineContext& ctx, int kind)
{
    ProjectState& st = ctx.St;
    // The list is cleared before the kind check, so an unknown kind leaves it empty and
    // SectionCount untouched.
    ctx.CoolerSections.clear();
    const QVector<CalcRecord>* line = nullptr;
    if (kind == 1) {
        line = &ctx.Sdr;
        st.SectionCount = qint16(ctx.Sdr.size());
    } else if (kind == 3) {
        line = &ctx.Ldr;
        st.SectionCount = qint16(ctx.Sdr.size());
        // Suction and liquid records are paired by position; only nonzero suction marks are
        // copied, so a liquid mark is never cleared here.
        for (int i = 0; i < ctx.Sdr.size() && i < ctx.Ldr.size(); ++i)
            if (ctx.Sdr[i].AeroCooler != 0)
                ctx.Ldr[i].AeroCooler = ctx.Sdr[i].AeroCooler;
    } else {
        return;
    }
    for (const CalcRecord& r : *line)
        if (r.AeroCooler == 1)
            ctx.CoolerSections.append(r);
}

int CountCoolerSections(EngineContext& ctx, int kind)
{
    ProjectState& st = ctx.St;
    const QVector<CalcRecord>* line = nullptr;
    if (kind == 1) {
        line = &ctx.Sdr;
    } else if (kind == 3) {
        line = &ctx.Ldr;
        for (int i = 0; i < ctx.Sdr.size() && i < ctx.Ldr.size(); ++i)
            if (ctx.Sdr[i].AeroCooler != 0)
                ctx.Ldr[i].AeroCooler = ctx.Sdr[i].AeroCooler;
    } else {
        return 0;
    }
    // SectionCount is the suction count for both kinds, set only after an accepted kind.
    st.SectionCount = qint16(ctx.Sdr.size());
    int n = 0;
    for (const CalcRecord& r : *line)
        if (r.AeroCooler == 1)
            ++n;
    return n;
}

void MakeRoadsFile(EngineContext& ctx, int kind, int target)
{
    ProjectState& st = ctx.St;
    ctx.RouteLists.clear();
    if (kind != 1 && kind != 3)
        return;
    const QVector<CalcRecord>& f = ctx.lineFile(kind);
    if (kind == 1)
        st.SectionCount = qint16(f.size());
    int t = 0;
    // When record target sits at index target-1, it is found without a scan; otherwise every
    // record is searched. With no match, t stays 0.
    if (target >= 1 && target <= f.size() && f[target - 1].RecordNumber == target) {
        t = f[target - 1].ownNumber();
    } else {
        for (const CalcRecord& r : f)
            if (r.RecordNumber == target) {
                t = r.ownNumber();
                break;
            }
    }
    // A one-section line has the single route {1}, so CoolerCount is not updated.
    if (f.size() == 1) {
        ctx.RouteLists << QVector<int>{1};
        return;
    }
    st.CoolerCount = qint16(ctx.coolerCount(kind));
    // The route of every air cooler whose chain passes the target, in record order:
    // the air cooler's number, the sections passed, the target.
    const int targetPos = ctx.sectionPosition(kind, t);
    const EngineContext::LineTree& tree = ctx.lineTree(kind);
    for (int cooler : CoolersUnder(ctx, kind, targetPos)) {
        QVector<int> numbers;
        numbers.reserve(16);
        numbers << tree.Own[cooler];
        WalkToTarget(tree, cooler, targetPos, f.size(), [&](int pos) { numbers << tree.Own[pos]; });
        // A walk that stops before reaching the target's own number is not a route to it and is
        // dropped.
        if (numbers.last() != t)
            continue;
        ctx.RouteLists << std::move(numbers);
    }
}

QStringList OldGeneralsTexts(const ProjectState& st)
{
    QStringList out;
    // Grams to kg, rounded to two decimals: 12345 gives 12.345, then floor(1234.5+0.5)/100 =
    // 12.35.
    const double kg = std::floor(double(st.NetworkWeight) / 1000.0 * 100.0 + 0.5) / 100.0;
    out << FormatGrouped(kg, 2);
    double p = double(st.NetworkPresDrop);
    bool known = true;
    // The exact factors: 1 kg/cm² = 98.0665 kPa, 1 psi = 6.894757293168 kPa.
    switch (st.CapacityUnit) {
    // Codes 1 and 2 convert kPa to kg/cm²; code 3 keeps kPa; code 4 converts to psi.
    case 1:
    case 2: p = p / 98.0665; break;
    case 3: break;
    case 4: p = p / 6.894757293168; break;
    default: known = false;
    }
    if (known)
        out << FormatGrouped(std::floor(p * 1000.0 + 0.5) / 1000.0, 3);
    else
        out << QString();
    out << NumberToText(st.NetworkSubCooling);
    return out;
}

bool MakeOldGeneralsFile(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    QByteArray data;
    for (const QString& t : OldGeneralsTexts(st))
        data += SeqLine().text(t).bytes();
    return WriteFileAtomically(AppFile(QStringLiteral("OLDGENERALS.TMP")), data, error);
}

bool UpdateInnerDiameters(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    const QString workPath = WorkFilePath();
    QVector<SectionRecord> work;
    if (!ReadSectionFile(workPath, work, error))
        return false;
    // An empty work file succeeds without looking up any tube table.
    if (work.isEmpty())
        return true;
    // The tube table is chosen only by the first record's PipeFileNo, and every record is matched
    // against it.
    const QString tubeName = TubeTableFileName(work[0].PipeFileNo);
    const QString tubePath = FindFileNoCase(AddBackslash(AppFolderPath()) + tubeName);
    QVector<TubeRecord> tubes;
    if (tubePath.isEmpty() || !ReadTubeTable(tubePath, tubes, error)) {
        // A missing table gets this message; a read failure keeps ReadTubeTable's own message.
        if (error && tubePath.isEmpty())
            *error = QStringLiteral("The tube table %1 is missing.").arg(tubeName);
        return false;
    }
    if (const QString bad = CheckTubeTable(tubeName, tubes); !bad.isEmpty()) {
        if (error)
            *error = bad;
        return false;
    }
    auto fit12 = [](const QString& s) {
        // Pads or cuts to exactly 12 characters, so "1/2" is compared with nine trailing spaces
        // and longer names only by their first 12 characters.
        return s.size() >= 12 ? s.left(12) : s + QString(12 - s.size(), QLatin1Char(' '));
    };
    bool changed = false;
    for (SectionRecord& r : work) {
        const QString key = fit12(r.NomiDiameter);
        for (const TubeRecord& t : tubes) {
            if (fit12(t.NomiDiameter) == key) {
                if (r.Indiameter != t.Indiameter) {
                    r.Indiameter = t.Indiameter;
                    changed = true;
                }
                // The first tube with a matching name wins, even if later tubes share it.
                break;
            }
        }
    }
    // Nothing changed means no write, so the file on disk is left as it was.
    if (!changed)
        return true;
    return WriteSectionFile(workPath, work, error);
}
