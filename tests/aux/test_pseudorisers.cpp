// Pseudo-risers: risers of suction sections without an air cooler folded into the section.
#include "common/helpers.h"
#include "engine/calcfiles.h"
#include "engine/enginecontext.h"
#include "engine/engineui.h"
#include "engine/pseudorisers.h"
#include "support/testsupport.h"

#include "auxfixtures.h"

#include <QtTest>

namespace {

// Records what the step shows, in order.
class RecordingUi : public EngineUi {
public:
    // Each override appends one tag to Events, so a test can check both which calls the step made
    // and their order; the bool becomes "0" or "1" in the tag, as in "labels:0".
    void setWaitLabelsVisible(bool visible) override { Events << QStringLiteral("labels:%1").arg(visible); }
    void beep(int times) override { Events << QStringLiteral("beep:%1").arg(times); }
    void showErrorList(const QString&) override { Events << QStringLiteral("errors"); }
    // Keeps the text, style and title of the last message for the test to inspect, and always
    // answers 1 whatever the message asks.
    int showMessage(const QString& text, int style, const QString& title) override
    {
        Events << QStringLiteral("message");
        Text = text;
        Style = style;
        Title = title;
        return 1;
    }
    void openReport(const QString& path) override { Events << QStringLiteral("report:") + path; }

    // The calls made so far, oldest first.
    QStringList Events;
    QString Text, Title;
    int Style = 0;
};

// Suction 1 (no air cooler, fed by 2 and 3) with a pseudo-riser; air cooler 2 with a real
// riser; the discharge and liquid 1 with risers of their own.
struct Project {
    // Members are built in declaration order, so the folder, state and ui all exist before ctx is
    // built with st and &ui.
    TempProgramFolder folder;
    ProjectState st;
    RecordingUi ui;
    EngineContext ctx{st, &ui};

    Project()
    {
        QVector<SectionRecord>& w = ctx.Work;
        w << auxfix::section(1, "SUCTION", "  1/COM") << auxfix::section(2, "SUCTION", "  2/1", true)
          << auxfix::section(3, "SUCTION", "  3/1", true) << auxfix::section(4, "DISCHARGE", "  1/COM")
          << auxfix::section(5, "LIQUID", "  1/REC") << auxfix::section(6, "LIQUID", "  2/1", true)
          << auxfix::section(7, "LIQUID", "  3/1", true);
        // Record 1 is the suction section without an air cooler. Its own fittings (Corners90 2)
        // and its riser's (RCorners90 1, RCheckValve 1) are kept apart, so folding should give
        // Corners90 2 + 1 = 3 and CheckValve 0 + 1 = 1.
        SectionRecord& s = w[0];
        s.Length = 10;
        s.RiserLength = 3;
        s.Corners90 = 2;
        s.RCorners90 = 1;
        s.RCheckValve = 1;
        s.RiserNomiDiameter = recordio::fitText(QStringLiteral("7/8"), 12);
        s.RiserInDiameter = 20;
        w[1].Length = 8;
        w[1].RiserLength = 4;
        w[1].RCorners90 = 2;
        w[3].Length = 6;
        w[3].RiserLength = 2;
        w[3].RCorners45 = 1;
        w[4].Length = 10;
        w[4].RiserLength = 3;
        w[4].RCorners90 = 1;
        // Only the three suction sections get calculation records, numbered 1 to 3, so Sdr[i]
        // pairs with Work[i] for i below 3.
        for (int i = 0; i < 3; ++i)
            ctx.Sdr << CalcRecordFromSection(w[i], qint16(i + 1), false);
    }

