#include "engine/calcrecord.h"

#include "engine/textfiles.h"
#include "project/recordio.h"

#include <QFile>

using namespace recordio;

namespace {

int leadingNumber(QStringView text)
{
    // The whole number a three-character part of a section name holds; 0 for "COM",
    // "REC", blanks or anything that is not a number.
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    int i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return 0;
    double v = 0;
    for (; i < text.size() && text[i].isDigit(); ++i)
        v = v * 10 + text[i].digitValue();
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < text.size() && text[i].isDigit(); ++i, scale /= 10)
            v += text[i].digitValue() * scale;
    }
    if (i != text.size())
        return 0;
    return int(negative ? -(v + 0.5) : v + 0.5);
}

} // namespace

CalcRecord CalcRecord::blank()
{
    CalcRecord r;
    r.LineName = QString(9, QLatin1Char(' '));
    r.SectionName = QString(7, QLatin1Char(' '));
    r.RiserNomiDiameter = QString(12, QLatin1Char(' '));
    r.NomiDiameter = QString(12, QLatin1Char(' '));
    return r;
}

CalcRecord CalcRecord::fromBytes(const char* p)
{
    CalcRecord r;
    r.RecordNumber = getInt(p, 0);
    r.LineName = getText(p, 2, 9);
    r.SectionName = getText(p, 11, 7);
    r.Capacity = getSingle(p, 18);
    r.Length = getSingle(p, 22);
    r.RiserLength = getSingle(p, 26);
    r.MassFlow = getSingle(p, 30);
    r.VolumeFlow = getSingle(p, 34);
    for (int i = 0; i < 12; ++i)
        r.fitting(i) = getInt(p, 38 + 2 * i);
    r.RiserNomiDiameter = getText(p, 62, 12);
    r.RiserInDiameter = getSingle(p, 74);
    r.NomiDiameter = getText(p, 78, 12);
    r.OutDiameter = getSingle(p, 90);
    r.Indiameter = getSingle(p, 94);
    r.PipeArea = getSingle(p, 98);
    r.PipeWeight = getSingle(p, 102);
    r.Roughness = getSingle(p, 106);
    r.Velocity = getSingle(p, 110);
    r.Reynolds = getSingle(p, 114);
    r.LamdaCoef = getSingle(p, 118);
    r.RCoef = getSingle(p, 122);
    r.PresDrop = getSingle(p, 126);
    r.AvaiTemp = getSingle(p, 130);
    r.KryonWeight = getSingle(p, 134);
    r.AeroCooler = getInt(p, 138);
    return r;
}

QByteArray CalcRecord::toBytes() const
{
    QByteArray b(Size, '\0');
    char* p = b.data();
    putInt(p, 0, RecordNumber);
    putText(p, 2, 9, LineName);
    putText(p, 11, 7, SectionName);
    putSingle(p, 18, Capacity);
    putSingle(p, 22, Length);
    putSingle(p, 26, RiserLength);
    putSingle(p, 30, MassFlow);
    putSingle(p, 34, VolumeFlow);
    for (int i = 0; i < 12; ++i)
        putInt(p, 38 + 2 * i, fitting(i));
    putText(p, 62, 12, RiserNomiDiameter);
    putSingle(p, 74, RiserInDiameter);
    putText(p, 78, 12, NomiDiameter);
    putSingle(p, 90, OutDiameter);
    putSingle(p, 94, Indiameter);
    putSingle(p, 98, PipeArea);
    putSingle(p, 102, PipeWeight);
    putSingle(p, 106, Roughness);
    putSingle(p, 110, Velocity);
    putSingle(p, 114, Reynolds);
    putSingle(p, 118, LamdaCoef);
    putSingle(p, 122, RCoef);
    putSingle(p, 126, PresDrop);
    putSingle(p, 130, AvaiTemp);
    putSingle(p, 134, KryonWeight);
    putInt(p, 138, AeroCooler);
    return b;
}

qint16& CalcRecord::fitting(int i)
{
    switch (i) {
    case 0: return Corners90;
    case 1: return Corners45;
    case 2: return ElbowsRadiusL;
    case 3: return ElbowsRadiusM;
    case 4: return TeeOnRun;
    case 5: return TeeOnRun12;
    case 6: return TeeOnRun14;
    case 7: return TeeThrough;
    case 8: return GlobeValve;
    case 9: return CheckValve;
    case 10: return Othermm;
    default: return OtherEquim;
    }
}

qint16 CalcRecord::fitting(int i) const
{
    return const_cast<CalcRecord*>(this)->fitting(i);
}

int CalcRecord::ownNumber() const
{
    return leadingNumber(QStringView(SectionName).left(3));
}

int CalcRecord::linkedNumber() const
{
    return leadingNumber(QStringView(SectionName).right(3));
}

bool ReadCalcFile(const QString& path, QVector<CalcRecord>& out, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file %1 cannot be read.").arg(path);
        return false;
    }
    const QByteArray all = f.readAll();
    if (all.size() % CalcRecord::Size != 0) {
        if (error)
            *error = QStringLiteral("The file %1 is damaged (its length is not a whole number of records).").arg(path);
        return false;
    }
    QVector<CalcRecord> recs;
    recs.reserve(all.size() / CalcRecord::Size);
    for (int off = 0; off < all.size(); off += CalcRecord::Size)
        recs.append(CalcRecord::fromBytes(all.constData() + off));
    out = recs;
    return true;
}

bool WriteCalcFile(const QString& path, const QVector<CalcRecord>& recs, QString* error)
{
    QByteArray all;
    all.reserve(recs.size() * CalcRecord::Size);
    for (const CalcRecord& r : recs)
        all.append(r.toBytes());
    return WriteScratchFile(path, all, error);
}
