// A message that lists hundreds of sections, on the screen as the user meets it: the Calc of
// a 999-section project whose 500 air coolers are too small for any riser to lift the oil
// lists each of them in one box. The box stays within the screen, its OK button in reach of
// the mouse, the list scrolling inside it; its title, text, button and log line are those of
// the message.

#include "app/shellfixture.h"
#include "engine/enginefixtures.h"
#include "platform/ui/widgetmessages.h"
#include "support/modalguard.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// 999 suction sections as a binary tree: section i feeds section i / 2 (section 1 the
// compressor), so every section that is not an air cooler is fed by two; the 500 sections
// 500 to 999 are air coolers of 0.05 kW, each rising 3 m. R-404A on the shipped copper tubes.
enginefx::Project ProjectOf999Sections()
{
    enginefx::Project p;
    for (int i = 1; i <= 999; ++i) {
        enginefx::Section s;
        s.Own = i;
        s.Link = i == 1 ? QStringLiteral("COM") : QString::number(i / 2);
        s.AirCooler = 2 * i > 999;
        s.Capacity = s.AirCooler ? 0.05f : 0.0f;
        s.Length = 5;
        s.Riser = s.AirCooler ? 3.0f : 0.0f;
        p.Suction << s;
    }
    return p;
}

// What the test saw of the box of the riser list.
struct SeenBox
{
    bool seen = false;
    QString title, text;
    QMessageBox::StandardButtons buttons;
    bool withinScreen = false, buttonWithinScreen = false, scrolls = false;
};

} // namespace

class TestLongMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("DUVALON_AUTO_ANSWER");
        modalguard::GuardModalsOnFailure();
    }
    void cleanup()
    {
        SetMessageService(nullptr);
        qunsetenv("DUVALON_MESSAGE_LOG");
        ResetShell();
    }

    void theCalcsListOfRisersScrollsWithinTheScreen()
    {
        ResetShell();
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), enginefx::workRecords(ProjectOf999Sections())));
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        InstallWidgetMessageService();
        qputenv("DUVALON_MESSAGE_LOG", QFile::encodeName(folder.file(QStringLiteral("messages.log"))));

        // Every box of the Calc answered as the user does: the riser list looked at and its OK
        // button clicked with the mouse, the others with their default button.
        SeenBox risers;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&risers] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (box->windowTitle() == QLatin1String("Suction risers") && ok) {
                const QRect screen = box->screen()->availableGeometry();
                risers.seen = true;
                risers.title = box->windowTitle();
                risers.text = box->text();
                risers.buttons = box->standardButtons();
                risers.withinScreen = screen.contains(box->frameGeometry());
                risers.buttonWithinScreen = screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
                if (auto* area = box->findChild<QScrollArea*>())
                    risers.scrolls = area->verticalScrollBar()->maximum() > 0;
                SaveGrab(box, QStringLiteral("riserlist999.png"));
                QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
                return;
            }
            QTest::keyClick(box, Qt::Key_Return);
        });
        watch.start();
        menu->SSCmdCalc->click();
        watch.stop();

        QVERIFY(risers.seen);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(risers.withinScreen, "the box is larger than the screen");
        QVERIFY2(risers.buttonWithinScreen, "the OK button is off the screen");
        QVERIFY(risers.scrolls);
        QCOMPARE(risers.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The whole list, one line for each of the 500 air coolers.
        const QStringList lines = risers.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 501);
        QVERIFY2(lines.first().startsWith(QStringLiteral("No tube of the tube table lifts the oil up the risers")),
                 qPrintable(lines.first()));
        QVERIFY2(lines.last().startsWith(QStringLiteral("Air cooler 999/499 (")), qPrintable(lines.last()));
        // The log line of the box, as it was.
        const QString log = QString::fromUtf8(FileBytes(folder.file(QStringLiteral("messages.log"))));
        QVERIFY2(log.contains(QStringLiteral("BOX|Suction risers|") + lines.join(QStringLiteral("\\n")) + QLatin1Char('\n')),
                 qPrintable(log.left(400)));
    }
};

QTEST_MAIN(TestLongMessage)
#include "test_longmessage.moc"
