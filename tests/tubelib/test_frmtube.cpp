// The tube window driven as a user drives it: keys typed into whatever has the focus and
// clicks on its buttons; boxes answered through the message service. With DUVALON_GRAB_DIR
// set, the window is saved in its three modes and the change dialog as PNG files.
#include "common/helpers.h"
#include "platform/codepage.h"
#include "project/programfolder.h"
#include "support/testsupport.h"
#include "support/waitfor.h"
#include "tubelib/frmchangename.h"
#include "tubelib/frmnewmat.h"
#include "tubelib/frmq1.h"
#include "tubelib/frmtube.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubetables.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

void grab(QWidget* w, const char* name)
{
    const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

TubeRecord tube(const QString& system, int n, const QString& nominal, float out, float in)
{
    TubeRecord t;
    t.PipeType = system;
    t.RecordNumber = qint16(n);
    t.Material = QStringLiteral("ΧΑΛΚΟΣ");
    t.NomiDiameter = nominal;
    t.OutDiameter = out;
    t.Indiameter = in;
    t.PipeArea = float(std::floor(double(in) * in * 3.141592654 / 4 * 100 + 0.5) / 100);
    t.PipeWeight = 0.25f * n;
    t.Roughness = 0.0015f;
    t.SpecGrav = 8940;
    return t;
}

QVector<TubeRecord> fiveTubes(const QString& system)
{
    return {tube(system, 1, "3/8", 9.52f, 7.9f), tube(system, 2, "1/2", 12.7f, 10.9f),
            tube(system, 3, "5/8", 15.87f, 13.8f), tube(system, 4, "3/4", 19.05f, 16.9f),
            tube(system, 5, "7/8", 22.22f, 19.9f)};
}

// Types any text, Greek letters included, into a widget, one key a character.
void typeInto(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types into the widget that has the focus, as the keyboard does.
void type(const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClicks(w, text);
}

void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, k, m);
}

// Runs `action` on the modal dialog that the next step opens.
void onModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* w = QApplication::activeModalWidget();
        if (w)
            action(w);
    });
}

// Answers the change dialog that the next step opens with "SAVE" CHANGES; *seen gets its lines.
void saveWhenAsked(QStringList* seen)
{
    seen->clear();
    onModal([seen](QWidget* d) {
        auto* q1 = qobject_cast<FrmQ1*>(d);
        QVERIFY(q1);
        for (int i = 0; i < q1->List1->count(); ++i)
            *seen << q1->List1->item(i)->text();
        QTest::mouseClick(q1->CmdSave, Qt::LeftButton);
    });
}

struct Fixture {
    TempProgramFolder dir;
    MessageCapture messages;
    Fixture()
    {
        SaveTubeFile(dir.file("0001.rpt"), fiveTubes(QStringLiteral("ONE COPPER")));
        SaveTubeFile(dir.file("0002.RPT"), fiveTubes(QStringLiteral("TWO COPPER")));
        SaveTubeFile(dir.file("0004.rpt"), fiveTubes(QStringLiteral("FOUR")));
        dir.write("0005.rpt", QByteArray(300, ' '));
        dir.write("Material.mtr", "\"\xd7\xc1\xcb\xca\xcf\xd3\"\r\n\"" + EncodeCp1253(QStringLiteral("ΧΑΛΥΒΑΣ"))
                                      + "\"\r\n");
    }
};

void openSystem(FrmTube& w, int index)
{
    w.CboKind->setCurrentIndex(index);
    Q_EMIT w.CboKind->activated(index);
}

} // namespace

class TestFrmTube : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetDotSeparators(); }
    void newSystemEnteredRecordByRecord();
    void changeDialogAnswersOnlyThroughItsButtons();
    void refusedStoreKeepsTheRecord();
    void insertCancelAndDeleteFromTheWindow();
    void insertThenMoveCompletesOrTakesBack();
    void typedEditsAreNotDroppedOnClose();
    void keysAndAppending();
    void areaBoxShowsTheStoredArea();
    void areaFollowsTheBoreTypedBack_data();
    void areaFollowsTheBoreTypedBack();
    void renameActsOnTheChosenSystem();
    void typedMaterialIsListedOnce();
    void listFontSteps();
    void materialChangeRewritesEveryRecord();
    void freshFolderListsTheShippedSystems();
    void commaIsTheDecimalPointTyped();
    void emptyBoxIsAskedForAsEmpty();
    void numberTypedAsShownIsStoredAsShown_data();
    void numberTypedAsShownIsStoredAsShown();
    void emptiedBoxIsListedAsEmpty();
    void refusalComesAtTheFirstMove_data();
    void refusalComesAtTheFirstMove();
    void materialIsChosenByTheUser();
};

