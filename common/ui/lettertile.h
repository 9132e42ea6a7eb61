#pragma once
// The suite's letter tiles: a rounded, shaded tile with a short white text, drawn at run
// time. The programs' window icons ("D", "K", "R") and the line pictures of the main
// program's buttons are made of them.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// One tile of `size` × `size` pixels.
QPixmap LetterTile(const QString& text, const QColor& colour, int size);

// A window icon: the tile at 16, 32, 48 and 64 pixels.
QIcon LetterIcon(const QString& text, const QColor& colour);
