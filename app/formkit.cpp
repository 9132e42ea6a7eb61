/*
 * Gives the forms their shared look: colours from BGR-packed integers, fonts, twip-based placing
 * and sizing, palette colouring, and a sunken edge painted by two base classes. SunkenForm and
 * SunkenDialog draw the edge in each paint event and ask for a repaint on every resize.
 */
#include "app/formkit.h"

#include "platform/ui/twips.h"

#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

QColor BgrColor(quint32 bgr)
{
    // Red is the low byte and blue the third, so 0x00800000 gives red 0, green 0, blue 0x80.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QFont ArialFont(double points, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // The style hint lets Qt fall back to another sans-serif face when the named family is not
    // installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont SansSerifFont(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixelsX(left, w), TwipsToPixelsY(top, w), TwipsToPixelsX(width, w),
                   TwipsToPixelsY(height, w));
}

void FixSizeTwips(QWidget* w, int width, int height)
{
    w->setFixedSize(TwipsToPixelsX(width, w), TwipsToPixelsY(height, w));
}

void SetBackColor(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // Without auto-fill the palette's Window colour is not painted behind the widget.
    w->setAutoFillBackground(true);
}

void SetColors(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Button, back);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void DrawSunkenEdge(QWidget* w)
{
    QPainter p(w);
    // The panel is sunken, with a line width of 2, and takes its shades from the widget's own
    // palette.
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
    // Asks for a full repaint so that the edge is drawn along the new rectangle.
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
