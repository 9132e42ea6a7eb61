#pragma once
// A small widget helper of the tube editor's windows: a text box that takes only characters
// the tables' code page can hold. (Its windows are centred by CenterForm, common/ui/formhelpers.h.)

#include <QValidator>

class QWidget;
class QLineEdit;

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
