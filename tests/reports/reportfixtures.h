#pragma once
// Fixtures of the report tests: a recording sheet and small projects of S suction sections.
#include "printing/sheet/reportsheet.h"
#include "project/sectionrecord.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QVector>

// Records every write and page copy; the last value written into a cell is its value.
class RecordingSheet : public ReportSheet
{
public:
    explicit RecordingSheet(int rows) : m_rows(rows) {}
    int rowsPerPage() const override { return m_rows; }
    void setText(int row, int col, const QString& text) override { put(row, col, text); }
    void setNumber(int row, int col, double value) override { put(row, col, value); }
    void clearCell(int row, int col) override { cells.remove({row, col}); }
    void copyFirstPageTo(int k) override { copies << k; }

    QVariant at(int page, int row, int col) const { return cells.value({(page - 1) * m_rows + row, col}); }
    int pages() const { return int(copies.size()) + 1; }
    // The page and the row within it of the section row of `name` (column 2, written with
    // the apostrophe that keeps it text).
    QPair<int, int> whereIs(const QString& name) const
    {
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it.key().second == 2 && it.value().toString() == QLatin1Char('\'') + name)
                return {(it.key().first - 1) / m_rows + 1, (it.key().first - 1) % m_rows + 1};
        return {0, 0};
    }

    QHash<QPair<int, int>, QVariant> cells;
    QList<int> copies;
    int writes = 0;

private:
    void put(int row, int col, const QVariant& v)
    {
        cells.insert({row, col}, v);
        ++writes;
    }
    int m_rows;
};

// A project of S suction sections, the discharge section and S liquid sections, as the
// work file holds it. Section i of a kind has length i + 0.25 and i corners of 90°; the
// sections with an even number have a riser of i / 2 m with 2 riser check valves.
inline QVector<SectionRecord> MakeProject(int s)
{
    QVector<SectionRecord> recs;
    const int n = 2 * s + 1;
    for (int r = 1; r <= n; ++r) {
        SectionRecord rec = SectionRecord::blank();
        rec.RecordNumber = qint16(r);
        rec.Thema = QStringLiteral("  Cold store Αθήνα  ");
        rec.RefKind = QStringLiteral("R404A  ");
        rec.PipeType = QStringLiteral(" COPPER TUBE TYPE L ");
        rec.EvapTemp = -10;
        rec.CondTemp = 40;
        rec.TotalCapacity = 12345.6f;
        rec.DesignDrop = 1.2f;
        rec.UnitsC = 3;
        rec.GradEv = rec.GradCon = rec.GradDrop = 1;
        int i = r;
        if (r <= s) {
            rec.LineName = QStringLiteral("SUCTION");
        } else if (r == s + 1) {
            rec.LineName = QStringLiteral("DISCHARGE");
            i = 1;
        } else {
            rec.LineName = QStringLiteral("LIQUID");
            i = r - s - 1;
        }
        const QString kind = rec.LineName.left(1);
        rec.SectionName = QStringLiteral("%1%2").arg(kind).arg(i, 3, 10, QLatin1Char('0'));
        rec.Length = float(i + 0.25);
        rec.Corners90 = qint16(i);
        rec.ElbowsRadiusM = 4;
        rec.ElbowsRadiusL = 3;
        rec.Othermm = 150;
        rec.OtherEquim = 2;
        if (i % 2 == 0) {
            rec.RiserLength = float(i / 2.0);
            rec.RCheckValve = 2;
        }
        recs << rec;
    }
    return recs;
}
