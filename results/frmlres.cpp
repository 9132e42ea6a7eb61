#include "results/frmlres.h"

#include "project/projectstate.h"
#include "platform/ui/twips.h"
#include "results/resultshost.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

FrmLRes::FrmLRes(QWidget* parent)
    : ResultsScreen("FrmLRes", parent)
{
    HeaderLayout l;
    l.Row6CaptionLeft = 60;
    l.Row6CaptionWidth = 1395;
    l.Text6Left = 1560;
    l.Text6Width = 6495;
    BuildWindow(10470, 9900, QStringLiteral(" LIQUID LINES  (GENERAL DATA) "), 1140, 120, 8175, 2595, l,
                QStringLiteral("REFRIGERANT :"));
    SSFrame2 = new QGroupBox(this);
    SSFrame2->setObjectName(QStringLiteral("SSFrame2"));
    SSFrame2->setGeometry(TwipsToPixelsX(2040, this), TwipsToPixelsY(2760, this), TwipsToPixelsX(6435, this),
                          TwipsToPixelsY(1275, this));
    LblTotalKryon = MakeTotalsLabel(SSFrame2, "LblTotalKryon", 0x00800000, 120, 180, 6195, 255);
    LblDrop = MakeTotalsLabel(SSFrame2, "LblDrop", 0x00800000, 120, 540, 6195, 255);
    LblSub = MakeTotalsLabel(SSFrame2, "LblSub", 0x00800000, 120, 900, 6195, 255);
    MakeGrid(180, 4140, 10155, 3555);
    const int lefts[3] = {180, 4140, 8160}, widths[3] = {2175, 2175, 2175};
    MakeButtons(7800, 675, lefts, widths, QStringLiteral("Suction Line"), QStringLiteral("Discharge Line"));
    MakeImage(2580, 8580, 5295, 915);
    MakeBanner(120, 9540, 10215, 288);
    connect(SSCommand1, &QPushButton::clicked, this, [this] {
        CommandSound();
        ShowSuctionScreen(this);
    });
    connect(SSCommand2, &QPushButton::clicked, this, [this] {
        CommandSound();
        ShowDischargeScreen(this);
    });
}

bool FrmLRes::Form_Load(QString* error)
{
    ProjectState& st = TheState();
    OpeningSteps();
    results::LiquidResults r;
    if (!results::LoadHammerLiquidResults(st, r, error))
        return false;
    ShowHeader(r.Header);
    // A unit code outside the lists leaves a totals label as it was.
    LblTotalKryon->setText(r.TotalCharge);
    if (!r.Drop.isEmpty())
        LblDrop->setText(r.Drop);
    if (!r.Subcooling.isEmpty())
        LblSub->setText(r.Subcooling);
    SetLGridLabels(r.Grid);
    QCoreApplication::processEvents();
    if (TheResultsHost().ShowMenuForm)
        TheResultsHost().ShowMenuForm(false);
    QCoreApplication::processEvents();
    return true;
}