    // Returns the report split into lines, or nothing when the file cannot be opened.
    QStringList reportLines() const
    {
        QFile f(folder.file(QLatin1String(PseudoRiserReportName)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        // A report without a final CR LF gives a sentinel line that no expected list matches.
        // Chopping the final CR LF keeps split from adding an empty last element.
        if (!text.endsWith(QLatin1String("\r\n")))
            return {QStringLiteral("(no CR LF at the end)")};
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
};

} // namespace

class TestPseudoRisers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void foldsTheExampleSection();
    void reportAndMessage();
    void twoSectionsInWorkFileOrder();
    void nothingWithoutPseudoRisers();
    void numbersInTheUsersLocale();
};

void TestPseudoRisers::foldsTheExampleSection()
{
    Project p;
    const QVector<SectionRecord> before = p.ctx.Work;
    const QVector<CalcRecord> sdrBefore = p.ctx.Sdr;
    // The return value is the number of sections folded: here only record 1.
    QCOMPARE(MakePseudoRisers(p.ctx), 1);

    // The entered length is the developed length with the riser in it: it stays 10 m.
    const SectionRecord& s = p.ctx.Work[0];
    // Although 3 m of riser were folded in, the length stays 10 and is not 13.
    QCOMPARE(s.Length, 10.0f);
    QCOMPARE(s.RiserLength, 0.0f);
    QCOMPARE(s.Corners90, qint16(3));
    QCOMPARE(s.CheckValve, qint16(1));
    for (int i = 0; i < 12; ++i)
        QCOMPARE(s.riserFittingCount(i), qint16(0));
    QCOMPARE(s.RiserNomiDiameter.trimmed(), QString());
    QCOMPARE(s.RiserInDiameter, 0.0f);

    // "DATAFILE.SDR" loses the riser too and keeps its own fitting counts.
    const CalcRecord& c = p.ctx.Sdr[0];
    QCOMPARE(c.Length, 10.0f);
    QCOMPARE(c.RiserLength, 0.0f);
    QCOMPARE(c.Corners90, qint16(2));
    QCOMPARE(c.CheckValve, qint16(0));
    QCOMPARE(c.RiserNomiDiameter.trimmed(), QString());
    QCOMPARE(c.RiserInDiameter, 0.0f);

    // The air cooler's riser, the discharge and the liquid records are never touched.
    for (int i = 1; i < before.size(); ++i)
        QCOMPARE(p.ctx.Work[i].toBytes(), before[i].toBytes());
    QCOMPARE(p.ctx.Sdr[1], sdrBefore[1]);
    QCOMPARE(p.ctx.Sdr[2], sdrBefore[2]);
}

void TestPseudoRisers::reportAndMessage()
{
    Project p;
    MakePseudoRisers(p.ctx);
    // Each folded section writes 17 lines: the heading, the old length, the riser length, twelve
    // riser fitting lines (indices 3 to 14), then two lines of a single blank.
    const QStringList expected = {
        QStringLiteral("SUCTION LINE Section No : 1"),
        QStringLiteral("Old Actual Length : 10"),
        QStringLiteral("Old Riser's Length : 3"),
        QStringLiteral("Old Riser's Angles 90° : 1"),
        QStringLiteral("Old Riser's Angles 45° : 0"),
        QStringLiteral("Old Riser's Elbows (Long Radius) : 0"),
        QStringLiteral("Old Riser's Elbows (Normal Radius) : 0"),
        QStringLiteral("Old Riser's Globe Valves - Gate Valves - Angle Valves : 0"),
        QStringLiteral("Old Riser's Normal Tees : 0"),
        QStringLiteral("Old Riser's Normal Tees (Reduction to 1/2 of Diameter): 0"),
        QStringLiteral("Old Riser's Normal Tees (Reduction to 1/4 of Diameter): 0"),
        QStringLiteral("Old Riser's Branching Tees: 0"),
        QStringLiteral("Old Riser's Check Valves : 1"),
        QStringLiteral("Old Riser's Other Pressure Drop in mm w.g. : 0"),
        QStringLiteral("Old Riser's Other Pressure Drop in equivalent m of Pipe : 0"),
        QStringLiteral(" "),
        QStringLiteral(" "),
    };
    QCOMPARE(p.reportLines(), expected);
    // The degree sign in UTF-8, as the suite's other text files hold it.
    QFile f(p.folder.file(QLatin1String(PseudoRiserReportName)));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("Angles 45\xc2\xb0 : "));

    // Labels hidden, then the message, then the report opened.
    const QString reportPath = p.folder.file(QLatin1String(PseudoRiserReportName));
    QCOMPARE(p.ui.Events, (QStringList{QStringLiteral("labels:0"), QStringLiteral("message"),
                                       QStringLiteral("report:") + reportPath}));
    QCOMPARE(p.ui.Title, QStringLiteral("!!... ATTENTION ...!!"));
    QCOMPARE(p.ui.Style, 16);
    // The message body's lines are separated by a lone CR; it has 14 of them.
    const QStringList lines = p.ui.Text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines[0], QStringLiteral("... < Duvalon Pro >, has found Suction Line Sections, that have Risers ..."));
    QCOMPARE(lines[2], QStringLiteral(" "));
    QCOMPARE(lines[4], QStringLiteral("... the Riser's Length stays counted in the actual Section Length ..."));
    QCOMPARE(lines[11],
             QStringLiteral("... To Help you, a File with the Name < FAKERISERS.TXT >, will be loaded to Notepad, next ..."));
}

