/*
 * Keeps the program-wide ProjectState of the open project consistent: it resets the state for a
 * new or opened project, clears the record buffer and work file, snapshots the introductory values
 * and finds the project's tube table by the system name its records hold. Every function takes one
 * ProjectState by reference, normally the single instance TheState() returns. Functions that build
 * disk paths call RefreshAppFolder first. ReviveStudy ties the rest together: it forgets earlier
 * calculation values, reads the work file, takes the project values from its last record, builds
 * the check array, fills the tube title, then either resumes an unfinished entry or checks and
 * possibly drops stored results.
 */
#include "project/projectstate.h"

#include "common/helpers.h"
#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

ProjectState& TheState()
{
    // Function-local static: built on the first call and shared for the whole run.
    static ProjectState state;
    return state;
}

QString RefreshAppFolder(ProjectState& st)
{
    // Callers append file names straight onto AppFolder, so it is refreshed here with its trailing
    // separator before any path is built.
    st.AppFolder = AddBackslash(AppFolderPath());
    return st.AppFolder;
}

void LoadOwnerLine(ProjectState& st)
{
    // Cut to 50 characters, then padded with spaces: "ABC" becomes ABC plus 47 spaces, and a
    // 60-character setting loses its last 10.
    st.ClientLine = OwnerLineSetting().left(50).leftJustified(50, QLatin1Char(' '));
}

void ForgetEarlierCalculations(ProjectState& st)
{
    st.TubeAccepted = 0;
    st.DischargeRatio = 0;
    st.HammerMode = 0;
    st.SavedCapacityUnit = 0;
    st.KeptCapacities.clear();
    st.KeptCapacitiesKw.clear();
    st.KeptTotalCapacity = st.KeptTotalCapacityKw = 0;
    st.CalcTablesRead.clear();
    st.PartialFromResults = 0;
}

void StartFromTheProjectAlone(ProjectState& st)
{
    // A default-constructed state with only the listed run-wide fields copied back: any field not
    // named here gets its default initialiser, and the move replaces st as a whole.
    ProjectState fresh;
    fresh.AppFolder = st.AppFolder;
    fresh.FilePattern = st.FilePattern;
    fresh.ProjectPath = st.ProjectPath;
    fresh.RefrigerantFiles = st.RefrigerantFiles;
    fresh.MenuShown = st.MenuShown;
    fresh.ReviveOldStudy = st.ReviveOldStudy;
    fresh.OpenedFromRecent = st.OpenedFromRecent;
    fresh.ClientName = st.ClientName;
    fresh.PrintByProgram = st.PrintByProgram;
    fresh.PrintByExcel = st.PrintByExcel;
    fresh.SoundOn = st.SoundOn;
    fresh.ToolbarAtBottom = st.ToolbarAtBottom;
    fresh.FormLoading = st.FormLoading;
    st = std::move(fresh);
    // The copied AppFolder is refreshed from the program folder, and ClientLine, which the copy
    // list leaves at its 50 blanks, is reloaded from the setting.
    RefreshAppFolder(st);
    LoadOwnerLine(st);
}

