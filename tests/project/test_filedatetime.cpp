/*
 * Tests the texts that stand for file dates and times. They split a stamp into a date and a
 * 24-hour time, and parse date and time texts into numbers, filling a missing half from a file's
 * own stamp. They also read a file's stamp as texts and write one back from a text. Each test
 * works on plain strings or on files in a TempProgramFolder.
 */
#include "project/filedatetime.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

// File dates and times as texts: the time-stamp markers, parsing, and copying a stamp.
class TestFileDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The afternoon markers pm, μμ and mm add 12 except at hour 12, and am and πμ turn 12 into 0:
    // "10:15:30 pm" gives "22:15:30" and "12:05:00 am" gives "0:05:00". Hours are not zero-padded.
    // "PM" in capitals is not recognised, so the time keeps it unchanged.
    void markers_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("afternoon pm") << "13/12/2026 10:15:30 pm" << "13/12/2026" << "22:15:30";
        QTest::newRow("afternoon greek") << "13/12/2026 9:05:00 μμ" << "13/12/2026" << "21:05:00";
        QTest::newRow("afternoon mm") << "13/12/2026 9:05:00 mm" << "13/12/2026" << "21:05:00";
        QTest::newRow("noon") << "13/12/2026 12:05:00 pm" << "13/12/2026" << "12:05:00";
        QTest::newRow("midnight") << "13/12/2026 12:05:00 am" << "13/12/2026" << "0:05:00";
        QTest::newRow("midnight greek") << "13/12/2026 12:05:00 πμ" << "13/12/2026" << "0:05:00";
        QTest::newRow("morning") << "1/2/2026 7:08:09 am" << "1/2/2026" << "7:08:09";
        QTest::newRow("24-hour") << "13/12/2026 22:15:30" << "13/12/2026" << "22:15:30";
        QTest::newRow("marker case counts") << "13/12/2026 10:15:30 PM" << "13/12/2026" << "10:15:30 PM";
    }
    void markers()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QString d, t;
        SplitStampText(stamp, d, t);
        QCOMPARE(d, date);
        QCOMPARE(t, time);
    }

    // Dates read day/month/year, so "5/3/2026" yields day 5 and month 3. A pm hour of 07 becomes
    // 19, and the nonexistent 31 February and hour 25 are refused.
    void parsesDateTimeTexts()
    {
        QString date, time;
        qint16 y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        // An empty file name gives no file to complete a half-text from.
        QVERIFY(ParseDateTimeText(QString(), QStringLiteral("5/3/2026 7:08:09"), date, time, y, mo, d, h, mi, s));
        QCOMPARE(QList<int>({d, mo, y, h, mi, s}), QList<int>({5, 3, 2026, 7, 8, 9}));
        QCOMPARE(date, QStringLiteral("5/3/2026"));
        QCOMPARE(time, QStringLiteral("7:08:09"));

        QVERIFY(ParseDateTimeText(QString(), QStringLiteral("13/12/2026 07:15:30 pm"), date, time, y, mo, d, h, mi, s));
        QCOMPARE(h, qint16(19));
        QCOMPARE(time, QStringLiteral("19:15:30"));

        QVERIFY(!ParseDateTimeText(QString(), QStringLiteral("31/2/2026 7:08:09"), date, time, y, mo, d, h, mi, s));
        QVERIFY(!ParseDateTimeText(QString(), QStringLiteral("5/3/2026 25:00:00"), date, time, y, mo, d, h, mi, s));
    }

    // A time-only text takes its date from the file's stamp, and a date-only text takes its time
    // from it.
    void completesATextFromTheFile()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("a.dvf"), "x"));
        QVERIFY(SetFileDateTime(folder.file("a.dvf"), QStringLiteral("5/3/2026 7:08:09")));
        QString date, time;
        qint16 y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        QVERIFY(ParseDateTimeText(folder.file("a.dvf"), QStringLiteral("22:10:00"), date, time, y, mo, d, h, mi, s));
        QCOMPARE(date, QStringLiteral("5/3/2026"));
        QCOMPARE(QList<int>({h, mi, s}), QList<int>({22, 10, 0}));
        QVERIFY(ParseDateTimeText(folder.file("a.dvf"), QStringLiteral("1/1/2020"), date, time, y, mo, d, h, mi, s));
        QCOMPARE(time, QStringLiteral("7:08:09"));
        QCOMPARE(y, qint16(2020));
    }

    void copiesOneFileStampToAnother()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("OLD.DVF"), "old"));
        QVERIFY(folder.write(QStringLiteral("NEW.DVF"), "new"));
        QVERIFY(SetFileDateTime(folder.file("OLD.DVF"), QStringLiteral("13/12/2025 22:15:30")));

        QString date, time;
        QVERIFY(GetFileDateTime(folder.file("OLD.DVF"), date, time));
        QCOMPARE(date, QStringLiteral("13/12/2025"));
        QCOMPARE(time, QStringLiteral("22:15:30"));

        QVERIFY(SetFileDateTime(folder.file("NEW.DVF"), date + QLatin1Char(' ') + time));
        const QFileInfo oldInfo(folder.file("OLD.DVF"));
        const QFileInfo newInfo(folder.file("NEW.DVF"));
        // Both the modification and access times of the new file equal the old file's modification
        // time. Milliseconds are 0 because the texts carry whole seconds.
        QCOMPARE(newInfo.lastModified(), oldInfo.lastModified());
        QCOMPARE(newInfo.lastRead(), oldInfo.lastModified());
        QCOMPARE(newInfo.lastModified().time().msec(), 0);
    }

    // A failed read clears both texts, a missing file is not created, and an impossible date
    // leaves the stamp untouched.
    void refusesWhatItCannotSet()
    {
        TempProgramFolder folder;
        QString date = QStringLiteral("x"), time = QStringLiteral("x");
        QVERIFY(!GetFileDateTime(folder.file("missing.dvf"), date, time));
        QVERIFY(date.isEmpty() && time.isEmpty());
        QVERIFY(!SetFileDateTime(folder.file("missing.dvf"), QStringLiteral("5/3/2026 7:08:09")));
        QVERIFY(!QFile::exists(folder.file("missing.dvf")));

        QVERIFY(folder.write(QStringLiteral("a.dvf"), "x"));
        const QDateTime before = QFileInfo(folder.file("a.dvf")).lastModified();
        QVERIFY(!SetFileDateTime(folder.file("a.dvf"), QStringLiteral("32/13/2026 7:08:09")));
        QCOMPARE(QFileInfo(folder.file("a.dvf")).lastModified(), before);
    }
};

// No widgets are needed here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestFileDateTime)
#include "test_filedatetime.moc"