void TestPseudoRisers::twoSectionsInWorkFileOrder()
{
    Project p;
    // Section 1 fed by 2 and 3; make 3 a plain section fed by two more with its own pseudo-riser.
    p.ctx.Work[2].AeroCooler = 0;
    p.ctx.Work[2].Length = 5;
    p.ctx.Work[2].RiserLength = 1.5f;
    p.ctx.Sdr[2] = CalcRecordFromSection(p.ctx.Work[2], 3, false);
    // An old, longer report is replaced whole.
    QVERIFY(p.folder.write(QLatin1String(PseudoRiserReportName), QByteArray(5000, 'x')));

    QCOMPARE(MakePseudoRisers(p.ctx), 2);
    const QStringList lines = p.reportLines();
    // 2 sections × 17 lines = 34, so section 3's heading is at index 17 and its old length at 18.
    QCOMPARE(lines.size(), 34);
    QCOMPARE(lines[0], QStringLiteral("SUCTION LINE Section No : 1"));
    QCOMPARE(lines[17], QStringLiteral("SUCTION LINE Section No : 3"));
    QCOMPARE(lines[18], QStringLiteral("Old Actual Length : 5"));
    QCOMPARE(p.ctx.Work[2].Length, 5.0f);
    QCOMPARE(p.ctx.Sdr[2].Length, 5.0f);
    // Section 3 keeps its 5 m length but loses its riser, just like section 1.
    QCOMPARE(p.ctx.Work[2].RiserLength, 0.0f);
}

void TestPseudoRisers::nothingWithoutPseudoRisers()
{
    Project p;
    // With the riser cleared in both files, no section qualifies. The step must then change
    // nothing, show nothing and write neither the report nor FAKES.TMP.
    p.ctx.Work[0].RiserLength = 0;
    p.ctx.Sdr[0].RiserLength = 0;
    const QVector<SectionRecord> before = p.ctx.Work;
    const QVector<CalcRecord> sdr = p.ctx.Sdr;
    QCOMPARE(MakePseudoRisers(p.ctx), 0);
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(p.ctx.Work[i].toBytes(), before[i].toBytes());
    QCOMPARE(p.ctx.Sdr, sdr);
    QVERIFY(p.ui.Events.isEmpty());
    QVERIFY(!QFile::exists(p.folder.file(QLatin1String(PseudoRiserReportName))));
    QVERIFY(!QFile::exists(p.folder.file(QStringLiteral("FAKES.TMP"))));
}

void TestPseudoRisers::numbersInTheUsersLocale()
{
    // Separators() hands back a shared, writable object. It is restored before any QCOMPARE,
    // because a failing compare returns early and would otherwise leave the comma separator in
    // place for the tests that follow.
    const NumberSeparators saved = Separators();
    Separators().DecimalChar = ',';
    Separators().ThousandsChar = '.';
    SectionRecord r = auxfix::section(12, "SUCTION", " 12/3");
    r.Length = 10.5f;
    r.RiserLength = 2.25f;
    r.ROthermm = 150;
    // The lines are built from a single record, without touching Work, Sdr, the UI or any file.
    const QStringList lines = PseudoRiserReportLines(r);
    Separators() = saved;
    QCOMPARE(lines[0], QStringLiteral("SUCTION LINE Section No : 12"));
    // 10.5 and 2.25 come out with the comma set above as the decimal character.
    QCOMPARE(lines[1], QStringLiteral("Old Actual Length : 10,5"));
    QCOMPARE(lines[2], QStringLiteral("Old Riser's Length : 2,25"));
    QCOMPARE(lines[13], QStringLiteral("Old Riser's Other Pressure Drop in mm w.g. : 150"));
}

QTEST_GUILESS_MAIN(TestPseudoRisers)
#include "test_pseudorisers.moc"
