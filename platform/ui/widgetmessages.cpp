#include "platform/ui/widgetmessages.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QPushButton>
#include <QSoundEffect>
#include <QUrl>

namespace {

QMessageBox::Icon IconOf(int style)
{
    switch (MessageIcon(style)) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonChoice> ButtonsOf(int style)
{
    switch (MessageButtons(style)) {
    case 1: return {{QMessageBox::Ok, AnswerOk}, {QMessageBox::Cancel, AnswerCancel}};
    case 2: return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
    case 3: return {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}, {QMessageBox::Cancel, AnswerCancel}};
    case 4: return {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}};
    case 5: return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, AnswerCancel}};
    default: return {{QMessageBox::Ok, AnswerOk}};
    }
}

// What a box needs beside its text: the title bar, the margins, the row of buttons.
constexpr int kBoxAroundText = 200;

// A text taller than the screen has room for (a list of hundreds of sections) goes into a
// scrolling area as high as the screen allows: the box stays within the screen, its buttons
// in reach. The text, title and buttons stay those of the box.
void keepTextWithinScreen(QMessageBox& box, QGridLayout* grid)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QWidget* over = box.parentWidget();
    QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen || grid->indexOf(label) < 0)
        return;
    const QRect room = screen->availableGeometry();
    const int high = room.height() - kBoxAroundText;
    // The width QMessageBox gives a text at most: the screen less room for the icon.
    const int wide = qMax(200, (room.width() <= 1024 ? room.width() : qMin(room.width() - 480, 1000)) - 160);
    box.ensurePolished();
    label->ensurePolished();
    // The text's own width (its longest line), within that.
    const bool wrapped = label->wordWrap();
    label->setWordWrap(false);
    const int width = qBound(100, label->sizeHint().width(), wide);
    label->setWordWrap(true);
    const int height = label->heightForWidth(width);
    label->setWordWrap(wrapped);
    if (high < 100 || height <= high)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("MessageTextArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    label->setWordWrap(true);
    area->setWidget(label);
    area->setFixedSize(width + area->verticalScrollBar()->sizeHint().width() + 4, high);
    grid->addWidget(area, row, column, rows, columns);
}

} // namespace

int WidgetMessageService::show(const QString& text, int style, const QString& title)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return DefaultAnswerFor(style);
    QMessageBox box(IconOf(style),
                    title.isEmpty() ? QCoreApplication::applicationName() : title,
                    QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        .replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::NoButton, QApplication::activeWindow());
    const QList<ButtonChoice> buttons = ButtonsOf(style);
    QMessageBox::StandardButtons all;
    for (const ButtonChoice& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    const int def = qBound(0, MessageDefaultButton(style), int(buttons.size()) - 1);
    box.setDefaultButton(buttons[def].button);
    // The close box of a box with Cancel or No answers that; OK-only boxes answer OK.
    for (const ButtonChoice& b : buttons) {
        if (b.button == QMessageBox::Cancel || b.button == QMessageBox::No)
            box.setEscapeButton(b.button);
    }
    // At least as wide as its title, so that the window manager never cuts the title
    // ("!! AT... ON !!"): the title's width in a bold font, and room for the title bar's
    // icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        keepTextWithinScreen(box, grid);
        QFont bold = box.font();
        bold.setBold(true);
        const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    if (!box.parentWidget()) {
        // A box with no window of the program under it (at start, before any form shows)
        // stands above every other window, so that it is never lost behind another
        // program's window.
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        QMetaObject::invokeMethod(&box, [&box] {
            box.raise();
            box.activateWindow();
        }, Qt::QueuedConnection);
    }
    const int result = box.exec();
    for (const ButtonChoice& b : buttons) {
        if (result == b.button)
            return b.answer;
    }
    return DefaultAnswerFor(style);
}

void WidgetMessageService::beep()
{
    QApplication::beep();
}

void WidgetMessageService::playSound(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile() || !QCoreApplication::instance())
        return;
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater(); // no device or an unreadable file: silence
        else if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
    });
    effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (effect->status() == QSoundEffect::Ready)
        effect->play();
}

void InstallWidgetMessageService()
{
    static WidgetMessageService service;
    SetMessageService(&service);
}
