#pragma once
// The form base: what every form of the three programs is built on.
//
// How to write a form on it
//  1. Derive from SunkenForm (a child form of the main window) or SunkenDialog (a dialog);
//     both draw the sunken edge around the client area. Set the form's objectName and
//     fix its size in twips (FixSizeTwips, twips.h: the one twips API of the suite).
//  2. Declare the controls as one table of ControlSpec rows (objectName, kind, caption,
//     rectangle in twips, font, colours, parent, alignment, flags, tool tip) and build them
//     with BuildControls; take them by name from the returned ControlMap (Control<T>).
//     What the table cannot say (icons, read-only, connections) follows in code.
//  3. Call AttachFormTraits(this, ...) for the behaviours the form has: the version box on
//     a double click, Enter moving to the next box, select-all when a box gets the focus.
//  4. Number boxes are NumberEdit (ControlKind::Number in a table, then setRules, and
//     setBoxName with the caption its messages give it): digits, "." and ",", an optional
//     minus in front, the maximum length; typing and pasting go through the same rules,
//     and the form reads the box with readValue, which refuses a text that is not one
//     number by the box's name.
//  5. Centre the form with CenterFormWithOffsets (formhelpers.h) when it shows; colours are
//     BgrColor(&H00BBGGRR), fonts ArialFont / SansSerifFont.
//  6. Reach the program around the form (project state, messages, the shell's controls)
//     through the services the form is handed, never by looking widgets up by name.

#include "common/ui/formhelpers.h"
#include "common/ui/twips.h"

#include <QColor>
#include <QDialog>
#include <QFlags>
#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <span>

class QPushButton;

// ---- colours and fonts --------------------------------------------------------------

// A colour written as &H00BBGGRR (blue in the high byte, red in the low one).
QColor BgrColor(quint32 bgr);

// The "Arial" of the forms (Liberation Sans) and "MS Sans Serif" (DejaVu Sans).
QFont ArialFont(double points, bool bold = false);
QFont SansSerifFont(double points, bool bold = false);

// Fills the background of `w` with `colour`.
void SetBackColor(QWidget* w, const QColor& colour);
// Text and background colour of a label or box.
void SetColors(QWidget* w, const QColor& text, const QColor& back);
// Only the text colour; the background stays as it is.
void SetTextColor(QWidget* w, const QColor& text);

// ---- the sunken edge ----------------------------------------------------------------

// Draws a sunken edge around the client area of `w` (call from its paint event).
void DrawSunkenEdge(QWidget* w);