void TestFrmTube::newSystemEnteredRecordByRecord()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Pipes < Library > For Program < Duvalon Professional >"));
    QCOMPARE(w.CboKind->count(), 3);
    QCOMPARE(w.CboKind->currentIndex(), -1);
    QVERIFY(w.Text4->isReadOnly());
    grab(&w, "FrmTube-start");
    // The record number of the system shown before does not stay on screen.
    openSystem(w, 0);
    QCOMPARE(w.Lblaa->text(), QStringLiteral("1"));

    QTest::mouseClick(w.CmdNew, Qt::LeftButton);
    QVERIFY(w.Lblaa->text().isEmpty());
    QCOMPARE(w.CmdNew->text(), QStringLiteral("End of Entering Records"));
    QVERIFY(w.TxtKind->isVisible());
    QVERIFY(!w.CboKind->isVisible());
    QVERIFY(!w.CmdChangeName->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.TxtKind), waitfor::kStateTimeoutMs);
    QCOMPARE(w.NewTubeFileName, QStringLiteral("0003.rpt"));

    // No record before the name is given.
    f.messages.clear();
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes()[0].text, QStringLiteral("Give the Name of the New Pipes' System"));
    QCOMPARE(w.CurrentTubeRecord, -1);
    w.TxtKind->setFocus();

    // A name another table has is refused.
    f.messages.clear();
    type(QStringLiteral("FOUR"));
    key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.messages.boxes().size(), 1, waitfor::kStateTimeoutMs);
    QVERIFY(f.messages.boxes()[0].text.contains(QStringLiteral("ALREADY")));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.TxtKind), waitfor::kStateTimeoutMs);
    w.TxtKind->selectAll();
    type(QStringLiteral("TEST"));
    key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(w.CboMaterial->hasFocus(), waitfor::kStateTimeoutMs);
    QVERIFY(w.CboMaterial->currentText().isEmpty()); // nothing chosen for the user
    key(Qt::Key_Down);
    QCOMPARE(w.CboMaterial->currentText(), QStringLiteral("ΧΑΛΚΟΣ"));
    key(Qt::Key_Return); // the material is confirmed, the first record opens
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.Text2), waitfor::kStateTimeoutMs);
    QCOMPARE(w.CurrentTubeRecord, 1);
    QCOMPARE(w.Lblaa->text(), QStringLiteral("1"));

    // Record 2 takes another roughness; record 3 keeps the one its box shows (never one
    // remembered from an earlier record when the box takes the focus).
    const char* rows[3][6] = {{"1/2", "12.7", "10.92", ".35", ".0015", "8940"},
                              {"5/8", "15.88", "13.84", ".45", ".05", ""},
                              {"3/4", "19.05", "16.92", ".6", "", ""}};
    for (int r = 0; r < 3; ++r) {
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.Text2), waitfor::kStateTimeoutMs);
        for (int c = 0; c < 6; ++c) {
            if (*rows[r][c])
                type(QString::fromLatin1(rows[r][c]));
            if (c < 5)
                key(Qt::Key_Return); // Enter moves on; the area box is passed over
        }
        if (r == 0) {
            QCOMPARE(w.Text8->text(), QStringLiteral("93.66")); // 10.92² x 3.141592654 / 4 = 93.6559
            grab(&w, "FrmTube-newsystem");
        }
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QVERIFY2(f.messages.boxes().size() == 1, qPrintable(f.messages.events().join('\n')));
        QCOMPARE(w.CurrentTubeRecord, r + 2);
    }
    // A fresh record 4 keeps the roughness and density.
    QCOMPARE(w.Text12->text(), QStringLiteral(".05"));
    QCOMPARE(w.TxtSpecGrav->text(), QStringLiteral("8,940.0"));
    QVERIFY(w.Text2->text().isEmpty());

    QTest::mouseClick(w.CmdNew, Qt::LeftButton);
    QCOMPARE(w.CmdNew->text(), QStringLiteral("New Pipes' System"));
    grab(&w, "FrmTube-afterentry");
    QCOMPARE(w.Shape1->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(w.CboKind->count(), 4);
    QCOMPARE(w.CboKind->currentText(), QStringLiteral("TEST"));
    QCOMPARE(w.CurrentTubeRecord, 1);
    const QByteArray bytes = FileBytes(f.dir.file("0003.rpt"));
    QCOMPARE(bytes.size(), 438);
    for (int r = 0; r < 3; ++r) {
        const TubeRecord t = TubeRecord::fromBytes(bytes.constData() + r * 146);
        QCOMPARE(bytes.mid(r * 146 + 80, 6), QByteArray::fromHex("d7c1cbcacfd3"));
        QCOMPARE(t.RecordNumber, qint16(r + 1));
        QCOMPARE(t.PipeType.trimmed(), QStringLiteral("TEST"));
        QCOMPARE(t.SpecGrav, 8940.0f);
        QCOMPARE(t.Roughness, r == 0 ? 0.0015f : 0.05f);
    }
    QCOMPARE(TubeRecord::fromBytes(bytes.constData()).PipeArea, 93.66f);
    QCOMPARE(TubeRecord::fromBytes(bytes.constData() + 292).NomiDiameter.trimmed(), QStringLiteral("3/4"));
    // The material was listed already: the list is unchanged.
    QCOMPARE(FileBytes(f.dir.file("Material.mtr")).size(), 21);
}

void TestFrmTube::changeDialogAnswersOnlyThroughItsButtons()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    QCOMPARE(w.LblTotal->text(), QStringLiteral("5"));
    QCOMPARE(w.CboGoTo->count(), 5);
    grab(&w, "FrmTube-browse");
    const QByteArray before = FileBytes(f.dir.file("0001.rpt"));

    w.Text10->setFocus();
    w.Text10->selectAll();
    type(QStringLiteral("0.3"));
    w.Text2->setFocus();
    w.Text2->selectAll();
    type(QStringLiteral("3/8 L"));
    QStringList seen;
    bool stillOpen = false;
    onModal([&](QWidget* d) {
        auto* q1 = qobject_cast<FrmQ1*>(d);
        QVERIFY(q1);
        for (int i = 0; i < q1->List1->count(); ++i)
            seen << q1->List1->item(i)->text();
        grab(q1, "FrmQ1");
        QTest::keyClick(q1, Qt::Key_Escape); // Esc does not answer
        q1->close();                         // nor does the close box
        stillOpen = q1->isVisible();
        QTest::mouseClick(q1->CmdIgnore, Qt::LeftButton);
    });
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QVERIFY(stillOpen);
    QCOMPARE(seen, QStringList({"NOMINAL DIAMETER -> From [ 3/8 ], became [ 3/8 L ]",
                                "PIPE's WEIGHT -> From [ .25 ], became [ 0.3 ]"}));
    QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
    QCOMPARE(w.CurrentTubeRecord, 2);
    w.activateWindow(); // the offscreen platform does not give the focus back by itself
    QVERIFY(waitfor::Active(&w));

    // "SAVE" CHANGES stores the record and moves on.
    w.Text10->setFocus();
    w.Text10->selectAll();
    type(QStringLiteral(".55"));
    onModal([](QWidget* d) { QTest::mouseClick(qobject_cast<FrmQ1*>(d)->CmdSave, Qt::LeftButton); });
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 1);
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(f.dir.file("0001.rpt"), recs));
    QCOMPARE(recs[1].PipeWeight, 0.55f);
}

void TestFrmTube::refusedStoreKeepsTheRecord()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    QTest::mouseClick(w.ChkAutoSave, Qt::LeftButton);
    QVERIFY(w.ChkAutoSave->isChecked());
    const QByteArray before = FileBytes(f.dir.file("0001.rpt"));

    w.Text4->setFocus();
    w.Text4->selectAll();
    type(QStringLiteral("-a0")); // the minus sign and letters are not taken
    QCOMPARE(w.Text4->text(), QStringLiteral("0"));
    f.messages.clear();
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes()[0].text, QStringLiteral("The Outer Diameter 0 is not above 0."));
    QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
    QCOMPARE(w.CurrentTubeRecord, 1);
    QCOMPARE(w.Text4->text(), QStringLiteral("0"));

    // An inner diameter below the one of the record before is refused as well.
    w.Text4->setText(QStringLiteral("11"));
    QTest::mouseClick(w.CmdNext, Qt::LeftButton); // record 1 stored, record 2 shown
    QCOMPARE(w.CurrentTubeRecord, 2);
    w.Text6->setFocus();
    w.Text6->selectAll();
    type(QStringLiteral("7"));
    f.messages.clear();
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 2);
    QCOMPARE(f.messages.boxes().size(), 1);
    QVERIFY2(f.messages.boxes()[0].text.startsWith(QStringLiteral("The Inner Diameter 7 is not above the inner diameter")),
             qPrintable(f.messages.boxes()[0].text));
}

