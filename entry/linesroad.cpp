#include "entry/linesroad.h"

#include "common/helpers.h"
#include "entry/entryformkit.h"
#include "entry/entrykit.h"
#include "entry/entryshell.h"
#include "entry/frmlines.h"
#include "entry/frmwhatuwannado.h"
#include "entry/linesdata.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QFile>
#include <memory>

namespace {

void DeleteIndexFile()
{
    QFile::remove(AppFile(QStringLiteral("INDEXFL.@@@")));
}

// The air-cooler walk until its capacities are stored, or the user declines: true when
// stored. A walk that could not even start (the work file unusable; its message has been
// shown) is not offered again. `declined` is what the last line of the question says No does.
bool WalkCoolersUntilStored(const QString& declined)
{
    while (!EntryShowCoolersForm()) {
        if (TheState().CoolerCount == 0)
            return false;
        FourBeeps();
        const int answer = MsgBox(QStringLiteral("!! The Air-Coolers Data were not stored !!") + QLatin1Char('\r')
                                      + QStringLiteral("          Enter them now ?          ") + QLatin1Char('\r')
                                      + declined,
                                  MsgExclamation | MsgYesNo, QStringLiteral("!!   ATTENTION   !!"));
        if (answer != AnswerYes)
            return false;
    }
    return true;
}

} // namespace

bool RunLinesCorrection()
{
    ProjectState& st = TheState();
    const int kind = st.CurrentLineKind;
    // The follow-ups answer what this correction changed: the marks an earlier step left (a
    // calculation that did not succeed) are put aside meanwhile. Every change of a section,
    // its riser fittings or the sections' order marks the project for a calculation.
    const qint16 before[] = {st.RecalcNeeded, st.CoolersReviewNeeded};
    st.RecalcNeeded = st.CoolersReviewNeeded = 0;
    // What the correction changes is told from the work file as it begins.
    TheEntryState().Correction = BeginCorrection();
    FrmLines::Outcome outcome = FrmLines::Outcome::Open;
    {
        FrmLines form(EntryMainWindow());
        form.exec();
        outcome = form.outcome();
    }
    if (outcome == FrmLines::Outcome::Discarded || outcome == FrmLines::Outcome::ProgramEnded)
        return true;
    const bool changed = st.RecalcNeeded == -1 || st.CoolersReviewNeeded == -1;
    if (!changed) {
        st.RecalcNeeded = before[0];
        st.CoolersReviewNeeded = before[1];
    }
    // The follow-up forms open once the editor has gone.
    if (outcome == FrmLines::Outcome::LeftCorrection) {
        if (changed)
            LeaveCorrectionFollowUps(st, kind);
        else
            EntryShowMenu();
    }
    return true;
}

void LeaveCorrectionFollowUps(ProjectState& st, int lineKind)
{
    if (st.DataModified != -1) {
        EntryShowMenu();
        return;
    }
    if ((lineKind == 1 || lineKind == 3) && st.RecalcNeeded == -1) {
        // Offered only when the correction changed something the two lines share (a riser's
        // fittings alone, or a change the other line already holds, asks nothing).
        // A work file that cannot be read, as the correction began or now, tells nothing of
        // what changed: the user is told that the other line was left as it was.
        const CorrectionStart& start = TheEntryState().Correction;
        QVector<SectionRecord> now;
        QString unreadable;
        if (!start.unreadable.isEmpty())
            unreadable = QStringLiteral("When the correction began: ") + start.unreadable;
        else if (!ReadSectionFile(WorkFilePath(), now, &unreadable) && unreadable.isEmpty())
            unreadable = QStringLiteral("The work file cannot be read.");
        const CarryPlan plan = unreadable.isEmpty() ? PlanCarry(start, now, lineKind) : CarryPlan{};
        if (!unreadable.isEmpty()) {
            const QString other = lineKind == 1 ? QStringLiteral("LIQUID") : QStringLiteral("SUCTION");
            FourBeeps();
            MsgBox(QStringLiteral("!! The changes cannot be offered for the %1 Line !!").arg(other)
                       + QLatin1Char('\r') + unreadable + QLatin1Char('\r')
                       + QStringLiteral("The %1 Line was left as it was: correct it the same way yourself.")
                             .arg(other),
                   MsgExclamation, QStringLiteral("!! ATTENTION !!"));
        }
        if (!plan.empty()) {
            const qint16 kind = st.CurrentLineKind;
            st.CurrentLineKind = qint16(lineKind);
            FrmWhatUWannaDo carry(plan, EntryMainWindow());
            carry.exec();
            st.CurrentLineKind = kind;
        }
    }
    TheEntryState().Correction = CorrectionStart{};
    if (st.CoolersReviewNeeded == -1) {
        st.CoolersReviewNeeded = 0;
        // The walk of a correction, as the air-cooler command walks it: the stored capacities
        // are offered, only a new air cooler's box is empty. Left without storing, a new air
        // cooler would carry no capacity.
        st.EntryMode = -1;
        WalkCoolersUntilStored(
            QStringLiteral("... < NO > keeps the stored capacities (a new Air-Cooler has none) ..."));
        st.EntryMode = 0;
    }
    if (st.RecalcNeeded == -1 && CheckFileExists(WorkFilePath()) == -1)
        RecalculateAfterCorrection(st);
    EntryShowMenu();
}

