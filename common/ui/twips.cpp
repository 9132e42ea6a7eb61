/*
 * Converts between twips (1440 to the inch) and pixels at the logical DPI of a widget's screen,
 * and places and sizes widgets from twips; every conversion goes through LogicalDpiX or
 * LogicalDpiY, which fall back to 96 DPI.
 */
#include "common/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {
const QScreen* ScreenOf(const QWidget* w)
{
    if (w && w->screen())
        return w->screen();
    // With no QGuiApplication there is no screen to ask, so the DPI functions use 96.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                         : nullptr;
}
} // namespace

double LogicalDpiX(const QWidget* w)
{
    const QScreen* s = ScreenOf(w);
    return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}

double LogicalDpiY(const QWidget* w)
{
    const QScreen* s = ScreenOf(w);
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

// Rounded to the nearest pixel: at 96 DPI, 1440 twips give 96 pixels, 15 give 1, and 7 give 0
// (0.47).
int TwipsToPixelsX(double twips, const QWidget* w) { return int(std::lround(twips * LogicalDpiX(w) / 1440.0)); }
int TwipsToPixelsY(double twips, const QWidget* w) { return int(std::lround(twips * LogicalDpiY(w) / 1440.0)); }
// Left unrounded, so at 96 DPI a pixel count turned to twips and back gives the same pixels.
double PixelsToTwipsX(double pixels, const QWidget* w) { return pixels * 1440.0 / LogicalDpiX(w); }
double PixelsToTwipsY(double pixels, const QWidget* w) { return pixels * 1440.0 / LogicalDpiY(w); }

QRect TwipsToPixels(const TwipsRect& r, const QWidget* w)
{
    return QRect(TwipsToPixelsX(r.left, w), TwipsToPixelsY(r.top, w), TwipsToPixelsX(r.width, w),
                 TwipsToPixelsY(r.height, w));
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height)
{
    PlaceTwips(w, TwipsRect{left, top, width, height});
}

void PlaceTwips(QWidget* w, const TwipsRect& r)
{
    w->setGeometry(TwipsToPixels(r, w));
}

void FixSizeTwips(QWidget* w, int width, int height)
{
    w->setFixedSize(TwipsToPixelsX(width, w), TwipsToPixelsY(height, w));
}
