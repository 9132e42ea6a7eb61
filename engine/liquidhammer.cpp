/*
 * Builds the results with liquid-hammer protection from the work file. CalculateLiquidHammer reads
 * the work records, checks that they are valid and current, and runs the engine on a private copy
 * of the project state with temperatures in °C. LiquidHammerRecords copies the records and resizes
 * each sized liquid air-cooler section one tube larger. SetProtectedLiquidTotals then walks each
 * air cooler's route to the receiver to set the line totals, and the copy is written out. Tables
 * must be loaded before both steps, and of the run's state only the refrigerant file fields go
 * back to the caller.
 */
#include "engine/liquidhammer.h"

#include "engine/auxsizing.h"
#include "engine/calcfiles.h"
#include "engine/charge.h"
#include "engine/enginecontext.h"
#include "engine/totals.h"
#include "engine/tubeselect.h"
#include "engine/units.h"
#include "platform/appfolder.h"
#include "project/projectcheck.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QFile>
#include <QHash>

namespace {

// A record qualifies only when it is on the LIQUID line, has a nonzero AeroCooler, and has a size
// or a bore so its tube can be looked up.
bool isSizedLiquidCooler(const SectionRecord& r)
{
    return r.LineName.trimmed() == QLatin1String("LIQUID") && r.AeroCooler != 0
        && (!r.NomiDiameter.trimmed().isEmpty() || r.Indiameter > 0);
}

// Puts HammerMode back to 0 however the run ends.
struct HammerModeReset {
    ProjectState& st;
    // Runs both on a normal return and when an exception leaves CalculateLiquidHammer, because the
    // object lives on that function's stack.
    ~HammerModeReset() { st.HammerMode = 0; }
};

} // namespace

int NextLargerTubeIndex(const QVector<TubeRecord>& tubes, const QString& nominal, float indiameter)
{
    const int own = FindSectionTube(tubes, nominal, indiameter);
    if (own < 0)
        return -1;
    // The last tube has no larger neighbour, so the section keeps its own: in a five-tube table,
    // own index 4 stays 4.
    return own + 1 < tubes.size() ? own + 1 : own;
}

void SelectNextLargerTube(EngineContext& ctx, CalcRecord& rec, int tubeIndex, int lineNumber)
{
    const CalcTables& tables = ctx.Tables;
    if (tubeIndex < 0 || tubeIndex >= tables.Tubes.size())
        ThrowCalcFailure(QStringLiteral("The tube table %1 has no tube %2.").arg(tables.TubeFile).arg(tubeIndex + 1));
    const TubeRecord& tube = tables.Tubes[tubeIndex];
    // The budget the section was sized against.
    const double ownBudget = double(rec.AvaiTemp) + double(rec.PresDrop);
    TubeTrial trial;
    QString why;
    if (!EvaluateTube(3, rec, tube, ctx.St, tables, trial, &why))
        ThrowCalcFailure(why);
    // The first liquid section's allowance: 45.25 kPa per 100 m and its riser's static head.
    const double head = rec.RiserLength != 0 ? double(rec.RiserLength) * trial.Density / 10000.0 * 98.0665 : 0.0;
    // For line number 1 with EquivLength 20 the budget is 20 × 45.25 / 100 = 9.05 plus the head;
    // every other section reuses its own earlier budget.
    const float budget = lineNumber == 1 ? static_cast<float>(trial.EquivLength * 45.25 / 100.0 + head)
                                         : static_cast<float>(ownBudget);
    TakeTube(3, tube, trial, budget, rec);
    if (rec.RiserLength != 0) {
        // The riser of a liquid section has the section's tube.
        rec.RiserNomiDiameter = rec.NomiDiameter;
        rec.RiserInDiameter = rec.Indiameter;
    }
    // Computed after the riser fields are copied, so the charge reflects the final tube.
    rec.KryonWeight = ComputeSectionCharge(rec, trial.Density);
}

bool NeedsLiquidHammerTables(const QVector<SectionRecord>& work)
{
    for (const SectionRecord& r : work)
        if (isSizedLiquidCooler(r))
            return true;
    return false;
}

QVector<SectionRecord> LiquidHammerRecords(EngineContext& ctx, const QVector<SectionRecord>& work)
{
    QVector<SectionRecord> out = work;
    const int n = work.size();
    // The line number passed on is i − suction: with 7 records, suction is 3 and record 4 becomes
    // line number 1.
    const int suction = (n - 1) / 2;
    for (int i = 0; i < n; ++i) {
        const SectionRecord& section = work[i];
        if (!isSizedLiquidCooler(section))
            continue;
        const int next = NextLargerTubeIndex(ctx.Tables.Tubes, section.NomiDiameter, section.Indiameter);
        // A section whose tube cannot be found keeps the values copied from the work records.
        if (next < 0)
            continue;
        CalcRecord rec = CalcRecordFromSection(section, section.RecordNumber, false);
        // The riser's fittings, across all 12 kinds, are added before sizing because the riser
        // shares the section's tube.
        if (rec.RiserLength != 0) // the riser is the section's tube: its fittings count with the section's
            for (int f = 0; f < 12; ++f)
                rec.fitting(f) = static_cast<qint16>(rec.fitting(f) + section.riserFittingCount(f));
        SelectNextLargerTube(ctx, rec, next, i - suction);
        // Only tube-dependent fields are copied back; every other field keeps its value from the
        // work records.
        SectionRecord& r = out[i];
        r.NomiDiameter = rec.NomiDiameter;
        r.Indiameter = rec.Indiameter;
        r.OutDiameter = rec.OutDiameter;
        r.PipeArea = rec.PipeArea;
        r.PipeWeight = rec.PipeWeight;
        r.Roughness = rec.Roughness;
        r.Velocity = rec.Velocity;
        r.Reynolds = rec.Reynolds;
        r.LamdaCoef = rec.LamdaCoef;
        r.PresDrop = rec.PresDrop;
        r.AvaiTemp = rec.AvaiTemp;
        r.RiserNomiDiameter = rec.RiserNomiDiameter;
        r.RiserInDiameter = rec.RiserInDiameter;
        r.KryonWeight = rec.KryonWeight;
    }
    return out;
}

