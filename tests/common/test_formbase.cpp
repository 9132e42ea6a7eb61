/*
 * Drives the number box, NumberEdit, with real key clicks and clipboard pastes and checks its text
 * and the messages it raises. It then checks ReadNumberBoxText and NumberReadingMessage directly,
 * a box that keeps a stored value behind its shown text, the behaviours AttachFormTraits gives a
 * form, and a form built by BuildControls from a table of control specs. The separators are shared
 * state reached through Separators(), so each test that changes them saves them first and puts
 * them back. MessageCapture is created just before the steps whose message boxes and beeps are
 * counted.
 */
#include "common/helpers.h"
#include "support/waitfor.h"
#include "common/ui/formbase.h"
#include "common/ui/versionbox.h"
#include "support/testsupport.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The form base: the number box as one table of keys and pastes, the behaviours a form
// attaches, and a form built from a control table.
class TestFormBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row sets up a box with a start text and a cursor or selection, then either types keys
    // or pastes one text, and gives the text and message count expected. In every paste row that
    // count is 0, so a refused paste changes nothing and says nothing.
    void numberBoxKeysAndPastes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");   // cursor, or selection start
        QTest::addColumn<int>("selected"); // characters selected from `cursor`
        QTest::addColumn<bool>("minus");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("keys");  // typed one by one; empty when pasting
        QTest::addColumn<QString>("paste"); // pasted with Ctrl+V
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("messages"); // keys refused, each said by name

        // clang-format off
        const QString none;
        QTest::newRow("digits")                 << "" << 0 << 0 << false << false << "." << "123"  << none << "123" << 0;
        // Each of "a" and "b" is refused with its own message, and the digits after them still go
        // in: two messages, text "12".
        QTest::newRow("letters refused")        << "" << 0 << 0 << false << false << "." << "1a2b" << none << "12" << 2;
        // Even with minus and point allowed, the blank and the plus are each refused.
        QTest::newRow("blank and plus refused") << "" << 0 << 0 << true  << true  << "." << " +5"  << none << "5" << 2;
        QTest::newRow("minus not allowed")      << "" << 0 << 0 << false << false << "." << "-5"   << none << "5" << 1;
        QTest::newRow("minus in front")         << "" << 0 << 0 << true  << false << "." << "-5"   << none << "-5" << 0;
        // A minus typed at position 1 of "12" would follow a digit and is refused; at position 0,
        // in the next row, it goes in.
        QTest::newRow("minus only in front")    << "12" << 1 << 0 << true << false << "." << "-"   << none << "12" << 1;
        QTest::newRow("minus before digits")    << "12" << 0 << 0 << true << false << "." << "-"   << none << "-12" << 0;
        // With the cursor before an existing minus, a second one is refused.
        QTest::newRow("one minus only")         << "-12" << 0 << 0 << true << false << "." << "-"  << none << "-12" << 1;
        // At position 0 of "-12" nothing may go before the minus: both the "7" and the "." are
        // refused, though a separator goes in anywhere else.
        QTest::newRow("nothing before minus")   << "-12" << 0 << 0 << true << true << "." << "7."  << none << "-12" << 2;
        // With the minus itself selected, a typed minus replaces it, so the text is unchanged and
        // nothing is refused.
        QTest::newRow("minus over selection")   << "-12" << 0 << 1 << true << false << "." << "-"  << none << "-12" << 0;
        // A digit may replace a selected minus: the selection goes first, then the digit lands at
        // position 0.
        QTest::newRow("digit replaces minus")   << "-12" << 0 << 1 << true << false << "." << "3"  << none << "312" << 0;
        // "." and "," go in as typed, in every box and as often as typed: the reading of the
        // whole text tells a point from grouping, and refuses what is no number by the box's
        // name ("1.5" in a box of whole numbers never becomes 15, "1.5.2" never 1.52).
        QTest::newRow("separator in a box of whole numbers") << "" << 0 << 0 << false << false << "." << "1.5" << none << "1.5" << 0;
        QTest::newRow("dot separator")          << "" << 0 << 0 << false << true  << "." << "1.5"  << none << "1.5" << 0;
        QTest::newRow("second separator kept")  << "" << 0 << 0 << false << true  << "." << "1.5.2" << none << "1.5.2" << 0;
        // The point goes in even in front of the whole text.
        QTest::newRow("separator before")       << "1.5" << 0 << 0 << false << true << "." << "."  << none << ".1.5" << 0;
        // Only the "." at position 1 is selected, and it is replaced by the same character.
        QTest::newRow("separator over selection")<< "1.5" << 1 << 1 << false << true << "." << "." << none << "1.5" << 0;
        QTest::newRow("comma separator")        << "" << 0 << 0 << false << true  << "," << "1,5"  << none << "1,5" << 0;
        // With "," as the decimal character, a typed "." is kept as it is, not turned into ",".
        QTest::newRow("dot kept in a comma box")<< "" << 0 << 0 << false << true  << "," << "1.5"  << none << "1.5" << 0;
        QTest::newRow("comma kept in a dot box")<< "" << 0 << 0 << false << true  << "." << "0,3"  << none << "0,3" << 0;
        QTest::newRow("grouped as shown")       << "" << 0 << 0 << false << true  << "." << "8,940.0" << none << "8,940.0" << 0;
        QTest::newRow("no number kept whole")   << "" << 0 << 0 << false << true  << "." << "1,2,3" << none << "1,2,3" << 0;
        // No box limits how many characters go in: a long text is refused whole when read.
        QTest::newRow("no length limit")        << "" << 0 << 0 << false << true  << "." << "1374.9770000000000000012" << none << "1374.9770000000000000012" << 0;
        // In "123" with "2" selected, "9" replaces it, giving "193".
        QTest::newRow("typing over selection")  << "123" << 1 << 1 << false << false << "." << "9"  << none << "193" << 0;
        // The whole text is selected, so the first key replaces it and the second follows it:
        // "45".
        QTest::newRow("typing replaces all")    << "123" << 0 << 3 << false << false << "." << "45" << none << "45" << 0;
        QTest::newRow("paste digits")           << "" << 0 << 0 << false << false << "." << none   << "4711" << "4711" << 0;
        // Blanks and the newline around the clipboard text are dropped before the paste is checked
        // and inserted.
        QTest::newRow("paste trimmed")          << "" << 0 << 0 << true  << true  << "." << none   << "  -2.5\n" << "-2.5" << 0;
        // Pasted at position 1 of "19", "00" lands between the digits: "1009".
        QTest::newRow("paste inside")           << "19" << 1 << 0 << false << false << "." << none << "00" << "1009" << 0;
        // Characters 2 and 3 of "1.25", that is "25", are selected and replaced by the paste:
        // "1.75".
        QTest::newRow("paste over selection")   << "1.25" << 2 << 2 << false << true << "." << none << "75" << "1.75" << 0;
        // One letter refuses the whole paste, and unlike a typed key no message is raised: the box
        // keeps "7".
        QTest::newRow("paste with letter")      << "7" << 1 << 0 << false << false << "." << none  << "12a" << "7" << 0;
        QTest::newRow("paste other separator")  << "" << 0 << 0 << false << true  << "," << none   << "1.5" << "1.5" << 0;
        // Pasted separators follow the same rule as typed ones: they go in as given, grouping and
        // a second point included.
        QTest::newRow("paste thousands")        << "" << 0 << 0 << false << true  << "." << none   << "1,234.5" << "1,234.5" << 0;
        QTest::newRow("paste second separator") << "1.5" << 3 << 0 << false << true << "." << none << ".2" << "1.5.2" << 0;
        // A minus pasted after digits refuses the whole paste, so the "3" after it does not go in
        // either.
        QTest::newRow("paste minus inside")     << "12" << 2 << 0 << true << false << "." << none  << "-3" << "12" << 0;
        // The 25-digit result shows that a paste has no length limit.
        QTest::newRow("paste long")             << "12" << 2 << 0 << false << false << "." << none  << "34567890123456789012345" << "1234567890123456789012345" << 0;
        // clang-format on
    }

    // Runs one row: builds the box with the row's rules, places the cursor and selection, then
    // types or pastes, since "keys" is empty exactly in the paste rows.
    void numberBoxKeysAndPastes()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, selected);
        QFETCH(bool, minus);
        QFETCH(bool, decimal);
        QFETCH(QString, separator);
        QFETCH(QString, keys);
        QFETCH(QString, paste);
        QFETCH(QString, expected);
        QFETCH(int, messages);

        // Separators() is shared by every box, so the row's decimal character is set on it and the
        // earlier value is put back afterwards.
        const NumberSeparators kept = Separators();
        Separators().DecimalChar = separator.at(0).unicode();
        // Created before the box so it captures every message the keys raise.
        MessageCapture said;
        NumberEdit edit(NumberRules{.allowMinus = minus, .allowDecimal = decimal});
        // Each message quotes this name on its second line, which is checked at the end.
        edit.setBoxName(QStringLiteral("Elbows"));
        edit.setText(start);
        edit.show();
        // Waits until the box is on screen so that the key events below reach a shown widget.
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.setCursorPosition(cursor);
        // setSelection selects `selected` characters forward from `cursor`; with none selected,
        // only the cursor is placed.
        if (selected > 0)
            edit.setSelection(cursor, selected);
        if (!keys.isEmpty()) {
            QTest::keyClicks(&edit, keys);
        } else {
            QGuiApplication::clipboard()->setText(paste);
            // Ctrl+V makes the box take the clipboard text through its own paste rules.
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }
        // Put back before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the changed separator for the next row.
        Separators() = kept;
        QCOMPARE(edit.text(), expected);
        QCOMPARE(said.boxes().size(), messages);
        for (const MessageCapture::Box& box : said.boxes())
            QCOMPARE(box.text.split(QLatin1Char('\r')).value(1), QStringLiteral("< Elbows >"));
    }

    // Works in a comma locale with "." for grouping and checks keys that are not characters, a
    // refused key's message and a read-only box.
    void numberBoxControlKeysAndKeypad()
    {
        const NumberSeparators kept = Separators();
        Separators().DecimalChar = ',';
        Separators().ThousandsChar = '.';
        NumberEdit edit(NumberRules{.allowDecimal = true});
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTest::keyClicks(&edit, QStringLiteral("12"));
        QTest::keyClick(&edit, '.', Qt::KeypadModifier); // the keypad's key gives the separator in use
        QTest::keyClick(&edit, '5');
        QCOMPARE(edit.text(), QStringLiteral("12,5"));
        // Backspace removes the "5", leaving "12,"; Home then Delete removes the "1", giving "2,".
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral("2,"));
        // Shift+Insert pastes through the same rules.
        QGuiApplication::clipboard()->setText(QStringLiteral("75"));
        QTest::keyClick(&edit, Qt::Key_End);
        // After End, the pasted "75" follows "2," to give "2,75".
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit.text(), QStringLiteral("2,75"));
        // A refused key is heard, a taken one is not; a separator typed with either key goes
        // in as typed and reads as the point.
        MessageCapture messages;
        // Starts the next keys from an empty box; the capture was made just before, so beeps and
        // messages count from here.
        edit.clear();
        // The "." here is this locale's thousands character, yet the text is taken unchanged and
        // read as 0.3.
        QTest::keyClicks(&edit, QStringLiteral("0.3"));
        QCOMPARE(edit.text(), QStringLiteral("0.3"));
        QCOMPARE(messages.beeps(), 0);
        double v = 0;
        QCOMPARE(edit.reading(v), NumberReading::Number);
        QCOMPARE(v, 0.3);
        // A letter is refused: the text stays "0.3" and one beep is heard.
        QTest::keyClicks(&edit, QStringLiteral("a"));
        QCOMPARE(edit.text(), QStringLiteral("0.3"));
        QCOMPARE(messages.beeps(), 1);
        // A refused key is said: what the box takes and what it keeps; the keys typed after
        // it go on where it was typed.
        QCOMPARE(messages.boxes().size(), 1);
        // The message has three lines split by '\r': the refused key, what the box takes, and the
        // text it holds. "No sign" appears because this box allows no minus, and no name line
        // appears because the box was given no name.
        QCOMPARE(messages.boxes()[0].text, QStringLiteral("!! \"a\" does not go into the box !!\r"
                                                          "It takes the digits 0 to 9, \".\" and \",\": no sign, no value below 0.\r"
                                                          "The key was not typed: the box holds \"0.3\"."));
        // Home puts the cursor at 0; "x" is refused there and "1" still goes in at 0, giving
        // "10.3".
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClicks(&edit, QStringLiteral("x1"));
        QCOMPARE(edit.text(), QStringLiteral("10.3"));
        edit.setText(QStringLiteral("2,75"));
        // A read-only box takes nothing.
        edit.setReadOnly(true);
        QTest::keyClicks(&edit, QStringLiteral("9"));
        QCOMPARE(edit.text(), QStringLiteral("2,75"));
        Separators() = kept;
    }

    // The one reading of a number box, in a point and a comma locale: the decimal point with
    // either key, thousands grouped as the boxes show them, and every text that cannot be one
    // number refused, never read as a shorter one.
    void numberBoxReading_data()
    {
        // The thousands character is set to whichever of "." and "," is not the decimal one. Every
        // refused row expects the value 0.
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        // Rows with 0 here read large numbers such as 1234567 as numbers, so 0 sets no upper
        // limit.
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<int>("reading");
        QTest::addColumn<double>("value");
        // The enum values are cast to int so that they fit the int column.
        const int number = int(NumberReading::Number), empty = int(NumberReading::Empty),
                  no = int(NumberReading::NotANumber), notWhole = int(NumberReading::NotWhole),
                  large = int(NumberReading::TooLarge), twoWays = int(NumberReading::Ambiguous);
        // clang-format off
        QTest::newRow("empty")                 << "." << "  "       << false << 0.0 << empty    << 0.0;
        QTest::newRow("point")                 << "." << "1.5"      << false << 0.0 << number   << 1.5;
        // With "." as the point, "1,5" has a single digit after the comma, so the comma can only
        // be the point.
        QTest::newRow("comma for the point")   << "." << "1,5"      << false << 0.0 << number   << 1.5;
        QTest::newRow("a half")                << "." << "0,5"      << false << 0.0 << number   << 0.5;
        // Three digits follow the comma, but a leading 0 cannot start a grouped number, so only
        // 0.015 is possible.
        QTest::newRow("thousandths")           << "." << "0,015"    << false << 0.0 << number   << 0.015;
        // A point after the group shows that the comma is grouping: 12500.
        QTest::newRow("grouped, decimals")     << "." << "12,500.00" << false << 0.0 << number  << 12500.0;
        QTest::newRow("grouped twice")         << "." << "1,234,567" << false << 0.0 << number  << 1234567.0;
        // Without a point, "12,500" is either 12.5 or 12500, so it is refused as Ambiguous and not
        // read either way.
        QTest::newRow("reads two ways")        << "." << "12,500"   << false << 0.0 << twoWays  << 0.0;
        // The text stays Ambiguous, though only the 1500 reading would fit a whole box.
        QTest::newRow("two ways, whole box")   << "." << "1,500"    << true  << 0.0 << twoWays  << 0.0;
        // Ambiguous is expected even though 40 fits the limit of 32767 and 40000 does not.
        QTest::newRow("two ways, past limit")  << "." << "40,000"   << true  << 32767.0 << twoWays << 0.0;
        QTest::newRow("as shown")              << "." << "8,940.0"  << false << 0.0 << number   << 8940.0;
        QTest::newRow("negative")              << "." << "-10,5"    << false << 0.0 << number   << -10.5;
        QTest::newRow("1,2,3")                 << "." << "1,2,3"    << false << 0.0 << no       << 0.0;
        QTest::newRow("1.2.3")                 << "." << "1.2.3"    << false << 0.0 << no       << 0.0;
        // When "." is the locale's point, a comma for the point with "." grouping is refused.
        QTest::newRow("comma grouping")        << "." << "1.234,5"  << false << 0.0 << no       << 0.0;
        QTest::newRow("a lone minus")          << "." << "-"        << false << 0.0 << no       << 0.0;
        QTest::newRow("a lone point")          << "." << "."        << false << 0.0 << no       << 0.0;
        QTest::newRow("comma: point for it")   << "," << "1.5"      << false << 0.0 << number   << 1.5;
        QTest::newRow("comma: as shown")       << "," << "8.940,0"  << false << 0.0 << number   << 8940.0;
        QTest::newRow("comma: reads two ways") << "," << "12.500"   << false << 0.0 << twoWays  << 0.0;
        // In the comma locale the comma is the point itself, so three digits after it leave no
        // doubt: 12.5.
        QTest::newRow("comma: its own point")  << "," << "12,500"   << false << 0.0 << number   << 12.5;
        QTest::newRow("comma: point grouping") << "," << "1,234.5"  << false << 0.0 << no       << 0.0;
        QTest::newRow("whole")                 << "." << "12"       << true  << 0.0 << number   << 12.0;
        // A whole box accepts a point followed only by zeros.
        QTest::newRow("whole with point 0")    << "." << "12.0"     << true  << 0.0 << number   << 12.0;
        QTest::newRow("not whole")             << "." << "1.5"      << true  << 0.0 << notWhole << 0.0;
        // "1,5" has a single digit after the comma, so it reads as 1.5 and is then refused as not
        // whole.
        QTest::newRow("not whole, comma")      << "." << "1,5"      << true  << 0.0 << notWhole << 0.0;
        QTest::newRow("at the limit")          << "." << "32767"    << true  << 32767.0 << number << 32767.0;
        // One past the limit is TooLarge; the limit itself, in the row above, is accepted.
        QTest::newRow("past the limit")        << "." << "32768"    << true  << 32767.0 << large  << 0.0;
        // 1E+39 is above the largest float, about 3.4E+38, so it is too large even with no limit
        // set.
        QTest::newRow("past a float")          << "." << "1E+39"    << false << 0.0 << large    << 0.0;
        // clang-format on
    }
    // Reads each row's text directly with ReadNumberBoxText, with no box, and builds the message a
    // box would show for that reading.
    void numberBoxReading()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(double, maxValue);
        QFETCH(int, reading);
        QFETCH(double, value);
        const NumberSeparators kept = Separators();
        Separators().DecimalChar = decimal.at(0).unicode();
        Separators().ThousandsChar = decimal == QLatin1String(",") ? '.' : ',';
        // Starts at -1 so the comparison proves that the reading writes its value, which is 0 in
        // every refused row.
        double v = -1;
        // allowMinus is on in every row so that "-10,5" can be read; a whole box is one with
        // allowDecimal off.
        const NumberRules rules{.allowMinus = true, .allowDecimal = !whole, .maxValue = maxValue};
        const NumberReading r = ReadNumberBoxText(text, rules, v);
        // Built before the separators are put back, since the message text depends on them, as the
        // next test shows.
        const QString message = NumberReadingMessage(r, text, QStringLiteral("TOTAL SECTION's LENGTH, in [m]"), rules);
        Separators() = kept;
        QCOMPARE(int(r), reading);
        QCOMPARE(v, value);
        // Number and Empty raise no message, so there are no lines to check.
        if (r == NumberReading::Number || r == NumberReading::Empty)
            return;
        // The message says the text as typed and names the box.
        const QStringList lines = message.split(QLatin1Char('\r'));
        // The first line quotes the trimmed text inside double quotes.
        QVERIFY2(lines[0].contains(QLatin1Char('"') + text.trimmed() + QLatin1Char('"')), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("< TOTAL SECTION's LENGTH, in [m] >"));
        QCOMPARE(lines.last(), QStringLiteral("Nothing was stored: correct the value in the box."));
    }

    // How a number is typed, in the program's own separators.
    void numberBoxMessageShowsTheSeparators()
    {
        // The same text "1,2,3" is used under both locales, and only the third line, the typing
        // hint, is compared.
        const NumberSeparators kept = Separators();
        Separators().DecimalChar = ',';
        Separators().ThousandsChar = '.';
        const QString comma = NumberReadingMessage(NumberReading::NotANumber, QStringLiteral("1,2,3"), QStringLiteral("X"), {});
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
        const QString point = NumberReadingMessage(NumberReading::NotANumber, QStringLiteral("1,2,3"), QStringLiteral("X"), {});
        Separators() = kept;
        // The examples use the decimal and thousands characters in use, and the lone-separator
        // case names the other character as read for the point.
        QCOMPARE(comma.split(QLatin1Char('\r'))[2],
                 QStringLiteral("A number is typed as the boxes show one: 1234,5 or 1.234,5; \"1.5\" alone is read as 1,5."));
        QCOMPARE(point.split(QLatin1Char('\r'))[2],
                 QStringLiteral("A number is typed as the boxes show one: 1234.5 or 1,234.5; \"1,5\" alone is read as 1.5."));
    }

    // A box shows a stored value in fewer digits than it has: left as shown, it reads as the
    // stored value; changed, or typed back otherwise, it reads as typed. A box that holds no
    // number says so by its name, takes the focus back and selects its text.
    void numberBoxKeepsTheValueShown()
    {
        // The form holds two boxes so that focus can be moved off the box under test and seen
        // coming back.
        SunkenDialog form;
        auto* box = new NumberEdit(NumberRules{.allowDecimal = true}, &form);
        // Built with default rules and left empty.
        auto* other = new NumberEdit(&form);
        other->move(0, 40);
        box->setBoxName(QStringLiteral("Capacity in [Kcal/h]"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const float stored = 10436.065f;
        // showValue keeps the float along with the text shown; BoxNumberText gives two decimals
        // here, so 10436.065 shows as "10436.07".
        box->showValue(stored, BoxNumberText(stored));
        QCOMPARE(box->text(), QStringLiteral("10436.07"));
        double v = 0;
        // Left untouched, the box reads back the stored float, not 10436.07: float(v) equals
        // stored exactly.
        QVERIFY(box->readValue(v));
        QCOMPARE(float(v), stored);
        box->setText(QStringLiteral("10436.07"));
        QVERIFY(box->readValue(v)); // the same text typed back: still the value shown
        QCOMPARE(float(v), stored);
        // A different text is read as typed, and the stored value no longer applies.
        box->setText(QStringLiteral("10436.0"));
        QVERIFY(box->readValue(v));
        QCOMPARE(v, 10436.0);
        box->setText(QStringLiteral("1,2,3"));
        // Focus moves away first, so the wait below shows that the refused box takes it back.
        other->setFocus();
        // Made after the text changes so that only the message from the next read is counted.
        MessageCapture messages;
        QVERIFY(!box->readValue(v));
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes()[0].text.split(QLatin1Char('\r'))[1], QStringLiteral("< Capacity in [Kcal/h] >"));
        // Waited for with a timeout, since the focus may come back only after events are
        // processed.
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), waitfor::kStateTimeoutMs);
        QCOMPARE(box->selectedText(), QStringLiteral("1,2,3"));
        // The empty box passes alone, but adding the box that holds no number makes the whole list
        // fail.
        QVERIFY(ReadNumberBoxes({other}));
        QVERIFY(!ReadNumberBoxes({other, box}));
    }

    // Attaches three traits at once and checks each: select-all on focus, Return or Enter to the
    // next box, and the version box on a double click on the form.
    void formTraits()
    {
        int versionBoxes = 0;
        QWidget* shownOver = nullptr;
        // The handler counts its calls and keeps the parent it is given, so the double click can
        // be checked by its effect.
        SetVersionBoxHandler([&](QWidget* parent) {
            ++versionBoxes;
            shownOver = parent;
        });

        SunkenDialog form;
        form.setObjectName(QStringLiteral("FrmTest"));
        // The trailing blanks let the select-all check prove that the selection stops before them.
        auto* first = new QLineEdit(QStringLiteral("first  "), &form);
        first->setGeometry(10, 10, 100, 24);
        auto* second = new QLineEdit(QStringLiteral("second"), &form);
        second->setGeometry(10, 40, 100, 24);
        AttachFormTraits(&form, FormTrait::VersionBoxOnDoubleClick | FormTrait::EnterMovesNext
                             | FormTrait::SelectAllOnFocus);
        // A box added after the traits were attached has them too.
        auto* third = new NumberEdit(&form);
        third->setGeometry(10, 70, 100, 24);
        third->setText(QStringLiteral("42"));
        form.resize(200, 120);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Makes the form the active window so that setFocus and the key clicks take effect.
        QApplication::setActiveWindow(&form);

        first->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(first->selectedText(), QStringLiteral("first"), waitfor::kStateTimeoutMs); // without the trailing blanks
        // Return moves the focus to the next box, which then has its text selected.
        QTest::keyClick(first, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(second->hasFocus(), waitfor::kStateTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(second->selectedText(), QStringLiteral("second"), waitfor::kStateTimeoutMs);
        // Key_Enter, the keypad key, moves on the same way, into the box added after the traits.
        QTest::keyClick(second, Qt::Key_Enter);
        QTRY_VERIFY_WITH_TIMEOUT(third->hasFocus(), waitfor::kStateTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(third->selectedText(), QStringLiteral("42"), waitfor::kStateTimeoutMs);

        // The point (150, 100) lies right of and below all three boxes, which end at x 110 and y
        // 94, so the click lands on the form itself.
        QTest::mouseDClick(&form, Qt::LeftButton, {}, QPoint(150, 100));
        QCOMPARE(versionBoxes, 1);
        QCOMPARE(shownOver, static_cast<QWidget*>(&form));
        // A double click in a box is the box's own.
        QTest::mouseDClick(second, Qt::LeftButton);
        QCOMPARE(versionBoxes, 1);
        // The handler holds references to this test's locals, so it is cleared before they go out
        // of scope.
        SetVersionBoxHandler({});
    }

    // Builds six controls from one table and checks that each spec field becomes the matching
    // widget property.
    void formBuiltFromTable()
    {
        // Rects are in twips, and a control names its parent by that parent's name, given earlier
        // in the table.
        static const ControlSpec table[] = {
            {.name = "Frame1", .kind = ControlKind::GroupBox, .rect = {120, 120, 3000, 1500}},
            {.name = "Opt1", .kind = ControlKind::Radio, .caption = "Up", .rect = {150, 150, 1700, 330},
             .parent = "Frame1", .flags = Checked},
            {.name = "Label1", .kind = ControlKind::Label, .caption = "Ψ text", .rect = {120, 1800, 3000, 300},
             .font = Arial(10, true), .fore = 0x000000FF, .back = 0x00FFFFFF, .align = Qt::AlignCenter,
             .flags = WordWrap | BoxFrame, .tip = "a tip"},
            {.name = "Shape1", .kind = ControlKind::Shape, .rect = {100, 2200, 2000, 600}, .fore = 0x00A00000},
            {.name = "CmdOK", .kind = ControlKind::Button, .caption = "OK", .rect = {200, 2300, 1800, 400}},
            {.name = "TxtValue", .kind = ControlKind::Number, .rect = {120, 3000, 1200, 300}, .flags = Hidden},
        };
        SunkenForm form;
        FixSizeTwips(&form, 3600, 3600);
        const ControlMap c = BuildControls(&form, table);
        // One map entry per table row, keyed by name.
        QCOMPARE(c.size(), 6);

        auto* opt = Control<QRadioButton>(c, "Opt1");
        QVERIFY(opt && opt->isChecked());
        // The radio's parent is the group box named in its spec, not the form.
        QCOMPARE(opt->parentWidget(), Control<QGroupBox>(c, "Frame1"));
        QCOMPARE(opt->objectName(), QStringLiteral("Opt1"));

        auto* label = Control<QLabel>(c, "Label1");
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Ψ text"));
        // The expected geometry is the spec's twips rect converted by TwipsToPixels for the label.
        QCOMPARE(label->geometry(), TwipsToPixels(TwipsRect{120, 1800, 3000, 300}, label));
        // The spec asks for Arial, and the test expects the family to come out as Liberation Sans.
        QCOMPARE(label->font().family(), QStringLiteral("Liberation Sans"));
        QVERIFY(label->font().bold());
        // The colour values keep red in the low byte: 0x000000FF is red and 0x00FFFFFF is white.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 255, 255));
        // A back colour also turns on background filling; without it, the Window colour would not
        // be painted.
        QVERIFY(label->autoFillBackground());
        QVERIFY(label->wordWrap());
        QCOMPARE(label->frameShape(), QFrame::Box);
        QCOMPARE(label->toolTip(), QStringLiteral("a tip"));

        // The shape lies under the button drawn on it.
        const QObjectList kids = form.children();
        // Siblings stack in creation order, with a later one drawn over an earlier one, so Shape1
        // must come first among the form's children.
        QVERIFY(kids.indexOf(c.value(QStringLiteral("Shape1"))) < kids.indexOf(c.value(QStringLiteral("CmdOK"))));
        // Buttons built from the table are not auto-default.
        QVERIFY(!Control<QPushButton>(c, "CmdOK")->autoDefault());
        QVERIFY(Control<NumberEdit>(c, "TxtValue")->isHidden());
        // Control<T> gives null when the named control has another type.
        QVERIFY(!Control<QLabel>(c, "CmdOK")); // of another kind
        QVERIFY(!Control<QLabel>(c, "Missing"));
    }
};

// Creates the application the widget tests need and runs each private slot as a test.
QTEST_MAIN(TestFormBase)
#include "test_formbase.moc"
