// duvalon-calc PROJECT.DVF [--save OUT.DVF]
//
// Loads the project into the work file of the program folder, runs the calculation as
// the data-entry commands of the main program do, writes the results into the work file
// and prints one tab-separated line per section and the network totals: standard output holds
// that table alone, every notice, warning and refusal goes to standard error.
// Exit status: 0 sized, 2 network errors (their list on standard error), 3 no tube of the table
// large enough, 4 the design drop cannot be held, 1 any other failure (with its message: a
// table missing or of no known tube material, ammonia on a copper tube system, …).

#include "common/helpers.h"
#include "engine/calculate.h"
#include "engine/recalculate.h"
#include "engine/engineui.h"
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/regularfile.h"
#include "platform/singleinstance.h"
#include "project/programfolder.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/refrigerantrecord.h"
#include "project/saveproject.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QString unitName(int code)
{
    switch (code) {
    case 1: return QStringLiteral("RT");
    case 2: return QStringLiteral("Kcal/h");
    case 3: return QStringLiteral("Kw");
    case 4: return QStringLiteral("Btu/h");
    default: return QStringLiteral("?");
    }
}

QString fixed(double v, int decimals)
{
    QString s = QString::number(v, 'f', decimals);
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        s.remove(0, 1); // no "-0.000"
    return s;
}

// A name as the system holds it, or "" when its bytes are no text of the system's encoding:
// such a name would reach the file system changed (an invalid byte becomes U+FFFD), so a run
// would read or write another file than the one named.
QString systemName(const char* raw)
{
    const QByteArray bytes(raw);
    const QString name = QFile::decodeName(bytes);
    return QFile::encodeName(name) == bytes ? name : QString();
}

// A control character as the terminal gets it: "\x1B" for an escape sequence's ESC, a NUL, a
// tab, a line break, DEL or a C1 control, and "\x81" for a byte of a file's text that code
// page 1253 leaves undefined; "\u2028" for the Unicode line and paragraph separators, which
// some terminals break lines at. "" for any other character.
QString escapedCharacter(char16_t u)
{
    // A byte of a file's text that code page 1253 leaves undefined, as the byte it is.
    if (const int code = UndefinedCp1253Byte(QChar(u)); code >= 0)
        return QStringLiteral("\\x") + QString::number(code, 16).toUpper();
    if (u < 0x20 || (u >= 0x7F && u < 0xA0))
        return QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    if (u == 0x2028 || u == 0x2029)
        return QStringLiteral("\\u") + QString::number(u, 16).toUpper();
    return QString();
}

// A name of the data (a refrigerant, a tube system's title, a file), or a cell of the
// results, as the terminal gets it: every control character escaped, line breaks and tabs
// included, the rest of the text as it is. So a name never acts on the terminal nor breaks a
// message's lines, and the columns of the results hold.
QString cell(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        const QString escaped = escapedCharacter(c.unicode());
        if (escaped.isEmpty())
            shown += c;
        else
            shown += escaped;
    }
    return shown;
}

// The messages of the run as the terminal gets them. A message keeps its own line breaks (a
// carriage return is one); every other control character is escaped, and so is every control
// character of the names of the data it quotes, line breaks included: a name is known by the
// run (the project's texts, the titles and names of the program folder's tables) rather than
// by the message, which cannot tell its own line breaks from a name's.
class Terminal {
public:
    // Names are learnt when a message first holds a control character, and again after
    // relearn() (once the project is loaded).
    explicit Terminal(std::function<QStringList()> learnNames) : m_learnNames(std::move(learnNames)) {}
    void relearn()
    {
        m_learnt = false;
        m_names.clear();
    }

