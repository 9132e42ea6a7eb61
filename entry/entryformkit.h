#pragma once
// Small pieces the data-entry forms share: fonts, coloured boxes placed in twips, the
// number boxes of the section editor and the riser window, and the sunken edge around a
// form's client area.

#include "common/ui/formbase.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLineEdit;
class QWidget;

// "MS Sans Serif" and "Arial" of the forms.
QFont EntrySansFont(double points, bool bold = true);
QFont EntryArialFont(double points, bool bold = false);

// Twips into pixels at the widget's screen.
int EntryTwx(double twips, const QWidget* w = nullptr);
int EntryTwy(double twips, const QWidget* w = nullptr);
// The main window's toolbar height in twips: the vertical offset forms are centred with.
double EntryToolbarHeightTwips();

// Places `w` at left, top with width and height, all in twips.
void EntryPlace(QWidget* w, int left, int top, int width, int height);
// Background and text colour of a box or label (a flat box with a thin border).
void EntryColours(QWidget* w, const QColor& back, const QColor& text, bool centred = false);
// A locked box used as a label: navy with white text, never takes the focus.
QLineEdit* EntryLabelBox(QWidget* parent, const char* name, const QString& text, const QColor& back,
                         const QColor& textColour);
// A value box: a number box of the form base (NumberEdit), green with black centred text,
// taking `rules` and naming itself `boxName` in its messages.
NumberEdit* EntryValueBox(QWidget* parent, const char* name, const NumberRules& rules, const QString& boxName);

// The sunken edge around the client area of `w` (from its paint event).
void EntryDrawSunkenEdge(QWidget* w);

// A write of the work file failed: four beeps, then a box that names the file and the
// cause. Nothing was stored; the form stays where it is.
void WorkFileNotWritten(const QString& cause);
// The work file could not be read or written: a box that says so, with the cause.
void WorkFileUnusable(const QString& detail);
