#include "results/frmlres_oldkryon.h"

#include "project/projectstate.h"
#include "results/resultshost.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

FrmLRes_OldKryon::FrmLRes_OldKryon(QWidget* parent)
    : ResultsScreen("FrmLRes_OldKryon", parent)
{
    HeaderLayout l; // captions at 120, 4932 wide; values at 5160; units at 6840
    l.Row6CaptionLeft = 120;
    l.Row6CaptionWidth = 1812;
    l.Text6Left = 2040;
    l.Text6Width = 6012;
    BuildWindow(8505, 8745, QStringLiteral(" LIQUID LINES  (GENERAL DATA) "), 180, 120, 8175, 2535, l,
                QStringLiteral("REFRIGERANT :"));
    LblTotalKryon = MakeTotalsLabel(this, "LblTotalKryon", 0x00008000, 120, 2760, 8295, 255);
    LblDrop = MakeTotalsLabel(this, "LblDrop", 0x00800000, 120, 3120, 8295, 255);
    LblSub = MakeTotalsLabel(this, "LblSub", 0x00008000, 120, 3480, 8295, 255);
    MakeGrid(720, 3840, 7095, 2655);
    const int lefts[3] = {720, 3180, 5640}, widths[3] = {2175, 2175, 2175};
    MakeButtons(6600, 735, lefts, widths, QStringLiteral("Suction Line"), QStringLiteral("Discharge Line"));
    MakeImage(1680, 7440, 5295, 915);
    MakeBanner(180, 8400, 8295, 288);
    connect(SSCommand1, &QPushButton::clicked, this, [this] {
        CommandSound();
        ShowSuctionScreen(this);
    });
    connect(SSCommand2, &QPushButton::clicked, this, [this] {
        CommandSound();
        ShowDischargeScreen(this);
    });
}

bool FrmLRes_OldKryon::Form_Load(QString* error)
{
    ProjectState& st = TheState();
    OpeningSteps();
    results::LiquidResults r;
    if (!results::LoadOldLiquidResults(st, r, error))
        return false;
    ShowHeader(r.Header);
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
