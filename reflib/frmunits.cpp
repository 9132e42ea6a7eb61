/*
 * The dialog where the user names the refrigerant to be entered and picks, for each of twelve
 * properties, a unit from that property's unit file, with its factor in a box beside it. The
 * constructor builds the rows with "1" in every factor box, and loadUnits then fills each unit
 * list from its file. Choosing a unit writes its factor into its own box and into those of its
 * group. acceptChoice checks the name and every factor, decides between a listed table and a new
 * file, writes the units work file and keeps the result in m_choice; m_loading keeps list changes
 * made by code from being treated as choices.
 */
#include "reflib/frmunits.h"

#include "common/ui/formhelpers.h"
#include "common/helpers.h"
#include "common/showntables.h"
#include "platform/messages.h"
#include "reflib/refunits.h"
#include "reflib/reftables.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

// acceptChoice takes this exact text as temperature code 2, and chooseUnit writes it for a factor
// of 2, so the two must stay alike.
QString FahrenheitRuleText()
{
    return QStringLiteral("(°F-32) x 5/9");
}

namespace {

// Property captions in box order: property k takes entry k - 1.
const char* const kLabels[12] = {
    "Temperature of Refrigerant  ..........................",
    "Absolute Pressure of Refrigerant ...................",
    "Manometric Pressure of Refrigerant ...................",
    "Specific Volume of Liquid Refrigerant ...................",
    "Specific Volume of Vapour Refrigerant ...................",
    "Density of Liquid Refrigerant .........................",
    "Density of Vapour Refrigerant .......................",
    "Enthalpy of Liquid Refrigerant .......................",
    "Enthalpy of Vapour Refrigerant .....................",
    "Latent Enthalpy of Refrigerant .....................",
    "Specific Entropy of Liquid Refrigerant ...................",
    "Specific Entropy of Vapour Refrigerant ...................",
};

void beepTwice()
{
    Beep();
    Beep();
}

} // namespace

