#include "results/frmdres.h"

#include "project/projectstate.h"
#include "results/resultshost.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

FrmDRes::FrmDRes(QWidget* parent)
    : ResultsScreen("FrmDRes", parent)
{
    HeaderLayout l;
    l.CaptionLeft = 360;
    l.CaptionWidth = 4935;
    l.ValueLeft = 5400;
    l.UnitLeft = 7080;
    l.Row6CaptionLeft = 180;
    l.Row6CaptionWidth = 1395;
    l.Text6Left = 1620;
    l.Text6Width = 6675;
    BuildWindow(8640, 7080, QStringLiteral(" DISCHARGE Line (GENERAL DATA) "), 120, 120, 8415, 2535, l,
                QStringLiteral("REFRIGERANT :"));
    LblTotalKryon = MakeTotalsLabel(this, "LblTotalKryon", 0x00008000, 120, 2760, 8415, 255);
    LblDrop = MakeTotalsLabel(this, "LblDrop", 0x00800000, 120, 3120, 8415, 255);
    MakeGrid(900, 3480, 7035, 1035);
    LblConRec = MakeTotalsLabel(this, "LblConRec", 0x00800000, 840, 4620, 7035, 255);
    const int lefts[3] = {840, 3360, 5700}, widths[3] = {2175, 2055, 2175};
    MakeButtons(4980, 675, lefts, widths, QStringLiteral("SUCTION Line"), QStringLiteral("LIQUID Line"));
    MakeImage(1860, 5760, 4935, 915);
    MakeWaitLabel(120, 4620, 8415, 255);
    MakeBanner(120, 6720, 8415, 288);
    connect(SSCommand1, &QPushButton::clicked, this, &FrmDRes::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &FrmDRes::SSCommand2_Click);
}

bool FrmDRes::Form_Load(QString* error)
{
    ProjectState& st = TheState();
    OpeningSteps();
    results::DischargeResults r;
    if (!results::LoadDischargeResults(st, r, error))
        return false;
    ShowHeader(r.Header);
    LblTotalKryon->setText(r.TotalCharge);
    SetDGridLabels(r.Grid);
    LblDrop->setText(r.Drop);
    LblConRec->setText(r.CondRec);
    QCoreApplication::processEvents();
    if (TheResultsHost().ShowMenuForm)
        TheResultsHost().ShowMenuForm(false);
    QCoreApplication::processEvents();
    return true;
}

void FrmDRes::SSCommand1_Click()
{
    CommandSound();
    ShowSuctionScreen(this);
}

void FrmDRes::SSCommand2_Click()
{
    ChooseLiquidScreen();
}
