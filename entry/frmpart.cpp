#include "entry/frmpart.h"

#include "common/ui/formhelpers.h"
#include "entry/entryformkit.h"
#include "entry/introdata.h"
#include "platform/messages.h"
#include "project/projectstate.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "common/helpers.h"

namespace {

QLabel* RowLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(EntryFont(8.25, true));
    l->setWordWrap(true);
    return l;
}

} // namespace

FrmPart::FrmPart(bool viewOnly, const Services& sv, QWidget* parent)
    : EntryDialog(parent, TitleBarFlags(TitleBar::CloseBox)),
      m_viewOnly(viewOnly), m_sv(sv)
{
    setObjectName(QStringLiteral("FrmPart"));
    setWindowTitle(QStringLiteral("Data for System Capacity under < Partial Load > Conditions ..."));
    FixSizeTwips(this, 8640, 3480);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    PlaceTwips(Frame1, 120, 60, 8400, 2400);
    Label1 = RowLabel(Frame1, "Label1", QStringLiteral("Minimum (estimated) System Capacity under < Partial Load > conditions"));
    Label2 = RowLabel(Frame1, "Label2", QStringLiteral("Refrigerant's Evaporating Temperature, under < Partial Load > conditions"));
    Label3 = RowLabel(Frame1, "Label3", QStringLiteral("Refrigerant's Condensing Temperature, under < Partial Load > conditions"));
    // The capacity takes a decimal part; the temperatures also a minus sign (evaporating
    // temperatures are mostly below zero).
    Text1 = EntryNumberBox(Frame1, "Text1", false, true);
    Text2 = EntryNumberBox(Frame1, "Text2", true, true);
    Text3 = EntryNumberBox(Frame1, "Text3", true, true);
    Text1->setBoxName(Label1->text());
    Text2->setBoxName(Label2->text());
    Text3->setBoxName(Label3->text());
    Text4 = EntryCaptionBox(Frame1, "Text4", QString());
    Text5 = EntryCaptionBox(Frame1, "Text5", QString());
    Text6 = EntryCaptionBox(Frame1, "Text6", QString());
    const int tops[] = {180, 900, 1620};
    QLabel* labels[] = {Label1, Label2, Label3};
    QLineEdit* values[] = {Text1, Text2, Text3};
    QLineEdit* units[] = {Text4, Text5, Text6};
    for (int i = 0; i < 3; ++i) {
        PlaceTwips(labels[i], 120, tops[i], 5040, 600);
        PlaceTwips(values[i], 5280, tops[i] + 135, 1440, 330);
        PlaceTwips(units[i], 6840, tops[i] + 135, 1380, 330);
        SetColors(units[i], QColor(0, 0, 128), QColor(192, 192, 192));
    }

    SSCommand1 = new QPushButton(QStringLiteral("Accept Data"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setFont(EntryFont(9.75, true));
    SSCommand1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SSCommand1->setIconSize(QSize(24, 24));
    SetColors(SSCommand1, QColor(0, 128, 0), palette().color(QPalette::Button));
    SSCommand1->setAutoDefault(false);
    PlaceTwips(SSCommand1, 3000, 2580, 2640, 720);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { AcceptData(); });
    // Enter moves from box to box; from the last one it accepts the data. Shown only to be
    // read, the form's one button closes it, and Enter presses it wherever the focus is.
    if (m_viewOnly) {
        SSCommand1->setAutoDefault(true);
        SSCommand1->setDefault(true);
    } else {
        SetEnterAcceptButton(this, SSCommand1);
    }

    // The offered values are to be confirmed or replaced: a box reached by the focus has its
    // whole value selected, so what is typed replaces it rather than joining the suggestion.
    AttachFormTraits(this, m_viewOnly ? FormTrait::VersionBoxOnDoubleClick
                                      : FormTrait::VersionBoxOnDoubleClick | FormTrait::SelectAllOnFocus);

    const ProjectState& st = TheState();
    Text4->setText(CapacityUnitText(st.CapacityUnit));
    Text5->setText(TemperatureUnitText(st.EvapTempUnit));
    Text6->setText(TemperatureUnitText(st.CondTempUnit));
    // A project that holds a point (a correction, the walk after an insertion or a deletion)
    // is offered that point; the suggestions are for a project without one (a capacity of
    // 0), or with one the capacities now refuse (larger than their new total).
    m_held = PartialValues{st.PartialCapacity, st.PartialEvapTemp, st.PartialCondTemp};
    m_heldRefused = m_held.capacity != 0 && CheckPartialLoad(st, m_held) != 0;
    m_hadPoint = m_held.capacity != 0 && !m_heldRefused;
    const PartialValues shown = m_viewOnly || m_hadPoint ? m_held : PartialSuggestions(st);
    // Each box reads back as the value offered while it shows it: a capacity of more digits
    // than the box shows is stored as offered, not as its rounded text.
    Text1->showValue(shown.capacity, PartialValueText(shown.capacity));
    Text2->showValue(shown.evap, PartialValueText(shown.evap));
    Text3->showValue(shown.cond, PartialValueText(shown.cond));
    m_offered = {Text1->text(), Text2->text(), Text3->text()};
    if (m_viewOnly) {
        // Shown, not edited: the boxes take neither the focus nor typing and look so, and
        // the button only closes.
        for (QLineEdit* box : std::initializer_list<QLineEdit*>{Text1, Text2, Text3, Text4, Text5, Text6}) {
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
        }
        for (QLineEdit* box : std::initializer_list<QLineEdit*>{Text1, Text2, Text3})
            SetColors(box, palette().color(QPalette::WindowText), palette().color(QPalette::Window));
        SSCommand1->setText(QStringLiteral("Close"));
        SSCommand1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    }
}

PartialValues FrmPart::values() const
{
    double read[3] = {};
    Text1->reading(read[0]);
    Text2->reading(read[1]);
    Text3->reading(read[2]);
    return PartialValues{float(read[0]), float(read[1]), float(read[2])};
}

bool FrmPart::AcceptData()
{
    if (m_finished)
        return true;
    if (m_viewOnly) {
        finish();
        return true;
    }
    ProjectState& st = TheState();
    // A box that holds no number is said by its name; nothing is stored.
    if (!ReadNumberBoxes({Text1, Text2, Text3}))
        return false;
    const PartialValues v = values();
    const int failed = CheckPartialLoad(st, v);
    if (failed != 0) {
        // The value is refused and the form stays open for its correction.
        PartialLoadMessage(failed);
        FocusRefusedBox(failed == 1 ? Text1 : failed == 2 ? Text2 : Text3);
        return false;
    }
    QString error;
    if (!StorePartialLoad(st, v, &error)) {
        WorkFileUnusable(error);
        return false;
    }
    m_stored = true;
    finish();
    return true;
}

void FrmPart::finish()
{
    m_finished = true;
    done(m_stored ? QDialog::Accepted : QDialog::Rejected);
}

void FrmPart::reject()
{
    close();
}

void FrmPart::showEvent(QShowEvent* e)
{
    EntryDialog::showEvent(e);
    EntryCenter(this, m_sv);
}

void FrmPart::closeEvent(QCloseEvent* e)
{
    if (m_finished || m_viewOnly) {
        m_finished = true;
        e->accept();
        return;
    }
    e->ignore();
    // Leaving without Accept Data keeps the partial load the project holds (none in a new
    // project): what was typed over the offered values is stored only when the user says so.
    if (QStringList{Text1->text(), Text2->text(), Text3->text()} != m_offered) {
        const QString no = m_hadPoint ? QStringLiteral("... < NO > keeps the stored Partial Load ...")
                                      : QStringLiteral("... < NO > leaves the Project without Partial Load ...");
        const int answer = MsgBox(QStringLiteral("!! The Partial Load data have been changed !!") + QLatin1Char('\r')
                                      + QStringLiteral("   Store the new values ?   ") + QLatin1Char('\r') + no,
                                  MsgQuestion | MsgYesNo, QStringLiteral("Partial Load"));
        if (answer == AnswerYes) {
            AcceptData(); // a refused value keeps the form open at its box
            return;
        }
    }
    ProjectState& st = TheState();
    if (m_heldRefused) {
        // The point held is no longer below the design values (the capacities were lowered):
        // kept, every Calc would refuse it. Told which value, asked, then no partial load.
        PartialLoadMessage(CheckPartialLoad(st, m_held));
        FourBeeps();
        const int answer = MsgBox(QStringLiteral("!! The stored Partial Load data are not acceptable !!") + QLatin1Char('\r')
                                      + QStringLiteral("   Close without Partial Load data ?   "),
                                  MsgStopYesNo, QStringLiteral("Hint : New value"));
        if (answer != AnswerYes)
            return;
        QString error;
        if (!StorePartialLoad(st, PartialValues{}, &error)) {
            WorkFileUnusable(error);
            return;
        }
    }
    finish();
}

bool EnterPartialLoad(QWidget* parent, const Services& sv)
{
    FrmPart form(false, sv, parent);
    form.exec();
    return form.stored();
}

void ShowPartialLoadViewOnly(QWidget* parent, const Services& sv)
{
    ProjectState& st = TheState();
    st.PartialFromResults = -1;
    FrmPart form(true, sv, parent);
    form.exec();
    st.PartialFromResults = 0;
}
