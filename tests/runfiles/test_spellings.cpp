// The spellings of the program folder's files over one run: listed once, kept true as
// the run removes and makes files.
#include "engine/calcfiles.h"
#include "engine/enginecontext.h"
#include "support/testsupport.h"

#include <QDir>
#include <QtTest>

class TestSpellings : public QObject
{
    Q_OBJECT
private slots:
    void spellingsFollowTheRun()
    {
        TempProgramFolder folder;
        for (const char* name : {"ROADS.@@@", "tmp.@@@", "Tmp.@@@"})
            QVERIFY(folder.write(QLatin1String(name), "x"));
        ProjectState st;
        EngineContext ctx(st);

        QCOMPARE(ctx.existingSpelling(QStringLiteral("ROADS.@@@")), QStringLiteral("ROADS.@@@"));
        QCOMPARE(ctx.existingSpelling(QStringLiteral("ERRFILE.@@@")), QString());
        // Of two other spellings the first in sorted order, then the next once it is gone.
        QCOMPARE(ctx.existingSpelling(QStringLiteral("TMP.@@@")), QStringLiteral("Tmp.@@@"));
        RemoveWorkFiles(ctx, {calcfiles::Tmp});
        QCOMPARE(ctx.existingSpelling(QStringLiteral("TMP.@@@")), QStringLiteral("tmp.@@@"));
        RemoveWorkFiles(ctx, {calcfiles::Tmp, calcfiles::Roads});
        QCOMPARE(ctx.existingSpelling(QStringLiteral("TMP.@@@")), QString());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());

        // A file the run makes after the listing is found and removed under its name.
        QVERIFY(folder.write(QFileInfo(ctx.path(QStringLiteral("TMP.@@@"))).fileName(), "y"));
        QCOMPARE(ctx.existingSpelling(QStringLiteral("TMP.@@@")), QStringLiteral("TMP.@@@"));
        RemoveWorkFiles(ctx, {calcfiles::Tmp});
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSpellings)
#include "test_spellings.moc"
