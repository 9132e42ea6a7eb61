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
        for (const char* name : {"ROADS.@@@", "tmp.@@@", "Tmp.@@@", "viscosity.CSV"})
            QVERIFY(folder.write(QLatin1String(name), "x"));
        ProjectState st;
        EngineContext ctx(st);

        QCOMPARE(ctx.existingSpelling(QStringLiteral("ROADS.@@@")), QStringLiteral("ROADS.@@@"));
        QCOMPARE(ctx.existingSpelling(QStringLiteral("ERRFILE.@@@")), QString());
        // Of two other spellings the first in sorted order, then the next once it is gone.
        QCOMPARE(ctx.existingSpelling(QStringLiteral("TMP.@@@")), QStringLiteral("Tmp.@@@"));
        RemoveWorkFiles(ctx, {calcfiles::Tmp});
        QCOMPARE(ctx.existingSpelling(QStringLiteral("TMP.@@@")), QStringLiteral("tmp.@@@"));
        // Tables are found by the listed spellings; a missing one keeps its name.
        QCOMPARE(ctx.tablePath(QStringLiteral("Viscosity.csv")), folder.path() + QStringLiteral("viscosity.CSV"));
        QCOMPARE(ctx.tablePath(QStringLiteral("MTOEDVRF.404")), folder.path() + QStringLiteral("MTOEDVRF.404"));
        QVERIFY(QFile::remove(folder.file(QStringLiteral("viscosity.CSV"))));

        RemoveWorkFiles(ctx, {calcfiles::Tmp, calcfiles::Roads});
        QCOMPARE(ctx.existingSpelling(QStringLiteral("TMP.@@@")), QString());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());

        // A file the run makes after the listing is found and removed under its name.
        QVERIFY(folder.write(QFileInfo(ctx.path(QStringLiteral("TMP.@@@"))).fileName(), "y"));
        QCOMPARE(ctx.existingSpelling(QStringLiteral("TMP.@@@")), QStringLiteral("TMP.@@@"));
        RemoveWorkFiles(ctx, {calcfiles::Tmp});
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    // The shipped tables under names in other cases load as under their own.
    void tablesLoadUnderOtherSpellings()
    {
        auto load = [](bool lowerCase, CalcTables& tables, QString& refrigerantFile) {
            TempProgramFolder folder;
            QVERIFY(CopyShippedTables(folder));
            QDir dir(folder.path());
            if (lowerCase)
                for (const QString& name : dir.entryList(QDir::Files))
                    QVERIFY(dir.rename(name, name.toLower()));
            ProjectState st;
            st.RefrigerantName = QStringLiteral("R-404A");
            st.PipeFileNumber = 1;
            EngineContext ctx(st);
            ctx.loadProjectTables();
            refrigerantFile = st.RefrigerantFile;
            tables = ctx.Tables;
        };
        CalcTables own, lower;
        QString ownFile, lowerFile;
        load(false, own, ownFile);
        load(true, lower, lowerFile);
        QCOMPARE(lowerFile, ownFile.toLower());
        QVERIFY(!own.Tubes.isEmpty());
        QCOMPARE(lower.Tubes.size(), own.Tubes.size());
        QCOMPARE(lower.Refrigerant.Rows.size(), own.Refrigerant.Rows.size());
        QCOMPARE(lower.Fittings.Rows.size(), own.Fittings.Rows.size());
        QCOMPARE(lower.SuctionOil.Rows.size(), own.SuctionOil.Rows.size());
        QVERIFY(!own.SuctionOil.Rows.isEmpty());
        QVERIFY(!own.Viscosity.typical());
        QCOMPARE(lower.Viscosity.Rows.size(), own.Viscosity.Rows.size());
        QCOMPARE(lower.ViscosityNotice, own.ViscosityNotice);
    }
};

QTEST_GUILESS_MAIN(TestSpellings)
#include "test_spellings.moc"
