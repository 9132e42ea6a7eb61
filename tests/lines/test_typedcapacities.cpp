// What is typed is what is calculated, on the road a user takes with the real forms and the
// real calculation: a junction that a deletion and an insertion leave fed by nothing becomes
// an air cooler with no capacity until one is typed (never the capacity it carried); Enter
// over the capacities keeps each stored one to all its digits, in every capacity unit; a
// corrected air cooler reaches every output of the lines that carry it, the discharge line's
// included; and ten elbows typed under "NORMAL RADIUS" cost what the fittings tables give a
// standard elbow.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "engine/calcfiles.h"
#include "engine/fittings.h"
#include "entry/frmpart.h"
#include "entry/frmriser.h"
#include "entry/frmwhatuwannado.h"
#include "entry/introdata.h"
#include "platform/appfolder.h"
#include "printing/core/clientlist.h"

#include <QStandardPaths>

#include <QtTest>

using namespace linesfx;

namespace {

// One suction section of the ten-section plant: own number, the number it feeds, its
// capacity in Kcal/h when it is an air cooler (0 for a junction), its length.
struct Leg
{
    int own;
    const char* link;
    double kcal;
    float length;
};

// An R-404A plant in Kcal/h, -10 / +40 °C, copper tube system 1 (the sample's project-wide
// values): junctions 1 (fed by 2 and 3), 2 (by 4 and 6), 3 (by 5 and 7) and 5 (by 8, 9 and
// 10); six air coolers, one of 10,436.065 Kcal/h, a figure of more digits than a box shows.
const Leg kPlant[10] = {
    {1, "COM", 0, 20}, {2, "1", 0, 14},       {3, "1", 0, 12},    {4, "2", 12000, 8}, {5, "3", 0, 10},
    {6, "2", 10436.065, 9}, {7, "3", 9500, 7}, {8, "5", 8114.06, 6}, {9, "5", 9250, 6}, {10, "5", 9300, 5},
};

QVector<SectionRecord> TenSectionPlant(const SectionRecord& sample)
{
    double total = 0;
    for (const Leg& l : kPlant)
        total += l.kcal;
    auto record = [&](const QString& line, int own, const QString& link, const Leg& l) {
        SectionRecord r = sample;
        r.LineName = line;
        r.SectionName = MakeSectionName(own, link);
        r.Capacity = float(l.kcal);
        r.Length = l.length;
        r.RiserLength = 0;
        for (int i = 0; i < 12; ++i) {
            r.setFittingCount(i, 0);
            r.setRiserFittingCount(i, 0);
        }
        r.Corners90 = 2;
        r.AeroCooler = l.kcal != 0 ? 1 : 0;
        r.UnitsC = 2;
        r.TotalCapacity = float(total);
        r.MinCapacity = r.MinEvapTemp = r.MinCondTemp = 0;
        r.NomiDiameter.clear();
        r.RiserNomiDiameter.clear();
        return r;
    };
    QVector<SectionRecord> recs;
    for (const Leg& l : kPlant)
        recs << record(QStringLiteral("SUCTION"), l.own, QString::fromLatin1(l.link), l);
    recs << record(QStringLiteral("DISCHARGE"), 1, QStringLiteral("COM"), Leg{1, "COM", total, 15});
    recs.last().AeroCooler = 0;
    for (const Leg& l : kPlant)
        recs << record(QStringLiteral("LIQUID"), l.own, l.own == 1 ? QStringLiteral("REC") : QString::fromLatin1(l.link), l);
    for (int i = 0; i < recs.size(); ++i)
        recs[i].RecordNumber = qint16(i + 1);
    return recs;
}

float SuctionCapacity(const QVector<SectionRecord>& recs, const QString& name)
{
    for (const SectionRecord& r : recs)
        if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.SectionName == name)
            return r.Capacity;
    return -1;
}

// Line, own number and capacity of each record, as "SUCTION 3: 28050.000".
QStringList CapacityRows(const QVector<SectionRecord>& recs)
{
    QStringList rows;
    for (const SectionRecord& r : recs)
        rows << QStringLiteral("%1 %2: %3")
                    .arg(r.LineName.trimmed(), r.SectionName.section(QLatin1Char('/'), 0, 0).trimmed())
                    .arg(double(r.Capacity), 0, 'f', 3);
    return rows;
}

} // namespace

