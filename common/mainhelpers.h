#pragma once
#include <QPoint>
#include <QString>
#include <QtGlobal>

// Helpers of the main program shared by many forms and commands: the standard warning
// boxes with their beeps, the command sound, the factor between two capacity units, the
// default project folder, the owner-name character check and the bare file title.
// They keep no state: the program state they touch is passed in.

// Capacity unit codes.
enum CapacityUnit : qint16 { UnitRT = 1, UnitKcalH = 2, UnitKW = 3, UnitBtuH = 4 };

// Two beeps, one after the other.
void BeepTwice();

// Four beeps, then asks whether to replace the existing project file. Yes sets
// statusCode to 10, any other answer to -1. Nothing is deleted here: the caller that
// writes replaces the old file atomically once the new one is complete.
void ConfirmFileReplace(const QString& projectPath, qint16& statusCode);

// The text of that question: "!!... File Exists ...!!", CR, five blanks, "Replace it ?".
QString FileReplacePrompt();

// Four beeps and an information box each.
void NoDataAtAllMessage();
void NoDataPresentMessage();
void PartialCapacityMessage();
void PartialEvapMessage();
void PartialCondMessage();

// Plays the command sound "echo.wav" of the program folder without holding up the
// caller (callers play it only when the sound is switched on).
void PlayCommandSound();

// Does nothing.
void EmptyProcedure(qint16 value);

// Writes into `factor` the factor that turns a capacity in unit `fromUnit` into unit
// `toUnit`; leaves it unchanged for equal codes and codes outside 1 to 4.
void GetCapacityFactor(qint16 fromUnit, qint16 toUnit, float& factor);

// The default project folder with a trailing "/": the first item of "~navo.dvf" in the
// program folder; "" when that file is missing, empty, unreadable or names no folder.
QString GetDefaultFolder();

// 0 when every character of `text` is allowed in an owner name, -1 when one is not
// (codes of code page 1253: 32, 40 to 58, 65 to 90, 97 to 122, 159, 162, 171, 181, 184 to 254);
// an empty text answers 0.
qint16 CheckNameCharacters(const QString& text);
// The same written into statusCode; an empty text leaves statusCode unchanged.
void CheckNameCharacters(const QString& text, qint16& statusCode);

// Reduces projectPath to the bare file title (the name after the last "/" without its
// 4-character extension) and copies it into projectName. An empty path, or one without
// "/", is left unchanged. A name shorter than the extension gives an empty title.
void ExtractFileTitle(QString& projectPath, QString& projectName);

// Where a form of the given size is centred on the screen (all in twips; the offsets
// count twice). A child of the main window is centred inside it less the offsets;
// another form lower by the offsets and 100 twips, except the splash form "FrmTitle".
QPoint CenteredFormPosition(double screenWidth, double screenHeight, double formWidth,
                            double formHeight, qint16 verticalOffset, qint16 horizontalOffset,
                            bool childOfMainWindow, bool isSplashForm);
