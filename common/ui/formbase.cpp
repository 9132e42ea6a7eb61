/*
 * Shared form machinery for the editors: colour and font helpers, base widgets that draw a sunken
 * edge, a per-form event filter that adds form traits, a filtered number box, and controls built
 * from tables. BuildControls makes, names, styles and places one widget per ControlSpec row, and
 * returns them by name. Every insertion into a NumberEdit (a key, a paste, an input-method commit
 * or the menu's Paste) goes through insertFiltered and FilterNumberInsertion. Reading goes through
 * ReadNumberBoxText, and a failure is reported by NumberReadingMessage. AttachFormTraits keeps at
 * most one FormTraitFilter per form and adds traits to it.
 */
#include "common/ui/formbase.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/versionbox.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <qdrawutil.h>

#include <cmath>
#include <limits>

// ---- colours and fonts --------------------------------------------------------------

QColor BgrColor(quint32 bgr)
{
    // The low byte is red, the next is green and the third is blue: 0x00800000 gives (0, 0, 128),
    // navy.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

QFont FaceFont(const char* family, double points, bool bold)
{
    QFont f(QString::fromLatin1(family));
    // The style hint lets a missing family fall back to another sans-serif face.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

QFont ArialFont(double points, bool bold)
{
    return FaceFont("Liberation Sans", points, bold);
}

QFont SansSerifFont(double points, bool bold)
{
    return FaceFont("DejaVu Sans", points, bold);
}

void SetBackColor(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // Without auto-fill, a child widget does not paint its Window colour, and the parent's
    // background shows through.
    w->setAutoFillBackground(true);
}

// Three roles, so labels (WindowText), edit fields (Text) and buttons (ButtonText) all take the
// colour.
void SetTextColor(QWidget* w, const QColor& text)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    w->setPalette(pal);
}

void SetColors(QWidget* w, const QColor& text, const QColor& back)
{
    SetTextColor(w, text);
    QPalette pal = w->palette();
    // Window, Base and Button together give the background to labels, edit fields and buttons
    // alike.
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Button, back);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// ---- the sunken edge ----------------------------------------------------------------

void DrawSunkenEdge(QWidget* w)
{
    QPainter p(w);
    // A 2-pixel sunken panel drawn along the widget's whole rectangle.
    qDrawShadePanel(&p, w->rect(), w->palette(), true, 2);
}

SunkenForm::SunkenForm(QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f) {}

void SunkenForm::paintEvent(QPaintEvent*)
{
    DrawSunkenEdge(this);
}

void SunkenForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The whole widget is scheduled for repainting, so the edge follows the new size rather than
    // only the newly exposed strip.
    update();
}

SunkenDialog::SunkenDialog(QWidget* parent, Qt::WindowFlags f) : QDialog(parent, f) {}

void SunkenDialog::paintEvent(QPaintEvent*)
{
    DrawSunkenEdge(this);
}

void SunkenDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    update();
}

// ---- behaviours ---------------------------------------------------------------------

namespace {

// The event filter behind AttachFormTraits: one per form, a child of the form, watching
// the form and every widget in it.
class FormTraitFilter : public QObject
{
public:
    // Made a child of the form, so it is deleted with the form.
    FormTraitFilter(QWidget* form, FormTraits traits) : QObject(form), m_form(form), m_traits(traits)
    {
        watch(form);
    }