namespace {

bool joinsReceiver(const QString& sectionName)
{
    // Compares the last three characters of the name, trimmed and case-insensitively, so a name
    // ending in "rec" matches.
    return QStringView(sectionName).right(3).trimmed().compare(QLatin1String("REC"), Qt::CaseInsensitive) == 0;
}

} // namespace

void SetProtectedLiquidTotals(EngineContext& ctx, QVector<SectionRecord>& records)
{
    // The liquid sections by their own number; each air-cooler section's route follows the
    // section it feeds down to the one joined to the receiver.
    QHash<int, int> byNumber;
    QVector<int> coolers;
    for (int i = 0; i < records.size(); ++i) {
        const SectionRecord& r = records[i];
        if (r.LineName.trimmed() != QLatin1String("LIQUID"))
            continue;
        const int own = OwnSectionNumber(r.SectionName);
        // When several records share a number, the first is kept, so later duplicates are never
        // reached as route steps.
        if (!byNumber.contains(own))
            byNumber.insert(own, i);
        if (r.AeroCooler == 1)
            coolers << i;
    }
    QVector<LiquidRouteLoss> routes;
    for (int at : coolers) {
        LiquidRouteLoss route;
        // The step limit stops a cycle of links from looping forever; a route that reaches the
        // limit is kept as far as it was walked.
        for (int steps = 0; steps <= records.size(); ++steps) {
            const SectionRecord& r = records[at];
            route.PresDrop += r.PresDrop;
            route.RiserLength += r.RiserLength;
            route.Names << r.SectionName.trimmed();
            if (joinsReceiver(r.SectionName))
                break;
            // A link to an unknown number yields −1 and ends the run with a failure.
            const int next = byNumber.value(LinkedSectionNumber(r.SectionName), -1);
            if (next < 0)
                ThrowCalcFailure(QStringLiteral("The liquid section %1 feeds no section of the line.")
                                     .arg(r.SectionName.trimmed()));
            at = next;
        }
        routes << route;
    }
    // One set of totals covers the whole line and is written to every record, non-liquid ones
    // included.
    const LiquidTotals totals = LiquidTotalsOfRoutes(ctx.Tables.Refrigerant, ctx.St, routes);
    for (SectionRecord& r : records) {
        r.TotalPresDrop = totals.PresDrop;
        r.SubCooling = totals.SubCooling;
    }
}

bool CalculateLiquidHammer(ProjectState& st, QString* error)
{
    HammerModeReset reset{st};
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    RefreshAppFolder(st);

    QVector<SectionRecord> work;
    QString why;
    if (!ReadSectionFile(WorkFilePath(), work, &why))
        return fail(QStringLiteral("The results with liquid-hammer protection cannot be worked out: %1").arg(why));
    if (const QString bad = CheckProjectValues(work, ProjectCheck::Load); !bad.isEmpty())
        return fail(QStringLiteral("The results with liquid-hammer protection cannot be worked out: %1").arg(bad));
    // Worked out only from results a calculation of the project as it stands gives: none
    // are left from earlier ones.
    if (!ResultsCurrent(st, work)) {
        // Stale results are removed so that no out-of-date file remains.
        QFile::remove(AppFile(QLatin1String(LiquidHammerFileName)));
        return fail(QStringLiteral("The results with liquid-hammer protection cannot be worked out: %1").arg(NoResultsText()));
    }

    // A run of its own: the project's temperatures in °C.
    ProjectState run = st;
    run.EvapTemperature = TemperatureInCelsius(st.EvapTemperature, st.EvapTempUnit);
    run.CondTemperature = TemperatureInCelsius(st.CondTemperature, st.CondTempUnit);
    run.HammerMode = 0;
    QVector<SectionRecord> out;
    try {
        EngineContext ctx(run);
        // Without a qualifying section the tables are not loaded, and out equals work.
        if (NeedsLiquidHammerTables(work))
            ctx.loadProjectTables();
        out = LiquidHammerRecords(ctx, work);
        // Totals need the refrigerant table, which was loaded only under the same condition.
        if (NeedsLiquidHammerTables(work))
            SetProtectedLiquidTotals(ctx, out);
    } catch (const CalcFailure& failure) {
        // The refrigerant file chosen during the run is kept even when the run fails.
        st.RefrigerantFile = run.RefrigerantFile;
        return fail(QStringLiteral("The results with liquid-hammer protection cannot be worked out: %1")
                        .arg(failure.Message));
    }
    st.RefrigerantFile = run.RefrigerantFile;
    st.RefrigerantFiles = run.RefrigerantFiles;
    st.FilePattern = run.FilePattern;

    // The file is written only after every step has succeeded.
    if (!WriteSectionFile(AppFile(QLatin1String(LiquidHammerFileName)), out, &why))
        return fail(QStringLiteral("The file %1 cannot be written: %2")
                        .arg(QLatin1String(LiquidHammerFileName), why));
    return true;
}
