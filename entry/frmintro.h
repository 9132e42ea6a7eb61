#pragma once
// FrmIntro: the introductory data of a project (refrigerant, tube system, design
// temperatures, capacity unit, allowed equivalent temperature drop), entered for a new
// project (modeless) or presented and corrected (modal).

#include "entry/entrykit.h"
#include "entry/introdata.h"
#include "project/projectstate.h"

#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmIntro : public EntryDialog
{
    Q_OBJECT
public:
    // presenting: the correction of an existing project (EntryMode -1).
    FrmIntro(bool presenting, const Services& sv, QWidget* parent = nullptr);

    // False when no valid tube table was found (message 11 has been shown).
    bool hasTubeTables() const { return !m_tubes.isEmpty(); }
    bool presenting() const { return m_presenting; }

    // What the form holds now.
    IntroInput input() const;
    // The accept of either button (presenting) or of SSCmd2 (entering): the checks in
    // order, then the outcome. True when the form has closed.
    bool AcceptData();

    // The tube-system entries in list order (their table numbers).
    const QVector<TableListEntry>& tubeSystems() const { return m_tubes; }
    const QVector<TableListEntry>& refrigerants() const { return m_refrigerants; }

    QLineEdit *Text11 = nullptr, *TxtThema = nullptr, *Text1 = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    QLineEdit *Text2 = nullptr, *Text7 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QComboBox *CboKryon = nullptr, *CboPipes = nullptr, *CboUnits1 = nullptr, *CboUnits3 = nullptr;
    NumberEdit *Text8 = nullptr, *Text9 = nullptr, *Text10 = nullptr;
    QLineEdit *TxtUnits2 = nullptr, *TxtUnits4 = nullptr;
    QLabel *LblEvaT = nullptr, *LblEvaC = nullptr, *LblDropT = nullptr, *LblCapacity = nullptr;
    QPushButton *SSCmd1 = nullptr, *SSCmd2 = nullptr;
    QWidget* Image1 = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    void loadValues();
    void selectPipeNumber(int number);
    void kryonChosen();
    void pipesChosen();
    void ammoniaTest(QComboBox* running);
    void capacityUnitChosen(int index);
    void temperatureUnitChosen(int index);
    void showCapacityLine();
    void refreshFahrenheit();
    void introMessage(int code);
    void finish(bool accepted);
    // The values on the form, in one list, to tell whether the user changed any.
    QStringList shownValues() const;
    // The cancel of a new project's entry: asked first when values were changed.
    void cancelEntry();

    bool m_presenting;
    QStringList m_loadedValues;
    Services m_sv;
    bool m_loading = true;
    bool m_finished = false;
    bool m_inAmmoniaTest = false;
    bool m_activated = false;
    int m_tempUnitPos = 1;
    // The temperatures of a project stored in °F, shown in °C (the form's only scale):
    // the text each box was given and the exact value it stands for while it shows it.
    struct ShownCelsius
    {
        QString text;
        double value = 0;
    };
    std::optional<ShownCelsius> m_evapC, m_condC, m_dropC;
    QVector<TableListEntry> m_refrigerants;
    QVector<TableListEntry> m_tubes;
};

// The steps of the new-project sequence that follow an accepted entering form (the
// section editor road registers it).
void SetIntroHandOver(std::function<void()> handOver);

// Presenting and correcting (EntryMode -1), modal. False when no valid tube table exists
// (message 11 shown; the caller ends the program).
bool PresentIntroForm(QWidget* parent, const Services& sv = Services(TheState()));
// Entering a new project (EntryMode 0), modeless; the accept hands over to the
// registered next step. False when no valid tube table exists (message 11 shown).
bool EnterIntroForm(QWidget* parent, const Services& sv = Services(TheState()));
// Closes and releases an entering form that is still open (the new-project road when it
// leaves); nothing is stored.
void CloseIntroForm();