void TestFrmTube::insertCancelAndDeleteFromTheWindow()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    const QString table = f.dir.file("0001.rpt");
    const QByteArray before = FileBytes(table);

    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    QCOMPARE(w.CmdIns->text(), QStringLiteral("ΑΚΥΡΩΣΗ"));
    QCOMPARE(w.LblTotal->text(), QStringLiteral("6"));
    QCOMPARE(FileBytes(table).size(), 6 * 146);
    QVERIFY(w.Text2->text().isEmpty());
    // The refrigerant editor starting and closing meanwhile removes only its own scratch files.
    for (const char* name : {"TMP.@@@", "TMP.TMP", "NEW.@@@", "NEW.NEW", "MONADES.@@@"})
        QFile::remove(f.dir.file(QLatin1String(name)));
    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    QCOMPARE(w.CmdIns->text(), QStringLiteral("Παρεμβολή"));
    QCOMPARE(FileBytes(table), before);
    QVERIFY(!QFile::exists(f.dir.file(TubeUndoFileName())));
    QCOMPARE(w.Text2->text(), QStringLiteral("3/8"));

    // Delete record 3 of 5 after the question.
    Q_EMIT w.CboGoTo->activated(2);
    QCOMPARE(w.CurrentTubeRecord, 3);
    f.messages.clear();
    f.messages.answerNext(AnswerYes);
    QTest::mouseClick(w.CmdDel, Qt::LeftButton);
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes()[0].title, QStringLiteral("!! ATTENTION !!"));
    QCOMPARE(f.messages.boxes()[0].text, QStringLiteral("!! Record No : < 3 >, WILL BE DELETED !!\r") + QString(11, ' ')
                                             + QStringLiteral("O.K. to proceed ??"));
    QCOMPARE(f.messages.boxes()[0].style, int(MsgStopYesNo));
    QCOMPARE(w.LblTotal->text(), QStringLiteral("4"));
    QCOMPARE(w.Text2->text(), QStringLiteral("3/4"));
    QCOMPARE(FileBytes(table).size(), 4 * 146);
    // Answered No: nothing changes.
    f.messages.answerNext(AnswerNo);
    QTest::mouseClick(w.CmdDel, Qt::LeftButton);
    QCOMPARE(FileBytes(table).size(), 4 * 146);
    // The last record goes; the one before it is shown. The only record stays.
    key(Qt::Key_End, Qt::ControlModifier);
    for (int left = 4; left > 1; --left) {
        f.messages.answerNext(AnswerYes);
        QTest::mouseClick(w.CmdDel, Qt::LeftButton);
        QCOMPARE(w.CurrentTubeRecord, left - 1);
        QCOMPARE(FileBytes(table).size(), (left - 1) * 146);
    }
    f.messages.clear();
    QTest::mouseClick(w.CmdDel, Qt::LeftButton);
    QCOMPARE(FileBytes(table).size(), 146);
    QCOMPARE(f.messages.boxes().size(), 1);
}

// A pending insertion left by a move: a refused store keeps it pending with its undo; a
// record not stored (IGNORE) takes it back; a stored one completes it. The change dialog
// says the record is a new one.
void TestFrmTube::insertThenMoveCompletesOrTakesBack()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    const QString table = f.dir.file("0001.rpt");
    const QByteArray before = FileBytes(table);
    Q_EMIT w.CboGoTo->activated(1); // record 2, "1/2"

    // Insert, then PgDn with nothing typed: taken back unasked (no change dialog, no box),
    // and the move lands on the tube that followed the new one, back at its place.
    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    QCOMPARE(w.CmdIns->text(), QStringLiteral("ΑΚΥΡΩΣΗ"));
    f.messages.clear();
    bool dialogShown = false;
    onModal([&dialogShown](QWidget* d) {
        dialogShown = true;
        if (auto* q1 = qobject_cast<FrmQ1*>(d))
            QTest::mouseClick(q1->CmdIgnore, Qt::LeftButton);
    });
    key(Qt::Key_PageDown);
    QCoreApplication::processEvents(); // the watch above ends here when no dialog came
    QVERIFY(!dialogShown);
    QVERIFY(f.messages.boxes().isEmpty());
    QCOMPARE(FileBytes(table), before);
    QCOMPARE(w.CmdIns->text(), QStringLiteral("Παρεμβολή"));
    QVERIFY(!QFile::exists(f.dir.file(TubeUndoFileName())));
    QCOMPARE(w.CurrentTubeRecord, 2);
    QCOMPARE(w.Text2->text(), QStringLiteral("1/2"));
    QCOMPARE(w.LblTotal->text(), QStringLiteral("5"));
    // The same from record 3 by the button; then Previous from an insertion at record 2:
    // the tube before it.
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 3);
    QCOMPARE(w.Text2->text(), QStringLiteral("5/8"));
    QCOMPARE(w.Lblaa->text(), QStringLiteral("3"));
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 1);
    QCOMPARE(w.Text2->text(), QStringLiteral("3/8"));
    QCOMPARE(FileBytes(table), before);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 2);

    // Insert, type an outer diameter only, Next, SAVE: refused, still pending, the undo
    // still there.
    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    w.Text4->setFocus();
    type(QStringLiteral("11"));
    f.messages.clear();
    onModal([](QWidget* d) { QTest::mouseClick(qobject_cast<FrmQ1*>(d)->CmdSave, Qt::LeftButton); });
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes()[0].text, QStringLiteral("The Nominal Diameter is empty."));
    QCOMPARE(w.CmdIns->text(), QStringLiteral("ΑΚΥΡΩΣΗ"));
    QVERIFY(QFile::exists(f.dir.file(TubeUndoFileName())));
    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    QCOMPARE(FileBytes(table), before);
    w.activateWindow();
    QVERIFY(waitfor::Active(&w));

    // Insert, type a tube, Next, IGNORE: the insertion is taken back.
    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    w.Text2->setFocus();
    type(QStringLiteral("7/16"));
    QStringList seen;
    onModal([&](QWidget* d) {
        auto* q1 = qobject_cast<FrmQ1*>(d);
        for (int i = 0; i < q1->List1->count(); ++i)
            seen << q1->List1->item(i)->text();
        grab(q1, "FrmQ1-newpipe");
        QTest::mouseClick(q1->CmdIgnore, Qt::LeftButton);
    });
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QVERIFY2(!seen.isEmpty() && seen[0] == QStringLiteral("NEW PIPE, inserted as Record No 2:"), qPrintable(seen.join('|')));
    QVERIFY(seen.contains(QStringLiteral("NOMINAL DIAMETER -> [ 7/16 ]")));
    QCOMPARE(FileBytes(table), before);
    QCOMPARE(w.CmdIns->text(), QStringLiteral("Παρεμβολή"));
    QVERIFY(!QFile::exists(f.dir.file(TubeUndoFileName())));
    // Next shows the tube that followed the new one, nothing skipped.
    QCOMPARE(w.CurrentTubeRecord, 2);
    QCOMPARE(w.Text2->text(), QStringLiteral("1/2"));
    QCOMPARE(w.Lblaa->text(), QStringLiteral("2"));
    grab(&w, "FrmTube-after-ignore");
    w.activateWindow();
    QVERIFY(waitfor::Active(&w));

    // A whole tube between 3/8 and 1/2, stored by Next with auto-save: completed.
    QTest::mouseClick(w.ChkAutoSave, Qt::LeftButton);
    QTest::mouseClick(w.CmdIns, Qt::LeftButton);
    const struct {
        QLineEdit* box;
        const char* text;
    } typed[] = {{w.Text2, "7/16"}, {w.Text4, "11"}, {w.Text6, "9.5"}, {w.Text10, ".3"}, {w.Text12, "0.0015"}};
    for (const auto& t : typed) {
        t.box->setFocus();
        t.box->selectAll();
        type(QString::fromLatin1(t.text));
    }
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(w.CmdIns->text(), QStringLiteral("Παρεμβολή"));
    QVERIFY(!QFile::exists(f.dir.file(TubeUndoFileName())));
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(table, recs));
    QCOMPARE(recs.size(), 6);
    QCOMPARE(recs[1].NomiDiameter.trimmed(), QStringLiteral("7/16"));
    QCOMPARE(recs[2].NomiDiameter.trimmed(), QStringLiteral("1/2"));
}

