#pragma once
// "FrmUnits": the name of a new refrigerant and the units in which its twelve properties
// will be typed. Accepting writes "MONADES.@@@" and leaves the choice for the entry.

#include "common/ui/formbase.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct UnitsChoice {
    bool Accepted = false;
    bool Existing = false;  // rows are added to the table of a listed refrigerant
    QString Name;           // the refrigerant's name, trimmed
    QString NewFileName;    // the new table's file name (a new refrigerant)
    bool VolumesEntered = false;
};

class FrmUnits : public SunkenDialog
{
    Q_OBJECT
public:
    // `names`: the refrigerants of the list, in list order.
    FrmUnits(const QString& folder, const QStringList& names, QWidget* parent = nullptr);

    // False with a message when a unit file is missing or holds no unit.
    bool loadUnits(QString* error);
    const UnitsChoice& choice() const { return m_choice; }

    QComboBox* Cbo0 = nullptr;
    QRadioButton* Opt1 = nullptr;
    QRadioButton* Opt2 = nullptr;
    QVector<QComboBox*> Cbo;      // Cbo1 .. Cbo12 at 0 .. 11
    QVector<QLineEdit*> Text;     // Text1 .. Text12
    QPushButton* SSCommand1 = nullptr;

private:
    void chooseUnit(int k, int position);
    void acceptChoice();

    QString m_folder;
    QStringList m_names;
    bool m_loading = false;
    UnitsChoice m_choice;
};

// The text of Text1 for °F.
QString FahrenheitRuleText();