void RecalculateAfterCorrection(ProjectState& st)
{
    st.NetworkWeight = 0;
    st.NetworkPresDrop = 0;
    st.NetworkSubCooling = 0;
    st.CoolerCount = 0;
    QString error;
    if (!NormalizeSections(st, &error) && !error.isEmpty())
        WorkFileUnusable(error);
    EntryRecalculate();
    DeleteIndexFile();
    switch (st.StatusCode) {
    case StatusNetworkErrors:
        st.StatusCode = 0;
        st.RecalcNeeded = -1;
        st.CalcState = CalcNeeded;
        EntrySetWaitLabelsVisible(false);
        break;
    case StatusNoTubeLargeEnough:
        EntryShowInsufficientTubes();
        break;
    default:
        st.RecalcNeeded = 0;
        break;
    }
    EntryCloseIntroForm();
}

void RecalculateAfterEntry(ProjectState& st)
{
    EntryRecalculate();
    DeleteIndexFile();
    if (st.StatusCode == -300) {
        // The list of network errors was shown: the project still wants a calculation.
        st.RecalcNeeded = -1;
        st.CalcState = CalcNeeded;
    }
}

void AdvanceLineKind()
{
    ProjectState& st = TheState();
    if (st.CurrentLineKind == 1) {
        QVector<SectionRecord> recs;
        QStringList names;
        if (ReadSectionFile(WorkFilePath(), recs))
            for (const SectionRecord& r : recs)
                names << r.SectionName;
        TheEntryState().SuctionNames = names;
        // The discharge and liquid lines are sized from the air-cooler capacities: the
        // entry goes on only once they are stored, or ends here.
        if (!WalkCoolersUntilStored(QStringLiteral("... < NO > abandons the Entry of the new Project ..."))) {
            if (FrmLines* open = OpenLinesForm())
                open->AbandonEntry();
            return;
        }
    }
    st.CurrentLineKind = qint16(st.CurrentLineKind + 1);
    FrmLines* open = OpenLinesForm();
    if (!open) {
        std::unique_ptr<FrmLines> form(new FrmLines(EntryMainWindow()));
        // The editor reports; the road goes on: the next line kind, the closing calculation.
        QObject::connect(form.get(), &FrmLines::lineKindStored, form.get(), [] { AdvanceLineKind(); });
        QObject::connect(form.get(), &FrmLines::entryCalculationWanted, form.get(),
                         [] { RecalculateAfterEntry(TheState()); });
        form->PrepareLinesForm();
        form->exec();
        form.reset();
        EntryShowMenu();
    } else if (open) {
        open->PrepareLinesForm();
    }
    if (st.StatusCode == StatusNoTubeLargeEnough)
        EntryShowInsufficientTubes();
}

void ContinueUnfinishedEntry(int kind)
{
    ProjectState& st = TheState();
    if (kind != 2 && kind != 3)
        return;
    st.EntryMode = 0;
    st.InsertInProgress = 0;
    if (kind == 3) {
        QVector<SectionRecord> recs;
        QString error;
        if (!ReadSectionFile(WorkFilePath(), recs, &error)) {
            WorkFileNotWritten(error);
            return;
        }
        int suction = 0;
        QStringList names;
        for (const SectionRecord& r : recs) {
            if (r.LineName.trimmed() != QLatin1String("SUCTION"))
                break;
            names << r.SectionName;
            ++suction;
        }
        // The liquid line goes on from its first section not stored, prefilled from its
        // suction twin; stored sections out of their order are entered again (the revival
        // said so).
        const int kept = KeptLiquidSections(recs, suction);
        if (recs.size() > suction + 1 + kept) {
            recs.resize(suction + 1 + kept);
            if (!WriteSectionFile(WorkFilePath(), recs, &error)) {
                WorkFileNotWritten(error);
                return;
            }
        }
        TheEntryState().SuctionNames = names;
        TheEntryState().FirstLiquidSection = kept + 1;
    }
    st.CurrentLineKind = qint16(kind - 1);
    AdvanceLineKind();
}
