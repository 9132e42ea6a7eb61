#pragma once
// Copper or steel: the kind of a tube system decides the fittings table, the oil-return
// tables and the riser size texts of the calculation, and the ammonia warning of the entry
// form. It goes by the material's name, in Greek or English, so that a system whose
// material is renamed ("ΧΑΛΚΟΣ" to "COPPER", "Cu DHP") keeps its kind.

#include <QString>
#include <QStringList>
#include <QStringView>

enum class TubeKind { Copper, Steel, Unknown };

// The kind of a material name: the name is read as words of letters, without regard to
// letter case or Greek accents; a word of the copper names (ΧΑΛΚΟΣ, ΧΑΛΚΙΝΟΣ, COPPER, CU)
// makes it copper, a word of the steel names (ΧΑΛΥΒΑΣ, ΧΑΛΥΒΔΙΝΟΣ, ΣΙΔΗΡΟΣ, ΣΙΔΕΡΟ,
// STEEL, IRON, FERROUS, INOX) steel; the Greek names in any case and number ("ΧΑΛΚΟΥ",
// "ΧΑΛΥΒΑ", "ΧΑΛΚΙΝΟΙ"). A word denied by the word before it (NON, NOT, NO, ΜΗ, ΧΩΡΙΣ, ΑΝΕΥ:
// "NON-FERROUS") or after it (FREE: "IRON-FREE") says the name is not of that kind, and a
// kind denied anywhere in the name is never its kind. A name with words of both kinds, or of
// neither (an empty name and "NON-FERROUS" alone included), is Unknown.
TubeKind TubeMaterialKind(QStringView material);

// The names recognised for each kind, for the messages that ask for one.
QStringList CopperMaterialNames();
QStringList SteelMaterialNames();

// Why a tube system of `material` cannot be sized: it is of no known kind. `system` is the
// system's title.
QString UnknownTubeMaterialText(const QString& system, const QString& material);

// Ammonia: a refrigerant name holding "717". No copper tube system is sized for it.
bool IsAmmonia(const QString& refrigerantName);
// Why a project of ammonia `refrigerant` on copper tube system `system` (of `material`) is not sized.
QString AmmoniaOnCopperText(const QString& refrigerant, const QString& system, const QString& material);
