// Every number box of the suite, found on its real form: the section editor, the riser
// window, the introductory, air-cooler and partial-load forms, the tube window, the
// refrigerant window and Kryons' unit factors. Each is a number box of the form base (no
// plain box is read as a number), names itself in its messages, and, typed into with the
// keys, keeps the text as typed, in six locales: a number as the boxes show one ("8,940.0")
// reads as that number, the point typed with either key, and a text that reads two ways
// ("1,500"), a count beyond its box or a text that cannot be one number ("1,2,3") is
// refused by the box's name, never cut down to a shorter number. A key a box refuses is said
// in a real message; closed by a key or a click, the box has the keys again where they stood.
// With DUVALON_GRAB_DIR set, each form is saved as a PNG with a refused box in it.

#include "linesfixture.h"
#include "support/waitfor.h"

#include "platform/ui/widgetmessages.h"

#include "entry/frmintro.h"
#include "entry/frmpart.h"
#include "entry/frmriser.h"
#include "reflib/frmrefri.h"
#include "reflib/frmunits.h"
#include "reflib/refunits.h"
#include "tubelib/frmtube.h"

#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace linesfx;

namespace {

struct FormBoxes
{
    QString form;
    QStringList numbers;    // the number boxes, by object name
    QStringList plainTyped; // plain line edits that take typing: names and titles, never numbers
};

FormBoxes BoxesOf(QWidget* form)
{
    FormBoxes out;
    out.form = form->objectName();
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        if (qobject_cast<NumberEdit*>(e))
            out.numbers << e->objectName();
        else if (!e->isReadOnly() && e->focusPolicy() != Qt::NoFocus && !qobject_cast<QComboBox*>(e->parentWidget()))
            out.plainTyped << e->objectName();
    }
    out.numbers.sort();
    out.plainTyped.sort();
    return out;
}

QStringList Names(const char* prefix, int first, int last, int step = 2)
{
    QStringList out;
    for (int k = first; k <= last; k += step)
        out << QString::fromLatin1(prefix) + QString::number(k);
    out.sort();
    return out;
}

