/*
 * Writes and reads the comma-separated line format. SeqLine gathers quoted texts and
 * fixed-notation numbers, then joins them into one code page 1253 line ended by CR LF.
 * ParseSeqLine turns one such line back into its items, and ParseSeqText and ReadSeqFile apply it
 * to each line of a whole text. WriteScratchFile puts bytes in place through a ".new" file that is
 * renamed over the target.
 */
#include "engine/textfiles.h"

#include "platform/codepage.h"
#include "platform/regularfile.h"

#include <QFile>

#include <charconv>
#include <cstdio>

QString PlainNumberText(float v)
{
    char buf[128];
    // Fixed notation with no precision gives the shortest decimal that reads back as the same
    // float, such as 0.25f giving "0.25". When the conversion fails, the result is "0".
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    // Negative zero prints as "-0" and is written as "0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

SeqLine& SeqLine::text(const QString& s)
{
    QString t = s;
    // Quotes inside the text are dropped because the parser ends a text at the next quote, so a"b
    // is written as "ab".
    t.remove(QLatin1Char('"'));
    m_items << QLatin1Char('"') + t + QLatin1Char('"');
    return *this;
}

SeqLine& SeqLine::number(float v)
{
    m_items << PlainNumberText(v);
    return *this;
}

SeqLine& SeqLine::number(double v)
{
    char buf[128];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    m_items << (res.ec == std::errc() ? QString::fromLatin1(buf, int(res.ptr - buf)) : QStringLiteral("0"));
    return *this;
}

SeqLine& SeqLine::number(int v)
{
    m_items << QString::number(v);
    return *this;
}

QByteArray SeqLine::bytes() const
{
    return EncodeCp1253(m_items.join(QLatin1Char(','))) + "\r\n";
}

QStringList ParseSeqLine(const QByteArray& raw)
{
    QByteArray line = raw;
    // Line endings are stripped first, and a line of only blanks gives no items.
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    QStringList items;
    if (line.trimmed().isEmpty())
        return items;
    const QString s = DecodeCp1253(line);
    int i = 0;
    const int n = int(s.size());
    while (i <= n) {
        while (i < n && s[i] == QLatin1Char(' '))
            ++i;
        QString item;
        // A quoted item runs to the next quote, or to the end of the line if none follows.
        // Anything after the closing quote up to the comma is skipped, so "ab"x,5 gives the items
        // ab and 5.
        if (i < n && s[i] == QLatin1Char('"')) {
            const int close = int(s.indexOf(QLatin1Char('"'), i + 1));
            const int end = close < 0 ? n : close;
            item = s.mid(i + 1, end - i - 1);
            i = end + 1;
            while (i < n && s[i] != QLatin1Char(','))
                ++i;
        } else {
            const int comma = int(s.indexOf(QLatin1Char(','), i));
            const int end = comma < 0 ? n : comma;
            // Unquoted items are trimmed of surrounding blanks.
            item = s.mid(i, end - i).trimmed();
            i = end;
        }
        items << item;
        if (i >= n)
            break;
        ++i; // past the comma
        // A trailing comma yields a final empty item, so 1,2, gives the items 1, 2 and an empty
        // text.
        if (i == n) {
            items << QString();
            break;
        }
    }
    return items;
}

bool ReadSeqFile(const QString& path, QVector<QStringList>& lines)
{
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    lines = ParseSeqText(f.readAll());
    return true;
}

QVector<QStringList> ParseSeqText(const QByteArray& all)
{
    QVector<QStringList> lines;
    for (const QByteArray& l : all.split('\n')) {
        QByteArray t = l;
        if (t.endsWith('\r'))
            t.chop(1);
        // A line of only blanks passes this test and adds an empty item list.
        if (t.isEmpty())
            continue;
        lines.append(ParseSeqLine(t));
    }
    return lines;
}

bool WriteScratchFile(const QString& path, const QByteArray& data, QString* error)
{
    const QString temp = path + QStringLiteral(".new");
    QFile f(temp);
    // If the open, write or flush fails, the temporary file is removed and the target stays
    // untouched.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        f.close();
        QFile::remove(temp);
        return false;
    }
    f.close();
    // A close error also counts as failure, and the rename only happens after the temporary file
    // is complete.
    if (f.error() != QFile::NoError
        || std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = QStringLiteral("%1 cannot be replaced.").arg(path);
        QFile::remove(temp);
        return false;
    }
    return true;
}