void TestFrmTube::typedEditsAreNotDroppedOnClose()
{
    Fixture f;
    auto* w = new FrmTube;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QVERIFY(waitfor::Active(w));
    openSystem(*w, 1);
    w->Text10->setFocus();
    w->Text10->selectAll();
    type(QStringLiteral("9"));
    onModal([](QWidget* d) { QTest::mouseClick(qobject_cast<FrmQ1*>(d)->CmdSave, Qt::LeftButton); });
    w->close();
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(f.dir.file("0002.RPT"), recs));
    QCOMPARE(recs[0].PipeWeight, 9.0f);
}

void TestFrmTube::keysAndAppending()
{
    Fixture f;
    // An area taken from a published list rather than from the bore's formula.
    QVector<TubeRecord> four = fiveTubes(QStringLiteral("FOUR"));
    four[1].PipeArea = 93.5f;
    QVERIFY(SaveTubeFile(f.dir.file("0004.rpt"), four));
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 2);
    // Visiting the inner-diameter box without a change asks nothing on leaving.
    bool asked = false;
    onModal([&](QWidget* d) {
        asked = true;
        QTest::mouseClick(qobject_cast<FrmQ1*>(d)->CmdIgnore, Qt::LeftButton);
    });
    Q_EMIT w.CboGoTo->activated(1);
    w.Text6->setFocus();
    w.Text10->setFocus();
    QCOMPARE(w.Text8->text(), QStringLiteral("93.50"));
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
    QVERIFY(!asked);
    QCOMPARE(w.CurrentTubeRecord, 1);
    w.Text2->setFocus();
    key(Qt::Key_PageDown);
    QCOMPARE(w.CurrentTubeRecord, 2);
    key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w.CurrentTubeRecord, 5);
    key(Qt::Key_PageUp);
    QCOMPARE(w.CurrentTubeRecord, 4);
    key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.CurrentTubeRecord, 1);
    f.messages.clear();
    key(Qt::Key_F1);
    QCOMPARE(f.messages.beeps(), 2);
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes()[0].title, QStringLiteral(" ... HELP FOR KEYSTROKES ..."));

    // Next on the last record offers new records; Yes enters the appending mode.
    key(Qt::Key_End, Qt::ControlModifier);
    f.messages.answerNext(AnswerYes);
    key(Qt::Key_PageDown);
    QCOMPARE(w.CmdNew->text(), QStringLiteral("Τέλος των Νέων Καταχωρήσεων"));
    QVERIFY(w.AppendingRecords);
    QCOMPARE(w.CurrentTubeRecord, 6);
    QCOMPARE(w.Text12->text(), QStringLiteral(".0015"));
    w.Text2->setFocus();
    type(QStringLiteral("1 1/8"));
    key(Qt::Key_Return);
    type(QStringLiteral("28.58"));
    key(Qt::Key_Return);
    type(QStringLiteral("26.04"));
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    type(QStringLiteral(".9"));
    grab(&w, "FrmTube-appending");
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton); // does nothing while appending
    QCOMPARE(w.CurrentTubeRecord, 6);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 7);
    QTest::mouseClick(w.CmdNew, Qt::LeftButton);
    QCOMPARE(w.CmdNew->text(), QStringLiteral("New Pipes' System"));
    QCOMPARE(w.CurrentTubeRecord, 6);
    QCOMPARE(w.Text2->text(), QStringLiteral("1 1/8"));
    QCOMPARE(FileBytes(f.dir.file("0004.rpt")).size(), 6 * 146);
}

// The area worked out from a typed bore is shown as it will be stored: the box, the change
// dialog, the table and the box on coming back all say the same.
void TestFrmTube::areaBoxShowsTheStoredArea()
{
    Fixture f;
    QVERIFY(SaveTubeFile(f.dir.file("0001.rpt"), fiveTubes(QStringLiteral("CU L MIDDLE"))));
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    // A new system begun and ended unlocks the boxes for the rest of the run.
    QTest::mouseClick(w.CmdNew, Qt::LeftButton);
    QTest::mouseClick(w.CmdNew, Qt::LeftButton);
    openSystem(w, 0);
    QCOMPARE(w.CboKind->currentText(), QStringLiteral("CU L MIDDLE"));
    QCOMPARE(w.CurrentTubeRecord, 1);
    QCOMPARE(w.Text8->text(), QStringLiteral("49.02"));

    w.Text6->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(w.Text6->selectedText(), QStringLiteral("7.9"), waitfor::kStateTimeoutMs);
    type(QStringLiteral("8"));
    key(Qt::Key_Return);
    // 8² x 3.141592654 / 4 = 50.2654825: 50.27 mm², never 50.265.
    QCOMPARE(w.Text8->text(), QStringLiteral("50.27"));
    grab(&w, "FrmTube-area");
    QStringList seen;
    onModal([&](QWidget* d) {
        auto* q1 = qobject_cast<FrmQ1*>(d);
        QVERIFY(q1);
        for (int i = 0; i < q1->List1->count(); ++i)
            seen << q1->List1->item(i)->text();
        grab(q1, "FrmQ1-area");
        QTest::mouseClick(q1->CmdSave, Qt::LeftButton);
    });
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(seen, QStringList({"INNER DIAMETER -> From [ 7.9 ], became [ 8 ]",
                                "PIPE's AREA -> From [ 49.02 ], became [ 50.27 ]"}));
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(f.dir.file("0001.rpt"), recs));
    QCOMPARE(recs[0].PipeArea, 50.27f);
    QCOMPARE(recs[0].Indiameter, 8.0f);
    w.activateWindow(); // the offscreen platform does not give the focus back by itself
    QVERIFY(waitfor::Active(&w));
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 1);
    QCOMPARE(w.Text8->text(), QStringLiteral("50.27"));
    // Visiting the bore again and leaving it as it is changes nothing.
    w.Text6->setFocus();
    key(Qt::Key_Return);
    QCOMPARE(w.Text8->text(), QStringLiteral("50.27"));
    QCOMPARE(FileBytes(f.dir.file("0001.rpt")), TubeFileBytes(recs));
}

// The area box holds the area of the bore in the bore's box, whatever was typed before: a bore
// typed away and back gives the stored (published) area back, an emptied bore typed again as
// well, another bore its own area; the change dialog lists the bore and area as they will be
// stored, and the table holds them after the store. With and without automatic saving.
void TestFrmTube::areaFollowsTheBoreTypedBack_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::newRow("asked") << false;
    QTest::newRow("automatic saving") << true;
}

