#include "reflib/refedits.h"

#include "platform/savefile.h"
#include "platform/tablenumber.h"
#include "reflib/reftables.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

void renumber(QVector<RefrigerantRecord>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i].RecordID = qint16(i + 1);
}

bool loadOrEmpty(const QString& path, QVector<RefrigerantRecord>& rows, QString* error)
{
    if (!QFileInfo::exists(path)) {
        rows.clear();
        return true;
    }
    return LoadRefTable(path, rows, error);
}

QString outOfRange(int position)
{
    return QStringLiteral("Row %1 is not in the table.").arg(position);
}

} // namespace

bool StoreRefRow(const QString& path, int position, RefrigerantRecord row, const QString& refKind, QString* error)
{
    QVector<RefrigerantRecord> rows;
    if (!loadOrEmpty(path, rows, error))
        return false;
    if (position < 1 || position > rows.size() + 1) {
        if (error)
            *error = outOfRange(position);
        return false;
    }
    row.RecordID = qint16(position);
    row.RefKind = refKind;
    if (position == rows.size() + 1)
        rows << row;
    else
        rows[position - 1] = row;
    return SaveRefTable(path, rows, error);
}

QString RefUndoFileName()
{
    return QStringLiteral("KRYONS.UND");
}

bool InsertRefRow(const QString& folder, const QString& path, int position, RefrigerantRecord placeholder,
                  const QString& refKind, PendingRefInsertion& pending, QString* error)
{
    return InsertWithUndo(
        folder, RefUndoFileName(), path,
        [&](const QByteArray&, QByteArray& inserted, QString* why) {
            QVector<RefrigerantRecord> rows;
            if (!LoadRefTable(path, rows, why))
                return false;
            if (position < 1 || position > rows.size() + 1) {
                if (why)
                    *why = outOfRange(position);
                return false;
            }
            placeholder.RefKind = refKind;
            rows.insert(position - 1, placeholder);
            renumber(rows);
            inserted = RefTableBytes(rows);
            return true;
        },
        pending, error);
}

bool CancelRefInsertion(const QString& folder, const QString& path, PendingRefInsertion& pending, QString* error,
                        bool exiting)
{
    return CancelInsertionWithUndo(folder, RefUndoFileName(), path, pending, error,
                                   exiting ? QStringLiteral("Kryons") : QString());
}

void KeepRefInsertion(const QString& folder, PendingRefInsertion& pending)
{
    KeepInsertionWithUndo(folder, RefUndoFileName(), pending);
}

QString RecoverRefInsertion(const QString& folder)
{
    static_assert(qint64(32767) * RefrigerantRecord::Size <= kMaxUndoTableBytes);
    return RecoverPendingInsertion(folder, RefUndoFileName(), QStringLiteral("Kryons"), IsRefrigerantTableName,
                                   QStringLiteral("refrigerant table of Kryons"));
}

bool DeleteRefRow(const QString& path, int position, QString* error)
{
    QVector<RefrigerantRecord> rows;
    if (!LoadRefTable(path, rows, error))
        return false;
    if (position < 1 || position > rows.size()) {
        if (error)
            *error = outOfRange(position);
        return false;
    }
    rows.remove(position - 1);
    renumber(rows);
    return SaveRefTable(path, rows, error);
}

double RoundR6(double x)
{
    return std::floor(x * 1000000.0 + 0.5) / 1000000.0;
}

double RoundStored(double x)
{
    if (!std::isfinite(x) || x == 0 || std::fabs(x) >= 1)
        return RoundR6(x);
    const double scale = std::pow(10.0, 6 - int(std::floor(std::log10(std::fabs(x)))));
    return std::floor(x * scale + 0.5) / scale;
}

double RoundR4(double x)
{
    return std::floor(x * 10000.0 + 0.5) / 10000.0;
}

QVector<RefrigerantRecord> WholeDegreeRows(const QVector<RefrigerantRecord>& in, const QVector<double>& celsius)
{
    QVector<RefrigerantRecord> out;
    auto derive = [](RefrigerantRecord& r) {
        r.GaugePres = float(double(r.AbsPres) - 98.0665);
        r.LatentHeat = r.VapEnthalpy - r.LiqEnthalpy;
    };
    auto at = [&](int j) { return j < celsius.size() ? celsius[j] : double(in[j].SatTemp); };
    for (int j = 0; j < in.size(); ++j) {
        RefrigerantRecord u = in[j];
        derive(u);
        const double tu = at(j);
        if (j > 0) {
            RefrigerantRecord l = in[j - 1];
            derive(l);
            const double tl = at(j - 1);
            // The whole degrees strictly between the two rows' true temperatures.
            for (double d = std::floor(tl) + 1; d < tu; ++d) {
                RefrigerantRecord g = u;
                g.SatTemp = qint16(d);
                auto lin = [&](float RefrigerantRecord::*f) {
                    g.*f = float(RoundR6(double(l.*f) + (d - tl) * (double(u.*f) - double(l.*f)) / (tu - tl)));
                };
                for (auto f : {&RefrigerantRecord::AbsPres, &RefrigerantRecord::LiqSpecVol,
                               &RefrigerantRecord::VapSpecVol, &RefrigerantRecord::LiqDensity,
                               &RefrigerantRecord::VapDensity, &RefrigerantRecord::LiqEnthalpy,
                               &RefrigerantRecord::VapEnthalpy, &RefrigerantRecord::LiqEntropy,
                               &RefrigerantRecord::VapEntropy})
                    lin(f);
                // The volumes as the inverses of the densities on their lines: two straight
                // lines would make a pair whose product strays from 1 across a wide gap.
                g.LiqSpecVol = float(RoundStored(1.0 / double(g.LiqDensity)));
                g.VapSpecVol = float(RoundStored(1.0 / double(g.VapDensity)));
                g.GaugePres = float(RoundR6(double(g.AbsPres) - 98.0665));
                g.LatentHeat = float(RoundR6(double(g.VapEnthalpy) - double(g.LiqEnthalpy)));
                out << g;
            }
        }
        // A row typed at a whole degree is kept; one between two degrees only gives the degrees
        // around it their values.
        if (tu == std::floor(tu)) {
            u.SatTemp = qint16(tu);
            out << u;
        }
    }
    renumber(out);
    return out;
}

QVector<RefrigerantRecord> OneDegreeRows(const QVector<RefrigerantRecord>& in)
{
    return WholeDegreeRows(in, {});
}

bool BuildOneDegreeTable(const QString& path, QString* error)
{
    QVector<RefrigerantRecord> rows;
    if (!LoadRefTable(path, rows, error))
        return false;
    return SaveRefTable(path, OneDegreeRows(rows), error);
}
