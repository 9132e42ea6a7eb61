#pragma once
// The pictures of the shell, drawn at run time: the splash, the logo, the program icon
// and the pictures of the 3-D picture buttons.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

QPixmap SplashPicture(const QSize& size);
QPixmap LogoPicture(const QSize& size);
QIcon ProgramIcon();

// Pictures of the buttons: "new", "open", "save", "intro", "suction", "discharge",
// "liquid", "coolers", "printdata", "printresults", "exit", "center", "sound", "copy",
// "folder", "manual", "yes", "no". An unknown name gives an empty icon.
QIcon ButtonIcon(const QString& name);