void ResetProjectGlobals(ProjectState& st)
{
    st.ProjectTitle.clear();
    st.RefrigerantFile.clear();
    // The same one-empty-name list the field starts with; MakeIntroCheckArray skips empty names,
    // so this counts as no table.
    st.RefrigerantFiles = QStringList{QString()};

    st.StatusCode = 0;
    st.Answer.clear();
    st.DataPresent = 0;
    st.DataModified = 0;
    st.DataModifiedAtLoad = 0;
    st.ScratchText.clear();
    st.FocusNameBox = st.FocusFileList = st.FocusFolderList = st.FocusDriveList = 0;

    LoadOwnerLine(st);

    st.SectionCount = st.SectionCount2 = 0;
    st.CurrentRecord = 0;
    st.CurrentLineKind = 0;
    st.EntryMode = 0;
    st.InsertInProgress = 0;
    st.LastEditedField = 0;
    st.AutoCalc = 0;

    st.RefrigerantName.clear();
    st.RefrigerantIndex = 0;
    st.PipeSystemName.clear();
    st.PipeTypeTitle.clear();
    st.PipeFileNumber = 0;
    st.DesignCapacity = 0;
    st.DesignCapacityText.clear();
    st.EvapTemperature = 0;
    st.EvapTemperatureText.clear();
    st.CondTemperature = 0;
    st.CondTemperatureText.clear();
    st.DesignTempDrop = 0;
    st.CapacityUnit = st.EvapTempUnit = st.CondTempUnit = st.TempDropUnit = 0;
    st.PartialCapacity = st.PartialEvapTemp = st.PartialCondTemp = 0;
    st.TempUnitText.clear();

    st.CoolerCount = 0;
    st.TotalCoolerCapacity = 0;
    st.CoolersComplete = 0;
    st.CoolersReviewNeeded = 0;

    st.CalcState = 0;
    // All four flags become 0, so allResultsFlagsSet, which needs every flag at -1, is false.
    st.setResultsFlags(0);
    st.RecalcNeeded = 0;
    st.NetworkWeight = st.NetworkSubCooling = st.NetworkPenalty = st.NetworkPresDrop = 0;
    st.DischargeRatio = 0;
    st.HammerMode = 0;

    st.PrintKind = 0;
    st.FormLeftPos = 0;
}

bool AgreesToDiscardData(const ProjectState& st)
{
    // A project kept unchanged in its file loses nothing when it is closed: nothing to ask.
    const bool saved = st.DataModified == 0 && !st.ProjectPath.trimmed().isEmpty()
        && QFileInfo(st.ProjectPath.trimmed()).isFile();
    if (saved)
        return true;
    for (int i = 0; i < 4; ++i)
        Beep();
    const QString text = QStringLiteral("             !! There are some Data !!             ") + QChar(13)
        + QStringLiteral("Do you want to eliminate them and Open a New File ?") + QChar(13);
    // Only AnswerYes agrees; any other return value keeps the data.
    return MsgBox(text, MsgStopYesNo, QStringLiteral("!! ATTENTION !!")) == AnswerYes;
}

void ConfirmDiscardData(ProjectState& st)
{
    // ClearProjectData runs while StatusCode still holds its old value, so a StatusKeepWorkFile
    // status still spares the work file and project-wide values; only afterwards is StatusCode
    // reset to 0.
    if (AgreesToDiscardData(st)) {
        ClearProjectData(st);
        st.DataPresent = 0;
        st.StatusCode = 0;
        st.ProjectPath.clear();
    } else {
        // StatusFailed tells the caller the user declined; the data and the path stay as they
        // were.
        st.StatusCode = -1;
    }
}

