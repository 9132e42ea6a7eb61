// The one recalculation entry point: totals cleared, the dot separators only while it
// runs (put back however it ends), nothing calculated when the capacities cannot be
// converted.

#include "common/helpers.h"
#include "engine/recalculate.h"
#include "project/projectstate.h"
#include "support/testsupport.h"

#include <QtTest>

class TestRecalculate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Saves the user's separators, then sets a comma decimal and dot thousands pair, so the
        // dot decimal seen during a run can be told apart from the pair that should come back.
        m_kept = Separators();
        Separators().DecimalChar = ',';
        Separators().ThousandsChar = '.';
    }
    // Puts back the saved pair after every test, so a failing comparison cannot leave the comma
    // pair in place for the next test.
    void cleanup() { Separators() = m_kept; }

    void runsWithTheDotPairAndPutsTheUsersPairBack()
    {
        TempProgramFolder folder;
        ProjectState st;
        st.CapacityUnit = 3; // kW already: nothing to convert
        st.NetworkWeight = 5;
        st.NetworkPresDrop = 6;
        st.NetworkSubCooling = 7;
        // A nonzero status that the run must reset to zero before calling back, as checked inside
        // the callback.
        st.StatusCode = -300;
        ushort during = 0;
        int runs = 0;
        // The callback runs while the run's separators are in place, so reading them here shows
        // the decimal is a dot only during the run.
        const RecalcOutcome out = RecalculateNetwork(st, [&] {
            during = Separators().DecimalChar;
            ++runs;
            QCOMPARE(st.StatusCode, qint16(0));
            QCOMPARE(st.NetworkWeight, 0.0f);
        });
        QVERIFY(out.ok());
        QCOMPARE(runs, 1);
        QCOMPARE(during, ushort('.'));
        QCOMPARE(Separators().DecimalChar, ushort(','));
        QCOMPARE(Separators().ThousandsChar, ushort('.'));
        QCOMPARE(st.NetworkPresDrop, 0.0f);
        QCOMPARE(st.NetworkSubCooling, 0.0f);
    }

    void capacitiesThatCannotBeConvertedStopIt()
    {
        TempProgramFolder folder;
        // 100 bytes are not a whole number of records, so converting the capacities fails before
        // anything is calculated.
        QVERIFY(folder.write(QStringLiteral("PRNFILE.TMP"), QByteArray(100, 'x'))); // not whole records
        ProjectState st;
        st.CapacityUnit = 2;
        st.TotalCoolerCapacity = 1000;
        int runs = 0;
        const RecalcOutcome out = RecalculateNetwork(st, [&] { ++runs; });
        QVERIFY(!out.converted);
        QVERIFY(!out.ok());
        QVERIFY(!out.error.isEmpty());
        QCOMPARE(runs, 0);
        // A failed conversion leaves the capacity unit and total as they were.
        QCOMPARE(st.CapacityUnit, qint16(2));
        QCOMPARE(st.TotalCoolerCapacity, 1000.0f);
        QCOMPARE(Separators().DecimalChar, ushort(','));
    }

private:
    NumberSeparators m_kept;
};

QTEST_MAIN(TestRecalculate)
#include "test_recalculate.moc"