    QString operator()(const QString& text) const
    {
        bool plain = true;
        for (QChar c : text)
            plain = plain && escapedCharacter(c.unicode()).isEmpty();
        if (plain)
            return text;
        learn();
        QString shown;
        shown.reserve(text.size());
        for (qsizetype i = 0; i < text.size();) {
            bool named = false;
            for (const QString& name : m_names) {
                if (QStringView(text).mid(i).startsWith(name)) {
                    shown += cell(name);
                    i += name.size();
                    named = true;
                    break;
                }
            }
            if (named)
                continue;
            const char16_t u = text.at(i).unicode();
            if (u == u'\r' || u == u'\n') {
                shown += QLatin1Char('\n');
                if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
            } else if (const QString escaped = escapedCharacter(u); !escaped.isEmpty()) {
                shown += escaped;
            } else {
                shown += QChar(u);
            }
            ++i;
        }
        return shown;
    }

private:
    void learn() const
    {
        if (m_learnt)
            return;
        m_learnt = true;
        for (const QString& name : m_learnNames()) {
            // As stored and as messages quote it (trimmed); only a name with a control
            // character is shown otherwise than the message around it.
            for (const QString& form : {name, name.trimmed()})
                if (cell(form) != form && !m_names.contains(form))
                    m_names << form;
        }
        // The longest first: a name that holds another is taken whole.
        std::sort(m_names.begin(), m_names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    std::function<QStringList()> m_learnNames;
    mutable bool m_learnt = false;
    mutable QStringList m_names;
};

// The names of the data a run's messages may quote: the files named on the command line (the
// project first), the project's texts (its records as stored, and as the load took them), the
// program folder's path, and the file names, titles and refrigerants of its tube and
// refrigerant tables.
QStringList DataNames(const ProjectState& state, const QStringList& paths)
{
    ProjectState st = state; // the listing of the tables leaves the run's state alone
    QStringList names{AppFolderPath(), QDir::toNativeSeparators(AppFolderPath()), st.RefrigerantName,
                      st.PipeTypeTitle, st.ProjectTitle};
    for (const QString& path : paths)
        names << path << QFileInfo(path).absoluteFilePath() << QFileInfo(path).fileName();
    const QString projectPath = paths.value(0);
    QVector<SectionRecord> recs;
    if (NotRegularFileCause(projectPath).isEmpty() && ReadSectionFile(projectPath, recs)) {
        for (const SectionRecord& r : std::as_const(recs))
            names << r.Thema << r.RefKind << r.PipeType << r.LineName << r.SectionName;
    }
    const QString folder = AddBackslash(AppFolderPath());
    for (const TableListEntry& e : TubeSystemsIn(folder))
        names << e.fileName << e.title << e.material;
    ListTblFiles(st);
    for (const QString& file : std::as_const(st.RefrigerantFiles)) {
        names << file;
        RegularFile f(folder + file);
        if (!file.isEmpty() && f.open(QIODevice::ReadOnly)) {
            const QByteArray first = f.read(RefrigerantRecord::Size);
            if (first.size() == RefrigerantRecord::Size) {
                const RefrigerantRecord row = RefrigerantRecord::fromBytes(first.constData());
                names << row.RefKind << row.TableTitle;
            }
        }
    }
    names.removeAll(QString());
    return names;
}

// The bytes of a name that cannot be decoded, readable: "sav\xE9d.dvf".
QString shownBytes(const char* raw)
{
    QString shown;
    for (const char* p = raw; *p; ++p) {
        const uchar c = uchar(*p);
        if (c >= 0x20 && c < 0x7F)
            shown += QLatin1Char(char(c));
        else
            shown += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return shown;
}

int usage(QTextStream& err)
{
    err << "usage: duvalon-calc PROJECT.DVF [--save OUT.DVF]\n";
    return 1;
}

// The exit status once everything is written: standard output flushed and checked, so that
// results lost on a full disk or a closed pipe are a failure (1), not a success.
int finish(QTextStream& out, QTextStream& err, int status)
{
    out.flush();
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        err << "duvalon-calc: the results could not be written to the standard output (the disk may be full "
               "or the output closed).\n";
        return 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The name the program folder's lock records: a second run names the one that holds it.
    QCoreApplication::setApplicationName(QStringLiteral("duvalon-calc"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args;
    for (int i = 1; i < argc; ++i) {
        const QString arg = systemName(argv[i]);
        if (arg.isEmpty() && argv[i][0] != '\0') {
            err << "duvalon-calc: the name " << shownBytes(argv[i])
                << " is not valid in the system's encoding (UTF-8); nothing was read or written. Rename the file "
                   "with a valid name.\n";
            return 1;
        }
        args << arg;
    }
    QString project, saveAs;
    bool save = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--save")) {
            if (i + 1 >= args.size())
                return usage(err);
            saveAs = args[++i];
            save = true;
        } else if (args[i].startsWith(QLatin1String("--")) || !project.isEmpty()) {
            return usage(err);
        } else {
            project = args[i];
        }
    }
    if (project.isEmpty())
        return usage(err);
    if (save && saveAs.trimmed().isEmpty()) {
        err << "duvalon-calc: --save needs the name of the file to write.\n";
        return 1;
    }
    ProjectState st;
    // Every text the run writes passes here, the names of the data escaped whole.
    Terminal shown([&] { return DataNames(st, {project, saveAs}); });
    if (!QFileInfo::exists(project)) {
        err << "duvalon-calc: the project file " << cell(project) << " does not exist.\n";
        return 1;
    }
    if (const QString cause = NotRegularFileCause(project); !cause.isEmpty()) {
        err << "duvalon-calc: the project " << cell(project) << " " << shown(cause) << ".\n";
        return 1;
    }

    LearnSeparators();
    // The work files are those of a Duvalon running on the same program folder: its open
    // project would be replaced under it. The run holds the program's own lock while it lasts,
    // taken before anything is written into the folder.
    QString lockProblem, holder;
    bool stopped = false;
    if (!AcquireSingleInstance(QStringLiteral("Duvalon"), &lockProblem, &holder, &stopped)) {
        const QString folder = QDir::toNativeSeparators(AppFolderPath());
        if (!lockProblem.isEmpty())
            err << "duvalon-calc: " << shown(lockProblem) << "\n";
        else if (holder.startsWith(QLatin1String("duvalon-calc")))
            err << "duvalon-calc: another run, " << cell(holder) << ", is calculating on the program folder "
                << cell(folder)
                << " and its project is in the work files this run would replace. Wait for it to end, or run with "
                   "DUVALON_APP_FOLDER set to another folder.\n";
        else
            err << "duvalon-calc: " << (holder.isEmpty() ? QStringLiteral("Duvalon") : cell(holder))
                << " is running on the program folder " << cell(folder)
                << " and its open project is in the work files this run would replace. Close "
                << (holder.isEmpty() ? QStringLiteral("Duvalon") : cell(holder.section(QLatin1String(" ("), 0, 0)))
                << " first, or run with DUVALON_APP_FOLDER set to another folder.\n";
        return 1;
    }
    // The runs that stop say that nothing was removed or written in the program folder: they
    // stop before anything is, the shipped tables it lacks included. A lock left by a program
    // that stopped, which cannot be replaced, is said with them.
    auto sayLockLeftByStopped = [&] {
        if (!lockProblem.isEmpty() && stopped)
            err << "duvalon-calc: " << shown(lockProblem) << "\n";
    };
    // A work file left in the folder is a project Duvalon left unfinished (no Duvalon holds the
    // lock): its next start offers to restore it. The run would load its own project over it and
    // remove it at the end, so it stops first, and the unfinished project stays.
    if (QFileInfo(WorkFilePath()).exists() || QFileInfo(WorkFilePath()).isSymLink()) {
        sayLockLeftByStopped();
        err << "duvalon-calc: "
            << shown(QStringLiteral("the program folder %1 holds \"%2\", the work file of a project that Duvalon "
                                    "left unfinished; Duvalon offers to restore it at its next start. This run would "
                                    "replace it, so nothing was removed or written there. Start Duvalon to restore "
                                    "or close that project first, or run with DUVALON_APP_FOLDER set to another "
                                    "folder.")
                         .arg(QDir::toNativeSeparators(AppFolderPath()), QFileInfo(WorkFilePath()).fileName()))
            << "\n";
        return 1;
    }
    // The load clears the work files of the earlier run (its calculation files and reports)
    // before it writes the project's: on a folder that takes no file now (a full disk, a
    // read-only folder) the run would fail right after, with those files gone. It stops
    // first, and they stay.
    QString remedy;
    if (const QString block = FolderWriteBlock(AppFolderPath(), &remedy); !block.isEmpty()) {
        sayLockLeftByStopped();
        err << "duvalon-calc: " << shown(QStringLiteral("the project cannot be calculated on the program folder %1: %2. "
                                                        "Nothing was removed or written there: the files of the earlier "
                                                        "run stay as they were. %3, then run again.")
                                             .arg(QDir::toNativeSeparators(AppFolderPath()), block, remedy))
            << "\n";
        return 1;
    }

    // The shipped tables the program folder lacks come from the installation's data.
    const ProgramFolderReport folder = PrepareSuiteProgramFolder();
    for (const QString& problem : folder.seed.listProblems)
        err << "duvalon-calc: " << shown(problem) << "\n";
    if (!folder.writable)
        err << "duvalon-calc: " << shown(ProgramFolderNotWritableText(folder)) << "\n";
    // A lock left by a program that stopped is said whatever the folder: the run is not kept
    // from starting by it.
    if (!lockProblem.isEmpty() && (folder.writable || stopped))
        err << "duvalon-calc: " << shown(lockProblem) << "\n";
    for (const QString& skipped : folder.seed.skipped)
        err << "duvalon-calc: a file of the program folder under a table's name was left unread: " << shown(skipped)
            << ".\n";
    for (const QString& failed : folder.seed.failed)
        err << "duvalon-calc: a shipped table could not be copied into the program folder: " << shown(failed) << "\n";
    for (const QString& restored : folder.seed.restored)
        err << "duvalon-calc: a shipped table was copied into the program folder, with its values as shipped: "
            << shown(restored) << "\n";
    for (const QString& kept : folder.seed.heldBack)
        err << "duvalon-calc: a shipped table was kept out of the program folder: " << shown(kept) << ".\n";
    RefreshAppFolder(st);
    const QStringList earlier = PresentWorkFiles(st);
    // However the run ends, it leaves no work file behind: the next Duvalon start would take
    // it for a project that Duvalon left unfinished. (The reports of the run stay.)
    struct WorkFileGoesAtTheEnd {
        ~WorkFileGoesAtTheEnd()
        {
            QFile::remove(WorkFilePath());
            QFile::remove(CalcStampPath());
        }
    } workFileGoes;
    // Work files cleared, state reset, the project into "PRNFILE.TMP".
    const LoadOutcome loaded = LoadProjectForRun(st, QFileInfo(project).absoluteFilePath());
    if (!loaded.ok) {
        QString text = QStringLiteral("the project file %1 cannot be loaded").arg(project);
        if (!loaded.error.isEmpty())
            text += QStringLiteral(": ") + loaded.error.trimmed();
        err << "duvalon-calc: " << shown(text) << (text.endsWith(QLatin1Char('.')) ? "" : ".") << "\n";
        // What of the earlier run is gone with the clearing is said.
        QStringList removed;
        for (const QString& name : earlier)
            if (!QFileInfo::exists(QDir(AppFolderPath()).filePath(name)))
                removed << name;
        if (!removed.isEmpty())
            err << "duvalon-calc: " << shown(QStringLiteral("the files of the earlier run that this run removed: %1.")
                                                 .arg(removed.join(QStringLiteral(", "))))
                << "\n";
        return 1;
    }

    shown.relearn(); // the project's names as the load took them

    // What the load found (the project's tube system under another number, say): one line each,
    // on standard error with every other message, so that standard output holds the table alone.
    for (const QString& notice : loaded.resultsNotice.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
        err << "duvalon-calc: " << shown(notice) << "\n";

    // The calculation as the data-entry commands run it.
    HeadlessEngineUi ui;
    const RecalcOutcome recalc = RecalculateNetwork(st, ui);
    // What the run tells the user on the way (typical viscosities, for one): one line each.
    for (const QString& notice : ui.Notices)
        err << "duvalon-calc: " << shown(notice) << "\n";
    if (!recalc.converted) {
        err << "duvalon-calc: " << shown(recalc.error) << "\n";
        return 1;
    }
    // What Duvalon says in a box on the way, a warning or a correction made (the pseudo-risers
    // folded into their sections, a report that cannot be written, results that cannot be
    // stamped): title and text, and the report it would open named. The refusal that ends a
    // run is said once, below.
    QStringList spoken = ui.Warnings;
    if (st.StatusCode != 0 && !spoken.isEmpty() && !ui.Messages.isEmpty() && spoken.last() == ui.Messages.last())
        spoken.removeLast();
    for (const QString& message : std::as_const(spoken))
        err << "duvalon-calc: " << shown(message.section(QLatin1Char('|'), 0, 0)) << "\n"
            << shown(message.section(QLatin1Char('|'), 1)) << "\n";
    for (const QString& report : std::as_const(ui.Reports))
        err << "duvalon-calc: report written: " << shown(QDir::toNativeSeparators(report)) << "\n";
    // The capacities not put back, or results that could not be stamped: said, the run goes on.
    if (!recalc.ok())
        err << "duvalon-calc: " << shown(recalc.error) << "\n";

    if (st.StatusCode == -300) {
        err << "duvalon-calc: Network errors:\n";
        for (const QString& line : ui.ErrorLines)
            err << shown(line) << "\n";
        return finish(out, err, 2);
    }
    if (st.StatusCode == StatusNoTubeLargeEnough) {
        // A refusal that says which line cannot be held (the liquid routes) is given whole.
        const QString said = ui.Messages.isEmpty() ? QString() : ui.Messages.last();
        const QString refusal = QStringLiteral("!! ATTENTION !!|");
        if (said.startsWith(refusal))
            err << "duvalon-calc: INSUFFICIENT Pipes' System for the Capacities: " << shown(said.mid(refusal.size()))
                << "\n";
        else
            err << "duvalon-calc: INSUFFICIENT Pipes' System for the Capacities: no tube of the tube table is large "
                   "enough (check the air-cooler capacities, or change the tube system).\n";
        return 3;
    }
    if (st.StatusCode == StatusDesignDropNotHeld) {
        // The message names each air cooler whose route cannot hold the design drop.
        err << "duvalon-calc: the project is not sized: "
            << (ui.Messages.isEmpty() ? QString() : shown(ui.Messages.last().section(QLatin1Char('|'), 1))) << "\n";
        return 4;
    }
    if (st.StatusCode != 0) {
        err << "duvalon-calc: the calculation failed";
        if (!ui.Messages.isEmpty())
            err << ": " << shown(ui.Messages.last().section(QLatin1Char('|'), 1));
        err << "\n";
        return 1;
    }

    QVector<SectionRecord> recs;
    QString readError;
    if (!ReadSectionFile(WorkFilePath(), recs, &readError)) {
        err << "duvalon-calc: " << shown(readError) << "\n";
        return 1;
    }

    const QString cap = unitName(st.CapacityUnit);
    // Drops left: kelvin of saturation temperature on gas lines, kPa on liquid lines.
    out << "Line\tSection\tCapacity (" << cap << ")\tTube\tVelocity (m/s)\tPressure drop (kPa)\tDrop left (K, liquid kPa)\t"
        << "Riser tube\tCharge (g)\tSecond riser tube\n";
    // Every figure as the calculation wrote it into the work file (and --save keeps it).
    for (const SectionRecord& r : recs) {
        out << cell(r.LineName.trimmed()) << '\t' << cell(r.SectionName.trimmed()) << '\t' << fixed(r.Capacity, 3)
            << '\t' << cell(r.NomiDiameter.trimmed()) << '\t' << fixed(r.Velocity, 2) << '\t' << fixed(r.PresDrop, 3)
            << '\t' << fixed(r.AvaiTemp, 3) << '\t' << cell(r.RiserNomiDiameter.trimmed()) << '\t'
            << fixed(r.KryonWeight, 1) << '\t' << cell(r.SecondRiserNomi.trimmed()) << '\n';
    }
    out << "Total charge (kg)\t" << fixed(double(st.NetworkWeight) / 1000.0, 3) << '\n';
    out << "Liquid pressure drop (kPa)\t" << fixed(st.NetworkPresDrop, 3) << '\n';
    // The subcooling is a difference in the unit of the condensing temperature, the
    // penalty a drop of saturation temperature in kelvin.
    out << "Subcooling (" << (st.CondTempUnit == 2 ? QStringLiteral("°F") : QStringLiteral("K")) << ")\t"
        << fixed(st.NetworkSubCooling, 3) << '\n';
    out << "Suction penalty (K)\t" << fixed(st.NetworkPenalty, 3) << '\n';
    out << "Condenser-receiver line\t" << (recs.isEmpty() ? QString() : cell(recs.first().CondRecNomi.trimmed())) << '\n';
    out.flush();

    if (save) {
        QString saveError;
        if (!WriteProjectFile(QFileInfo(saveAs).absoluteFilePath(), &saveError)) {
            err << "duvalon-calc: the results cannot be saved to " << cell(saveAs) << ": " << shown(saveError) << "\n";
            return 1;
        }
    }
    return finish(out, err, 0);
}