// Builds every control in twips; loadUnits must still run before the unit lists hold anything.
FrmUnits::FrmUnits(const QString& folder, const QStringList& names, QWidget* parent)
    : SunkenDialog(parent)
    , m_folder(folder)
    , m_names(names)
{
    setObjectName(QStringLiteral("FrmUnits"));
    SetTitleBar(this, TitleBar::CloseBox);
    setWindowTitle(QStringLiteral("Preferred Units of Data for the Thermodynamic Properties of the Refrigerant to be Entered"));
    FixSizeTwips(this, 11400, 7560);
    setFont(ArialFont(9));

    auto* nameLabel = new QLabel(QStringLiteral("Refrigerant's Name to be Entered in Refrigerants Library : "), this);
    nameLabel->setFont(ArialFont(9, true));
    PlaceTwips(nameLabel, 240, 240, 5300, 300);
    Cbo0 = new QComboBox(this);
    Cbo0->setObjectName(QStringLiteral("Cbo0"));
    Cbo0->setEditable(true);
    Cbo0->setInsertPolicy(QComboBox::NoInsert);
    // Names longer than 7 characters are cut here, which is also the length acceptChoice compares
    // against the listed names.
    Cbo0->lineEdit()->setMaxLength(7); // a refrigerant's name as its table keeps it
    Cbo0->setFont(ArialFont(9, true));
    PlaceTwips(Cbo0, 5600, 200, 1600, 330);
    Opt1 = new QRadioButton(QStringLiteral("Enter Special Volumes"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    PlaceTwips(Opt1, 7500, 120, 3600, 270);
    Opt2 = new QRadioButton(QStringLiteral("Enter Densities"), this);
    Opt2->setObjectName(QStringLiteral("Opt2"));
    PlaceTwips(Opt2, 7500, 420, 3600, 270);

    // Rows are 480 twips apart from 960, so property 12 sits at 960 + 11 × 480 = 6240, above the
    // button at 6840.
    for (int k = 1; k <= 12; ++k) {
        const int top = 960 + (k - 1) * 480;
        auto* l = new QLabel(QString::fromUtf8(kLabels[k - 1]), this);
        l->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        PlaceTwips(l, 240, top + 40, 4200, 300);
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("Cbo%1").arg(k));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        PlaceTwips(c, 4500, top, 2000, 330);
        auto* eq = new QLabel(QStringLiteral("Equivalent to :"), this);
        PlaceTwips(eq, 6600, top + 40, 1300, 300);
        // The factors are numbers: their boxes take "," and "." alike as the decimal point. The
        // temperature's box holds a unit code or the °F rule.
        QLineEdit* t = nullptr;
        // The temperature box stays a plain edit because it must also hold the °F rule text, which
        // no number box would read.
        if (k == 1) {
            t = new QLineEdit(this);
        } else {
            auto* factor = new NumberEdit(NumberRules{.allowDecimal = true}, this);
            factor->setBoxName(UnitPropertyName(k));
            t = factor;
        }
        t->setObjectName(QStringLiteral("Text%1").arg(k));
        PlaceTwips(t, 7900, top, 1700, 330);
        auto* u = new QLabel(UnitTableLabel(k), this);
        PlaceTwips(u, 9700, top + 40, 1500, 300);
        Cbo << c;
        Text << t;
        // activated fires only on the user's own choice, so the setCurrentIndex calls in
        // chooseUnit and loadUnits do not call chooseUnit again.
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, k](int pos) { chooseUnit(k, pos); });
    }
    SSCommand1 = new QPushButton(QStringLiteral("Accept Name, Units and Equivalences"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setAutoDefault(false);
    SSCommand1->setFont(ArialFont(9, true));
    PlaceTwips(SSCommand1, 3600, 6840, 4200, 480);
    connect(SSCommand1, &QPushButton::clicked, this, &FrmUnits::acceptChoice);

    // Load: densities by default, the names of the list, "1" in every box.
    m_loading = true;
    Opt2->setChecked(true);
    Cbo0->addItems(names);
    // The name starts empty, so acceptChoice refuses until a name is typed or chosen.
    Cbo0->setCurrentIndex(-1);
    Cbo0->setEditText(QString());
    for (QLineEdit* t : Text)
        t->setText(QStringLiteral("1"));
    m_loading = false;
    CenterForm(this);
}

// Reads the twelve unit files in order and stops at the first that fails, returning false with the
// error ReadUnitFile gave; the lists before it are already refilled. Each list selects its first
// unit, but the factor boxes keep their "1".
bool FrmUnits::loadUnits(QString* error)
{
    // The entry's units file as the form finds it, which its acceptance may write over.
    NoteTableShown(QDir(m_folder).filePath(UnitsWorkFileName()));
    m_loading = true;
    for (int k = 1; k <= 12; ++k) {
        QVector<UnitRecord> units;
        if (!ReadUnitFile(QDir(m_folder).filePath(UnitFileOfProperty(k)), units, error)) {
            m_loading = false;
            return false;
        }
        QComboBox* c = Cbo[k - 1];
        c->clear();
        for (const UnitRecord& u : units)
            c->addItem(u.UnitLabel);
        c->setCurrentIndex(0);
    }
    m_loading = false;
    return true;
}

// Reads the property's unit file again on every choice, so `position` indexes the file's rows,
// which loadUnits added to the list in the same order.
void FrmUnits::chooseUnit(int k, int position)
{
    if (m_loading)
        return;
    QVector<UnitRecord> units;
    QString error;
    // A readable file with a position outside it leaves the error empty and returns without a
    // message.
    if (!ReadUnitFile(QDir(m_folder).filePath(UnitFileOfProperty(k)), units, &error) || position < 0 ||
        position >= units.size()) {
        if (!error.isEmpty())
            MsgBox(error, MsgExclamation, windowTitle());
        return;
    }
    const float factor = units[position].UnitFactor;
    QString text;
    // For temperature a factor of 1 shows "1" (°C) and 2 shows the °F rule; any other factor
    // leaves the box text as it is.
    if (k == 1) {
        if (factor == 1.0f)
            text = QStringLiteral("1");
        else if (factor == 2.0f)
            text = FahrenheitRuleText();
        else
            text = Text[0]->text();
    } else {
        text = NumberToText(factor);
    }
    Text[k - 1]->setText(text);
    beepTwice();
    // Every other property in the group is moved to the same position and given the same text,
    // with two more beeps for each whose choice changed. For example, a group of three whose other
    // members both stood elsewhere gives six beeps in all.
    for (int j : UnitGroupOf(k)) {
        if (j == k)
            continue;
        QComboBox* c = Cbo[j - 1];
        if (c->currentIndex() != position)
            beepTwice();
        c->setCurrentIndex(position);
        Text[j - 1]->setText(text);
    }
}

void FrmUnits::acceptChoice()
{
    // The untrimmed text is kept for findText, so a name typed with trailing spaces does not match
    // the listed item it would trim to.
    const QString typed = Cbo0->currentText();
    if (typed.trimmed().isEmpty()) {
        beepTwice();
        MsgBox(QStringLiteral("\"Refrigerant's Name to be Entered in Refrigerants Library\" is empty: type the name "
                              "of the new refrigerant, or choose a listed one to add rows to its table. Nothing was "
                              "accepted."),
               MsgExclamation, windowTitle());
        FocusRefusedBox(Cbo0);
        return;
    }
    // The factors: the temperature's unit code is 1 (°C) or 2 (°F); every other factor a
    // positive number (a factor of 0 would store every value of its property as 0).
    QVector<float> factors;
    QStringList labels;
    for (int k = 1; k <= 12; ++k) {
        const QString t = Text[k - 1]->text().trimmed();
        if (t.isEmpty()) {
            MsgBox(QStringLiteral("The factor of \"%1\" is empty.").arg(UnitPropertyName(k)), MsgExclamation,
                   windowTitle());
            Text[k - 1]->setFocus();
            return;
        }
        double f = 0;
        // The rule text is matched before any number reading; a typed "2" also reads as code 2.
        if (k == 1 && t == FahrenheitRuleText())
            f = 2.0;
        else if (const TypedNumber typed = ReadTypedNumber(t); typed.reading == TypedReading::Ambiguous) {
            MsgBox(QStringLiteral("The factor of \"%1\" holds \"%2\", which reads two ways: %3\n\nNothing was "
                                  "accepted.")
                       .arg(UnitPropertyName(k), t, TwoReadingsText(typed)),
                   MsgExclamation, windowTitle());
            FocusRefusedBox(Text[k - 1]);
            return;
        } else if (!ReadNumberText(t, f) && k != 1) {
            // Read as every number box reads: "4,1868" and "4.1868" are one factor, "1,2,3" none.
            MsgBox(QStringLiteral("The factor of \"%1\" holds \"%2\", which is not a number.\n\nType it as the "
                                  "boxes show numbers (%3). Nothing was accepted.")
                       .arg(UnitPropertyName(k), t, NumberToText(4.1868)),
                   MsgExclamation, windowTitle());
            FocusRefusedBox(Text[k - 1]);
            return;
        }
        // A temperature text that is no number skips the not-a-number message and is refused here
        // as a code other than 1 or 2.
        if (k == 1 && f != 1.0 && f != 2.0) {
            MsgBox(QStringLiteral("The temperature is entered in °C (code 1) or in °F (code 2, \"%1\") only.")
                       .arg(FahrenheitRuleText()),
                   MsgExclamation, windowTitle());
            Text[0]->setFocus();
            return;
        }
        // !(f > 0) also refuses NaN, and the float test refuses numbers that overflow a float,
        // e.g. 1e39 reads as a double but becomes infinite as a float.
        if (!(f > 0) || !std::isfinite(float(f))) {
            MsgBox(QStringLiteral("The factor of \"%1\" must be a number above 0.").arg(UnitPropertyName(k)),
                   MsgExclamation, windowTitle());
            Text[k - 1]->setFocus();
            return;
        }
        factors << float(f);
        labels << Cbo[k - 1]->currentText();
    }

    UnitsChoice c;
    c.Name = typed.trimmed();
    // Existing is set straight away only when the text is the listed item currently selected.
    // Otherwise the name is cut to 7 characters and trimmed, and a match with the list asks
    // whether to add rows to that table, storing the cut name.
    const int listed = Cbo0->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (listed >= 0 && listed == Cbo0->currentIndex()) {
        c.Existing = true;
    } else {
        // The name as the table stores it (7 characters); a second table of a listed name
        // would never be found by the main program, which takes the first.
        const QString stored = c.Name.left(7).trimmed();
        if (m_names.contains(stored)) {
            const int a = MsgBox(QStringLiteral("A refrigerant named < %1 > is in the library already, and the main program "
                                                "would never find a second table of that name.\n\n"
                                                "Add the new rows at the end of its table ?")
                                     .arg(stored),
                                 MsgQuestion | MsgYesNo, windowTitle());
            if (a != AnswerYes) {
                Cbo0->setFocus();
                return;
            }
            c.Existing = true;
            c.Name = stored;
        } else {
            // The new file's name is worked out from the folder and the count of listed names; an
            // empty result means no table number is free.
            c.NewFileName = NewRefFileName(m_folder, m_names.size());
            if (c.NewFileName.isEmpty()) {
                MsgBox(QStringLiteral("No table number from 0001 to 9999 is free: a new refrigerant cannot be added."),
                       MsgExclamation, windowTitle());
                return;
            }
        }
    }
    // Opt1 chooses specific volumes; otherwise densities are entered.
    c.VolumesEntered = Opt1->isChecked();
    QString error;
    const QString work = QDir(m_folder).filePath(UnitsWorkFileName());
    if (!WriteUnitsWorkFile(work, labels, factors, &error)) {
        MsgBox(error, MsgExclamation, windowTitle());
        // Another copy's file: the form holds nothing of it, so the next acceptance, which
        // the message asks for, writes over the file as it is now.
        if (TableChangedSinceShown(work))
            NoteTableShown(work);
        return;
    }
    // Accepted is set and the dialog closed only after the work file is written, so a failed write
    // leaves m_choice as it was.
    c.Accepted = true;
    m_choice = c;
    accept();
}
