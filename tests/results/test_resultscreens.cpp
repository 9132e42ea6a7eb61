#include <QtTest>
class TestResultScreens : public QObject { Q_OBJECT };
QTEST_MAIN(TestResultScreens)
#include "test_resultscreens.moc"
