#pragma once
// The command layer of the main program: the checks and the steps of each command that the
// menus and the right-click menu of the menu form and the toolbar of the main window offer,
// run by the command table (app/commandtable.h: each command's checks in order, then its
// steps), which calls down into this layer; the layer opens forms through the launcher
// (app/formlaunch.h) and goes on after them; and the deletion of the work files. The commands work on the program's services
// (ProgramServices(): the state and the shell's intents); outcomes travel through
// StatusCode and the flags of the state.

#include <QString>

class QWidget;

// The checks a command runs before its steps; a check that fails has told the user why
// and ends the command.
enum class Check {
    Sections,           // sections are counted ("!!  NO DATA PRESENT  !!")
    WorkFile,           // the work file exists ("!!  NO DATA AT ALL  !!")
    Sound,              // the command sound, when the sound is on (never fails)
    LockTitle,          // the menu form's title box refuses typing (never fails)
    ResultsPresent,     // the problem label is not up and the project holds results ("! NO RESULTS !")
    UnsavedWithoutFile, // a project without a file counts as unsaved (never fails)
    RefreshFolder,      // the program folder is read again (never fails)
};

// Runs a check; false when it fails (the user has been told).
bool RunCheck(Check c);

void ExitProgram();
// Introductory data, presented and corrected: the form, then the recalculation it calls for.
void IntroDataSteps(QWidget* parent);
// A line kind (1 suction, 2 discharge, 3 liquid) presented and corrected in the section editor.
void LineSteps(qint16 lineKind);
// The air coolers' data, presented and corrected, then the recalculation they call for.
void AirCoolersSteps(QWidget* parent);
// The print dialog for a print kind (1 the data, 2 the results).
void PrintSteps(qint16 printKind);
void NewStudy();
void InsertData();
void EditProjectTitle();

// Gives the data-entry road the shell's services: the launcher's intents and forms, and the
// command layer's recalculation, insufficient-tubes answer and new project.
void InstallEntryShell();

// A revived project whose entry stopped before its lines were complete: the entry goes on
// with line kind `kind` (2 the discharge line, 3 the liquid lines).
void ContinueRevivedEntry(int kind);

// The results screens (the menu form's results button, once it has counted the sections).
void ShowResults();

// Deletes the work files of the program folder (DeleteWorkFiles of the work file),
// ignoring every failure; "ERRFILE.@@@" is not among them.
void DeleteWorkFiles();

// "&New Project" of the menu and the toolbar: asks first when the project holds unsaved
// changes (StatusCode -1 -> 0, false and nothing happens when the user keeps them), then NewStudy.
bool NewProjectCommand();

// The Exit question, asked when the project holds unsaved changes: true when the program
// may end (no unsaved changes, or the user answered Yes).
bool ConfirmExitWithoutSaving();

// The recalculation after a correction: the engine's RecalculateNetwork (totals cleared,
// the dot separators while it runs, capacities in kW, the calculation with the menu
// form's wait labels, all put back), a message when the work file cannot be converted.
void RecalculateProject();
// When the program regains the focus: a calculated project whose results were worked out
// with a table that changed since (another program saved it) becomes one to calculate
// again: its results are dropped, every results screen closes, Calc is offered, and the user
// is told which table. Run as well before the results are presented or printed. True when
// it dropped them.
bool DropResultsOfChangedTables();
// StatusNoTubeLargeEnough after a calculation: the message, wait labels and results button hidden,
// the problem label shown.
void ShowInsufficientTubes();

// S, the number of sections of one line kind in the work file (records \ 2). -1 after a
// message when the work file is missing, unreadable or not a whole number of records.
int WorkFileSectionCount();
// Names record S+2, the first liquid section, "  1/REC". False after a message when the
// record cannot be read or written.
bool MarkFirstLiquidSection(int s);
// Writes `title` into the Thema field of every record of the work file (an empty work file
// is created when there is none). A title that differs from the records' marks the project
// changed (DataModified -1); the same title writes nothing. False after a message when the
// work file is damaged or cannot be written; nothing is changed then.
bool WriteTitleToWorkFile(const QString& title);

// Open: the project list (or the classic dialog) from `parent`, then the menu form's
// buttons after what was or was not loaded.
void OpenProjectSteps(QWidget* parent);
// Recent Files: the list of recent projects, then the Calc button after the state.
void RecentFilesSteps(QWidget* parent);
// The toolbar's new project: a new project (unless a title is pending), its title, its data.
void NewProjectWithTitleAndData();

// CalculateNetwork with the menu form's wait labels and the error list (the shell view's
// calculation); kept under its old name for the forms being wired in.
struct ProjectState;
void RunCalculateNetwork(ProjectState& st);