void TestFrmTube::areaFollowsTheBoreTypedBack()
{
    QFETCH(bool, autoSave);
    Fixture f;
    // Tube 3 with a bore of 13.843 and the published area 150.5 (the formula gives 150.51).
    QVector<TubeRecord> recs = fiveTubes(QStringLiteral("ONE COPPER"));
    recs[2].Indiameter = 13.843f;
    recs[2].PipeArea = 150.5f;
    QVERIFY(SaveTubeFile(f.dir.file("0001.rpt"), recs));
    const QByteArray before = FileBytes(f.dir.file("0001.rpt"));
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    if (autoSave)
        QTest::mouseClick(w.ChkAutoSave, Qt::LeftButton);
    QCOMPARE(w.ChkAutoSave->isChecked(), autoSave);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 3);
    QCOMPARE(w.Text8->text(), QStringLiteral("150.50"));

    auto typeBore = [&](const QString& bore) {
        w.Text6->setFocus();
        w.Text6->selectAll();
        if (bore.isEmpty())
            key(Qt::Key_Delete);
        else
            type(bore);
        key(Qt::Key_Tab);
    };
    QStringList seen;

    // Away and back, then emptied and typed again: the stored area each time, nothing to store.
    typeBore(QStringLiteral("14"));
    QCOMPARE(w.Text8->text(), QStringLiteral("153.94"));
    // A bore that reads two ways (13843 or 13.843) shows no area of either and is refused
    // with both readings as it is left, and again at a move to another record; nothing stored.
    f.messages.clear();
    typeBore(QStringLiteral("13,843"));
    QCOMPARE(w.Text8->text(), QStringLiteral("0.00"));
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Text6));
    f.messages.clear();
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 3);
    QCOMPARE(f.messages.boxes().size(), 1);
    QVERIFY2(f.messages.boxes()[0].text.startsWith(QStringLiteral("!! \"13,843\" reads two ways !!")),
             qPrintable(f.messages.boxes()[0].text));
    QVERIFY(f.messages.boxes()[0].text.contains(QStringLiteral("type 13843 or 13.843.")));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Text6));
    QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
    typeBore(QStringLiteral("13.843"));
    QCOMPARE(w.Text8->text(), QStringLiteral("150.50"));
    typeBore(QString());
    typeBore(QStringLiteral("13.843"));
    QCOMPARE(w.Text8->text(), QStringLiteral("150.50"));
    f.messages.clear();
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 2);
    QVERIFY2(f.messages.boxes().isEmpty(), qPrintable(f.messages.boxes().value(0).text));
    QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
    w.activateWindow();
    QVERIFY(waitfor::Active(&w));

    // Away, back, and another weight: only the weight changes.
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    typeBore(QStringLiteral("14"));
    typeBore(QStringLiteral("13.843"));
    w.Text10->setFocus();
    w.Text10->selectAll();
    type(QStringLiteral("0.8"));
    saveWhenAsked(&seen);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 4);
    if (!autoSave)
        QCOMPARE(seen, QStringList{"PIPE's WEIGHT -> From [ .75 ], became [ 0.8 ]"});
    QVERIFY(LoadTubeFile(f.dir.file("0001.rpt"), recs));
    QCOMPARE(recs[2].Indiameter, 13.843f);
    QCOMPARE(recs[2].PipeArea, 150.5f);
    QCOMPARE(recs[2].PipeWeight, 0.8f);
    w.activateWindow();
    QVERIFY(waitfor::Active(&w));

    // Emptied and another bore typed, left without a Tab: that bore's own area is stored.
    QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 3);
    typeBore(QString());
    w.Text6->setFocus();
    type(QStringLiteral("13.9"));
    saveWhenAsked(&seen);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(w.CurrentTubeRecord, 4);
    if (!autoSave)
        QCOMPARE(seen, QStringList({"INNER DIAMETER -> From [ 13.843 ], became [ 13.9 ]",
                                    "PIPE's AREA -> From [ 150.5 ], became [ 151.75 ]"}));
    QVERIFY(LoadTubeFile(f.dir.file("0001.rpt"), recs));
    QCOMPARE(recs[2].Indiameter, 13.9f);
    QCOMPARE(recs[2].PipeArea, TubeAreaForInner(13.9f));
    QCOMPARE(recs[2].PipeArea, 151.75f);
}

void TestFrmTube::renameActsOnTheChosenSystem()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 1);
    const QByteArray two = FileBytes(f.dir.file("0002.RPT"));
    QStringList messages;
    onModal([&](QWidget* d) {
        auto* dlg = qobject_cast<FrmChangeName*>(d);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("CHANGE NAME OF PIPES TYPE"));
        QCOMPARE(dlg->TxtOldName->text(), QStringLiteral("TWO COPPER"));
        grab(dlg, "FrmChangeName");
        // The system chosen in the dialog's own list is the one renamed.
        dlg->CboKind->setCurrentIndex(2);
        Q_EMIT dlg->CboKind->activated(2);
        QCOMPARE(dlg->TxtOldName->text(), QStringLiteral("FOUR"));
        QTest::mouseClick(dlg->CmdOK, Qt::LeftButton); // no name
        dlg->TxtNewName->setFocus();
        QTest::keyClicks(dlg->TxtNewName, QStringLiteral("ONE COPPER")); // another table's name
        QTest::mouseClick(dlg->CmdOK, Qt::LeftButton);
        dlg->TxtNewName->selectAll();
        QTest::keyClicks(dlg->TxtNewName, QStringLiteral("  FOUR B "));
        QTest::mouseClick(dlg->CmdOK, Qt::LeftButton);
        QVERIFY(dlg->LblWhat->isVisible());
        QCOMPARE(dlg->TxtOldName->text(), QStringLiteral("FOUR B"));
        for (const auto& b : f.messages.boxes())
            messages << b.text;
        dlg->reject();
    });
    QTest::mouseClick(w.CmdChangeName, Qt::LeftButton);
    QCOMPARE(messages, QStringList({"NEW NAME IS NOT ACCEPTED", "ANOTHER PIPES' SYSTEM HAS THE NAME \"ONE COPPER\" ALREADY."}));
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(f.dir.file("0004.rpt"), recs));
    for (const TubeRecord& t : recs)
        QCOMPARE(t.PipeType.trimmed(), QStringLiteral("FOUR B"));
    QCOMPARE(FileBytes(f.dir.file("0002.RPT")), two);
    QCOMPARE(w.CboKind->itemText(2), QStringLiteral("FOUR B"));
    QCOMPARE(w.CboKind->currentText(), QStringLiteral("TWO COPPER"));
}

void TestFrmTube::materialChangeRewritesEveryRecord()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    const QByteArray before = FileBytes(f.dir.file("0001.rpt"));
    auto typeMaterial = [](const QString& text) {
        onModal([text](QWidget* d) {
            auto* dlg = qobject_cast<FrmNewMat*>(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->LblOldMat->text(), QStringLiteral("ΧΑΛΚΟΣ"));
            if (text.isNull()) {
                dlg->close(); // the close box accepts nothing
                return;
            }
            grab(dlg, "FrmNewMat");
            typeInto(dlg->TxtNewMat, text);
            QTest::keyClick(dlg->TxtNewMat, Qt::Key_Return); // the default button
        });
    };
    typeMaterial(QString());
    QTest::mouseClick(w.CmdChangeMaterial, Qt::LeftButton);
    typeMaterial(QStringLiteral("χαλκός "));
    QTest::mouseClick(w.CmdChangeMaterial, Qt::LeftButton);
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes()[0].text, QStringLiteral("ΔΕΝ ΥΠΑΡΧΕΙ ΔΙΑΦΟΡΑ ΣΤΟ ΥΛΙΚΟ"));
    QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);

    f.messages.clear();
    f.messages.answerNext(AnswerYes);
    typeMaterial(QStringLiteral("Άλφα"));
    QTest::mouseClick(w.CmdChangeMaterial, Qt::LeftButton);
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes()[0].text, QStringLiteral("... Tubes' MATERIAL CHANGE ...\rfrom : ΧΑΛΚΟΣ\rto :\rΑΛΦΑ\r"
                                                        "(Duvalon knows ΑΛΦΑ neither as copper nor as steel: it will "
                                                        "not size this system until its material says which.)\r"
                                                        "... DO YOU AGREE ???..."));
    QCOMPARE(w.TxtMaterial->text(), QStringLiteral("ΑΛΦΑ"));
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(f.dir.file("0001.rpt"), recs));
    for (const TubeRecord& t : recs)
        QCOMPARE(t.Material.trimmed(), QStringLiteral("ΑΛΦΑ"));
    // The shown record, edited and stored afterwards, keeps the new material.
    w.activateWindow();
    QVERIFY(waitfor::Active(&w));
    QTest::mouseClick(w.ChkAutoSave, Qt::LeftButton);
    w.Text10->setFocus();
    w.Text10->selectAll();
    type(QStringLiteral("2"));
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QVERIFY(LoadTubeFile(f.dir.file("0001.rpt"), recs));
    QCOMPARE(recs[0].PipeWeight, 2.0f);
    QCOMPARE(recs[0].Material.trimmed(), QStringLiteral("ΑΛΦΑ"));
}

