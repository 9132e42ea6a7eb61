#include "app/commandlayer.h"

#include "app/formlaunch.h"
#include "app/shell.h"
#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "engine/calculate.h"
#include "engine/conversions.h"
#include "engine/recalculate.h"
#include "engine/sidefiles.h"
#include "entry/entryshell.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/settings.h"
#include "project/forms/projectcommands.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "results/resultsscreen.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>


namespace {

// The command layer works on the program's services: its state and the shell's intents.
ProjectState& State()
{
    return ProgramServices().state();
}

ShellView& Shell()
{
    return ProgramServices().shell();
}

void FourBeeps()
{
    Beep();
    Beep();
    BeepTwice();
}

void WorkFileMessage(const QString& detail)
{
    QString text = QStringLiteral("!! The Work File of the Project cannot be used !!");
    if (!detail.isEmpty())
        text += QLatin1Char('\r') + detail;
    MsgBox(text, MsgStop, QStringLiteral("!! ATTENTION !!"));
}

// A readable work file whose results are not current (never sized, its last Calc failed,
// results dropped): no results to print. A missing or damaged one is left to the later checks.
bool WorkFileWithoutResults()
{
    QVector<SectionRecord> recs;
    return CheckFileExists(WorkFilePath()) == -1 && ReadSectionFile(WorkFilePath(), recs) && !recs.isEmpty()
           && !ResultsCurrent(State(), recs);
}

// Reads every record of the work file; false after a message.
bool ReadWorkFile(QVector<SectionRecord>& recs)
{
    QString error;
    if (!ReadSectionFile(WorkFilePath(), recs, &error)) {
        WorkFileMessage(error);
        return false;
    }
    return true;
}

// Replaces the work file with `recs` through a temporary file; false after a message.
bool WriteWorkFile(const QVector<SectionRecord>& recs)
{
    QString error;
    if (!WriteSectionFile(WorkFilePath(), recs, &error)) {
        WorkFileMessage(error);
        return false;
    }
    return true;
}

// Writes a project-wide field (the title, the owner) into every record of the work file, `recs`
// as read from it. A value that a record did not hold changes the project, as any other edit
// does: it is marked changed, so that Exit, Open and New ask before it goes. The value the
// records hold already writes nothing and changes nothing. False after a message.
bool WriteIntoEveryRecord(QVector<SectionRecord>& recs, QString SectionRecord::*field, const QString& value)
{
    bool changed = false;
    for (SectionRecord& r : recs) {
        const QByteArray was = r.toBytes();
        r.*field = value;
        changed = changed || r.toBytes() != was;
    }
    if (!changed)
        return true;
    if (!WriteWorkFile(recs))
        return false;
    State().DataModified = -1;
    return true;
}

// C1: sections are counted.
bool CheckSections()
{
    const ProjectState& st = State();
    if (st.SectionCount == 0 && st.SectionCount2 == 0) {
        NoDataPresentMessage();
        return false;
    }
    return true;
}

// C2: the work file exists.
bool CheckWorkFile()
{
    if (CheckFileExists(WorkFilePath()) != -1) {
        NoDataAtAllMessage();
        return false;
    }
    return true;
}

// C3: the command sound.
void CommandSound()
{
    if (State().SoundOn == -1)
        PlayCommandSound();
}

// C4: the title box is locked against typing.
void LockTitleBox()
{
    Shell().lockTitleBox();
}

bool IntroSnapshotPresent()
{
    const ProjectState& st = State();
    for (int i = 1; i <= 9; ++i)
        if (st.IntroCheckArray[size_t(i)] != 0)
            return true;
    return false;
}

// The line commands: S from the work file, the counts, the line kind and the first record.
bool PrepareLineCommand(qint16 lineKind)
{
    ProjectState& st = State();
    const int s = WorkFileSectionCount();
    if (s < 0)
        return false;
    st.EntryMode = -1;
    st.CurrentLineKind = lineKind;
    st.SectionCount = qint16(s);
    st.SectionCount2 = qint16(s);
    if (lineKind == 1) {
        st.CurrentRecord = 1;
    } else if (lineKind == 2) {
        st.CurrentRecord = qint16(s + 1);
    } else {
        if (!MarkFirstLiquidSection(s))
            return false;
        st.CurrentRecord = qint16(s + 2);
    }
    return true;
}

// The print commands after their checks: owner name, Client of every record, print kind.
bool PreparePrint(qint16 printKind)
{
    ProjectState& st = State();
    if (st.ClientName.trimmed().isEmpty())
        st.ClientName = DefaultOwnerName();
    st.ClientLine = st.ClientLine.trimmed();
    const qsizetype colon = st.ClientLine.indexOf(QLatin1Char(':'));
    st.ScratchText = colon < 0 ? st.ClientLine : st.ClientLine.mid(colon + 1);

    QVector<SectionRecord> recs;
    if (!ReadWorkFile(recs))
        return false;
    // An owner line without a name leaves the project the owner it holds, in every record.
    const QString owner = st.ScratchText.trimmed().isEmpty() ? ProjectOwner(recs) : st.ScratchText;
    if (!WriteIntoEveryRecord(recs, &SectionRecord::Client, owner))
        return false;

    st.PrintKind = printKind;
    st.PrintByExcel = -1;
    st.PrintByProgram = 0;
    return true;
}

// The data-entry road gets the shell's services once, before its first form opens.
void EnsureEntryShell()
{
    if (!TheEntryShell().recalculate)
        InstallEntryShell();
}

} // namespace

