// The section editor on the 5-section sample project: navigation, names, change
// tracking, the liquid correction, the key rules of the boxes, the riser dialog and the
// carrying of edits, driven through clicks and keys.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "entry/frmriser.h"
#include "entry/frmwhatuwannado.h"
#include "entry/linesroad.h"
#include "entry/sectionedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

using namespace linesfx;

// Each slot runs on its own copy of the sample. init builds a temporary program folder, loads the
// sample into it and installs the entry shell; cleanup drops the folder and resets the shell.
// Nothing typed in one slot can reach the next.
class TestLinesEditor : public QObject
{
    Q_OBJECT

private:
    // Holds the temporary program folder with the loaded sample and its work file. Resetting it in
    // cleanup removes the folder, so every slot starts from the sample's own bytes.
    std::unique_ptr<TempProgramFolder> m_folder;
    // Handed by address to ResetShell in init. bannerDoubleClickAsksBeforeUnsavedDataGo reads it
    // as the number of program ends: 1 when the double-click ends the program, 0 when it is
    // refused.
    int m_endCalls = 0;

    // kind 1 is suction, 2 discharge and 3 liquid, as the window titles in looks show. record is
    // the 1-based record of the work file: 1–5 suction, 6 discharge, 7–11 liquid.
    std::unique_ptr<FrmLines> openEditor(int kind, int record) { return OpenCorrectionEditor(kind, record); }

private Q_SLOTS:
    // The order matters for state. ResetShell runs first, then the counter is zeroed, so calls
    // left over from a previous slot are not counted. The entry state is reset before the sample
    // loads, and the shell is installed only once the sample is in the folder.
    void init()
    {
        ResetShell(&m_endCalls);
        m_endCalls = 0;
        // Clears RisersArray, SuctionNames and the other entry data that an earlier slot may have
        // filled, e.g. aMoveSelectsTheFocusedValue in the other suite sets SuctionNames.
        TheEntryState() = EntryState{};
        m_folder = std::make_unique<TempProgramFolder>();
        // If the sample cannot be loaded, the QVERIFY ends the slot here; cleanup still runs and
        // drops the folder.
        QVERIFY(LoadSample(*m_folder));
        InstallEntryShell();
    }
    void cleanup()
    {
        // The folder goes first, then the shell is reset without a counter, so later end calls
        // touch no member of a finished slot.
        m_folder.reset();
        ResetShell();
    }

