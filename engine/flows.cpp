#include "engine/flows.h"

#include "engine/calcfiles.h"
#include "engine/calctables.h"
#include "engine/properties.h"
#include "engine/units.h"
#include "platform/appfolder.h"
#include "platform/savefile.h"
#include "project/projectstate.h"
#include "project/workfile.h"

#include <QHash>
#include <QSet>

#include <bit>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool isEndSection(const QStringList& row)
{
    return row.size() >= 4 && !QStringView(row[3]).trimmed().isEmpty() && CalcTextToNumber(row[3]) == 1.0;
}

// The section joined to the compressor or the receiver ends a feed chain.
bool joinsPlant(const QString& sectionName)
{
    const QStringView tail = QStringView(sectionName).right(3).trimmed();
    return tail.compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0
        || tail.compare(QLatin1String("REC"), Qt::CaseInsensitive) == 0;
}

quint32 capacityBits(float capacity)
{
    return std::bit_cast<quint32>(capacity);
}

// The sections of `index` (own and fed numbers, joined to the plant, column 4) and the
// capacities of its end sections read as `last` read them.
template <typename CarriedOf, typename WrittenOf>
bool readAsBefore(const CarriedCapacities& last, const SectionIndexTable& index, const QVector<int>& own,
                  const QVector<int>& feeds, const QVector<bool>& joined, CarriedOf carriedOf, WrittenOf writtenOf)
{
    if (last.Own != own || last.Feeds != feeds || last.Joined != joined)
        return false;
    for (int r = 0; r < int(index.size()); ++r) {
        const QStringList& row = index[r];
        if ((row.size() >= 4) != last.HasFlag[r] || (last.HasFlag[r] && row[3] != last.Flags[r]))
            return false;
        if (last.EndSection[r]
            && (capacityBits(carriedOf(r)) != last.Carried[r] || capacityBits(writtenOf(r)) != last.Written[r]))
            return false;
    }
    return true;
}

} // namespace

