/*
 * Finds and claims four-digit table names in a folder. firstNumber walks all 9999 numbers in
 * wrap-around order and stops at the first one its callback turns into a name. FirstFreeTableName
 * only checks that no file of any letter case already has the name. ClaimFreeTableName first asks
 * MayWriteTables, then also creates the file exclusively, so that two programs never end up with
 * one number. ReleaseClaimedTable removes such a file while it is still empty.
 */
#include "platform/tablenumber.h"

#include "platform/filelookup.h"
#include "platform/singleinstance.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kLastNumber = 9999;

// The numbers from `first` to 9999, then from 1 up to `first` - 1.
template <typename Try>
QString firstNumber(int first, Try tryNumber)
{
    // A first number out of range starts the walk at 1.
    if (first < 1 || first > kLastNumber)
        first = 1;
    for (int i = 0; i < kLastNumber; ++i) {
        // With first 9998 the walk tries 9998, 9999, then (9997 + 2) % 9999 + 1 = 1, 2, and on up
        // to 9997, so each number is tried once.
        const int n = (first - 1 + i) % kLastNumber + 1;
        const QString hit = tryNumber(n);
        if (!hit.isEmpty())
            return hit;
    }
    return QString();
}

} // namespace

bool IsTubeTableName(const QString& name)
{
    static const QRegularExpression tube(QRegularExpression::anchoredPattern(QStringLiteral("\\d{4}\\.rpt")), QRegularExpression::CaseInsensitiveOption);
    return tube.match(name).hasMatch();
}

bool IsRefrigerantTableName(const QString& name)
{
    static const QRegularExpression ref(QRegularExpression::anchoredPattern(QStringLiteral("R\\d{4}\\.tbl")), QRegularExpression::CaseInsensitiveOption);
    return ref.match(name).hasMatch();
}

QString TableFileName(const QString& prefix, int number, const QString& suffix)
{
    return prefix + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')) + suffix;
}

QString FirstFreeTableName(const QString& folder, const QString& prefix, const QString& suffix, int first)
{
    return firstNumber(first, [&](int n) {
        const QString name = TableFileName(prefix, n, suffix);
        return FindFileNoCase(folder + name).isEmpty() ? name : QString();
    });
}

QString ClaimFreeTableName(const QString& folder, const QString& prefix, const QString& suffix, int first,
                           QString* error, const QStringList& passOver)
{
    if (!MayWriteTables(error))
        return QString();
    QString why;
    const QString name = firstNumber(first, [&](int n) {
        const QString candidate = TableFileName(prefix, n, suffix);
        // Once the folder itself has refused a creation, every later number is skipped untried, so
        // the walk ends with that reason kept in why.
        if (!why.isEmpty() || passOver.contains(candidate, Qt::CaseInsensitive)
            || !FindFileNoCase(folder + candidate).isEmpty())
            return QString();
        QFile f(folder + candidate);
        // NewOnly fails when the name exists by now, which is how a number taken between the
        // lookup and this open is passed over.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (!QFileInfo(folder + candidate).exists() && !QFileInfo(folder + candidate).isSymLink())
            why = f.errorString(); // not taken in between: the folder itself refuses
        return QString();
    });
    if (name.isEmpty() && error)
        *error = why.isEmpty() ? QStringLiteral("no table number from 0001 to 9999 is free") : why;
    return name;
}

void ReleaseClaimedTable(const QString& path)
{
    const QFileInfo info(path);
    // Only a plain file that is still empty is removed, so a table already written over the claim,
    // or a link, stays.
    if (info.isFile() && !info.isSymLink() && info.size() == 0)
        QFile::remove(path);
}
