// Whole section files read and written: records that repeat texts of the record before
// them and records that differ from it must both come back byte for byte.
#include "platform/codepage.h"
#include "project/sectionfile.h"
#include "project/sectionrecord.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Four records: the project texts repeated, then a record whose client and line differ,
// one with Greek and an undefined code-page byte, and one equal to the record before.
QByteArray sampleFile()
{
    QVector<SectionRecord> recs;
    SectionRecord r = SectionRecord::blank();
    r.Client = QStringLiteral("Cold Store Ltd");
    r.Thema = QStringLiteral("Room 3");
    r.LineName = QStringLiteral("SUCTION");
    r.PipeType = QStringLiteral("Copper EN 12735-1");
    for (int i = 1; i <= 4; ++i) {
        r.RecordNumber = qint16(i);
        r.SectionName = MakeSectionName(i, i + 1);
        r.Capacity = 1.5f * float(i);
        if (i == 2) {
            r.Client = QStringLiteral("Other client");
            r.LineName = QStringLiteral("LIQUID");
        }
        recs << r;
    }
    QByteArray bytes;
    for (const SectionRecord& s : recs)
        bytes += s.toBytes();
    // Record 3: Greek client, and an undefined code-page byte (0x81) in the theme.
    const QByteArray greek = EncodeCp1253(QStringLiteral("Ψυκτική Α.Ε."));
    std::memcpy(bytes.data() + 2 * SectionRecord::Size + 2, greek.constData(), greek.size());
    bytes[2 * SectionRecord::Size + 53] = char(0x81);
    // Record 4 the same bytes as record 3 apart from its number and name.
    std::memcpy(bytes.data() + 3 * SectionRecord::Size + 2, bytes.constData() + 2 * SectionRecord::Size + 2, 146);
    return bytes;
}

} // namespace

class TestSectionIo : public QObject
{
    Q_OBJECT
private slots:
    void roundTripKeepsEveryByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PRNFILE.TMP"));
        const QByteArray original = sampleFile();
        QVERIFY(writeBytes(path, original));

        QVector<SectionRecord> recs;
        QString err;
        QVERIFY2(ReadSectionFile(path, recs, &err), qPrintable(err));
        QCOMPARE(recs.size(), 4);
        QCOMPARE(recs[0].Client.trimmed(), QStringLiteral("Cold Store Ltd"));
        QCOMPARE(recs[1].Client.trimmed(), QStringLiteral("Other client"));
        QCOMPARE(recs[1].LineName.trimmed(), QStringLiteral("LIQUID"));
        QCOMPARE(recs[2].Client.trimmed(), QStringLiteral("Ψυκτική Α.Ε."));
        QCOMPARE(recs[3].Client, recs[2].Client);
        QCOMPARE(recs[3].Thema, recs[2].Thema);
        QCOMPARE(recs[3].SectionName, MakeSectionName(4, 5));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(recs[i].toBytes(), original.mid(i * SectionRecord::Size, SectionRecord::Size));

        QVERIFY2(WriteSectionFile(path, recs, &err), qPrintable(err));
        QCOMPARE(FileBytes(path), original);
    }

    void changedRecordAloneChanges()
    {
        // A text changed after reading is written for its own record only, even where the
        // records around it held the same text.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PRNFILE.TMP"));
        const QByteArray original = sampleFile();
        QVERIFY(writeBytes(path, original));
        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(path, recs));
        recs[3].Thema = QStringLiteral("Room 4");
        recs[0].LineName = QStringLiteral("LIQUID");
        QVERIFY(WriteSectionFile(path, recs));

        QVector<SectionRecord> back;
        QVERIFY(ReadSectionFile(path, back));
        QCOMPARE(back[3].Thema.trimmed(), QStringLiteral("Room 4"));
        QCOMPARE(back[2].Thema, recs[2].Thema);
        QCOMPARE(back[0].LineName.trimmed(), QStringLiteral("LIQUID"));
        QCOMPARE(back[1].LineName.trimmed(), QStringLiteral("LIQUID"));
        const QByteArray now = FileBytes(path);
        QCOMPARE(now.mid(SectionRecord::Size, 2 * SectionRecord::Size),
                 original.mid(SectionRecord::Size, 2 * SectionRecord::Size));
    }

    void damagedLengthRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PRNFILE.TMP"));
        QVERIFY(writeBytes(path, sampleFile() + "x"));
        QVector<SectionRecord> recs{SectionRecord::blank()};
        QString err;
        QVERIFY(!ReadSectionFile(path, recs, &err));
        QVERIFY(err.contains(QStringLiteral("1881 bytes")));
        QCOMPARE(recs.size(), 1); // left as it was

        QVERIFY(writeBytes(path, QByteArray()));
        QVERIFY(ReadSectionFile(path, recs, &err));
        QVERIFY(recs.isEmpty());
        QVERIFY(!ReadSectionFile(dir.filePath(QStringLiteral("NONE.TMP")), recs, &err));
    }
};

QTEST_GUILESS_MAIN(TestSectionIo)
#include "test_sectionio.moc"