void TestFrmTube::typedMaterialIsListedOnce()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    const QByteArray list = FileBytes(f.dir.file("Material.mtr"));
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(w.CmdNew, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.TxtKind), waitfor::kStateTimeoutMs);
        type(QStringLiteral("NEW ONE"));
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(w.CboMaterial->hasFocus(), waitfor::kStateTimeoutMs);
        w.CboMaterial->lineEdit()->selectAll();
        typeInto(QApplication::focusWidget(), QStringLiteral("Χαλκός "));
        key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(w.CurrentTubeRecord, 1, waitfor::kStateTimeoutMs);
        QCOMPARE(w.TxtMaterial->text(), QStringLiteral("Χαλκός")); // as typed, without the blank
        // Ended without a stored record: no table is left and the first system is shown.
        QTest::mouseClick(w.CmdNew, Qt::LeftButton);
        QCOMPARE(w.CboKind->count(), 3);
        QCOMPARE(w.CboKind->currentIndex(), 0);
        QVERIFY(!QFile::exists(f.dir.file("0003.rpt")));
        QCOMPARE(FileBytes(f.dir.file("Material.mtr")), list + EncodeCp1253(QStringLiteral("\"Χαλκός\"\r\n")));
    }
}

void TestFrmTube::listFontSteps()
{
    Fixture f;
    FrmTube w;
    w.show();
    QTest::mouseClick(w.Cmd_FontPlus, Qt::LeftButton); // no system chosen: nothing
    QCOMPARE(w.CboKind->font().pointSizeF(), 11.25);
    openSystem(w, 0);
    QTest::mouseClick(w.Cmd_FontPlus, Qt::LeftButton);
    QCOMPARE(w.CboKind->font().pointSizeF(), 12.0);
    QTest::mouseClick(w.Cmd_FontPlus, Qt::LeftButton);
    QCOMPARE(w.CboKind->font().pointSizeF(), 12.0);
    QFont font = w.CboKind->font();
    font.setPointSizeF(11.25);
    w.CboKind->setFont(font);
    for (double expected : {9.0, 8.0, 8.0}) {
        QTest::mouseClick(w.Cmd_FontMinus, Qt::LeftButton);
        QCOMPARE(w.CboKind->font().pointSizeF(), expected);
    }
}

// A fresh program folder prepared as every program of the suite prepares it at start: the
// tube window lists the shipped systems.
void TestFrmTube::freshFolderListsTheShippedSystems()
{
    TempProgramFolder dir;
    MessageCapture messages;
    qputenv("DUVALON_SHIPPED_FOLDER", QByteArray(DUVALON_PROGRAM_DIR));
    const ProgramFolderReport report = PrepareSuiteProgramFolder();
    qunsetenv("DUVALON_SHIPPED_FOLDER");
    QVERIFY(report.writable);
    FrmTube w;
    w.show();
    QCOMPARE(w.CboKind->count(), 3);
    openSystem(w, 0);
    QCOMPARE(w.TubeFileName.toUpper(), QStringLiteral("0001.RPT"));
    QCOMPARE(w.Text2->text(), QStringLiteral("3/8"));
    QCOMPARE(messages.boxes().size(), 0);
}

// A comma typed for the decimal point is the point the user meant, in every number box:
// the box keeps it as typed, the change dialog and the table hold the value typed (0,3 is
// 0.3 kg/m, never 3; 7,85 is 7.85, never 785).
void TestFrmTube::commaIsTheDecimalPointTyped()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* shown;
    } boxes[] = {{w.Text10, "0,3", "0,3"}, {w.Text12, "0,05", "0,05"}, {w.TxtSpecGrav, "7,85", "7,85"}};
    for (const auto& b : boxes) {
        b.box->setFocus();
        b.box->selectAll();
        type(QString::fromLatin1(b.typed));
        QCOMPARE(b.box->text(), QString::fromLatin1(b.shown));
    }
    QStringList seen;
    saveWhenAsked(&seen);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QCOMPARE(seen, QStringList({"PIPE's WEIGHT -> From [ .25 ], became [ 0.3 ]",
                                "PIPE's ROUGHNESS -> From [ .0015 ], became [ 0.05 ]",
                                "PIPE's SPECIFIC GRAVITY -> From [ 8940 ], became [ 7.85 ]"}));
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(f.dir.file("0001.rpt"), recs));
    QCOMPARE(recs[0].PipeWeight, 0.3f);
    QCOMPARE(recs[0].Roughness, 0.05f);
    QCOMPARE(recs[0].SpecGrav, 7.85f);
}

// A number box emptied is asked for by its name, as empty, with the focus in it; the table
// is not written (an empty roughness, which may be 0, was stored as 0 without a word).
void TestFrmTube::emptyBoxIsAskedForAsEmpty()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    QTest::mouseClick(w.ChkAutoSave, Qt::LeftButton);
    const QByteArray before = FileBytes(f.dir.file("0001.rpt"));
    const struct {
        QLineEdit* box;
        const char* message;
    } boxes[] = {{w.Text4, "The Outer Diameter is empty."},
                 {w.Text6, "The Inner Diameter is empty."},
                 {w.Text10, "The Pipe Weight is empty."},
                 {w.Text12, "The Roughness is empty."},
                 {w.TxtSpecGrav, "The Specific Gravity of the material is empty."},
                 {w.Text2, "The Nominal Diameter is empty."}};
    for (const auto& b : boxes) {
        const QString kept = b.box->text();
        b.box->setFocus();
        b.box->selectAll();
        key(Qt::Key_Delete);
        f.messages.clear();
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(f.messages.boxes().size(), 1);
        QCOMPARE(f.messages.boxes()[0].text, QString::fromUtf8(b.message));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.box));
        QCOMPARE(w.CurrentTubeRecord, 1);
        QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
        b.box->setText(kept);
    }
}

