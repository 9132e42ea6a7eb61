#include "common/helpers.h"
#include "support/testsupport.h"

#include <QFile>
#include <QLocale>
#include <QtTest>
#include <cmath>

// Reading and writing numbers with the program's separators, and the file tests.
class TestHelpers : public QObject
{
    Q_OBJECT

private:
    // "D" stands for the locale's decimal character, "T" for its thousands character, "K" for
    // the other of "." and "," (the key typed for the point that is not the locale's own).
    static QString Localised(QString text)
    {
        const QChar dec(Separators().DecimalChar);
        const QChar thou(Separators().ThousandsChar);
        const QChar key = dec == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        for (QChar& c : text) {
            if (c == QLatin1Char('D'))
                c = dec;
            else if (c == QLatin1Char('T'))
                c = thou;
            else if (c == QLatin1Char('K'))
                c = key;
        }
        return text;
    }

    // A point and a comma decimal grouped with "," or ".", and grouping characters that are
    // neither: a narrow no-break space (fr_FR), an apostrophe (de_CH).
    static constexpr const char* kLocales[] = {"C", "en_US", "el_GR", "de_DE", "fr_FR", "de_CH"};

    static void addLocaleRows(const char* tag)
    {
        for (const char* name : kLocales)
            QTest::newRow(QByteArray(name).append('/').append(tag).constData()) << QString::fromLatin1(name);
    }

private Q_SLOTS:
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        LearnSeparators();
    }

    void addBackslash()
    {
        QCOMPARE(AddBackslash(QStringLiteral("/data")), QStringLiteral("/data/"));
        QCOMPARE(AddBackslash(QStringLiteral("/data/")), QStringLiteral("/data/"));
        QCOMPARE(AddBackslash(QString()), QStringLiteral("/"));
    }

    void learnsTheLocalePair_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QChar>("dec");
        QTest::addColumn<QChar>("thou");
        QTest::newRow("English") << "en_US" << QChar('.') << QChar(',');
        QTest::newRow("Greek") << "el_GR" << QChar(',') << QChar('.');
        QTest::newRow("German") << "de_DE" << QChar(',') << QChar('.');
        QTest::newRow("French") << "fr_FR" << QChar(',') << QChar(0x202F);
        QTest::newRow("Swiss German") << "de_CH" << QChar('.') << QChar(0x2019);
    }
    void learnsTheLocalePair()
    {
        QFETCH(QString, locale);
        QFETCH(QChar, dec);
        QFETCH(QChar, thou);
        QLocale::setDefault(QLocale(locale));
        LearnSeparators();
        QCOMPARE(QChar(Separators().DecimalChar), dec);
        QCOMPARE(QChar(Separators().ThousandsChar), thou);
    }

    // One table of texts, run in every locale of the set: what TextToNumber gives, and
    // whether a value box takes the whole text (ReadNumberText, which then gives the same
    // number). A text that reads two ways gives 0 and no number.
    void textToNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("whole");
        struct Row { const char* tag; const char* text; double value; bool whole; };
        const Row rows[] = {
            {"decimal", "1D5", 1.5, true},
            {"grouped", "1T234D5", 1234.5, true},
            {"grouped, shown with two decimals", "12T500D00", 12500, true},
            {"negative", "-1D5", -1.5, true},
            {"whole", "42", 42, true},
            {"plus", "+42", 42, true},
            {"two decimals", "1D2D3", 0, false},
            {"decimal alone", "D", 0, false},
            {"minus alone", "-", 0, false},
            {"two minus", "--5", 0, false},
            {"leading number", "12abc", 12, false},
            {"no leading number", "abc12", 0, false},
            // The point typed with the other key is the point the user meant: "1,5" typed
            // where "." is the decimal character is 1.5, never 15, whatever groups thousands.
            {"other key", "1K5", 1.5, true},
            {"other key, 2 decimals", "7K85", 7.85, true},
            {"other key before 0", "0K015", 0.015, true},
            {"other key, three decimals after 0", "0K500", 0.5, true},
            {"other key, two decimals", "1K50", 1.5, true},
            {"other key, four decimals", "1K5000", 1.5, true},
            {"other key first", "K5", 0.5, true},
            {"negative other key", "-1K5", -1.5, true},
            {"leading blank other key", " 1K5 ", 1.5, true},
            {"leading blank comma", " 1,5", 1.5, true},
            {"leading blank point", " 1.5", 1.5, true},
            // The other key before exactly three digits reads two ways (1500 or 1.5).
            {"two ways", "1K500", 0, false},
            {"two ways, two leading digits", "12K500", 0, false},
            {"two ways, negative", "-2K250", 0, false},
            {"two ways, plus", "+1K500", 0, false},
            {"decimal before three digits", "1D500", 1.5, true},
            {"long whole part", "1234K500", 1234.5, true},
            {"grouped twice", "1T234T567", 1234567, true},
            {"grouping that does not group", "1K2K3", 0, false},
            {"bad grouping before point", "12T34D5", 0, false},
            {"grouping after point", "1D5T3", 0, false},
            {"other key and decimal", "1D234K5", 0, false},
            {"exponent", "1.5e3x", 1500, false},
            {"exponent alone", "1D5E3", 1500, true},
            {"shown large value", "1E+20", 1e20, true},
            {"empty", "", 0, false},
            {"blanks", "   ", 0, false},
            {"letters", "abc", 0, false},
        };
        for (const Row& r : rows) {
            for (const char* name : kLocales) {
                QTest::newRow(QByteArray(name).append(": ").append(r.tag).constData())
                    << QString::fromLatin1(name) << QString::fromUtf8(r.text) << r.value << r.whole;
            }
        }
    }
    void textToNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, expected);
        QFETCH(bool, whole);
        QLocale::setDefault(QLocale(locale));
        LearnSeparators();
        QCOMPARE(TextToNumber(Localised(text)), expected);
        double value = -999;
        QCOMPARE(ReadNumberText(Localised(text), value), whole);
        if (whole)
            QCOMPARE(value, expected);
    }

    void formatGrouped_data()
    {
        QTest::addColumn<QString>("locale");
        addLocaleRows("grouped");
    }
    void formatGrouped()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        LearnSeparators();
        const struct {
            double value;
            int decimals;
            const char* text;
        } cases[] = {
            {1234.5, 1, "1T234D5"},       {1234567.891, 2, "1T234T567D89"}, {999.95, 1, "1T000D0"},
            {2.25, 1, "2D3"},             {-2.25, 1, "-2D3"},               {-0.004, 2, "0D00"},
            {0.0, 3, "0D000"},                {80.4, 2, "80D40"},
        };
        for (const auto& c : cases)
            QCOMPARE(FormatGrouped(c.value, c.decimals), Localised(QString::fromLatin1(c.text)));
        // A whole number grouped once by a key that is typed for the point too would read two
        // ways: it is shown without its grouping; a space or an apostrophe groups it.
        const QChar group(Separators().ThousandsChar);
        const bool keyGroups = group == QLatin1Char('.') || group == QLatin1Char(',');
        const std::pair<double, const char*> once[] = {{-1234.0, "-1T234"}, {12500.0, "12T500"}, {999999.0, "999T999"}};
        for (const auto& [value, text] : once) {
            const QString shown = FormatGrouped(value, 0);
            QCOMPARE(shown, keyGroups ? QString::fromLatin1(text).remove(QLatin1Char('T')) : Localised(QString::fromLatin1(text)));
            double read = 0;
            QVERIFY2(ReadNumberText(shown, read) && read == value, qPrintable(shown));
        }
        QCOMPARE(FormatGrouped(1234567.0, 0), Localised("1T234T567"));
    }

    // A text that reads two ways gives both readings, and the message tells how to type each.
    void twoReadings_data()
    {
        QTest::addColumn<QString>("locale");
        addLocaleRows("two readings");
    }
    void twoReadings()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        LearnSeparators();
        const TypedNumber r = ReadTypedNumber(Localised(" -12K500 "));
        QCOMPARE(r.reading, TypedReading::Ambiguous);
        QCOMPARE(r.grouped, -12500.0);
        QCOMPARE(r.value, -12.5);
        QCOMPARE(TwoReadingsText(r), Localised("-12500 where \"K\" groups thousands, -12D5 where it is the decimal point: "
                                               "type -12500 or -12D5."));
        // Each way typed as the message says reads one way.
        for (const char* typed : {"-12500", "-12D5"})
            QCOMPARE(ReadTypedNumber(Localised(typed)).reading, TypedReading::Number);
        // However the text goes on, an exponent or a sign, it still reads two ways, and the
        // readings are those of the whole text.
        const struct {
            const char* text;
            double grouped, point;
        } goesOn[] = {{"1K500e3", 1.5e6, 1.5e3}, {"-1K500E-3", -1.5, -1.5e-3}, {"+1K500e+2", 1.5e5, 150.0}};
        for (const auto& c : goesOn) {
            const TypedNumber two = ReadTypedNumber(Localised(c.text));
            QVERIFY2(two.reading == TypedReading::Ambiguous, c.text);
            QCOMPARE(two.grouped, c.grouped);
            QCOMPARE(two.value, c.point);
            QCOMPARE(TextToNumber(Localised(c.text)), 0.0);
        }
        QCOMPARE(TwoReadingsText(ReadTypedNumber(Localised("1K500e3"))),
                 Localised("1500000 where \"K\" groups thousands, 1500 where it is the decimal point: type 1500000 or 1500."));
        // Two signs make no number, whatever follows them; the exponent of a plain number reads.
        for (const char* none : {"+-1K500", "+-1K500e3", "-+1K500", "--1K500", "1K500e", "1K500e99999"})
            QVERIFY2(ReadTypedNumber(Localised(none)).reading == TypedReading::NotANumber, none);
        QCOMPARE(ReadTypedNumber(Localised("1D5e3")).value, 1500.0);
    }

    void numberToText_data()
    {
        QTest::addColumn<QString>("locale");
        addLocaleRows("numbers");
    }
    void numberToText()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        LearnSeparators();
        QCOMPARE(NumberToText(2.5), Localised("2D5"));
        QCOMPARE(NumberToText(3.0), QStringLiteral("3"));
        QCOMPARE(NumberToText(1234567.0), QStringLiteral("1234567"));
        QCOMPARE(NumberToText(-0.25), Localised("-D25"));
        QCOMPARE(NumberToText(0.0), QStringLiteral("0"));
        QCOMPARE(NumberToText(0.1 + 0.2), Localised("D30000000000000004"));
        QCOMPARE(NumberToText(1e20), QStringLiteral("1E+20"));
        QCOMPARE(NumberToText(7), QStringLiteral("7"));
        QCOMPARE(NumberToText(qint16(-12)), QStringLiteral("-12"));
        QCOMPARE(NumberToText(qint64(1) << 40), QStringLiteral("1099511627776"));
        QCOMPARE(NumberToText(40000u), QStringLiteral("40000"));
        // Floats: their shortest text, at most seven significant digits.
        QCOMPARE(NumberToText(0.1f), Localised("D1"));
        QCOMPARE(NumberToText(1.0f / 3.0f), Localised("D3333333"));
        QCOMPARE(NumberToText(25.4f), Localised("25D4"));
        QCOMPARE(NumberToText(12345678.0f), QStringLiteral("12345680"));
        QCOMPARE(NumberToText(1e-6f), Localised("D000001"));
        QCOMPARE(NumberToText(12000000.0f), QStringLiteral("12000000"));
    }

    void numbersReadBackWhatWasShown_data()
    {
        QTest::addColumn<QString>("locale");
        addLocaleRows("round trip");
    }
    void numbersReadBackWhatWasShown()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        LearnSeparators();
        for (double v : {2.5, -0.25, 1234.5678, 0.001, 1e-9, 987654321.125, -42.0})
            QCOMPARE(TextToNumber(NumberToText(v)), v);
        for (float v : {25.4f, 0.0015f, -3.3333333f, 859.85546875f, 1.7e6f, 0.1f})
            QCOMPARE(float(TextToNumber(NumberToText(v))), v);
    }

    // While the pair is switched to "." and ",", numbers are read and written with it,
    // also in a comma-decimal locale.
    void dotSeparatorsInACommaLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Greek") << "el_GR";
        QTest::newRow("German") << "de_DE";
    }
    void dotSeparatorsInACommaLocale()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        LearnSeparators();
        SetDotSeparators();
        QCOMPARE(QChar(Separators().DecimalChar), QChar('.'));
        QCOMPARE(QChar(Separators().ThousandsChar), QChar(','));
        QCOMPARE(NumberToText(2.5), QStringLiteral("2.5"));
        QCOMPARE(TextToNumber(QStringLiteral("-1.5")), -1.5);
        QCOMPARE(TextToNumber(QStringLiteral("1,234.5")), 1234.5);
        QCOMPARE(CountDecimalSeparators(QStringLiteral("1.2.3")), 2);
        RestoreSeparators();
        QCOMPARE(NumberToText(2.5), QStringLiteral("2,5"));
        QCOMPARE(TextToNumber(QStringLiteral("1,5")), 1.5);
    }

    void dotSeparatorsKeepOtherCharacters()
    {
        Separators().DecimalChar = ',';
        Separators().ThousandsChar = ' ';
        SetDotSeparators();
        QCOMPARE(QChar(Separators().DecimalChar), QChar('.'));
        QCOMPARE(QChar(Separators().ThousandsChar), QChar(' '));
        RestoreSeparators();
        QCOMPARE(QChar(Separators().DecimalChar), QChar(','));
        QCOMPARE(QChar(Separators().ThousandsChar), QChar(' '));
    }

    void countDecimalSeparators()
    {
        QLocale::setDefault(QLocale(QStringLiteral("el_GR")));
        LearnSeparators();
        qint16 status = 327;
        CountDecimalSeparators(QStringLiteral("1,5"), status);
        QCOMPARE(status, qint16(327)); // one separator: unchanged
        CountDecimalSeparators(QStringLiteral("1,2,3"), status);
        QCOMPARE(status, qint16(2));
        // The number reading never depends on a status word: a text after a stale
        // status still reads its value.
        QCOMPARE(TextToNumber(QStringLiteral("1,5")), 1.5);
    }

    void fileTests()
    {
        TempProgramFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(folder.write(QStringLiteral("PRNFILE.TMP"), QByteArray(940, 'x')));
        QVERIFY(folder.write(QStringLiteral(".hidden.dat"), "abc"));
        QVERIFY(folder.write(QStringLiteral("sub/inner.txt"), "abc"));

        QCOMPARE(CheckFileExists(folder.file("PRNFILE.TMP")), qint16(-1));
        QCOMPARE(CheckFileExists(folder.file("prnfile.tmp")), qint16(-1));
        QCOMPARE(CheckFileExists(folder.file("*.tmp")), qint16(-1));
        QCOMPARE(CheckFileExists(folder.file("*.DVF")), qint16(0));
        QCOMPARE(CheckFileExists(folder.file("sub")), qint16(0)); // folders are never found
        QCOMPARE(CheckFileExists(folder.file("missing.txt")), qint16(0));
        QCOMPARE(CheckFileExists(QString()), qint16(0));
        QCOMPARE(CheckFileExists(folder.file(".hidden.dat")), qint16(-1));

        qint16 exists = 5;
        qint32 length = 5;
        GetFileStatus(folder.file("prnfile.TMP"), exists, length);
        QCOMPARE(exists, qint16(-1));
        QCOMPARE(length, 940);
        GetFileStatus(folder.file(".hidden.dat"), exists, length);
        QCOMPARE(exists, qint16(0));
        QCOMPARE(length, 0);
        GetFileStatus(folder.file("sub"), exists, length);
        QCOMPARE(exists, qint16(0));
        GetFileStatus(folder.file("nothing/here.txt"), exists, length);
        QCOMPARE(exists, qint16(0));
        QCOMPARE(length, 0);
    }

    void waitSecondsZeroReturns()
    {
        WaitSeconds(0.0f);
        WaitSeconds(-1.0f);
        QVERIFY(true);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "test_helpers.moc"
