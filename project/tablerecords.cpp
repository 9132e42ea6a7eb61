#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include "platform/savefile.h"
#include "project/recordio.h"

#include <QFile>
#include <QFileInfo>

using namespace recordio;

TubeRecord TubeRecord::fromBytes(const char* p)
{
    TubeRecord r;
    r.PipeType = getText(p, 0, 78);
    r.RecordNumber = getInt(p, 78);
    r.Material = getText(p, 80, 30);
    r.NomiDiameter = getText(p, 110, 12);
    r.OutDiameter = getSingle(p, 122);
    r.Indiameter = getSingle(p, 126);
    r.PipeArea = getSingle(p, 130);
    r.PipeWeight = getSingle(p, 134);
    r.Roughness = getSingle(p, 138);
    r.SpecGrav = getSingle(p, 142);
    return r;
}

QByteArray TubeRecord::toBytes() const
{
    QByteArray b(Size, '\0');
    char* p = b.data();
    putText(p, 0, 78, PipeType);
    putInt(p, 78, RecordNumber);
    putText(p, 80, 30, Material);
    putText(p, 110, 12, NomiDiameter);
    putSingle(p, 122, OutDiameter);
    putSingle(p, 126, Indiameter);
    putSingle(p, 130, PipeArea);
    putSingle(p, 134, PipeWeight);
    putSingle(p, 138, Roughness);
    putSingle(p, 142, SpecGrav);
    return b;
}

RefrigerantRecord RefrigerantRecord::fromBytes(const char* p)
{
    RefrigerantRecord r;
    r.TableTitle = getText(p, 0, 78);
    r.RefKind = getText(p, 78, 7);
    r.RecordID = getInt(p, 85);
    r.SatTemp = getInt(p, 87);
    r.AbsPres = getSingle(p, 89);
    r.GaugePres = getSingle(p, 93);
    r.LiqSpecVol = getSingle(p, 97);
    r.VapSpecVol = getSingle(p, 101);
    r.LiqDensity = getSingle(p, 105);
    r.VapDensity = getSingle(p, 109);
    r.LiqEnthalpy = getSingle(p, 113);
    r.LatentHeat = getSingle(p, 117);
    r.VapEnthalpy = getSingle(p, 121);
    r.LiqEntropy = getSingle(p, 125);
    r.VapEntropy = getSingle(p, 129);
    return r;
}

QByteArray RefrigerantRecord::toBytes() const
{
    QByteArray b(Size, '\0');
    char* p = b.data();
    putText(p, 0, 78, TableTitle);
    putText(p, 78, 7, RefKind);
    putInt(p, 85, RecordID);
    putInt(p, 87, SatTemp);
    putSingle(p, 89, AbsPres);
    putSingle(p, 93, GaugePres);
    putSingle(p, 97, LiqSpecVol);
    putSingle(p, 101, VapSpecVol);
    putSingle(p, 105, LiqDensity);
    putSingle(p, 109, VapDensity);
    putSingle(p, 113, LiqEnthalpy);
    putSingle(p, 117, LatentHeat);
    putSingle(p, 121, VapEnthalpy);
    putSingle(p, 125, LiqEntropy);
    putSingle(p, 129, VapEntropy);
    return b;
}

namespace {

template <typename Rec>
bool readTable(const QString& path, QVector<Rec>& out, QString* error, const char* what)
{
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The %1 \"%2\" cannot be read.").arg(QLatin1String(what), name);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty() || bytes.size() != f.size() || bytes.size() % Rec::Size != 0) {
        if (error)
            *error = QStringLiteral("The %1 \"%2\" is damaged: its length (%3 bytes) is not a whole number of "
                                    "%4-byte records.")
                         .arg(QLatin1String(what), name)
                         .arg(bytes.size())
                         .arg(Rec::Size);
        return false;
    }
    QVector<Rec> recs;
    const int n = int(bytes.size() / Rec::Size);
    recs.reserve(n);
    for (int i = 0; i < n; ++i)
        recs.append(Rec::fromBytes(bytes.constData() + qsizetype(i) * Rec::Size));
    out = std::move(recs);
    return true;
}

template <typename Rec>
bool writeTable(const QString& path, const QVector<Rec>& recs, QString* error)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(recs.size()) * Rec::Size);
    for (const Rec& r : recs)
        bytes.append(r.toBytes());
    return WriteFileAtomically(path, bytes, error);
}

} // namespace

bool ReadTubeTable(const QString& path, QVector<TubeRecord>& out, QString* error)
{
    return readTable(path, out, error, "tube table");
}

bool WriteTubeTable(const QString& path, const QVector<TubeRecord>& recs, QString* error)
{
    return writeTable(path, recs, error);
}

QString TubeTableFileName(int pipeFileNo)
{
    return QStringLiteral("%1.RPT").arg(pipeFileNo, 4, 10, QLatin1Char('0'));
}

bool ReadRefrigerantTable(const QString& path, QVector<RefrigerantRecord>& out, QString* error)
{
    return readTable(path, out, error, "refrigerant table");
}

bool WriteRefrigerantTable(const QString& path, const QVector<RefrigerantRecord>& recs, QString* error)
{
    return writeTable(path, recs, error);
}
