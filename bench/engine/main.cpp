// duvalon-bench [--data FOLDER] [--runs N] [--sizes 10,100,999] [--seed S] [--keep FOLDER]
//               [--shape tree|comb|star|all] [--no-program]
//
// Times the calculation on synthetic projects made with a fixed seed: suction networks of
// the given numbers of sections in one or more shapes (random trees, every section that is not
// an air cooler fed by two or three others; combs, a long main line with an air cooler at each
// of its sections; stars, every air cooler feeding section 1), with risers and fittings, their
// liquid twins and the discharge section, in R-404A on the copper tube system 1 (the shipped
// tables, taken from FOLDER: by default the program folder, where the build writes them).
//
// For each shape and size it prints the median wall time of CalculateNetwork over the runs, the
// median time of a plain read and rewrite of the same work file, their ratio, the time per
// section, the peak resident memory while that size was calculated, and the weight of the
// suction and liquid tubes the calculation chose.

#include "engine/calculate.h"
#include "engine/engineui.h"
#include "platform/appfolder.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/sectionfile.h"
#include "project/tuberecord.h"
#include "project/workfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <malloc.h>
#include <random>

namespace {

constexpr const char* kRefrigerant = "R-404A";
constexpr int kTubeSystem = 1;       // copper
constexpr double kNetworkKw = 80.0;  // total of the air coolers, whatever the size

struct Options {
    QString data;
    QString keep;
    int runs = 7;
    quint32 seed = 1951;
    QVector<int> sizes{10, 100, 999};
    bool program = true; // time the main program's start and the opening of the largest project
    QStringList shapes{QStringLiteral("tree")};
};

const QStringList kShapes{QStringLiteral("tree"), QStringLiteral("comb"), QStringLiteral("star")};

// The figures of one shape and size, for the targets.
struct SizeFigures {
    QString shape;
    int n = 0;
    double calcMs = 0;
    double ratio = 0;
    double perSectionUs = 0;
    double peakMb = 0;
};

// One headless run of duvalon-bench-shell on a project: start to the menu form as seen
// from here (process start included), the open and the resident memory it reports.
struct ProgramFigures {
    bool ok = false;
    QString error;
    double startMs = 0;
    double openMs = 0;
    double rssMb = 0;
};

ProgramFigures runProgram(const QString& folder, const QString& project)
{
    ProgramFigures f;
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/duvalon-bench-shell");
    if (!QFileInfo(helper).isExecutable()) {
        f.error = QStringLiteral("no %1").arg(helper);
        return f;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder);
    env.insert(QStringLiteral("DUVALON_AUTO_ANSWER"), QStringLiteral("NO"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    p.start(helper, {project});
    QByteArray text;
    while (!text.contains("menu ") || !text.contains('\n')) {
        if (!p.waitForReadyRead(30000))
            break;
        text += p.readAllStandardOutput();
    }
    f.startMs = double(timer.nsecsElapsed()) / 1e6;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        f.error = QStringLiteral("the program did not end within a minute");
        return f;
    }
    text += p.readAllStandardOutput();
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() != 2)
            continue;
        if (w[0] == "open")
            f.openMs = w[1].toDouble();
        else if (w[0] == "rss")
            f.rssMb = w[1].toDouble();
    }
    f.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && text.contains("rss ");
    if (!f.ok)
        f.error = QString::fromLocal8Bit(p.readAllStandardError()).simplified();
    return f;
}

// A random tree of n sections: section 1 at the compressor, every other section feeds a
// section of a lower number; a section that is not an end section is fed by 2 or 3.
struct Tree {
    QVector<int> parent;   // parent[i] = section fed by i (0 for section 1); index 0 unused
    QVector<bool> leaf;
    int depth = 0;
};

