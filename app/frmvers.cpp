/*
 * A small tool dialog shows the version text from ShellVersionText in a framed label. It centres
 * itself each time it is shown and closes on Esc. ShowVersionBox creates it on the stack and runs
 * it modally.
 */
#include "app/frmvers.h"

#include "common/ui/formhelpers.h"
#include "app/shell.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

FrmVers::FrmVers(QWidget* parent)
    : SunkenDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmVers"));
    setWindowTitle(QString());
    SetBackColor(this, BgrColor(0x0080C0FF));
    FixSizeTwips(this, 3765, 705);
    // Sizable border: the box may be stretched, never made smaller than its label.
    setMinimumSize(size());
    // The maximum is lifted after the fixed sizing, so the box can grow beyond its starting size.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    Label1 = new QLabel(QStringLiteral("< Version %1 >").arg(ShellVersionText()), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(ArialFont(12, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameShape(QFrame::Box);
    SetColors(Label1, QColor(255, 255, 0), BgrColor(0x00800000));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Label1);
}

void FrmVers::showEvent(QShowEvent* e)
{
    SunkenDialog::showEvent(e);
    // Centring comes after the base show event, so the dialog's size is already final.
    CenterFormWithOffsets(this);
}

void FrmVers::keyPressEvent(QKeyEvent* e)
{
    // Esc closes the box; other keys do nothing.
    if (e->key() == Qt::Key_Escape)
        close();
    // Every key is accepted, so none of them reaches the parent window.
    e->accept();
}

void ShowVersionBox(QWidget* parent)
{
    // exec blocks until the box is closed, and the box is destroyed when this function returns.
    FrmVers box(parent);
    box.exec();
}
