// The engine's one reader of number texts: both names give the same answer for every text.

#include "engine/enginecontext.h"
#include "engine/units.h"

#include <QtTest>

#include <cstring>
#include <random>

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

    // The plain decimals the engine writes and reads back, as QString::toDouble reads the
    // text without its blanks, with a comma as the point: the very same double (sign of
    // zero included) for every length up to well past 20 characters.
    void plainDecimalsAsToDouble()
    {
        auto reference = [](QString t) {
            t.remove(QLatin1Char(' '));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double v = t.toDouble(&ok);
            return ok ? v : 0.0;
        };
        QStringList texts = {QStringLiteral("-0"), QStringLiteral(" -0.000"), QStringLiteral("+0"),
                             QStringLiteral("007"), QStringLiteral("+12.5"), QStringLiteral("0.1"),
                             QStringLiteral(" 0,3"), QStringLiteral("9007199254740993"),
                             QStringLiteral("0.30000000000000004"), QStringLiteral("123456789012345678901"),
                             QStringLiteral(" 1.7976931348623157"), QStringLiteral("99999999999999999999"),
                             QStringLiteral("0.000000000000000001"), QStringLiteral("-1 234 567,125")};
        std::mt19937 rng(1951);
        for (int i = 0; i < 20000; ++i) {
            QString t = i % 3 == 0 ? QStringLiteral(" ") : i % 3 == 1 ? QStringLiteral("-") : QString();
            const int whole = int(rng() % 12);
            const int fraction = int(rng() % 12);
            for (int k = 0; k <= whole; ++k)
                t += QChar(u'0' + char16_t(rng() % 10));
            if (fraction > 0 || i % 7 == 0)
                t += i % 5 == 0 ? QLatin1Char(',') : QLatin1Char('.');
            for (int k = 0; k < fraction; ++k)
                t += QChar(u'0' + char16_t(rng() % 10));
            texts << t;
        }
        for (const QString& text : texts) {
            const double expected = reference(text);
            const double got = CalcTextToNumber(text);
            QVERIFY2(std::memcmp(&got, &expected, sizeof got) == 0,
                     qPrintable(QStringLiteral("\"%1\": %2, not %3")
                                    .arg(text)
                                    .arg(got, 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17)));
        }
    }
};

QTEST_MAIN(TestNumberText)
#include "test_numbertext.moc"
