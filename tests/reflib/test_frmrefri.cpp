// The refrigerant window driven as a user drives it: keys typed into whatever has the focus
// and clicks on its buttons; message boxes answered through the message service, the modal
// forms through their own buttons. With DUVALON_GRAB_DIR set, the window, the units form and
// the change dialog are saved as PNG files.
#include "common/helpers.h"
#include "reflib/frmrefri.h"
#include "project/programfolder.h"
#include "reflib/frmunits.h"
#include "reflib/handbookrows.h"
#include "reflib/refedits.h"
#include "reflib/reffields.h"
#include "reflib/refq1.h"
#include "project/tablecheck.h"
#include "reflib/reftables.h"
#include "reflib/refunits.h"
#include "support/modalguard.h"
#include "support/waitfor.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <array>
#include <cmath>
#include <tuple>
#include <functional>
#include <limits>

namespace {

void grab(QWidget* w, const char* name)
{
    const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

RefrigerantRecord row(const QString& name, int n, int t, float p)
{
    RefrigerantRecord r;
    r.TableTitle = name;
    r.RefKind = name;
    r.RecordID = qint16(n);
    r.SatTemp = qint16(t);
    r.AbsPres = p;
    r.GaugePres = float(double(p) - 98.0665);
    r.LiqSpecVol = 0.00125f;
    r.VapSpecVol = 0.05f;
    r.LiqDensity = 800;
    r.VapDensity = 20;
    r.LiqEnthalpy = 200;
    r.VapEnthalpy = 400;
    r.LatentHeat = 200;
    r.LiqEntropy = 1;
    r.VapEntropy = 1.75f;
    return r;
}

QVector<RefrigerantRecord> table(const QString& name, int n, int step = 1)
{
    QVector<RefrigerantRecord> rows;
    for (int i = 1; i <= n; ++i)
        rows << row(name, i, -10 + (i - 1) * step, 300 + 10 * i);
    return rows;
}

QWidget* g_window = nullptr;

// After a modal form closes, the window manager gives the activation back to the window;
// the offscreen platform does not, so the tests do it.
void reactivate()
{
    if (!QApplication::activeWindow() && g_window && g_window->isVisible()) {
        g_window->activateWindow();
        QVERIFY(waitfor::Active(g_window));
    }
}

void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    reactivate();
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, k, m);
    QCoreApplication::processEvents(); // what a key starts runs before the next key
}

void type(const QString& text)
{
    reactivate();
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClicks(w, text);
}

// A box given the focus, its text selected and typed over.
void retype(QWidget* box, const QString& text)
{
    box->setFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

using modalguard::OnNextModal;

// The change dialog: its lines are kept, then the button is clicked.
void answerChanges(const char* button, QStringList* lines = nullptr, const char* grabName = nullptr)
{
    OnNextModal<RefFrmQ1>([=](RefFrmQ1* d) {
        if (lines)
            for (int i = 0; i < d->List1->count(); ++i)
                *lines << d->List1->item(i)->text();
        if (grabName)
            grab(d, grabName);
        QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    });
}

void showActive(QWidget& w)
{
    g_window = &w;
    w.show();
    w.activateWindow();
    QVERIFY(waitfor::Active(&w));
}

// The unit files of the new-refrigerant entry, copied from the build into the folder.
bool copyUnitFiles(const TempProgramFolder& dir)
{
    const QString bin = QStringLiteral(DUVALON_PROGRAM_DIR) + QLatin1Char('/');
    for (const char* f : {"Temper.dat", "Pressa.dat", "Pressg.dat", "SpecVol.dat", "Densit.dat", "Enthalp.dat", "Entrop.dat"})
        if (!QFile::copy(bin + QLatin1String(f), dir.file(QLatin1String(f))))
            return false;
    return true;
}

void choose(FrmRefri& w, const QString& name)
{
    const int i = w.CboKryon->findText(name);
    QVERIFY(i >= 0);
    w.CboKryon->setFocus();
    w.CboKryon->setCurrentIndex(i);
    emit w.CboKryon->activated(i);
}

// The shipped R-22 table copied to `path`; its bytes.
QByteArray copyShippedR22(const QString& path)
{
    if (!QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/R0001.tbl"), path))
        return QByteArray();
    return FileBytes(path);
}

// Starts an entry of `name`: `downs[k]` presses of the down key choose the unit of property
// k + 1 in FrmUnits (0: its first unit).
void startEntry(FrmRefri& w, MessageCapture& msgs, const QString& name, const std::array<int, 12>& downs)
{
    msgs.answerNext(AnswerNo); // not from a spreadsheet
    OnNextModal<FrmUnits>([&](FrmUnits* u) {
        u->Cbo0->setFocus();
        QTest::keyClicks(u->Cbo0, name);
        for (int k = 0; k < 12; ++k)
            for (int i = 0; i < downs[k]; ++i) {
                u->Cbo[k]->setFocus();
                QTest::keyClick(u->Cbo[k], Qt::Key_Down);
            }
        QTest::mouseClick(u->SSCommand1, Qt::LeftButton);
    });
    QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
    reactivate();
}

// Keys into `box` once it has the focus, then the key that leaves it.
void typeInto(NumberEdit* box, const QString& text, Qt::Key leave)
{
    QVERIFY2(waitfor::FocusOn(box), qPrintable(waitfor::Shown()));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, leave);
}

} // namespace

