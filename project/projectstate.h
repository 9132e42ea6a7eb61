#pragma once
// The program-wide state of the main program: paths and identity of the open project,
// the introductory values mirrored into every section record, counts, modes, flags,
// the totals of the last calculation, the status word and the record buffers.
// The main program owns one instance (TheState()); the engine takes it by reference.

#include "project/refrigerantrecord.h"
#include "project/sectionrecord.h"
#include "project/tuberecord.h"
#include "project/workfile.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// Values of the status word.
enum StatusValue : qint16 {
    StatusOk = 0,
    StatusFailed = -1,
    StatusReplaceConfirmed = 10,
    StatusNetworkErrors = -300,
    StatusPrinterCancelled = 327,
    StatusNoTubeLargeEnough = -1951,
    StatusDesignDropNotHeld = -1952, // suction routes cannot be kept within the design drop
    StatusIntroChanged = -3000,
    StatusKeepWorkFile = -12345,
};

// Calculation state.
enum CalcStateValue : qint16 { CalcNone = 0, CalcNeeded = -1, CalcDone = 10 };

struct ProjectState
{
    // Paths and identity of the project
    QString AppFolder;
    QString FilePattern;
    QString ProjectPath;
    QString ProjectPathCopy;
    QString ProjectName;
    QString ProjectTitle;
    QString ProjectFileName;
    QString ProjectFolder;
    QString ProjectFileDate;
    QString ProjectFileTime;
    QString RefrigerantFile;
    QStringList RefrigerantFiles{QString()}; // element i of the list is RefrigerantFiles[i - 1]

    // Status, answers and flags
    qint16 StatusCode = 0;
    QString Answer;
    qint16 DataPresent = 0;
    qint16 DataModified = 0;
    qint16 DataModifiedAtLoad = 0;
    qint16 TitlePending = 0;
    qint16 MenuShown = 0;
    qint16 ReviveOldStudy = 0;
    qint16 OpenedFromRecent = 0;
    QString ScratchText;
    // Which box of the open and save dialog last had the focus: name box, file list,
    // folder list, drive list.
    qint16 FocusNameBox = 0;
    qint16 FocusFileList = 0;
    qint16 FocusFolderList = 0;
    qint16 FocusDriveList = 0;

    // Owner (project manager)
    QString ClientLine = QString(50, QLatin1Char(' '));
    QString ClientName;

    // Sections, cursor and modes
    qint16 SectionCount = 0;
    qint16 SectionCount2 = 0;
    qint16 CurrentRecord = 0;
    qint16 CurrentLineKind = 0; // 1 suction, 2 discharge, 3 liquid
    qint16 EntryMode = 0;       // 0 entering, -1 presenting and correcting
    qint16 InsertInProgress = 0;
    qint16 LastEditedField = 0;
    qint16 AutoCalc = 0;

    // Introductory values
    QString RefrigerantName;
    qint16 RefrigerantIndex = 0;
    QString PipeSystemName;
    QString PipeTypeTitle;
    qint16 PipeFileNumber = 0;
    float DesignCapacity = 0;
    QString DesignCapacityText;
    float EvapTemperature = 0;
    QString EvapTemperatureText;
    float CondTemperature = 0;
    QString CondTemperatureText;
    float DesignTempDrop = 0;
    qint16 CapacityUnit = 0; // 1 RT, 2 Kcal/h, 3 Kw, 4 Btu/h
    qint16 SavedCapacityUnit = 0; // the user's unit kept while a calculation runs in kW
    // The capacities as the user's unit held them, kept while a calculation runs in kW with
    // the kW figures they became: a capacity the run leaves alone goes back as it was.
    QVector<float> KeptCapacities, KeptCapacitiesKw;
    float KeptTotalCapacity = 0, KeptTotalCapacityKw = 0;
    // The tables the last calculation read (names in the program folder and the digests of
    // the bytes read), for its stamp.
    TableDigests CalcTablesRead;
    qint16 EvapTempUnit = 0; // 1 °C, 2 °F
    qint16 CondTempUnit = 0;
    qint16 TempDropUnit = 0;
    float PartialCapacity = 0;
    float PartialEvapTemp = 0;
    float PartialCondTemp = 0;
    QString TempUnitText;
    std::array<float, 10> IntroCheckArray{}; // elements 1 to 9 are used

    // Air coolers
    qint16 CoolerCount = 0;
    float TotalCoolerCapacity = 0;
    qint16 CoolersComplete = 0;
    qint16 CoolersReviewNeeded = 0;

    // Calculation state and network totals
    qint16 CalcState = 0;
    std::array<qint16, 4> ResultsFlags{};
    qint16 RecalcNeeded = 0;
    float NetworkWeight = 0;
    float NetworkSubCooling = 0;
    float NetworkPenalty = 0;
    float NetworkPresDrop = 0;
    // Working values of the calculation
    float DischargeRatio = 0;
    qint16 TubeAccepted = 0;
    qint16 HammerMode = 0; // 0 none, -1 protection, -2 transient inside the liquid sizing

    // Print, display and locale
    qint16 PrintKind = 0;
    qint16 PrintByProgram = 0;
    qint16 PrintByExcel = 0;
    qint16 SoundOn = 0;
    qint16 ToolbarAtBottom = 0;
    qint16 FormLeftPos = 0;
    qint16 FormLoading = 0;
    qint16 PartialFromResults = 0;