namespace {

// SumCarriedCapacities; `lenient`: a feed chain that does not reach section 1 carries its
// capacity into no section, and the others are summed all the same.
bool sumCarried(int kind, SectionIndexTable& index, QVector<CalcRecord>& line, const QVector<CalcRecord>& suction,
                QString* error, CarriedCapacities* last, bool lenient)
{
    const int n = index.size();
    if (line.size() != n)
        return fail(error, QStringLiteral("The section index holds %1 rows for %2 sections.").arg(n).arg(line.size()));
    if (kind == 3 && suction.size() < n)
        return fail(error, QStringLiteral("The liquid line has %1 sections but the suction line %2.")
                               .arg(n)
                               .arg(suction.size()));
    for (const QStringList& row : index)
        if (row.size() < 3)
            return fail(error, QStringLiteral("The section index has a row without a section name."));

    // What each row's name says, read once: its own number, the section it feeds, joined to
    // the plant.
    QVector<int> own(n), feeds(n);
    QVector<bool> joined(n);
    for (int r = 0; r < n; ++r) {
        own[r] = OwnSectionNumber(index[r][2]);
        joined[r] = joinsPlant(index[r][2]);
        feeds[r] = LinkedSectionNumber(index[r][2]);
    }
    // The capacity an end section carries toward section 1, and the one written for it.
    const auto carriedOf = [&](int r) { return line[r].Capacity; };
    const auto writtenOf = [&](int r) { return kind == 3 ? suction[r].Capacity : line[r].Capacity; };
    if (last && readAsBefore(*last, index, own, feeds, joined, carriedOf, writtenOf)) {
        for (int r = 0; r < n; ++r) {
            QStringList& row = index[r];
            while (row.size() < 7)
                row.append(QString());
            row[4] = last->Texts[r];
            line[r].Capacity = last->Capacities[r];
        }
        return true;
    }

    // The row of each own number (the first row carrying it).
    QHash<int, int> rowOf;
    for (int r = 0; r < n; ++r)
        if (!rowOf.contains(own[r]))
            rowOf.insert(own[r], r);

    // An end section, and the row of the section each row feeds (-1 when no row carries it).
    QVector<bool> endSection(n);
    QVector<int> feedsRow(n);
    for (int r = 0; r < n; ++r) {
        endSection[r] = isEndSection(index[r]);
        feedsRow[r] = rowOf.value(feeds[r], -1);
    }

    // Where each row's feed chain ends, found once for every row it passes: kUnknown until
    // then, kOnPath while the chain from the end section being followed passes it (met again:
    // a loop), kReaches for a chain that reaches section 1, kBroken for one that does not.
    // depth: the sections between a row and section 1 along its chain.
    enum : char { kUnknown, kOnPath, kReaches, kBroken };
    QVector<char> state(n, kUnknown);
    QVector<int> depth(n, 0);
    QVector<int> path;
    int deepest = 0;
    for (int r = 0; r < n; ++r) {
        if (!endSection[r] || state[r] == kReaches)
            continue;
        // Follow the chain until it reaches section 1, a row already known, or breaks; the
        // rows passed are then known alike.
        path.clear();
        int at = r;
        char end = kReaches;
        int endDepth = -1; // the depth of the row the chain met, -1 at section 1
        QString broken;
        for (;;) {
            if (state[at] == kReaches) {
                endDepth = depth[at];
                break;
            }
            if (state[at] == kBroken) {
                end = kBroken;
                break;
            }
            if (state[at] == kOnPath) {
                end = kBroken;
                broken = QStringLiteral("The sections from %1 on feed each other in a loop: the capacities cannot be "
                                        "carried.")
                             .arg(index[r][2].trimmed());
                break;
            }
            state[at] = kOnPath;
            path << at;
            if (joined[at]) {
                if (own[at] != 1) {
                    end = kBroken;
                    broken = QStringLiteral("Section %1 is joined to the %2 although it is not section 1.")
                                 .arg(index[at][2].trimmed(),
                                      kind == 3 ? QStringLiteral("receiver") : QStringLiteral("compressor"));
                }
                break;
            }
            const int next = feedsRow[at];
            if (next < 0) {
                end = kBroken;
                broken = QStringLiteral("Section %1 is joined to section %2, which is no section of the line: its "
                                        "capacity cannot be carried.")
                             .arg(index[at][2].trimmed())
                             .arg(feeds[at]);
                break;
            }
            at = next;
        }
        for (int i = int(path.size()) - 1; i >= 0; --i) {
            state[path[i]] = end;
            depth[path[i]] = ++endDepth;
            deepest = std::max(deepest, endDepth);
        }
        if (end == kBroken && !lenient)
            return fail(error, broken);
    }

    // Each section receives what the sections feeding it carry and the capacities of the end
    // sections among them: summed once, the deepest rows first, so that every row has all it
    // receives before it passes it on.
    QVector<int> atDepth(deepest + 2, 0);
    for (int r = 0; r < n; ++r)
        if (state[r] == kReaches)
            ++atDepth[depth[r]];
    for (int d = deepest; d >= 0; --d)
        atDepth[d] += atDepth[d + 1];
    QVector<int> order(atDepth[0]);
    for (int r = n - 1; r >= 0; --r)
        if (state[r] == kReaches)
            order[--atDepth[depth[r]]] = r;
    QVector<double> carried(n, 0.0);
    for (int r : std::as_const(order))
        if (!joined[r])
            carried[feedsRow[r]] += carried[r] + (endSection[r] ? double(carriedOf(r)) : 0.0);

    CarriedCapacities read;
    if (last) {
        read.Own = own;
        read.Feeds = feeds;
        read.Joined = joined;
        read.EndSection = endSection;
        read.HasFlag = QVector<bool>(n);
        read.Carried = read.Written = QVector<quint32>(n, 0);
        read.Flags.reserve(n);
        for (int r = 0; r < n; ++r) {
            read.HasFlag[r] = index[r].size() >= 4;
            read.Flags << index[r].value(3);
            if (endSection[r]) {
                read.Carried[r] = capacityBits(carriedOf(r));
                read.Written[r] = capacityBits(writtenOf(r));
            }
        }
    }
    for (int r = 0; r < n; ++r) {
        QStringList& row = index[r];
        while (row.size() < 7)
            row.append(QString());
        if (endSection[r]) {
            const float capacity = writtenOf(r);
            row[4] = CalcNumberText(capacity);
            line[r].Capacity = capacity;
        } else {
            // The record takes the number of its index text, so that the capacity the
            // flows use and the one the riser sizing reads from column 5 are the same.
            row[4] = CalcNumberText(carried[r]);
            line[r].Capacity = static_cast<float>(CalcTextToNumber(row[4]));
        }
    }
    if (last) {
        read.Texts.reserve(n);
        read.Capacities.reserve(n);
        for (int r = 0; r < n; ++r) {
            read.Texts << index[r][4];
            read.Capacities << line[r].Capacity;
        }
        *last = std::move(read);
    }
    return true;
}

} // namespace

bool SumCarriedCapacities(int kind, SectionIndexTable& index, QVector<CalcRecord>& line,
                          const QVector<CalcRecord>& suction, QString* error, CarriedCapacities* last)
{
    return sumCarried(kind, index, line, suction, error, last, false);
}