// A new tube system: the material box holds no material until the user chooses one. A click
// on its arrow opens the list and takes nothing; the material picked from the list is the
// system's; Return on an empty box asks for it. Material Change works while tubes are being
// entered: the tubes stored so far and those that follow take the new material.
void TestFrmTube::materialIsChosenByTheUser()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    QTest::mouseClick(w.CmdNew, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.TxtKind), waitfor::kStateTimeoutMs);
    type(QStringLiteral("STEEL"));
    // The arrow clicked straight from the name box.
    QTest::mouseClick(w.CboMaterial, Qt::LeftButton, {}, QPoint(w.CboMaterial->width() - 6, w.CboMaterial->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(w.CboMaterial->view()->isVisible(), waitfor::kStateTimeoutMs);
    QCoreApplication::processEvents();
    QCOMPARE(w.CurrentTubeRecord, -1);
    QVERIFY(w.TxtMaterial->text().isEmpty());
    QVERIFY(w.CboMaterial->currentText().isEmpty());
    grab(&w, "FrmTube-materiallist");
    // ΧΑΛΥΒΑΣ (steel), the second of the list, picked with the mouse.
    QAbstractItemView* list = w.CboMaterial->view();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // The list takes no release as a pick for a double-click's time after it opens.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTRY_COMPARE_WITH_TIMEOUT(w.CurrentTubeRecord, 1, waitfor::kStateTimeoutMs);
    QCOMPARE(w.TxtMaterial->text(), QStringLiteral("ΧΑΛΥΒΑΣ"));
    QVERIFY(w.CmdChangeMaterial->isEnabled());

    const char* rows[2][6] = {{"1/2", "21.3", "15.8", "1.2", ".05", "7850"}, {"3/4", "26.9", "20.9", "1.6", "", ""}};
    for (const auto& row : rows) {
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.Text2), waitfor::kStateTimeoutMs);
        for (int c = 0; c < 6; ++c) {
            if (*row[c])
                type(QString::fromLatin1(row[c]));
            if (c < 5)
                key(Qt::Key_Return);
        }
        f.messages.clear();
        QTest::mouseClick(w.CmdNext, Qt::LeftButton); // an entry stores without asking
        QVERIFY2(f.messages.boxes().isEmpty(), qPrintable(f.messages.events().join('\n')));
    }
    QCOMPARE(w.CurrentTubeRecord, 3);
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(f.dir.file("0003.rpt"), recs));
    QCOMPARE(recs.size(), 2);
    for (const TubeRecord& t : recs)
        QCOMPARE(t.Material.trimmed(), QStringLiteral("ΧΑΛΥΒΑΣ"));

    // Changed during the entry: the stored tubes take it, and so does the next one.
    f.messages.clear();
    f.messages.answerNext(AnswerYes);
    onModal([](QWidget* d) {
        auto* dlg = qobject_cast<FrmNewMat*>(d);
        QVERIFY(dlg);
        QCOMPARE(dlg->LblOldMat->text(), QStringLiteral("ΧΑΛΥΒΑΣ"));
        typeInto(dlg->TxtNewMat, QStringLiteral("ΧΑΛΚΟΣ"));
        QTest::keyClick(dlg->TxtNewMat, Qt::Key_Return);
    });
    QTest::mouseClick(w.CmdChangeMaterial, Qt::LeftButton);
    QCOMPARE(f.messages.boxes().size(), 1);
    QVERIFY(f.messages.boxes()[0].text.startsWith(QStringLiteral("... Tubes' MATERIAL CHANGE ...\rfrom : ΧΑΛΥΒΑΣ\rto :\rΧΑΛΚΟΣ")));
    QCOMPARE(w.TxtMaterial->text(), QStringLiteral("ΧΑΛΚΟΣ"));
    QVERIFY(LoadTubeFile(f.dir.file("0003.rpt"), recs));
    for (const TubeRecord& t : recs)
        QCOMPARE(t.Material.trimmed(), QStringLiteral("ΧΑΛΚΟΣ"));
    w.activateWindow();
    QVERIFY(waitfor::Active(&w));
    w.Text2->setFocus();
    for (const char* v : {"1", "33.7", "26.6", "2.4"}) {
        type(QString::fromLatin1(v));
        key(Qt::Key_Return);
    }
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QVERIFY(LoadTubeFile(f.dir.file("0003.rpt"), recs));
    QCOMPARE(recs.size(), 3);
    QCOMPARE(recs[2].Material.trimmed(), QStringLiteral("ΧΑΛΚΟΣ"));

    // A second new system: Return on the empty material box asks for the material.
    w.activateWindow();
    QVERIFY(waitfor::Active(&w));
    QTest::mouseClick(w.CmdNew, Qt::LeftButton); // ends the entry
    QTest::mouseClick(w.CmdNew, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.TxtKind), waitfor::kStateTimeoutMs);
    type(QStringLiteral("OTHER"));
    key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(w.CboMaterial->hasFocus(), waitfor::kStateTimeoutMs);
    QVERIFY(w.CboMaterial->currentText().isEmpty());
    f.messages.clear();
    key(Qt::Key_Return);
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes()[0].text, QStringLiteral("Choose the Material of the New Pipes' System"));
    QCOMPARE(w.CurrentTubeRecord, -1);
    QTRY_VERIFY_WITH_TIMEOUT(w.CboMaterial->hasFocus(), waitfor::kStateTimeoutMs);
    key(Qt::Key_Down); // the keyboard's choice: the first of the list
    key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(w.CurrentTubeRecord, 1, waitfor::kStateTimeoutMs);
    QCOMPARE(w.TxtMaterial->text(), QStringLiteral("ΧΑΛΚΟΣ"));
}

QTEST_MAIN(TestFrmTube)
#include "test_frmtube.moc"

// A number typed exactly as the box shows it is the number shown: "8,940.0" in the density
// box is 8940, never 8.94, with automatic saving on and off; "8,950.5" stores 8950.5. A text
// that cannot be one number ("1,2,3", "1.234,5" where the box shows "1,234.5") or that reads
// two ways ("1,500") is refused by the box's name before anything is asked, and the table is
// not written.
void TestFrmTube::numberTypedAsShownIsStoredAsShown_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("stored"); // 0: refused
    QTest::addColumn<QString>("dialog"); // the change dialog's line, without automatic saving
    QTest::newRow("as shown, saving") << true << "8,940.0" << 8940.0f << QString();
    QTest::newRow("as shown, asked") << false << "8,940.0" << 8940.0f << QString();
    QTest::newRow("another, saving") << true << "8,950.5" << 8950.5f << QString();
    QTest::newRow("another, asked") << false << "8,950.5" << 8950.5f
                                    << "PIPE's SPECIFIC GRAVITY -> From [ 8940 ], became [ 8950.5 ]";
    QTest::newRow("1,2,3, saving") << true << "1,2,3" << 0.0f << QString();
    QTest::newRow("1,2,3, asked") << false << "1,2,3" << 0.0f << QString();
    QTest::newRow("comma grouping, asked") << false << "1.234,5" << 0.0f << QString();
    // One "," before exactly three digits reads two ways (1500 or 1.5): refused, never stored.
    QTest::newRow("two ways, saving") << true << "1,500" << 0.0f << QString();
    QTest::newRow("two ways, asked") << false << "1,500" << 0.0f << QString();
    QTest::newRow("grouped with decimals, saving") << true << "12,500.0" << 12500.0f << QString();
}

