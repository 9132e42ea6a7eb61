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

// The forms a Greek name takes: its stem with the endings of its declension (accents off).
QStringList inflected(const QString& stem, std::initializer_list<const char16_t*> endings)
{
    QStringList forms;
    for (const char16_t* ending : endings)
        forms << stem + QString::fromUtf16(ending);
    return forms;
}

// Every form of a known name that makes a word of that kind: the English names as they
// stand, the Greek ones in the cases and numbers they are written in ("ΣΩΛΗΝΑΣ ΧΑΛΚΟΥ",
// "ΧΑΛΥΒΑ", "ΧΑΛΚΙΝΟΙ ΣΩΛΗΝΕΣ").
const QStringList& copperWords()
{
    static const QStringList words = [] {
        QStringList w = {QStringLiteral("COPPER"), QStringLiteral("CU")};
        w << inflected(QStringLiteral("ΧΑΛΚ"), {u"ΟΣ", u"ΟΥ", u"Ο", u"Ε", u"ΟΙ", u"ΩΝ", u"ΟΥΣ"});
        w << inflected(QStringLiteral("ΧΑΛΚΙΝ"),
                       {u"ΟΣ", u"ΟΥ", u"Ο", u"Ε", u"ΟΙ", u"ΩΝ", u"ΟΥΣ", u"Η", u"ΗΣ", u"ΕΣ", u"Α"});
        return w;
    }();
    return words;
}

const QStringList& steelWords()
{
    static const QStringList words = [] {
        QStringList w = {QStringLiteral("STEEL"), QStringLiteral("IRON"), QStringLiteral("FERROUS"),
                         QStringLiteral("INOX")};
        w << inflected(QStringLiteral("ΧΑΛΥΒ"), {u"ΑΣ", u"Α", u"ΕΣ", u"ΩΝ", u"ΟΣ"});
        w << inflected(QStringLiteral("ΧΑΛΥΒΔΙΝ"),
                       {u"ΟΣ", u"ΟΥ", u"Ο", u"Ε", u"ΟΙ", u"ΩΝ", u"ΟΥΣ", u"Η", u"ΗΣ", u"ΕΣ", u"Α"});
        w << inflected(QStringLiteral("ΣΙΔΗΡ"), {u"ΟΣ", u"ΟΥ", u"Ο", u"Ε", u"ΟΙ", u"ΩΝ", u"ΟΥΣ"});
        w << inflected(QStringLiteral("ΣΙΔΕΡ"), {u"Ο", u"ΟΥ", u"Α", u"ΩΝ"});
        return w;
    }();
    return words;
}

// Words that deny the word after them ("NON-FERROUS", "ΧΩΡΙΣ ΣΙΔΗΡΟ") or before them
// ("IRON-FREE").
bool deniesNext(const QString& word)
{
    static const QStringList words = {QStringLiteral("NON"), QStringLiteral("NOT"), QStringLiteral("NO"),
                                      QStringLiteral("ΜΗ"), QStringLiteral("ΧΩΡΙΣ"), QStringLiteral("ΑΝΕΥ")};
    return words.contains(word);
}

bool deniesPrevious(const QString& word)
{
    return word == QLatin1String("FREE");
}

// What a name says of one kind: a word of it stands in the name, and one is denied.
struct KindWords {
    bool said = false;
    bool denied = false;
};

KindWords kindWordsIn(const QStringList& words, const QStringList& names)
{
    KindWords k;
    for (int i = 0; i < words.size(); ++i) {
        if (!names.contains(words[i]))
            continue;
        if ((i > 0 && deniesNext(words[i - 1])) || (i + 1 < words.size() && deniesPrevious(words[i + 1])))
            k.denied = true;
        else
            k.said = true;
    }
    return k;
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
    // A kind the name denies anywhere ("NON-FERROUS STEEL") is never its kind.
    const KindWords copperSaid = kindWordsIn(words, copperWords());
    const KindWords steelSaid = kindWordsIn(words, steelWords());
    const bool copper = copperSaid.said && !copperSaid.denied;
    const bool steel = steelSaid.said && !steelSaid.denied;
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

bool IsAmmonia(const QString& refrigerantName)
{
    return refrigerantName.contains(QLatin1String("717"));
}

QString AmmoniaOnCopperText(const QString& refrigerant, const QString& system, const QString& material)
{
    return QStringLiteral("!!  No Copper Tubes are permitted with Ammonia  !!\nThe refrigerant \"%1\" is ammonia and the "
                          "tube system \"%2\" is of copper (material \"%3\"), so the project is not sized. Choose a "
                          "steel tube system in the introductory data.")
        .arg(refrigerant.trimmed(), system.trimmed(), material.trimmed());
}
