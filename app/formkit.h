#pragma once
// Small pieces every form of the shell uses: colours given as &H00BBGGRR values,
// places and sizes given in twips, the fonts, and the sunken edge drawn around a
// form's client area.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QWidget>

// A colour written as &H00BBGGRR (blue in the high byte, red in the low one).
QColor BgrColor(quint32 bgr);

// The "Arial" of the forms (Liberation Sans) and "MS Sans Serif" (DejaVu Sans).
QFont ArialFont(double points, bool bold = false);
QFont SansSerifFont(double points, bool bold = false);

// Places `w` at left, top with width and height, all in twips.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// Fixes the client size of `w` in twips.
void FixSizeTwips(QWidget* w, int width, int height);

// Fills the background of `w` with `colour`.
void SetBackColor(QWidget* w, const QColor& colour);
// Text and background colour of a label or box.
void SetColors(QWidget* w, const QColor& text, const QColor& back);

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