void InstallEntryShell()
{
    InstallEntryForms();
    EntryShell& s = TheEntryShell();
    s.recalculate = [] { RecalculateProject(); };
    s.showInsufficientTubes = [] { ShowInsufficientTubes(); };
    s.newStudy = [] { NewStudy(); };
}

void ContinueRevivedEntry(int kind)
{
    EnsureEntryShell();
    ContinueEntryRoad(kind);
}

void ShowResults()
{
    // A table changed while the program did not notice (it kept the focus): said first.
    if (!DropResultsOfChangedTables())
        ShowSuctionResults();
}

void DeleteWorkFiles()
{
    DeleteWorkFiles(State());
}

int WorkFileSectionCount()
{
    const QString path = WorkFilePath();
    const int n = SectionRecordCount(path);
    if (n < 0) {
        WorkFileMessage(QFileInfo::exists(path)
                            ? QStringLiteral("\"%1\" does not hold whole records.").arg(QFileInfo(path).fileName())
                            : QStringLiteral("\"%1\" is missing.").arg(QFileInfo(path).fileName()));
        return -1;
    }
    return n / 2;
}

bool MarkFirstLiquidSection(int s)
{
    QVector<SectionRecord> recs;
    if (!ReadWorkFile(recs))
        return false;
    if (s + 2 > recs.size()) {
        WorkFileMessage(QStringLiteral("It holds no liquid section (record %1).").arg(s + 2));
        return false;
    }
    const QString marked = QStringLiteral("  1/REC");
    if (recs[s + 1].SectionName == marked)
        return true;
    // No calculation reads the first liquid section otherwise than as "1/REC": results
    // current before the marking stay so.
    const QVector<SectionRecord> before = recs;
    const bool current = ResultsCurrent(State(), before);
    recs[s + 1].SectionName = marked;
    if (!WriteWorkFile(recs))
        return false;
    if (current)
        CarryStampOver(before);
    return true;
}

bool WriteTitleToWorkFile(const QString& title)
{
    const QString path = WorkFilePath();
    if (!QFileInfo::exists(path)) {
        QString error;
        if (!WriteFileAtomically(path, QByteArray(), &error)) {
            WorkFileMessage(error);
            return false;
        }
        return true;
    }
    QVector<SectionRecord> recs;
    return ReadWorkFile(recs) && WriteIntoEveryRecord(recs, &SectionRecord::Thema, title);
}

bool ConfirmExitWithoutSaving()
{
    if (State().DataModified != -1)
        return true;
    FourBeeps();
    const int answer = MsgBox(QStringLiteral("!! Danger of Loosing Data !!") + QLatin1Char('\r')
                                  + QStringLiteral("  Are you sure to Exit, without Saving ??   "),
                              MsgStopYesNo, QStringLiteral("  ! !  ATTENTION  ! ! "));
    return answer == AnswerYes;
}

