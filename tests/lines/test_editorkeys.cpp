// The section editor and its riser dialog under the keys a user presses: every arrival in
// a box selects its value so that typing replaces it; a new section starts without riser
// fittings and the dialog shows what the section holds; the riser dialog's Enter and Esc;
// Esc in a correction says what goes and leaves the menu without a title; the close box
// leaves as the window's own way out; a store whose liquid twin cannot follow and whose
// rollback fails too is told as such.

#include "linesfixture.h"
#include "support/waitfor.h"

#include "entry/frmriser.h"
#include "entry/linesroad.h"

#include <QDialog>
#include <QLabel>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace linesfx;

namespace {

// Where keys go: the focused control of the modal window on top (the window system gives
// it the keyboard; the offscreen platform may not have activated it yet).
QWidget* KeyTarget()
{
    if (QWidget* m = QApplication::activeModalWidget())
        if (QWidget* w = m->focusWidget())
            return w;
    return QApplication::focusWidget();
}

void Key(Qt::Key k)
{
    QTest::keyClick(KeyTarget(), k);
    QApplication::processEvents();
}

void Keys(const QString& text)
{
    QTest::keyClicks(KeyTarget(), text);
    QApplication::processEvents();
}

// The focused box once the deferred selection of its focus has run: the focus in `expected`
// (any box when none is named), then the events queued until then.
QLineEdit* FocusedBox(const QWidget* expected = nullptr)
{
    waitfor::Until([expected] {
        QWidget* w = KeyTarget();
        return expected ? w == expected : qobject_cast<QLineEdit*>(w) != nullptr;
    });
    bool settled = false;
    QTimer::singleShot(0, [&settled] { settled = true; });
    waitfor::Until([&settled] { return settled; });
    return qobject_cast<QLineEdit*>(KeyTarget());
}

// Leaves the riser dialog by Esc in its first box or by its button.
void LeaveRiserDialog(FrmRiser* r, bool esc)
{
    if (esc)
        QTest::keyClick(r->CountBoxes[0], Qt::Key_Escape);
    else
        Click(r->SSCmd1);
}

// Files larger than `bytes` cannot be written by this process while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lim = m_old;
        lim.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};

} // namespace

