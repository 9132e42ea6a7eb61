/*
 * Sounds two beeps for every code, then, for code 1 only, shows an information box whose text
 * joins two fixed lines around a line of 82 spaces, each ending in a line break.
 */
#include "common/excelnotice.h"

#include "platform/messages.h"

#include <QString>

void ExcelMissingNotice(qint16 code)
{
    Beep();
    Beep();
    if (code != 1)
        return;
    const QString text = QStringLiteral("... Το Πρόγραμμα < Microsoft Excel >, ΔΕΝ είναι εγκατεστημένο στο Σύστημα αυτό ...\n")
                         + QString(82, QLatin1Char(' ')) + QLatin1Char('\n')
                         + QStringLiteral("         ... Μπορείτε να κάνετε Εκτύπωση, μόνο μέσω του Προγράμματος ...          \n");
    MsgBox(text, MsgInformation, QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "));
}
