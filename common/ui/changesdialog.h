#pragma once
// The change dialog of the two library editors ("FrmQ1"): lists the values changed in the
// shown record and asks whether to store them. It answers only through its two buttons;
// Esc and the close box do nothing. Each editor gives its own texts and places.

#include "common/ui/formbase.h"

#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The texts, places (twips) and fonts of one editor's dialog. Both share the rest: the
// colours (yellow on navy for the heading, black on yellow for the list, on a light
// background) and the 9-point "Arial" of the form.
struct ChangesDialogLooks
{
    const char* Caption = "";
    int Width = 0;
    int Height = 0;
    const char* Heading = ""; // Label1
    TwipsRect HeadingRect;
    FontSpec HeadingFont; // the list's font too
    TwipsRect ListRect;   // List1
    const char* SaveText = "";   // CmdSave
    TwipsRect SaveRect;
    const char* IgnoreText = ""; // CmdIgnore
    TwipsRect IgnoreRect;
    FontSpec ButtonFont;
};

class ChangesDialog : public SunkenDialog
{
    Q_OBJECT
public:
    ChangesDialog(const ChangesDialogLooks& looks, const QStringList& lines, QWidget* parent = nullptr);

    // "SAVEIT", "DON'T SAVEIT", or "" while no button was pressed.
    QString answer() const { return m_answer; }

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdIgnore = nullptr;

protected:
    void reject() override; // Esc and the close box do not answer
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_answer;
};

// The new side of a change line for a box: "empty" for a box left empty (the 0 it would
// read as is no value the user gave; storing it is refused), else `value`, the value as it
// will be stored.
QString ChangedValueText(const QString& boxText, const QString& value);

// Four beeps, then the dialog modally; the answer "SAVEIT" or "DON'T SAVEIT".
QString AskToStoreChanges(const ChangesDialogLooks& looks, const QStringList& lines, QWidget* parent);
