#include "engine/networkcheck.h"

#include "engine/textfiles.h"
#include "platform/codepage.h"

#include <QFile>
#include <QSet>

QString ErrorLine(const QString& message)
{
    if (message.size() >= 60)
        return message.left(60);
    return message + QString(60 - message.size(), QLatin1Char(' '));
}

namespace {

QString num(int n)
{
    return QString::number(n);
}

// The faults found so far, one 60-character line each; every fault leaves StatusCode -1.
class FaultList {
public:
    explicit FaultList(ProjectState& st)
        : m_st(st)
    {
    }
    void add(const QString& text)
    {
        m_st.StatusCode = -1;
        m_lines << ErrorLine(text);
    }
    const QStringList& lines() const { return m_lines; }

private:
    ProjectState& m_st;
    QStringList m_lines;
};

// The feed links of the suction sections, read once from the index table. Row r (1-based):
// its own number, the number it feeds (0 for the compressor) and its air-cooler flag;
// for every number, how many rows feed it; the own numbers that stand in the line.
struct FeedLinks {
    int Rows = 0;
    QVector<int> Own, Linked;
    QVector<double> Flag;
    QHash<int, int> Feeders;
    QSet<int> Numbers;
};

FeedLinks ReadFeedLinks(const SectionIndexTable& t, int s)
{
    FeedLinks links;
    links.Rows = s;
    links.Own.resize(s + 1);
    links.Linked.resize(s + 1);
    links.Flag.resize(s + 1);
    for (int r = 1; r <= s; ++r) {
        links.Own[r] = IndexOwnNumber(t, r);
        links.Linked[r] = IndexLinkedNumber(t, r);
        links.Flag[r] = EngineTextToNumber(IndexCell(t, r, 4));
        links.Feeders[links.Linked[r]] += 1;
        links.Numbers.insert(links.Own[r]);
    }
    return links;
}

// A network to size has at least one suction section.
void CheckThereAreSuctionSections(int s, FaultList& faults)
{
    if (s == 0)
        faults.add(QStringLiteral(" There are NO Suction Sections in the Network ! "));
}

// The index table holds the suction index, one row per suction section.
void FillIndexTable(EngineContext& ctx, int s)
{
    for (int r = 1; r <= s && r <= ctx.Sdx.size(); ++r) {
        const IndexLine& l = ctx.Sdx[r - 1];
        IndexCell(ctx.Index, r, 1) = l.Number;
        IndexCell(ctx.Index, r, 2) = l.LineName;
        IndexCell(ctx.Index, r, 3) = l.SectionName;
        IndexCell(ctx.Index, r, 4) = l.Flag;
    }
}

// A section without an air cooler is a junction: two or more sections must feed it.
void CheckJunctionsAreFedTwice(const SectionIndexTable& t, const FeedLinks& links, FaultList& faults)
{
    for (int j = 1; j <= links.Rows; ++j) {
        if (links.Flag[j] != 0)
            continue;
        const int n = EngineTextToInt(IndexCell(t, j, 1));
        const int count = links.Feeders.value(n, 0);
        if (count == 0)
            faults.add(QStringLiteral(" Section \u039D\u03BF : ") + num(n) + QStringLiteral(" does NOT < feed > any Section ! "));
        else if (count == 1)
            faults.add(QStringLiteral(" Section No : ") + num(n) + QStringLiteral(" < feeds > ONLY ONE Section ! "));
    }
}

// Every section stands at the record of its own number; false when one does not (the
// loop check then has no sound numbers to follow).
bool CheckSectionsStandAtTheirNumbers(const FeedLinks& links, FaultList& faults)
{
    bool sound = true;
    for (int r = 1; r <= links.Rows; ++r) {
        if (links.Own[r] != r) {
            sound = false;
            faults.add(QStringLiteral(" Section No : ") + num(links.Own[r]) + QStringLiteral(" stands at Record No : ")
                       + num(r) + QStringLiteral(" ! "));
        }
    }
    return sound;
}

// Section 1 feeds the compressor and has no air cooler.
void CheckFirstSectionFeedsCompressor(const SectionIndexTable& t, const FeedLinks& links, FaultList& faults)
{
    const QString firstLink = IndexCell(t, 1, 3).right(3).trimmed();
    if (firstLink != QLatin1String("COM") && links.Linked[1] != 0)
        faults.add(QStringLiteral(" Section No : 1 must < feed > the Compressor (COM) ! "));
    if (links.Flag[1] != 0)
        faults.add(QStringLiteral(" Section No : 1 can NOT be an Air-Cooler Section ! "));
}

// Every other section feeds a section of the line, not the compressor and not itself.
// Answers, per row, whether its link is broken.
QVector<bool> CheckFedSectionsExist(const SectionIndexTable& t, const FeedLinks& links, FaultList& faults)
{
    QVector<bool> broken(links.Rows + 1, false);
    for (int r = 2; r <= links.Rows; ++r) {
        if (links.Linked[r] == 0) {
            broken[r] = true;
            faults.add(QStringLiteral(" Section No : ") + num(links.Own[r])
                       + QStringLiteral(" can NOT < feed > the Compressor (COM) ! "));
        } else if (!links.Numbers.contains(links.Linked[r]) || links.Linked[r] == links.Own[r]) {
            broken[r] = true;
            faults.add(QStringLiteral(" Section No : ") + num(links.Own[r])
                       + QStringLiteral(" < feeds > NOT existing Section : ") + IndexCell(t, r, 3).right(3).trimmed()
                       + QStringLiteral(" ! "));
        }
    }
    return broken;
}

// No sections feed each other in a loop: each chain of links is followed from its start
// until it reaches the compressor, a broken link or a section already followed.
void CheckNoLoops(const FeedLinks& links, const QVector<bool>& broken, FaultList& faults)
{
    const int s = links.Rows;
    QVector<int> state(s + 1, 0); // 0 new, 1 on the current path, 2 done
    QSet<int> inLoop;
    for (int r0 = 2; r0 <= s; ++r0) {
        if (state[r0] != 0)
            continue;
        QVector<int> path;
        int r = r0;
        while (r >= 2 && r <= s && state[r] == 0 && !broken[r]) {
            state[r] = 1;
            path << r;
            r = links.Linked[r];
        }
        if (r >= 2 && r <= s && state[r] == 1) {
            // r is on the current path: everything from r on is a loop.
            bool on = false;
            for (int p : path) {
                if (p == r)
                    on = true;
                if (on)
                    inLoop.insert(p);
            }
        }
        for (int p : path)
            state[p] = 2;
    }
    for (int r = 2; r <= s; ++r)
        if (inLoop.contains(r))
            faults.add(QStringLiteral(" Section No : ") + num(r) + QStringLiteral(" is in a LOOP of Sections ! "));
}

// An air-cooler section is an end of the network: no section feeds it.
void CheckAirCoolersAreEnds(const FeedLinks& links, FaultList& faults)
{
    const int s = links.Rows;
    QHash<int, int> firstFeeder; // number -> row of the first section feeding it
    for (int k = 1; k <= s; ++k)
        if (!firstFeeder.contains(links.Linked[k]))
            firstFeeder.insert(links.Linked[k], k);
    for (int r = 2; r <= s; ++r) {
        if (links.Flag[r] == 0)
            continue;
        const int k = firstFeeder.value(links.Own[r], 0);
        if (k != 0 && k != r)
            faults.add(QStringLiteral(" Air-Cooler Section No : ") + num(links.Own[r])
                       + QStringLiteral(" is < fed > by Section : ") + num(links.Own[k]) + QStringLiteral(" ! "));
    }
}

// The feed links of a suction line of two or more sections, rule by rule.
void CheckFeedLinks(const SectionIndexTable& t, int s, FaultList& faults)
{
    const FeedLinks links = ReadFeedLinks(t, s);
    CheckJunctionsAreFedTwice(t, links, faults);
    const bool numbersSound = CheckSectionsStandAtTheirNumbers(links, faults);
    CheckFirstSectionFeedsCompressor(t, links, faults);
    const QVector<bool> broken = CheckFedSectionsExist(t, links, faults);
    if (numbersSound)
        CheckNoLoops(links, broken, faults);
    CheckAirCoolersAreEnds(links, faults);
}

// The discharge line is one section.
void CheckOneDischargeSection(const QVector<SectionRecord>& work, FaultList& faults)
{
    int discharge = 0;
    for (const SectionRecord& r : work)
        if (QStringView(r.LineName).trimmed() == QLatin1String("DISCHARGE"))
            ++discharge;
    if (discharge != 1)
        faults.add(QStringLiteral(" There must be ONE Discharge Section ! "));
}

// The liquid line mirrors the suction line, section for section.
void CheckLiquidMirrorsSuction(const EngineContext& ctx, int s, FaultList& faults)
{
    if (ctx.Ldr.size() != s)
        faults.add(QStringLiteral(" Liquid Sections are NOT as many as Suction Sections ! "));
}

// The results go back into the work file by position (suction sections, the discharge
// section, liquid sections) and each liquid section is paired by position with its
// suction section: a record of another line name, or one out of that order, would have
// another section's results and entered data mixed into it.
void CheckLineOrder(const QVector<SectionRecord>& work, FaultList& faults)
{
    int phase = 1;
    for (const SectionRecord& r : work) {
        const QStringView kind = QStringView(r.LineName).trimmed();
        const int k = kind == QLatin1String("SUCTION") ? 1
            : kind == QLatin1String("DISCHARGE")       ? 2
            : kind == QLatin1String("LIQUID")          ? 3
                                                       : 0;
        if (k == 0 || k < phase) {
            faults.add(QStringLiteral(" Sections are NOT in the order Suction, Discharge, Liquid ! "));
            return;
        }
        phase = k;
    }
}

// Each fault goes to the error list "ERRFILE.@@@" as one quoted line.
void AppendToErrorFile(const EngineContext& ctx, const QStringList& faults)
{
    QByteArray data;
    for (const QString& f : faults)
        data += SeqLine().text(f).bytes();
    QFile file(ctx.path(QLatin1String(calcfiles::ErrFile)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(data) != data.size() || !file.flush())
        ThrowCalcFailure(QStringLiteral("The error list ERRFILE.@@@ cannot be written."));
}

} // namespace

QStringList CheckSuctionNetwork(EngineContext& ctx)
{
    FaultList faults(ctx.St);
    const int s = int(ctx.Sdr.size());
    ctx.St.SectionCount = qint16(s);
    ResetIndexTable(ctx.Index, s);

    CheckThereAreSuctionSections(s, faults);
    FillIndexTable(ctx, s);
    if (s > 1)
        CheckFeedLinks(ctx.Index, s, faults);
    if (s > 0) {
        CheckOneDischargeSection(ctx.Work, faults);
        CheckLiquidMirrorsSuction(ctx, s, faults);
        CheckLineOrder(ctx.Work, faults);
    }

    if (!faults.lines().isEmpty())
        AppendToErrorFile(ctx, faults.lines());
    return faults.lines();
}
