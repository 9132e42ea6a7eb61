/*
 * Tests the block progress bar DLOpbar. A data table checks the static BlockCount, which turns
 * width, height, value and range into a whole number of blocks. The widget tests resize the bar,
 * set its range and then its value, and check how values are held, the block count, the slide
 * width, the boundary lines and the colours drawn. The block width equals the bar height, so every
 * block is square.
 */
#include "common/ui/dlopbar.h"
#include "common/ui/twips.h"

#include <QImage>
#include <QtTest>

// The block progress bar: values, block counts and what is drawn.
class TestDLOpbar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blockCounts_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("blocks");
        // The copy window's bar: 2835 x 195 twips, range 0 to 1000.
        QTest::newRow("half") << 2835.0 << 195.0 << 500.0 << 0 << 1000 << 7;
        QTest::newRow("full") << 2835.0 << 195.0 << 1000.0 << 0 << 1000 << 15;
        QTest::newRow("nothing") << 2835.0 << 195.0 << 0.0 << 0 << 1000 << 0;
        // With min equal to max, the value is used directly as the filled fraction. 250 / 100 is
        // 2.5 blocks and rounds down to 2, while 3.5 rounds up to 4, so halves go to the even
        // count.
        QTest::newRow("half to even, down") << 250.0 << 100.0 << 1.0 << 0 << 0 << 2;   // 2.5
        QTest::newRow("half to even, up") << 350.0 << 100.0 << 1.0 << 0 << 0 << 4;     // 3.5
        QTest::newRow("no range: value as fraction") << 300.0 << 100.0 << 1.0 << 5 << 5 << 3;
        // 5000 used as a fraction would need about 72,700 blocks, so the count is held at 255.
        QTest::newRow("too many blocks kept at 255") << 2835.0 << 195.0 << 5000.0 << 0 << 0 << 255;
        QTest::newRow("negative fraction drawn empty") << 2835.0 << 195.0 << -10.0 << 0 << 100 << 0;
        QTest::newRow("no height") << 2835.0 << 0.0 << 10.0 << 0 << 100 << 0;
    }
    void blockCounts()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, value);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, blocks);
        QCOMPARE(DLOpbar::BlockCount(width, height, value, min, max), blocks);
    }

    void valuesAreLimitedAndWhole()
    {
        DLOpbar bar;
        bar.resize(189, 13); // 2835 x 195 twips at 96 DPI
        QCOMPARE(bar.BarKind(), 3);
        bar.setMax(1000);
        bar.setValue(300);
        QCOMPARE(bar.Value(), 300.0f);
        // Values above the max are held at the max, and 12.7 is stored as 12.
        bar.setValue(1200);
        QCOMPARE(bar.Value(), 1000.0f);
        bar.setValue(5000);
        QCOMPARE(bar.Value(), 1000.0f);
        bar.setValue(-0.5);
        QCOMPARE(bar.Value(), 1.0f);
        bar.setValue(12.7);
        QCOMPARE(bar.Value(), 12.0f);
        bar.setMax(-7.5);
        QCOMPARE(bar.Max(), 8);
        bar.setMin(1e12);
        QCOMPARE(bar.Min(), std::numeric_limits<qint32>::max());
    }

    void maxNeverSetDrawsNothing()
    {
        DLOpbar bar;
        bar.resize(189, 13);
        // With no max ever set, the value stays 0 and no blocks or slide width appear.
        bar.setValue(500);
        QCOMPARE(bar.Value(), 0.0f);
        QCOMPARE(bar.blockCount(), 0);
        QCOMPARE(bar.slideWidth(), 0);
    }

    void drawsSquareBlocksWithBoundaryLines()
    {
        DLOpbar bar;
        // Sizing from twips keeps the expected pixel sizes right at any screen DPI.
        const int w = TwipsToPixelsX(2835, &bar);
        const int h = TwipsToPixelsY(195, &bar);
        bar.resize(w, h);
        bar.setBarKind(0);
        bar.setMin(0);
        bar.setMax(1000);
        QVERIFY(!bar.slideShown());
        bar.setValue(500);
        QVERIFY(bar.slideShown());
        QCOMPARE(bar.blockCount(), 7);
        QCOMPARE(bar.slideWidth(), 7 * h);
        QList<int> lines;
        // One boundary line sits at the left edge of each block, at i times h.
        for (int i = 0; i < 7; ++i)
            lines << i * h;
        QCOMPARE(bar.boundaryLines(), lines); // none at the right end of the last block

        bar.setValue(1000); // wider than the frame, which clips it
        QCOMPARE(bar.blockCount(), 15);
        QVERIFY(bar.slideWidth() > w);

        bar.setValue(500);
        const QImage image = bar.grab().toImage();
        // The middle of the first block is green, the area past the slide shows the button colour,
        // and x = h is a boundary line.
        QCOMPARE(image.pixelColor(h / 2, h / 2), QColor(0, 0x80, 0));
        QCOMPARE(image.pixelColor(7 * h + h / 2, h / 2), bar.palette().color(QPalette::Button));
        QCOMPARE(image.pixelColor(h, h / 2), bar.palette().color(QPalette::HighlightedText));
    }

    void everyKindDrawsTheSameBar()
    {
        // 42 is not a kind the other tests use, and it still draws 7 blocks at half value.
        for (int kind : {0, 3, 42}) {
            DLOpbar bar;
            bar.resize(189, 13);
            bar.setBarKind(kind);
            bar.setMax(1000);
            bar.setValue(500);
            QCOMPARE(bar.BarKind(), kind);
            QCOMPARE(bar.blockCount(), 7);
        }
    }
};

QTEST_MAIN(TestDLOpbar)
#include "test_dlopbar.moc"