void ClearProjectData(ProjectState& st)
{
    RefreshAppFolder(st);
    // StatusKeepWorkFile (-12345) spares PRNFILE.TMP; otherwise the file is deleted when found
    // under any letter case.
    if (st.StatusCode != StatusKeepWorkFile) {
        const QString work = FindFileNoCase(st.AppFolder + QStringLiteral("PRNFILE.TMP"));
        if (!work.isEmpty())
            QFile::remove(work);
    }

    // Text fields are reset to fixed widths of spaces rather than emptied, as the record holds
    // them padded: Thema 78, LineName 9, SectionName 7, diameters 12.
    SectionRecord& r = st.SectionRec;
    r.RecordNumber = 0;
    r.Thema = QString(78, QLatin1Char(' '));
    r.LineName = QString(9, QLatin1Char(' '));
    r.SectionName = QString(7, QLatin1Char(' '));
    r.RiserNomiDiameter = QString(12, QLatin1Char(' '));
    r.NomiDiameter = QString(12, QLatin1Char(' '));
    r.Units = QStringLiteral("0");
    r.Capacity = r.Length = r.RiserLength = r.MassFlow = r.VolumeFlow = 0;
    for (int i = 0; i < 12; ++i)
        r.setFittingCount(i, 0);
    r.RiserInDiameter = 0;
    r.OutDiameter = r.Indiameter = r.PipeArea = r.PipeWeight = r.Roughness = r.Velocity = 0;
    r.Reynolds = r.LamdaCoef = r.RCoef = r.PresDrop = r.AvaiTemp = r.KryonWeight = 0;
    r.AeroCooler = 0;

    // With StatusKeepWorkFile the project-wide fields of the buffer and their state mirrors
    // survive, so only the section part above is cleared.
    if (st.StatusCode == StatusKeepWorkFile)
        return;

    // Each record field is zeroed together with its ProjectState mirror, so the buffer and the
    // state agree afterwards.
    r.RefKind = QString(7, QLatin1Char(' '));
    st.RefrigerantName.clear();
    r.PipeType = QString(78, QLatin1Char(' '));
    st.PipeSystemName.clear();
    st.DesignCapacityText.clear();
    r.SecondRiserNomi = QString(12, QLatin1Char(' '));
    r.CondRecNomi = QString(12, QLatin1Char(' '));
    r.PipeFileNo = 0;
    st.PipeFileNumber = 0;
    r.TotalCapacity = 0;
    st.DesignCapacity = 0;
    r.MinCapacity = 0;
    st.PartialCapacity = 0;
    r.MinEvapTemp = 0;
    st.PartialEvapTemp = 0;
    r.MinCondTemp = 0;
    st.PartialCondTemp = 0;
    r.EvapTemp = 0;
    st.EvapTemperature = 0;
    r.CondTemp = 0;
    st.CondTemperature = 0;
    r.DesignDrop = 0;
    st.DesignTempDrop = 0;
    r.UnitsC = 0;
    st.CapacityUnit = 0;
    r.GradEv = 0;
    st.EvapTempUnit = 0;
    r.GradCon = 0;
    st.CondTempUnit = 0;
    r.GradDrop = 0;
    st.TempDropUnit = 0;
    r.SubCooling = 0;
    st.NetworkSubCooling = 0;
    r.TotalPenalty = 0;
    st.NetworkPenalty = 0;
    r.TotalPresDrop = 0;
    st.NetworkPresDrop = 0;
    r.SecondRiserIn = 0;
    r.TOTALKRYONWEIGHT = 0;
    st.NetworkWeight = 0;
}

void GetProjectFolder(ProjectState& st, QString& folder)
{
    // A non-empty ProjectPathCopy takes precedence and is written back into ProjectPath.
    const QString path = st.ProjectPathCopy.isEmpty() ? st.ProjectPath : st.ProjectPathCopy;
    // Either slash kind counts: for "/home/u/pipe.prj" the last '/' is at index 7, so the folder
    // is "/home/u/".
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // A bare file name has no folder of its own.
    folder = slash < 0 ? QString() : path.left(slash + 1);
    st.ProjectName = QFileInfo(path).completeBaseName();
    st.ProjectPath = path;
}

void ListTblFiles(ProjectState& st)
{
    RefreshAppFolder(st);
    // FilePattern changes even when no table is found.
    st.FilePattern = QStringLiteral("*.TBL");
    const QStringList names = ListFilesNoCase(st.AppFolder, st.FilePattern);
    if (names.isEmpty())
        return;
    // Exactly the tables found now: a name left from an earlier, longer list would be
    // counted again (or name a table that is gone).
    st.RefrigerantFiles = names;
}

void MakeIntroCheckArray(ProjectState& st)
{
    // All ten elements are cleared; element 0 stays 0.
    st.IntroCheckArray.fill(0);
    ListTblFiles(st);
    // n counts only tables that pass the checks below, so found is the 1-based position among
    // valid tables, not among all names.
    int n = 0;
    int found = 0; // 0 when the project's refrigerant has no table any more
    for (const QString& name : st.RefrigerantFiles) {
        if (name.isEmpty())
            continue;
        RegularFile f(st.AppFolder + name);
        // Skipped: unopenable files, empty files and files that are not a whole number of records,
        // for example one and a half records.
        if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || f.size() % RefrigerantRecord::Size != 0)
            continue;
        ++n;
        const QByteArray first = f.read(RefrigerantRecord::Size);
        if (first.size() == RefrigerantRecord::Size
            && RefrigerantRecord::fromBytes(first.constData()).RefKind.trimmed() == st.RefrigerantName) {
            found = n;
            break;
        }
    }
    // Unit codes and temperatures are stored as floats beside the table position; run after
    // TakeProjectValues, the snapshot holds the loaded values.
    st.IntroCheckArray[1] = float(found);
    st.IntroCheckArray[2] = st.PipeFileNumber;
    st.IntroCheckArray[3] = st.EvapTemperature;
    st.IntroCheckArray[4] = st.EvapTempUnit;
    st.IntroCheckArray[5] = st.CondTemperature;
    st.IntroCheckArray[6] = st.CondTempUnit;
    st.IntroCheckArray[7] = st.CapacityUnit;
    st.IntroCheckArray[8] = st.DesignTempDrop;
    st.IntroCheckArray[9] = st.TempDropUnit;
}