    // Traits are OR'd in; none is ever taken away.
    void add(FormTraits traits) { m_traits |= traits; }
    void setAccept(QPushButton* accept) { m_accept = accept; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        // Widgets added to a watched widget later are watched too, together with their own
        // children.
        case QEvent::ChildAdded:
            if (QObject* child = static_cast<QChildEvent*>(e)->child(); child && child->isWidgetType())
                watch(static_cast<QWidget*>(child));
            break;
        // Only a left double-click on the form itself opens the version box; the event is then
        // consumed.
        case QEvent::MouseButtonDblClick:
            if (watched == m_form && (m_traits & FormTrait::VersionBoxOnDoubleClick)
                && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                ShowRegisteredVersionBox(m_form);
                return true;
            }
            break;
        case QEvent::KeyPress:
            // Enter on the form itself is left alone; only its controls move on.
            if ((m_traits & FormTrait::EnterMovesNext) && watched != m_form) {
                auto* ke = static_cast<QKeyEvent*>(e);
                const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
                auto* w = static_cast<QWidget*>(watched);
                // Ctrl+Enter and Alt+Enter pass through. A closed, non-editable drop-down moves on
                // only when an accept button was set.
                if (enter && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                    && (isBox(w) || (m_accept && isClosedList(w)))) {
                    // When Tab would land on a button, Enter presses the accept button instead (if
                    // it is visible and enabled). The key is consumed even when the button cannot
                    // be pressed.
                    if (m_accept && qobject_cast<QAbstractButton*>(nextTabStop(w))) {
                        if (m_accept->isVisible() && m_accept->isEnabled())
                            m_accept->click();
                        return true;
                    }
                    // A synthetic Tab sent to the control moves focus along the normal focus
                    // chain.
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QCoreApplication::sendEvent(watched, &tab);
                    return true;
                }
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // For a widget that is no line edit, the cast gives null.
            if (m_traits & FormTrait::SelectAllOnFocus)
                SelectTextOnFocus(qobject_cast<QLineEdit*>(watched), e);
            break;
        default:
            break;
        }
        // Every event not handled above goes on to its target.
        return false;
    }

private:
    void watch(QWidget* w)
    {
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    // A drop-down list that is not editable, its list closed (an open list takes Enter as
    // the choice of its item).
    static bool isClosedList(QWidget* w)
    {
        auto* combo = qobject_cast<QComboBox*>(w);
        // The "formNoEnterNext" property lets one drop-down opt out of moving on.
        return combo && !combo->isEditable() && !combo->view()->isVisible()
               && !combo->property("formNoEnterNext").toBool();
    }

    // The control Tab reaches from `w` within the form.
    QWidget* nextTabStop(QWidget* w) const
    {
        // Starts from the focus proxy, since that is where the focus chain really runs.
        QWidget* from = w->focusProxy() ? w->focusProxy() : w;
        // Walks the chain until it is back at its start, skipping the form and anything outside
        // it. The inner editor that is its parent's focus proxy is skipped, so its owner counts
        // instead.
        for (QWidget* n = from->nextInFocusChain(); n && n != from; n = n->nextInFocusChain()) {
            if (n == m_form || !m_form->isAncestorOf(n))
                continue;
            if ((n->focusPolicy() & Qt::TabFocus) && n->isVisible() && n->isEnabled()
                && !(n->parentWidget() && n->parentWidget()->focusProxy() == n))
                return n;
        }
        return nullptr;
    }

    static bool isBox(QWidget* w)
    {
        if (w->property("formNoEnterNext").toBool())
            return false;
        if (qobject_cast<QLineEdit*>(w)) {
            // The line edit of an editable combo or spin box: its owner decides.
            QWidget* owner = w->parentWidget();
            if (owner && (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner)))
                return !owner->property("formNoEnterNext").toBool();
            return true;
        }
        if (qobject_cast<QAbstractSpinBox*>(w))
            return true;
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->isEditable();
        return false;
    }

    QWidget* m_form;
    FormTraits m_traits;
    // A QPointer, so a deleted accept button reads as null and Enter falls back to Tab.
    QPointer<QPushButton> m_accept;
};

} // namespace

void AttachFormTraits(QWidget* form, FormTraits traits)
{
    if (!form)
        return;
    // A form that already has a filter gets the traits added to it, so events are never handled
    // twice.
    for (QObject* child : form->children()) {
        if (auto* existing = dynamic_cast<FormTraitFilter*>(child)) {
            existing->add(traits);
            return;
        }
    }
    new FormTraitFilter(form, traits);
}

