// The menu's Calc (Ctrl+F9) on a project whose temperatures the refrigerant table cannot turn
// into pressures: the sample (R-404A, -10/+40 °C, a partial load of 10 kW at -15/+35 °C) opened
// with one value changed as a damaged or hand-edited file holds it. The shipped R-404A table
// holds every degree from -60 °C to +60 °C (-76 °F to 140 °F), so from -10 °C a design drop
// reaches at most 50 K below the evaporating temperature, from 14 °F at most 90 °F.

#include "linesfixture.h"

#include <QtTest>

using namespace linesfx;

namespace {

// The sample with `field` set to `value` on every record (in °F when `fahrenheit`: -10 °C is
// 14 °F, 40 °C 104 °F, -15 °C 5 °F, 35 °C 95 °F, a drop of 1 K 1.8 °F), opened as the open
// dialog opens a project and announced.
bool OpenChangedSample(const TempProgramFolder& folder, bool fahrenheit, const QString& field, float value)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(kSample, recs))
        return false;
    for (SectionRecord& r : recs) {
        if (fahrenheit) {
            r.GradEv = r.GradCon = r.GradDrop = 2;
            r.EvapTemp = 14;
            r.CondTemp = 104;
            r.MinEvapTemp = 5;
            r.MinCondTemp = 95;
            r.DesignDrop = 1.8f;
        }
        if (field == QLatin1String("DesignDrop"))
            r.DesignDrop = value;
        else if (field == QLatin1String("MinEvapTemp"))
            r.MinEvapTemp = value;
        else if (field == QLatin1String("MinCondTemp"))
            r.MinCondTemp = value;
        else if (field == QLatin1String("CondTemp"))
            r.CondTemp = value;
    }
    const QString path = folder.file(QStringLiteral("CHANGED.DVF"));
    if (!WriteSectionFile(path, recs) || !LoadProjectFile(path))
        return false;
    Q_EMIT ProjectEvents::instance().projectLoaded();
    return true;
}

} // namespace

class TestTemperatureLimits : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
    }
    void cleanup() { LeaveTheSample(m_folder); }

    void calcRefusesByFieldWithTheLimits_data()
    {
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("said"); // "" when the project is sized
        const QString table = QStringLiteral("the refrigerant table \"R0003.tbl\"");
        QTest::newRow("drop 1e9 K")
            << false << "DesignDrop" << 1e9f
            << QStringLiteral("field DesignDrop: the design drop 1e+09 K reaches below %1: from the evaporating "
                              "temperature -10 °C down to its first row -60 °C it turns at most 50 K into a pressure")
                   .arg(table);
        QTest::newRow("drop 50 K, sized") << false << "DesignDrop" << 50.0f << QString();
        QTest::newRow("partial-load evaporating -300 C")
            << false << "MinEvapTemp" << -300.0f
            << QStringLiteral("field MinEvapTemp: the partial-load evaporating temperature -300 °C lies outside %1, "
                              "which holds -60 °C to 60 °C")
                   .arg(table);
        QTest::newRow("condensing 61 C")
            << false << "CondTemp" << 61.0f
            << QStringLiteral("field CondTemp: the condensing temperature 61 °C lies outside %1, which holds "
                              "-60 °C to 60 °C")
                   .arg(table);
        QTest::newRow("drop 91 F")
            << true << "DesignDrop" << 91.0f
            << QStringLiteral("field DesignDrop: the design drop 91 °F reaches below %1: from the evaporating "
                              "temperature 14 °F down to its first row -76 °F it turns at most 90 °F into a pressure")
                   .arg(table);
        QTest::newRow("partial-load evaporating -77 F")
            << true << "MinEvapTemp" << -77.0f
            << QStringLiteral("field MinEvapTemp: the partial-load evaporating temperature -77 °F lies outside %1, "
                              "which holds -76 °F to 140 °F")
                   .arg(table);
        // The partial load's own pair holds to the design pair's rule, and a drop shown as 0.00
        // is refused by its field.
        QTest::newRow("partial-load condensing 0 C over -15 C")
            << false << "MinCondTemp" << 0.0f
            << QStringLiteral("field MinCondTemp: the partial-load condensing temperature 0 °C is not at least 20 K "
                              "above the partial-load evaporating temperature -15 °C (MinEvapTemp)");
        QTest::newRow("partial-load condensing 32 F over 5 F")
            << true << "MinCondTemp" << 32.0f
            << QStringLiteral("field MinCondTemp: the partial-load condensing temperature 32 °F is not at least 20 K "
                              "above the partial-load evaporating temperature 5 °F (MinEvapTemp)");
        QTest::newRow("partial-load condensing 20 K over, sized") << false << "MinCondTemp" << 5.0f << QString();
        QTest::newRow("drop 1e-6 K")
            << false << "DesignDrop" << 1e-6f
            << QStringLiteral("field DesignDrop: the design drop 1e-06 K shows as 0.00; it must be at least 0.005 K");
    }

    // Refused before anything is sized: one box naming the section, the field and the limits,
    // no tube in the work file, no results offered, Calc still there.
    void calcRefusesByFieldWithTheLimits()
    {
        QFETCH(bool, fahrenheit);
        QFETCH(QString, field);
        QFETCH(float, value);
        QFETCH(QString, said);
        QVERIFY(OpenChangedSample(*m_folder, fahrenheit, field, value));
        if (said.isEmpty()) {
            CalculateByKeys(m_menu);
            return;
        }
        MessageCapture capture;
        QTest::keyClick(m_menu, Qt::Key_F9, Qt::ControlModifier);
        const QString boxes = BoxTexts(capture).join(QLatin1Char('\n'));
        QVERIFY2(boxes.contains(QStringLiteral("The project cannot be calculated: SUCTION section 1/COM, ") + said
                                + QLatin1Char('.')),
                 qPrintable(boxes));
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(m_menu->SSCmdResPres->isHidden());
        QVERIFY(!m_menu->SSCmdCalc->isHidden());
        for (const SectionRecord& r : WorkRecords())
            QVERIFY2(r.NomiDiameter.trimmed().isEmpty() && r.RiserNomiDiameter.trimmed().isEmpty(),
                     qPrintable(r.SectionName + r.NomiDiameter));
    }
};

QTEST_MAIN(TestTemperatureLimits)
#include "test_temperaturelimits.moc"
