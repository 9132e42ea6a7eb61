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
// STEEL, IRON, FERROUS, INOX) steel. A name with words of both kinds, or of neither (an
// empty name included), is Unknown.
TubeKind TubeMaterialKind(QStringView material);

// The names recognised for each kind, for the messages that ask for one.
QStringList CopperMaterialNames();
QStringList SteelMaterialNames();

// Why a tube system of `material` cannot be sized: it is of no known kind. `system` is the
// system's title.
QString UnknownTubeMaterialText(const QString& system, const QString& material);
