#pragma once
// Small widget helpers of the tube editor's windows: centring a window on the screen, and a
// text box that takes only characters the tables' code page can hold.

#include <QValidator>

class QWidget;
class QLineEdit;

// Places the window in the middle of its screen (a window larger than the screen gets a
// negative top or left).
void CenterForm(QWidget* window);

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