Tree randomTree(int n, std::mt19937& rng)
{
    Tree t;
    t.parent = QVector<int>(n + 1, 0);
    QVector<int> children(n + 1, 0);
    QVector<int> leaves{1};
    int next = 2;
    while (next <= n) {
        const int left = n - next + 1;
        if (left == 1) {
            // One section left: a further feeder of a section that is fed already.
            std::uniform_int_distribution<int> pick(1, next - 1);
            int p = pick(rng);
            while (children[p] == 0)
                p = pick(rng);
            t.parent[next] = p;
            ++children[p];
            leaves.append(next++);
            continue;
        }
        std::uniform_int_distribution<int> pickLeaf(0, int(leaves.size()) - 1);
        const int at = pickLeaf(rng);
        const int p = leaves[at];
        leaves.remove(at);
        int k = std::uniform_int_distribution<int>(2, 3)(rng);
        k = std::min(k, left);
        for (int j = 0; j < k; ++j) {
            t.parent[next] = p;
            ++children[p];
            leaves.append(next++);
        }
    }
    t.leaf = QVector<bool>(n + 1, false);
    QVector<int> depth(n + 1, 1);
    for (int i = 1; i <= n; ++i) {
        t.leaf[i] = children[i] == 0;
        if (i > 1)
            depth[i] = depth[t.parent[i]] + 1;
        t.depth = std::max(t.depth, depth[i]);
    }
    return t;
}

// A comb of n sections: a main line of (n - 1) / 2 sections from section 1, each main section
// fed by the next one and by an air cooler, the last main section by two (n - 1 is rounded down
// to even, the section left over feeds the last main section too).
Tree combTree(int n)
{
    Tree t;
    t.parent = QVector<int>(n + 1, 0);
    t.leaf = QVector<bool>(n + 1, true);
    const int main = std::max(1, (n - 1) / 2);
    for (int k = 2; k <= main; ++k)
        t.parent[k] = k - 1;
    for (int i = main + 1; i <= n; ++i)
        t.parent[i] = std::min(i - main, main);
    for (int i = 2; i <= n; ++i)
        t.leaf[t.parent[i]] = false;
    t.depth = n > 1 ? main + 1 : 1;
    return t;
}

// A star of n sections: every section but section 1 an air cooler feeding section 1.
Tree starTree(int n)
{
    Tree t;
    t.parent = QVector<int>(n + 1, 1);
    t.parent[0] = t.parent[1] = 0;
    t.leaf = QVector<bool>(n + 1, true);
    if (n > 1)
        t.leaf[1] = false;
    t.depth = n > 1 ? 2 : 1;
    return t;
}

SectionRecord projectRecord(const QString& pipeTitle, float total)
{
    SectionRecord r = SectionRecord::blank();
    r.Client = QStringLiteral("Benchmark");
    r.Thema = QStringLiteral("Synthetic benchmark project");
    r.Units = QStringLiteral("0");
    r.RefKind = QString::fromLatin1(kRefrigerant);
    r.PipeType = pipeTitle;
    r.PipeFileNo = kTubeSystem;
    r.TotalCapacity = total;
    r.MinCapacity = total / 2;
    r.MinEvapTemp = -15;
    r.MinCondTemp = 30;
    r.EvapTemp = -10;
    r.CondTemp = 40;
    r.DesignDrop = 1;
    r.UnitsC = 3;
    r.GradEv = 1;
    r.GradCon = 1;
    r.GradDrop = 1;
    return r;
}