class TestFrmRefri : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { g_window = nullptr; }

    void initTestCase()
    {
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
    }

    void browseEditAndSave()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        QVERIFY(SaveRefTable(dir.file(QStringLiteral("R0001.tbl")), table(QStringLiteral("R-22"), 5)));
        QVERIFY(SaveRefTable(dir.file(QStringLiteral("R0002.tbl")), table(QStringLiteral("R-404A"), 3)));
        FrmRefri w;
        showActive(w);
        QCOMPARE(w.CboKryon->count(), 2);
        QCOMPARE(w.LblTotal->text(), QStringLiteral("??"));
        QVERIFY(w.Box[0]->isReadOnly());

        choose(w, QStringLiteral("R-404A"));
        QVERIFY(w.FrameTTL->title().startsWith(QStringLiteral(" Θερμοδυναμικά Χαρ/κά Ψυκτικού Μέσου < R-404A > ")));
        choose(w, QStringLiteral("R-22"));
        QCOMPARE(w.FrameTTL->title(), QStringLiteral(" Θερμοδυναμικά Χαρακτηριστικά Ψυκτικού Μέσου < R-22 > "));
        QCOMPARE(w.LblTotal->text(), QStringLiteral("5"));
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-10"));

        // Typing the absolute pressure works out the gauge pressure on leaving the box; a 0,
        // which the program divides by, is refused as the box is left, nothing worked out.
        w.Box[1]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("0"));
        key(Qt::Key_Return);
        QCOMPARE(w.Box[2]->text(), QStringLiteral("211.9335")); // not worked out from the 0
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(msgs.boxes()[0].text.startsWith(QStringLiteral("\"Absolute Pressure of Refrigerant\" cannot be 0")));
        QVERIFY2(waitfor::FocusOn(w.Box[1]), waitfor::Said(QStringLiteral("the focus on Box[1]")));
        msgs.clear();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("310.5")); // a little off 310 kPa: a pressure keeps to the curve of the rows after it
        key(Qt::Key_Return);
        QCOMPARE(w.Box[2]->text(), QStringLiteral("212.4335"));
        // A specific volume works out the density; a zero volume is refused (two beeps, the
        // message, the focus stays in the box).
        w.Box[4]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("0"));
        const int beeps = msgs.beeps();
        key(Qt::Key_Tab);
        QVERIFY2(waitfor::FocusOn(w.Box[4]), waitfor::Said(QStringLiteral("the focus not back in the box")));
        QCOMPARE(msgs.beeps(), beeps + 2);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(w.Box[6]->text(), QStringLiteral("20"));
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("0.5"));
        key(Qt::Key_Tab);
        QCOMPARE(w.Box[6]->text(), QStringLiteral("2"));
        // Latent heat on leaving each enthalpy box.
        w.Box[7]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("200"));
        key(Qt::Key_Tab);
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("405.5"));
        key(Qt::Key_Tab);
        QCOMPARE(w.Box[9]->text(), QStringLiteral("205.5"));
        QVERIFY2(waitfor::FocusOn(w.Box[10]), waitfor::Said(QString()));
        grab(&w, "kryons_window");

        // PgDn: the change dialog lists the changes; "SAVE" stores row 1, row 2 shows.
        QStringList lines;
        answerChanges("CmdSave", &lines, "kryons_changes");
        key(Qt::Key_PageDown);
        QCOMPARE(w.currentRecord(), 2);
        QVERIFY(lines.contains(QStringLiteral("ΑΠΟΛΥΤΗ ΠΙΕΣΗ -> Από [ 310 ], έγινε [ 310.5 ]")));
        QVERIFY(lines.contains(QStringLiteral("ΠΥΚΝΟΤΗΤΑ ΑΤΜΟΥ -> Από [ 20 ], έγινε [ 2 ]")));
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(dir.file(QStringLiteral("R0001.tbl")), rows));
        QCOMPARE(rows[0].AbsPres, 310.5f);
        QCOMPARE(rows[0].GaugePres, 212.4335f);
        QCOMPARE(rows[0].VapDensity, 2.0f);
        QCOMPARE(rows[0].LatentHeat, 205.5f);
        QCOMPARE(rows[0].RefKind.trimmed(), QStringLiteral("R-22"));
        // "IGNORE" stores nothing and the move goes on
        w.Box[11]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("9"));
        answerChanges("CmdIgnore");
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 3);
        QVERIFY(LoadRefTable(dir.file(QStringLiteral("R0001.tbl")), rows));
        QCOMPARE(rows[1].VapEntropy, 1.75f);
    }

    void zeroPressureIsNotStored()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        QVERIFY(SaveRefTable(dir.file(QStringLiteral("R0001.tbl")), table(QStringLiteral("R-22"), 5)));
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        w.ChkAutoSave->setChecked(true);
        w.Box[1]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("0"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 1); // refused: the window stays on the row
        QCOMPARE(msgs.boxes().size(), 1);
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(dir.file(QStringLiteral("R0001.tbl")), rows));
        QCOMPARE(rows[0].AbsPres, 310.0f);
        // a real value goes through without a question while ChkAutoSave is ticked
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("310.3"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 2);
        QVERIFY(LoadRefTable(dir.file(QStringLiteral("R0001.tbl")), rows));
        QCOMPARE(rows[0].AbsPres, 310.3f);
        QCOMPARE(rows[0].GaugePres, float(RoundR6(310.3 - 98.0665)));
    }

    void closeBoxAsksAboutTypedChanges()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, table(QStringLiteral("R-22"), 3)));
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        retype(w.Box[7], QStringLiteral("195"));
        answerChanges("CmdSave");
        QVERIFY(w.close());
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows[0].LiqEnthalpy, 195.0f);
        QCOMPARE(rows[0].LatentHeat, 205.0f);
    }

    void insertCancelDeleteAndGoTo()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, table(QStringLiteral("R-22"), 10)));
        const QByteArray before = FileBytes(path);
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        // F5, then row 5 from the list
        w.Box[0]->setFocus();
        key(Qt::Key_F5);
        QVERIFY(w.CboGoTo->isVisible());
        QCOMPARE(w.CboGoTo->count(), 10);
        w.CboGoTo->setCurrentIndex(4);
        QCOMPARE(w.currentRecord(), 5);
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        QCOMPARE(w.CmdIns->text(), QStringLiteral("CANCEL"));
        QCOMPARE(w.LblTotal->text(), QStringLiteral("11"));
        QCOMPARE(RefRowCount(path), 11);
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        QCOMPARE(FileBytes(path), before);
        QCOMPARE(w.CmdIns->text(), QStringLiteral("Insertion"));
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-6"));
        // Inserted, nothing typed, moving on: the insertion is taken back without a question,
        // never a copy of row 4 left in the table, and Next lands on the row that followed
        // the new one (the old row 5, -6 °C), not on the one after it.
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        msgs.clear();
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QVERIFY(msgs.boxes().isEmpty());
        QCOMPARE(w.CmdIns->text(), QStringLiteral("Insertion"));
        QCOMPARE(w.currentRecord(), 5);
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-6"));
        QCOMPARE(FileBytes(path), before);
        QVERIFY(!QFile::exists(dir.file(RefUndoFileName())));
        // A move whose store is refused keeps the insertion pending, its undo with it: a new
        // row with only its temperature typed is asked for the rest.
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        w.ChkAutoSave->setChecked(true);
        msgs.clear();
        type(QStringLiteral("-6"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.boxes()[0].text.startsWith(QStringLiteral(
                     "The new row 5 is not complete: \"Absolute Pressure of Refrigerant\" is empty.")),
                 qPrintable(msgs.boxes()[0].text));
        QCOMPARE(QApplication::focusWidget(), w.Box[1]);
        QCOMPARE(w.CmdIns->text(), QStringLiteral("CANCEL"));
        QVERIFY(QFile::exists(dir.file(RefUndoFileName())));
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        QCOMPARE(FileBytes(path), before);
        w.ChkAutoSave->setChecked(false);

        // delete row 3 after the question
        QTest::mouseClick(w.CmdFirst, Qt::LeftButton);
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 3);
        msgs.answerNext(AnswerNo);
        QTest::mouseClick(w.CmdDel, Qt::LeftButton);
        QCOMPARE(RefRowCount(path), 10);
        msgs.clear();
        msgs.answerNext(AnswerYes);
        QTest::mouseClick(w.CmdDel, Qt::LeftButton);
        // Deleted between two rows: the degree it held is missing, and said so at once.
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(msgs.boxes()[0].text,
                 QStringLiteral("!! Record ID Νο : < 3 >, WILL BE DELETED !!\n              Are you sure ??"));
        QCOMPARE(msgs.boxes()[1].text,
                 QStringLiteral("The table of < R-22 > now has no row for -8 °C: its row 2 holds -9 °C and row 3 -7 °C."
                                "\n\nThe main program reads a refrigerant table by whole degree and refuses a "
                                "calculation on a table with a gap. Enter the row again (Insertion), or fill the table "
                                "out to whole degrees (\"Per °C\"), which is offered when you leave the table."));
        QCOMPARE(RefRowCount(path), 9);
        QCOMPARE(w.LblTotal->text(), QStringLiteral("9"));
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-7")); // the old row 4
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(int(rows[i].RecordID), i + 1);
        // The last row and the first leave no gap: nothing more is said.
        for (QPushButton* end : {w.CmdLast, w.CmdFirst}) {
            QTest::mouseClick(end, Qt::LeftButton);
            msgs.clear();
            msgs.answerNext(AnswerYes);
            QTest::mouseClick(w.CmdDel, Qt::LeftButton);
            QCOMPARE(msgs.boxes().size(), 1);
        }
        QCOMPARE(RefRowCount(path), 7);
    }

    // A density typed, refused on leaving, then typed back as it was: its volume follows it
    // back, and the row stays as stored (no volume of one value beside a density of another).
    void retypedDensityTakesItsVolumeBack()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        const QByteArray before = copyShippedR22(path);
        QVERIFY(!before.isEmpty());
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 2);
        w.ChkAutoSave->setChecked(true);
        const QString density = w.Box[5]->text();
        const QString volume = w.Box[3]->text();
        w.Box[5]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("5"));
        key(Qt::Key_Tab);
        QCOMPARE(w.Box[3]->text(), QStringLiteral(".2"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 2);
        QCOMPARE(msgs.boxes().size(), 1);
        w.Box[5]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(density);
        key(Qt::Key_Tab);
        QCOMPARE(w.Box[3]->text(), volume);
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 3);
        QCOMPARE(FileBytes(path), before);
    }

    // A box whose text is refused says so, by its name, at the first move away from it (a
    // click on another box or on a button, Tab, Enter, PgDn): the move is not made, the focus
    // stays in the box with its text, nothing is worked out from it and nothing is stored.
    void refusalComesAtTheFirstMove()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, table(QStringLiteral("R-22"), 3)));
        const QByteArray before = FileBytes(path);
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        w.ChkAutoSave->setChecked(true);
        const std::function<void()> moves[] = {
            [&] { QTest::mouseClick(w.Box[0], Qt::LeftButton); },
            [&] { QTest::mouseClick(w.CmdNext, Qt::LeftButton); },
            [&] { QTest::mouseClick(w.CboKryon, Qt::LeftButton); },
            [] { key(Qt::Key_Tab); },
            [] { key(Qt::Key_Return); },
            [] { key(Qt::Key_PageDown); },
        };
        for (const char* typed : {"1.234,5", "0"}) {
            for (size_t m = 0; m < std::size(moves); ++m) {
                const QString what = QStringLiteral("%1, move %2").arg(QLatin1String(typed)).arg(m);
                retype(w.Box[5], QString::fromLatin1(typed));
                msgs.clear();
                moves[m]();
                QCoreApplication::processEvents();
                QVERIFY2(msgs.boxes().size() == 1, qPrintable(what + QStringLiteral(": %1 boxes, ").arg(msgs.boxes().size())
                                                            + msgs.events().join(QLatin1Char('/'))));
                QVERIFY2(msgs.boxes()[0].text.contains(QStringLiteral("Density of Liquid")),
                         qPrintable(msgs.boxes()[0].text));
                QCOMPARE(msgs.beeps(), 2);
                QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.Box[5]), waitfor::kStateTimeoutMs);
                QCOMPARE(w.Box[5]->text(), QString::fromLatin1(typed));
                QCOMPARE(w.Box[3]->text(), QStringLiteral(".00125")); // the volume not worked out again
                QCOMPARE(w.currentRecord(), 1);
                QCOMPARE(FileBytes(path), before);
                // What is typed next goes into the box named, never into the box clicked.
                type(QStringLiteral("-58"));
                QCOMPARE(w.Box[0]->text(), QStringLiteral("-10"));
                retype(w.Box[5], QStringLiteral("800"));
            }
        }
        grab(&w, "kryons_refused_at_first_move");
        // A text the box holds moves on as before.
        retype(w.Box[5], QStringLiteral("500"));
        msgs.clear();
        QTest::mouseClick(w.Box[0], Qt::LeftButton);
        QVERIFY(msgs.boxes().isEmpty());
        QCOMPARE(w.Box[3]->text(), QStringLiteral(".002"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Box[0]));
    }

    // A vapour enthalpy of many digits: the latent heat the window works out from it is
    // stored with it, not refused as differing from itself; a latent heat that does differ is
    // refused naming the enthalpy typed, with figures that differ.
    void latentHeatOfLargeEnthalpies()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVector<RefrigerantRecord> rows = table(QStringLiteral("R-22"), 3);
        rows[0].LiqEnthalpy = 123.456f;
        rows[0].LatentHeat = float(400 - 123.456);
        QVERIFY(SaveRefTable(path, rows));
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        w.ChkAutoSave->setChecked(true);
        retype(w.Box[8], QStringLiteral("331954"));
        key(Qt::Key_PageDown);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QCOMPARE(w.currentRecord(), 2);
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows[0].VapEnthalpy, 331954.0f);
        QVERIFY(std::fabs(rows[0].LatentHeat - (331954.0 - double(rows[0].LiqEnthalpy))) < 0.1);

        RefBoxNames names;
        for (int k = 0; k < kRefBoxes; ++k)
            names[k] = w.LabelBox[k]->text().section(QLatin1Char(','), 0, 0).trimmed();
        RefrigerantRecord r = rows[0];
        r.LatentHeat = 331829.0f; // 1.5 below the difference
        RefBoxesTyped typed{};
        typed[8] = true;
        const RefRowCheck c = CheckRefRowAmong(QStringLiteral("R0001.tbl"), rows, 1, r, names, typed);
        QCOMPARE(c.box, 9);
        QVERIFY2(c.message.contains(QStringLiteral("\"Enthalpy of Vapour\": with 331954 typed, the latent enthalpy 331829 "
                                                   "is not the difference 331830.5")),
                 qPrintable(c.message));
    }

    void builderGestureAndLeavingAGappedTable()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, table(QStringLiteral("R-22"), 3, 5))); // -10, -5, 0
        QVERIFY(SaveRefTable(dir.file(QStringLiteral("R0002.tbl")), table(QStringLiteral("R-717"), 2)));
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        QVERIFY(!w.CmdByDeg->isVisible());
        QTest::mousePress(w.FrameTTL, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseDClick(w.FrameTTL, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(w.CmdByDeg->isVisible());
        QTest::mouseClick(w.CmdByDeg, Qt::LeftButton);
        QVERIFY(!w.CmdByDeg->isVisible());
        QCOMPARE(RefRowCount(path), 11);
        QCOMPARE(w.LblTotal->text(), QStringLiteral("11"));

        // A table with gaps: leaving it says so and offers the builder.
        QVERIFY(SaveRefTable(path, table(QStringLiteral("R-22"), 3, 2)));
        choose(w, QStringLiteral("R-717"));
        choose(w, QStringLiteral("R-22"));
        msgs.clear();
        msgs.answerNext(AnswerYes);
        choose(w, QStringLiteral("R-717"));
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(msgs.boxes().first().text.contains(QStringLiteral("1 °C")));
        QCOMPARE(RefRowCount(path), 5);
    }

    void newRefrigerantInFahrenheitAndKcal()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        QVERIFY(copyUnitFiles(dir));
        const QString old = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(old, table(QStringLiteral("R-22"), 5)));
        const QByteArray oldBytes = FileBytes(old);
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));

        // A duplicate name is refused (the question answered No), then R-NEW is accepted.
        msgs.answerNext(AnswerNo);  // not from a spreadsheet
        msgs.answerNext(AnswerNo);  // do not add to R-22
        OnNextModal<FrmUnits>([](FrmUnits* u) {
            grab(u, "kryons_units");
            u->Cbo0->setFocus();
            QTest::keyClicks(u->Cbo0, QStringLiteral("R-22"));
            QTest::mouseClick(u->SSCommand1, Qt::LeftButton);
            QVERIFY(u->isVisible()); // refused: the form stays
            u->Cbo0->lineEdit()->selectAll();
            QTest::keyClicks(u->Cbo0, QStringLiteral("R-NEW"));
            u->Cbo[0]->setFocus();
            QTest::keyClick(u->Cbo[0], Qt::Key_Down); // [ °F ]
            QCOMPARE(u->Text[0]->text(), FahrenheitRuleText());
            u->Cbo[8]->setFocus();
            QTest::keyClick(u->Cbo[8], Qt::Key_Down); // [ Kcal/Kg ] for the three enthalpies
            QCOMPARE(u->Cbo[7]->currentIndex(), 1);
            QCOMPARE(u->Text[9]->text(), QStringLiteral("4.186833"));
            // lb/ft³ for the densities shows its factor to kg/m³ (0.45359237 kg / 0.028316846592 m³),
            // then back to kg/m³.
            u->Cbo[5]->setFocus();
            QTest::keyClick(u->Cbo[5], Qt::Key_Down);
            QCOMPARE(u->Text[5]->text(), QStringLiteral("16.01846"));
            QTest::keyClick(u->Cbo[5], Qt::Key_Up);
            QCOMPARE(u->Text[5]->text(), QStringLiteral("1"));
            grab(u, "kryons_units_chosen");
            QTest::mouseClick(u->SSCommand1, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(w.inEntry());
        QCOMPARE(w.CmdNewKryon->text(), EndEntryCaption());
        QCOMPARE(w.TxtKryon->text(), QStringLiteral("R-NEW"));

        // Three rows at -40, -38 and -35 °F (-40, -38.89 and -37.22 °C): the table holds -40 °C
        // as typed, -39 and -38 °C worked out between the rows typed around them.
        const char* temps[][2] = {{"-40", "100"}, {"-38", "105"}, {"-35", "112"}};
        for (const auto& t : temps) {
            w.Box[0]->setFocus();
            key(Qt::Key_A, Qt::ControlModifier);
            type(QString::fromLatin1(t[0]));
            key(Qt::Key_Return);
            type(QString::fromLatin1(t[1])); // absolute pressure, kPa
            key(Qt::Key_Return);           // over the gauge box, to the liquid density
            QVERIFY2(waitfor::FocusOn(w.Box[5]), waitfor::Said(QStringLiteral("the focus on Box[5]")));
            type(QStringLiteral("1400"));
            key(Qt::Key_Return);
            type(QStringLiteral("5"));
            key(Qt::Key_Return);
            type(QStringLiteral("0"));     // liquid enthalpy, kcal/kg
            key(Qt::Key_Return);
            type(QStringLiteral("60"));    // vapour enthalpy: on to the liquid entropy
            key(Qt::Key_Return);
            QVERIFY2(waitfor::FocusOn(w.Box[10]), waitfor::Said(QStringLiteral("the focus on Box[10]")));
            type(QStringLiteral("1"));
            key(Qt::Key_Return);
            type(QStringLiteral("1.5"));
            key(Qt::Key_PageDown);
        }
        const QString path = dir.file(QStringLiteral("R0002.tbl"));
        QCOMPARE(RefRowCount(path), 3);
        // the end of the entry: the builder fills the table out to whole degrees
        msgs.answerNext(AnswerNo);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(!w.inEntry());
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(int(rows[i].SatTemp), -40 + i);
            QCOMPARE(rows[i].RefKind.trimmed(), QStringLiteral("R-NEW"));
        }
        QCOMPARE(rows[0].VapEnthalpy, float(RoundR6(double(float(60 * double(4.186833f))))));
        QCOMPARE(rows[0].VapSpecVol, 0.2f);
        // the window shows the new table as the open one
        QCOMPARE(w.CboKryon->currentText(), QStringLiteral("R-NEW"));
        QCOMPARE(w.openTablePath(), path);
        QCOMPARE(w.LblTotal->text(), QStringLiteral("3"));
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-40"));
        grab(&w, "kryons_after_entry");

        // EXIT after a change writes into the new table only
        w.ChkAutoSave->setChecked(true);
        w.Box[10]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("2"));
        QTest::mouseClick(w.CmdOut, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows[0].LiqEntropy, 2.0f);
        QCOMPARE(FileBytes(old), oldBytes);
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("MONADES.@@@"))));
    }

    // R-134a typed in °F, psia and kcal/kg, nine rows from -40 to 120 °F in steps of 20 °F (the
    // values of the Tillner-Roth & Baehr equation of state at those temperatures, as the
    // shipped table's generator gives them). No row is stored under a temperature its values
    // do not belong to: every whole degree from -40 to 48 °C is checked against the straight
    // line between the two rows typed around it, at their true temperatures.
    void fahrenheitRowsBecomeWholeDegrees()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString bin = QStringLiteral(DUVALON_PROGRAM_DIR) + QLatin1Char('/');
        for (const QString& f : UnitFileNames())
            QVERIFY(QFile::copy(bin + f, dir.file(f)));
        FrmRefri w;
        showActive(w);
        msgs.answerNext(AnswerNo); // not from a spreadsheet
        OnNextModal<FrmUnits>([](FrmUnits* u) {
            u->Cbo0->setFocus();
            QTest::keyClicks(u->Cbo0, QStringLiteral("R-134F"));
            const std::pair<int, int> downs[] = {{0, 1}, {1, 3}, {8, 1}, {10, 1}}; // °F, psia, kcal/kg, kcal/kg·K
            for (const auto& [box, n] : downs) {
                u->Cbo[box]->setFocus();
                for (int i = 0; i < n; ++i)
                    QTest::keyClick(u->Cbo[box], Qt::Key_Down);
            }
            QCOMPARE(u->Cbo[1]->currentText().trimmed(), QStringLiteral("[ psia ]"));
            QCOMPARE(u->Cbo[11]->currentIndex(), 1);
            QTest::mouseClick(u->SSCommand1, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(w.inEntry());

        // °F, psia, liquid and vapour density (kg/m³), liquid and vapour enthalpy (kcal/kg),
        // liquid and vapour entropy (kcal/kg·K).
        const double typed[9][8] = {{-40, 7.427, 1417.70, 2.7695, 35.384, 89.329, 0.19003, 0.42140},
                                    {-20, 12.898, 1385.10, 4.6500, 38.743, 91.004, 0.20408, 0.41803},
                                    {0, 21.171, 1351.44, 7.4230, 42.161, 92.654, 0.21772, 0.41544},
                                    {20, 33.124, 1316.49, 11.3652, 45.644, 94.264, 0.23101, 0.41346},
                                    {40, 49.741, 1279.95, 16.8120, 49.202, 95.819, 0.24401, 0.41195},
                                    {60, 72.105, 1241.41, 24.1801, 52.845, 97.300, 0.25678, 0.41076},
                                    {80, 101.387, 1200.37, 34.0063, 56.589, 98.685, 0.26937, 0.40977},
                                    {100, 138.852, 1156.07, 47.0167, 60.453, 99.945, 0.28185, 0.40886},
                                    {120, 185.863, 1107.46, 64.2589, 64.465, 101.038, 0.29431, 0.40788}};
        for (const auto& r : typed) {
            retype(w.Box[0], NumberToText(r[0]));
            key(Qt::Key_Return);
            for (int k = 1; k < 8; ++k) {
                key(Qt::Key_A, Qt::ControlModifier);
                type(QString::number(r[k], 'f', 5));
                key(k == 7 ? Qt::Key_PageDown : Qt::Key_Return);
            }
        }
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QCOMPARE(RefRowCount(path), 9);
        msgs.clear();
        msgs.answerNext(AnswerNo); // not from a spreadsheet: the end of the entry
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(!w.inEntry());

        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows.first().SatTemp, qint16(-40));
        QCOMPARE(rows.last().SatTemp, qint16(48));
        QCOMPARE(rows.size(), 89);
        const double psia = 6.894757, kcal = 4.186833;
        auto celsius = [](double f) { return (f - 32) * 5 / 9; };
        for (int i = 0; i < rows.size(); ++i) {
            const RefrigerantRecord& r = rows[i];
            const double d = -40 + i;
            QCOMPARE(int(r.SatTemp), -40 + i);
            QCOMPARE(int(r.RecordID), i + 1);
            int j = 0;
            while (j + 2 < 9 && celsius(typed[j + 1][0]) <= d)
                ++j;
            const double f = (d - celsius(typed[j][0])) / (celsius(typed[j + 1][0]) - celsius(typed[j][0]));
            auto line = [&](int k, double factor) { return factor * (typed[j][k] + f * (typed[j + 1][k] - typed[j][k])); };
            // Each value typed to five decimals: a whole degree is given those digits, so it may
            // stand off the line by half a unit of the fifth decimal in the unit typed.
            const double half = 5e-6;
            auto near = [](double a, double b, double allowed) {
                return std::fabs(a - b) <= allowed + 2e-6 * std::fabs(b) + 1e-6;
            };
            const std::tuple<float, double, double> values[] = {
                {r.AbsPres, line(1, psia), half * psia},    {r.LiqDensity, line(2, 1), half},
                {r.VapDensity, line(3, 1), half},           {r.LiqEnthalpy, line(4, kcal), half * kcal},
                {r.VapEnthalpy, line(5, kcal), half * kcal}, {r.LiqEntropy, line(6, kcal), half * kcal},
                {r.VapEntropy, line(7, kcal), half * kcal},  {r.VapSpecVol, 1 / line(3, 1), half / line(3, 1) / line(3, 1)},
                {r.LatentHeat, line(5, kcal) - line(4, kcal), 2 * half * kcal}};
            for (const auto& [stored, expected, allowed] : values)
                QVERIFY2(near(stored, expected, allowed),
                         qPrintable(QStringLiteral("%1 °C: %2 stored, %3 on the typed rows' line")
                                        .arg(d).arg(double(stored), 0, 'g', 9).arg(expected, 0, 'g', 9)));
            // ... and is what the figure of five decimals nearest to it, typed in psia, stores.
            RefBoxTexts asTyped;
            asTyped[0] = QStringLiteral("0");
            for (int k = 1; k < kRefBoxes; ++k)
                asTyped[k] = QStringLiteral("1");
            asTyped[1] = QString::number(double(r.AbsPres) / double(float(psia)), 'f', 5);
            RefInputFactors inPsia = UnitFactors();
            inPsia[1] = float(psia);
            RefrigerantRecord read;
            QVERIFY(ReadRefTexts(asTyped, 1, QStringLiteral("R-134F"), inPsia, read));
            QVERIFY2(read.AbsPres == r.AbsPres, qPrintable(QStringLiteral("%1 °C: %2 kPa, typed as %3 psia: %4 kPa")
                                                               .arg(d)
                                                               .arg(double(r.AbsPres), 0, 'g', 9)
                                                               .arg(asTyped[1])
                                                               .arg(double(read.AbsPres), 0, 'g', 9)));
        }
        // 16 °C lies between 60 °F (15.556 °C, 72.105 psia = 497.146 kPa) and 80 °F (26.667 °C,
        // 101.387 psia = 699.039 kPa): 497.146 + 0.04 × 201.893 = 505.222 kPa, not the 497.146 of
        // the row typed at 60 °F.
        QVERIFY(std::fabs(rows[56].AbsPres - 505.222f) < 0.002f);
        // The message lists each row typed with its true temperature and the degrees stored.
        QCOMPARE(msgs.boxes().size(), 2);
        const QString said = msgs.boxes().last().text;
        for (const char* line : {"-20 °F = -28.8889 °C", "60 °F = 15.5556 °C", "120 °F = 48.8889 °C",
                                 "every whole degree from -40 °C to 48 °C (89 rows)",
                                 "given no more digits than those rows were typed to"})
            QVERIFY2(said.contains(QString::fromUtf8(line)), qPrintable(said));
        QCOMPARE(w.openTablePath(), path);
        QCOMPARE(w.LblTotal->text(), QStringLiteral("89"));
        grab(&w, "kryons_fahrenheit_entry");
    }

    // A damaged table is said as the main program says it when it is opened, shown as it is
    // to be mended, and left as it was.
    void damagedTableSaidOnOpening()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        QVector<RefrigerantRecord> rows = table(QStringLiteral("R-22"), 5);
        rows[2].VapDensity = std::numeric_limits<float>::denorm_min();
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, rows));
        const QByteArray before = FileBytes(path);
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        QCOMPARE(msgs.boxes().size(), 1);
        const QString said = msgs.boxes().first().text;
        QVERIFY2(said.startsWith(QStringLiteral("The table \"R0001.tbl\", row 3 (-8 °C), column VapDensity: 1.401298e-45 "
                                                "kg/m³ is lighter than hydrogen gas")),
                 qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("nothing in it was changed")));
        QCOMPARE(w.LblTotal->text(), QStringLiteral("5"));
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-10"));
        QTest::mouseClick(w.CmdOut, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(FileBytes(path), before);
    }

    // A fresh program folder prepared as every program of the suite prepares it at start:
    // the shipped refrigerants are listed, and a refrigerant entered by hand is stored (its
    // units form reads the unit files the folder was given). A temperature that does not
    // rise is said with a message, not only a beep.
    void freshFolderAndAHandEntry()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        qputenv("DUVALON_SHIPPED_FOLDER", QByteArray(DUVALON_PROGRAM_DIR));
        const ProgramFolderReport report = PrepareSuiteProgramFolder();
        qunsetenv("DUVALON_SHIPPED_FOLDER");
        QVERIFY(report.writable);
        QCOMPARE(report.seed.failed, QStringList());
        FrmRefri w;
        showActive(w);
        QCOMPARE(w.CboKryon->count(), 8);
        for (const char* name : {"R-22", "R-404A", "R-717"})
            QVERIFY2(w.CboKryon->findText(QLatin1String(name)) >= 0, name);

        msgs.answerNext(AnswerNo); // not from a spreadsheet
        OnNextModal<FrmUnits>([](FrmUnits* u) {
            u->Cbo0->setFocus();
            QTest::keyClicks(u->Cbo0, QStringLiteral("R-HAND"));
            QTest::mouseClick(u->SSCommand1, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(w.inEntry());
        auto enterRow = [&](const char* t, const char* p) {
            w.Box[0]->setFocus();
            key(Qt::Key_A, Qt::ControlModifier);
            type(QString::fromLatin1(t));
            key(Qt::Key_Return);
            // pressure, densities, enthalpies, entropies; each box's text replaced (a refused
            // row leaves its values in the boxes)
            for (const char* v : {p, "1300", "15", "188", "401", "0.95"}) {
                key(Qt::Key_A, Qt::ControlModifier);
                type(QString::fromLatin1(v));
                key(Qt::Key_Return);
            }
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("1.76"));
            key(Qt::Key_PageDown);
        };
        const QString path = dir.file(QStringLiteral("R0009.tbl"));
        enterRow("-10", "350");
        QCOMPARE(RefRowCount(path), 1);
        msgs.clear();
        enterRow("-12", "330");
        QCOMPARE(RefRowCount(path), 1);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.boxes()[0].text.contains(QStringLiteral("-12 °C does not rise above the -10 °C of the last row")),
                 qPrintable(msgs.boxes()[0].text));
        QVERIFY(w.Box[0]->text().isEmpty());
        msgs.clear();
        enterRow("-9", "361");
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().isEmpty() ? QString() : msgs.boxes()[0].text));
        QCOMPARE(RefRowCount(path), 2);
        msgs.answerNext(AnswerNo);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(!w.inEntry());
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].RefKind.trimmed(), QStringLiteral("R-HAND"));
        QCOMPARE(w.CboKryon->count(), 9);
    }

    // Browsing the rows of a shipped table, visiting every box on the way, asks nothing and
    // writes nothing, with or without automatic saving: a value is compared as the user left
    // it, not as the window shows it.
    // A row inserted and typed with values equal to those of the row shown before the
    // insertion (and after it now): every box is stored as typed, never as the placeholder
    // copied from the row before; the change dialog says it is a new row. "IGNORE" on a
    // second insertion takes it back and moves on to the row that followed it.
    void insertedRowStoresWhatWasTyped()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        auto at = [](int t, float p, float dl, float dv, float hl, float hv, float sl, float sv) {
            RefrigerantRecord r = row(QStringLiteral("R-TEST"), 1, t, p);
            r.LiqDensity = dl;
            r.VapDensity = dv;
            r.LiqSpecVol = float(RoundStored(1.0 / dl));
            r.VapSpecVol = float(RoundStored(1.0 / dv));
            r.LiqEnthalpy = hl;
            r.VapEnthalpy = hv;
            r.LatentHeat = hv - hl;
            r.LiqEntropy = sl;
            r.VapEntropy = sv;
            return r;
        };
        QVector<RefrigerantRecord> rows{at(-60, 300, 810, 19, 190, 395, 0.95f, 1.76f),
                                        at(-58, 320, 800, 20, 200, 400, 1, 1.75f),
                                        at(-57, 330, 795, 21, 205, 402, 1.02f, 1.74f)};
        for (int i = 0; i < rows.size(); ++i)
            rows[i].RecordID = qint16(i + 1);
        QVERIFY(SaveRefTable(path, rows));
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-TEST"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-58"));
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 2);
        auto typeInto = [&](int box, const char* text) { retype(w.Box[box - 1], QString::fromLatin1(text)); };
        // The -59 °C row: all but the temperature, the pressure and the liquid's enthalpy as
        // the -58 °C row holds them; the volumes follow the densities.
        auto typeRow = [&](const char* t) {
            typeInto(1, t);
            typeInto(2, "310");
            typeInto(6, "800");
            typeInto(7, "20");
            typeInto(8, "195");
            typeInto(9, "400");
            typeInto(11, "1");
            typeInto(12, "1.75");
        };
        typeRow("-59");
        QStringList lines;
        answerChanges("CmdSave", &lines);
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QCOMPARE(lines, QStringList({QStringLiteral("NEW ROW, inserted as Record No 2:"),
                                     QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ -> [ -59 ]"), QStringLiteral("ΑΠΟΛΥΤΗ ΠΙΕΣΗ -> [ 310 ]"),
                                     QStringLiteral("ΜΑΝΟΜΕΤΡΙΚΗ ΠΙΕΣΗ -> [ 211.9335 ]"),
                                     QStringLiteral("ΕΙΔΙΚΟΣ ΟΓΚΟΣ ΥΓΡΟΥ -> [ .00125 ]"),
                                     QStringLiteral("ΕΙΔΙΚΟΣ ΟΓΚΟΣ ΑΤΜΟΥ -> [ .05 ]"),
                                     QStringLiteral("ΠΥΚΝΟΤΗΤΑ ΥΓΡΟΥ -> [ 800 ]"), QStringLiteral("ΠΥΚΝΟΤΗΤΑ ΑΤΜΟΥ -> [ 20 ]"),
                                     QStringLiteral("ΕΝΘΑΛΠΙΑ ΥΓΡΟΥ -> [ 195 ]"), QStringLiteral("ΕΝΘΑΛΠΙΑ ΑΤΜΟΥ -> [ 400 ]"),
                                     QStringLiteral("ΛΑΝΘΑΝΟΥΣΑ ΕΝΘΑΛΠΙΑ -> [ 205 ]"),
                                     QStringLiteral("ΕΙΔΙΚΗ ΕΝΤΡΟΠΙΑ ΥΓΡΟΥ -> [ 1 ]"),
                                     QStringLiteral("ΕΙΔΙΚΗ ΕΝΤΡΟΠΙΑ ΑΤΜΟΥ -> [ 1.75 ]")}));
        QCOMPARE(w.currentRecord(), 3);
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-58"));
        QVector<RefrigerantRecord> stored;
        QVERIFY(LoadRefTable(path, stored));
        QCOMPARE(stored.size(), 4);
        const RefrigerantRecord& r = stored[1];
        QCOMPARE(int(r.SatTemp), -59);
        QCOMPARE(r.AbsPres, 310.0f);
        QCOMPARE(r.GaugePres, 211.9335f);  // 310 - 98.0665
        QCOMPARE(r.LiqDensity, 800.0f);
        QCOMPARE(r.VapDensity, 20.0f);
        QCOMPARE(r.LiqSpecVol, 0.00125f);  // 1 / 800
        QCOMPARE(r.VapSpecVol, 0.05f);     // 1 / 20
        QCOMPARE(r.LiqEnthalpy, 195.0f);
        QCOMPARE(r.VapEnthalpy, 400.0f);
        QCOMPARE(r.LatentHeat, 205.0f);
        QCOMPARE(r.LiqEntropy, 1.0f);
        QCOMPARE(r.VapEntropy, 1.75f);
        QCOMPARE(stored[0].SatTemp, qint16(-60));
        QCOMPARE(stored[2].SatTemp, qint16(-58));

        // Inserted before -58 again, typed, "IGNORE": taken back; Next shows -58.
        const QByteArray kept = FileBytes(path);
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 3);
        typeRow("-58");
        answerChanges("CmdIgnore");
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.CmdIns->text(), QStringLiteral("Insertion"));
        QCOMPARE(w.currentRecord(), 3);
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-58"));
        QCOMPARE(FileBytes(path), kept);

        // A new row at row 1, stored by Previous, which stays there: from then on it is a row
        // like any other, and a later change is listed as a change of it.
        QTest::mouseClick(w.CmdFirst, Qt::LeftButton);
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        const char* const coldest[][2] = {{"1", "-61"}, {"2", "290"}, {"6", "815"}, {"7", "18"},
                                          {"8", "185"}, {"9", "393"}, {"11", ".9"}, {"12", "1.77"}};
        for (const auto& v : coldest)
            typeInto(QByteArray(v[0]).toInt(), v[1]);
        answerChanges("CmdSave");
        QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QCOMPARE(w.CmdIns->text(), QStringLiteral("Insertion"));
        QCOMPARE(w.currentRecord(), 1);
        lines.clear();
        typeInto(2, "291");
        answerChanges("CmdSave", &lines);
        QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
        QCOMPARE(lines, QStringList({QStringLiteral("ΑΠΟΛΥΤΗ ΠΙΕΣΗ -> Από [ 290 ], έγινε [ 291 ]"),
                                     QStringLiteral("ΜΑΝΟΜΕΤΡΙΚΗ ΠΙΕΣΗ -> Από [ 191.9335 ], έγινε [ 192.9335 ]")}));
        QVERIFY(LoadRefTable(path, stored));
        QCOMPARE(stored.size(), 5);
        QCOMPARE(int(stored[0].SatTemp), -61);
        QCOMPARE(stored[0].AbsPres, 291.0f);
        QCOMPARE(stored[0].VapDensity, 18.0f);
    }

    // Volumes typed and the window moved on through the density boxes their inverses went
    // to: the volumes are stored as typed (seven digits), each density the inverse of its
    // volume, not the volumes worked back from the rounded densities.
    void typedVolumesAreStoredAsTyped()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, table(QStringLiteral("R-TEST"), 1)));
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-TEST"));
        w.ChkAutoSave->setChecked(true);
        retype(w.Box[3], QStringLiteral(".00074"));
        key(Qt::Key_Tab);
        QVERIFY2(waitfor::FocusOn(w.Box[4]), waitfor::Said(QStringLiteral("the focus on Box[4]")));
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral(".3525347"));
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QVERIFY2(waitfor::FocusOn(w.Box[7]), waitfor::Said(QStringLiteral("the focus on Box[7]")));
        QCOMPARE(w.Box[3]->text(), QStringLiteral(".00074"));
        QCOMPARE(w.Box[4]->text(), QStringLiteral(".3525347"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QVector<RefrigerantRecord> stored;
        QVERIFY(LoadRefTable(path, stored));
        QCOMPARE(stored[0].LiqSpecVol, 0.00074f);
        QCOMPARE(stored[0].VapSpecVol, 0.3525347f);
        QCOMPARE(stored[0].LiqDensity, 1351.351f);  // 1 / 0.00074 = 1351.35135...
        QCOMPARE(stored[0].VapDensity, 2.836602f);  // 1 / 0.3525347 = 2.8366018...
    }

    void browsingAShippedTableAsksNothing()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        const QByteArray before = copyShippedR22(path);
        QVERIFY(!before.isEmpty());
        FrmRefri w;
        showActive(w);
        // Centred on the screen as every window of the two editors, with no offset.
        const QRect area = w.screen()->geometry();
        QCOMPARE(w.pos(), QPoint(area.x() + (area.width() - w.width()) / 2, area.y() + (area.height() - w.height()) / 2));
        choose(w, QStringLiteral("R-22"));
        int asked = 0;
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<RefFrmQ1*>(QApplication::activeModalWidget())) {
                ++asked;
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("CmdIgnore")), Qt::LeftButton);
            }
        });
        watch.start();
        for (bool autoSave : {false, true}) {
            w.ChkAutoSave->setChecked(autoSave);
            for (int n = 0; n < 20; ++n) {
                for (NumberEdit* b : w.Box)
                    b->setFocus();
                key(autoSave ? Qt::Key_PageUp : Qt::Key_PageDown);
            }
            QCOMPARE(w.currentRecord(), autoSave ? 1 : 21);
        }
        grab(&w, "kryons_browse");
        watch.stop();
        QCOMPARE(asked, 0);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(FileBytes(path), before);
    }

    // A browse edit is stored only when it keeps the import's rules; a sound edit changes
    // the one value and nothing else of the row, its title included.
    void browseEditsKeepTheImportRules()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        const QByteArray before = copyShippedR22(path);
        QVERIFY(!before.isEmpty());
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        w.ChkAutoSave->setChecked(true);
        w.Box[0]->setFocus();
        key(Qt::Key_F5);
        w.CboGoTo->setCurrentIndex(51);
        QCOMPARE(w.currentRecord(), 52);
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-9"));

        const struct {
            int box;
            const char* value;
            const char* message;
        } refused[] = {
            {0, "-12", "row 52, \"Temperature of Refrigerant\": -12 °C does not rise above the -10 °C of the row before it"},
            {5, "5", "row 52, \"Density of Liquid\": 5 is not above the 15.8462 of \"Density of Vapour\""},
            // The vapour's density typed: its box is named, in the words of its label.
            {6, "2000", "row 52, \"Density of Vapour\": 2000 is not below the 1311.461 of \"Density of Liquid\""},
            {1, "400", "row 52, \"Absolute Pressure of Refrigerant\": 400 is above the 380.54 pressure of the row after it"},
        };
        for (const auto& r : refused) {
            msgs.clear();
            w.Box[r.box]->setFocus();
            key(Qt::Key_A, Qt::ControlModifier);
            type(QString::fromLatin1(r.value));
            QTest::mouseClick(w.CmdNext, Qt::LeftButton);
            QCOMPARE(w.currentRecord(), 52);
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.boxes()[0].text.contains(QString::fromUtf8(r.message)), qPrintable(msgs.boxes()[0].text));
            QCOMPARE(QApplication::focusWidget(), w.Box[r.box]);
            QCOMPARE(FileBytes(path), before);
            // Left without storing, then shown again as stored.
            w.ChkAutoSave->setChecked(false);
            answerChanges("CmdIgnore");
            QTest::mouseClick(w.CmdNext, Qt::LeftButton);
            QTest::mouseClick(w.CmdPrev, Qt::LeftButton);
            w.ChkAutoSave->setChecked(true);
            QCOMPARE(w.currentRecord(), 52);
        }
        grab(&w, "kryons_refused");

        w.Box[10]->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("0.9615"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 53);
        const QByteArray after = FileBytes(path);
        const qsizetype at = 51 * 133 + 125; // LiqEntropy of row 52
        QCOMPARE(after.left(at), before.left(at));
        QCOMPARE(after.mid(at + 4), before.mid(at + 4));
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows[51].LiqEntropy, 0.9615f);
    }

    void unitsFormRefusals()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        QVERIFY(copyUnitFiles(dir));
        FrmUnits u(dir.path(), {});
        QVERIFY(u.loadUnits(nullptr));
        showActive(u);
        // No name: refused with a message naming the box, the focus in it.
        QTest::mouseClick(u.SSCommand1, Qt::LeftButton);
        QVERIFY(!u.choice().Accepted);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(msgs.boxes()[0].text.startsWith(QStringLiteral("\"Refrigerant's Name to be Entered in Refrigerants "
                                                               "Library\" is empty")));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(u.Cbo0), waitfor::kStateTimeoutMs);
        msgs.clear();
        u.Cbo0->setFocus();
        QTest::keyClicks(u.Cbo0, QStringLiteral("R-X"));
        // a temperature code other than 1 and 2, then a factor of 0: refused with a message
        u.Text[0]->selectAll();
        QTest::keyClicks(u.Text[0], QStringLiteral("3"));
        QTest::mouseClick(u.SSCommand1, Qt::LeftButton);
        QVERIFY(!u.choice().Accepted);
        u.Text[0]->selectAll();
        QTest::keyClicks(u.Text[0], QStringLiteral("1"));
        u.Text[4]->selectAll();
        QTest::keyClicks(u.Text[4], QStringLiteral("0"));
        QTest::mouseClick(u.SSCommand1, Qt::LeftButton);
        QVERIFY(!u.choice().Accepted);
        QCOMPARE(msgs.boxes().size(), 2);
        // A factor that cannot be one number is refused by its property's name, never cut down
        // to a shorter factor ("1.234,5" where the boxes show "1,234.5", "1,2,3").
        for (const char* typed : {"1.234,5", "1,2,3"}) {
            msgs.clear();
            u.Text[4]->selectAll();
            QTest::keyClicks(u.Text[4], QString::fromLatin1(typed));
            QCOMPARE(u.Text[4]->text(), QString::fromLatin1(typed));
            QTest::mouseClick(u.SSCommand1, Qt::LeftButton);
            QVERIFY(!u.choice().Accepted);
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.boxes()[0].text.startsWith(QStringLiteral("The factor of \"%1\" holds \"%2\", which is not a number.")
                                                         .arg(UnitPropertyName(5), QString::fromLatin1(typed))),
                     qPrintable(msgs.boxes()[0].text));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(u.Text[4]), waitfor::kStateTimeoutMs);
        }
        // Typed as the boxes show a number: "4,1868" is the factor 4.1868, "1,000.5" 1000.5.
        u.Text[4]->selectAll();
        QTest::keyClicks(u.Text[4], QStringLiteral("4,1868"));
        u.Text[5]->selectAll();
        QTest::keyClicks(u.Text[5], QStringLiteral("1,000.5"));
        QTest::mouseClick(u.SSCommand1, Qt::LeftButton);
        QVERIFY(u.choice().Accepted);
        QCOMPARE(u.choice().NewFileName, QStringLiteral("R0001.tbl"));
        QCOMPARE(FileBytes(dir.file(QStringLiteral("MONADES.@@@"))).size(), 12 * 46);
        QVector<UnitRecord> units;
        QVERIFY(ReadUnitsWorkFile(dir.file(QStringLiteral("MONADES.@@@")), units));
        QCOMPARE(units[4].UnitFactor, 4.1868f);
        QCOMPARE(units[5].UnitFactor, 1000.5f);
    }

    // The units form as a keyboard user meets it: shown over the window, the focus carried from
    // box to box by Tab, each list of units gone through by the arrow keys through the window,
    // one unit a key, every unit reached going down and again going up ([ Kcal/Kg ] between
    // [ KJ/Kg ] and [ Btu/Lb ] included).
    void unitsFormEveryChoiceByTabAndArrows()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        QVERIFY(copyUnitFiles(dir));
        FrmRefri w;
        showActive(w);
        msgs.answerNext(AnswerNo); // not from a spreadsheet
        QStringList failures;
        bool driven = false;
        OnNextModal<FrmUnits>([&](FrmUnits* u) {
            driven = true;
            // The keys go to the window the window system has made active (on a desktop, the
            // window manager's answer comes later than the window's own request).
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == u, 20000);
            // Through the window, as the window system gives a key: shortcuts first.
            const auto press = [u](Qt::Key k) {
                QTest::keyClick(u->windowHandle(), k);
                QApplication::processEvents();
            };
            u->Cbo0->setFocus();
            QApplication::processEvents();
            // Tab goes on past the radio buttons (their choices are gone through with the arrow
            // keys on the list of every window's choices) to the first list of units.
            press(Qt::Key_Tab);
            while (qobject_cast<QRadioButton*>(QApplication::focusWidget()))
                press(Qt::Key_Tab);
            for (int k = 1; k <= 12; ++k) {
                if (k > 1)
                    press(Qt::Key_Tab);
                QComboBox* c = u->Cbo[k - 1];
                QWidget* f = QApplication::focusWidget();
                if (f != c && !(f && c->isAncestorOf(f))) {
                    failures << QStringLiteral("Tab before Cbo%1 goes to %2").arg(k).arg(f ? f->objectName() : QString());
                    c->setFocus();
                }
                QVector<UnitRecord> units;
                if (!ReadUnitFile(dir.file(UnitFileOfProperty(k)), units) || c->count() != units.size())
                    failures << QStringLiteral("Cbo%1 does not list its unit file").arg(k);
                QStringList down{c->currentText()}, up;
                for (int i = 1; i < c->count(); ++i) {
                    press(Qt::Key_Down);
                    down << c->currentText();
                    // Each unit shows its factor as it is reached.
                    if (k > 1 && i < units.size() && u->Text[k - 1]->text() != NumberToText(units[i].UnitFactor))
                        failures << QStringLiteral("Cbo%1 at %2 shows the factor %3")
                                        .arg(k)
                                        .arg(c->currentText(), u->Text[k - 1]->text());
                }
                for (int i = c->count() - 2; i >= 0; --i) {
                    press(Qt::Key_Up);
                    up.prepend(c->currentText());
                }
                up << down.last();
                QStringList labels;
                for (int i = 0; i < c->count(); ++i)
                    labels << c->itemText(i);
                if (down != labels || up != labels)
                    failures << QStringLiteral("Cbo%1: down %2, up %3, listed %4")
                                    .arg(k)
                                    .arg(down.join(QLatin1Char('|')), up.join(QLatin1Char('|')), labels.join(QLatin1Char('|')));
                press(Qt::Key_Tab); // to its factor
            }
            u->reject();
        });
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(driven);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // The rows of a refrigerant table stand at whole degrees: a decimal temperature typed into
    // a new row is refused at its box, by its name, saying so, and nothing is stored; never
    // listed or stored as the degree below. The whole degree typed then is stored.
    void decimalTemperatureIsRefusedAtItsBox()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, table(QStringLiteral("R-TEST"), 3, 2))); // -10, -8, -6
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-TEST"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-8"));
        const QByteArray before = FileBytes(path);
        QTest::mouseClick(w.CmdIns, Qt::LeftButton);
        const QByteArray pending = FileBytes(path);
        auto typeInto = [&](int box, const char* text) { retype(w.Box[box - 1], QString::fromLatin1(text)); };
        typeInto(1, "-9.5");
        typeInto(2, "315");
        typeInto(6, "800");
        typeInto(7, "20");
        typeInto(8, "200");
        typeInto(9, "400");
        typeInto(11, "1");
        typeInto(12, "1.75");
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-9.5"));
        bool asked = false;
        OnNextModal<RefFrmQ1>([&](RefFrmQ1* d) {
            asked = true;
            QTest::mouseClick(d->CmdIgnore, Qt::LeftButton);
        });
        msgs.clear();
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.boxes()[0].text.startsWith(QStringLiteral("\"-9.5\" in \"%1\" is not a whole degree")
                                                     .arg(w.LabelBox[0]->text().section(QLatin1Char(','), 0, 0).trimmed())),
                 qPrintable(msgs.boxes()[0].text));
        QVERIFY(msgs.boxes()[0].text.endsWith(QStringLiteral("The row is not stored.")));
        QVERIFY(!asked);
        QCOMPARE(w.CmdIns->text(), QStringLiteral("CANCEL"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.Box[0]), waitfor::kStateTimeoutMs);
        QCOMPARE(w.Box[0]->text(), QStringLiteral("-9.5"));
        QCOMPARE(FileBytes(path), pending); // nothing stored over the pending insertion
        typeInto(1, "-9");
        w.ChkAutoSave->setChecked(true);
        msgs.clear();
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(int(rows[1].SatTemp), -9);
        QCOMPARE(FileBytes(path).size(), before.size() + 133);
    }

    // A new refrigerant typed row by row: a unit factor typed with a comma is the factor meant
    // (1,5 is 1.5, never 15), and a value box left empty is asked for by its name, with the
    // focus in the box to type (for a volume worked out from its density, the density),
    // never stored as 0. The same holds for a value erased in a stored row.
    void emptyBoxesAreAskedForAndCommasRead()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        QVERIFY(copyUnitFiles(dir));
        FrmRefri w;
        showActive(w);
        msgs.answerNext(AnswerNo); // not from a spreadsheet
        OnNextModal<FrmUnits>([](FrmUnits* u) {
            u->Cbo0->setFocus();
            QTest::keyClicks(u->Cbo0, QStringLiteral("R-COMMA"));
            u->Text[1]->setFocus();
            u->Text[1]->selectAll();
            QTest::keyClicks(u->Text[1], QStringLiteral("1,5"));
            QCOMPARE(u->Text[1]->text(), QStringLiteral("1,5")); // as typed, read as 1.5
            grab(u, "kryons_units_comma");
            QTest::mouseClick(u->SSCommand1, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(w.inEntry());
        QVector<UnitRecord> units;
        QVERIFY(ReadUnitsWorkFile(dir.file(QStringLiteral("MONADES.@@@")), units));
        QCOMPARE(units[1].UnitFactor, 1.5f);
        msgs.clear();

        // temperature, absolute pressure, the densities, the enthalpies, the entropies, each
        // box clicked into and typed; a null box is not visited. PgDn from the last box.
        auto enterRow = [&](const std::array<const char*, 8>& values) {
            const int boxes[8] = {0, 1, 5, 6, 7, 8, 10, 11};
            for (size_t i = 0; i < values.size(); ++i) {
                if (!values[i])
                    continue;
                w.Box[boxes[i]]->setFocus(Qt::MouseFocusReason);
                key(Qt::Key_A, Qt::ControlModifier);
                type(QString::fromLatin1(values[i]));
            }
            key(Qt::Key_PageDown);
        };
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        auto asked = [&](const QString& name, NumberEdit* focus) {
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.boxes()[0].text.contains(QStringLiteral("\"%1\" is empty.").arg(name)),
                     qPrintable(msgs.boxes()[0].text));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(focus));
            msgs.clear();
        };
        enterRow({nullptr, "100", "1300", "15", "188", "401", nullptr, "1.76"});
        asked(QStringLiteral("Θερμοκρασία  Ψυκτικού Μέσου"), w.Box[0]);
        QCOMPARE(RefRowCount(path), 0);
        grab(&w, "kryons_entry_empty");
        type(QStringLiteral("-10"));
        key(Qt::Key_PageDown);
        asked(QStringLiteral("Ειδική Εντροπία Υγρού"), w.Box[10]);
        QCOMPARE(RefRowCount(path), 0);
        type(QStringLiteral("0.95"));
        key(Qt::Key_PageDown);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QCOMPARE(RefRowCount(path), 1);

        // Row 2 without its vapour density: asked for in its own box, not in the locked
        // volume box worked out from it.
        enterRow({nullptr, "110", "1290", nullptr, "189", "402", "0.96", "1.75"});
        QCOMPARE(RefRowCount(path), 1);
        asked(QStringLiteral("Πυκνότητα Ατμού"), w.Box[6]);
        type(QStringLiteral("16"));
        key(Qt::Key_PageDown);
        QCOMPARE(RefRowCount(path), 2);
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(int(rows[0].SatTemp), -10);
        QCOMPARE(rows[0].AbsPres, 150.0f); // 100 typed, 1.5 times the unit
        QCOMPARE(rows[0].LiqEntropy, 0.95f);
        QCOMPARE(rows[1].AbsPres, 165.0f);
        QCOMPARE(rows[1].VapDensity, 16.0f);

        msgs.answerNext(AnswerNo);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(!w.inEntry());
        QCOMPARE(w.openTablePath(), path);

        // A stored row whose liquid entropy is erased: asked for, the table kept.
        const QByteArray stored = FileBytes(path);
        w.ChkAutoSave->setChecked(true);
        // The focus given back after the last refusal has come (the window holds it again),
        // and is then taken to the liquid entropy.
        QVERIFY2(waitfor::FocusIn(&w), qPrintable(waitfor::Shown()));
        w.Box[10]->setFocus();
        QVERIFY2(waitfor::FocusOn(w.Box[10]), qPrintable(waitfor::Shown()));
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        QVERIFY(w.Box[10]->text().isEmpty());
        msgs.clear();
        key(Qt::Key_PageDown);
        asked(QStringLiteral("Specific Entropy of Liquid"), w.Box[10]);
        QCOMPARE(FileBytes(path), stored);
        QCOMPARE(w.currentRecord(), 1);
    }

    // A value that reads two ways ("1,663": 1663 or 1.663) is refused by its box with both
    // readings, with automatic saving on and off: no change dialog, nothing stored, the text
    // kept and the focus in the box; nothing is worked out from it. Typed one way, it stores.
    void numberThatReadsTwoWaysIsRefused_data()
    {
        QTest::addColumn<bool>("autoSave");
        QTest::newRow("asked") << false;
        QTest::newRow("automatic saving") << true;
    }
    void numberThatReadsTwoWaysIsRefused()
    {
        QFETCH(bool, autoSave);
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, table(QStringLiteral("R-22"), 5)));
        FrmRefri w;
        showActive(w);
        choose(w, QStringLiteral("R-22"));
        w.ChkAutoSave->setChecked(autoSave);
        const QByteArray before = FileBytes(path);
        // Whether the change dialog came up: watched while this test runs, never answered.
        bool dialog = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] { dialog = dialog || qobject_cast<RefFrmQ1*>(QApplication::activeModalWidget()); });
        watch.start(0);
        auto refused = [&](NumberEdit* box, const QString& typed, const QString& readings) {
            QVERIFY(!msgs.boxes().isEmpty());
            const QString text = msgs.boxes().last().text;
            QVERIFY2(text.contains(QStringLiteral("\"%1\" reads two ways").arg(typed)) && text.contains(readings),
                     qPrintable(text));
            QVERIFY2(waitfor::FocusOn(box), waitfor::Said(QStringLiteral("the focus not back in ") + box->objectName()));
            QCOMPARE(box->text(), typed);
            QVERIFY(!dialog);
            QCOMPARE(FileBytes(path), before);
            msgs.clear();
        };

        retype(w.Box[11], QStringLiteral("1,663"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 1);
        refused(w.Box[11], QStringLiteral("1,663"),
                QStringLiteral("1663 where \",\" groups thousands, 1.663 where it is the decimal point: type 1663 or 1.663."));

        // The absolute pressure: no gauge pressure worked out from either reading.
        const QString gauge = w.Box[2]->text();
        retype(w.Box[1], QStringLiteral("296,563"));
        key(Qt::Key_Return);
        QVERIFY2(w.Box[2]->text() == gauge || w.Box[2]->text().isEmpty(), qPrintable(w.Box[2]->text()));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 1);
        refused(w.Box[1], QStringLiteral("296,563"), QStringLiteral("296563 where \",\" groups thousands, 296.563 where"));

        watch.stop();
        if (!autoSave)
            return;
        retype(w.Box[1], QStringLiteral("310"));
        key(Qt::Key_Return);
        QVERIFY(!w.Box[2]->text().isEmpty());
        retype(w.Box[11], QStringLiteral("1.663"));
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(w.currentRecord(), 2);
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows[0].VapEntropy, 1.663f);
        QCOMPARE(rows[0].AbsPres, 310.0f);
    }

    // R-404A typed with keys in the window in °F, psia, lb/ft³, Btu/lb and Btu/lb·°F, Enter from
    // box to box: every row stored, the table filled out to whole degrees at the rows' true
    // temperatures when the entry ends, opened without a word, and the sample plant sized on it.
    void fahrenheitRowsTypedWithKeysAreStoredAndSized_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("every 4 °F") << 4 << -40 << 120 << -40 << 48;
        QTest::newRow("every 1 °F") << 1 << 0 << 110 << -17 << 43;
    }
    void fahrenheitRowsTypedWithKeysAreStoredAndSized()
    {
        QFETCH(int, step);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, first);
        QFETCH(int, last);
        const QVector<RefrigerantRecord> r404a = handbookrows::shipped("R0003.tbl");
        TempProgramFolder dir;
        MessageCapture msgs;
        QVERIFY(copyUnitFiles(dir));
        FrmRefri w;
        showActive(w);
        // °F; psia; psig; specific volumes ft³/lb; densities lb/ft³; Btu/lb; Btu/lb·°F.
        startEntry(w, msgs, QStringLiteral("R-404A"), {1, 3, 3, 1, 0, 1, 0, 2, 0, 0, 2, 0});
        QVERIFY(w.inEntry());
        msgs.clear();
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        const RefInputFactors f = handbookrows::factorsOf(handbookrows::kUnits[1]);
        int stored = 0;
        for (int t = from; t <= to; t += step) {
            const RefBoxTexts x = handbookrows::typedRow(r404a, f, false, t, 5);
            typeInto(w.Box[0], x[0], Qt::Key_Return);
            typeInto(w.Box[1], x[1], Qt::Key_Return);
            typeInto(w.Box[5], x[5], Qt::Key_Return); // past the gauge pressure and the volumes
            typeInto(w.Box[6], x[6], Qt::Key_Return);
            typeInto(w.Box[7], x[7], Qt::Key_Return);
            typeInto(w.Box[8], x[8], Qt::Key_Return);
            typeInto(w.Box[10], x[10], Qt::Key_Return); // past the latent heat
            typeInto(w.Box[11], x[11], Qt::Key_PageDown);
            QVERIFY2(msgs.boxes().isEmpty(), qPrintable(QStringLiteral("%1 °F: ").arg(t) + msgs.boxes().value(0).text));
            QCOMPARE(RefRowCount(path), ++stored);
        }
        msgs.answerNext(AnswerNo);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QVERIFY(!w.inEntry());
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(int(rows.first().SatTemp), first);
        QCOMPARE(int(rows.last().SatTemp), last);
        QCOMPARE(CheckRefrigerantTableAsRead(QStringLiteral("R0001.tbl"), rows), QString());
        QCOMPARE(w.openTablePath(), path); // opened at the end of the entry, without a refusal
        for (const MessageCapture::Box& b : msgs.boxes())
            QVERIFY2(b.style != MsgExclamation, qPrintable(b.text));
        // The sample plant (R-404A, evaporating -10 °C, condensing 40 °C) sized on the table
        // entered, in place of the shipped one.
        TempProgramFolder plant;
        QVERIFY(CopyShippedTables(plant));
        QVERIFY(QFile::remove(plant.file(QStringLiteral("R0003.tbl"))) && QFile::copy(path, plant.file(QStringLiteral("R0003.tbl"))));
        QVERIFY(QFile::copy(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"), plant.file(QStringLiteral("CASE.DVF"))));
        QProcess calc;
        calc.setProcessEnvironment(ProgramEnvironment(plant));
        calc.start(QStringLiteral(DUVALON_PROGRAM_DIR "/duvalon-calc"), {plant.file(QStringLiteral("CASE.DVF"))});
        QVERIFY(calc.waitForFinished(120000));
        QVERIFY2(calc.exitCode() == 0, calc.readAllStandardError().constData());
        QVERIFY(calc.readAllStandardOutput().contains("SUCTION"));
    }

    // A click from the absolute pressure into the temperature leaves the focus there (the next
    // digits go into the temperature, never into the density); Tab and Enter from the absolute
    // pressure still go on past the worked-out gauge pressure to the first density.
    void aClickFromTheAbsolutePressureStaysWhereItIsMade()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        QVERIFY(copyUnitFiles(dir));
        FrmRefri w;
        showActive(w);
        startEntry(w, msgs, QStringLiteral("R-CLICK"), {});
        QVERIFY(w.inEntry());
        QTest::mouseClick(w.Box[1], Qt::LeftButton);
        QVERIFY2(waitfor::FocusOn(w.Box[1]), qPrintable(waitfor::Shown()));
        QTest::keyClicks(w.Box[1], QStringLiteral("500"));
        QTest::mouseClick(w.Box[0], Qt::LeftButton);
        QCoreApplication::processEvents(); // what leaving the box starts has run
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QCOMPARE(w.Box[0]->text(), QStringLiteral("5"));
        QCOMPARE(w.Box[5]->text(), QString());
        QCOMPARE(w.Box[2]->text(), QStringLiteral("401.9335"));
        for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Return}) {
            QTest::mouseClick(w.Box[1], Qt::LeftButton);
            QVERIFY2(waitfor::FocusOn(w.Box[1]), qPrintable(waitfor::Shown()));
            QTest::keyClick(w.Box[1], k);
            QVERIFY2(waitfor::FocusOn(w.Box[5]), qPrintable(waitfor::Shown()));
        }
    }
};

QTEST_MAIN(TestFrmRefri)
#include "test_frmrefri.moc"