void TakeProjectValues(ProjectState& st, const SectionRecord& rec)
{
    st.ProjectTitle = rec.Thema;
    st.DesignCapacity = rec.TotalCapacity;
    st.DesignCapacityText = NumberToText(st.DesignCapacity);
    st.EvapTemperature = rec.EvapTemp;
    st.EvapTemperatureText = NumberToText(st.EvapTemperature);
    st.CondTemperature = rec.CondTemp;
    st.CondTemperatureText = NumberToText(st.CondTemperature);
    st.DesignTempDrop = rec.DesignDrop;
    st.CapacityUnit = rec.UnitsC;
    st.EvapTempUnit = rec.GradEv;
    st.CondTempUnit = rec.GradCon;
    st.TempDropUnit = rec.GradDrop;
    st.RefrigerantName = rec.RefKind.trimmed();
    st.PipeFileNumber = rec.PipeFileNo;
    st.NetworkPenalty = rec.TotalPenalty;
    st.NetworkPresDrop = rec.TotalPresDrop;
    st.PartialCapacity = rec.MinCapacity;
    st.PartialEvapTemp = rec.MinEvapTemp;
    st.PartialCondTemp = rec.MinCondTemp;
}

namespace {

// The table number of a tube table's file name: "0003.RPT" gives 3; 0 for any name
// that is not four digits and ".RPT".
int TubeTableNumber(const QString& name)
{
    // "12.RPT" has 6 characters and gives 0; "0012.rpt" gives 12; "00a1.RPT" fails the digit test
    // and gives 0.
    if (name.size() != 8 || name.right(4).compare(QLatin1String(".RPT"), Qt::CaseInsensitive) != 0)
        return 0;
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const QChar c = name.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

QVector<TableListEntry> TubeSystemsIn(const QString& folder)
{
    QVector<TableListEntry> out;
    // The listing holds every letter-case spelling, which is why duplicate numbers are checked
    // below.
    for (const QString& name : ListFilesNoCase(folder, QStringLiteral("*.RPT"))) {
        const int number = TubeTableNumber(name);
        if (number <= 0)
            continue; // "0000.RPT" (any letter case) and names that are no table number
        bool seen = false;
        for (const TableListEntry& e : out)
            seen = seen || e.number == number;
        if (seen)
            continue; // the same number in another letter case: the first spelling is opened
        QVector<TubeRecord> tubes;
        // Tables that cannot be read, or hold no records, are not listed.
        if (!ReadTubeTable(folder + name, tubes) || tubes.isEmpty())
            continue;
        TableListEntry e;
        e.number = number;
        e.fileName = name;
        e.title = tubes.first().PipeType.trimmed();
        e.material = tubes.first().Material.trimmed();
        out << e;
    }
    // Sorted by number so the order does not depend on the listing; equal numbers cannot occur
    // because repeats were skipped.
    std::sort(out.begin(), out.end(), [](const TableListEntry& a, const TableListEntry& b) { return a.number < b.number; });
    return out;
}

namespace {

// The spellings of the table file `fileName` in `folder` ("0001.RPT", "0001.rpt"): more than
// one are tables of one number that differ only in the letter case of their names.
QStringList SpellingsOf(const QString& folder, const QString& fileName)
{
    // The plain file name is used as the pattern, so the listing is that name under each letter
    // case present.
    return ListFilesNoCase(folder, fileName);
}

QString CaseTwinsText(int number, const QStringList& files, const QString& name)
{
    // For number 3, name "Copper" and files "0003.RPT" and "0003.rpt" the text begins: Tube system
    // 3 ("Copper") is held by 2 tube tables whose file names differ only in letter case: 0003.RPT,
    // 0003.rpt.
    return QStringLiteral("Tube system %1%2 is held by %3 tube tables whose file names differ only in letter case: %4. "
                          "The project cannot tell which one to size on, and none is used in its place. Keep one of "
                          "them in the program folder (move the others elsewhere) and calculate again.")
        .arg(number)
        .arg(name.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(name))
        .arg(files.size())
        .arg(files.join(QStringLiteral(", ")));
}

} // namespace

bool FindProjectTubeSystem(ProjectState& st, const QString& storedName, QString* notice, QString* problem)
{
    const QString name = storedName.trimmed();
    RefreshAppFolder(st);
    // One number under two spellings ("0001.RPT" beside an edited "0001.rpt"): neither is
    // chosen behind the user's back, as two refrigerant tables of one refrigerant are not.
    if (const QStringList twins = SpellingsOf(st.AppFolder, TubeTableFileName(st.PipeFileNumber)); twins.size() > 1) {
        if (problem)
            *problem = CaseTwinsText(st.PipeFileNumber, twins, name);
        return false;
    }
    if (name.isEmpty())
        return true; // a project that holds no name goes by its number
    const QString ownFile = TubeTableFileName(st.PipeFileNumber);
    const QString ownPath = FindFileNoCase(st.AppFolder + ownFile);
    QString ownName;
    // ownName stays empty when the own table is missing, unreadable or empty.
    if (QVector<TubeRecord> tubes; !ownPath.isEmpty() && ReadTubeTable(ownPath, tubes) && !tubes.isEmpty())
        ownName = tubes.first().PipeType.trimmed();
    // The other tables that hold the system. The tube library editor gives no two systems one
    // name: a second table of it is a file copied or renamed by hand (a shipped table copied
    // back beside the user's renamed version of it), and the project cannot tell which of the
    // two it was made on.
    QVector<TableListEntry> others;
    // Tables with the project's own number are left out; a table counts only when its trimmed
    // title equals the stored name.
    for (const TableListEntry& e : TubeSystemsIn(st.AppFolder))
        if (e.number != st.PipeFileNumber && e.title == name)
            others << e;
    const bool own = ownName == name;
    // Two cases succeed: the own table matches and no other table holds the name, or the own table
    // does not match and exactly one other does. Every other combination falls through to the
    // failure below.
    if (own ? others.isEmpty() : others.size() == 1) {
        if (own)
            return true;
        const TableListEntry& e = others.first();
        // The table about to be adopted is checked for case twins too.
        if (const QStringList twins = SpellingsOf(st.AppFolder, e.fileName); twins.size() > 1) {
            if (problem)
                *problem = CaseTwinsText(e.number, twins, name);
            return false;
        }
        if (notice)
            *notice = QStringLiteral("The project's tube system \"%1\" is now number %2 (number %3 %4): the "
                                     "project goes with number %2.")
                          .arg(name)
                          .arg(e.number)
                          .arg(st.PipeFileNumber)
                          .arg(ownName.isEmpty() ? QStringLiteral("is missing")
                                                 : QStringLiteral("holds \"%1\"").arg(ownName));
        // Example: the project has number 2 and stores "Copper", table 2 now holds "Steel" and
        // table 5 holds "Copper"; the notice says number 2 holds "Steel", and PipeFileNumber
        // becomes 5.
        st.PipeFileNumber = qint16(e.number);
        st.PipeTypeTitle = name;
        return true;
    }
    // Reached with others non-empty only when the name is ambiguous: the own table plus others, or
    // several others.
    if (problem && !others.isEmpty()) {
        QStringList files;
        if (own)
            files << QFileInfo(ownPath).fileName();
        for (const TableListEntry& e : std::as_const(others))
            files << e.fileName;
        *problem = QStringLiteral("The project's tube system \"%1\" (number %2) is held by %3 tube tables: %4. The "
                                  "project cannot tell which one it was made on, and none is used in its place. Keep "
                                  "one table of that name (give the others' system another name in KANALDEX, or move "
                                  "them out of the program folder) and calculate again.")
                       .arg(name)
                       .arg(st.PipeFileNumber)
                       .arg(files.size())
                       .arg(files.join(QStringLiteral(", ")));
    } else if (problem) {
        *problem = ownPath.isEmpty()
                       ? QStringLiteral("The tube table \"%1\" of the project's tube system \"%2\" (number %3) is "
                                        "missing from the program folder, and no other tube table holds that system.")
                             .arg(ownFile, name)
                             .arg(st.PipeFileNumber)
                       : QStringLiteral("The project was made on the tube system \"%1\", but tube system %2 is now "
                                        "\"%3\" and no tube table of the program folder holds \"%1\". Choose the "
                                        "project's tube system again in the introductory data.")
                             .arg(name)
                             .arg(st.PipeFileNumber)
                             .arg(ownName.isEmpty() ? QStringLiteral("unreadable") : ownName);
    }
    // PipeFileNumber is unchanged on every false return.
    return false;
}

void FillPipeTypeTitle(ProjectState& st)
{
    // A title already known is kept and no table is read.
    if (!st.PipeTypeTitle.isEmpty())
        return;
    RefreshAppFolder(st);
    const QString tubePath = FindFileNoCase(st.AppFolder + TubeTableFileName(st.PipeFileNumber));
    QVector<TubeRecord> tubes;
    if (!tubePath.isEmpty() && ReadTubeTable(tubePath, tubes)) {
        st.ScratchText = tubes.first().PipeType.trimmed();
        // The title also stays in ScratchText.
        st.PipeTypeTitle = st.ScratchText;
    }
}

int KeptLiquidSections(const QVector<SectionRecord>& recs, int suction)
{
    int kept = 0;
    // The walk starts after the suction records and the discharge section at index suction. It
    // stops at the first record that is not LIQUID or breaks the run 1, 2, 3. Liquid numbers 1, 2,
    // 4 give 2.
    for (int i = suction + 1; i < recs.size(); ++i) {
        const SectionRecord& r = recs[i];
        if (r.LineName.trimmed() != QLatin1String("LIQUID") || SectionOwnNumber(r.SectionName) != kept + 1)
            break;
        ++kept;
    }
    return kept;
}

ReviveOutcome ReviveStudy(ProjectState& st)
{
    ReviveOutcome out;
    RefreshAppFolder(st);
    // Done before the read, so a failed read leaves no values from another project's calculation.
    ForgetEarlierCalculations(st);
    st.CoolerCount = 0;
    st.NetworkWeight = 0;
    st.TotalCoolerCapacity = 0;

    QVector<SectionRecord> recs;
    // Either a read failure or an empty file gives ok false; the reader's message is kept when it
    // gave one.
    if (!ReadSectionFile(WorkFilePath(), recs, &out.error) || recs.isEmpty()) {
        out.ok = false;
        if (out.error.isEmpty())
            out.error = QStringLiteral("The unfinished project holds no sections.");
        return out;
    }

    for (const SectionRecord& r : recs) {
        const QString line = r.LineName.trimmed();
        if (line == QLatin1String("SUCTION") && r.AeroCooler != 0) {
            ++st.CoolerCount;
            // as a project load sums it: the figures as typed
            st.TotalCoolerCapacity = float(ShownDecimal(st.TotalCoolerCapacity) + ShownDecimal(r.Capacity));
        }
        if (line == QLatin1String("LIQUID"))
            st.NetworkSubCooling = r.SubCooling;
        st.NetworkWeight += r.KryonWeight;
    }

    const SectionRecord& last = recs.last();
    // The project-wide values come from the last record, as on a project load.
    TakeProjectValues(st, last);

    MakeIntroCheckArray(st);

    FillPipeTypeTitle(st);

    // A new project's entry writes the suction line, then the one discharge section, then
    // the liquid line: a work file that stops on the way is an entry to go on with.
    int suction = 0, discharge = 0, liquid = 0;
    for (const SectionRecord& r : recs) {
        const QString line = r.LineName.trimmed();
        suction += line == QLatin1String("SUCTION");
        discharge += line == QLatin1String("DISCHARGE");
        liquid += line == QLatin1String("LIQUID");
    }
    const int n = int(recs.size());
    // Every record is suction: the entry resumes with the discharge line.
    if (suction == n) {
        out.entryGoesOnWith = 2;
        out.notice = QStringLiteral("The Entry of this new Project stopped after its Suction Lines (%1 sections) :")
                         .arg(suction)
                     + QLatin1Char('\r') + QStringLiteral("the Discharge Line and the Liquid Lines are missing.")
                     + QLatin1Char('\r')
                     + QStringLiteral("... The Entry goes on now : the Air-Coolers, the Discharge Line, the Liquid "
                                      "Lines ...")
                     + QLatin1Char('\r')
                     + QStringLiteral("... More Suction sections can be inserted afterwards by Data Correction ...");
    } else if (discharge == 1 && suction + 1 + liquid == n && liquid < suction
               && recs[suction].LineName.trimmed() == QLatin1String("DISCHARGE")) {
        out.entryGoesOnWith = 3;
        const int kept = KeptLiquidSections(recs, suction);
        QString goesOn;
        if (kept == 0)
            goesOn = QStringLiteral("... The Entry goes on now with the Liquid Lines, from their first section ...");
        else
            goesOn = QStringLiteral("... The Entry goes on now with the Liquid Lines, from their section %1 : %2 "
                                    "kept as stored ...")
                         .arg(kept + 1)
                         .arg(kept == 1 ? QStringLiteral("section 1") : QStringLiteral("sections 1 to %1").arg(kept));
        if (kept < liquid)
            goesOn += QLatin1Char('\r')
                      + QStringLiteral("... %1 stored Liquid sections are out of their order : they will be entered "
                                       "again ...")
                            .arg(liquid - kept);
        out.notice = QStringLiteral("The Entry of this new Project stopped in its Liquid Lines (%1 of %2 sections) :")
                         .arg(liquid)
                         .arg(suction)
                     + QLatin1Char('\r') + goesOn;
    }
    // A resumed entry skips the results check; its section count is the number of suction records.
    if (out.entryGoesOnWith != 0) {
        st.CalcState = CalcNeeded;
        st.DataPresent = -1;
        st.SectionCount = st.SectionCount2 = qint16(suction);
        return out;
    }

    // Only a work file found complete gets its stored results checked.
    const ResultsCheck check = CheckWorkFileResults(recs);
    if (check.state == ResultsCheck::Current) {
        st.CalcState = CalcDone;
        out.hasResults = true;
    } else {
        if (check.state == ResultsCheck::TablesChanged)
            out.resultsNotice = TableChangedText(check.table);
        else if (check.state == ResultsCheck::DataChanged)
            out.resultsNotice = QStringLiteral(
                "Its results are not shown: they are not recorded as those of its data and tables as they now "
                "stand (the data changed after its last calculation, say). Calculate the project again (Calc, "
                "Ctrl+F9).");
        // Never calculated, left before a calculation sized it, or changed after its last
        // calculation: it must be calculated. Results that no longer belong to the data are
        // dropped, so that no screen, print or export shows them; so are the figures of a
        // work file whose last section names no tube.
        st.CalcState = CalcNeeded;
        out.hasResults = false;
        // Only when some record holds a result are the fields cleared, the file rewritten and the
        // result files removed; a write error is ignored.
        if (std::any_of(recs.cbegin(), recs.cend(), [](const SectionRecord& r) { return r.hasResult(); })) {
            if (check.state == ResultsCheck::NoResults)
                out.resultsNotice = QStringLiteral(
                    "Its results are not shown: its last section holds no tube, so they are not those of a "
                    "calculation of the whole project. Calculate the project again (Calc, Ctrl+F9).");
            for (SectionRecord& r : recs)
                ClearResultFields(r);
            st.NetworkWeight = 0;
            st.NetworkSubCooling = 0;
            QString ignored;
            WriteSectionFile(WorkFilePath(), recs, &ignored);
            RemoveResultFiles();
        }
    }

    st.DataPresent = -1;
    // Integer half of the record count: 6 records give 3, 7 records give 3.
    st.SectionCount = st.SectionCount2 = qint16(recs.size() / 2);
    return out;
}