    // A section name is seven characters: the own number right-aligned in three, a slash, and the
    // fed number left-aligned in three. For example, own "12" and fed "3" give " 12" + "/" + "3  "
    // = " 12/3  ".
    void sectionNames_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("fed");
        QTest::addColumn<QString>("name");
        QTest::newRow("12/3") << "12" << "3" << " 12/3  ";
        QTest::newRow("1/COM") << "1" << "COM" << "  1/COM";
        QTest::newRow("999/998") << "999" << "998" << "999/998";
        // Blanks around the typed numbers are dropped before padding: " 5 " and " 4" give "  5/4
        // ", the same as "5" and "4".
        QTest::newRow("blanks trimmed") << " 5 " << " 4" << "  5/4  ";
    }
    void sectionNames()
    {
        QFETCH(QString, own);
        QFETCH(QString, fed);
        QFETCH(QString, name);
        QCOMPARE(ComposeSectionName(own, fed), name);
    }

    // From suction and liquid positions of the 5-section sample (11 records): the record
    // stored (its length typed as 77), the record shown and the number in Text32.
    void navigation_data()
    {
        // kind picks the line and start is the record opened. Suction sections are records 1–5;
        // liquid section n is record 6 + n, so liquid 3 is record 9.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("button"); // 1 First, 2 Previous, 3 Next, 4 Last
        // shown is the record CurrentRecord must hold after the click. text32 is the section's
        // number within its line: record 10 is liquid section 4.
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("text32");
        QTest::newRow("suction 1 First stays") << 1 << 1 << 1 << 1 << "1";
        QTest::newRow("suction 1 Previous stays") << 1 << 1 << 2 << 1 << "1";
        QTest::newRow("suction 1 Next") << 1 << 1 << 3 << 2 << "2";
        QTest::newRow("suction 1 Last") << 1 << 1 << 4 << 5 << "5";
        QTest::newRow("suction 3 First") << 1 << 3 << 1 << 1 << "1";
        QTest::newRow("suction 3 Previous") << 1 << 3 << 2 << 2 << "2";
        QTest::newRow("suction 5 Next stays") << 1 << 5 << 3 << 5 << "5";
        // From liquid 3 (record 9), First goes to record 7, the first liquid section. It never
        // goes to suction or discharge records, and Text32 restarts at 1.
        QTest::newRow("liquid 3 First") << 3 << 9 << 1 << 7 << "1";
        QTest::newRow("liquid 3 Previous") << 3 << 9 << 2 << 8 << "2";
        QTest::newRow("liquid 3 Next") << 3 << 9 << 3 << 10 << "4";
        QTest::newRow("liquid 3 Last") << 3 << 9 << 4 << 11 << "5";
        // Previous on the first liquid record and Next on the last stay put: the line's ends bound
        // the moves. The same holds for suction records 1 and 5.
        QTest::newRow("liquid 1 Previous stays") << 3 << 7 << 2 << 7 << "1";
        QTest::newRow("liquid 5 Next stays") << 3 << 11 << 3 << 11 << "1";
    }
    void navigation()
    {
        QFETCH(int, kind);
        QFETCH(int, start);
        QFETCH(int, button);
        QFETCH(int, shown);
        QFETCH(QString, text32);
        MessageCapture capture;
        auto f = openEditor(kind, start);
        // The 77 is typed before the move, so the check below proves that every button stores the
        // record it leaves. This holds even when the record stays, as with First on record 1.
        TypeInto(f->Text4, QStringLiteral("77"));
        QPushButton* buttons[] = {f->SSCmd1, f->SSCmd2, f->SSCmd3, f->SSCmd4};
        Click(buttons[button - 1]);
        // No move raises a message box, not even one that cannot leave the record.
        QCOMPARE(capture.boxes().size(), 0);
        QCOMPARE(int(TheState().CurrentRecord), shown);
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs.size(), 11);
        QCOMPARE(recs[start - 1].Length, 77.0f);
        // Text34 shows the own number, the first three characters of the name trimmed. For
        // example, "  3/1  " gives "3".
        QCOMPARE(f->Text34->text(), recs[shown - 1].SectionName.left(3).trimmed());
        // The boxes are compared only after a real move. A record that stays still shows the typed
        // 77, not the stored length.
        if (shown != start) {
            QCOMPARE(f->Text4->text(), NumberToText(recs[shown - 1].Length));
            QCOMPARE(f->Text32->text(), text32);
        }
        // The fed box is locked on section 1 only.
        QCOMPARE(f->Text2->isReadOnly(), f->Text34->text() == QLatin1String("1"));
        // Flags hold -1 for set and 0 for clear. The typed length counts as a change even when no
        // record was left.
        QCOMPARE(TheState().DataModified, qint16(-1));
    }

    // PgDn, PgUp, Ctrl+End and Ctrl+Home do what Next, Previous, Last and First do. From record 1
    // they lead to 2, 5, 4 and 1.
    void pagingKeysMove()
    {
        auto f = openEditor(1, 1);
        // The focus is placed first so the key reaches a box. Later keys go to whatever widget
        // holds the focus after each move, as a user's would.
        f->Text4->setFocus();
        QTest::keyClick(f->Text4, Qt::Key_PageDown);
        QCOMPARE(int(TheState().CurrentRecord), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(int(TheState().CurrentRecord), 5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(int(TheState().CurrentRecord), 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(int(TheState().CurrentRecord), 1);
        // Nothing was typed: nothing changed.
        QCOMPARE(TheState().DataModified, qint16(0));
    }

    // The discharge section alone: no navigation; its riser's fittings can be corrected while
    // it has a riser (the sample's has one).
    void dischargeHasNoNavigation()
    {
        // Record 6 is the sample's only discharge section.
        auto f = openEditor(2, 6);
        for (QPushButton* b : {f->SSCmd1, f->SSCmd2, f->SSCmd3, f->SSCmd4, f->SSCmdIns, f->SSCmdDel})
            QVERIFY(!b->isEnabled());
        // A precondition, not a result: the riser button below is enabled only while RiserLength
        // is not zero.
        QVERIFY(WorkRecords()[5].RiserLength != 0);
        QVERIFY(f->SSCmd6->isEnabled());
        Grab(f.get(), QStringLiteral("FrmLines-discharge.png"));
        ModalDriver driver;
        // Count box 4 is the globe valves. Accepting the dialog in correction writes RGlobeValve
        // of record 6 at once, as the check after the click shows.
        driver.on(QStringLiteral("FrmRiser"), [](QWidget* w) {
            auto* r = static_cast<FrmRiser*>(w);
            TypeInto(r->CountBoxes[4], QStringLiteral("2"));
            Click(r->SSCmd1);
        });
        Click(f->SSCmd6);
        QVERIFY(driver.ran(QStringLiteral("FrmRiser")));
        QCOMPARE(WorkRecords()[5].RGlobeValve, qint16(2));
        // The riser button follows the riser length box as it is typed: 0 disables it and 4
        // enables it again, with no move or store between.
        TypeInto(f->Text6, QStringLiteral("0"));
        QVERIFY(!f->SSCmd6->isEnabled());
        TypeInto(f->Text6, QStringLiteral("4"));
        QVERIFY(f->SSCmd6->isEnabled());
        // The flag is cleared before the paging keys. What follows checks only that PgDn and PgUp
        // neither leave record 6 nor change the work file's bytes.
        TheState().DataModified = 0;
        QCOMPARE(f->SSCmd5->text(), QStringLiteral("Return to Menu"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Data Correction for Discharge Line"));
        f->Text4->setFocus();
        const QByteArray before = WorkBytes();
        for (auto key : {Qt::Key_PageDown, Qt::Key_PageUp})
            QTest::keyClick(f->Text4, key);
        QCOMPARE(int(TheState().CurrentRecord), 6);
        QCOMPARE(WorkBytes(), before);
    }

    // A fitting count changes only the record itself. A new fed number also asks for the air
    // coolers to be reviewed and is carried into the liquid twin, record 11, whose name becomes "
    // 5/1  ".
    void changeTracking_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("coolersReview");
        QTest::addColumn<QString>("liquidTwinName");
        QTest::newRow("fitting count only") << "Text16" << "3" << false << "  5/2  ";
        QTest::newRow("fed number 2 -> 1") << "Text2" << "1" << true << "  5/1  ";
    }
    void changeTracking()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, coolersReview);
        QFETCH(QString, liquidTwinName);
        // Suction section 5 is record 5. Previous stores it on the way to record 4.
        auto f = openEditor(1, 5);
        TypeInto(f->findChild<QLineEdit*>(box), text);
        Click(f->SSCmd2);
        ProjectState& st = TheState();
        QCOMPARE(st.DataModified, qint16(-1));
        QCOMPARE(st.RecalcNeeded, qint16(-1));
        // Only a change of the fed number sets the coolers review; a count change leaves it 0.
        QCOMPARE(st.CoolersReviewNeeded, qint16(coolersReview ? -1 : 0));
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs[10].SectionName, liquidTwinName);
        // Text16 is the globe-valve box. It maps to kBoxFittingField[(16 - 8) / 2], the fifth
        // entry.
        if (box == QLatin1String("Text16"))
            QCOMPARE(recs[4].GlobeValve, qint16(3)); // the globe-valve box is the ninth field
    }

    // Correcting a liquid section's fed number never writes past the end of the work file.
    void liquidCorrectionNeverGrowsTheFile()
    {
        // The size before is the baseline for checking that the write landed on an existing
        // record.
        const qint64 before = QFileInfo(WorkFilePath()).size();
        // Record 11 is liquid section 5, fed "2" in the sample.
        auto f = openEditor(3, 11);
        TypeInto(f->Text2, QStringLiteral("1"));
        Click(f->SSCmd2);
        // An equal size means the record was overwritten in place and nothing was appended.
        QCOMPARE(QFileInfo(WorkFilePath()).size(), before);
        QCOMPARE(WorkRecords()[10].SectionName, QStringLiteral("  5/1  "));
        QCOMPARE(WorkRecords()[4].SectionName, QStringLiteral("  5/2  ")); // the suction twin is left alone
        QCOMPARE(TheState().CoolersReviewNeeded, qint16(-1));
    }

    // Every value box of the section editor reads a number as every box of the suite does:
    // the text stays as typed, the decimal point with either key, thousands grouped as the
    // boxes show them. Moving on (PgDn) stores the number typed; a text that is not one number
    // the box holds is refused by the box's name, nothing stored, the focus back in the box.
    // In a point locale and in a comma locale. The free rows and the counts hold whole numbers.
    void typedNumbersAreStoredAsTyped_data()
    {
        // The decimal character of the row. The thousands character is set to the other of "." and
        // ",".
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");   // the field's value after the move
        QTest::addColumn<QString>("refusal"); // else the message's first line
        // An empty refusal marks a row that is accepted: the move goes on to record 4.
        const QString none;
        // With a point as decimal, a comma not followed by exactly three digits can only be the
        // decimal point. "1,5" is stored as 1.5 while the box keeps "1,5".
        QTest::newRow("comma for the point") << "." << "Text4" << "1,5" << "1,5" << 1.5 << none;
        QTest::newRow("comma for the point below 1") << "." << "Text6" << "0,5" << "0,5" << 0.5 << none;
        QTest::newRow("point") << "." << "Text4" << "12.5" << "12.5" << 12.5 << none;
        // With both separators present in locale order, each is read as the locale defines it:
        // "12,500.00" is 12500.
        QTest::newRow("thousands grouped, with decimals") << "." << "Text4" << "12,500.00" << "12,500.00" << 12500.0 << none;
        QTest::newRow("thousands grouped twice") << "." << "Text4" << "1,234,567" << "1,234,567" << 1234567.0 << none;
        // A leading 0 cannot start a thousands group, so "0,500" has only one reading: 0.5.
        QTest::newRow("comma before three decimals after 0") << "." << "Text4" << "0,500" << "0,500" << 0.5 << none;
        // One "," before exactly three digits reads two ways: refused, never 1500 nor 1.5.
        QTest::newRow("length 1,500") << "." << "Text4" << "1,500" << "1,500" << 0.0 << "!! \"1,500\" reads two ways !!";
        QTest::newRow("thousands grouped once") << "." << "Text4" << "12,500" << "12,500" << 0.0
                                                << "!! \"12,500\" reads two ways !!";
        QTest::newRow("riser length 2,250") << "." << "Text6" << "2,250" << "2,250" << 0.0 << "!! \"2,250\" reads two ways !!";
        QTest::newRow("elbows 1,500") << "." << "Text14" << "1,500" << "1,500" << 0.0 << "!! \"1,500\" reads two ways !!";
        QTest::newRow("length 1.500 in a comma locale")
            << "," << "Text4" << "1.500" << "1.500" << 0.0 << "!! \"1.500\" reads two ways !!";
        // In a comma locale, "1,500" is simply 1.5. It is the "1.500" two rows up that reads two
        // ways there.
        QTest::newRow("length 1,500 in a comma locale") << "," << "Text4" << "1,500" << "1,500" << 1.5 << none;
        QTest::newRow("as the boxes show it") << "." << "Text4" << "8,940.0" << "8,940.0" << 8940.0 << none;
        // Each letter is said by the box's name as it is typed, and goes in not at all.
        QTest::newRow("letters said") << "." << "Text4" << "a1b2.5" << "12.5" << 12.5 << none;
        // Groups after a comma must be three digits, so "1,2,3" is no number in either reading.
        QTest::newRow("1,2,3") << "." << "Text4" << "1,2,3" << "1,2,3" << 0.0 << "!! \"1,2,3\" is not a number !!";
        QTest::newRow("two points") << "." << "Text6" << "1.2.3" << "1.2.3" << 0.0 << "!! \"1.2.3\" is not a number !!";
        // Separators in the order of the other locale are refused, not swapped: "1.234,5" under a
        // point locale is not a number.
        QTest::newRow("comma grouping in a point locale")
            << "." << "Text4" << "1.234,5" << "1.234,5" << 0.0 << "!! \"1.234,5\" is not a number !!";
        QTest::newRow("point for the comma") << "," << "Text4" << "1.5" << "1.5" << 1.5 << none;
        QTest::newRow("comma") << "," << "Text6" << "0,5" << "0,5" << 0.5 << none;
        QTest::newRow("as a comma locale shows it") << "," << "Text4" << "8.940,0" << "8.940,0" << 8940.0 << none;
        QTest::newRow("point grouping in a comma locale")
            << "," << "Text4" << "1,234.5" << "1,234.5" << 0.0 << "!! \"1,234.5\" is not a number !!";
        // Text12 is the long-radius elbows, a whole count, so the decimal 1.5 is refused.
        QTest::newRow("elbows 1.5") << "." << "Text12" << "1.5" << "1.5" << 0.0 << "!! \"1.5\" is not a whole number !!";
        QTest::newRow("elbows 1,5 in a comma locale")
            << "," << "Text14" << "1,5" << "1,5" << 0.0 << "!! \"1,5\" is not a whole number !!";
        QTest::newRow("elbows 2") << "." << "Text14" << "2" << "2" << 2.0 << none;
        // A count is never cut as it is typed: beyond 32767 it is refused whole.
        QTest::newRow("count past 16 bits") << "." << "Text8" << "327680" << "327680" << 0.0
                                            << "!! \"327680\" is more than the box holds !!";
        // 100000 and the 327680 above exceed a 16-bit count. 32767, two rows down, is the largest
        // value accepted.
        QTest::newRow("elbows 100000") << "." << "Text14" << "100000" << "100000" << 0.0
                                       << "!! \"100000\" is more than the box holds !!";
        QTest::newRow("elbows 12,500 whole") << "." << "Text14" << "12,500" << "12,500" << 0.0
                                             << "!! \"12,500\" reads two ways !!";
        QTest::newRow("elbows 32767") << "." << "Text14" << "32767" << "32767" << 32767.0 << none;
        // Text28, the "other" pressure drop in mm, takes whole numbers. Text30, the one in
        // equivalent metres, is shown taking the whole 3.
        QTest::newRow("other mm 2.5") << "." << "Text28" << "2.5" << "2.5" << 0.0 << "!! \"2.5\" is not a whole number !!";
        QTest::newRow("other m 3") << "." << "Text30" << "3" << "3" << 3.0 << none;
        // The fed box takes the own/fed part of a seven-character name, three digits at most (see
        // sectionNames). So 1000 is refused, and 1.5 too as not whole.
        QTest::newRow("fed number 1.5") << "." << "Text2" << "1.5" << "1.5" << 0.0 << "!! \"1.5\" is not a whole number !!";
        QTest::newRow("fed number 1000") << "." << "Text2" << "1000" << "1000" << 0.0
                                         << "!! \"1000\" is more than the box holds !!";
    }
    void typedNumbersAreStoredAsTyped()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        QFETCH(QString, refusal);
        // The separators are saved here. Restore's destructor puts them back when the slot
        // returns, also through a failing QCOMPARE, so later rows and slots see the default
        // separators.
        const NumberSeparators kept = Separators();
        Separators().DecimalChar = decimal.at(0).unicode();
        Separators().ThousandsChar = decimal == QLatin1String(",") ? '.' : ',';
        struct Restore {
            NumberSeparators s;
            ~Restore() { Separators() = s; }
        } restore{kept};
        MessageCapture capture;
        // Suction section 3 is record 3, read back below as WorkRecords()[2].
        auto f = openEditor(1, 3);
        auto* b = f->findChild<NumberEdit*>(box);
        QVERIFY(b);
        // The bytes before typing. On a refusal the file must equal them exactly after every
        // attempt.
        const QByteArray before = WorkBytes();
        TypeInto(b, typed);
        // The box keeps the text as typed, separators included. Only letters are dropped, e.g.
        // "a1b2.5" shows "12.5".
        QCOMPARE(b->text(), shown);
        // On an accepted row, PgDn both stores record 3 and moves to record 4.
        QTest::keyClick(b, Qt::Key_PageDown);
        QApplication::processEvents();
        const SectionRecord r = WorkRecords()[2];
        if (refusal.isEmpty()) {
            QCOMPARE(int(TheState().CurrentRecord), 4);
            // One message per lower-case letter typed: "a1b2.5" gives two boxes, every other
            // accepted row none.
            QCOMPARE(capture.boxes().size(), int(typed.count(QRegularExpression(QStringLiteral("[a-z]")))));
            for (const MessageCapture::Box& said : capture.boxes())
                QVERIFY2(said.text.contains(QStringLiteral("does not go into the box")), qPrintable(said.text));
            double field = 0;
            // Text4 is Length, Text6 is RiserLength, and the count boxes Text8, Text10, … map
            // through kBoxFittingField[(n - 8) / 2]. For example, Text14 gives (14 - 8) / 2 = 3,
            // and kBoxFittingField[3] is 3, ElbowsRadiusM.
            if (box == QLatin1String("Text4"))
                field = r.Length;
            else if (box == QLatin1String("Text6"))
                field = r.RiserLength;
            else
                field = r.fittingCount(kBoxFittingField[size_t((box.mid(4).toInt() - 8) / 2)]);
            // The expected value goes through float because the record stores floats. The
            // comparison then holds for 0.5 or 12.5 whatever double the parse produced.
            QCOMPARE(field, double(float(stored)));
            return;
        }
        // Refused by the box's name: its caption (the fed box's is the name row's).
        QCOMPARE(capture.boxes().size(), 1);
        // Message lines are split on '\r': the refusal, the caption in angle brackets, an optional
        // explanation, and the closing sentence.
        const QStringList lines = capture.boxes()[0].text.split(QLatin1Char('\r'));
        QCOMPARE(lines[0], refusal);
        // A value box's caption is the box one below it: Text14 has Text13 and Text4 has Text3.
        // The fed box Text2 uses Text1, the caption of the whole name row.
        const int at = box == QLatin1String("Text2") ? 1 : box.mid(4).toInt() - 1;
        auto* caption = f->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(at));
        QCOMPARE(lines[1], QStringLiteral("< %1 >").arg(caption->text()));
        // The explanation appears only for the ambiguous "1,500"/"1.500". In a point locale it
        // reads "It is 1500 where "," groups thousands, 1.5 where it is the decimal point: type
        // 1500 or 1.5."
        if (typed == QLatin1String("1,500") || typed == QLatin1String("1.500"))
            QCOMPARE(lines[2], QStringLiteral("It is 1500 where \"%1\" groups thousands, 1%2 where it is the decimal "
                                              "point: type 1500 or 1%2.")
                                   .arg(typed.at(1), QChar(Separators().DecimalChar) + QStringLiteral("5")));
        QCOMPARE(lines.last(), QStringLiteral("Nothing was stored: correct the value in the box."));
        // After a refusal the editor stays on record 3, the file is unchanged, the typed text is
        // kept for correction, and the focus is back in the box.
        QCOMPARE(int(TheState().CurrentRecord), 3);
        QCOMPARE(WorkBytes(), before);
        QCOMPARE(b->text(), shown);
        QVERIFY2(waitfor::FocusOn(b), waitfor::Said(QStringLiteral("the focus not back in the refused box")));
        // Enter in the box says it too, and leaves the focus in it.
        capture.clear();
        // Enter refuses with the same first line as PgDn, once.
        QTest::keyClick(b, Qt::Key_Return);
        QVERIFY2(waitfor::FocusOn(b), waitfor::Said(QStringLiteral("the focus not left in the box")));
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes()[0].text.split(QLatin1Char('\r'))[0], refusal);
        // The same refusal from the end button and from Insert Section: nothing stored, no
        // question asked, the editor stays on the section.
        for (QPushButton* button : {f->SSCmd5, f->SSCmdIns}) {
            // Each button is tried with a fresh capture, so exactly one message is expected each
            // time.
            capture.clear();
            Click(button);
            QCOMPARE(capture.boxes().size(), 1);
            QCOMPARE(capture.boxes()[0].text.split(QLatin1Char('\r'))[0], refusal);
            QVERIFY(f->isVisible());
            // Insert Section is refused before it starts: InsertInProgress stays 0, with no
            // question and nothing set aside.
            QCOMPARE(TheState().InsertInProgress, qint16(0));
            QCOMPARE(WorkBytes(), before);
        }
    }

    // The free boxes are labelled by what the calculation reads, the elbows as their fields
    // are costed: ElbowsRadiusL (Text12) from the long-radius columns, ElbowsRadiusM (Text14)
    // from the standard-elbow columns.
    void fittingCaptions()
    {
        // FittingLabels shares its index with kBoxFittingField. Index 2 is Text12 and index 3 is
        // Text14, since (12 - 8) / 2 = 2. Index 10 is Text28 and index 11 is Text30.
        auto f = openEditor(1, 3);
        QCOMPARE(f->FittingLabels[2]->text(), QStringLiteral("ELBOWS of 90° - BIG RADIUS, in [pcs]"));
        QCOMPARE(f->FittingLabels[3]->text(), QStringLiteral("ELBOWS of 90° - NORMAL RADIUS, in [pcs]"));
        QCOMPARE(kBoxFittingField[2], 2); // ElbowsRadiusL
        QCOMPARE(kBoxFittingField[3], 3); // ElbowsRadiusM
        QCOMPARE(f->FittingLabels[10]->text(), QStringLiteral("OTHER KIND OF PRESSURE DROP (TOTAL), in [mm]"));
        QCOMPARE(f->FittingLabels[11]->text(),
                 QStringLiteral("OTHER KIND OF PRESSURE DROP (TOTAL), in EQUIVALENT [m] OF PIPE"));
    }

    // A fed number naming the section itself: leaving the box (Tab, Enter, a click), or PgDn
    // from it, beeps, says so naming the box and keeps the focus there; nothing moves.
    void selfReferenceRefused()
    {
        // Record 9 is liquid section 3, so the fed number "3" names the section itself.
        MessageCapture capture;
        auto f = openEditor(3, 9);
        TypeInto(f->Text2, QStringLiteral("3"));
        // Five ways to leave the box: PgDn, Tab, Enter, a click into the length box, and a click
        // on Next. Each must be refused the same way.
        const std::function<void()> moves[] = {
            [&] { QTest::keyClick(f->Text2, Qt::Key_PageDown); },
            [&] { QTest::keyClick(f->Text2, Qt::Key_Tab); },
            [&] { QTest::keyClick(f->Text2, Qt::Key_Return); },
            [&] { QTest::mouseClick(f->Text4, Qt::LeftButton); },
            [&] { QTest::mouseClick(f->SSCmd3, Qt::LeftButton); },
        };
        for (size_t m = 0; m < std::size(moves); ++m) {
            capture.clear();
            moves[m]();
            QApplication::processEvents();
            QCOMPARE(int(TheState().CurrentRecord), 9);
            // Each attempt beeps exactly twice. The loop index is reported when it fails.
            QVERIFY2(capture.beeps() == 2, qPrintable(QString::number(m)));
            QCOMPARE(capture.boxes().size(), 1);
            // The message starts with the value and the name row's caption, joined by '\r'.
            QVERIFY2(capture.boxes()[0].text.startsWith(QStringLiteral("!! \"3\" is the current section itself !!\r< %1 >")
                                                            .arg(f->Text1->text())),
                     qPrintable(capture.boxes()[0].text));
            // QTRY_COMPARE waits, since the focus may come back to the box only after the event
            // loop has run.
            QTRY_COMPARE(QApplication::focusWidget(), f->Text2);
            QCOMPARE(f->Text2->text(), QStringLiteral("3"));
        }
        // A fed number other than the section itself is taken, and PgDn then moves on to record
        // 10.
        TypeInto(f->Text2, QStringLiteral("4"));
        QTest::keyClick(f->Text2, Qt::Key_PageDown);
        QCOMPARE(int(TheState().CurrentRecord), 10);
    }

    void riserDialogInCorrectionWritesThrough()
    {
        // Suction section 3, whose riser is 1.5 m, so the riser button is enabled.
        auto f = openEditor(1, 3); // riser 1.5 m
        ModalDriver driver;
        driver.on(QStringLiteral("FrmRiser"), [](QWidget* w) {
            auto* r = static_cast<FrmRiser*>(w);
            TypeInto(r->CountBoxes[4], QStringLiteral("2")); // globe valves, the ninth count
            Click(r->SSCmd1);
        });
        Click(f->SSCmd6);
        QVERIFY(driver.ran(QStringLiteral("FrmRiser")));
        // Count box 4 fills RisersArray[8], so the dialog's boxes and the array run in different
        // orders. In correction the record's RGlobeValve is written at the same time.
        QCOMPARE(TheEntryState().RisersArray[8], 2.0f);
        // Record 3 holds the written count.
        QCOMPARE(WorkRecords()[2].RGlobeValve, qint16(2));
        QCOMPARE(TheState().DataModified, qint16(-1));
        QCOMPARE(TheState().RecalcNeeded, qint16(-1));
    }

    // Accepting the dialog without changing a count sets neither flag, so an unchanged riser asks
    // for no recalculation.
    void riserDialogUnchangedSetsNoFlag()
    {
        auto f = openEditor(1, 3);
        ModalDriver driver;
        driver.on(QStringLiteral("FrmRiser"), [](QWidget* w) { Click(static_cast<FrmRiser*>(w)->SSCmd1); });
        Click(f->SSCmd6);
        QVERIFY(driver.ran(QStringLiteral("FrmRiser")));
        QCOMPARE(TheState().DataModified, qint16(0));
        QCOMPARE(TheState().RecalcNeeded, qint16(0));
    }

    void riserDialogWritesNothingInNewEntryOrDuringAnInsertion_data()
    {
        QTest::addColumn<bool>("insertion");
        QTest::newRow("new entry") << false;
        QTest::newRow("insertion open") << true;
    }
    void riserDialogWritesNothingInNewEntryOrDuringAnInsertion()
    {
        QFETCH(bool, insertion);
        std::unique_ptr<FrmLines> f;
        if (insertion) {
            f = openEditor(1, 3);
            MessageCapture capture;
            // Insert Section opens an insertion: the flag is -1, and the work file is set aside
            // under HeldWorkFilePath. The end of the slot checks that WorkFilePath no longer
            // exists.
            Click(f->SSCmdIns);
            QCOMPARE(TheState().InsertInProgress, qint16(-1));
            QVERIFY(!f->SSCmd6->isEnabled()); // no riser dialog while the work file is aside
        } else {
            // New entry of suction lines: EntryMode 0 with line kind 1, on a form prepared from
            // scratch.
            TheState().EntryMode = 0;
            TheState().CurrentLineKind = 1;
            f = std::make_unique<FrmLines>();
            f->PrepareLinesForm();
            f->show();
        }
        // The file watched is the held copy during an insertion and the work file otherwise.
        const QString file = insertion ? HeldWorkFilePath() : WorkFilePath();
        const QByteArray before = WorkBytes();
        // The watched file's bytes before the dialog, or an empty array when it cannot be opened.
        const QByteArray heldBefore = [&] {
            QFile h(file);
            return h.open(QIODevice::ReadOnly) ? h.readAll() : QByteArray();
        }();
        // A riser length typed before the dialog is built from the form's RiserView.
        TypeInto(f->Text6, QStringLiteral("2"));
        // The dialog itself, accepted with a count, writes into no file either.
        FrmRiser r(f->RiserView(), f.get());
        // A count is taken whole or refused by its row, never cut as it is typed: "100000"
        // angles of 45° are more than the box holds, "1,500" reads two ways; nothing is taken.
        {
            MessageCapture capture;
            // The array before the refused counts. Each refusal must leave all twelve entries as
            // they were.
            const std::array<float, 12> kept = TheEntryState().RisersArray;
            for (const char* typed : {"100000", "1,500"}) {
                // The box keeps "100000" and "1,500" whole as typed; the refusal comes only on
                // accepting.
                TypeInto(r.CountBoxes[1], QString::fromLatin1(typed));
                QCOMPARE(r.CountBoxes[1]->text(), QString::fromLatin1(typed));
                capture.clear();
                // The handler is called directly: the dialog is never shown, and no driver answers
                // it.
                r.SSCmd1_Click();
                QCOMPARE(capture.boxes().size(), 1);
                const QStringList lines = capture.boxes()[0].text.split(QLatin1Char('\r'));
                QVERIFY2(lines[0].startsWith(QStringLiteral("!! \"%1\" ").arg(QLatin1String(typed))), qPrintable(lines[0]));
                QCOMPARE(lines[1], QStringLiteral("< ANGLES of 45°, in [pcs] >"));
                QCOMPARE(TheEntryState().RisersArray, kept);
            }
            // Reset to 0 so the accept below is not refused by this row again.
            TypeInto(r.CountBoxes[1], QStringLiteral("0"));
        }
        // The accepted 3 reaches only RisersArray[0] in memory, as the byte comparisons after it
        // check.
        TypeInto(r.CountBoxes[0], QStringLiteral("3"));
        r.SSCmd1_Click();
        QCOMPARE(TheEntryState().RisersArray[0], 3.0f);
        QCOMPARE(WorkBytes(), before);
        QFile h(file);
        QVERIFY(h.open(QIODevice::ReadOnly));
        QCOMPARE(h.readAll(), heldBefore);
        if (insertion)
            QVERIFY(!QFileInfo::exists(WorkFilePath()));
    }

    void carryLengthsOnly()
    {
        // Suction lengths, names and counts changed in a correction.
        const CorrectionStart start = BeginCorrection();
        // Each suction name keeps its first four characters and gets fed "9", e.g. "  3/1  "
        // becomes "  3/9  ". Lengths become 100 to 104 and Corners90 becomes 7.
        QVector<SectionRecord> recs = WorkRecords();
        for (int i = 0; i < 5; ++i) {
            recs[i].Length = 100.0f + float(i);
            recs[i].SectionName = recs[i].SectionName.left(4) + QStringLiteral("9  ");
            recs[i].Corners90 = 7;
        }
        QVERIFY(WriteSectionFile(WorkFilePath(), recs));
        const QVector<SectionRecord> before = WorkRecords();
        TheState().CurrentLineKind = 1;
        // The carry plan compares the start of the correction with the records written above, for
        // line kind 1.
        FrmWhatUWannaDo w(PlanCarry(start, before, 1));
        w.show();
        QCOMPARE(w.LblChangeLine->text(),
                 QStringLiteral("REPLACE LIQUID LINE DATA, ACCORDING TO RELEVANT SUCTION LINE DATA"));
        // All three carry choices start checked. Each click lands at x = 5, on the check
        // indicator, to uncheck 1 and 3.
        QVERIFY(w.Check1->isChecked() && w.Check2->isChecked() && w.Check3->isChecked());
        QTest::mouseClick(w.Check1, Qt::LeftButton, {}, QPoint(5, w.Check1->height() / 2));
        QTest::mouseClick(w.Check3, Qt::LeftButton, {}, QPoint(5, w.Check3->height() / 2));
        QVERIFY(!w.Check1->isChecked() && w.Check2->isChecked() && !w.Check3->isChecked());
        // With only Check2 left, Go carries the suction lengths alone into the liquid records.
        Click(w.CmdGo);
        const QVector<SectionRecord> after = WorkRecords();
        // The discharge record, index 5, must be unchanged byte for byte.
        QCOMPARE(after[5].toBytes(), before[5].toBytes()); // the discharge record
        // Liquid section i is index 5 + i and takes suction i - 1's length. For example, liquid 1
        // (index 6) gets 100.
        for (int i = 1; i <= 5; ++i) {
            const SectionRecord& liquid = after[5 + i];
            const SectionRecord& old = before[5 + i];
            QCOMPARE(liquid.Length, 100.0f + float(i - 1));
            QCOMPARE(liquid.SectionName, old.SectionName);
            QCOMPARE(liquid.Corners90, old.Corners90);
            QCOMPARE(liquid.RiserLength, old.RiserLength);
            // The twelve riser fitting counts are not carried either.
            for (int k = 0; k < 12; ++k)
                QCOMPARE(liquid.riserFittingCount(k), old.riserFittingCount(k));
        }
    }

    void escAnsweredNoKeepsEverything()
    {
        MessageCapture capture;
        // Every Yes/No question is answered No.
        capture.setYesNoAnswer(AnswerNo);
        auto f = openEditor(1, 2);
        const QByteArray before = WorkBytes();
        TypeInto(f->Text4, QStringLiteral("5"));
        // Esc after a typed change asks whether to close the project.
        QTest::keyClick(f->Text4, Qt::Key_Escape);
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes()[0].title, QStringLiteral("!!   ATTENTION   !!"));
        // A saved project, unchanged: the question says that its file stays.
        const ProjectState& st = TheState();
        // The question names the project's trimmed title and its saved file in native separators,
        // saying that file stays as saved.
        QCOMPARE(capture.boxes()[0].text,
                 QStringLiteral("!! There are - already - Data !!\rYes closes the whole project \"%1\";\r"
                                "the file %2 keeps it as saved.\r          Delete them ?         \r")
                     .arg(st.ProjectTitle.trimmed(), QDir::toNativeSeparators(st.ProjectPath)));
        // No is the default button, so Enter on the question keeps the data.
        QCOMPARE(capture.boxes()[0].style & MsgDefaultButton2, int(MsgDefaultButton2));
        // Four beeps come with this one question.
        QCOMPARE(capture.beeps(), 4);
        QVERIFY(f->isVisible());
        // After No the form stays open with the typed 5, and the work file is untouched.
        QCOMPARE(f->Text4->text(), QStringLiteral("5"));
        QCOMPARE(WorkBytes(), before);
    }

    void bannerDoubleClickAsksBeforeUnsavedDataGo_data()
    {
        // modified forces DataModified, answer is given to the Yes/No question, and ends says
        // whether the program must end.
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("saved: ends at once") << false << int(AnswerNo) << true;
        QTest::newRow("unsaved, No") << true << int(AnswerNo) << false;
        QTest::newRow("unsaved, Yes") << true << int(AnswerYes) << true;
    }
    void bannerDoubleClickAsksBeforeUnsavedDataGo()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        MessageCapture capture;
        capture.setYesNoAnswer(answer);
        auto f = openEditor(1, 1);
        // The flag is set directly, with no typing, so only the flag decides whether a question
        // comes.
        TheState().DataModified = modified ? -1 : 0;
        // Text33 is the banner. Double-clicking it asks to end the program.
        QTest::mouseDClick(f->Text33, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(capture.boxes().size(), modified ? 1 : 0);
        // The question is a stop-style Yes/No box.
        if (modified)
            QCOMPARE(capture.boxes()[0].style, int(MsgStopYesNo));
        QCOMPARE(m_endCalls, ends ? 1 : 0);
        // The work file is gone exactly when the program ended, and kept after No.
        QCOMPARE(QFileInfo::exists(WorkFilePath()), !ends);
        QCOMPARE(f->outcome() == FrmLines::Outcome::ProgramEnded, ends);
    }

    // How the editor looks for each line kind (captions, boxes, default button), grabbed to
    // PNG when DUVALON_GRAB_DIR is set.
    void looks()
    {
        ProjectState& st = TheState();
        {
            // New entry of suction lines: the first section is fed from "COM", so the fed box is
            // locked.
            st.EntryMode = 0;
            st.CurrentLineKind = 1;
            FrmLines f;
            f.PrepareLinesForm();
            f.show();
            QApplication::processEvents();
            QCOMPARE(f.windowTitle(), QStringLiteral("Entering Data for Suction Lines"));
            QCOMPARE(f.LblLineKind->text(), QStringLiteral("SUCTION LINES"));
            QCOMPARE(f.Text2->text(), QStringLiteral("COM"));
            QVERIFY(f.Text2->isReadOnly());
            QCOMPARE(f.Text4->text(), QString());
            QVERIFY2(waitfor::FocusOn(f.Text4), waitfor::Said(QStringLiteral("the length box without the focus")));
            // On the first new section only Next and the end button are enabled: there is nothing
            // to go back to and nothing to insert before.
            QVERIFY(!f.SSCmd1->isEnabled() && !f.SSCmd2->isEnabled() && f.SSCmd3->isEnabled());
            QVERIFY(!f.SSCmd4->isEnabled() && f.SSCmd5->isEnabled() && !f.SSCmdIns->isEnabled());
            QVERIFY(f.SSCmdOK->isHidden() && f.Text35->isHidden());
            Grab(&f, QStringLiteral("FrmLines-suction-new-entry.png"));
            // The same form is prepared again for the discharge line. PrepareLinesForm re-sets the
            // title, caption and buttons for the new kind.
            st.CurrentLineKind = 2;
            f.PrepareLinesForm();
            QApplication::processEvents();
            QCOMPARE(f.windowTitle(), QStringLiteral("Entering Data for Discharge Line"));
            QCOMPARE(f.LblLineKind->text(), QStringLiteral("DISCHARGE LINE"));
            // Enter moves from box to box: the end button is no default button here.
            QVERIFY(!f.SSCmd3->isEnabled() && f.SSCmd5->isEnabled() && !f.SSCmd5->isDefault());
            Grab(&f, QStringLiteral("FrmLines-discharge-new-entry.png"));
        }
        {
            // Liquid section 3, record 9, in correction: fed from "1", 9 m long. Insert Section is
            // disabled for liquid lines, and the riser button is enabled.
            auto f = openEditor(3, 9);
            QCOMPARE(f->windowTitle(), QStringLiteral("Data Correction for Liquid Lines"));
            QCOMPARE(f->LblLineKind->text(), QStringLiteral("LIQUID LINES"));
            QCOMPARE(f->Text1->text(),
                     QStringLiteral("CURRENT SECTION NAME / NAME OF SECTION, THAT IS < FEEDED FROM >"));
            QCOMPARE(f->Text2->text(), QStringLiteral("1"));
            QCOMPARE(f->Text4->text(), QStringLiteral("9"));
            QCOMPARE(f->SSCmd5->text(), QStringLiteral("Return to Menu"));
            QVERIFY(!f->SSCmdIns->isEnabled() && f->SSCmd6->isEnabled());
            Grab(f.get(), QStringLiteral("FrmLines-liquid-correction.png"));
            // Next reaches record 10, an air cooler. Its capacity of 6 kW appears in the window
            // title.
            Click(f->SSCmd3); // liquid 4: an air cooler, named in the caption
            QCOMPARE(f->windowTitle(),
                     QStringLiteral("Data Correction For Liquid Lines (Air-Cooler with Capacity : 6 [Kw])"));
        }
        {
            auto f = openEditor(1, 3);
            // The riser dialog for suction record 3 shows the trimmed name "3/1" and the riser
            // length "1.5".
            FrmRiser r(f->RiserView(), f.get());
            r.show();
            QApplication::processEvents();
            QCOMPARE(r.windowTitle(), QStringLiteral("SUCTION LINES < Risers > Data"));
            QCOMPARE(r.Text2->text(), QStringLiteral("3/1"));
            QCOMPARE(r.Text6->text(), QStringLiteral("1.5"));
            Grab(&r, QStringLiteral("FrmRiser-suction-correction.png"));
        }
    }
};

QTEST_MAIN(TestLinesEditor)
#include "test_lineseditor.moc"
