#pragma once
// Small pieces the data-entry forms share: fonts, places in twips, colours, the sunken
// edge, the key filter of the number boxes, the four beeps before a message and the
// current-file box that the main program lends them.

#include <QDialog>
#include <QFont>
#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// "MS Sans Serif" of the forms (DejaVu Sans).
QFont EntryFont(double points, bool bold = false);
// Places `w` at left, top with width and height, all in twips.
void EntryPlace(QWidget* w, int left, int top, int width, int height);
// Fixes the client size of `w` in twips.
void EntryFixSize(QWidget* w, int width, int height);
// Text and background colour of a label or box.
void EntryColors(QWidget* w, const QColor& text, const QColor& back);
// Centres a data-entry form below the main window's toolbar panel.
void EntryCenter(QWidget* form);

// A locked box that shows a fixed caption, centred, one line high.
QLineEdit* EntryCaptionBox(QWidget* parent, const char* name, const QString& text);
// A value box, one line high, centred text.
QLineEdit* EntryValueBox(QWidget* parent, const char* name);

// Two beeps, then BeepTwice.
void FourBeeps();

// Which characters a number box takes: always the digits and Backspace; with the minus
// sign and the program's decimal character when asked. Enter is dropped when told,
// otherwise it passes on to the form (its default button). Keys that type no character
// (arrows, Delete, Tab) pass.
class NumberKeyFilter : public QObject
{
public:
    NumberKeyFilter(QObject* parent, bool minus, bool decimal, bool dropEnter);
    // Installs a filter on `box`; the filter belongs to the box.
    static void install(QLineEdit* box, bool minus, bool decimal, bool dropEnter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_minus;
    bool m_decimal;
    bool m_dropEnter;
};

// Selects the whole text of a box each time it takes the focus.
void SelectTextOnFocus(QLineEdit* box);

// Calls `handler` on a double click of `w`.
void OnDoubleClick(QWidget* w, std::function<void()> handler);

// A data-entry dialog: sunken edge around its client area, redrawn when resized; a double
// click on its background shows the version box.
class EntryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EntryDialog(QWidget* parent, Qt::WindowFlags flags);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// The current file's box (ShowCurrentFileData of the main program); the main program
// registers it. Nothing when none is registered.
void SetCurrentFileDataHandler(std::function<void()> handler);
void ShowCurrentFileDataFromEntry();

// The picture whose double click shows the current file's data.
QWidget* CurrentFilePicture(QWidget* parent, const char* name);