void ExitProgram()
{
    if (!ConfirmExitWithoutSaving())
        return;
    if (Shell().hasMenuForm()) {
        Shell().closeMenuForm();
        return;
    }
    DeleteWorkFiles();
    EndProgram();
}

void IntroDataSteps(QWidget*)
{
    ProjectState& st = State();
    if (!IntroSnapshotPresent())
        return;

    st.EntryMode = -1;
    EnsureEntryShell();
    if (!ShowIntroForm(true))
        return;
    if (st.StatusCode == -3000) {
        st.StatusCode = 0;
        if (CheckFileExists(WorkFilePath()) == -1) {
            RecalculateProject();
            st.EntryMode = -1;
            QFile::remove(AppFile(QStringLiteral("INDEXFL.@@@")));
        }
    }
    if (st.StatusCode == StatusNoTubeLargeEnough)
        ShowInsufficientTubes();
    QString error;
    if (!UpdateInnerDiameters(st, &error) && !error.isEmpty())
        WorkFileMessage(error);
}

void LineSteps(qint16 kind)
{
    if (!PrepareLineCommand(kind))
        return;
    EnsureEntryShell();
    ShowLinesForm();
}

void AirCoolersSteps(QWidget*)
{
    ProjectState& st = State();
    st.EntryMode = -1;
    const bool shown = ShowCoolersForm();
    st.EntryMode = 0;
    if (!shown)
        return;
    if (st.RecalcNeeded == -1) {
        st.DataModified = 0;
        st.RecalcNeeded = 0;
        RecalculateProject();
    }
    if (st.StatusCode == StatusNoTubeLargeEnough)
        ShowInsufficientTubes();
}

void PrintSteps(qint16 printKind)
{
    if (PreparePrint(printKind))
        ShowPrintForm();
}

void NewStudy()
{
    ProjectState& st = State();
    DeleteWorkFiles();
    CommandSound();
    ResetProjectGlobals(st);
    ShellView& shell = Shell();
    shell.setResultsButtonVisible(false);
    shell.setProblemLabelVisible(false);
    shell.hideTitleBoxes();
    shell.setTitleBoxText(QString());
    // The accepted-title label keeps what it shows until a new title is typed over it.
    shell.hideTitleButton();
    // Nothing to calculate in a new project.
    shell.showCalcButtonForState();
    st.ProjectPath.clear();
}

bool NewProjectCommand()
{
    ProjectState& st = State();
    if (st.DataModified == -1) {
        ConfirmDiscardData(st);
        if (st.StatusCode == -1) {
            st.StatusCode = 0;
            return false;
        }
    }
    NewStudy();
    return true;
}

void InsertData()
{
    ProjectState& st = State();
    ShellView& shell = Shell();
    if (st.DataPresent != 0) {
        ConfirmDiscardData(st);
        if (st.StatusCode == -1) {
            st.StatusCode = 0;
            return;
        }
        st.DataPresent = 0;
        shell.setResultsButtonVisible(false);
        shell.setProblemLabelVisible(false);
        DeleteWorkFiles();
        ResetProjectGlobals(st);
        shell.showCalcButtonForState();
    }
    CommandSound();
    const QString typed = shell.titleBoxText();
    st.ProjectTitle = typed;
    if (!typed.isEmpty()) {
        if (!WriteTitleToWorkFile(typed.trimmed()))
            return;
        shell.lockTitleBox();
        shell.hideTitleButton();
        EnsureEntryShell();
        ShowIntroForm(false);
        return;
    }
    shell.openTitleForTyping();
    FourBeeps();
    MsgBox(QStringLiteral("!! Enter a Subject-Title for your Project !!"), MsgExclamation, QString());
    st.TitlePending = -1;
}

void EditProjectTitle()
{
    ProjectState& st = State();
    ShellView& shell = Shell();
    if (st.DataPresent != 0)
        shell.setTitleBoxText(st.ProjectTitle.trimmed());
    else if (shell.hasMenuForm())
        st.ProjectTitle = shell.titleBoxText().trimmed();
    CommandSound();
    if (shell.hasMenuForm()) {
        shell.openTitleForTyping();
        shell.setTitleBoxText(st.ProjectTitle.trimmed());
    }
}

