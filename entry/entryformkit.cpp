#include "entry/entryformkit.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "entry/entryshell.h"
#include "common/ui/twips.h"
#include "platform/messages.h"
#include "project/workfile.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <qdrawutil.h>

int EntryTwx(double twips, const QWidget* w)
{
    return TwipsToPixelsX(twips, w);
}

int EntryTwy(double twips, const QWidget* w)
{
    return TwipsToPixelsY(twips, w);
}

double EntryToolbarHeightTwips()
{
    const auto& f = TheEntryShell().toolbarHeightTwips;
    return f ? f() : 0.0;
}

QFont EntrySansFont(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont EntryArialFont(double points, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void EntryPlace(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(EntryTwx(left, w), EntryTwy(top, w), EntryTwx(width, w), EntryTwy(height, w));
}

void EntryColours(QWidget* w, const QColor& back, const QColor& text, bool centred)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    w->setStyleSheet(QStringLiteral("%1 { background-color: %2; color: %3; border: 1px solid #404040; padding: 0px; }")
                         .arg(cls, back.name(), text.name()));
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

QLineEdit* EntryLabelBox(QWidget* parent, const char* name, const QString& text, const QColor& back,
                         const QColor& textColour)
{
    auto* b = new QLineEdit(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setContextMenuPolicy(Qt::NoContextMenu);
    b->setFont(EntrySansFont(8.25));
    b->setCursorPosition(0);
    EntryColours(b, back, textColour);
    return b;
}

QLineEdit* EntryValueBox(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(EntrySansFont(8.25));
    b->setContextMenuPolicy(Qt::NoContextMenu);
    b->setAcceptDrops(false); // what reaches the box goes through its key rule
    EntryColours(b, QColor(0, 192, 0), QColor(0, 0, 0), true);
    return b;
}

void EntryDrawSunkenEdge(QWidget* w)
{
    QPainter p(w);
    qDrawShadePanel(&p, w->rect(), w->palette(), true, 2);
}

void WorkFileUnusable(const QString& detail)
{
    MsgBox(QStringLiteral("!! The Work File of the Project cannot be used !!") + QLatin1Char('\r') + detail, MsgStop,
           QStringLiteral("!! ATTENTION !!"));
}

void WorkFileNotWritten(const QString& cause)
{
    Beep();
    Beep();
    BeepTwice();
    MsgBox(QStringLiteral("!! The Data could not be stored !!") + QLatin1Char('\r')
               + QDir::toNativeSeparators(WorkFilePath()) + QLatin1Char('\r') + cause,
           MsgStop, QStringLiteral("!! ATTENTION !!"));
}

namespace {

// The text `box` holds once `text` has replaced its selection (or gone in at the cursor).
QString TextAfterInsertion(const QLineEdit* box, const QString& text)
{
    QString after = box->text();
    int pos = box->cursorPosition();
    if (box->hasSelectedText()) {
        pos = box->selectionStart();
        after.remove(pos, box->selectedText().size());
    }
    after.insert(pos, text);
    return after;
}

// Every character of `inserted` one the rule keeps, and `after` within its bounds.
bool KeepsRule(const QLineEdit* box, const QString& inserted, const QString& after, const NumericRule& rule)
{
    for (QChar ch : inserted) {
        const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        const bool separator = rule.decimal && ch.unicode() == Separators().DecimalChar;
        if (!digit && !separator)
            return false;
    }
    if (after.size() > box->maxLength())
        return false;
    if (rule.maxDigits > 0) {
        int digits = 0;
        for (QChar c : after)
            digits += c.isDigit() ? 1 : 0;
        if (digits > rule.maxDigits)
            return false;
    }
    if (rule.maxValue > 0 && std::rint(TextToNumber(after)) > rule.maxValue)
        return false;
    return true;
}

} // namespace

bool DropNumericKey(QLineEdit* box, QKeyEvent* e, const NumericRule& rule)
{
    if (e->matches(QKeySequence::SelectAll))
        return false;
    const bool shiftInsert = e->key() == Qt::Key_Insert && e->modifiers() == Qt::ShiftModifier;
    if (e->matches(QKeySequence::Paste) || shiftInsert) {
        const QString text = QGuiApplication::clipboard()->text().trimmed();
        if (!box->isReadOnly() && !text.isEmpty() && KeepsRule(box, text, TextAfterInsertion(box, text), rule))
            box->insert(text);
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    if (t == QLatin1String("\b"))
        return false;
    if (t.size() != 1)
        return true;
    const QChar ch = t.at(0);
    const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    const bool separator = rule.decimal && ch.unicode() == Separators().DecimalChar;
    if (!digit && !separator)
        return true; // letters, signs, control characters
    if (box->isReadOnly())
        return false;
    return !KeepsRule(box, t, TextAfterInsertion(box, t), rule);
}