class TestEditorKeys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

    // A new entry's editor on the suction kind, shown, focus in the length box.
    std::unique_ptr<FrmLines> newEntryEditor()
    {
        if (!StartNewEntry(*m_folder))
            return nullptr;
        TheState().CurrentLineKind = 1;
        auto f = std::make_unique<FrmLines>();
        f->PrepareLinesForm();
        f->show();
        QApplication::processEvents();
        return f;
    }

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
    }
    void cleanup() { LeaveTheSample(m_folder); }

    // A new project typed from the keyboard: on arriving at liquid sections 1 and 2 the
    // lengths offered from the suction twins are selected, and typing replaces them. The
    // discharge line ends by F12 after Enter has moved through its boxes.
    void newEntryArrivalsReplaceTheOfferedValue()
    {
        TheEntryShell().showCoolersForm = [] {
            QVector<SectionRecord> recs = WorkRecords();
            recs[1].Capacity = 8;
            recs[1].AeroCooler = 1;
            return WriteSectionFile(WorkFilePath(), recs);
        };
        QVERIFY(StartNewEntry(*m_folder));
        MessageCapture capture;
        QStringList typed;
        QVector<SectionRecord> recs;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [&](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            QTest::mouseClick(f->Text4, Qt::LeftButton);
            Keys(QStringLiteral("18"));
            Key(Qt::Key_PageDown);
            Keys(QStringLiteral("1")); // 2/1
            Key(Qt::Key_Return);
            Keys(QStringLiteral("12"));
            Key(Qt::Key_F12); // the air cooler, then the discharge line
            Keys(QStringLiteral("15"));
            Key(Qt::Key_Return);
            Keys(QStringLiteral("2")); // the riser length, not the end of the line
            Grab(f, QStringLiteral("FrmLines-discharge-riser-typed.png"));
            Key(Qt::Key_F12);
            // Liquid 1 offers 18 m, liquid 2 12 m; each is typed over.
            for (const QString& length : {QStringLiteral("3"), QStringLiteral("4")}) {
                QLineEdit* box = FocusedBox(f->Text4);
                Grab(f, QStringLiteral("FrmLines-liquid-arrival-%1.png").arg(length));
                typed << (box == f->Text4 ? QStringLiteral("Text4") : QStringLiteral("elsewhere"));
                Keys(length);
                typed << f->Text4->text();
                if (length == QLatin1String("3"))
                    Key(Qt::Key_Return); // Next is the liquid kind's default button
            }
            recs = WorkRecords();
            // Left without the closing calculation.
            capture.answerNext(AnswerYes);
            Key(Qt::Key_Escape);
        });
        AdvanceLineKind();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QVERIFY(!OpenLinesForm());
        QCOMPARE(typed, (QStringList{"Text4", "3", "Text4", "4"}));
        QCOMPARE(recs.size(), 4);
        QCOMPARE(recs[2].Length, 15.0f); // discharge
        QCOMPARE(recs[2].RiserLength, 2.0f);
        QCOMPARE(recs[3].Length, 3.0f); // 1/REC
    }

    // Esc in the first suction section of a new project asks whether to leave the entry, as
    // everywhere else in the editor: No stays on the section with what was typed, Yes leaves
    // the entry. The suction line never ends by Esc (no air-cooler form).
    void escInTheFirstSuctionSectionAsksToLeave()
    {
        bool coolers = false;
        TheEntryShell().showCoolersForm = [&coolers] {
            coolers = true;
            return false;
        };
        QVERIFY(StartNewEntry(*m_folder));
        MessageCapture capture;
        QString keptAfterNo;
        bool openAfterNo = false;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [&](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            QTest::mouseClick(f->Text4, Qt::LeftButton);
            Keys(QStringLiteral("18"));
            capture.answerNext(AnswerNo);
            Key(Qt::Key_Escape);
            openAfterNo = f->isVisible() && !coolers;
            keptAfterNo = f->Text4->text();
            capture.answerNext(AnswerYes);
            if (f->isVisible())
                Key(Qt::Key_Escape);
        });
        AdvanceLineKind();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QVERIFY(!coolers);
        QVERIFY(openAfterNo);
        QCOMPARE(keptAfterNo, QStringLiteral("18"));
        const QStringList boxes = BoxTexts(capture);
        QCOMPARE(boxes.size(), 2);
        for (const QString& box : boxes)
            QVERIFY2(box.contains(QStringLiteral("Delete them ?")), qPrintable(box));
        QVERIFY(!OpenLinesForm());
        QVERIFY(WorkRecords().isEmpty());
    }

    // Between the suction and the discharge line the air-cooler and partial-load forms
    // have the keyboard; once they close, the editor has it again, in the length box.
    void theEditorTakesTheKeyboardBackForTheDischargeLine()
    {
        TheEntryShell().showCoolersForm = [] {
            QDialog other(EntryMainWindow());
            other.setObjectName(QStringLiteral("Other"));
            auto* box = new QLineEdit(&other);
            box->setFocus();
            QTimer::singleShot(20, &other, [&other] { other.accept(); });
            other.exec();
            return true;
        };
        QVERIFY(StartNewEntry(*m_folder));
        bool focused = false;
        bool active = false;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [&](QWidget* w) {
            auto* f = static_cast<FrmLines*>(w);
            QTest::mouseClick(f->Text4, Qt::LeftButton);
            Keys(QStringLiteral("18"));
            Key(Qt::Key_F12);
            waitfor::Until([f] { return QApplication::activeWindow() == f && QApplication::focusWidget() == f->Text4; });
            focused = QApplication::focusWidget() == f->Text4;
            active = QApplication::activeWindow() == f;
            f->AbandonEntry();
        });
        AdvanceLineKind();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QVERIFY(active);
        QVERIFY(focused);
    }

    // Correction of each line kind: the box focused on opening and after a move holds the
    // section's value selected; one digit typed replaces it.
    void correctionArrivalsReplaceTheValue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("move");
        QTest::newRow("suction, opened") << 1 << 1 << false;
        QTest::newRow("suction, after PgDn") << 1 << 1 << true;
        QTest::newRow("discharge, opened") << 2 << 6 << false;
        QTest::newRow("liquid, opened") << 3 << 7 << false;
        QTest::newRow("liquid, after PgDn") << 3 << 7 << true;
    }
    void correctionArrivalsReplaceTheValue()
    {
        QFETCH(int, kind);
        QFETCH(int, record);
        QFETCH(bool, move);
        auto f = OpenCorrectionEditor(kind, record);
        if (move)
            Key(Qt::Key_PageDown);
        QLineEdit* box = FocusedBox();
        QVERIFY(box);
        QVERIFY(!box->text().isEmpty());
        Keys(QStringLiteral("7"));
        QCOMPARE(box->text(), QStringLiteral("7"));
    }

    // New entry: riser fittings typed for section 2 stay with section 2; section 3 starts
    // without any, its riser dialog shows none, and leaving that dialog by Esc stores none.
    // Reopened on the section they belong to, the dialog shows them.
    void riserFittingsStayWithTheirSection()
    {
        auto f = newEntryEditor();
        QVERIFY(f);
        QStringList shown;
        auto openRiser = [&f, &shown](const QString& angles, bool esc) {
            ModalDriver driver;
            driver.on(QStringLiteral("FrmRiser"), [&shown, angles, esc](QWidget* w) {
                auto* r = static_cast<FrmRiser*>(w);
                shown << r->CountBoxes[0]->text();
                Grab(r, QStringLiteral("FrmRiser-new-entry-%1.png").arg(shown.size()));
                if (!angles.isEmpty())
                    TypeInto(r->CountBoxes[0], angles);
                LeaveRiserDialog(r, esc);
            });
            Click(f->SSCmd6);
            QVERIFY(driver.ran(QStringLiteral("FrmRiser")));
        };
        TypeInto(f->Text4, QStringLiteral("18"));
        Key(Qt::Key_PageDown);
        TypeInto(f->Text2, QStringLiteral("1")); // 2/1 with a riser of 3 m, two 90° angles
        TypeInto(f->Text4, QStringLiteral("12"));
        TypeInto(f->Text6, QStringLiteral("3"));
        openRiser(QStringLiteral("2"), false);
        openRiser(QString(), false); // shown again as typed
        Key(Qt::Key_PageDown);
        TypeInto(f->Text2, QStringLiteral("1")); // 3/1 with a riser of 2 m, no fitting typed
        TypeInto(f->Text4, QStringLiteral("9"));
        TypeInto(f->Text6, QStringLiteral("2"));
        openRiser(QString(), true); // looked at, left by Esc
        Key(Qt::Key_PageDown);
        QCOMPARE(shown, (QStringList{QString(), QStringLiteral("2"), QString()}));
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs.size(), 3);
        QCOMPARE(recs[1].riserFittingCount(0), 2.0f);
        QCOMPARE(recs[2].riserFittingCount(0), 0.0f);
    }

    // The riser dialog opened with the mouse and closed by Esc or by its button: the keyboard
    // is back in the section's box, so Ctrl+Home and a length typed next land in the section
    // and are stored, in a new entry (where Ctrl+Home has no section to go to) and in a
    // correction.
    void typingAfterTheRiserDialogIsStored_data()
    {
        QTest::addColumn<bool>("correction");
        QTest::addColumn<bool>("esc");
        QTest::newRow("entry, Esc") << false << true;
        QTest::newRow("entry, button") << false << false;
        QTest::newRow("correction, Esc") << true << true;
        QTest::newRow("correction, button") << true << false;
    }
    void typingAfterTheRiserDialogIsStored()
    {
        QFETCH(bool, correction);
        QFETCH(bool, esc);
        std::unique_ptr<FrmLines> f;
        if (correction) {
            f = OpenCorrectionEditor(1, 3); // 3/1, riser 1.5 m
            QTest::mouseClick(f->Text4, Qt::LeftButton);
        } else {
            f = newEntryEditor();
            QVERIFY(f);
            TypeInto(f->Text4, QStringLiteral("18"));
            Key(Qt::Key_PageDown);
            TypeInto(f->Text2, QStringLiteral("1")); // 2/1 with a riser of 3 m
            TypeInto(f->Text6, QStringLiteral("3"));
            TypeInto(f->Text4, QStringLiteral("12"));
        }
        ModalDriver driver;
        driver.on(QStringLiteral("FrmRiser"), [esc](QWidget* w) { LeaveRiserDialog(static_cast<FrmRiser*>(w), esc); });
        Click(f->SSCmd6);
        QVERIFY(driver.ran(QStringLiteral("FrmRiser")));
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<FrmRiser*>(QApplication::activeModalWidget()), waitfor::kStateTimeoutMs);
        QCOMPARE(FocusedBox(f->Text4), f->Text4);
        QTest::keyClick(KeyTarget(), Qt::Key_Home, Qt::ControlModifier);
        QApplication::processEvents();
        Grab(f.get(), QStringLiteral("FrmLines-after-riser-dialog.png"));
        Keys(QStringLiteral("19"));
        QCOMPARE(f->Text4->text(), QStringLiteral("19"));
        Key(Qt::Key_PageDown);
        const QVector<SectionRecord> recs = WorkRecords();
        QCOMPARE(recs[correction ? 0 : 1].Length, 19.0f);
    }

    // The riser dialog: Enter on its focused button closes it as Space does, keeping the
    // counts; Esc with changed counts asks (No stays, Yes drops them), without changes it
    // closes at once.
    void riserDialogEnterAndEsc_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how"); // "enter", "esc-no", "esc-yes"
        QTest::addColumn<int>("questions");
        QTest::addColumn<float>("kept"); // RisersArray[0] afterwards
        QTest::newRow("Enter on the button") << "4" << "enter" << 0 << 4.0f;
        QTest::newRow("Esc, nothing changed") << "" << "esc-yes" << 0 << 1.0f;
        QTest::newRow("Esc with changes, No") << "4" << "esc-no" << 1 << 4.0f;
        QTest::newRow("Esc with changes, Yes") << "4" << "esc-yes" << 1 << 1.0f;
    }
    void riserDialogEnterAndEsc()
    {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(int, questions);
        QFETCH(float, kept);
        auto f = OpenCorrectionEditor(1, 3); // 3/1, riser 1.5 m with one 90° angle
        QCOMPARE(TheEntryState().RisersArray[0], 1.0f);
        MessageCapture capture;
        bool closedByKey = false;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmRiser"), [&](QWidget* w) {
            auto* r = static_cast<FrmRiser*>(w);
            // The keys go to the window the window system has made active.
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == r, 20000);
            if (!typed.isEmpty())
                TypeInto(r->CountBoxes[0], typed);
            if (how == QLatin1String("enter")) {
                QTest::mouseClick(r->CountBoxes[11], Qt::LeftButton);
                QTest::keyClick(r->CountBoxes[11], Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), r->SSCmd1);
                QTest::keyClick(r->SSCmd1, Qt::Key_Return);
            } else {
                capture.answerNext(how == QLatin1String("esc-yes") ? AnswerYes : AnswerNo);
                QTest::keyClick(r->CountBoxes[0], Qt::Key_Escape);
            }
            QApplication::processEvents();
            closedByKey = !r->isVisible();
            if (!closedByKey) { // leave it the way that always works
                QCOMPARE(r->CountBoxes[0]->text(), typed);
                Click(r->SSCmd1);
            }
        });
        Click(f->SSCmd6);
        QVERIFY(driver.ran(QStringLiteral("FrmRiser")));
        QCOMPARE(closedByKey, how != QLatin1String("esc-no"));
        QCOMPARE(capture.boxes().size(), questions);
        if (questions) {
            QCOMPARE(capture.boxes()[0].style & MsgDefaultButton2, int(MsgDefaultButton2));
            QVERIFY(capture.boxes()[0].text.contains(QStringLiteral("Riser's Components were changed")));
        }
        QCOMPARE(TheEntryState().RisersArray[0], kept);
        QCOMPARE(WorkRecords()[2].riserFittingCount(0), kept);
    }

    // Esc in a correction of a project never saved: the question names the project and
    // that it is not saved, No is the default and keeps everything; Yes deletes it and the
    // menu shows no title any more.
    void escInACorrectionSaysWhatIsLost()
    {
        ProjectState& st = TheState();
        const QString title = st.ProjectTitle.trimmed();
        QVERIFY(!title.isEmpty());
        QVERIFY(!m_menu->LblThema->isHidden());
        st.ProjectPath.clear(); // a new project, not saved yet
        MessageCapture capture;
        capture.answerNext(AnswerNo);
        capture.answerNext(AnswerYes);
        QByteArray afterNo;
        ModalDriver driver;
        driver.on(QStringLiteral("FrmLines"), [&afterNo](QWidget* w) {
            QTest::keyClick(static_cast<FrmLines*>(w)->Text4, Qt::Key_Escape);
            afterNo = WorkBytes();
            QTest::keyClick(static_cast<FrmLines*>(w)->Text4, Qt::Key_Escape);
        });
        m_menu->Mnu_PRCOR_LinesS->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmLines")));
        QCOMPARE(capture.boxes().size(), 2);
        const MessageCapture::Box& q = capture.boxes()[0];
        QCOMPARE(q.title, QStringLiteral("!!   ATTENTION   !!"));
        QVERIFY2(q.text.contains(QStringLiteral("the whole project \"%1\", not saved").arg(title)), qPrintable(q.text));
        QCOMPARE(q.style & MsgDefaultButton2, int(MsgDefaultButton2));
        QVERIFY(!afterNo.isEmpty()); // No kept the work file
        QVERIFY(!QFileInfo::exists(WorkFilePath()));
        QCOMPARE(st.DataPresent, qint16(0));
        QVERIFY(m_menu->LblThema->isHidden() || m_menu->LblThema->text().isEmpty());
    }

    // The close box of the editor: in correction it returns to the menu as the end button
    // does (the shown section stored); in new entry it asks whether to give the entry up,
    // and No keeps the editor open.
    void closeBoxLeavesAsTheWindowsWayOut()
    {
        {
            auto f = OpenCorrectionEditor(1, 2);
            TypeInto(f->Text4, QStringLiteral("21"));
            f->close();
            QVERIFY2(waitfor::Until([&f] { return f->outcome() != FrmLines::Outcome::Open; }),
                     waitfor::Said(QStringLiteral("the close box left nothing")));
            QCOMPARE(f->outcome(), FrmLines::Outcome::LeftCorrection);
            QCOMPARE(WorkRecords()[1].Length, 21.0f);
        }
        {
            auto f = newEntryEditor();
            QVERIFY(f);
            MessageCapture capture;
            capture.answerNext(AnswerNo);
            f->close();
            QVERIFY2(waitfor::Until([&capture] { return !capture.boxes().isEmpty(); }),
                     waitfor::Said(QStringLiteral("the close box asked nothing")));
            QCOMPARE(capture.boxes().size(), 1);
            QCOMPARE(capture.boxes()[0].title, QStringLiteral("!!   ATTENTION   !!"));
            QCOMPARE(f->outcome(), FrmLines::Outcome::Open);
            QVERIFY(f->isVisible());
        }
    }

    // Suction 3 renamed to feed 2: the section is written, its liquid twin cannot be (the
    // file may not grow past the twin's place), and putting the file back fails as well.
    // The message says the data were stored in part and what to check; the project needs a
    // calculation; the screen and the section agree. Once writes work, the next move
    // carries the name to the twin.
    void failedRollbackIsToldAndMarksTheProject()
    {
        auto f = OpenCorrectionEditor(1, 3);
        ProjectState& st = TheState();
        st.setResultsFlags(-1);
        st.RecalcNeeded = 0;
        st.CalcState = CalcDone;
        m_menu->SetResultsButtonVisible(true);
        const QVector<SectionRecord> before = WorkRecords();
        QCOMPARE(before.size(), 11);
        QCOMPARE(before[8].SectionName, QStringLiteral("  3/1  ")); // the liquid twin
        TypeInto(f->Text2, QStringLiteral("2"));
        MessageCapture capture;
        {
            FileSizeLimit limit(8 * SectionRecord::Size); // the twin is record 9
            QVERIFY(limit.ok());
            QTest::keyClick(f->Text2, Qt::Key_PageDown);
        }
        QCOMPARE(capture.boxes().size(), 1);
        const MessageCapture::Box& m = capture.boxes()[0];
        QCOMPARE(m.title, QStringLiteral("!! ATTENTION !!"));
        QVERIFY2(m.text.startsWith(QStringLiteral("!! The Data were stored only in part !!")), qPrintable(m.text));
        QVERIFY(m.text.contains(QStringLiteral("Putting the section back failed too")));
        QVERIFY(!m.text.contains(QStringLiteral("could not be stored")));
        const QVector<SectionRecord> after = WorkRecords();
        QCOMPARE(after[2].SectionName, QStringLiteral("  3/2  "));
        QCOMPARE(after[8].SectionName, QStringLiteral("  3/1  "));
        QCOMPARE(f->Text2->text(), QStringLiteral("2"));
        QCOMPARE(st.CurrentRecord, qint16(3));
        QCOMPARE(st.RecalcNeeded, qint16(-1));
        QCOMPARE(st.DataModified, qint16(-1));
        QCOMPARE(st.CalcState, qint16(CalcNeeded));
        QVERIFY(!st.allResultsFlagsSet());
        QVERIFY(m_menu->SSCmdResPres->isHidden());

        capture.clear();
        QTest::keyClick(f->Text2, Qt::Key_PageDown);
        QCOMPARE(capture.boxes().size(), 0);
        QCOMPARE(st.CurrentRecord, qint16(4));
        QCOMPARE(WorkRecords()[8].SectionName, QStringLiteral("  3/2  "));
    }
};

QTEST_MAIN(TestEditorKeys)
#include "test_editorkeys.moc"
