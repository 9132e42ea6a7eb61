#include "project/tubematerial.h"

namespace {

// Upper case, the accents (tonos, dialytika) taken off.
QString plainUpper(QStringView text)
{
    QString s;
    for (const QChar c : text.toString().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            s += c;
    return s.toUpper();
}

bool hasWordOf(const QStringList& words, const QStringList& names)
{
    for (const QString& w : words)
        if (names.contains(w))
            return true;
    return false;
}

} // namespace

QStringList CopperMaterialNames()
{
    return {QStringLiteral("ΧΑΛΚΟΣ"), QStringLiteral("ΧΑΛΚΙΝΟΣ"), QStringLiteral("COPPER"), QStringLiteral("CU")};
}

QStringList SteelMaterialNames()
{
    return {QStringLiteral("ΧΑΛΥΒΑΣ"), QStringLiteral("ΧΑΛΥΒΔΙΝΟΣ"), QStringLiteral("ΣΙΔΗΡΟΣ"), QStringLiteral("ΣΙΔΕΡΟ"),
            QStringLiteral("STEEL"),   QStringLiteral("IRON"),       QStringLiteral("FERROUS"), QStringLiteral("INOX")};
}

TubeKind TubeMaterialKind(QStringView material)
{
    QStringList words;
    QString word;
    for (const QChar c : plainUpper(material) + QLatin1Char(' ')) {
        if (c.isLetter()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    const bool copper = hasWordOf(words, CopperMaterialNames());
    const bool steel = hasWordOf(words, SteelMaterialNames());
    if (copper == steel)
        return TubeKind::Unknown;
    return copper ? TubeKind::Copper : TubeKind::Steel;
}

QString UnknownTubeMaterialText(const QString& system, const QString& material)
{
    return QStringLiteral("The tube system \"%1\" is of the material \"%2\", which is known neither as copper nor as "
                          "steel, so its fittings and oil-return tables cannot be chosen. Give the system a material "
                          "whose name says copper (%3) or steel (%4) with \"Material Change\" in KANALDEX.")
        .arg(system.trimmed(), material.trimmed(), CopperMaterialNames().join(QStringLiteral(", ")),
             SteelMaterialNames().join(QStringLiteral(", ")));
}