void SetEnterAcceptButton(QWidget* form, QPushButton* accept)
{
    if (!form)
        return;
    AttachFormTraits(form, FormTrait::EnterMovesNext);
    // Passing a null `accept` clears it, and Enter then only moves to the next control.
    for (QObject* child : form->children())
        if (auto* filter = dynamic_cast<FormTraitFilter*>(child))
            filter->setAccept(accept);
}

// ---- the number box -----------------------------------------------------------------

QChar CurrentDecimalSeparator()
{
    return QChar(Separators().DecimalChar);
}

QString FilterNumberInsertion(const QString& current, int selStart, int selEnd, const QString& text,
                              const NumberRules& rules, NumberInput how)
{
    // The selection is kept within the text, and its end is never before its start.
    selStart = qBound(0, selStart, int(current.size()));
    selEnd = qBound(selStart, selEnd, int(current.size()));
    const QString before = current.left(selStart);
    const QString after = current.mid(selEnd);
    // A paste loses its surrounding blanks; typed text is kept as it is.
    const QString typed = how == NumberInput::Pasted ? text.trimmed() : text;
    const QChar minus = QLatin1Char('-');
    QString out;
    for (const QChar c : typed) {
        // `out` counts too, so after the first accepted character, nothing else in this insertion
        // is at the front.
        const bool atFront = before.isEmpty() && out.isEmpty();
        // Nothing may go in front of a minus sign.
        const bool beforeMinus = atFront && after.startsWith(minus);
        bool ok = false;
        // Digits and both separators are taken anywhere except in front of an existing minus sign.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // Either key gives the decimal point, and the thousands character goes in where
            // the user groups with it: the reading of the whole text tells them apart.
            ok = !beforeMinus;
        } else if (c == minus && rules.allowMinus && atFront && !after.startsWith(minus)) {
            // A minus goes in only when allowed, at the very front, and with no minus already
            // behind it: "--5" is refused.
            ok = true;
        }
        // All or nothing: one refused character refuses the whole insertion and returns "".
        if (!ok)
            return QString();
        out += c;
    }
    return out;
}

NumberReading ReadNumberBoxText(const QString& text, const NumberRules& rules, double& value)
{
    // `value` is 0 for every result other than Number.
    value = 0;
    if (text.trimmed().isEmpty())
        return NumberReading::Empty;
    const TypedNumber typed = ReadTypedNumber(text);
    if (typed.reading == TypedReading::Ambiguous)
        return NumberReading::Ambiguous;
    if (typed.reading != TypedReading::Number)
        return NumberReading::NotANumber;
    const double v = typed.value;
    // Compared with trunc: 2.5 in a whole-number box gives NotWhole.
    if (!rules.allowDecimal && v != std::trunc(v))
        return NumberReading::NotWhole;
    // The float limit always applies; maxValue applies only when positive. The magnitude is
    // checked, so -150 with maxValue 100 is TooLarge.
    if (std::fabs(v) > double(std::numeric_limits<float>::max()) || (rules.maxValue > 0 && std::fabs(v) > rules.maxValue))
        return NumberReading::TooLarge;
    value = v;
    return NumberReading::Number;
}

