// Names shown as they are stored: a tube system's name holding bytes that code page 1253
// leaves undefined (0x81, 0xFF) and control bytes is named whole, each such byte written
// "\x81", by duvalon-calc and by Duvalon's Calc alike; every code of the page is either shown
// as its character or escaped, never dropped.

#include "app/shellfixture.h"
#include "engine/enginefixtures.h"
#include "platform/codepage.h"

#include <QProcess>
#include <QtTest>

namespace {

// "COPPER TYPE L \x81X \xFF END\x01" as a project file holds it.
QString OddName()
{
    return DecodeCp1253(QByteArray("COPPER TYPE L \x81X \xFF END\x01"));
}
const QString kShown = QStringLiteral("COPPER TYPE L \\x81X \\xFF END\\x01");

// Three suction sections on the shipped tables, every record naming the odd tube system.
QVector<SectionRecord> ProjectOfTheOddSystem()
{
    enginefx::Project p;
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 20}, {2, QStringLiteral("1"), 8, true, 10},
                 {3, QStringLiteral("1"), 8, true, 10}};
    QVector<SectionRecord> recs = enginefx::workRecords(p);
    for (SectionRecord& r : recs)
        r.PipeType = OddName();
    return recs;
}

} // namespace

class TestNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ResetShell(); }

    // Each of the 256 codes: its character, or "\xNN" for a control code and for a code the page
    // leaves undefined; a name on one line escapes its line breaks and tabs too.
    void everyCodeIsShownOrEscaped()
    {
        for (int code = 0; code < 256; ++code) {
            const QString text = DecodeCp1253(QByteArray(1, char(code)));
            const QString hex = QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            const bool control = code < 0x20 || code == 0x7F;
            const bool undefined = Cp1253Char(code) == QChar(0xFFFD);
            const bool lineBreak = code == '\n' || code == '\r' || code == '\t';
            QCOMPARE(VisibleText(text), (control && !lineBreak) || undefined ? hex : text);
            QCOMPARE(VisibleName(text), control || undefined ? hex : text);
            QCOMPARE(EncodeCp1253(text), QByteArray(1, char(code))); // the name itself stays as stored
        }
    }

    void duvalonCalcNamesTheSystemWhole()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString project = folder.file(QStringLiteral("ODD.DVF"));
        QVERIFY(WriteSectionFile(project, ProjectOfTheOddSystem()));
        QProcess calc;
        calc.setProcessEnvironment(enginefx::calcEnvironment(folder));
        calc.start(QStringLiteral(DUVALON_PROGRAM_DIR "/duvalon-calc"), {project});
        QVERIFY(calc.waitForFinished(60000));
        const QString err = QString::fromUtf8(calc.readAllStandardError());
        QCOMPARE(calc.exitCode(), 1);
        QVERIFY2(err.contains(kShown), qPrintable(err));
    }

    void duvalonsCalcNamesTheSystemWhole()
    {
        ResetShell();
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), ProjectOfTheOddSystem()));
        MessageCapture capture;
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        menu->SSCmdCalc->click();
        QStringList named;
        for (const MessageCapture::Box& box : capture.boxes())
            if (box.text.contains(QStringLiteral("COPPER TYPE L")))
                named << box.text;
        QVERIFY2(!named.isEmpty(), qPrintable(BoxTexts(capture).join(QLatin1Char('\n'))));
        for (const QString& text : named)
            QVERIFY2(text.contains(kShown), qPrintable(text));
    }
};

QTEST_MAIN(TestNames)
#include "test_names.moc"