// The records of a project of n suction sections: suction, discharge, liquid twins.
QVector<SectionRecord> makeProject(int n, const QString& pipeTitle, std::mt19937& rng, int& depth, int& coolers,
                                   const QString& shape)
{
    const bool comb = shape == QLatin1String("comb");
    const Tree tree = comb ? combTree(n) : shape == QLatin1String("star") ? starTree(n) : randomTree(n, rng);
    depth = tree.depth;
    coolers = 0;
    for (int i = 1; i <= n; ++i)
        coolers += tree.leaf[i] ? 1 : 0;

    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto between = [&](double a, double b) { return a + (b - a) * unit(rng); };
    auto count = [&](int hi) { return qint16(std::uniform_int_distribution<int>(0, hi)(rng)); };
    auto tenth = [](double x) { return float(std::floor(x * 10 + 0.5) / 10); };

    // Air-cooler capacities adding up to about kNetworkKw.
    QVector<float> capacity(n + 1, 0.0f);
    double total = 0;
    for (int i = 1; i <= n; ++i)
        if (tree.leaf[i]) {
            capacity[i] = float(std::floor(kNetworkKw / coolers * between(0.6, 1.4) * 1000 + 0.5) / 1000);
            total += capacity[i];
        }

    const SectionRecord base = projectRecord(pipeTitle, float(total));
    QVector<SectionRecord> recs;
    int cooler = 0;
    for (int i = 1; i <= n; ++i) {
        SectionRecord r = base;
        r.LineName = QStringLiteral("SUCTION");
        r.SectionName = i == 1 ? MakeSectionName(1, QStringLiteral("COM")) : MakeSectionName(i, tree.parent[i]);
        r.AeroCooler = tree.leaf[i] ? 1 : 0;
        r.Coolers = tree.leaf[i] ? qint16(++cooler) : 0;
        r.Capacity = capacity[i];
        r.Length = tenth(between(3, 15));
        r.Corners90 = count(4);
        r.ElbowsRadiusL = count(2);
        r.TeeOnRun = tree.leaf[i] ? 0 : 1;
        r.GlobeValve = unit(rng) < 0.2 ? 1 : 0;
        r.Othermm = unit(rng) < 0.1 ? 50 : 0;
        if (comb && !tree.leaf[i]) {
            // A comb's main: short straight runs between its tees, so that its routes hold.
            r.Length = tenth(between(0.3, 0.8));
            r.Corners90 = r.ElbowsRadiusL = 0;
            r.GlobeValve = 0;
            r.Othermm = 0;
        }
        if (tree.leaf[i] && unit(rng) < 0.5) {
            r.RiserLength = tenth(between(1, std::min(5.0, double(r.Length) - 1)));
            r.RCorners90 = qint16(1 + count(1));
            r.ROtherEquim = count(1);
        }
        recs.append(r);
    }
    SectionRecord d = base;
    d.LineName = QStringLiteral("DISCHARGE");
    d.SectionName = MakeSectionName(1, QStringLiteral("COM"));
    d.Capacity = float(total);
    d.Length = 15;
    d.RiserLength = 3;
    d.Corners90 = 4;
    d.CheckValve = 1;
    d.RCorners90 = 2;
    recs.append(d);
    for (int i = 1; i <= n; ++i) {
        SectionRecord r = recs[i - 1];
        r.LineName = QStringLiteral("LIQUID");
        r.SectionName = i == 1 ? MakeSectionName(1, QStringLiteral("REC")) : MakeSectionName(i, tree.parent[i]);
        r.Length = tenth(double(r.Length) * between(0.8, 1.2));
        r.RiserLength = r.RiserLength > 0 ? std::min(r.RiserLength, r.Length) : 0.0f;
        recs.append(r);
    }
    for (int i = 0; i < recs.size(); ++i)
        recs[i].RecordNumber = qint16(i + 1);
    return recs;
}