void TestFrmTube::numberTypedAsShownIsStoredAsShown()
{
    QFETCH(bool, autoSave);
    QFETCH(QString, typed);
    QFETCH(float, stored);
    QFETCH(QString, dialog);
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    if (autoSave)
        QTest::mouseClick(w.ChkAutoSave, Qt::LeftButton);
    QCOMPARE(w.TxtSpecGrav->text(), QStringLiteral("8,940.0"));
    const QByteArray before = FileBytes(f.dir.file("0001.rpt"));
    w.TxtSpecGrav->setFocus();
    w.TxtSpecGrav->selectAll();
    type(typed);
    QCOMPARE(w.TxtSpecGrav->text(), typed);
    QStringList seen;
    bool asked = false;
    onModal([&](QWidget* d) {
        auto* q1 = qobject_cast<FrmQ1*>(d);
        if (!q1)
            return;
        asked = true;
        for (int i = 0; i < q1->List1->count(); ++i)
            seen << q1->List1->item(i)->text();
        QTest::mouseClick(q1->CmdSave, Qt::LeftButton);
    });
    f.messages.clear();
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    QApplication::processEvents();
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(f.dir.file("0001.rpt"), recs));
    if (stored == 0) {
        QVERIFY(!asked);
        QCOMPARE(f.messages.boxes().size(), 1);
        const QStringList lines = f.messages.boxes()[0].text.split(QLatin1Char('\r'));
        const bool twoWays = typed == QLatin1String("1,500");
        QCOMPARE(lines[0], QStringLiteral("!! \"%1\" %2 !!").arg(typed, twoWays ? "reads two ways" : "is not a number"));
        QCOMPARE(lines[1], QStringLiteral("< SPECIFIC GRAVITY OF PIPES' MATERIAL [ Kg/m³ ] >"));
        if (twoWays)
            QCOMPARE(lines[2], QStringLiteral("It is 1500 where \",\" groups thousands, 1.5 where it is the decimal point: "
                                              "type 1500 or 1.5."));
        QVERIFY2(waitfor::FocusOn(w.TxtSpecGrav), waitfor::Said(QStringLiteral("the focus not back in the refused box")));
        QCOMPARE(w.CurrentTubeRecord, 1);
        QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
        return;
    }
    QCOMPARE(recs[0].SpecGrav, stored);
    QCOMPARE(w.CurrentTubeRecord, 2);
    if (stored == 8940.0f) {
        // Typed as shown: nothing changed, nothing asked, nothing written.
        QVERIFY(!asked);
        QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
    }
    QCOMPARE(asked, !dialog.isEmpty());
    if (asked)
        QCOMPARE(seen, QStringList{dialog});
}

// A box left with a text that is no number, or reads two ways, is refused at the first move
// away from it (Tab, Enter, a click on another box or on a button), by its name: one message,
// the move not made, the focus and the text kept, nothing written.
void TestFrmTube::refusalComesAtTheFirstMove_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("move");
    for (const char* typed : {"1,500", "1,2,3"})
        for (const char* move : {"Tab", "Shift+Tab", "Enter", "click a box", "click Next"})
            QTest::addRow("%s, %s", typed, move) << QString::fromLatin1(typed) << QString::fromLatin1(move);
}

void TestFrmTube::refusalComesAtTheFirstMove()
{
    QFETCH(QString, typed);
    QFETCH(QString, move);
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    const QByteArray before = FileBytes(f.dir.file("0001.rpt"));
    w.Text10->setFocus();
    w.Text10->selectAll();
    type(typed);
    f.messages.clear();
    if (move == QLatin1String("Tab"))
        key(Qt::Key_Tab);
    else if (move == QLatin1String("Shift+Tab"))
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    else if (move == QLatin1String("Enter"))
        key(Qt::Key_Return);
    else
        QTest::mouseClick(move == QLatin1String("click a box") ? static_cast<QWidget*>(w.Text12) : w.CmdNext,
                          Qt::LeftButton);
    // The refusal is said once the focus has left the box.
    QTRY_COMPARE_WITH_TIMEOUT(f.messages.boxes().size(), 1, waitfor::kStateTimeoutMs);
    const QStringList lines = f.messages.boxes()[0].text.split(QLatin1Char('\r'));
    QCOMPARE(lines[0], QStringLiteral("!! \"%1\" %2 !!")
                           .arg(typed, typed == QLatin1String("1,500") ? "reads two ways" : "is not a number"));
    QCOMPARE(lines[1], QStringLiteral("< Pipe Weight per meter of Length [ Kg/m ] >"));
    QVERIFY2(waitfor::FocusOn(w.Text10), waitfor::Said(QStringLiteral("the focus not back in the refused box")));
    QCOMPARE(w.Text10->text(), typed);
    QCOMPARE(w.CurrentTubeRecord, 1);
    QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
    // What is typed next goes into the refused box, the one the user is in.
    w.Text10->selectAll();
    type(QStringLiteral("1.5"));
    QCOMPARE(w.Text10->text(), QStringLiteral("1.5"));
    QCOMPARE(w.Text12->text().contains(QStringLiteral("1.5")), false);
}

// A box emptied without automatic saving: the change dialog lists it as empty, never as the 0
// it would read as. IGNORE keeps the stored value; SAVE is refused as empty, by its name.
void TestFrmTube::emptiedBoxIsListedAsEmpty()
{
    Fixture f;
    FrmTube w;
    w.show();
    QVERIFY(waitfor::Active(&w));
    openSystem(w, 0);
    const QByteArray before = FileBytes(f.dir.file("0001.rpt"));
    for (const bool save : {false, true}) {
        QTRY_COMPARE_WITH_TIMEOUT(w.CurrentTubeRecord, 1, waitfor::kStateTimeoutMs);
        QTest::mouseClick(w.Text12, Qt::LeftButton);
        w.Text12->selectAll();
        QTest::keyClick(w.Text12, Qt::Key_Delete);
        QCOMPARE(w.Text12->text(), QString());
        QStringList seen;
        onModal([&](QWidget* d) {
            auto* q1 = qobject_cast<FrmQ1*>(d);
            QVERIFY(q1);
            for (int i = 0; i < q1->List1->count(); ++i)
                seen << q1->List1->item(i)->text();
            QTest::mouseClick(save ? q1->CmdSave : q1->CmdIgnore, Qt::LeftButton);
        });
        f.messages.clear();
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(seen, QStringList{QStringLiteral("PIPE's ROUGHNESS -> From [ .0015 ], became [ empty ]")});
        QCOMPARE(FileBytes(f.dir.file("0001.rpt")), before);
        if (!save) {
            QCOMPARE(w.CurrentTubeRecord, 2); // ignored: the row keeps its roughness
            QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
            QCOMPARE(w.Text12->text(), QStringLiteral(".0015"));
            continue;
        }
        QCOMPARE(f.messages.boxes().size(), 1);
        QCOMPARE(f.messages.boxes()[0].text, QStringLiteral("The Roughness is empty."));
        QCOMPARE(w.CurrentTubeRecord, 1);
        QTRY_COMPARE_WITH_TIMEOUT(w.focusWidget(), static_cast<QWidget*>(w.Text12), waitfor::kStateTimeoutMs);
    }
}
