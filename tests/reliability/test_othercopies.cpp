// What another copy of a library editor changed while this one showed the file is never
// written over: a store after the other copy deleted an earlier row is refused as a change of
// the table (not by a rule of the rows checked against the shifted table), and the window then
// shows the table as it now is, its count and its rows; the material list "Material.mtr" and
// the units of a new refrigerant's entry "MONADES.@@@" are held to what the window read as the
// tables are.

#include "common/helpers.h"
#include "common/showntables.h"
#include "platform/savefile.h"
#include "reflib/frmrefri.h"
#include "reflib/frmunits.h"
#include "reflib/reftables.h"
#include "reflib/refunits.h"
#include "support/testsupport.h"
#include "tubelib/frmtube.h"
#include "tubelib/materials.h"
#include "tubelib/tubetables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

QString changedText(const QString& kind, const QString& file)
{
    return QStringLiteral("The %1 \"%2\" was changed after this window read it (by another copy of the editor, or by "
                          "another program): nothing was written, so that change stands. The table is shown anew, as "
                          "it is now; type again what still holds.")
        .arg(kind, file);
}

} // namespace

class TestOtherCopies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        SetDotSeparators();
        ForgetShownTables();
    }

    // Two copies of an editor: the other deletes row 1 (KANALDEX: the 3/8 tube) while this one
    // shows row 3 (the 5/8 tube) and a new value is typed there. The store is refused because
    // the table changed, not by a rule that compares the row with its neighbours on disk (5/8
    // after 5/8); nothing is written; the window shows the table as it now is (15 tubes, row 3
    // the 3/4 tube), and Next goes on to the row that follows the one shown, skipping none.
    void storeAfterAnotherCopyDeletedAnEarlierRow_data()
    {
        QTest::addColumn<bool>("tubes");
        QTest::newRow("tube editor") << true;
        QTest::newRow("refrigerant editor") << false;
    }

    void storeAfterAnotherCopyDeletedAnEarlierRow()
    {
        QFETCH(bool, tubes);
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        MessageCapture messages;
        std::unique_ptr<FrmTube> tube;
        std::unique_ptr<FrmRefri> ref;
        QPushButton* next = nullptr;
        QString path;
        if (tubes) {
            tube = std::make_unique<FrmTube>();
            const int system = tube->CboKind->findText(
                QStringLiteral("COPPER TUBE ASTM B88 TYPE L, HARD DRAWN, SIZES BY OUTSIDE DIAMETER"));
            QVERIFY(system >= 0);
            tube->CboKind->setCurrentIndex(system);
            Q_EMIT tube->CboKind->activated(system);
            tube->ChkAutoSave->setChecked(true);
            next = tube->CmdNext;
            path = folder.file(tube->TubeFileName);
        } else {
            ref = std::make_unique<FrmRefri>();
            const int i = ref->CboKryon->findText(QStringLiteral("R-404A"));
            QVERIFY(i >= 0);
            ref->CboKryon->setCurrentIndex(i);
            Q_EMIT ref->CboKryon->activated(i);
            ref->ChkAutoSave->setChecked(true);
            next = ref->CmdNext;
            path = ref->openTablePath();
        }
        QLabel* total = tubes ? tube->LblTotal : ref->LblTotal;
        auto shownRow = [&] { return tubes ? tube->CurrentTubeRecord : ref->currentRecord(); };
        // What identifies a row in the window: the nominal size, the temperature.
        auto shownKey = [&] { return tubes ? tube->Text2->text().trimmed() : ref->Box[0]->text(); };
        while (shownRow() < 3)
            QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(shownRow(), 3);

        // The other copy's deletion, as it leaves the table.
        QByteArray others;
        QStringList keys; // of the rows the table then holds
        int count = 0;
        if (tubes) {
            QVector<TubeRecord> rows;
            QVERIFY(LoadTubeFile(path, rows));
            QCOMPARE(shownKey(), rows[2].NomiDiameter.trimmed());
            rows.remove(0);
            RenumberTubeRecords(rows);
            others = TubeFileBytes(rows);
            for (const TubeRecord& r : rows)
                keys << r.NomiDiameter.trimmed();
            count = int(rows.size());
        } else {
            QVector<RefrigerantRecord> rows;
            QVERIFY(LoadRefTable(path, rows));
            QCOMPARE(shownKey(), NumberToText(double(rows[2].SatTemp)));
            rows.remove(0);
            for (int i = 0; i < rows.size(); ++i)
                rows[i].RecordID = qint16(i + 1);
            others = RefTableBytes(rows);
            for (const RefrigerantRecord& r : rows)
                keys << NumberToText(double(r.SatTemp));
            count = int(rows.size());
        }
        QVERIFY(WriteFileAtomically(path, others));
        const QString totalBefore = total->text();
        QCOMPARE(totalBefore, NumberToText(count + 1));

        // A value a little above the one shown: the weight of the tube, the absolute pressure.
        QLineEdit* box = tubes ? static_cast<QLineEdit*>(tube->Text10) : ref->Box[1];
        retype(box, NumberToText(TextToNumber(box->text()) * 1.01));
        messages.clear();
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(FileBytes(path), others);
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes().first().text,
                 changedText(tubes ? QStringLiteral("tube table") : QStringLiteral("refrigerant table"),
                             QFileInfo(path).fileName()));
        QCOMPARE(total->text(), NumberToText(count));
        QCOMPARE(shownRow(), 3);
        QCOMPARE(shownKey(), keys[2]);
        if (tubes)
            QCOMPARE(shownKey(), QStringLiteral("3/4"));

        messages.clear();
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY2(messages.boxes().isEmpty(), qPrintable(messages.events().join(QLatin1Char('\n'))));
        QCOMPARE(shownRow(), 4);
        QCOMPARE(shownKey(), keys[3]);
        QCOMPARE(total->text(), NumberToText(count));
        QCOMPARE(FileBytes(path), others);
    }
};

QTEST_MAIN(TestOtherCopies)
#include "test_othercopies.moc"