// A form: a widget that draws a sunken edge around its client area and redraws when resized.
class SunkenForm : public QWidget
{
    Q_OBJECT
public:
    explicit SunkenForm(QWidget* parent = nullptr, Qt::WindowFlags f = {});

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// A dialog form with the same sunken edge.
class SunkenDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SunkenDialog(QWidget* parent = nullptr, Qt::WindowFlags f = {});

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// ---- behaviours ---------------------------------------------------------------------

enum class FormTrait : unsigned {
    // A double click on the form (not on a control that takes it) shows the version box.
    VersionBoxOnDoubleClick = 0x1,
    // Enter in a box (line edit, spin box, editable combo) moves the focus to the next
    // control, as Tab does. A box with the property "formNoEnterNext" set keeps Enter.
    EnterMovesNext = 0x2,
    // A line edit entered has its text (without trailing blanks) selected; one the focus
    // comes back to after a message keeps its cursor where it was (SelectTextOnFocus).
    SelectAllOnFocus = 0x4,
};
Q_DECLARE_FLAGS(FormTraits, FormTrait)
Q_DECLARE_OPERATORS_FOR_FLAGS(FormTraits)

// Gives `form` the behaviours, for the controls it holds now and those added later.
void AttachFormTraits(QWidget* form, FormTraits traits);

// Enter carries the user through `form`: in each box and each list (a drop-down list whose
// list is closed too) it moves on as Tab does, and in the last of them, where Tab would go
// on to the buttons, it presses `accept`. Gives the form EnterMovesNext.
void SetEnterAcceptButton(QWidget* form, QPushButton* accept);

// ---- the number box -----------------------------------------------------------------

// What a number box takes, and how it reads what it holds. Every box of the suite reads its
// text as ReadNumberText does: the decimal point typed with either key ("1,5" and "1.5" are
// one and a half whichever character the program shows), thousands grouped as the box
// shows them ("8,940.0" where "," groups thousands is 8940), and a text that cannot be one
// number ("1,2,3", "1.234,5" where the box shows "1,234.5") or that reads two ways ("1,500"
// where "," groups thousands: 1500 or 1.5) refused by name, never cut down to a shorter
// number.
struct NumberRules
{
    bool allowMinus = false;   // a minus sign, only in front
    bool allowDecimal = false; // a decimal part; a box without one holds whole numbers
    double maxValue = 0;       // the largest value the box holds; 0 for no limit
    // No box limits how many characters are typed: a value beyond what the box holds is
    // refused whole when the box is read, never cut down to a shorter number as it is typed.
};

// How text reaches a number box: typed keys, or a paste (shortcut, menu, input method
// commit of several characters counts as typed).
enum class NumberInput { Typed, Pasted };

// What an insertion of `text` over the selection [selStart, selEnd) of `current` puts into
// a number box. Digits, "." and "," go in as typed, in every box and as many as typed: the
// reading of the whole text decides what they are, so a grouped number ("8,940.0") goes in
// whole and a text that is no number ("1,2,3") stays to be refused, never shortened. A minus
// goes in only in front, where the rules allow one. Nothing else goes in: a text holding a
// character the box refuses (a letter, a blank, a sign) gives nothing, typed or pasted; the
// box says a refused key (NumberEdit), so that it never joins the digits around it into
// another number unheard ("1,500e3" into "1,5003"). A pasted text goes in without its leading
// and trailing blanks.
QString FilterNumberInsertion(const QString& current, int selStart, int selEnd, const QString& text,
                              const NumberRules& rules, NumberInput how = NumberInput::Typed);

// The program's current decimal separator.
QChar CurrentDecimalSeparator();

// What a number box's text reads as.
enum class NumberReading {
    Number,     // one number the box holds
    Empty,      // nothing but blanks: 0 to the reader, who decides whether that is allowed
    NotANumber, // not one number ("1,2,3", "1.2.3", "-")
    Ambiguous,  // two numbers a thousand times apart ("1,500": 1500 or 1.5)
    NotWhole,   // a decimal part in a box of whole numbers ("1.5" elbows)
    TooLarge,   // beyond the box's largest value (or beyond a float)
};

// The reading of `text` by the rules of its box; `value` the number (0 when empty and when
// the text is no number or reads two ways).
NumberReading ReadNumberBoxText(const QString& text, const NumberRules& rules, double& value);

// The message for a reading that is neither Number nor Empty: the text as typed, the box by
// `boxName`, how a number is typed in the program's separators, and that nothing was stored.
QString NumberReadingMessage(NumberReading reading, const QString& text, const QString& boxName,
                             const NumberRules& rules);

// The message for a key a number box does not take: the key, the box by `boxName`, what
// the box takes by `rules`, and the text it keeps.
QString RefusedKeyMessage(const QString& key, const QString& kept, const QString& boxName, const NumberRules& rules);

// A line edit that takes numbers only: keys, Ctrl+V / Shift+Insert and the context menu's
// paste all go through FilterNumberInsertion. A refused key is said at once, with a message
// naming the box and what it takes (a refused paste beeps and leaves the box as it was);
// control keys (cursor, Backspace, Delete, Tab, Enter) work as in any box. The keypad's decimal key gives the
// current separator. Nothing can be dropped on it.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);
    explicit NumberEdit(const NumberRules& rules, QWidget* parent = nullptr);

    void setRules(const NumberRules& rules);
    const NumberRules& rules() const { return m_rules; }

    // The name the box's messages give it: its caption ("TOTAL SECTION's LENGTH, in [m]").
    void setBoxName(const QString& name) { m_boxName = name; }
    const QString& boxName() const { return m_boxName; }

