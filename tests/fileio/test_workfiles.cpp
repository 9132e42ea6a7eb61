// Work files of the program folder removed by name, without regard to case.
#include "engine/calcfiles.h"
#include "engine/enginecontext.h"
#include "support/testsupport.h"

#include <QDir>
#include <QtTest>

namespace {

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
};

QTEST_GUILESS_MAIN(TestWorkFiles)
#include "test_workfiles.moc"
