#pragma once
#include "platform/messages.h"

// The program's message service: QMessageBox boxes, QApplication::beep() and wave
// files played through QSoundEffect (no sound device means silence).
class WidgetMessageService : public MessageService
{
public:
    int show(const QString& text, int style, const QString& title) override;
    void beep() override;
    void playSound(const QString& path) override;
};

// Installs one WidgetMessageService for the rest of the run.
void InstallWidgetMessageService();