class TestTypedCapacities : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

    // The ten-section plant loaded as the open dialog loads it, and calculated by Ctrl+F9.
    void openCalculatedPlant()
    {
        const SectionRecord sample = WorkRecords().first();
        const QString path = m_folder->file(QStringLiteral("PLANT10.DVF"));
        QVERIFY(WriteSectionFile(path, TenSectionPlant(sample)));
        QVERIFY(LoadProjectFile(path));
        Q_EMIT ProjectEvents::instance().projectLoaded();
        CalculateByKeys(m_menu);
        QCOMPARE(TheState().CapacityUnit, qint16(2));
    }

    // What Print Data needs in the program folder: the template, the master database and a
    // project-manager list without a password.
    void preparePrintData()
    {
        for (const char* name : {"DVLON_DT.dvt", "DVLNMSTR.sqlite"})
            QVERIFY(QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/") + QLatin1String(name),
                                m_folder->file(QLatin1String(name))));
        QVERIFY(WriteClientList(m_folder->file(QStringLiteral("CLIENTS.NAV")), {QStringLiteral("Ann")}, ClientListKey()));
    }

    // In the suction correction: Delete Section on 8/5, Insert Section at 5 feeding 3, 8 m,
    // then F12.
    static void DeleteEightInsertAtFive(QWidget* w)
    {
        auto* f = static_cast<FrmLines*>(w);
        Click(f->SSCmd4); // suction 10
        Click(f->SSCmd2);
        Click(f->SSCmd2); // suction 8, 8/5
        QCOMPARE(f->Text2->text(), QStringLiteral("5"));
        Click(f->SSCmdDel);
        Click(f->SSCmd2);
        Click(f->SSCmd2);
        Click(f->SSCmd2); // suction 5, 5/3
        QCOMPARE(TheState().CurrentRecord, qint16(5));
        Click(f->SSCmdIns);
        TypeInto(f->Text2, QStringLiteral("3"));
        TypeInto(f->Text4, QStringLiteral("8"));
        Click(f->SSCmdOK);
        QTest::keyClick(f->Text4, Qt::Key_F12);
    }

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
    }
    void cleanup() { LeaveTheSample(m_folder); }

    // The road: the old junction 5/3, now 6/3 and fed by nothing, is offered an empty box
    // (its record holds the 26,664.06 Kcal/h it carried, the deleted air cooler's share in
    // it); Enter on it is refused, a typed 5,000 is taken. Enter keeps every stored
    // capacity, 10,436.065 to all its digits. The plant is calculated on exactly the
    // capacities typed or kept.
    void junctionMadeAnAirCoolerOffersNoCapacity()
    {
        openCalculatedPlant();
        // The last calculation left the junction's carried capacity in its record.
        QCOMPARE(SuctionCapacity(WorkRecords(), QStringLiteral("  5/3  ")), float(8114.06 + 9250 + 9300));
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes); // the deletion's question
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), DeleteEightInsertAtFive);
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        QStringList names, offered;
        QStringList refusedOn;
        driver.on(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* c = static_cast<FrmCoolers*>(w);
            Grab(c, QStringLiteral("FrmCoolers-junction-made-cooler.png"));
            while (c->SSCmdNext->isEnabled()) {
                names << c->Text2->text();
                offered << c->Text3->text();
                QTest::keyClick(c->Text3, Qt::Key_Return);
                QApplication::processEvents();
                if (c->SSCmdNext->isEnabled() && c->Text2->text() == names.last()) {
                    // Refused: nothing typed for it. The capacity is typed as the boxes show one.
                    refusedOn << names.last();
                    QVERIFY2(waitfor::Until([c] { return c->Text3->hasFocus(); }),
                             waitfor::Said(QStringLiteral("the capacity box without the focus after the refusal")));
                    QTest::keyClicks(c->Text3, QStringLiteral("5,000.0"));
                    QTest::keyClick(c->Text3, Qt::Key_Return);
                    QApplication::processEvents();
                }
            }
            QTest::keyClick(c->SSCmdBack, Qt::Key_Return);
            QApplication::processEvents();
            if (c->isVisible())
                Click(c->SSCmdBack);
        });
        driver.on(QStringLiteral("FrmPart"), [](QWidget* w) { Click(static_cast<FrmPart*>(w)->SSCommand1); });
        driver.on(QStringLiteral("FrmErr"), [](QWidget* w) { w->close(); });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmCoolers")));
        QVERIFY(!driver.ran(QStringLiteral("FrmErr")));
        QCOMPARE(names, (QStringList{QStringLiteral("  4/2  "), QStringLiteral("  6/3  "), QStringLiteral("  7/2  "),
                                     QStringLiteral("  8/3  "), QStringLiteral("  9/5  "), QStringLiteral(" 10/5  ")}));
        QCOMPARE(offered, (QStringList{QStringLiteral("12000"), QString(), QStringLiteral("10436.07"),
                                       QStringLiteral("9500"), QStringLiteral("9250"), QStringLiteral("9300")}));
        QCOMPARE(refusedOn, QStringList{QStringLiteral("  6/3  ")});

        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(SuctionCapacity(recs, QStringLiteral("  6/3  ")), 5000.0f);
        QCOMPARE(SuctionCapacity(recs, QStringLiteral("  7/2  ")), 10436.065f);
        QCOMPARE(SuctionCapacity(recs, QStringLiteral("  4/2  ")), 12000.0f);
        const float total = float(12000 + 5000 + 10436.065 + 9500 + 9250 + 9300);
        ProjectState& st = TheState();
        QCOMPARE(st.DesignCapacity, total);
        for (const SectionRecord& r : recs)
            QCOMPARE(r.TotalCapacity, total);
        // Calculated on those capacities: section 1 carries their sum, and every section is sized.
        QCOMPARE(st.CalcState, qint16(CalcDone));
        QCOMPARE(SuctionCapacity(recs, QStringLiteral("  1/COM")), total);
        for (const SectionRecord& r : recs)
            QVERIFY2(!r.NomiDiameter.trimmed().isEmpty(), qPrintable(r.SectionName));
        for (const auto& b : capture.boxes())
            QVERIFY2(!b.title.contains(QLatin1String("FATAL")), qPrintable(b.text));
    }

    // Left without a capacity for it (Esc, leave without storing, No to entering them now),
    // the section made an air cooler has none: the calculation refuses the network and sizes
    // nothing, and no capacity reaches the sizing that nobody typed.
    // The road of the calculated plant to a refused Calc: Delete Section on 8/5, Insert
    // Section at 5 (the old junction 5/3, now 6/3, fed by nothing), Esc past the capacities
    // with 4/2 kept, leave them without storing, No to entering them now. The list of the
    // network's errors in `errors`; the second air cooler offered and its box in `second`
    // and `offered`.
    void refuseTheCalcOfAJunctionLeftWithoutCapacity(QStringList& errors, QString& second, QString& offered)
    {
        openCalculatedPlant();
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes); // the deletion's question
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), DeleteEightInsertAtFive);
        driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdGo); });
        driver.on(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* c = static_cast<FrmCoolers*>(w);
            QTest::keyClick(c->Text3, Qt::Key_Return); // 4/2 kept
            QApplication::processEvents();
            second = c->Text2->text();
            offered = c->Text3->text();
            capture.answerNext(AnswerYes); // leave them without storing
            capture.answerNext(AnswerNo);  // enter them now? No
            QTest::keyClick(c, Qt::Key_Escape);
        });
        driver.on(QStringLiteral("FrmErr"), [&](QWidget* w) {
            for (auto* list : w->findChildren<QListWidget*>())
                for (int i = 0; i < list->count(); ++i)
                    errors << list->item(i)->text();
            w->close();
        });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmCoolers")));
        QVERIFY(driver.ran(QStringLiteral("FrmErr")));
    }

    void airCoolerLeftWithoutCapacityIsNotCalculated()
    {
        QStringList errors;
        QString second, offered;
        refuseTheCalcOfAJunctionLeftWithoutCapacity(errors, second, offered);
        QCOMPARE(second, QStringLiteral("  6/3  "));
        QCOMPARE(offered, QString());
        // Named by the network check as a section that is no air cooler and that nothing feeds.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(QStringLiteral(" Section \u039D\u03BF : 6 does NOT < feed > any Section !")),
                 qPrintable(errors[0]));
        const QVector<SectionRecord> recs = WorkRecords();
        for (const SectionRecord& r : recs) {
            if (r.SectionName == QLatin1String("  6/3  ") && r.LineName.trimmed() == QLatin1String("SUCTION"))
                QCOMPARE(r.AeroCooler, qint16(0));
            QVERIFY2(r.NomiDiameter.trimmed().isEmpty(), qPrintable(r.SectionName)); // nothing sized
        }
        QVERIFY(TheState().CalcState != qint16(CalcDone));
        QVERIFY(m_menu->SSCmdResPres->isHidden());
    }

    // After that refused Calc no output holds a capacity an earlier calculation summed: the
    // work file, the print database of Print Data and the file of Save As hold what the
    // network as it stands carries of the typed capacities. The old junction 6/3, fed by
    // nothing, carries nothing (it held the 26,664.06 Kcal/h of the last calculation); the
    // new section 5/3 carries 9/5 and 10/5 (it held nothing); 3/1 carries them and 8/3, and
    // no more the deleted 8/5; 2/1 carries 4/2 and 7/2 (22,436.065 to the calculation's seven
    // digits); section 1 and the discharge line carry all five air coolers.
    void refusedCalcLeavesNoCapacityTheNetworkDoesNotCarry()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("sqlite3 (scripts/deps) reads the export");
        preparePrintData();
        if (QTest::currentTestFailed())
            return;
        QStringList errors;
        QString second, offered;
        refuseTheCalcOfAJunctionLeftWithoutCapacity(errors, second, offered);
        QCOMPARE(errors.size(), 1);
        QVERIFY(TheState().CalcState != qint16(CalcDone));

        const QMap<QString, double> carried{
            {QStringLiteral("1"), 50486.07}, {QStringLiteral("2"), 22436.07}, {QStringLiteral("3"), 28050},
            {QStringLiteral("4"), 12000},    {QStringLiteral("5"), 18550},    {QStringLiteral("6"), 0},
            {QStringLiteral("7"), 10436.065}, {QStringLiteral("8"), 9500},    {QStringLiteral("9"), 9250},
            {QStringLiteral("10"), 9300}};
        // Line, own number and capacity of each record, as "SUCTION 3: 28050".
        const auto expected = [&](const QVector<SectionRecord>& recs) {
            QStringList rows;
            for (const SectionRecord& r : recs) {
                const QString line = r.LineName.trimmed();
                const QString own = r.SectionName.section(QLatin1Char('/'), 0, 0).trimmed();
                rows << QStringLiteral("%1 %2: %3")
                            .arg(line, own)
                            .arg(line == QLatin1String("DISCHARGE") ? carried.value(QStringLiteral("1"))
                                                                    : carried.value(own, -1),
                                 0, 'f', 3);
            }
            return rows;
        };
        const QVector<SectionRecord> work = WorkRecords();
        QCOMPARE(work.size(), 21);
        QCOMPARE(CapacityRows(work), expected(work));

        // Print Data, the route "Printing, through Program Facilities", Preview.
        MessageCapture capture;
        ModalDriver driver;
        PrintDataToTheDatabase(m_menu->Mnu_Prn_Data, driver);
        QVERIFY(driver.ran(QStringLiteral("ReportPreview")));
        const QString rows = Sqlite3(m_folder->file(QStringLiteral("PRNFILE.sqlite")),
                                     QStringLiteral("select trim(LineName) || ' ' || trim(substr(SectionName, 1, 3)) || "
                                                    "': ' || printf('%.3f', Capacity) from \"My_Table Data\" order by "
                                                    "RecordNumber"));
        QCOMPARE(rows.split(QLatin1Char('\n')), expected(work));

        // Save As: the file holds the same.
        driver.on(QStringLiteral("FrmFileOS"), [](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("TxtFileName"))->setText(QStringLiteral("REFUSED"));
            Click(w->findChild<QPushButton*>(QStringLiteral("CmdΟΚ")));
        });
        m_menu->Mnu_File_Save->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmFileOS")));
        QVector<SectionRecord> saved;
        QVERIFY(ReadSectionFile(TheState().ProjectPath, saved));
        QVERIFY(TheState().ProjectPath.endsWith(QStringLiteral("REFUSED.DVF")));
        QCOMPARE(CapacityRows(saved), expected(work));
    }

    // The sample (20 kW) calculated and saved; air cooler 3/1 corrected from 8 to 13 kW in the
    // air-coolers' correction, which recalculates; then Save As. Every output holds what each
    // line was sized for: section 1 carries 3/1 and 2/1 (12 kW: 4/2 and 5/2), 25 kW, and so
    // does the discharge line (it held the 20 kW of the first entry): the work file, the print
    // database of Print Data (its TotalCapacity too), the saved file, and duvalon-calc run on
    // the saved file prints the same figures.
    void correctedAirCoolerReachesTheDischargeLine()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("sqlite3 (scripts/deps) reads the export");
        preparePrintData();
        if (QTest::currentTestFailed())
            return;
        CalculateByKeys(m_menu);
        QVERIFY(!SaveProjectAs(m_menu, QStringLiteral("FIRST")).isEmpty());

        MessageCapture capture;
        ModalDriver driver;
        QStringList walked;
        driver.on(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* c = static_cast<FrmCoolers*>(w);
            while (c->SSCmdNext->isEnabled()) {
                walked << c->Text2->text().trimmed();
                if (walked.last() == QLatin1String("3/1")) {
                    QTest::mouseClick(c->Text3, Qt::LeftButton);
                    c->Text3->selectAll();
                    QTest::keyClicks(c->Text3, QStringLiteral("13"));
                }
                QTest::keyClick(c->Text3, Qt::Key_Return);
                QApplication::processEvents();
            }
            Click(c->SSCmdBack);
        });
        driver.on(QStringLiteral("FrmPart"), [](QWidget* w) { Click(static_cast<FrmPart*>(w)->SSCommand1); });
        m_menu->Mnu_PRCOR_Coolers->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmPart")));
        QCOMPARE(walked, (QStringList{QStringLiteral("3/1"), QStringLiteral("4/2"), QStringLiteral("5/2")}));
        QCOMPARE(TheState().CalcState, qint16(CalcDone));

        // Line, own number and capacity of each record, as "DISCHARGE 1: 25.000".
        const QMap<int, double> carried{{1, 25}, {2, 12}, {3, 13}, {4, 6}, {5, 6}};
        const auto expected = [&](const QVector<SectionRecord>& recs) {
            QStringList rows;
            for (const SectionRecord& r : recs) {
                const int own = SectionOwnNumber(r.SectionName);
                rows << QStringLiteral("%1 %2: %3").arg(r.LineName.trimmed()).arg(own).arg(carried.value(own, -1), 0, 'f', 3);
            }
            return rows;
        };
        const QVector<SectionRecord> work = WorkRecords();
        QCOMPARE(work.size(), 11);
        QCOMPARE(CapacityRows(work), expected(work));

        PrintDataToTheDatabase(m_menu->Mnu_Prn_Data, driver);
        QVERIFY(driver.ran(QStringLiteral("ReportPreview")));
        const QString database = m_folder->file(QStringLiteral("PRNFILE.sqlite"));
        const QString rows = Sqlite3(database, QStringLiteral("select trim(LineName) || ' ' || trim(substr(SectionName, 1, 3)) || "
                                                              "': ' || printf('%.3f', Capacity) from \"My_Table Data\" order by "
                                                              "RecordNumber"));
        QCOMPARE(rows.split(QLatin1Char('\n')), expected(work));
        QCOMPARE(Sqlite3(database, QStringLiteral("select printf('%.1f %.1f', Capacity, TotalCapacity) from \"My_Table Data\" "
                                                  "where trim(LineName) = 'DISCHARGE'")),
                 QStringLiteral("25.0 25.0"));

        const QString path = SaveProjectAs(m_menu, QStringLiteral("CORRECTED"));
        QVERIFY(path.endsWith(QStringLiteral("CORRECTED.DVF")));
        QVector<SectionRecord> saved;
        QVERIFY(ReadSectionFile(path, saved));
        QCOMPARE(CapacityRows(saved), expected(work));

        // duvalon-calc on the saved file prints what the file holds.
        QString printed;
        QCOMPARE(RunCalcBeside(*m_folder, {path}, &printed), 0);
        QStringList fromCalc;
        for (const QString& row : printed.split(QLatin1Char('\n'))) {
            const QStringList cells = row.split(QLatin1Char('\t'));
            if (cells.size() > 3 && cells[1].contains(QLatin1Char('/')))
                fromCalc << QStringLiteral("%1 %2: %3").arg(cells[0], cells[1].section(QLatin1Char('/'), 0, 0), cells[2]);
        }
        QCOMPARE(fromCalc, CapacityRows(saved));
    }

    // In every capacity unit, and with the temperatures in °F: the air-cooler correction
    // walked with Enter over every offered capacity, then the partial load accepted as
    // offered, leaves every capacity and the partial-load point as stored, to the last bit,
    // and marks nothing for a calculation. The capacities converted from kW carry more
    // digits than the boxes show (2.274 731 RT, 27 297.12 Btu/h).
    void enterKeepsTheStoredCapacities_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("RT") << 1 << false << ".";
        QTest::newRow("Kcal/h") << 2 << false << ".";
        QTest::newRow("Kw") << 3 << false << ".";
        QTest::newRow("Btu/h") << 4 << false << ".";
        QTest::newRow("Btu/h, °F") << 4 << true << ".";
        QTest::newRow("RT, comma locale") << 1 << false << ",";
        QTest::newRow("Kcal/h, °F, comma locale") << 2 << true << ",";
    }
    void enterKeepsTheStoredCapacities()
    {
        QFETCH(int, unit);
        QFETCH(bool, fahrenheit);
        QFETCH(QString, decimal);
        Separators().DecimalChar = decimal.at(0).unicode();
        Separators().ThousandsChar = decimal == QLatin1String(",") ? '.' : ',';
        ProjectState& st = TheState();
        QString error;
        QVERIFY2(ChangeCapacityUnit(st, qint16(unit), &error), qPrintable(error));
        if (fahrenheit) {
            // The design and partial-load temperatures in °F, as a unit change leaves them.
            QVector<SectionRecord> recs = WorkRecords();
            for (SectionRecord& r : recs) {
                r.EvapTemp = 14;
                r.CondTemp = 104;
                r.MinEvapTemp = 5;
                r.MinCondTemp = 95;
                r.GradEv = r.GradCon = r.GradDrop = 2;
                r.DesignDrop = 1.8f;
            }
            QVERIFY(WriteSectionFile(WorkFilePath(), recs));
            st.EvapTempUnit = st.CondTempUnit = st.TempDropUnit = 2;
            st.EvapTemperature = 14;
            st.CondTemperature = 104;
            st.PartialEvapTemp = 5;
            st.PartialCondTemp = 95;
        }
        const QVector<SectionRecord> before = WorkRecords();
        st.DataModified = 0;
        st.RecalcNeeded = 0;
        MessageCapture capture;
        ModalDriver driver;
        QStringList offered;
        driver.on(QStringLiteral("FrmCoolers"), [&](QWidget* w) {
            auto* c = static_cast<FrmCoolers*>(w);
            while (c->SSCmdNext->isEnabled()) {
                offered << c->Text3->text();
                QTest::keyClick(c->Text3, Qt::Key_Return);
                QApplication::processEvents();
            }
            Click(c->SSCmdBack);
        });
        QStringList partial;
        driver.on(QStringLiteral("FrmPart"), [&](QWidget* w) {
            auto* p = static_cast<FrmPart*>(w);
            partial = {p->Text1->text(), p->Text2->text(), p->Text3->text()};
            Click(p->SSCommand1);
        });
        m_menu->Mnu_PRCOR_Coolers->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmPart")));
        QCOMPARE(offered.size(), 3);
        const QVector<SectionRecord> after = WorkRecords();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].Capacity, before[i].Capacity);
            QCOMPARE(after[i].TotalCapacity, before[i].TotalCapacity);
            QCOMPARE(after[i].MinCapacity, before[i].MinCapacity);
            QCOMPARE(after[i].MinEvapTemp, before[i].MinEvapTemp);
            QCOMPARE(after[i].MinCondTemp, before[i].MinCondTemp);
        }
        QCOMPARE(st.DataModified, qint16(0));
        QCOMPARE(st.RecalcNeeded, qint16(0));
        QCOMPARE(capture.boxes().size(), 0);
        // The boxes showed the stored figures in the program's separators.
        const float first = before[2].Capacity;
        QCOMPARE(offered[0], BoxNumberText(first));
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
    }

    // Ten elbows typed under "NORMAL RADIUS" are costed as standard elbows, ten under "BIG
    // RADIUS" as long-radius ones: the section's equivalent length of fittings is ten times
    // the copper table's standard-elbow column (V8) at its tube, or ten times the long-radius
    // column (V6); and the calculated pressure drop grows over the drop without elbows in
    // that ratio (V8 : V6), the drop being proportional to the equivalent length on one tube.
    void normalRadiusElbowsCostAStandardElbow()
    {
        CalculateByKeys(m_menu);
        // Suction section 2 of the sample (2/1, a junction), its other fittings cleared.
        auto typeElbows = [](const QString& normal, const QString& big) {
            return [normal, big](QWidget* w) {
                auto* f = static_cast<FrmLines*>(w);
                Click(f->SSCmd3); // suction 2
                const int normalRow = 3, bigRow = 2;
                QCOMPARE(f->FittingLabels[size_t(normalRow)]->text(), QStringLiteral("ELBOWS of 90° - NORMAL RADIUS, in [pcs]"));
                QCOMPARE(f->FittingLabels[size_t(bigRow)]->text(), QStringLiteral("ELBOWS of 90° - BIG RADIUS, in [pcs]"));
                for (NumberEdit* b : f->FittingBoxes)
                    TypeInto(b, QStringLiteral("0"));
                TypeInto(f->FittingBoxes[size_t(normalRow)], normal);
                TypeInto(f->FittingBoxes[size_t(bigRow)], big);
                Click(f->SSCmd5);
            };
        };
        struct Run
        {
            QString tube;
            float drop = 0;
            float fittingsFt = 0;
            float standardFt = 0;
            float longFt = 0;
        };
        auto run = [&](const QString& normal, const QString& big) {
            Run out;
            MessageCapture capture;
            ModalDriver driver;
            driver.on(QStringLiteral("FrmLines"), typeElbows(normal, big));
            driver.on(QStringLiteral("FrmWhatUWannaDo"), [](QWidget* w) { Click(static_cast<FrmWhatUWannaDo*>(w)->CmdUnload); });
            m_menu->Mnu_PRCOR_LinesS->trigger();
            QApplication::processEvents();
            const SectionRecord r = WorkRecords()[1];
            if (r.ElbowsRadiusM != qint16(normal.toInt()) || r.ElbowsRadiusL != qint16(big.toInt()))
                return out;
            out.tube = r.NomiDiameter.trimmed();
            out.drop = r.PresDrop;
            FittingsTable copper;
            if (!LoadFittingsTable(AppFile(QStringLiteral("COPPER.TBL")), false, copper))
                return out;
            const CalcRecord cr = CalcRecordFromSection(r, 2, false);
            const int row = FindFittingsRow(copper, cr.NomiDiameter, cr.Indiameter);
            if (row < 0)
                return out;
            out.fittingsFt = FittingsLengthAtRow(copper, cr, row);
            out.standardFt = copper.Rows[row].V[8];
            out.longFt = copper.Rows[row].V[6];
            return out;
        };
        const Run none = run(QStringLiteral("0"), QStringLiteral("0"));
        const Run normal = run(QStringLiteral("10"), QStringLiteral("0"));
        const Run big = run(QStringLiteral("0"), QStringLiteral("10"));
        for (const Run* r : {&none, &normal, &big}) {
            QVERIFY2(!r->tube.isEmpty(), "section 2 typed and sized");
            QCOMPARE(r->tube, none.tube); // one tube: the drops compare
        }
        QVERIFY(normal.standardFt > normal.longFt);
        QCOMPARE(none.fittingsFt, 0.0f);
        QCOMPARE(normal.fittingsFt, float(std::floor(10.0 * double(normal.standardFt) * 100 + 0.5) / 100));
        QCOMPARE(big.fittingsFt, float(std::floor(10.0 * double(big.longFt) * 100 + 0.5) / 100));
        const double ratio = (double(normal.drop) - none.drop) / (double(big.drop) - none.drop);
        QVERIFY2(std::fabs(ratio / (double(normal.standardFt) / normal.longFt) - 1) < 0.01,
                 qPrintable(QStringLiteral("drops %1 %2 %3").arg(none.drop).arg(normal.drop).arg(big.drop)));
    }
};

QTEST_MAIN(TestTypedCapacities)
#include "test_typedcapacities.moc"
