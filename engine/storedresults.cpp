#include "engine/storedresults.h"

#include "common/helpers.h"
#include "engine/enginecontext.h"
#include "engine/engineui.h"
#include "engine/flows.h"
#include "engine/recalculate.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

QSet<QString> FolderFiles(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return QSet<QString>(names.cbegin(), names.cend());
}

// Whether `name` is one of the files a calculation writes beside the work file and its stamp
// (its calculation and exchange files, its reports): only those go again, never a table
// another program saved meanwhile.
bool CalculationFile(const QString& name)
{
    static const char* const names[] = {
        calcfiles::Sdr,      calcfiles::Slr,      calcfiles::Ddr,      calcfiles::Dlr,
        calcfiles::Ldr,      calcfiles::Llr,      calcfiles::Sdx,      calcfiles::Ldx,
        calcfiles::Idr,      calcfiles::IndexFl,  calcfiles::ErrFile,  calcfiles::Roads,
        calcfiles::Tmp,      calcfiles::CalcFile, calcfiles::SpecialCalcFile, calcfiles::TempoRec,
        calcfiles::Coolers1, calcfiles::Feeders1, calcfiles::OldGenerals,     calcfiles::Anarof,
        "FAKES.TMP",         "FAKERISERS.TXT",    "PRNFILE_HMR.TMP",   "PRNFILE_0.TMP",
        "COILS.TMP",         "CHANGE.TMP"};
    for (const char* known : names)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A record as a calculation compares it: what the calculation makes again before every run
// (the title, the owner, the units text, the air coolers' numbering) and the tube system's
// number (found again by the system's name) left out.
QByteArray Comparable(SectionRecord r)
{
    r.Client.clear();
    r.Thema.clear();
    r.Units.clear();
    r.Coolers = 0;
    r.PipeFileNo = 0;
    return r.toBytes();
}

QByteArray DataOf(SectionRecord r)
{
    ClearResultFields(r);
    return Comparable(r);
}

QString Where(const SectionRecord& r)
{
    return QStringLiteral("%1 section %2").arg(r.LineName.trimmed(), r.SectionName.trimmed());
}

QString Shown(const QString& tube)
{
    return tube.trimmed().isEmpty() ? QStringLiteral("none") : tube.trimmed();
}

// What differs first between the stored record and the one the calculation gave.
QString Difference(const SectionRecord& stored, const SectionRecord& fresh)
{
    const struct {
        const char* what;
        QString was, now;
    } tubes[] = {{"the tube", stored.NomiDiameter, fresh.NomiDiameter},
                 {"the riser's tube", stored.RiserNomiDiameter, fresh.RiserNomiDiameter},
                 {"the second riser's tube", stored.SecondRiserNomi, fresh.SecondRiserNomi},
                 {"the condenser-receiver line", stored.CondRecNomi, fresh.CondRecNomi}};
    for (const auto& t : tubes)
        if (t.was.trimmed() != t.now.trimmed())
            return QStringLiteral("%1 of %2 is %3 in the file, %4 by a calculation now")
                .arg(QLatin1String(t.what), Where(stored), Shown(t.was), Shown(t.now));
    // A figure is named where the difference shows in the decimals it is shown with.
    const QString gramsWas = QString::number(double(stored.KryonWeight), 'f', 1);
    const QString gramsNow = QString::number(double(fresh.KryonWeight), 'f', 1);
    if (gramsWas != gramsNow)
        return QStringLiteral("the refrigerant in %1 is %2 g in the file, %3 g by a calculation now")
            .arg(Where(stored), gramsWas, gramsNow);
    const QString dropWas = QString::number(double(stored.TotalPenalty), 'f', 3);
    const QString dropNow = QString::number(double(fresh.TotalPenalty), 'f', 3);
    if (dropWas != dropNow)
        return QStringLiteral("the suction line's equivalent drop is %1 K in the file, %2 K by a calculation now")
            .arg(dropWas, dropNow);
    if (DataOf(stored) != DataOf(fresh))
        return QStringLiteral("a calculation changes the data of %1").arg(Where(stored));
    return QStringLiteral("the figures of %1 (its flow, velocity, pressure drop) are not those of a calculation now")
        .arg(Where(stored));
}

QString TablesText(const TableDigests& tables)
{
    QStringList names;
    for (const TableRead& t : tables)
        names << QStringLiteral("\"%1\"").arg(t.Name);
    return names.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
}

// Why the calculation of the project gave no results, as the user is told.
QString Refusal(const ProjectState& calc, const HeadlessEngineUi& ui, const RecalcOutcome& recalc)
{
    if (!recalc.converted)
        return recalc.error;
    if (calc.StatusCode == StatusNetworkErrors)
        return QStringLiteral("its network has errors (%1)").arg(ui.ErrorLines.join(QStringLiteral("; ")));
    if (calc.StatusCode == StatusNoTubeLargeEnough)
        return QStringLiteral("no tube of its tube system is large enough for its capacities");
    const QString said = ui.Messages.isEmpty() ? QString() : ui.Messages.last().section(QLatin1Char('|'), 1);
    return said.isEmpty() ? QStringLiteral("the calculation failed") : said;
}

QString NotCurrentText(QString why)
{
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return QStringLiteral("The results stored in the project are not shown: %1. Calculate the project again "
                          "(Calc, Ctrl+F9).")
        .arg(why);
}

} // namespace

