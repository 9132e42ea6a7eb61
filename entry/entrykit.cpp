/*
 * Helpers the entry forms share. EntryCenter places forms below the toolbar, and the caption and
 * number boxes are built with bold 8.25 text. A double-click filter runs a callback. One
 * program-wide current-file handler is registered by the main program and reached from a picture
 * by double-click. The picture looks the handler up at click time, so it may be registered before
 * or after the picture is built.
 */
#include "entry/entrykit.h"

#include "common/mainhelpers.h"
#include "platform/messages.h"
#include "project/forms/shellview.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

void EntryCenter(QWidget* form, const Services& sv)
{
    // The toolbar height is in twips and is rounded to a qint16 offset; this reads it through the
    // Services shell, not through TheEntryShell.
    CenterFormWithOffsets(form, qint16(qRound(sv.shell().toolbarHeightTwips())));
}

QLineEdit* EntryCaptionBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFont(EntryFont(8.25, true));
    box->setAlignment(Qt::AlignCenter);
    box->setCursorPosition(0);
    return box;
}

// The rules are fixed at creation: minus says whether a negative sign is allowed, decimal whether
// a decimal part is.
NumberEdit* EntryNumberBox(QWidget* parent, const char* name, bool minus, bool decimal)
{
    NumberRules rules;
    rules.allowMinus = minus;
    rules.allowDecimal = decimal;
    auto* box = new NumberEdit(rules, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(EntryFont(8.25, true));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

void FourBeeps()
{
    Beep();
    Beep();
    BeepTwice();
}

namespace {

// This is a child of the widget it watches, so it is deleted with that widget.
class DoubleClicker : public QObject
{
public:
    DoubleClicker(QObject* parent, std::function<void()> h) : QObject(parent), m_handler(std::move(h)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A double-click is consumed, so the widget never sees it; every other event passes
        // through unchanged.
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_handler();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

// This is a function-local static, built on first use, with one handler for the whole program; it
// is empty until SetCurrentFileDataHandler runs.
std::function<void()>& CurrentFileHandler()
{
    static std::function<void()> h;
    return h;
}

} // namespace

void OnDoubleClick(QWidget* w, std::function<void()> handler)
{
    w->installEventFilter(new DoubleClicker(w, std::move(handler)));
}

EntryDialog::EntryDialog(QWidget* parent, Qt::WindowFlags flags) : SunkenDialog(parent, flags) {}

void SetCurrentFileDataHandler(std::function<void()> handler)
{
    // A second registration replaces the first.
    CurrentFileHandler() = std::move(handler);
}

void ShowCurrentFileDataFromEntry()
{
    if (CurrentFileHandler())
        CurrentFileHandler()();
}

QWidget* CurrentFilePicture(QWidget* parent, const char* name)
{
    auto* pic = new QLabel(parent);
    pic->setObjectName(QString::fromLatin1(name));
    // The icon comes from the parent's style at 32 by 32 pixels, so the parent must be non-null.
    pic->setPixmap(parent->style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    pic->setAlignment(Qt::AlignCenter);
    pic->setToolTip(QStringLiteral("Current File Data"));
    OnDoubleClick(pic, [] { ShowCurrentFileDataFromEntry(); });
    return pic;
}