QString NumberReadingMessage(NumberReading reading, const QString& text, const QString& boxName,
                             const NumberRules& rules)
{
    const QString typed = text.trimmed();
    const QChar point = CurrentDecimalSeparator();
    const QChar group(Separators().ThousandsChar);
    QStringList lines;
    switch (reading) {
    case NumberReading::NotWhole:
        lines << QStringLiteral("!! \"%1\" is not a whole number !!").arg(typed);
        break;
    case NumberReading::TooLarge:
        lines << QStringLiteral("!! \"%1\" is more than the box holds !!").arg(typed);
        break;
    case NumberReading::Ambiguous:
        lines << QStringLiteral("!! \"%1\" reads two ways !!").arg(typed);
        break;
    default:
        lines << QStringLiteral("!! \"%1\" is not a number !!").arg(typed);
        break;
    }
    if (!boxName.trimmed().isEmpty())
        lines << QStringLiteral("< %1 >").arg(boxName.trimmed());
    switch (reading) {
    case NumberReading::NotWhole:
        lines << QStringLiteral("The box holds whole numbers only: 0, 1, 2 ...");
        break;
    case NumberReading::Ambiguous:
        lines << QStringLiteral("It is ") + TwoReadingsText(ReadTypedNumber(typed));
        break;
    case NumberReading::TooLarge:
        lines << (rules.maxValue > 0 ? QStringLiteral("The largest value it holds is %1.").arg(NumberToText(rules.maxValue))
                                     : QStringLiteral("The value is too large to be stored."));
        break;
    default: {
        // The program's own pair, and the other key read as the point the user meant.
        const QString five(QLatin1Char('5'));
        // With "." as the point and "," for thousands, this reads: 1234.5 or 1,234.5; "1,5" alone
        // is read as 1.5.
        QString how = QStringLiteral("A number is typed as the boxes show one: 1234") + point + five
                      + QStringLiteral(" or 1") + group + QStringLiteral("234") + point + five;
        // No hint about the other key when the decimal separator is neither "." nor ",".
        const QChar other = point == QLatin1Char('.') ? QLatin1Char(',') : point == QLatin1Char(',') ? QLatin1Char('.') : QChar();
        if (!other.isNull())
            how += QStringLiteral("; \"1") + other + five + QStringLiteral("\" alone is read as 1") + point + five;
        lines << how + QLatin1Char('.');
        break;
    }
    }
    lines << QStringLiteral("Nothing was stored: correct the value in the box.");
    // The lines are joined with "\r".
    return lines.join(QLatin1Char('\r'));
}

QString RefusedKeyMessage(const QString& key, const QString& kept, const QString& boxName, const NumberRules& rules)
{
    QStringList lines;
    lines << QStringLiteral("!! \"%1\" does not go into the box !!").arg(key);
    if (!boxName.trimmed().isEmpty())
        lines << QStringLiteral("< %1 >").arg(boxName.trimmed());
    lines << (rules.allowMinus ? QStringLiteral("It takes the digits 0 to 9, \".\" and \",\", and a minus sign in front.")
                               : QStringLiteral("It takes the digits 0 to 9, \".\" and \",\": no sign, no value below 0."));
    lines << (kept.isEmpty() ? QStringLiteral("The key was not typed: the box is empty.")
                             : QStringLiteral("The key was not typed: the box holds \"%1\".").arg(kept));
    return lines.join(QLatin1Char('\r'));
}

NumberEdit::NumberEdit(QWidget* parent) : NumberEdit(NumberRules{}, parent) {}

NumberEdit::NumberEdit(const NumberRules& rules, QWidget* parent) : QLineEdit(parent)
{
    // Drops are refused, since a dropped text would not pass through insertFiltered.
    setAcceptDrops(false);
    setRules(rules);
}

void NumberEdit::setRules(const NumberRules& rules)
{
    m_rules = rules;
}

void NumberEdit::showValue(double value, const QString& text)
{
    setText(text);
    // The value and the exact text are kept together, so reading returns the stored value
    // untouched while the text is the one shown.
    m_hasShown = true;
    m_shownValue = value;
    m_shownText = text;
}

NumberReading NumberEdit::reading(double& value) const
{
    // It matches whenever the text equals the shown text, even after the text was edited and typed
    // back.
    if (m_hasShown && text() == m_shownText) {
        value = m_shownValue;
        return NumberReading::Number;
    }
    return ReadNumberBoxText(text(), m_rules, value);
}

bool NumberEdit::readValue(double& value)
{
    const NumberReading r = reading(value);
    // An empty box counts as read, with value 0; only the other readings stop the caller.
    if (r == NumberReading::Number || r == NumberReading::Empty)
        return true;
    // After a refusal, the caller gets 0, a message and the focus back in this box.
    value = 0;
    BeepTwice();
    MsgBox(NumberReadingMessage(r, text(), m_boxName, m_rules), MsgExclamation, QStringLiteral("!! ATTENTION !!"));
    FocusRefusedBox(this);
    return false;
}

