#include "reflib/refedits.h"

#include "platform/savefile.h"
#include "reflib/reftables.h"
#include "platform/regularfile.h"

#include <QCryptographicHash>
#include <QDir>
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

QByteArray readAll(const QString& path, bool* ok)
{
    RegularFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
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
    bool ok = false;
    const QByteArray before = readAll(path, &ok);
    QVector<RefrigerantRecord> rows;
    if (!ok || !LoadRefTable(path, rows, error)) {
        if (error && error->isEmpty())
            *error = QStringLiteral("The refrigerant table cannot be read.");
        return false;
    }
    if (position < 1 || position > rows.size() + 1) {
        if (error)
            *error = outOfRange(position);
        return false;
    }
    if (!WriteFileAtomically(QDir(folder).filePath(RefUndoFileName()), before, error))
        return false;
    placeholder.RefKind = refKind;
    rows.insert(position - 1, placeholder);
    renumber(rows);
    if (!SaveRefTable(path, rows, error)) {
        QFile::remove(QDir(folder).filePath(RefUndoFileName()));
        return false;
    }
    pending.TablePath = path;
    pending.UndoDigest = QCryptographicHash::hash(before, QCryptographicHash::Sha256);
    return true;
}

bool CancelRefInsertion(const QString& folder, const QString& path, PendingRefInsertion& pending, QString* error)
{
    const QString undo = QDir(folder).filePath(RefUndoFileName());
    bool ok = false;
    const QByteArray bytes = readAll(undo, &ok);
    if (!pending.isPending() || pending.TablePath != path || !ok ||
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) != pending.UndoDigest) {
        if (error)
            *error = QStringLiteral("The insertion cannot be taken back: its copy of the table is missing.");
        return false;
    }
    if (!WriteFileAtomically(path, bytes, error))
        return false;
    QFile::remove(undo);
    pending = PendingRefInsertion();
    return true;
}

void KeepRefInsertion(const QString& folder, PendingRefInsertion& pending)
{
    QFile::remove(QDir(folder).filePath(RefUndoFileName()));
    pending = PendingRefInsertion();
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
    if (!std::isfinite(x) || x == 0 || std::fabs(x) >= 0.1)
        return RoundR6(x);
    const double scale = std::pow(10.0, 6 - int(std::floor(std::log10(std::fabs(x)))));
    return std::floor(x * scale + 0.5) / scale;
}

double RoundR4(double x)
{
    return std::floor(x * 10000.0 + 0.5) / 10000.0;
}

QVector<RefrigerantRecord> OneDegreeRows(const QVector<RefrigerantRecord>& in)
{
    QVector<RefrigerantRecord> out;
    auto derive = [](RefrigerantRecord& r) {
        r.GaugePres = float(double(r.AbsPres) - 98.0665);
        r.LatentHeat = r.VapEnthalpy - r.LiqEnthalpy;
    };
    for (int j = 0; j < in.size(); ++j) {
        RefrigerantRecord u = in[j];
        derive(u);
        if (j > 0) {
            RefrigerantRecord l = in[j - 1];
            derive(l);
            const int gap = int(u.SatTemp) - int(l.SatTemp);
            for (int m = 1; m < gap; ++m) {
                RefrigerantRecord g = u;
                g.SatTemp = qint16(l.SatTemp + m);
                auto lin = [&](float RefrigerantRecord::*f) {
                    g.*f = float(RoundR6(double(l.*f) + m * (double(u.*f) - double(l.*f)) / gap));
                };
                for (auto f : {&RefrigerantRecord::AbsPres, &RefrigerantRecord::LiqSpecVol,
                               &RefrigerantRecord::VapSpecVol, &RefrigerantRecord::LiqDensity,
                               &RefrigerantRecord::VapDensity, &RefrigerantRecord::LiqEnthalpy,
                               &RefrigerantRecord::VapEnthalpy, &RefrigerantRecord::LiqEntropy,
                               &RefrigerantRecord::VapEntropy})
                    lin(f);
                g.GaugePres = float(RoundR6(double(g.AbsPres) - 98.0665));
                g.LatentHeat = float(RoundR6(double(g.VapEnthalpy) - double(g.LiqEnthalpy)));
                out << g;
            }
        }
        out << u;
    }
    renumber(out);
    return out;
}

bool BuildOneDegreeTable(const QString& path, QString* error)
{
    QVector<RefrigerantRecord> rows;
    if (!LoadRefTable(path, rows, error))
        return false;
    return SaveRefTable(path, OneDegreeRows(rows), error);
}
