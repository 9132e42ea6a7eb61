#pragma once
// Twips, the one unit of the forms' places and sizes: 1440 to the inch, turned into
// pixels at the logical DPI of the widget's screen (the primary screen when no widget is
// given; 96 DPI when there is no screen). Every form of the three programs places its
// controls through here.

#include <QRect>

class QWidget;

double LogicalDpiX(const QWidget* w = nullptr);
double LogicalDpiY(const QWidget* w = nullptr);
int TwipsToPixelsX(double twips, const QWidget* w = nullptr);
int TwipsToPixelsY(double twips, const QWidget* w = nullptr);
double PixelsToTwipsX(double pixels, const QWidget* w = nullptr);
double PixelsToTwipsY(double pixels, const QWidget* w = nullptr);

// A rectangle in twips: left, top, width, height.
struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The rectangle in pixels at the DPI of `w`'s screen.
QRect TwipsToPixels(const TwipsRect& r, const QWidget* w = nullptr);

// Places `w` at left, top with width and height, all in twips.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
void PlaceTwips(QWidget* w, const TwipsRect& r);
// Fixes the client size of `w` in twips.
void FixSizeTwips(QWidget* w, int width, int height);
