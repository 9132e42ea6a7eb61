#pragma once
// What the four results screens share: the window (a child of the main window, fixed
// border, a sunken edge), the header block of project data, the totals labels, the grid,
// the three buttons, the picture and the banner; opening, activation, navigation, the
// choice of the liquid screen and closing of all four together.

#include "common/ui/formbase.h"
#include "results/rows/resultrows.h"

#include <QPointer>
#include <QWidget>

#include <span>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class FrmSRes;
class FrmDRes;
class FrmLRes;
class FrmLRes_OldKryon;

// Colours of the screens (&H00BBGGRR).
inline constexpr quint32 kResultsYellow = 0x0000FFFF;
inline constexpr quint32 kResultsNavy = 0x00800000;
inline constexpr quint32 kResultsGreen = 0x00008000;
inline constexpr quint32 kResultsRed = 0x000000FF;

// The banner at the bottom of every screen, TxtProg(1).
inline constexpr const char* kResultsBanner =
    "< Duvalon Pro > - SOFTWARE FOR THE CALCULATION OF REFRIGERANT PIPING SYSTEM";

// Places and sizes of the header block inside SSFrame1, in twips.
struct HeaderLayout
{
    int CaptionLeft = 120;
    int CaptionWidth = 4932;
    int ValueLeft = 5160;
    int Text1Width = 2892;
    int ValueWidth = 1572;
    int UnitLeft = 6840;
    int UnitWidth = 1212;
    int Row6CaptionLeft = 120;
    int Row6CaptionWidth = 1812;
    int Text6Left = 2040;
    int Text6Width = 6012;
    bool Label5IsLabel = false; // the suction screen shows the drop in a bordered label Lbl5
};

// The window of one screen: its size and the place of SSFrame1, both in twips.
struct ScreenLayout
{
    int Width = 0;
    int Height = 0;
    const char* FrameCaption = "";
    TwipsRect Frame;
    HeaderLayout Header;
    const char* Label1 = "REFRIGERANT :";
    TwipsRect Grid; // fpSpread1
};

class ResultsScreen : public SunkenForm
{
    Q_OBJECT
public:
    // The controls every screen has (objectNames as named).
    QGroupBox* SSFrame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr; // null on the suction screen (Lbl5 there)
    QLabel* Lbl5 = nullptr;     // suction screen only
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text20 = nullptr;
    QLineEdit* Text30 = nullptr;
    QLineEdit* Text40 = nullptr;
    QLineEdit* Text50 = nullptr;
    QLabel* LblTotalKryon = nullptr;
    QLabel* LblDrop = nullptr;
    QTableWidget* fpSpread1 = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QPushButton* SSCommand2 = nullptr;
    QPushButton* SSCommand3 = nullptr;
    QLabel* LblWait = nullptr; // suction and discharge screens
    QLabel* Image1 = nullptr;
    QLineEdit* TxtProg = nullptr; // TxtProg(1)

    // The digest of the work file the screen was last filled from: a screen shown again
    // after the work file changed (results dropped or calculated anew) is filled again.
    QByteArray FilledFrom;

    // The Load event: fills the screen from the work files. False, with the message for
    // the user in *error, when a file it needs is missing or incomplete.
    virtual bool Form_Load(QString* error) = 0;
    // The Activate event: the wait label hidden, the toolbar and the menu form hidden.
    void Form_Activate();

    // Puts the header block's texts into its boxes.
    void ShowHeader(const results::HeaderBlock& h);
    // Fills the grid from a grid of rows: row count, header row, column widths, cells.
    void ShowGrid(const results::ResultsGrid& g);

protected:
    explicit ResultsScreen(const char* name, QWidget* parent = nullptr);

    // Builds the window: its size, the header block in SSFrame1 and the grid from the
    // layout, then the screen's own controls from its table (totals labels, buttons,
    // picture, banner...), taken by name into the members above.
    ControlMap BuildScreen(const ScreenLayout& layout, std::span<const ControlSpec> own);
    // Opening steps shared by every Load: caption, program folder, centring.
    void OpeningSteps();
    // The last step of every Load: the menu form hidden once the screen's events have run.
    void HideMenuFormAfterLoading();

    void closeEvent(QCloseEvent* e) override;
    // Esc closes the screens, as "Close Form & Return" does; Enter presses the button that
    // holds the focus.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The liquid choice of the suction and discharge screens' SSCommand2.
    void ChooseLiquidScreen();
    // Plays the command sound when the sound is on.
    static void CommandSound();
};

// The four screens while they are loaded (null when not).
struct ResultsScreens
{
    QPointer<FrmSRes> S;
    QPointer<FrmDRes> D;
    QPointer<FrmLRes> L;
    QPointer<FrmLRes_OldKryon> O;
};
ResultsScreens& LoadedResultsScreens();

// The menu form's command "Presentation of RESULTS" after its steps on the work file:
// shows the suction screen. False when it could not be loaded (the user was told).
bool ShowResultsScreens();
// Navigation: hides the screen `from` (when given) and shows the other one, loading it on
// its first showing and again when the work file changed since. False when it could not
// be loaded, or the work file holds no results (dropped since, say): the user was told and
// every results screen is closed.
bool ShowSuctionScreen(QWidget* from);
bool ShowDischargeScreen(QWidget* from);
bool ShowLiquidScreen(QWidget* from, bool hammer);
// Closes all four screens, brings back the toolbar panel and the menu form.
void CloseResultsScreens();
// CloseResultsScreens when a screen is loaded (results dropped, another project opened);
// nothing otherwise.
void CloseLoadedResultsScreens();
// The title and text of the message that closes the screens on a missing file.
QString ResultsMessageTitle();