double median(QVector<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int m = int(v.size()) / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The peak resident set is measured from here on: freed memory goes back to the system and
// the process's high-water mark is set to what it holds now. False where the system cannot
// (the mark then counts from the start of the process).
bool restartPeakRss()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The weight of the suction and of the liquid tubes of a calculated work file (kg): every tube
// over its run, a suction riser's height in its own tube (both tubes of a double one).
void lineWeights(const QVector<SectionRecord>& recs, const QVector<TubeRecord>& tubes, double& suction, double& liquid)
{
    const auto perMetre = [&](const QString& name) {
        const QString wanted = name.trimmed();
        for (const TubeRecord& t : tubes)
            if (t.NomiDiameter.trimmed() == wanted)
                return double(t.PipeWeight);
        return 0.0;
    };
    suction = liquid = 0;
    for (const SectionRecord& r : recs) {
        const QString line = r.LineName.trimmed();
        if (line == QLatin1String("LIQUID")) {
            liquid += perMetre(r.NomiDiameter) * double(r.Length);
        } else if (line == QLatin1String("SUCTION")) {
            const double riser = double(r.RiserLength);
            suction += perMetre(r.NomiDiameter) * (double(r.Length) - riser);
            if (riser > 0)
                suction += riser
                    * (perMetre(r.RiserNomiDiameter.trimmed().isEmpty() ? r.NomiDiameter : r.RiserNomiDiameter)
                       + (r.SecondRiserNomi.trimmed().isEmpty() ? 0.0 : perMetre(r.SecondRiserNomi)));
        }
    }
}

// Peak resident set of the process (kB), from /proc.
qint64 peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

bool copyTables(const QString& from, const QString& to, QTextStream& err)
{
    const QDir src(from);
    const QStringList patterns{QStringLiteral("*.tbl"), QStringLiteral("*.rpt"), QStringLiteral("MTOE*.*"),
                                QStringLiteral("Viscosity.csv")};
    const QStringList names = src.entryList(patterns, QDir::Files);
    for (const QString& name : names) {
        QFile::remove(to + name);
        if (!QFile::copy(src.filePath(name), to + name)) {
            err << "duvalon-bench: cannot copy " << src.filePath(name) << "\n";
            return false;
        }
    }
    const bool fittings = names.contains(QStringLiteral("COPPER.TBL"), Qt::CaseInsensitive);
    const bool tubes = names.contains(TubeTableFileName(kTubeSystem), Qt::CaseInsensitive);
    if (!fittings || !tubes) {
        err << "duvalon-bench: the folder " << from << " lacks the shipped tables (" << TubeTableFileName(kTubeSystem)
            << ", COPPER.TBL, the refrigerant tables *.tbl, MTOE*.*). Build the suite first, or name the folder "
               "that holds them with --data FOLDER.\n";
        return false;
    }
    return true;
}

bool parse(const QStringList& args, Options& o, QTextStream& err)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--data") && hasValue) {
            o.data = args[++i];
        } else if (a == QLatin1String("--keep") && hasValue) {
            o.keep = args[++i];
        } else if (a == QLatin1String("--runs") && hasValue) {
            o.runs = std::max(1, args[++i].toInt());
        } else if (a == QLatin1String("--no-program")) {
            o.program = false;
        } else if (a == QLatin1String("--comb")) {
            o.shapes = {QStringLiteral("comb")};
        } else if (a == QLatin1String("--shape") && hasValue) {
            const QString shape = args[++i];
            if (shape == QLatin1String("all")) {
                o.shapes = kShapes;
            } else if (kShapes.contains(shape)) {
                o.shapes = {shape};
            } else {
                err << "duvalon-bench: the shapes are tree, comb, star and all, not " << shape << "\n";
                return false;
            }
        } else if (a == QLatin1String("--seed") && hasValue) {
            o.seed = args[++i].toUInt();
        } else if (a == QLatin1String("--sizes") && hasValue) {
            o.sizes.clear();
            for (const QString& s : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const int n = s.toInt();
                if (n < 1 || n > 999) {
                    err << "duvalon-bench: a network has 1 to 999 suction sections, not " << s << "\n";
                    return false;
                }
                o.sizes.append(n);
            }
        } else if (!a.startsWith(QLatin1String("--")) && o.data.isEmpty()) {
            o.data = a; // the data folder may also be given alone
        } else {
            err << "usage: duvalon-bench [--data FOLDER] [--runs N] [--sizes 10,100,999] [--seed S] [--keep FOLDER] "
                   "[--shape tree|comb|star|all] [--no-program]\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Options o;
    if (!parse(app.arguments().mid(1), o, err))
        return 1;
    if (o.data.isEmpty())
        o.data = QCoreApplication::applicationDirPath();

    QTemporaryDir temp;
    QString folder = o.keep.isEmpty() ? temp.path() : QDir(o.keep).absolutePath();
    if (!o.keep.isEmpty())
        QDir().mkpath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!copyTables(QDir(o.data).absolutePath(), folder, err))
        return 1;
    qputenv("DUVALON_APP_FOLDER", QFile::encodeName(folder));
    qputenv("DUVALON_AUTO_ANSWER", "NO");

    QVector<TubeRecord> tubes;
    QString why;
    if (!ReadTubeTable(AppFile(TubeTableFileName(kTubeSystem)), tubes, &why)) {
        err << "duvalon-bench: " << why << "\n";
        return 1;
    }

    out << "duvalon-bench: " << kRefrigerant << ", -10 °C / +40 °C, design drop 1 K, " << kNetworkKw
        << " kW of air coolers, copper tube system " << kTubeSystem << ", seed " << o.seed << ", median of "
        << o.runs << " runs\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12\n")
               .arg(QStringLiteral("shape"), 5)
               .arg(QStringLiteral("sections"), 8)
               .arg(QStringLiteral("records"), 7)
               .arg(QStringLiteral("depth"), 5)
               .arg(QStringLiteral("calc ms"), 9)
               .arg(QStringLiteral("min ms"), 9)
               .arg(QStringLiteral("r/w ms"), 8)
               .arg(QStringLiteral("ratio"), 7)
               .arg(QStringLiteral("us/section"), 10)
               .arg(QStringLiteral("peak MB"), 8)
               .arg(QStringLiteral("suction kg"), 11)
               .arg(QStringLiteral("liquid kg"), 10);
    out.flush();

    int failures = 0;
    QVector<SizeFigures> figures;
    QString largestProject;
    int largest = 0;
    bool peakOfEachSize = true;
    for (const QString& shape : o.shapes) {
        for (int n : o.sizes) {
            int depth = 0;
            int coolers = 0;
            // Each size from the seed and its size alone: `--sizes 999` times the same project as
            // the full table.
            std::seed_seq sizeSeed{o.seed, quint32(n)};
            std::mt19937 rng(sizeSeed);
            const QVector<SectionRecord> project = makeProject(n, tubes.first().PipeType, rng, depth, coolers, shape);

            // Into the program folder as the open road of the main program loads it.
            const QString stem = shape == QLatin1String("tree") ? QStringLiteral("BENCH") : shape.toUpper();
            const QString projectPath = folder + QStringLiteral("%1%2.DVF").arg(stem).arg(n, 3, 10, QLatin1Char('0'));
            if (!WriteSectionFile(projectPath, project, &why)) {
                err << "duvalon-bench: " << why << "\n";
                return 1;
            }
            if (n > largest) {
                largest = n;
                largestProject = projectPath;
            }
            ProjectState loaded;
            RefreshAppFolder(loaded);
            const LoadOutcome outcome = LoadProjectForRun(loaded, projectPath);
            if (!outcome.ok) {
                err << "duvalon-bench: the synthetic project cannot be loaded: " << outcome.error << "\n";
                return 1;
            }
            QFile work(WorkFilePath());
            if (!work.open(QIODevice::ReadOnly)) {
                err << "duvalon-bench: no work file\n";
                return 1;
            }
            const QByteArray pristine = work.readAll();
            work.close();

            auto restore = [&]() {
                QFile f(WorkFilePath());
                return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(pristine) == pristine.size();
            };

            peakOfEachSize = restartPeakRss() && peakOfEachSize;
            QVector<double> calc, plain;
            QString failure;
            double suctionKg = 0, liquidKg = 0;
            for (int r = 0; r <= o.runs && failure.isEmpty(); ++r) {
                if (!restore()) {
                    failure = QStringLiteral("cannot restore the work file");
                    break;
                }
                ProjectState st = loaded;
                st.StatusCode = 0;
                st.TubeAccepted = 0;
                HeadlessEngineUi ui;
                ui.ForwardToMessageService = false;
                QElapsedTimer timer;
                timer.start();
                CalculateNetwork(st, ui);
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                if (st.StatusCode != 0) {
                    failure = QStringLiteral("status %1 %2").arg(st.StatusCode).arg(ui.Messages.join(QLatin1Char(' ')));
                    break;
                }
                if (r > 0) // the first run warms the caches
                    calc.append(ms);

                QElapsedTimer io;
                io.start();
                QVector<SectionRecord> recs;
                QString ioError;
                if (!ReadSectionFile(WorkFilePath(), recs, &ioError) || !WriteSectionFile(WorkFilePath(), recs, &ioError)) {
                    failure = ioError;
                    break;
                }
                if (r > 0)
                    plain.append(double(io.nsecsElapsed()) / 1e6);
                lineWeights(recs, tubes, suctionKg, liquidKg);
            }
            if (!failure.isEmpty()) {
                out << QStringLiteral("%1 %2 sections: the calculation failed: %3\n").arg(shape).arg(n).arg(failure.simplified());
                ++failures;
                continue;
            }
            const double c = median(calc);
            const double p = median(plain);
            const double best = *std::min_element(calc.begin(), calc.end());
            const double peak = double(peakRssKb()) / 1024.0;
            figures.append({shape, n, c, p > 0 ? c / p : 0.0, c * 1000.0 / double(n), peak});
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12\n")
                       .arg(shape, 5)
                       .arg(n, 8)
                       .arg(project.size(), 7)
                       .arg(depth, 5)
                       .arg(c, 9, 'f', 2)
                       .arg(best, 9, 'f', 2)
                       .arg(p, 8, 'f', 3)
                       .arg(p > 0 ? c / p : 0.0, 7, 'f', 1)
                       .arg(c * 1000.0 / double(n), 10, 'f', 2)
                       .arg(peak, 8, 'f', 1)
                       .arg(suctionKg, 11, 'f', 3)
                       .arg(liquidKg, 10, 'f', 3);
            out.flush();
        }
    }
    if (!peakOfEachSize)
        out << "(peak MB: the peak of the process so far; this system cannot restart the measure for each size)\n";

    // The main program, headless: start to the menu form, the largest project opened.
    ProgramFigures program;
    if (o.program && !largestProject.isEmpty()) {
        // A work file left in the folder would make the program ask to revive it.
        ProjectState clean;
        RefreshAppFolder(clean);
        DeleteWorkFiles(clean);
        QVector<double> start, open, rss;
        const int runs = std::min(o.runs, 5);
        for (int r = 0; r <= runs; ++r) {
            const ProgramFigures f = runProgram(folder, largestProject);
            if (!f.ok) {
                program = f;
                break;
            }
            if (r == 0) // the first start fills the disk caches
                continue;
            start << f.startMs;
            open << f.openMs;
            rss << f.rssMb;
        }
        if (program.error.isEmpty() && !start.isEmpty()) {
            program.ok = true;
            program.startMs = median(start);
            program.openMs = median(open);
            program.rssMb = *std::max_element(rss.begin(), rss.end());
        }
        out << "\nmain program (offscreen, median of " << runs << " starts; " << largest << "-section project):\n";
        if (program.ok)
            out << QStringLiteral("%1 %2 %3\n%4 %5 %6\n")
                       .arg(QStringLiteral("start ms"), 9)
                       .arg(QStringLiteral("open ms"), 9)
                       .arg(QStringLiteral("RSS MB"), 9)
                       .arg(program.startMs, 9, 'f', 1)
                       .arg(program.openMs, 9, 'f', 2)
                       .arg(program.rssMb, 9, 'f', 1);
        else
            out << "  not measured: " << program.error << "\n";
    }

    // The targets, each with its figure (a time that misses says so; the status stays 0).
    auto find = [&](const QString& shape, int n) -> const SizeFigures* {
        for (const SizeFigures& f : figures)
            if (f.shape == shape && f.n == n)
                return &f;
        return nullptr;
    };
    auto line = [&](const QString& what, bool met, const QString& figure) {
        out << QStringLiteral("  %1 %2  %3\n").arg(met ? QStringLiteral("met    ") : QStringLiteral("MISSED "), what.leftJustified(48), figure);
    };
    out << "\ntargets:\n";
    if (const SizeFigures* big = find(QStringLiteral("tree"), 999)) {
        line(QStringLiteral("999 sections sized < 20 ms (median)"), big->calcMs < 20, QStringLiteral("%1 ms").arg(big->calcMs, 0, 'f', 2));
        line(QStringLiteral("999 sections < 2.5 x the plain read-and-rewrite"), big->ratio < 2.5, QStringLiteral("%1 x").arg(big->ratio, 0, 'f', 2));
    }
    // The time of a section no larger in a network of 999 sections than in one of 100, in every
    // shape: nothing grows faster than the number of sections.
    for (const QString& shape : o.shapes)
        if (const SizeFigures* big = find(shape, 999))
            if (const SizeFigures* mid = find(shape, 100))
                line(QStringLiteral("%1: us/section at 999 <= at 100").arg(shape), big->perSectionUs <= mid->perSectionUs,
                     QStringLiteral("%1 <= %2").arg(big->perSectionUs, 0, 'f', 2).arg(mid->perSectionUs, 0, 'f', 2));
    // The comb's routes are the longest: its memory no more than the tree's.
    if (peakOfEachSize)
        if (const SizeFigures* comb = find(QStringLiteral("comb"), 999))
            if (const SizeFigures* tree = find(QStringLiteral("tree"), 999))
                line(QStringLiteral("comb's peak memory <= the tree's (999 sections)"), comb->peakMb <= tree->peakMb,
                     QStringLiteral("%1 <= %2 MB").arg(comb->peakMb, 0, 'f', 1).arg(tree->peakMb, 0, 'f', 1));
    if (program.ok) {
        line(QStringLiteral("start to the menu form < 1 s"), program.startMs < 1000, QStringLiteral("%1 ms").arg(program.startMs, 0, 'f', 1));
        line(QStringLiteral("opening the project < 0.1 s"), program.openMs < 100, QStringLiteral("%1 ms").arg(program.openMs, 0, 'f', 2));
        line(QStringLiteral("resident memory with it open < 100 MB"), program.rssMb < 100, QStringLiteral("%1 MB").arg(program.rssMb, 0, 'f', 1));
    }
    out.flush();
    return failures ? 2 : 0;
}