StoredResultsVerdict JudgeStoredResults(ProjectState& st)
{
    StoredResultsVerdict out;
    RefreshAppFolder(st);
    const QString workPath = WorkFilePath();
    QByteArray storedBytes;
    {
        RegularFile f(workPath);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        storedBytes = f.readAll();
    }
    if (storedBytes.isEmpty() || storedBytes.size() % SectionRecord::Size != 0)
        return out;
    QVector<SectionRecord> stored;
    for (qsizetype at = 0; at < storedBytes.size(); at += SectionRecord::Size)
        stored << SectionRecord::fromBytes(storedBytes.constData() + at);
    // A project that names no tube has nothing to judge. One whose last record names no
    // tube while others do (saved after a section was added, or by another program) is
    // judged as any other: no calculation leaves a section without its tube.
    if (std::none_of(stored.cbegin(), stored.cend(), [](const SectionRecord& r) { return r.hasResult(); }))
        return out;
    out.judged = true;

    // The calculation runs on a copy of the state, in the program folder, as Calc runs it;
    // what it writes there besides the work file goes again afterwards.
    const QSet<QString> before = FolderFiles(st.AppFolder);
    ProjectState calc = st;
    HeadlessEngineUi ui;
    ui.ForwardToMessageService = false;
    const RecalcOutcome recalc = RecalculateNetwork(calc, ui);
    QByteArray freshBytes;
    {
        RegularFile f(workPath);
        if (f.open(QIODevice::ReadOnly))
            freshBytes = f.readAll();
    }
    QVector<SectionRecord> fresh;
    if (freshBytes.size() == storedBytes.size())
        for (qsizetype at = 0; at < freshBytes.size(); at += SectionRecord::Size)
            fresh << SectionRecord::fromBytes(freshBytes.constData() + at);
    const bool sized = recalc.converted && recalc.restored && calc.StatusCode == 0 && calc.CalcState == CalcDone
                       && fresh.size() == stored.size();

    QString why;
    if (!sized) {
        why = QStringLiteral("a calculation of it with the tables as they now stand is refused: %1")
                  .arg(Refusal(calc, ui, recalc).trimmed());
    } else {
        for (int i = 0; i < stored.size() && why.isEmpty(); ++i)
            if (Comparable(stored[i]) != Comparable(fresh[i]))
                why = QStringLiteral("they are not those a calculation gives with the tables as they now stand%1: %2")
                          .arg(TablesText(calc.CalcTablesRead), Difference(stored[i], fresh[i]));
    }

    for (const QString& name : FolderFiles(st.AppFolder) - before)
        if (CalculationFile(name))
            QFile::remove(st.AppFolder + name);

    QString ignored;
    if (why.isEmpty()) {
        // The file's own bytes, stamped over the tables the calculation read: as the run left
        // them when it wrote the same bytes (the usual case), else put back and stamped.
        out.current = (freshBytes == storedBytes && recalc.stamped)
                      || (WriteFileAtomically(workPath, storedBytes, &ignored)
                          && StampWrittenWorkFile(WorkFileStamp(storedBytes, calc.CalcTablesRead), &ignored));
        if (!out.current)
            why = QStringLiteral("they cannot be marked as belonging to the project (%1)").arg(ignored);
    }
    if (out.current) {
        st.CalcTablesRead = calc.CalcTablesRead;
        st.CalcState = CalcDone;
        return out;
    }
    WriteSectionFile(workPath, WithoutResultsAsTheNetworkStands(stored), &ignored);
    RemoveResultFiles();
    st.CalcState = CalcNeeded;
    st.setResultsFlags(0);
    st.NetworkWeight = st.NetworkPresDrop = st.NetworkSubCooling = st.NetworkPenalty = 0;
    out.notice = NotCurrentText(why);
    return out;
}
