#include <QtTest>

// The build links every library of the suite into one test program.
class TestBuild : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linksTheSuite() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(TestBuild)
#include "test_build.moc"