void TypeOver(NumberEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// The locales the boxes are tried in: a point and a comma decimal with "," or "." grouping,
// and grouping characters that are neither (fr_FR: a narrow no-break space, de_CH: an
// apostrophe).
const char* const kLocales[] = {"C", "en_US", "el_GR", "de_DE", "fr_FR", "de_CH"};

// The key typed for the point that is not the locale's decimal character.
QChar OtherKey()
{
    return Separators().DecimalChar == '.' ? QLatin1Char(',') : QLatin1Char('.');
}

// Types `typed`, which the box must keep whole, and reads the box: refused with `firstLine`,
// the box named on the next line, the focus back in the box.
void CheckRefused(NumberEdit* box, const QString& where, const QString& typed, const QString& firstLine)
{
    TypeOver(box, typed);
    QVERIFY2(box->text() == typed, qPrintable(where + QStringLiteral(" holds ") + box->text()));
    MessageCapture capture;
    double v = 0;
    QVERIFY2(!box->readValue(v), qPrintable(where + QStringLiteral(": ") + typed));
    QCOMPARE(capture.boxes().size(), 1);
    const QStringList lines = capture.boxes()[0].text.split(QLatin1Char('\r'));
    QCOMPARE(lines.value(0), firstLine);
    QCOMPARE(lines.value(1), QStringLiteral("< %1 >").arg(box->boxName().trimmed()));
    QCOMPARE(lines.last(), QStringLiteral("Nothing was stored: correct the value in the box."));
    QTRY_VERIFY2_WITH_TIMEOUT(box->hasFocus(), qPrintable(where), waitfor::kStateTimeoutMs);
}

// The rule on one box in the locale set: a number as the boxes show one where the keys
// group ("8,940.0"), the point with the other key ("1,5" where "." is the point), a text
// that reads two ways ("1,500": 1500 or 1.5) refused with both readings, a value beyond the
// box's range kept whole and refused, and "1,2,3" refused. The fed number (up to 999) takes
// "12" for the grouped number, a count (up to 32767) "8940".
void CheckBox(NumberEdit* box, const QString& form)
{
    const QString where = form + QLatin1Char('/') + box->objectName() + QLatin1Char('/') + QLocale().name();
    QVERIFY2(!box->boxName().trimmed().isEmpty(), qPrintable(where + QStringLiteral(": no name for its messages")));
    if (box->isReadOnly())
        return; // worked out from another box, never typed
    const bool whole = !box->rules().allowDecimal;
    const double most = box->rules().maxValue;
    const bool small = most > 0 && most < 8940;
    const QChar dec(Separators().DecimalChar);
    const QChar group(Separators().ThousandsChar);
    const QChar key = OtherKey();
    double v = 0;
    if (group == QLatin1Char('.') || group == QLatin1Char(',')) {
        // A count up to 32767 grouped once would read two ways: it is typed plain.
        const QString number = small ? QStringLiteral("12") : most > 0 ? QStringLiteral("8940")
                                                                       : QStringLiteral("8") + group + QStringLiteral("940") + dec + QLatin1Char('0');
        TypeOver(box, number);
        QCOMPARE(box->text(), number);
        QCOMPARE(box->reading(v), NumberReading::Number);
        QCOMPARE(v, small ? 12.0 : 8940.0);
    }
    const QString half = QStringLiteral("1") + key + QStringLiteral("5");
    TypeOver(box, half);
    QCOMPARE(box->text(), half);
    QCOMPARE(box->reading(v), whole ? NumberReading::NotWhole : NumberReading::Number);
    if (!whole)
        QCOMPARE(v, 1.5);
    const QString twoWays = QStringLiteral("1") + key + QStringLiteral("500");
    CheckRefused(box, where, twoWays, QStringLiteral("!! \"%1\" reads two ways !!").arg(twoWays));
    if (QTest::currentTestFailed())
        return;
    if (most > 0) {
        const QString beyond = QString::number(qint64(most) + 1) + QStringLiteral("0"); // ten times and more
        CheckRefused(box, where, beyond, QStringLiteral("!! \"%1\" is more than the box holds !!").arg(beyond));
        if (QTest::currentTestFailed())
            return;
    }
    const QString noNumber = QStringLiteral("1") + key + QStringLiteral("2") + key + QStringLiteral("3");
    CheckRefused(box, where, noNumber, QStringLiteral("!! \"%1\" is not a number !!").arg(noNumber));
    if (QTest::currentTestFailed())
        return;
    // No box cuts what is typed: every character goes in, and the whole text is read.
    const QString longText = QStringLiteral("1374") + dec + QStringLiteral("9770000000000000012");
    TypeOver(box, longText);
    QVERIFY2(box->text() == longText, qPrintable(where + QStringLiteral(" cut to ") + box->text()));
    QCOMPARE(box->reading(v), whole ? NumberReading::NotWhole : NumberReading::Number);
    if (most == 0) {
        // Typed to its last digit, a number beyond what any box holds is refused whole.
        const QString huge = QStringLiteral("1") + QString(39, QLatin1Char('0'));
        CheckRefused(box, where, huge, QStringLiteral("!! \"%1\" is more than the box holds !!").arg(huge));
        if (QTest::currentTestFailed())
            return;
    }
    // A key the box does not take is said at once, by the box's name, never dropped unheard
    // between the digits around it; a paste holding one goes in not at all.
    MessageCapture said;
    TypeOver(box, twoWays + QStringLiteral("e3"));
    QVERIFY2(said.boxes().size() == 1, qPrintable(where + QStringLiteral(": the \"e\" unsaid")));
    const QStringList lines = said.boxes()[0].text.split(QLatin1Char('\r'));
    QCOMPARE(lines.value(0), QStringLiteral("!! \"e\" does not go into the box !!"));
    QCOMPARE(lines.value(1), QStringLiteral("< %1 >").arg(box->boxName().trimmed()));
    QCOMPARE(lines.value(3), QStringLiteral("The key was not typed: the box holds \"%1\".").arg(twoWays));
    QTRY_VERIFY2_WITH_TIMEOUT(box->hasFocus(), qPrintable(where), waitfor::kStateTimeoutMs);
    TypeOver(box, half);
    box->selectAll();
    QGuiApplication::clipboard()->setText(twoWays + QStringLiteral("e3"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), half);
    QCOMPARE(said.boxes().size(), 1);
}

// How the user closes the message of a refused key: a key sent to the message's own window,
// or a click on its OK.
enum class Close { Enter, Space, Escape, Click };

// The events the window system's last activation queued (the forms select a box's text
// once its focus-in is over) have run.
void Settle()
{
    bool done = false;
    QTimer::singleShot(0, [&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, waitfor::kStateTimeoutMs);
}

// Keys as the keyboard gives them: to the window that has the activation.
void TypeAtTheActiveWindow(const QString& keys)
{
    for (const QChar k : keys) {
        QWidget* active = QApplication::activeWindow();
        QVERIFY(active && active->windowHandle());
        QTest::keyClick(active->windowHandle(), k.toLatin1());
    }
}

constexpr int kBound = 20000; // ms: what a loaded machine's window system may take

// The real message box for the messages of one step, each closed as a user closes it once the
// window system has made it active (the keyboard reaches it only then), the texts recorded.
class RealMessages
{
public:
    explicit RealMessages(Close how) : m_previous(CurrentMessageService()), m_deadline(kBound)
    {
        InstallWidgetMessageService();
        m_closer.setInterval(10);
        QObject::connect(&m_closer, &QTimer::timeout, [this, how] {
            auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (message && m_deadline.hasExpired()) {
                said << QStringLiteral("not closed in time");
                message->hide();
                return;
            }
            // Each message is closed once: one that stays up is the failure the checks see.
            if (!message || QApplication::activeWindow() != message || message == m_last)
                return;
            m_last = message;
            said << message->text();
            QWindow* window = message->windowHandle();
            switch (how) {
            case Close::Enter: QTest::keyClick(window, Qt::Key_Return); break;
            case Close::Space: QTest::keyClick(window, Qt::Key_Space); break;
            case Close::Escape: QTest::keyClick(window, Qt::Key_Escape); break;
            case Close::Click: {
                QAbstractButton* ok = message->button(QMessageBox::Ok);
                QTest::mouseClick(window, Qt::LeftButton, {}, ok->mapTo(message, ok->rect().center()));
                break;
            }
            }
        });
        m_closer.start();
    }
    ~RealMessages() { SetMessageService(m_previous); }
    RealMessages(const RealMessages&) = delete;
    RealMessages& operator=(const RealMessages&) = delete;

    QStringList said;

private:
    MessageService* m_previous;
    QDeadlineTimer m_deadline;
    QTimer m_closer;
    QPointer<QMessageBox> m_last;
};

// The message is gone and the box has the focus of the active window again, and what its
// return queued has run.
void WaitBackInBox(NumberEdit* box, const QString& where)
{
    auto name = [](QWidget* w) {
        return w ? w->objectName() + QLatin1Char('/') + QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("none");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
                                  && QApplication::activeWindow() == box->window() && QApplication::focusWidget() == box,
                              qPrintable(QStringLiteral("%1: the message %2, the active window %3, the focus in %4")
                                             .arg(where, name(QApplication::activeModalWidget()),
                                                  name(QApplication::activeWindow()), name(QApplication::focusWidget()))),
                              kBound);
    Settle();
}

// A key the box refuses, said in a real message over its form and closed as a user closes it:
// the focus comes back to the box with its text as it was, the cursor after the key before
// the refused one and nothing selected, so that what is typed next goes on there ("1,5",
// "e", "25" gives "1,525"), on a desktop as offscreen. The text then refused as the box is
// read (it reads two ways, or is no whole number) comes back selected, to be typed anew.
void CheckKeysGoOn(NumberEdit* box, const QString& where, Close close)
{
    if (box->isReadOnly())
        return;
    QWidget* form = box->window();
    const QString before = box->text();
    form->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == form, kBound);
    // What the checks above left queued (the refused boxes taking the focus back) has run.
    Settle();
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == box, kBound);
    Settle();
    box->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    const QString typed = QStringLiteral("1") + OtherKey() + QStringLiteral("5");
    TypeAtTheActiveWindow(typed);
    QCOMPARE(box->text(), typed);
    {
        RealMessages messages(close);
        TypeAtTheActiveWindow(QStringLiteral("e"));
        QCOMPARE(messages.said.size(), 1);
        QVERIFY2(messages.said[0].startsWith(QStringLiteral("!! \"e\" does not go into the box !!")),
                 qPrintable(where + QStringLiteral(": ") + messages.said[0]));
    }
    WaitBackInBox(box, where);
    QVERIFY2(box->text() == typed && !box->hasSelectedText() && box->cursorPosition() == typed.size(),
             qPrintable(QStringLiteral("%1: \"%2\", the cursor at %3, \"%4\" selected")
                            .arg(where, box->text()).arg(box->cursorPosition()).arg(box->selectedText())));
    TypeAtTheActiveWindow(QStringLiteral("25"));
    const QString twoWays = typed + QStringLiteral("25");
    QCOMPARE(box->text(), twoWays);
    {
        RealMessages messages(close);
        double v = 0;
        QVERIFY2(!box->readValue(v), qPrintable(where + QStringLiteral(": ") + twoWays));
        QCOMPARE(messages.said.size(), 1);
    }
    WaitBackInBox(box, where);
    QVERIFY2(box->selectedText() == twoWays,
             qPrintable(QStringLiteral("%1: refused, \"%2\" selected").arg(where, box->selectedText())));
    box->setText(before);
}

} // namespace

