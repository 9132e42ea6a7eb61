// The engine's number texts: one reader gives the same answer under both names for every
// text, and the writer's short path writes what the general form writes.

#include "engine/enginecontext.h"
#include "engine/units.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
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

    // The number texts the engine writes: its short path for plain values gives what the
    // general seven-digit form gives, for typed decimals, sums of capacities, values at
    // every scale and halves that fall on a tie at seven digits.
    void writesAsTheGeneralForm()
    {
        QVector<double> values = {0.0, -0.0, 1.0, -1.0, 80.0, 12.5, 0.1, 0.0001, 0.00009999, 0.000100001,
                                  9999999.0, 9999999.4, 9999999.5, 9999999.6, 9999999.96, 9999999.999, 999999.99999, 10000000.0, 1234567.5, 123456.75,
                                  12345.625, 1234.5625, 0.5, 2.5, 1e-5, 1e-300, 1e300, 3.4e38, -12345.678,
                                  double(std::numeric_limits<float>::max()), double(0.1f), double(80.3f),
                                  std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
        std::mt19937_64 rng(1951);
        // Decimals of one to nine digits at every scale, as capacities are typed.
        for (int digits = 1; digits <= 9; ++digits) {
            std::uniform_int_distribution<long long> mantissa(1, static_cast<long long>(std::pow(10.0, digits)) - 1);
            for (int scale = -8; scale <= 9; ++scale)
                for (int k = 0; k < 60; ++k)
                    values << double(mantissa(rng)) * std::pow(10.0, scale - digits) * (k % 2 ? -1 : 1);
        }
        // Sums of single-precision capacities carried along a line, and arbitrary doubles.
        std::uniform_real_distribution<float> capacity(0.1f, 250.0f);
        for (int k = 0; k < 4000; ++k) {
            double sum = 0;
            for (int j = 0; j <= k % 40; ++j)
                sum += capacity(rng);
            values << sum;
        }
        std::uniform_int_distribution<int> exponent(-12, 12);
        std::uniform_real_distribution<double> unit(1.0, 10.0);
        for (int k = 0; k < 20000; ++k)
            values << unit(rng) * std::pow(10.0, exponent(rng));
        // Halves and quarters where seven digits fall on a tie.
        for (long long m = 1234560; m < 1234600; ++m)
            values << double(m) / 8.0 << double(m) / 4.0 << double(m) / 2.0 << double(m) / 16.0;

        for (double v : values)
            QCOMPARE(CalcNumberText(v), GeneralNumberText(v));
        // And the general form's own texts.
        QCOMPARE(CalcNumberText(80.0), QStringLiteral(" 80"));
        QCOMPARE(CalcNumberText(-0.0), QStringLiteral(" 0"));
        QCOMPARE(CalcNumberText(-12.5), QStringLiteral("-12.5"));
        QCOMPARE(CalcNumberText(1e-5), QStringLiteral(" 0.00001"));
        QCOMPARE(CalcNumberText(12345678.0), QStringLiteral(" 12345678"));
        QCOMPARE(CalcNumberText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral(" 0"));
    }
};

QTEST_MAIN(TestNumberText)
#include "test_numbertext.moc"
