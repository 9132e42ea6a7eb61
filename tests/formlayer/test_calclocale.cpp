// The menu form's Calc button in the user's locale. The calculation is the same whatever
// pair of separators the user's locale gives (C, de_DE and el_GR write "," as the decimal
// character): the same work file byte for byte, the same totals, the same report of the
// corrected pseudo-risers; afterwards the program's pair is the user's again. Capacities
// entered in kcal/h stay exactly as entered.
#include "app/frmbsmnu.h"
#include "app/shellfixture.h"
#include "common/helpers.h"
#include "engine/enginefixtures.h"
#include "engine/pseudorisers.h"
#include "engine/recalculate.h"
#include "project/sectionfile.h"

#include <QDesktopServices>
#include <QFile>
#include <QLocale>
#include <QUrl>
#include <QtTest>

namespace {

// Takes the reports the run hands to the desktop instead of opening them.
class ReportCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// Suction: the section to the compressor with a riser of 3 m (a pseudo-riser: no air
// cooler), two air coolers, one of them with a riser; the discharge; the liquid twins.
enginefx::Project PseudoRiserProject(qint16 capacityUnit)
{
    using enginefx::Section;
    const float f = capacityUnit == 2 ? 859.8554965f : 1.0f; // kW into kcal/h
    enginefx::Project p;
    p.CapacityUnit = capacityUnit;
    Section compressor{1, QStringLiteral("COM"), 0, false, 20.5f};
    compressor.Riser = 3.5f;
    compressor.Corners90 = 2;
    Section first{2, QStringLiteral("1"), 10.3f * f, true, 12};
    first.Riser = 2.5f;
    p.Suction = {compressor, first, Section{3, QStringLiteral("1"), 4.7f * f, true, 15.5f}};
    p.DischargeLength = 6.5f;
    return p;
}

struct CalcRun
{
    QByteArray work;   // the work file after the run
    QByteArray report; // the report of the corrected sections
    QStringList reportsOpened;
    QStringList boxes;
    float weight = 0, drop = 0, subcooling = 0, penalty = 0;
    qint16 status = 0;
    ushort decimal = 0, thousands = 0;         // the program's pair after the run
    ushort userDecimal = 0, userThousands = 0; // the pair the locale gave
    QVector<float> capacities;
};

// The program with the project revived in the work file, the user's locale `locale`, then
// the Calc button clicked.
CalcRun RunCalcButton(const char* locale, const enginefx::Project& p)
{
    CalcRun run;
    ResetShell();
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    LearnSeparators();
    run.userDecimal = Separators().DecimalChar;
    run.userThousands = Separators().ThousandsChar;

    TempProgramFolder folder;
    // The shipped tables (the oil-return tables of the risers among them), the project's work file.
    if (!CopyShippedTables(folder) || !WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), enginefx::workRecords(p)))
        return run;
    ReportCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    MessageCapture capture;
    if (FrmBsMnu* menu = BringUpRevivedProject())
        menu->SSCmdCalc->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    const ProjectState& st = TheState();
    run.status = st.StatusCode;
    run.weight = st.NetworkWeight;
    run.drop = st.NetworkPresDrop;
    run.subcooling = st.NetworkSubCooling;
    run.penalty = st.NetworkPenalty;
    run.decimal = Separators().DecimalChar;
    run.thousands = Separators().ThousandsChar;
    run.boxes = BoxTexts(capture);
    for (const QString& path : catcher.opened)
        run.reportsOpened << QFileInfo(path).fileName();
    QFile work(folder.file(QStringLiteral("PRNFILE.TMP")));
    if (work.open(QIODevice::ReadOnly))
        run.work = work.readAll();
    QFile report(folder.file(QLatin1String(PseudoRiserReportName)));
    if (report.open(QIODevice::ReadOnly))
        run.report = report.readAll();
    QVector<SectionRecord> recs;
    if (ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs))
        for (const SectionRecord& r : recs)
            run.capacities << r.Capacity;
    ResetShell();
    return run;
}

} // namespace

class TestCalcLocale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase()
    {
        QLocale::setDefault(QLocale::c());
        LearnSeparators();
    }

    // A recalculation holds the dot pair around a calculation that holds its own: each
    // guard puts back the pair it found, so the user's pair is there when both are over.
    void nestedGuardsPutTheUsersPairBack()
    {
        const NumberSeparators kept = Separators();
        Separators().DecimalChar = ',';
        Separators().ThousandsChar = '.';
        {
            DotSeparatorsGuard outer;
            {
                DotSeparatorsGuard inner;
                QCOMPARE(Separators().DecimalChar, ushort('.'));
                QCOMPARE(Separators().ThousandsChar, ushort(','));
            }
            QCOMPARE(Separators().DecimalChar, ushort('.'));
        }
        QCOMPARE(Separators().DecimalChar, ushort(','));
        QCOMPARE(Separators().ThousandsChar, ushort('.'));
        Separators() = kept;
    }

    void sameResultsInEveryLocale_data()
    {
        QTest::addColumn<int>("capacityUnit");
        QTest::newRow("kW") << 3;
        QTest::newRow("kcal/h") << 2;
    }

    void sameResultsInEveryLocale()
    {
        QFETCH(int, capacityUnit);
        const enginefx::Project p = PseudoRiserProject(qint16(capacityUnit));
        const CalcRun c = RunCalcButton("C", p);
        QVERIFY2(c.status == 0, qPrintable(c.boxes.join(QLatin1Char('\n'))));
        QVERIFY(!c.work.isEmpty());
        QVERIFY(c.weight > 0);
        // The pseudo-riser was folded and said: one box, its report handed to the desktop.
        QCOMPARE(c.reportsOpened, QStringList{QLatin1String(PseudoRiserReportName)});
        QCOMPARE(c.boxes.size(), 1);
        QVERIFY2(c.report.contains("Old Actual Length : 20.5\r\n"), c.report.constData());
        QVERIFY(c.report.contains("Old Riser's Length : 3.5\r\n"));
        // The capacities of the air coolers stay exactly as entered.
        const QVector<SectionRecord> entered = enginefx::workRecords(p);
        QCOMPARE(c.capacities.size(), entered.size());
        for (int i = 0; i < entered.size(); ++i)
            if (entered[i].AeroCooler != 0)
                QCOMPARE(c.capacities[i], entered[i].Capacity);

        for (const char* locale : {"de_DE", "el_GR"}) {
            const CalcRun l = RunCalcButton(locale, p);
            QCOMPARE(l.userDecimal, ushort(','));
            QCOMPARE(l.status, c.status);
            QVERIFY2(l.work == c.work, locale);
            QCOMPARE(l.report, c.report);
            QCOMPARE(l.boxes, c.boxes);
            QCOMPARE(l.weight, c.weight);
            QCOMPARE(l.drop, c.drop);
            QCOMPARE(l.subcooling, c.subcooling);
            QCOMPARE(l.penalty, c.penalty);
            // The user's pair again once the run is over.
            QCOMPARE(l.decimal, l.userDecimal);
            QCOMPARE(l.thousands, l.userThousands);
        }
    }
};

QTEST_MAIN(TestCalcLocale)
#include "test_calclocale.moc"
