// Work files of the program folder removed by name, without regard to case.
#include "engine/calcfiles.h"
#include "engine/enginecontext.h"
#include "engine/textfiles.h"
#include "support/testsupport.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Exact spellings, other spellings, two other spellings of one name, a folder with a
// work file's name and a file that is no work file.
void fillFolder(const TempProgramFolder& folder)
{
    for (const char* name : {"ROADS.@@@", "tmp.@@@", "calcfile", "CalcFile", "TempoRec.tmp", "TEMPOREC.TMP",
                             "KEEP.TXT", "coolers.1x"})
        QVERIFY(folder.write(QLatin1String(name), "x"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("FEEDERS.1")));
}

} // namespace

class TestWorkFiles : public QObject
{
    Q_OBJECT
private slots:
    void removedFromOneListingAsOneByOne()
    {
        const std::initializer_list<const char*> names = {calcfiles::ErrFile, calcfiles::Roads, calcfiles::Tmp,
                                                          calcfiles::CalcFile, calcfiles::TempoRec,
                                                          calcfiles::Coolers1, calcfiles::Feeders1};
        QStringList oneByOne;
        {
            TempProgramFolder folder;
            fillFolder(folder);
            ProjectState st;
            EngineContext ctx(st);
            for (const char* name : names)
                RemoveWorkFile(ctx, name);
            oneByOne = listing(folder.path());
        }
        TempProgramFolder folder;
        fillFolder(folder);
        ProjectState st;
        EngineContext ctx(st);
        RemoveWorkFiles(ctx, names);
        const QStringList left = listing(folder.path());
        QCOMPARE(left, oneByOne);
        // The exact spelling goes first; of two other spellings the first in sorted order.
        QCOMPARE(left, (QStringList{QStringLiteral("FEEDERS.1"), QStringLiteral("KEEP.TXT"),
                                    QStringLiteral("TempoRec.tmp"), QStringLiteral("calcfile"),
                                    QStringLiteral("coolers.1x")}));
    }

    void idrFileReachesDiskInItsLastVersion()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("DATAFILE.IDR"), "old\r\n"));
        ProjectState st;
        st.RefrigerantName = QStringLiteral("R-404A");
        st.NetworkSubCooling = 1.5f;
        EngineContext ctx(st);
        WriteIdrFile(ctx, 0.0f);
        st.NetworkSubCooling = 2.25f;
        st.NetworkPenalty = 0.125f;
        WriteIdrFile(ctx, 7.5f);
        const QByteArray last = ctx.IdrFile;
        QCOMPARE(ParseSeqText(last).value(9).value(1), QStringLiteral("7.5"));

        // Read back from the run's own version, whatever the disk holds meanwhile.
        st.NetworkSubCooling = 0;
        st.RefrigerantName.clear();
        ReadIdrFile(ctx);
        QCOMPARE(st.NetworkSubCooling, 2.25f);
        QCOMPARE(st.NetworkPenalty, 0.125f);
        QCOMPARE(st.RefrigerantName, QStringLiteral("R-404A"));

        // A run that stops leaves the last version on disk.
        ctx.writeStoppedRun();
        QFile f(folder.file(QStringLiteral("DATAFILE.IDR")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), last);
        f.close();

        // The next run making the same file leaves it; a different one replaces it.
        const QString idr = folder.file(QStringLiteral("DATAFILE.IDR"));
        const ino_t before = inodeOf(idr);
        EngineContext again(st);
        WriteIdrFile(again, 7.5f);
        again.writeStoppedRun();
        QCOMPARE(inodeOf(idr), before);
        st.NetworkPenalty = 0.25f;
        WriteIdrFile(again, 7.5f);
        again.writeStoppedRun();
        QVERIFY(inodeOf(idr) != before);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), again.IdrFile);
    }

    void idrFileReadFromDiskWhenTheRunMadeNone()
    {
        TempProgramFolder folder;
        ProjectState st;
        EngineContext ctx(st);
        QVERIFY_THROWS_EXCEPTION(CalcFailure, ReadIdrFile(ctx)); // missing
        QVERIFY(folder.write(QStringLiteral("datafile.idr"), "\"R-134a\",2\r\n"));
        QVERIFY_THROWS_EXCEPTION(CalcFailure, ReadIdrFile(ctx)); // fewer than eleven lines
        QByteArray full = "\"R-134a\",2\r\n";
        for (int i = 2; i <= 11; ++i)
            full += "\"\",1.5,2.5,3.5\r\n";
        QVERIFY(folder.write(QStringLiteral("datafile.idr"), full));
        ReadIdrFile(ctx);
        QCOMPARE(st.RefrigerantName, QStringLiteral("R-134a"));
        QCOMPARE(st.RefrigerantIndex, qint16(2));
        QCOMPARE(st.NetworkPenalty, 1.5f);   // line 11: "", 1.5, 2.5
        QCOMPARE(st.NetworkPresDrop, 2.5f);
    }
};

QTEST_GUILESS_MAIN(TestWorkFiles)
#include "test_workfiles.moc"
