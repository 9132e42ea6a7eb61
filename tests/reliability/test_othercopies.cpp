// What another copy of a library editor changed while this one showed the file is never
// written over: a store after the other copy deleted an earlier row is refused as a change of
// the table (not by a rule of the rows checked against the shifted table), and the window then
// shows the table as it now is, its count and its rows; the material list "Material.mtr" and
// the units of a new refrigerant's entry "MONADES.@@@" are held to what the window read as the
// tables are.

#include "common/helpers.h"
#include "common/showntables.h"
#include "platform/codepage.h"
#include "platform/savefile.h"
#include "reflib/frmrefri.h"
#include "reflib/frmunits.h"
#include "reflib/reftables.h"
#include "reflib/refunits.h"
#include "support/modalguard.h"
#include "support/testsupport.h"
#include "tubelib/frmtube.h"
#include "tubelib/materials.h"
#include "tubelib/tubetables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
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

QString fileChangedText(const QString& what, const QString& then)
{
    return QStringLiteral("%1 was changed after this window read it (by another copy of the editor, or by another "
                          "program): nothing was written, so that change stands. %2")
        .arg(what, then);
}

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Types into the widget that has the focus, a key a character (Greek letters too).
void typeHere(const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void pressReturn()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

bool copyUnitFiles(const TempProgramFolder& dir)
{
    for (const QString& f : UnitFileNames())
        if (!QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/") + f, dir.file(f)))
            return false;
    return true;
}

// The units file another copy's acceptance writes: every factor 2 (°F and doubled values).
QByteArray othersUnits()
{
    QByteArray bytes;
    for (int k = 1; k <= 12; ++k) {
        UnitRecord u;
        u.UnitIndex = qint16(k);
        u.PropertyName = UnitPropertyName(k);
        u.UnitLabel = QStringLiteral("OTHER");
        u.UnitFactor = 2;
        bytes += u.toBytes();
    }
    return bytes;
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
    //
    // Delete is held the same way: the row shown is no longer the one at its place on disk,
    // so nothing is asked and nothing deleted; the table is shown as it now is.
    void storeAfterAnotherCopyDeletedAnEarlierRow_data()
    {
        QTest::addColumn<bool>("tubes");
        QTest::addColumn<bool>("store");
        QTest::newRow("tube editor, store") << true << true;
        QTest::newRow("refrigerant editor, store") << false << true;
        QTest::newRow("tube editor, delete") << true << false;
        QTest::newRow("refrigerant editor, delete") << false << false;
    }

    void storeAfterAnotherCopyDeletedAnEarlierRow()
    {
        QFETCH(bool, tubes);
        QFETCH(bool, store);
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

        // A value a little above the one shown (the weight of the tube, the absolute pressure)
        // stored by Next; or Delete, answered Yes.
        messages.clear();
        messages.setYesNoAnswer(AnswerYes);
        if (store) {
            QLineEdit* box = tubes ? static_cast<QLineEdit*>(tube->Text10) : ref->Box[1];
            retype(box, NumberToText(TextToNumber(box->text()) * 1.01));
            QTest::mouseClick(next, Qt::LeftButton);
        } else {
            QTest::mouseClick(tubes ? tube->CmdDel : ref->CmdDel, Qt::LeftButton);
        }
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

    // KANALDEX's material list: another copy adds a material while this window shows the list
    // for a new system. The material typed here is not written over that list: it is said, the
    // list is shown anew with the other copy's name and the typed text kept; leaving the box
    // again adds it to the list as it now is.
    void materialListChangedByAnotherCopy()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        MessageCapture messages;
        FrmTube w;
        showActive(w);
        QTest::mouseClick(w.CmdNew, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.TxtKind));
        typeHere(QStringLiteral("BRASS TUBE"));
        pressReturn();
        QTRY_VERIFY(w.CboMaterial->hasFocus());
        QCOMPARE(w.CboMaterial->count(), 2);

        const QString list = folder.file(MaterialListFileName());
        const QByteArray others = FileBytes(list) + EncodeCp1253(QStringLiteral("\"ΑΛΟΥΜΙΝΙΟ\"\r\n"));
        QVERIFY(WriteFileAtomically(list, others));
        messages.clear();
        typeHere(QStringLiteral("ΟΡΕΙΧΑΛΚΟΣ"));
        pressReturn();
        QCOMPARE(FileBytes(list), others);
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes().first().text,
                 fileChangedText(QStringLiteral("The list of tube materials \"Material.mtr\""),
                                 QStringLiteral("The list is shown anew, as it is now: choose or type the material "
                                                "again.")));
        QCOMPARE(w.CboMaterial->count(), 3);
        QCOMPARE(w.CboMaterial->itemText(2), QStringLiteral("ΑΛΟΥΜΙΝΙΟ"));
        QCOMPARE(w.CboMaterial->currentText(), QStringLiteral("ΟΡΕΙΧΑΛΚΟΣ"));
        QVERIFY(w.CurrentTubeRecord < 1); // no tube opened with the material unlisted
        QTRY_VERIFY(w.CboMaterial->hasFocus());

        messages.clear();
        pressReturn();
        QVERIFY2(messages.boxes().isEmpty(), qPrintable(messages.events().join(QLatin1Char('\n'))));
        QTRY_COMPARE(w.CurrentTubeRecord, 1);
        QCOMPARE(w.TxtMaterial->text(), QStringLiteral("ΟΡΕΙΧΑΛΚΟΣ"));
        QCOMPARE(FileBytes(list), others + EncodeCp1253(QStringLiteral("\"ΟΡΕΙΧΑΛΚΟΣ\"\r\n")));
    }

    // Kryons' units of a new refrigerant's entry "MONADES.@@@": another copy's file written
    // after this units form read the unit files is not written over (the next acceptance
    // writes this one's); another copy's file written between this acceptance and the start of
    // the entry starts no entry, so that no value is stored with that copy's factors.
    void unitsOfAnEntryWrittenByAnotherCopy()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        QVERIFY(copyUnitFiles(folder));
        const QString work = folder.file(UnitsWorkFileName());
        MessageCapture messages;
        {
            FrmUnits u(folder.path(), {});
            QVERIFY(u.loadUnits(nullptr));
            showActive(u);
            u.Cbo0->setFocus();
            QTest::keyClicks(u.Cbo0, QStringLiteral("R-NEW"));
            QVERIFY(WriteFileAtomically(work, othersUnits()));
            QTest::mouseClick(u.SSCommand1, Qt::LeftButton);
            QVERIFY(!u.choice().Accepted);
            QCOMPARE(FileBytes(work), othersUnits());
            QCOMPARE(messages.boxes().size(), 1);
            QCOMPARE(messages.boxes().first().text,
                     QStringLiteral("The file of the entry's units \"MONADES.@@@\" was made after this window read it (by "
                                    "another copy of the editor, or by another program): nothing was written, so "
                                    "that change stands. Accept the units again to write this entry's."));
            QTest::mouseClick(u.SSCommand1, Qt::LeftButton);
            QVERIFY(u.choice().Accepted);
            QVector<UnitRecord> units;
            QVERIFY(ReadUnitsWorkFile(work, units));
            for (const UnitRecord& r : units)
                QCOMPARE(r.UnitFactor, 1.0f);
        }
        QVERIFY(QFile::remove(work));

        messages.clear();
        FrmRefri w;
        showActive(w);
        const QByteArray tables = FileBytes(folder.file(QStringLiteral("R0001.tbl")));
        messages.answerNext(AnswerNo); // not from a workbook
        modalguard::OnNextModal<FrmUnits>([&](FrmUnits* u) {
            u->Cbo0->setFocus();
            QTest::keyClicks(u->Cbo0, QStringLiteral("R-NEW"));
            // The other copy writes its units the moment this acceptance has written.
            connect(u, &QDialog::accepted, u, [&] { QVERIFY(WriteFileAtomically(work, othersUnits())); });
            QTest::mouseClick(u->SSCommand1, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(!w.inEntry());
        QCOMPARE(messages.boxes().size(), 2);
        QCOMPARE(messages.boxes().last().text,
                 QStringLiteral("The file of the entry's units \"MONADES.@@@\" was changed after the units form of this "
                                "window wrote it (by another copy of the editor, or by another program): the entry is "
                                "not started. Click \"%1\" again and accept the units.")
                     .arg(w.CmdNewKryon->text().trimmed()));
        QCOMPARE(FileBytes(work), othersUnits());
        QCOMPARE(FileBytes(folder.file(QStringLiteral("R0001.tbl"))), tables);
    }

    // Kryons' entry of a new refrigerant: another copy makes a table under the name the entry
    // chose before its first row is stored. The row is not written into that table (it would
    // take the place of its first row): it is said, the entry goes on under a free name, and the
    // row, stored again, makes that table; the other copy's table is as it made it.
    void newRefrigerantsTableNameTakenByAnotherCopy()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        QVERIFY(copyUnitFiles(folder));
        MessageCapture messages;
        FrmRefri w;
        showActive(w);
        const QString chosen = NewRefFileName(folder.path(), int(ListRefrigerantTables(folder.path()).Names.size()));
        messages.answerNext(AnswerNo); // not from a workbook
        modalguard::OnNextModal<FrmUnits>([](FrmUnits* u) {
            u->Cbo0->setFocus();
            QTest::keyClicks(u->Cbo0, QStringLiteral("R-NEW"));
            QTest::mouseClick(u->SSCommand1, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(w.inEntry());

        const QByteArray others = FileBytes(folder.file(QStringLiteral("R0001.tbl")));
        QVERIFY(WriteFileAtomically(folder.file(chosen), others));
        // One row in the table's own units (°C, kPa, kg/m³, kJ/kg, kJ/kg·K; test values): the
        // gauge pressure, the volumes and the latent heat are worked out.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Box[0]->setFocus();
        QTRY_VERIFY(w.Box[0]->hasFocus());
        const char* row[] = {"-40", "131.5", "1287", "6.94", "148.4", "336.9", "0.7956", "1.6042"};
        QLineEdit* order[] = {w.Box[0], w.Box[1], w.Box[5], w.Box[6], w.Box[7], w.Box[8], w.Box[10], w.Box[11]};
        for (int i = 0; i < 8; ++i) {
            order[i]->setFocus();
            QTRY_VERIFY(order[i]->hasFocus());
            order[i]->selectAll();
            typeHere(QString::fromLatin1(row[i]));
        }
        messages.clear();
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(FileBytes(folder.file(chosen)), others);
        const QString instead = NewRefFileName(folder.path(), int(ListRefrigerantTables(folder.path()).Names.size()));
        QVERIFY(instead != chosen);
        QCOMPARE(messages.boxes().size(), 2);
        QCOMPARE(messages.boxes()[0].text,
                 QStringLiteral("The refrigerant table \"%1\" was made after this window chose that name for a new "
                                "table (by another copy of the editor, or by another program): nothing was written "
                                "over it.")
                     .arg(chosen));
        QCOMPARE(messages.boxes()[1].text,
                 QStringLiteral("The new refrigerant is stored as the table \"%1\" instead: store its row again.")
                     .arg(instead));
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-40"));

        messages.clear();
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QVERIFY2(messages.boxes().isEmpty(), qPrintable(messages.events().join(QLatin1Char('\n'))));
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(folder.file(instead), rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(int(rows[0].SatTemp), -40);
        QCOMPARE(rows[0].AbsPres, 131.5f);
        QCOMPARE(rows[0].RefKind.trimmed(), QStringLiteral("R-NEW"));
        QCOMPARE(FileBytes(folder.file(chosen)), others);
    }
};

QTEST_MAIN(TestOtherCopies)
#include "test_othercopies.moc"
