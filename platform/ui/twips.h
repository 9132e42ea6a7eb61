#pragma once

class QWidget;

// Twips: 1440 to the inch, turned into pixels at the logical DPI of the widget's screen
// (the primary screen when no widget is given; 96 DPI when there is no screen).
double LogicalDpiX(const QWidget* w = nullptr);
double LogicalDpiY(const QWidget* w = nullptr);
int TwipsToPixelsX(double twips, const QWidget* w = nullptr);
int TwipsToPixelsY(double twips, const QWidget* w = nullptr);
double PixelsToTwipsX(double pixels, const QWidget* w = nullptr);
double PixelsToTwipsY(double pixels, const QWidget* w = nullptr);
