// The engine's one reader of number texts: both names give the same answer for every text.

#include "engine/enginecontext.h"
#include "engine/units.h"

#include <QtTest>

class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsLikeOneReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << QStringLiteral("  7") << 7.0;
        QTest::newRow("negative") << QStringLiteral("-12") << -12.0;
        QTest::newRow("point") << QStringLiteral(" 1.5") << 1.5;
        QTest::newRow("comma") << QStringLiteral("1,5") << 1.5;
        QTest::newRow("exponent") << QStringLiteral(" 2.5E-03") << 0.0025;
        QTest::newRow("leading point") << QStringLiteral(".5") << 0.5;
        QTest::newRow("second point") << QStringLiteral("1.2.3") << 1.2;
        QTest::newRow("trailing point") << QStringLiteral(" 5.") << 5.0;
        QTest::newRow("signed leading point") << QStringLiteral("+.5") << 0.5;
        QTest::newRow("point alone") << QStringLiteral(".") << 0.0;
        QTest::newRow("sign and point") << QStringLiteral("-.") << 0.0;
        QTest::newRow("trailing text") << QStringLiteral("12ab") << 12.0;
        QTest::newRow("blanks inside") << QStringLiteral(" 1 234") << 1234.0;
        QTest::newRow("tab") << QStringLiteral("\t5") << 5.0;
        QTest::newRow("text") << QStringLiteral("COM") << 0.0;
        QTest::newRow("sign alone") << QStringLiteral("-") << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << 1.2;
        QTest::newRow("sign after digits") << QStringLiteral("5-3") << 5.0;
        QTest::newRow("nearest double") << QStringLiteral(" 0.30000000000000004") << 0.30000000000000004;
        QTest::newRow("long") << QStringLiteral("123456789012345678901234.5") << 123456789012345678901234.5;
    }

    void readsLikeOneReader()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(CalcTextToNumber(text), expected);
        QCOMPARE(EngineTextToNumber(text), expected);
    }
};

QTEST_MAIN(TestNumberText)
#include "test_numbertext.moc"
