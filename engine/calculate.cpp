#include "engine/calculate.h"

#include "engine/calcfiles.h"
#include "engine/conversions.h"
#include "engine/enginecontext.h"
#include "engine/flows.h"
#include "engine/merge.h"
#include "engine/networkcheck.h"
#include "engine/recalculate.h"
#include "engine/sizing.h"
#include "platform/messages.h"
#include "project/projectcheck.h"
#include "project/programfolder.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QFile>

#include <cmath>

namespace {

const char* const kFailureTitle = "!! ATTENTION !!";

void readWorkFile(EngineContext& ctx)
{
    const QString path = ctx.path(QLatin1String(calcfiles::Work));
    ctx.Work.clear();
    if (!QFile::exists(path))
        return; // no sections: the check reports it
    QString err;
    if (!ReadSectionFile(path, ctx.Work, &err))
        ThrowCalcFailure(QStringLiteral("The work file PRNFILE.TMP cannot be used: %1").arg(err));
}

// A run that would report a number that is not finite fails instead: its results are
// cleared (the failure road writes the work file back without them).
void refuseNonFiniteResults(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    QString bad = CheckResultValues(ctx.Work);
    const struct {
        const char* name;
        float value;
    } totals[] = {{"total charge", st.NetworkWeight},
                  {"liquid pressure drop", st.NetworkPresDrop},
                  {"subcooling", st.NetworkSubCooling},
                  {"suction penalty", st.NetworkPenalty}};
    for (const auto& t : totals)
        if (bad.isEmpty() && !std::isfinite(t.value))
            bad = QStringLiteral("the %1 is %2").arg(QLatin1String(t.name)).arg(double(t.value));
    if (bad.isEmpty())
        return;
    for (SectionRecord& r : ctx.Work)
        ClearResultFields(r);
    st.NetworkWeight = st.NetworkPresDrop = st.NetworkSubCooling = st.NetworkPenalty = 0;
    st.CalcState = CalcNeeded;
    st.setResultsFlags(0);
    if (ctx.Ui)
        ctx.Ui->setResultsButtonVisible(false);
    ThrowCalcFailure(QStringLiteral("The calculation gave a number that is not finite (%1); no results were "
                                    "kept. Check the project's values and tables.")
                         .arg(bad));
}

} // namespace

bool ClearResults(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    RemoveResultFiles();
    const QString path = WorkFilePath();
    if (!QFile::exists(path))
        return true;
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(path, recs, error))
        return false;
    return WriteSectionFile(path, WithoutResultsAsTheNetworkStands(recs), error);
}

bool StampCalculation(ProjectState& st, EngineUi* ui, QString* error, const QByteArray* stamp)
{
    QString why;
    if (stamp ? StampWrittenWorkFile(*stamp, &why)
                : StampCalculatedWorkFile(&why, st.CalcTablesRead))
        return true;
    st.CalcState = CalcNeeded;
    st.setResultsFlags(0);
    if (ui)
        ui->setResultsButtonVisible(false);
    if (error)
        *error = QStringLiteral("The results of the calculation cannot be marked as belonging to the project "
                                "(\"PRNFILE.CLC\"): %1\nThey count as not current: calculate again once the program "
                                "folder can be written.")
                     .arg(why);
    return false;
}

namespace {

// A run that did not size the project: it still wants a calculation (the Calc button and
// Ctrl+F9 stay offered) and holds no results to present. No stamp vouches for what the work
// file holds, even where the run could not write it back (a full disk keeps the old figures),
// and nothing worked out from earlier results stays: no capacity an earlier calculation
// summed either, once the capacities are in the user's unit (under a recalculation, when
// RecalculateNetwork has put them back).
void markNotSized(ProjectState& st, EngineUi& ui)
{
    if (st.SavedCapacityUnit == 0)
        ClearResults(st);
    RemoveResultFiles();
    st.CalcState = CalcNeeded;
    st.setResultsFlags(0);
    ui.setResultsButtonVisible(false);
}

} // namespace

