#pragma once
// Small widget helpers of the tube editor's windows: placing a control in twips, centring a
// window on the screen, the sunken edge of the client area, and a text box that takes only
// characters the tables' code page can hold.

#include <QValidator>

class QWidget;
class QLineEdit;

// Sets the geometry of `w` from a rectangle in twips (left, top, width, height).
void PlaceTwips(QWidget* w, double left, double top, double width, double height);

// Places the window in the middle of its screen (a window larger than the screen gets a
// negative top or left).
void CenterForm(QWidget* window);

// Draws a sunken three-dimensional edge around the client area of `w` (from paintEvent).
void DrawSunkenEdge(QWidget* w);

// Refuses every character that code page 1253 cannot hold, and more than `maxLength` characters.
class Cp1253Validator : public QValidator
{
public:
    explicit Cp1253Validator(QObject* parent = nullptr)
        : QValidator(parent)
    {
    }
    State validate(QString& input, int& pos) const override;
};

// Gives the box a code page 1253 validator and a maximum length.
void LimitToCodePage(QLineEdit* box, int maxLength);