bool ReadNumberBoxes(std::initializer_list<NumberEdit*> boxes)
{
    // Stops at the first refused box, so only one message shows; null entries are skipped.
    for (NumberEdit* box : boxes) {
        double ignored = 0;
        if (box && !box->readValue(ignored))
            return false;
    }
    return true;
}

bool NumberEdit::insertFiltered(const QString& text, NumberInput how)
{
    if (isReadOnly())
        return false;
    // Replaces the selection, or inserts at the cursor when there is none.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const QString accepted = FilterNumberInsertion(this->text(), start, end, text, m_rules, how);
    const QString wanted = how == NumberInput::Pasted ? text.trimmed() : text;
    // An empty key, or a paste of blanks only, does nothing and does not beep.
    if (wanted.isEmpty())
        return false;
    if (accepted.isEmpty()) {
        // Nothing went in. A key is said by name, so the digits typed after it are never
        // taken, unheard, for one number with those before it ("1,500e3" as 1,5003).
        Beep();
        if (how == NumberInput::Typed) {
            // Cursor and selection are saved before the message box takes the focus away.
            const int cursor = cursorPosition();
            const bool selected = hasSelectedText();
            KeysGoOnInBox(this);
            MsgBox(RefusedKeyMessage(wanted, this->text(), m_boxName, m_rules), MsgExclamation,
                   QStringLiteral("!! ATTENTION !!"));
            // Back where the key was typed, so that the keys that follow go on from there.
            auto back = [this, start, end, cursor, selected] {
                setFocus(Qt::OtherFocusReason);
                if (selected)
                    setSelection(start, end - start);
                else
                    setCursorPosition(cursor);
            };
            back();
            // Restored again once the event loop runs, after the focus changes that follow the
            // closed message box.
            QTimer::singleShot(0, this, back);
        }
        return false;
    }
    insert(accepted);
    return true;
}

void NumberEdit::keyPressEvent(QKeyEvent* e)
{
    KeysGoOnInBox(this, false);
    // The paste shortcut goes through the same filter, as a paste.
    if (e->matches(QKeySequence::Paste)) {
        insertFiltered(QGuiApplication::clipboard()->text(), NumberInput::Pasted);
        e->accept();
        return;
    }
    QString text = e->text();
    // A printable character with no Ctrl or Alt is filtered. Arrows, Backspace, Delete and
    // shortcuts go to QLineEdit as usual.
    const bool character = !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 0x7F
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!character) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The keypad's "." or "," always gives the current decimal separator.
    if ((e->modifiers() & Qt::KeypadModifier)
        && (text == QLatin1String(".") || text == QLatin1String(",")))
        text = CurrentDecimalSeparator();
    insertFiltered(text, NumberInput::Typed);
    e->accept();
}

void NumberEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        // Qt's standard context menu names its Paste action "edit-paste". Its own handler is cut
        // off, so a menu paste is filtered too.
        if (a->objectName() == QLatin1String("edit-paste")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this,
                    [this] { insertFiltered(QGuiApplication::clipboard()->text(), NumberInput::Pasted); });
        }
    }
    // Deleted once closed. popup returns at once, without blocking.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void NumberEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Composition that is still in progress (no commit yet) is handled by QLineEdit; only
    // committed text is filtered.
    if (e->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    insertFiltered(e->commitString(), NumberInput::Typed);
    e->accept();
}

// ---- control tables -----------------------------------------------------------------