QVector<SectionRecord> WithoutResultsAsTheNetworkStands(QVector<SectionRecord> recs)
{
    recs = WithoutResultFigures(std::move(recs));
    QVector<int> suctionAt, liquidAt;
    int dischargeAt = -1;
    for (int p = 0; p < recs.size(); ++p) {
        const QString line = recs[p].LineName.trimmed();
        if (line == QLatin1String("SUCTION"))
            suctionAt << p;
        else if (line == QLatin1String("LIQUID"))
            liquidAt << p;
        else if (line == QLatin1String("DISCHARGE") && dischargeAt < 0)
            dischargeAt = p;
    }
    // The suction line staged as a calculation stages it, capacities as typed.
    SectionIndexTable index;
    QVector<CalcRecord> line;
    for (int r = 0; r < suctionAt.size(); ++r) {
        const SectionRecord& s = recs[suctionAt[r]];
        index << QStringList{QString::number(r + 1), s.LineName, FitText(s.SectionName, 7),
                             s.AeroCooler != 0 ? QStringLiteral("1") : QStringLiteral("0")};
        CalcRecord c;
        c.Capacity = s.Capacity;
        line << c;
    }
    if (line.isEmpty() || !sumCarried(1, index, line, line, nullptr, nullptr, true))
        return recs;
    for (int r = 0; r < suctionAt.size(); ++r)
        if (recs[suctionAt[r]].AeroCooler == 0)
            recs[suctionAt[r]].Capacity = line[r].Capacity;
    // A liquid section carries what the suction section of its row carries.
    for (int r = 0; r < liquidAt.size() && r < line.size(); ++r)
        if (recs[liquidAt[r]].AeroCooler == 0)
            recs[liquidAt[r]].Capacity = line[r].Capacity;
    // The discharge line carries what reaches the compressor through suction section 1.
    if (dischargeAt >= 0 && OwnSectionNumber(recs[suctionAt.first()].SectionName) == 1)
        recs[dischargeAt].Capacity = line.first().Capacity;
    return recs;
}

bool ComputeFlows(ProjectState& st, const CalcTables& tables, const CalcUnits& units, QVector<CalcRecord>& suction,
                  QVector<CalcRecord>& liquid, CalcRecord& discharge, QString* error)
{
    auto stop = [&](const QString& text) {
        st.StatusCode = -1;
        return fail(error, text);
    };
    if (suction.isEmpty())
        return stop(QStringLiteral("The project has no suction sections."));
    if (liquid.size() != suction.size())
        return stop(QStringLiteral("The project has %1 suction sections but %2 liquid sections.")
                        .arg(suction.size())
                        .arg(liquid.size()));
    const int unit = units.SectionUnit ? units.SectionUnit : st.CapacityUnit;
    if (!IsCapacityUnit(unit))
        return stop(CapacityUnitMessage(unit));

    float hV = 0, vV = 0, PE = 0, hL = 0, rhoL = 0, PC = 0;
    QString why;
    if (!GetSaturationProperties(tables.Refrigerant, st, 1, hV, vV, PE, &why)
        || !GetSaturationProperties(tables.Refrigerant, st, 2, hL, rhoL, PC, &why))
        return stop(why);

    const QString table = tables.Refrigerant.FileName;
    if (rhoL <= 0 || PC <= 0 || PE <= 0 || vV <= 0)
        return stop(QStringLiteral("The refrigerant table \"%1\" holds a zero density, specific volume or pressure "
                                   "at the design temperatures.")
                        .arg(table));
    // Mass flow per TR by the energy balance Q / (hV − hL), for every refrigerant
    // (ammonia included).
    const float a = static_cast<float>(double(hV) * 0.4302081851);
    const float b = static_cast<float>(double(hL) * 0.4302081851);
    if (a == b)
        return stop(QStringLiteral("The refrigerant table \"%1\" gives equal vapour and liquid enthalpies.")
                        .arg(table));
    float q = static_cast<float>(200.0 / (double(a) - double(b)));
    q = static_cast<float>(double(q) * 0.45359);

    QVector<CalcRecord> s = suction;
    QVector<CalcRecord> l = liquid;
    for (int r = 0; r < s.size(); ++r) {
        l[r].Capacity = s[r].Capacity;
        double tr = 0;
        CapacityToTr(s[r].Capacity, unit, tr);
        s[r].MassFlow = static_cast<float>(tr * q);
        l[r].MassFlow = static_cast<float>(tr * q);
        s[r].VolumeFlow = static_cast<float>(double(s[r].MassFlow) * 60.0 * vV);
        l[r].VolumeFlow = static_cast<float>(double(l[r].MassFlow) * 60.0 / rhoL);
    }
    const double v1 = s.first().VolumeFlow;
    if (!(v1 > 0))
        return stop(QStringLiteral("The suction line carries no capacity: enter the air-cooler capacities."));

    // Six saturation values of the first suction section, for reference.
    const QString text = QStringLiteral("%1,%2\r\n%3,0\r\n%4,%5\r\n")
                             .arg(QString::number(hV, 'g', 7), QString::number(hL, 'g', 7),
                                  QString::number(vV, 'g', 7), QString::number(PE, 'g', 7),
                                  QString::number(PC, 'g', 7));
    WriteFileAtomicallyIfChanged(AppFile(QStringLiteral("ANAROF.DAT")), text.toLatin1());

    suction = s;
    liquid = l;
    // The discharge line carries what reaches the compressor through suction section 1, and
    // is sized for it: its record takes that capacity, whatever an earlier entry left there.
    discharge.Capacity = s.first().Capacity;
    discharge.VolumeFlow = static_cast<float>(double(PE) / double(PC) * v1 * 1.2);
    st.DischargeRatio = static_cast<float>(v1 / double(discharge.VolumeFlow));
    return true;
}
