/*
 * Rejects any text with a character whose code page 1253 code is below 32; LimitToCodePage
 * installs this validator together with a length limit.
 */
#include "tubelib/tubeform.h"

#include "platform/codepage.h"

#include <QLineEdit>

QValidator::State Cp1253Validator::validate(QString& input, int&) const
{
    for (const QChar c : input)
        if (Cp1253Code(c) < 32)
            return Invalid;
    return Acceptable;
}

void LimitToCodePage(QLineEdit* box, int maxLength)
{
    box->setMaxLength(maxLength);
    box->setValidator(new Cp1253Validator(box));
}
