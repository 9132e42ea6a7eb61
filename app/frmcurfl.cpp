/*
 * Builds a fixed-size, read-only box showing the open project's folder, file name, date and time
 * from the project state, each value beside a caption box in the same colours. MakeBox makes every
 * box the same way: centred, unwrapped, without scroll bars, one row high and placed in twips.
 * Showing and closing the box play the command sound when SoundOn is -1, and Esc is swallowed so
 * only the close box ends it. ShowCurrentFileData opens the box modally over the active window,
 * but only when a project file name is set and CheckFileExists reports -1 for the work file.
 */
#include "app/frmcurfl.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "app/shell.h"
#include "project/projectstate.h"
#include "project/workfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QTextEdit* MakeBox(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                   const QColor& back, const QColor& fore)
{
    auto* box = new QTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFont(SansSerifFont(8.25, true));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->document()->setDocumentMargin(1);
    box->setPlainText(text);
    // Selecting the whole document and merging a centred block format centres every line of the
    // text, not only the block under the cursor.
    QTextCursor c(box->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(f);
    SetColors(box, fore, back);
    // Every box is 285 twips high, so each caption and its value form one row.
    PlaceTwips(box, left, top, width, 285);
    return box;
}

void CommandSoundWhenOn(const ProjectState& st)
{
    // Only -1 counts as sound on; any other value keeps the box silent.
    if (st.SoundOn == -1)
        PlayCommandSound();
}

} // namespace

FrmCurFL::FrmCurFL(QWidget* parent) : FrmCurFL(ProgramServices(), parent) {}

FrmCurFL::FrmCurFL(const Services& sv, QWidget* parent)
    : SunkenDialog(parent, TitleBarFlags(TitleBar::CloseBox)),
      m_sv(sv)
{
    setObjectName(QStringLiteral("FrmCurFL"));
    setWindowTitle(QStringLiteral("Current File Data"));
    FixSizeTwips(this, 7950, 1275);

    const ProjectState& st = m_sv.state();
    const QColor darkBlue(0, 0, 128), green(0, 128, 0), yellow(255, 255, 0), black(0, 0, 0);
    Text3 = MakeBox(this, "Text3", QStringLiteral("File Path\n"), 120, 120, 1935, darkBlue, yellow);
    Text4 = MakeBox(this, "Text4", st.ProjectFolder.trimmed(), 2040, 120, 5775, darkBlue, yellow);
    Text1 = MakeBox(this, "Text1", QStringLiteral("File Name\n"), 120, 480, 1935, green, yellow);
    Text2 = MakeBox(this, "Text2", st.ProjectFileName.trimmed(), 2040, 480, 5775, green, yellow);
    Text5 = MakeBox(this, "Text5", QStringLiteral("File Date\n"), 120, 840, 1935, yellow, black);
    // The date and time share the third row: the date box is 1575 twips wide, leaving room for the
    // time caption at 4920 and its value at 6360.
    Text6 = MakeBox(this, "Text6", st.ProjectFileDate.trimmed(), 2040, 840, 1575, yellow, black);
    Text7 = MakeBox(this, "Text7", QStringLiteral("File Time\n"), 4920, 840, 1455, yellow, black);
    Text8 = MakeBox(this, "Text8", st.ProjectFileTime.trimmed(), 6360, 840, 1455, yellow, black);
}

void FrmCurFL::showEvent(QShowEvent* e)
{
    SunkenDialog::showEvent(e);
    // This runs after the base show event, so the box is placed again each time it appears.
    CenterFormWithOffsets(this);
    CommandSoundWhenOn(m_sv.state());
}

void FrmCurFL::closeEvent(QCloseEvent* e)
{
    CommandSoundWhenOn(m_sv.state());
    SunkenDialog::closeEvent(e);
}

void FrmCurFL::keyPressEvent(QKeyEvent* e)
{
    // The close box is the only way out: Esc does not close the box.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    SunkenDialog::keyPressEvent(e);
}

void ShowCurrentFileData()
{
    const Services& sv = ProgramServices();
    // With no project file name there is nothing to show, so no box opens.
    if (sv.state().ProjectFileName.isEmpty())
        return;
    if (CheckFileExists(WorkFilePath()) != -1)
        return;
    // The box lives on the stack: exec blocks until the close box is used, and the box is
    // destroyed on return.
    FrmCurFL box(sv, QApplication::activeWindow());
    box.exec();
}
