// The project-manager list file: scrambling, the stored form of its fields, the record count,
// whole-list writes, and the one-way password verifier beside it.
#include "platform/settings.h"
#include "printing/core/clientlist.h"
#include "support/testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

class TestClientList : public QObject
{
    Q_OBJECT
private slots:
    void keyToSeed_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<qint32>("seed");
        // "1": 49·2^7 xor 49·2^13 = 6272 xor 401408.
        QTest::newRow("1") << QByteArray("1") << qint32(407680);
        QTest::newRow("12345678") << QByteArray("12345678") << qint32(210144188);
        QTest::newRow("empty") << QByteArray() << qint32(0);
    }
    void keyToSeed()
    {
        QFETCH(QByteArray, key);
        QFETCH(qint32, seed);
        QCOMPARE(KeyToSeed(key), seed);
    }

    void scramblingIsAnIdentityOverEveryByte()
    {
        QByteArray all;
        for (int c = 0; c < 256; ++c)
            all.append(static_cast<char>(c));
        const QByteArray key("12345678");
        const QByteArray s = ScrambleWithKey(key, all);
        QCOMPARE(s.size(), 256);
        QVERIFY(s != all);
        QCOMPARE(UnscrambleWithKey(key, s), all);
        QCOMPARE(ScrambleWithKey(key, QByteArray()), QByteArray());
        // The stream starts afresh for every call: equal texts give equal bytes.
        QCOMPARE(ScrambleWithKey(key, "ΝΙΚΟΣ"), ScrambleWithKey(key, "ΝΙΚΟΣ"));
        // Another key, another stream.
        QVERIFY(ScrambleWithKey("87654321", all) != s);
    }

    void storedForm()
    {
        const QByteArray key("12345678");
        const QByteArray a = StoredField(QStringLiteral("  Γιώργος Παπαδόπουλος "), kClientNameWidth, key);
        QCOMPARE(a.size(), kClientNameWidth);
        QCOMPARE(FieldValue(a, key), QStringLiteral("Γιώργος Παπαδόπουλος"));
        // The padding blanks are scrambled too; an empty value is the image of W blanks.
        QCOMPARE(StoredField(QString(), kClientPasswordWidth, key), ScrambleWithKey(key, QByteArray(20, ' ')));
        // A 79th character is cut.
        const QString long79(79, QLatin1Char('x'));
        QCOMPARE(FieldValue(StoredField(long79, kClientNameWidth, key), key), long79.left(78));
    }

    void recordCount_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << qint64(0) << 0;
        QTest::newRow("one") << qint64(100) << 1;
        QTest::newRow("250 halves to even") << qint64(250) << 2;
        QTest::newRow("350 halves to even") << qint64(350) << 4;
        QTest::newRow("149") << qint64(149) << 1;
    }
    void recordCount()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, count);
        QCOMPARE(ClientRecordCount(bytes), count);
    }

    void listRoundTripAndLayout()
    {
        TempProgramFolder folder;
        const QByteArray key = ClientListKey();
        const QStringList names{QStringLiteral("Α. Παπαδάκης"), QStringLiteral("B. Smith"), QStringLiteral("Α. Παπαδάκης")};
        QVERIFY(WriteClientList(folder.file("CLIENTS.NAV"), names, key));
        QFile f(folder.file("CLIENTS.NAV"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), 300);
        QCOMPARE(bytes.mid(0, 2), QByteArray("\x01\x00", 2));
        QCOMPARE(bytes.mid(200, 2), QByteArray("\x03\x00", 2));
        // Equal names store equal bytes; every password field is the image of 20 blanks.
        QCOMPARE(bytes.mid(2, 78), bytes.mid(202, 78));
        QCOMPARE(bytes.mid(80, 20), ScrambleWithKey(key, QByteArray(20, ' ')));
        QVERIFY(!bytes.contains("Smith"));
        const ClientListRead r = ReadClientList(folder.file("CLIENTS.NAV"), key);
        QVERIFY(r.exists && r.ok);
        QCOMPARE(r.names, names);

        // A list of 250 bytes reads two records; the last 50 bytes are left alone.
        QVERIFY(folder.write("TWO.NAV", bytes.left(250)));
        QCOMPARE(ReadClientList(folder.file("TWO.NAV"), key).names, names.mid(0, 2));
        // A missing list, and an empty one (an empty list without a password).
        QVERIFY(!ReadClientList(folder.file("NONE.NAV"), key).exists);
        QVERIFY(folder.write("EMPTY.NAV", QByteArray()));
        const ClientListRead e = ReadClientList(folder.file("EMPTY.NAV"), key);
        QVERIFY(e.exists && e.ok && e.names.isEmpty());
    }

    void malformedKeySettingFallsBackToTheDefault()
    {
        TempProgramFolder folder;
        SuiteSettings().remove(QStringLiteral("Printing/ClientListKey"));
        QCOMPARE(ClientListKey(), DefaultClientListKey());
        SuiteSettings().setValue(QStringLiteral("Printing/ClientListKey"), QStringLiteral("12ab5678"));
        QCOMPARE(ClientListKey(), DefaultClientListKey());
        SuiteSettings().setValue(QStringLiteral("Printing/ClientListKey"), QStringLiteral("12345678"));
        QCOMPARE(ClientListKey(), QByteArray("12345678"));
        SuiteSettings().remove(QStringLiteral("Printing/ClientListKey"));
    }

    void passwordIsKeptOnlyAsAVerifier()
    {
        TempProgramFolder folder;
        const QString pwd = folder.file("CLIENTS.PWD");
        QVERIFY(!ClientListHasPassword(pwd));
        QVERIFY(VerifyClientListPassword(pwd, QStringLiteral("anything"))); // no password: always passes
        QVERIFY(WriteClientList(folder.file("CLIENTS.NAV"), {QStringLiteral("X")}, ClientListKey()));
        QVERIFY(SetClientListPassword(pwd, QStringLiteral(" Secret42 ")));
        QVERIFY(ClientListHasPassword(pwd));
        QVERIFY(VerifyClientListPassword(pwd, QStringLiteral("Secret42")));
        QVERIFY(VerifyClientListPassword(pwd, QStringLiteral("Secret42  ")));
        QVERIFY(!VerifyClientListPassword(pwd, QStringLiteral("secret42")));
        QVERIFY(!VerifyClientListPassword(pwd, QString()));
        // No file of the program folder holds the password.
        QDirIterator it(folder.path(), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY2(!bytes.contains("Secret42"), qPrintable(f.fileName()));
            if (f.fileName().endsWith(QLatin1String("CLIENTS.PWD")))
                QVERIFY(bytes.startsWith("$argon2id$"));
        }
        // An empty new password removes it.
        QVERIFY(SetClientListPassword(pwd, QStringLiteral("   ")));
        QVERIFY(!ClientListHasPassword(pwd));
    }
};

QTEST_GUILESS_MAIN(TestClientList)
#include "test_clientlist.moc"