    // Shows `value` as `text`. While the box still holds that text it reads as `value`
    // itself: a stored figure of more digits than the box shows (10436.065 shown as
    // "10436.07") is kept when the user leaves the box as it is.
    void showValue(double value, const QString& text);

    // The reading of the box's text (the value shown by showValue while its text stands).
    NumberReading reading(double& value) const;
    // The box's number: true with the value (0 for an empty box); false after the message
    // that names the box, with the focus back in it and its text selected, when the text is
    // not one number the box holds.
    bool readValue(double& value);

    // Inserts `text` at the cursor (over the selection) when the rules take all of it; true
    // when it went in.
    bool insertFiltered(const QString& text, NumberInput how = NumberInput::Typed);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    NumberRules m_rules;
    QString m_boxName;
    bool m_hasShown = false;
    double m_shownValue = 0;
    QString m_shownText;
};

// Reads the boxes in turn: true when each holds a number or nothing; false at the first
// that does not, after its message (NumberEdit::readValue).
bool ReadNumberBoxes(std::initializer_list<NumberEdit*> boxes);

// ---- control tables -----------------------------------------------------------------

enum class ControlKind {
    Label,    // QLabel
    Button,   // QPushButton, never the default button
    LineEdit, // QLineEdit
    Number,   // NumberEdit
    TextEdit, // QTextEdit
    Panel,    // QFrame, raised panel, 2-pixel line
    Shape,    // QFrame, a box line of 2 pixels in the text colour, drawn under later rows
    GroupBox, // QGroupBox without title unless a caption is given
    Radio,    // QRadioButton
    CheckBox, // QCheckBox
    ComboBox, // QComboBox
    List,     // QListWidget
};

enum class FontFace { Default, Arial, SansSerif };

struct FontSpec
{
    FontFace face = FontFace::Default;
    double points = 0;
    bool bold = false;
};

inline constexpr FontSpec Arial(double points, bool bold = false) { return {FontFace::Arial, points, bold}; }
inline constexpr FontSpec SansSerif(double points, bool bold = false) { return {FontFace::SansSerif, points, bold}; }

// No colour: the control keeps its palette's.
inline constexpr quint32 kNoColour = 0xFFFFFFFFu;

enum ControlFlag : unsigned {
    Hidden = 0x1,      // built hidden
    WordWrap = 0x2,    // labels
    BoxFrame = 0x4,    // labels: a plain box line
    SunkenFrame = 0x8, // labels: a sunken panel
    Checked = 0x10,    // radio buttons and check boxes
    ReadOnly = 0x20,   // line and text edits
};

// One control of a form. Rows are built in order; `parent` names an earlier row (a panel
// or group box) the control sits in, or is null for the form itself.
struct ControlSpec
{
    const char* name = nullptr;
    ControlKind kind = ControlKind::Label;
    const char* caption = ""; // UTF-8
    TwipsRect rect = {};
    FontSpec font = {};
    quint32 fore = kNoColour; // &H00BBGGRR
    quint32 back = kNoColour; // &H00BBGGRR; a background colour fills the control
    const char* parent = nullptr;
    Qt::Alignment align = {};
    unsigned flags = 0;
    const char* tip = nullptr; // UTF-8 tool tip
};

using ControlMap = QHash<QString, QWidget*>;

// Builds the rows of `table` on `form` and gives them by objectName.
ControlMap BuildControls(QWidget* form, std::span<const ControlSpec> table);

// The control `name` of `map` as a T (null when missing or of another kind).
template <class T>
T* Control(const ControlMap& map, const char* name)
{
    return qobject_cast<T*>(map.value(QString::fromLatin1(name)));
}

// Sets `member` to the control `name` of `map` (a form's named members from its table).
template <class T>
void TakeControl(const ControlMap& map, T*& member, const char* name)
{
    member = Control<T>(map, name);
}

// Puts `w` into `parent` under the objectName `name` (UTF-8) at the rectangle in twips:
// the one line a form writes per control it builds by hand.
void PlaceControl(QWidget* w, QWidget* parent, const char* name, const TwipsRect& r);
