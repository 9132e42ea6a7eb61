#include "entry/frmcoolers.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "entry/entryformkit.h"
#include "entry/frmpart.h"
#include "entry/introdata.h"
#include "platform/messages.h"
#include "project/projectstate.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QLabel* Caption(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(EntryFont(8.25, true));
    l->setAlignment(Qt::AlignCenter);
    PlaceTwips(l, left, top, width, 255);
    return l;
}

QFrame* GreenShape(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(0, 192, 0));
    f->setPalette(pal);
    PlaceTwips(f, left, top, width, height);
    return f;
}

} // namespace

FrmCoolers::FrmCoolers(const Services& sv, QWidget* parent)
    : EntryDialog(parent, TitleBarFlags(TitleBar::NoControlBox)), m_sv(sv)
{
    setObjectName(QStringLiteral("FrmCoolers"));
    setWindowTitle(QStringLiteral("Air-Coolers Data"));
    FixSizeTwips(this, 7800, 5160);

    Label1 = Caption(this, "Label1", QStringLiteral("Section"), 240, 240, 1200);
    Label2 = Caption(this, "Label2", QStringLiteral("No"), 240, 495, 1200);
    Label3 = Caption(this, "Label3", QStringLiteral("Section"), 1560, 240, 1500);
    Label4 = Caption(this, "Label4", QStringLiteral("Name"), 1560, 495, 1500);
    Label5 = Caption(this, "Label5", QStringLiteral("Capacity"), 3180, 240, 1800);
    Label7 = Caption(this, "Label7", QString(), 3180, 495, 1800);
    Text1 = EntryCaptionBox(this, "Text1", QString());
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    PlaceTwips(Text1, 240, 810, 1200, 345);
    Text2 = EntryCaptionBox(this, "Text2", QString());
    Text2->setReadOnly(true);
    Text2->setFocusPolicy(Qt::NoFocus);
    PlaceTwips(Text2, 1560, 810, 1500, 345);
    Text3 = EntryNumberBox(this, "Text3", false, true);
    PlaceTwips(Text3, 3180, 810, 1800, 345);
    SetColors(Text3, QColor(0, 0, 128), QColor(255, 255, 192));
    AttachFormTraits(this, FormTrait::SelectAllOnFocus);

    ShapeNEXT = GreenShape(this, "ShapeNEXT", 5280, 240, 2280, 720);
    SSCmdNext = new QPushButton(QStringLiteral("Next Air-Cooler"), this);
    SSCmdNext->setObjectName(QStringLiteral("SSCmdNext"));
    PlaceTwips(SSCmdNext, 5340, 300, 2160, 600);
    ShapeBACK = GreenShape(this, "ShapeBACK", 5280, 1140, 2280, 720);
    SSCmdBack = new QPushButton(QStringLiteral("Return Back"), this);
    SSCmdBack->setObjectName(QStringLiteral("SSCmdBack"));
    PlaceTwips(SSCmdBack, 5340, 1200, 2160, 600);
    for (QPushButton* b : {SSCmdNext, SSCmdBack}) {
        b->setFont(EntryFont(8.25, true));
        b->setAutoDefault(false);
    }

    Label8 = Caption(this, "Label8", QStringLiteral("Air-Coolers Characteristics List"), 240, 1980, 7320);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(EntryFont(8.25, true));
    List1->setFocusPolicy(Qt::NoFocus);
    PlaceTwips(List1, 240, 2280, 7320, 2160);

    LblCoolersNow = Caption(this, "LblCoolersNow", QString(), 240, 4620, 600);
    Label10 = Caption(this, "Label10", QStringLiteral("/"), 840, 4620, 240);
    LblCoolersTotal = Caption(this, "LblCoolersTotal", QString(), 1080, 4620, 600);
    Image1 = CurrentFilePicture(this, "Image1");
    PlaceTwips(Image1, 6960, 4500, 600, 600);

    connect(SSCmdNext, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(SSCmdBack, &QPushButton::clicked, this, [this] { backClicked(); });
}

bool FrmCoolers::PrepareWalk()
{
    ProjectState& st = TheState();
    QString error;
    if (!MakeCoilsFile(st, m_coils, &error)) {
        WorkFileUnusable(error);
        return false;
    }
    if (m_coils.isEmpty()) {
        // Every suction section is fed by another one: the sections close a loop.
        FourBeeps();
        MsgBox(QStringLiteral("!! No Air-Cooler found : every Suction section is fed by another one !!") + QLatin1Char('\r')
                   + QStringLiteral("... Check the Section Names of the Suction Lines ..."),
               MsgExclamation, QStringLiteral("Air-Coolers Data"));
        return false;
    }
    m_storedTotal = st.TotalCoolerCapacity;
    m_dataModified = st.DataModified;
    m_recalcNeeded = st.RecalcNeeded;
    LblCoolersNow->clear();
    LblCoolersTotal->setText(FormatGrouped(st.CoolerCount, 0));
    SSCmdBack->setEnabled(false);
    Label7->setText(CoolerUnitLabel(st.CapacityUnit));
    Text3->setBoxName(Label5->text() + QLatin1Char(' ') + Label7->text());
    setCaption();
    st.CurrentRecord = 1;
    st.CoolersComplete = 0;
    showCooler(0);
    ShapeNEXT->show();
    ShapeBACK->hide();
    SSCmdNext->setDefault(true);
    st.TotalCoolerCapacity = 0; // from here the sum of the capacities entered
    return true;
}

int FrmCoolers::shownCoolerRecord() const
{
    if (m_current < 0 || m_current >= m_coils.size() || TheState().CoolersComplete == -1)
        return 0;
    return m_coils.at(m_current).RecordNumber;
}

void FrmCoolers::showCooler(int index)
{
    // The cooler on screen is marked in memory only; the marks reach the work file once,
    // when Back stores the capacities.
    m_current = index;
    const CoilRecord& c = m_coils.at(index);
    Text1->setText(NumberToText(c.RecordNumber));
    Text2->setText(c.SectionName);
    // A stored capacity is offered (a correction, a revived entry that had stored them); an
    // air cooler without one (a new one, a new project's, a junction that the links made an
    // air cooler) shows an empty box. The box keeps the capacity as stored: left as shown,
    // 10,436.065 stays 10,436.065, not the 10,436.07 the box shows.
    if (c.Capacity != 0)
        Text3->showValue(c.Capacity, BoxNumberText(c.Capacity));
    else
        Text3->clear();
}

void FrmCoolers::setCaption()
{
    setWindowTitle(CoolersCaption(TheState().TotalCoolerCapacity, Label7->text()));
}

void FrmCoolers::nextClicked()
{
    ProjectState& st = TheState();
    if (st.CoolersComplete == -1)
        return;
    double v = 0;
    if (!Text3->readValue(v))
        return;
    if (v == 0) {
        // Every air cooler has a capacity: an empty box (or 0) is said, by the box's name.
        const CoilRecord& c = m_coils.at(m_current);
        BeepTwice();
        MsgBox(QStringLiteral("!! %1 !!\r< %2 >\rThe air-cooler of section No %3 (%4) needs its capacity, above 0.\r"
                              "Nothing was stored: type the capacity in the box.")
                   .arg(Text3->text().trimmed().isEmpty() ? QStringLiteral("No capacity was typed")
                                                          : QStringLiteral("\"%1\" is no capacity").arg(Text3->text().trimmed()),
                        Text3->boxName())
                   .arg(c.RecordNumber)
                   .arg(c.SectionName.trimmed()),
               MsgExclamation, QStringLiteral("!! ATTENTION !!"));
        FocusRefusedBox(Text3);
        return;
    }
    if (st.SoundOn == -1)
        PlayCommandSound();
    CoilRecord& c = m_coils[m_current];
    if (float(v) != c.Capacity) {
        st.DataModified = -1;
        st.RecalcNeeded = -1;
    }
    c.Capacity = float(v);
    st.TotalCoolerCapacity = float(ShownDecimal(st.TotalCoolerCapacity) + ShownDecimal(c.Capacity));
    QString error;
    if (!WriteCoilsFile(m_coils, &error))
        WorkFileUnusable(error);
    List1->addItem(CoolerListLine(c));
    st.CurrentRecord = qint16(m_current + 2);
    if (m_current + 1 >= m_coils.size()) {
        setCaption();
        st.CoolersComplete = -1;
        SSCmdNext->setDefault(false);
        SSCmdNext->setEnabled(false);
        SSCmdBack->setEnabled(true);
        SSCmdBack->setDefault(true);
        SSCmdBack->setFocus();
        ShapeNEXT->hide();
        ShapeBACK->show();
        Text1->clear();
        Text2->clear();
        Text3->clear();
        m_current = int(m_coils.size());
    } else {
        showCooler(m_current + 1);
        Text3->setFocus();
        setCaption();
        SelectAllText(Text3);
    }
    LblCoolersNow->setText(QString::number(List1->count()));
}

void FrmCoolers::backClicked()
{
    ProjectState& st = TheState();
    if (st.CoolersComplete != -1)
        return;
    SSCmdNext->setEnabled(false);
    const float before[] = {st.PartialCapacity, st.PartialEvapTemp, st.PartialCondTemp};
    QString error;
    if (!StoreCoolerCapacities(st, m_coils, &error)) {
        WorkFileUnusable(error);
        m_finished = true;
        done(QDialog::Rejected);
        return;
    }
    m_stored = true;
    if (st.EntryMode == -1)
        st.EntryMode = 0;
    st.CoolersComplete = 0;
    EnterPartialLoad(this, m_sv);
    // The partial-load point sizes the risers: another point is a change to calculate.
    if (st.PartialCapacity != before[0] || st.PartialEvapTemp != before[1] || st.PartialCondTemp != before[2]) {
        st.DataModified = -1;
        st.RecalcNeeded = -1;
    }
    m_finished = true;
    done(QDialog::Accepted);
}

void FrmCoolers::reject()
{
    // Esc: the same question as the window's close box.
    close();
}

bool FrmCoolers::confirmAbandon()
{
    // The way forward is Back: leaving the walk any other way is asked first.
    FourBeeps();
    const int answer = MsgBox(QStringLiteral("!! The Air-Coolers Data are not complete !!") + QLatin1Char('\r')
                                  + QStringLiteral("     Leave them without storing ?     "),
                              MsgStopYesNo, QStringLiteral("!!   ATTENTION   !!"));
    return answer == AnswerYes;
}

void FrmCoolers::abandonWalk()
{
    ProjectState& st = TheState();
    st.TotalCoolerCapacity = m_storedTotal;
    // In a correction the coolers that exist keep their stored capacities; the total of the
    // records follows them (a deleted cooler's share goes with it).
    if (st.EntryMode == -1) {
        QString error;
        if (!StoreCoolersTotal(st, m_storedTotal, &error))
            WorkFileUnusable(error);
    }
    st.DataModified = m_dataModified;
    st.RecalcNeeded = m_recalcNeeded;
    st.CoolersComplete = 0;
    m_finished = true;
}

void FrmCoolers::showEvent(QShowEvent* e)
{
    EntryDialog::showEvent(e);
    EntryCenter(this, m_sv);
    if (m_current < m_coils.size())
        Text3->setFocus();
}

void FrmCoolers::closeEvent(QCloseEvent* e)
{
    // Closed before Back (Esc, the window manager) and confirmed: the capacities entered
    // are dropped and the work file keeps the stored ones. Not confirmed: the walk goes on.
    if (!m_finished) {
        if (!confirmAbandon()) {
            e->ignore();
            return;
        }
        abandonWalk();
    }
    e->accept();
}

bool ShowCoolersWalk(QWidget* parent, const Services& sv)
{
    FrmCoolers form(sv, parent);
    if (!form.PrepareWalk())
        return false;
    form.exec();
    return form.stored();
}