void RecalculateProject()
{
    ProjectState& st = State();
    const RecalcOutcome outcome = RecalculateNetwork(st, [&st] {
        Shell().setProblemLabelVisible(false);
        Shell().calculateNetwork(st);
    });
    if (!outcome.converted || !outcome.restored)
        WorkFileMessage(outcome.error);
    else if (!outcome.stamped)
        MsgBox(outcome.error, MsgExclamation, QStringLiteral("!! ATTENTION !!"));
    Shell().showCalcButtonForState(); // the Calc button follows the calculation's outcome
}

bool DropResultsOfChangedTables()
{
    ProjectState& st = State();
    if (st.DataPresent == 0 || st.CalcState != CalcDone)
        return false;
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(WorkFilePath(), recs))
        return false;
    const ResultsCheck check = CheckWorkFileResults(recs);
    if (check.state != ResultsCheck::TablesChanged)
        return false;
    // Results of tables that are no longer there are shown, printed and exported nowhere.
    st.CalcState = CalcNeeded;
    st.setResultsFlags(0);
    st.NetworkWeight = st.NetworkPresDrop = st.NetworkSubCooling = st.NetworkPenalty = 0;
    QString ignored;
    ClearResults(st, &ignored);
    Shell().setResultsButtonVisible(false);
    Shell().showCalcButtonForState();
    // No screen goes on showing them, and no button brings them back.
    CloseLoadedResultsScreens();
    MsgBox(TableChangedText(check.table), MsgExclamation, QStringLiteral("!! ATTENTION !!"));
    return true;
}

void ShowInsufficientTubes()
{
    ShellView& shell = Shell();
    shell.setWaitLabelsVisible(false);
    MsgBox(QStringLiteral("!! ATTENTION : INSUFFICIENT Pipes' System for the Capacities") + QLatin1Char('\r')
               + QLatin1Char(' ') + QLatin1Char('\r')
               + QStringLiteral("... Check the Air-Coolers Capacities (main reason), or Change Pipe System ..."),
           MsgStop, QStringLiteral("! FATAL PROBLEM !"));
    shell.setResultsButtonVisible(false);
    shell.setProblemLabelVisible(true);
}

void OpenProjectSteps(QWidget* parent)
{
    ProjectState& st = State();
    ShellView& shell = Shell();
    if (!OpenProjectCommand(parent, ProgramServices())) {
        // The user kept the data present: nothing was opened and nothing changes.
        st.StatusCode = 0;
        return;
    }
    const QString path = st.ProjectPath.trimmed();
    if (path.isEmpty() || path.startsWith(QLatin1Char('.'))) {
        shell.setResultsButtonVisible(false);
        shell.setProblemLabelVisible(false);
    }
    // The loaded project's title and buttons, or the empty state after a failed load.
    shell.showProjectState();
}

void RecentFilesSteps(QWidget* parent)
{
    RecentFilesCommand(parent, ProgramServices());
    Shell().showProjectState();
}

void NewProjectWithTitleAndData()
{
    ProjectState& st = State();
    if (st.TitlePending != 0) {
        st.TitlePending = 0;
    } else if (!NewProjectCommand()) {
        return;
    }
    if (st.ProjectTitle.isEmpty())
        EditProjectTitle();
    InsertData();
}

// ---- the checks the command table runs before a command's steps ----------------------------

bool RunCheck(Check c)
{
    ProjectState& st = State();
    switch (c) {
    case Check::Sections:
        return CheckSections();
    case Check::WorkFile:
        return CheckWorkFile();
    case Check::Sound:
        CommandSound();
        return true;
    case Check::LockTitle:
        LockTitleBox();
        return true;
    case Check::ResultsPresent:
        DropResultsOfChangedTables();
        if (Shell().problemLabelVisible() || WorkFileWithoutResults()) {
            MsgBox(QStringLiteral("! NO RESULTS !"), MsgStop, QStringLiteral("! ATTENTION !"));
            return false;
        }
        return true;
    case Check::UnsavedWithoutFile:
        if (st.ProjectPath.isEmpty())
            st.DataModified = -1;
        return true;
    case Check::RefreshFolder:
        RefreshAppFolder(st);
        return true;
    }
    return true;
}

void RunCalculateNetwork(ProjectState& st)
{
    Shell().calculateNetwork(st);
}