namespace {

QWidget* MakeControl(ControlKind kind, const QString& caption, QWidget* parent)
{
    switch (kind) {
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::Button: {
        auto* b = new QPushButton(caption, parent);
        // Without this, a button in a dialog becomes the default when it has the focus, and Enter
        // would press it.
        b->setAutoDefault(false);
        return b;
    }
    case ControlKind::LineEdit:
        return new QLineEdit(caption, parent);
    case ControlKind::Number: {
        auto* n = new NumberEdit(parent);
        n->setText(caption);
        return n;
    }
    case ControlKind::TextEdit: {
        auto* t = new QTextEdit(parent);
        if (!caption.isEmpty())
            t->setPlainText(caption);
        return t;
    }
    case ControlKind::Panel: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::Panel);
        f->setFrameShadow(QFrame::Raised);
        f->setLineWidth(2);
        return f;
    }
    case ControlKind::Shape: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::Box);
        f->setLineWidth(2);
        return f;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(caption, parent);
    case ControlKind::Radio:
        return new QRadioButton(caption, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    case ControlKind::ComboBox:
        return new QComboBox(parent);
    case ControlKind::List:
        return new QListWidget(parent);
    }
    // Reached only by a kind value outside the cases: it gives a plain widget.
    return new QWidget(parent);
}

QFont SpecFont(const FontSpec& f, const QWidget* w)
{
    switch (f.face) {
    case FontFace::Arial:
        return ArialFont(f.points, f.bold);
    case FontFace::SansSerif:
        return SansSerifFont(f.points, f.bold);
    case FontFace::Default:
        break;
    }
    // FontFace::Default keeps the widget's own font.
    return w->font();
}

} // namespace

ControlMap BuildControls(QWidget* form, std::span<const ControlSpec> table)
{
    ControlMap map;
    QList<QWidget*> shapes;
    for (const ControlSpec& row : table) {
        // The parent is looked up by the name of an earlier row. A name not built yet, or unknown,
        // falls back to the form, so a parent's row must come before its children.
        QWidget* parent = row.parent ? map.value(QString::fromLatin1(row.parent), form) : form;
        QWidget* w = MakeControl(row.kind, QString::fromUtf8(row.caption), parent);
        const QString name = QString::fromLatin1(row.name);
        w->setObjectName(name);
        if (row.font.face != FontFace::Default)
            w->setFont(SpecFont(row.font, w));
        // Both colours give text and background. Text only leaves the background alone. Background
        // only keeps the current text colour.
        if (row.fore != kNoColour && row.back != kNoColour)
            SetColors(w, BgrColor(row.fore), BgrColor(row.back));
        else if (row.fore != kNoColour)
            SetTextColor(w, BgrColor(row.fore));
        else if (row.back != kNoColour)
            SetColors(w, w->palette().color(QPalette::WindowText), BgrColor(row.back));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (row.align)
                label->setAlignment(row.align);
            // Set on every label, so a label without WordWrap is always single-line.
            label->setWordWrap(row.flags & WordWrap);
            if (row.flags & BoxFrame)
                label->setFrameShape(QFrame::Box);
            // Comes after BoxFrame, so a sunken panel wins when both flags are given.
            if (row.flags & SunkenFrame) {
                label->setFrameShape(QFrame::Panel);
                label->setFrameShadow(QFrame::Sunken);
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (row.align)
                edit->setAlignment(row.align);
            edit->setReadOnly(row.flags & ReadOnly);
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            text->setReadOnly(row.flags & ReadOnly);
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            radio->setChecked(row.flags & Checked);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(row.flags & Checked);
        }
        if (row.tip)
            w->setToolTip(QString::fromUtf8(row.tip));
        // Placed after the font and colours are set, from the row's twips rectangle.
        PlaceTwips(w, row.rect);
        if (row.flags & Hidden)
            w->hide();
        if (row.kind == ControlKind::Shape)
            shapes << w;
        map.insert(name, w);
    }
    // A shape is drawn under the controls that sit on it.
    for (QWidget* s : shapes)
        s->lower();
    return map;
}

void PlaceControl(QWidget* w, QWidget* parent, const char* name, const TwipsRect& r)
{
    // Reparents a widget made elsewhere, then names and places it the way BuildControls would.
    w->setParent(parent);
    w->setObjectName(QString::fromUtf8(name));
    PlaceTwips(w, r);
}