class TestNumberBoxes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

    static void useTheProgramsPair()
    {
        QLocale::setDefault(QLocale::c());
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
    }

    void checkForm(QWidget* form, const FormBoxes& expected)
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->activateWindow();
        QApplication::processEvents();
        const FormBoxes found = BoxesOf(form);
        QCOMPARE(found.numbers, expected.numbers);
        QCOMPARE(found.plainTyped, expected.plainTyped);
        for (const char* locale : kLocales) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            LearnSeparators();
            for (const QString& name : found.numbers) {
                auto* box = form->findChild<NumberEdit*>(name);
                CheckBox(box, expected.form);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        Grab(form, expected.form + QStringLiteral("-refused.png"));
        useTheProgramsPair();
        int way = 0;
        for (const QString& name : found.numbers) {
            CheckKeysGoOn(form->findChild<NumberEdit*>(name), expected.form + QLatin1Char('/') + name, Close(way++ % 4));
            if (QTest::currentTestFailed())
                return;
        }
    }

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
        useTheProgramsPair();
    }
    void cleanup()
    {
        useTheProgramsPair();
        LeaveTheSample(m_folder);
    }

    void sectionEditor()
    {
        auto f = OpenCorrectionEditor(1, 3);
        checkForm(f.get(), {QStringLiteral("FrmLines"), Names("Text", 2, 30), {}});
    }

    void riserWindow()
    {
        CorrectionState(1, 3);
        FrmRiser riser(RiserSection{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("9"),
                                    QStringLiteral("1.5")});
        checkForm(&riser, {QStringLiteral("FrmRiser"), Names("Text", 8, 30), {}});
    }

    void introductoryData()
    {
        TheState().EntryMode = -1;
        FrmIntro intro(true, Services(TheState()));
        checkForm(&intro, {QStringLiteral("FrmIntro"), Names("Text", 8, 10, 1), {}});
        TheState().EntryMode = 0;
    }

    void airCoolers()
    {
        TheState().EntryMode = -1;
        FrmCoolers coolers{Services(TheState())};
        QVERIFY(coolers.PrepareWalk());
        checkForm(&coolers, {QStringLiteral("FrmCoolers"), {QStringLiteral("Text3")}, {}});
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes);
        coolers.close();
        TheState().EntryMode = 0;
    }

    void partialLoad()
    {
        FrmPart part(false, Services(TheState()));
        checkForm(&part, {QStringLiteral("FrmPart"), Names("Text", 1, 3, 1), {}});
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerNo);
        part.close();
    }

    void tubeWindow()
    {
        FrmTube tube;
        tube.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tube));
        tube.CboKind->setCurrentIndex(0);
        Q_EMIT tube.CboKind->activated(0);
        checkForm(&tube, {QStringLiteral("FrmTube"),
                          {QStringLiteral("Text10"), QStringLiteral("Text12"), QStringLiteral("Text4"),
                           QStringLiteral("Text6"), QStringLiteral("TxtSpecGrav")},
                          {QStringLiteral("Text2"), QStringLiteral("TxtKind")}}); // the nominal size, a name
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerNo);
        for (NumberEdit* b : tube.findChildren<NumberEdit*>())
            b->clear();
    }

    void refrigerantWindow()
    {
        FrmRefri refri;
        refri.show();
        QVERIFY(QTest::qWaitForWindowExposed(&refri));
        const int i = refri.CboKryon->findText(QStringLiteral("R-404A"));
        QVERIFY(i >= 0);
        refri.CboKryon->setCurrentIndex(i);
        Q_EMIT refri.CboKryon->activated(i);
        // The temperature of a stored row is shown, not typed: its box is checked by its rules.
        QVERIFY(!refri.Box[0]->rules().allowDecimal);
        checkForm(&refri, {QStringLiteral("FrmRefri"), Names("Txt", 2, 24), {}});
        for (NumberEdit* b : refri.Box)
            b->setText(QString());
    }

    void unitFactors()
    {
        const QString bin = QStringLiteral(DUVALON_PROGRAM_DIR) + QLatin1Char('/');
        for (const char* f : {"Temper.dat", "Pressa.dat", "Pressg.dat", "SpecVol.dat", "Densit.dat", "Enthalp.dat",
                              "Entrop.dat"})
            QVERIFY(QFile::copy(bin + QLatin1String(f), m_folder->file(QLatin1String(f))));
        FrmUnits units(m_folder->path(), {});
        QVERIFY(units.loadUnits(nullptr));
        // The temperature row takes the code 1, 2 or the °F rule, and refuses anything else by
        // the property's name.
        checkForm(&units, {QStringLiteral("FrmUnits"), Names("Text", 2, 12, 1), {QStringLiteral("Text1")}});
    }
};

QTEST_MAIN(TestNumberBoxes)
#include "test_numberboxes.moc"
