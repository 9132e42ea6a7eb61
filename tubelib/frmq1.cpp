#include "tubelib/frmq1.h"

#include "platform/messages.h"
#include "tubelib/tubeform.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

FrmQ1::FrmQ1(const QStringList& lines, QWidget* parent)
    : SunkenDialog(parent)
{
    setObjectName(QStringLiteral("FrmQ1"));
    // Fixed border, no control box: the dialog is closed by its buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Data Changes in \"Current\" Record !!"));
    setFixedSize(TwipsToPixelsX(8400, this), TwipsToPixelsY(3600, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0xC0)); // &H00C0E0FF&
    setPalette(pal);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(9);
    setFont(f);
    QFont big = f;
    big.setPointSizeF(11.25);
    big.setBold(true);

    Label1 = new QLabel(QStringLiteral("YOU HAVE MADE THE FOLLOWING CHANGES IN DATA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(big);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setStyleSheet(QStringLiteral("QLabel { color: #FFFF00; background: #000080; }"));
    PlaceTwips(Label1, 120, 120, 8160, 375);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(big);
    List1->setStyleSheet(QStringLiteral("QListWidget { color: black; background: #FFFF00; }"));
    List1->addItems(lines);
    PlaceTwips(List1, 120, 600, 8160, 2160);

    CmdSave = new QPushButton(QStringLiteral("\"SAVE\" CHANGES"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    PlaceTwips(CmdSave, 120, 2880, 3000, 495);
    CmdIgnore = new QPushButton(QStringLiteral("\"IGNORE\" CHANGES"), this);
    CmdIgnore->setObjectName(QStringLiteral("CmdIgnore"));
    PlaceTwips(CmdIgnore, 5280, 2880, 3000, 495);
    for (QPushButton* b : {CmdSave, CmdIgnore}) {
        b->setAutoDefault(false);
        b->setFont(big);
    }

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

void FrmQ1::reject()
{
}

void FrmQ1::closeEvent(QCloseEvent* e)
{
    if (m_answer.isEmpty())
        e->ignore();
    else
        SunkenDialog::closeEvent(e);
}

QString ShowChangesDialog(const QStringList& lines, QWidget* parent)
{
    FrmQ1 dlg(lines, parent);
    for (int i = 0; i < 4; ++i)
        Beep();
    dlg.exec();
    return dlg.answer();
}
