/*
 * Shared building blocks for the data-entry forms: twips-to-pixel conversion, named fonts,
 * placement, flat coloured boxes and the two work-file failure messages. EntryPlace and the box
 * makers convert twips through EntryTwx and EntryTwy. Every box colour goes through EntryColours,
 * which writes a style sheet for the widget. The toolbar height comes from the EntryShell table
 * and is 0 until the shell registers it.
 */
#include "entry/entryformkit.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "entry/entryshell.h"
#include "common/ui/twips.h"
#include "platform/messages.h"
#include "project/workfile.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

int EntryTwx(double twips, const QWidget* w)
{
    return TwipsToPixelsX(twips, w);
}

int EntryTwy(double twips, const QWidget* w)
{
    return TwipsToPixelsY(twips, w);
}

// With no registered function this returns 0.0, so callers centre as if there were no toolbar.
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

// Left and width are converted with the horizontal factor, top and height with the vertical one,
// each at the widget's own screen.
void EntryPlace(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(EntryTwx(left, w), EntryTwy(top, w), EntryTwx(width, w), EntryTwy(height, w));
}

void EntryColours(QWidget* w, const QColor& back, const QColor& text, bool centred)
{
    // The selector is the widget's class name, so the rule styles this widget and any child of the
    // same class, but not children of other classes.
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    w->setStyleSheet(QStringLiteral("%1 { background-color: %2; color: %3; border: 1px solid #404040; padding: 0px; }")
                         .arg(cls, back.name(), text.name()));
    // The alignment only applies to a QLineEdit or a subclass of it; other widgets keep their own.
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
    // With the cursor at 0, a caption longer than the box shows its start.
    b->setCursorPosition(0);
    EntryColours(b, back, textColour);
    return b;
}

NumberEdit* EntryValueBox(QWidget* parent, const char* name, const NumberRules& rules, const QString& boxName)
{
    auto* b = new NumberEdit(rules, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setBoxName(boxName);
    b->setFont(EntrySansFont(8.25));
    b->setContextMenuPolicy(Qt::NoContextMenu);
    EntryColours(b, QColor(0, 192, 0), QColor(0, 0, 0), true);
    return b;
}

// A QPainter on a widget only works inside its paint event, so this is called from there; the
// panel is drawn sunken with a line width of 2.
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

// The message gives the work-file path with native separators, so the user sees the file as the
// system writes it.
void WorkFileNotWritten(const QString& cause)
{
    Beep();
    Beep();
    BeepTwice();
    MsgBox(QStringLiteral("!! The Data could not be stored !!") + QLatin1Char('\r')
               + QDir::toNativeSeparators(WorkFilePath()) + QLatin1Char('\r') + cause,
           MsgStop, QStringLiteral("!! ATTENTION !!"));
}