    // Record buffers
    SectionRecord SectionRec = SectionRecord::blank();
    SectionRecord SectionRec2 = SectionRecord::blank();
    SectionRecord SectionRec3 = SectionRecord::blank();
    OldSectionRecord OldSectionRec;
    TubeRecord TubeRec;
    RefrigerantRecord RefrigerantRec;
    RefrigerantRecord RefrigerantRec2;

    bool allResultsFlagsSet() const
    {
        for (qint16 f : ResultsFlags)
            if (f != -1)
                return false;
        return true;
    }
    void setResultsFlags(qint16 value) { ResultsFlags.fill(value); }
};

// The one instance of the main program.
ProjectState& TheState();

// The program folder into st.AppFolder (with a trailing separator); returns it.
QString RefreshAppFolder(ProjectState& st);

// What a calculation of another project left in the state (its working values, the
// capacities it kept, the tables it read) forgotten: a revived project starts from its own.
void ForgetEarlierCalculations(ProjectState& st);

// The state of a project about to be opened: a new state in which only what belongs to the
// run of the program is kept (the program folder, the file pattern, the path being opened, the
// table list, the owner line of the installation and the print client, the print, sound,
// toolbar and display settings, the menu, revival and recent-list flags). Nothing typed,
// calculated or set for another project reaches the opening, its check or its calculation; a
// field added to ProjectState starts fresh unless it is named here.
void StartFromTheProjectAlone(ProjectState& st);

// The installation's owner line (the setting "Printing/OwnerLine") into st.ClientLine, 50
// characters.
void LoadOwnerLine(ProjectState& st);

// Puts the state into that of a new, empty project (the reset values above; the owner line
// the installation's); paths, the file pattern, the owner name, the record buffers, sound, toolbar and locale
// settings and the run-wide flags are left as they are.
void ResetProjectGlobals(ProjectState& st);

// Asks whether to drop the data present. Yes: ClearProjectData, DataPresent 0,
// StatusCode 0, ProjectPath empty. No: StatusCode -1 and nothing else changes. A project
// unchanged since it was opened or saved (DataModified 0, its file there) is dropped as by
// Yes without asking: its file keeps it.
void ConfirmDiscardData(ProjectState& st);

// The question of ConfirmDiscardData alone: true when the data may be dropped (answered Yes,
// or nothing unsaved to lose); nothing is changed.
bool AgreesToDiscardData(const ProjectState& st);

// Deletes the work file (unless StatusCode is -12345) and clears the section part of
// the record buffer; without -12345 also the project-wide values.
void ClearProjectData(ProjectState& st);

// The folder of the current project file, with a trailing separator.
void GetProjectFolder(ProjectState& st, QString& folder);

// Names of the refrigerant tables "*.TBL" of the program folder into RefrigerantFiles;
// FilePattern becomes "*.TBL". The list holds exactly the tables found; when there
// are none it is left as it was.
void ListTblFiles(ProjectState& st);

// Snapshot of the introductory values, for change detection by the introductory form.
void MakeIntroCheckArray(ProjectState& st);

// The project-wide values of a record (the last one of a file) into the state: title,
// introductory values and their texts, unit codes, refrigerant, tube system, totals and
// partial load.
void TakeProjectValues(ProjectState& st, const SectionRecord& rec);

// When PipeTypeTitle is empty: the trimmed title of record 1 of the project's tube table
// (left empty when the table is missing or unreadable).
void FillPipeTypeTitle(ProjectState& st);

// One entry of the refrigerant or tube-system list.
struct TableListEntry
{
    int number = 0;   // refrigerant: position among the valid tables; tube system: table number
    QString fileName; // name in the program folder, as found
    QString title;    // refrigerant name or tube-system title, trimmed
    QString material; // tube systems only: the material of the first tube, trimmed
};

// The tube tables of `folder` (a path ending in a separator) named by a four-digit number
// ("0003.RPT", letter case aside) that hold whole 146-byte records, in rising number, each
// by its system title. "0000.RPT" and names that are not a number are left out; of one
// number in two letter cases the first spelling is listed.
QVector<TableListEntry> TubeSystemsIn(const QString& folder);

// The project's tube system found by the name its records hold (`storedName`) rather than by
// number alone. True when the table of st.PipeFileNumber holds that system (or no name is
// stored); true too when another tube table of the program folder holds it: st.PipeFileNumber
// and the title become that system's, and *notice says so. False when no table holds it: *problem
// names the system and what its number now holds (or that its table is missing); false too
// when two tables hold it (one of them its own): *problem names them all, and none is used.
bool FindProjectTubeSystem(ProjectState& st, const QString& storedName, QString* notice, QString* problem);

// What the menu form must show after a revival.
struct ReviveOutcome
{
    bool hasResults = false; // results button and its frame shown, problem label hidden
    bool ok = true;          // false: the work file could not be read (message in error)
    QString error;
    // A new project's entry that stopped before it was complete: the line kind it goes on
    // with (2 the discharge line, 3 the liquid lines), 0 for a project whose lines are all
    // there; `notice` says what is there and what is missing.
    int entryGoesOnWith = 0;
    QString notice;
    // Results dropped because a table they were calculated with changed since: what to say.
    QString resultsNotice;
};

// The liquid sections a new project's stopped entry keeps: the leading liquid records after
// the `suction` suction records and the discharge section that carry the numbers 1, 2, ... in
// the order the entry writes them. The entry goes on from the section after them.
int KeptLiquidSections(const QVector<SectionRecord>& recs, int suction);

// Rebuilds the state from the work file "PRNFILE.TMP" left on disk.
ReviveOutcome ReviveStudy(ProjectState& st);
