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

} // namespace

QStringList CheckSuctionNetwork(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    QStringList faults;
    auto fault = [&](const QString& text) {
        st.StatusCode = -1;
        faults << ErrorLine(text);
    };

    const int s = int(ctx.Sdr.size());
    st.SectionCount = qint16(s);
    ResetIndexTable(ctx.Index, s);

    if (s == 0) {
        fault(QStringLiteral(" There are NO Suction Sections in the Network ! "));
    } else {
        for (int r = 1; r <= s && r <= ctx.Sdx.size(); ++r) {
            const IndexLine& l = ctx.Sdx[r - 1];
            IndexCell(ctx.Index, r, 1) = l.Number;
            IndexCell(ctx.Index, r, 2) = l.LineName;
            IndexCell(ctx.Index, r, 3) = l.SectionName;
            IndexCell(ctx.Index, r, 4) = l.Flag;
        }
    }

    if (s > 1) {
        const SectionIndexTable& t = ctx.Index;
        // Own and fed numbers of every row, read once.
        QVector<int> own(s + 1), linked(s + 1);
        QVector<double> flag(s + 1);
        QHash<int, int> feeders; // number -> how many rows feed it
        for (int r = 1; r <= s; ++r) {
            own[r] = IndexOwnNumber(t, r);
            linked[r] = IndexLinkedNumber(t, r);
            flag[r] = EngineTextToNumber(IndexCell(t, r, 4));
            feeders[linked[r]] += 1;
        }

        // Sections without an air cooler must be fed by two or more sections.
        for (int j = 1; j <= s; ++j) {
            if (flag[j] != 0)
                continue;
            const int n = EngineTextToInt(IndexCell(t, j, 1));
            const int count = feeders.value(n, 0);
            if (count == 0)
                fault(QStringLiteral(" Section \u039D\u03BF : ") + num(n) + QStringLiteral(" does NOT < feed > any Section ! "));
            else if (count == 1)
                fault(QStringLiteral(" Section No : ") + num(n) + QStringLiteral(" < feeds > ONLY ONE Section ! "));
        }

        // The sections must stand at the records of their own numbers.
        QHash<int, int> rowOf;
        bool numbersSound = true;
        for (int r = 1; r <= s; ++r) {
            if (own[r] != r) {
                numbersSound = false;
                fault(QStringLiteral(" Section No : ") + num(own[r]) + QStringLiteral(" stands at Record No : ") + num(r)
                      + QStringLiteral(" ! "));
            }
            if (!rowOf.contains(own[r]))
                rowOf.insert(own[r], r);
        }

        // Section 1 feeds the compressor and has no air cooler; no other section feeds the compressor.
        const QString firstLink = IndexCell(t, 1, 3).right(3).trimmed();
        if (firstLink != QLatin1String("COM") && linked[1] != 0)
            fault(QStringLiteral(" Section No : 1 must < feed > the Compressor (COM) ! "));
        if (flag[1] != 0)
            fault(QStringLiteral(" Section No : 1 can NOT be an Air-Cooler Section ! "));

        // Every fed number must be a section.
        QVector<bool> broken(s + 1, false);
        for (int r = 2; r <= s; ++r) {
            if (linked[r] == 0) {
                broken[r] = true;
                fault(QStringLiteral(" Section No : ") + num(own[r])
                      + QStringLiteral(" can NOT < feed > the Compressor (COM) ! "));
            } else if (!rowOf.contains(linked[r]) || linked[r] == own[r]) {
                broken[r] = true;
                fault(QStringLiteral(" Section No : ") + num(own[r])
                      + QStringLiteral(" < feeds > NOT existing Section : ") + IndexCell(t, r, 3).right(3).trimmed()
                      + QStringLiteral(" ! "));
            }
        }

        // No loop of sections feeding each other.
        if (numbersSound) {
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
                    r = linked[r];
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
                    fault(QStringLiteral(" Section No : ") + num(r) + QStringLiteral(" is in a LOOP of Sections ! "));
        }

        // An air-cooler section is an end of the network: no section feeds it.
        QHash<int, int> firstFeeder; // number -> own number of the first row feeding it
        for (int k = 1; k <= s; ++k)
            if (!firstFeeder.contains(linked[k]))
                firstFeeder.insert(linked[k], k);
        for (int r = 2; r <= s; ++r) {
            if (flag[r] == 0)
                continue;
            const int k = firstFeeder.value(own[r], 0);
            if (k != 0 && k != r)
                fault(QStringLiteral(" Air-Cooler Section No : ") + num(own[r]) + QStringLiteral(" is < fed > by Section : ")
                      + num(own[k]) + QStringLiteral(" ! "));
        }
    }

    // The other lines mirror the suction line.
    int discharge = 0;
    for (const SectionRecord& r : ctx.Work)
        if (r.LineName.trimmed() == QLatin1String("DISCHARGE"))
            ++discharge;
    if (s > 0 && discharge != 1)
        fault(QStringLiteral(" There must be ONE Discharge Section ! "));
    if (s > 0 && ctx.Ldr.size() != s)
        fault(QStringLiteral(" Liquid Sections are NOT as many as Suction Sections ! "));

    // The results go back into the work file by position (suction sections, the discharge
    // section, liquid sections) and each liquid section is paired by position with its
    // suction section: a record of another line name, or one out of that order, would have
    // another section's results and entered data mixed into it.
    if (s > 0) {
        int phase = 1;
        bool ordered = true;
        for (const SectionRecord& r : ctx.Work) {
            const QString kind = r.LineName.trimmed();
            const int k = kind == QLatin1String("SUCTION") ? 1
                : kind == QLatin1String("DISCHARGE")       ? 2
                : kind == QLatin1String("LIQUID")          ? 3
                                                           : 0;
            if (k == 0 || k < phase) {
                ordered = false;
                break;
            }
            phase = k;
        }
        if (!ordered)
            fault(QStringLiteral(" Sections are NOT in the order Suction, Discharge, Liquid ! "));
    }

    if (!faults.isEmpty()) {
        QByteArray data;
        for (const QString& f : faults)
            data += SeqLine().text(f).bytes();
        QFile file(ctx.path(QLatin1String(calcfiles::ErrFile)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(data) != data.size() || !file.flush())
            ThrowCalcFailure(QStringLiteral("The error list ERRFILE.@@@ cannot be written."));
    }
    return faults;
}