void CalculateNetwork(ProjectState& st, EngineUi& ui)
{
    // Every number the run writes (the report of the corrected pseudo-risers among them)
    // has the dot for its decimal point, whoever calls and whatever the user's locale.
    DotSeparatorsGuard dots;
    EngineContext ctx(st, &ui);

    ui.setWaitLabelsVisible(true);
    ui.processEvents();

    // Normal calculations never skip tubes for liquid-hammer protection.
    st.HammerMode = 0;

    // Set once the work file's results are cleared in memory: a refusal from then on writes
    // the file back without them, whether or not the run got as far as staging it.
    bool resultsCleared = false;
    try {
        // Side files a run appends to or exchanges through start empty.
        RemoveWorkFiles(ctx, {calcfiles::ErrFile, calcfiles::Roads, calcfiles::Tmp, calcfiles::CalcFile,
                              calcfiles::TempoRec, calcfiles::SpecialCalcFile, calcfiles::Coolers1,
                              calcfiles::Feeders1});

        readWorkFile(ctx);
        for (SectionRecord& r : ctx.Work)
            ClearResultFields(r);
        resultsCleared = !ctx.Work.isEmpty();
        // Every number finite and in its range before anything is sized from it.
        const QString unusable = CheckProjectValues(ctx.Work, ProjectCheck::Calculation);
        if (!unusable.isEmpty())
            ThrowCalcFailure(QStringLiteral("The project cannot be calculated: %1").arg(unusable));

        // Capacities: the calculation records in kW; the project's own capacities in the user's unit.
        ctx.Units = CalcUnits();
        ctx.Units.SectionUnit = 3;
        ctx.Units.ProjectUnit = qint16(ProjectCapacityUnit(st));

        // Never sized on other values than the shipped ones: a shipped table it reads that the
        // program folder lacks is named, and nothing is sized.
        if (const QString missing = MissingShippedDataText(); !missing.isEmpty())
            ThrowCalcFailure(QStringLiteral("The project cannot be calculated: %1").arg(missing));
        // The tube system the project was made on, by its name.
        QString systemNotice, systemProblem;
        if (!ctx.Work.isEmpty() && !FindProjectTubeSystem(st, ctx.Work.last().PipeType, &systemNotice, &systemProblem))
            ThrowCalcFailure(QStringLiteral("The project cannot be calculated: %1").arg(systemProblem));
        if (!systemNotice.isEmpty()) {
            for (SectionRecord& r : ctx.Work)
                r.PipeFileNo = st.PipeFileNumber;
            ui.showMessage(systemNotice, MsgInformation, QStringLiteral("Tube system"));
        }

        MakeCalcFiles(ctx);
        // The faults found go to the error list "ERRFILE.@@@" (removed above).
        if (!CheckSuctionNetwork(ctx).isEmpty()) {
            const QString errFile = ctx.path(QLatin1String(calcfiles::ErrFile));
            ctx.writeStoppedRun();
            markNotSized(st, ui);
            ui.beep(5);
            st.StatusCode = 0;
            ui.setWaitLabelsVisible(false);
            ui.showErrorList(errFile);
            QFile::remove(errFile);
            st.StatusCode = -300;
            return;
        }
        if (!IsCapacityUnit(ctx.Units.ProjectUnit))
            ThrowCalcFailure(CapacityUnitMessage(ctx.Units.ProjectUnit));
        // What the entry forms guarantee across fields and records (a sound network first:
        // its error list says more about a miswired one).
        const QString inconsistent = CheckProjectConsistency(ctx.Work, ctx.Units.ProjectUnit);
        if (!inconsistent.isEmpty())
            ThrowCalcFailure(QStringLiteral("The project cannot be calculated: %1").arg(inconsistent));

        ctx.loadProjectTables();
        // Every temperature within the refrigerant table, and a design drop it can turn into
        // a pressure: beyond them the sizing would carry the table's lines on past its rows.
        const QString outside =
            CheckProjectTemperatures(ctx.Work, ctx.Tables.Refrigerant.Rows, ctx.Tables.Refrigerant.FileName);
        if (!outside.isEmpty())
            ThrowCalcFailure(QStringLiteral("The project cannot be calculated: %1").arg(outside));
        SizeAllLines(ctx);
        if (st.StatusCode == StatusNoTubeLargeEnough) {
            // The run stops here: the waiting labels stay, nothing is merged.
            if (ctx.Units.Converted) {
                QString ignored;
                ConvertUnitsForCalc(st, -1, ctx.Units, &ignored);
            }
            ctx.writeStoppedRun();
            markNotSized(st, ui);
            return;
        }
        st.CalcState = 10;
        st.setResultsFlags(-1);
        MergeResults(ctx);
        refuseNonFiniteResults(ctx);
        // The results belong to the data as they stand now and to the tables read; a later
        // change, even one the program does not live to calculate, shows as a project to
        // calculate again. Under a recalculation the stamp waits for the capacities to be
        // back in the user's unit, as the work file is kept.
        st.CalcTablesRead = ctx.TablesRead;
        if (st.SavedCapacityUnit == 0) {
            // A stamp that already says the same (the same data over the same tables) is left
            // as it is; any other is replaced, or removed when it cannot be.
            QString why;
            if (!StampCalculation(st, &ui, &why, ctx.WorkStamp.isEmpty() ? nullptr : &ctx.WorkStamp))
                ui.showMessage(why, MsgExclamation, QString::fromLatin1(kFailureTitle));
        } else {
            QFile::remove(CalcStampPath());
        }
        ui.setWaitLabelsVisible(false);
        ui.processEvents();
    } catch (const CalcFailure& failure) {
        try {
            ctx.writeStoppedRun(); // the staged work file: results cleared, as the run left it
            if (!ctx.WorkStaged && resultsCleared)
                ctx.writeWorkFile();
        } catch (const CalcFailure&) {
        }
        if (ctx.Units.Converted) {
            QString ignored;
            ConvertUnitsForCalc(st, -1, ctx.Units, &ignored);
        }
        st.StatusCode = failure.Status;
        markNotSized(st, ui);
        ui.setWaitLabelsVisible(false);
        ui.showMessage(failure.Message, MsgStop, QString::fromLatin1(kFailureTitle));
    }
}
