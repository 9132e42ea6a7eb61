#include "reflib/refq1.h"

#include "platform/messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

RefFrmQ1::RefFrmQ1(const QStringList& lines, QWidget* parent)
    : SunkenDialog(parent)
{
    setObjectName(QStringLiteral("FrmQ1"));
    // Fixed border, no control box: the dialog is answered by its buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Changes in Data of < current > Record !!"));
    FixSizeTwips(this, 9000, 3720);
    SetBackColor(this, BgrColor(0x00C0E0FF));
    setFont(ArialFont(9));

    Label1 = new QLabel(QStringLiteral("YOU HAVE MADE CHANGES IN FOLLOWING DATA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(ArialFont(12, true));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    SetColors(Label1, BgrColor(0x0000FFFF), BgrColor(0x00800000));
    PlaceTwips(Label1, 120, 120, 8760, 400);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(ArialFont(12, true));
    SetColors(List1, QColor(Qt::black), BgrColor(0x0000FFFF));
    List1->addItems(lines);
    PlaceTwips(List1, 120, 600, 8760, 2280);

    CmdSave = new QPushButton(QStringLiteral("\"SAVE\" ALL CHANGES"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    PlaceTwips(CmdSave, 120, 3000, 3400, 495);
    CmdIgnore = new QPushButton(QStringLiteral("\"IGNORE\" ALL CHANGES"), this);
    CmdIgnore->setObjectName(QStringLiteral("CmdIgnore"));
    PlaceTwips(CmdIgnore, 5480, 3000, 3400, 495);
    for (QPushButton* b : {CmdSave, CmdIgnore}) {
        b->setAutoDefault(false);
        b->setFont(ArialFont(9, true));
    }
    connect(CmdSave, &QPushButton::clicked, this, [this] {
        m_answer = QStringLiteral("SAVEIT");
        accept();
    });
    connect(CmdIgnore, &QPushButton::clicked, this, [this] {
        m_answer = QStringLiteral("DON'T SAVEIT");
        accept();
    });
    CenterFormWithOffsets(this);
}

void RefFrmQ1::reject()
{
}

void RefFrmQ1::closeEvent(QCloseEvent* e)
{
    if (m_answer.isEmpty())
        e->ignore();
    else
        SunkenDialog::closeEvent(e);
}

QString ShowRefChangesDialog(const QStringList& lines, QWidget* parent)
{
    RefFrmQ1 dlg(lines, parent);
    for (int i = 0; i < 4; ++i)
        Beep();
    dlg.exec();
    return dlg.answer();
}
