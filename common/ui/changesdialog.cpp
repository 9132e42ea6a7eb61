/*
 * Builds the "store the changes?" dialog from a control table, using the texts, places and fonts
 * one editor passes in. Each of the two buttons sets m_answer and accepts. reject does nothing,
 * and closeEvent refuses to close while m_answer is empty, so a button is the only way out.
 * AskToStoreChanges beeps four times, runs the dialog modally and returns its answer.
 */
#include "common/ui/changesdialog.h"

#include "common/ui/formhelpers.h"
#include "platform/messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Colours in BgrColor's 0x00BBGGRR layout: red in the low byte, blue in the third byte.
constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kNavy = 0x00800000;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kFormBack = 0x00C0E0FF;

} // namespace

ChangesDialog::ChangesDialog(const ChangesDialogLooks& looks, const QStringList& lines, QWidget* parent)
    : SunkenDialog(parent)
{
    setObjectName(QStringLiteral("FrmQ1"));
    // Fixed border, no control box: the dialog is answered by its buttons only.
    SetTitleBar(this, TitleBar::NoControlBox);
    setWindowTitle(QString::fromUtf8(looks.Caption));
    FixSizeTwips(this, looks.Width, looks.Height);
    SetBackColor(this, BgrColor(kFormBack));
    setFont(ArialFont(9));

    // The list has no font of its own in looks: it reuses the heading's font.
    const ControlSpec controls[] = {
        {"Label1", ControlKind::Label, looks.Heading, looks.HeadingRect, looks.HeadingFont, kYellow, kNavy, nullptr,
         Qt::AlignCenter, BoxFrame},
        {"List1", ControlKind::List, "", looks.ListRect, looks.HeadingFont, kBlack, kYellow},
        {"CmdSave", ControlKind::Button, looks.SaveText, looks.SaveRect, looks.ButtonFont},
        {"CmdIgnore", ControlKind::Button, looks.IgnoreText, looks.IgnoreRect, looks.ButtonFont},
    };
    const ControlMap map = BuildControls(this, controls);
    TakeControl(map, Label1, "Label1");
    TakeControl(map, List1, "List1");
    TakeControl(map, CmdSave, "CmdSave");
    TakeControl(map, CmdIgnore, "CmdIgnore");
    // The lines show in the order given.
    List1->addItems(lines);

    connect(CmdSave, &QPushButton::clicked, this, [this] {
        m_answer = QStringLiteral("SAVEIT");
        accept();
    });
    connect(CmdIgnore, &QPushButton::clicked, this, [this] {
        m_answer = QStringLiteral("DON'T SAVEIT");
        accept();
    });
    CenterForm(this);
}

// Left empty so that Esc, which reaches reject, neither closes the dialog nor sets an answer.
void ChangesDialog::reject()
{
}

void ChangesDialog::closeEvent(QCloseEvent* e)
{
    // A close request that comes before any button was pressed is ignored.
    if (m_answer.isEmpty())
        e->ignore();
    else
        SunkenDialog::closeEvent(e);
}

QString ChangedValueText(const QString& boxText, const QString& value)
{
    // Text that is only blanks counts as empty.
    return boxText.trimmed().isEmpty() ? QStringLiteral("empty") : value;
}

QString AskToStoreChanges(const ChangesDialogLooks& looks, const QStringList& lines, QWidget* parent)
{
    ChangesDialog dlg(looks, lines, parent);
    for (int i = 0; i < 4; ++i)
        Beep();
    dlg.exec();
    return dlg.answer();
}
