#pragma once
// The list of tube materials "Material.mtr" in the program folder: one name a line between
// double quotes, CR LF, code page 1253, in the order the names were added. It only grows.

#include <QString>
#include <QStringList>

// "Material.mtr".
QString MaterialListFileName();

// The path of the list in `folder` (the file as it is spelt there, when it is).
QString MaterialListPath(const QString& folder);

// The names of the list (the text between the quotes, line by line). A missing file gives
// no name; *error tells when the file exists but cannot be read.
QStringList ReadMaterialList(const QString& folder, QString* error = nullptr);

// Appends `name` (trimmed) as a new line when no line holds exactly the same text (letter
// case and accents count); the file is made when missing. True when the list holds the
// name afterwards; nothing is written for an empty name. The list is written only with the
// lock of the program folder held, and only when it is still as the window read it
// (NoteTableShown of MaterialListPath when its names were shown): a list another copy of the
// editor changed meanwhile is left as it is, *error says so, and TableChangedSinceShown of
// the list stays true until the window reads it anew.
bool AddMaterialIfNew(const QString& folder, const QString& name, QString* error = nullptr);

// The material typed in the material-change dialog as it is stored: without leading and
// trailing blanks, the Greek vowels with tonos as capitals without it, in upper case
// ("χαλκός " -> "ΧΑΛΚΟΣ", "Άλφα" -> "ΑΛΦΑ"). Letters with dialytika keep it.
QString NormaliseMaterialName(const QString& typed);

// What a material change does to the sizing when the new material is of another kind
// (TubeMaterialKind) than the old: a line for the confirmation, "" when the kind stays.
QString MaterialKindChangeLine(const QString& oldMaterial, const QString& newMaterial);
