#include "printing/sheet/reportsheetmodel.h"

#include "common/helpers.h"
#include "platform/codepage.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

ReportSheetModel::ReportSheetModel(ReportTemplate tpl) : m_tpl(std::move(tpl))
{
    if (m_tpl.rows < 1)
        m_tpl.rows = 1;
    for (const ReportTemplate::FixedText& t : m_tpl.texts)
        if (!t.text.isEmpty())
            m_cells.insert(key(t.row, t.col), t.text);
    m_lastRow = m_tpl.rows;
}

bool ReportSheetModel::inside(int row, int col)
{
    if (row >= 1 && col >= 1 && col <= m_tpl.columns && row <= 65535) {
        m_lastRow = std::max(m_lastRow, row);
        return true;
    }
    ++m_ignored;
    return false;
}

void ReportSheetModel::setText(int row, int col, const QString& text)
{
    if (!inside(row, col))
        return;
    // A leading apostrophe only tells a spreadsheet to keep the entry as text. A name read
    // from a file is shown as the messages show it, every byte visible on the cell's one line:
    // a control byte or a byte code page 1253 leaves undefined as "\x00", "\x81". A NUL would
    // otherwise end the text in the saved workbook, and a line break split the cell.
    const QString shown = VisibleName(text.startsWith(QLatin1Char('\'')) ? text.mid(1) : text);
    if (shown.isEmpty())
        m_cells.remove(key(row, col));
    else
        m_cells.insert(key(row, col), shown);
}

void ReportSheetModel::setNumber(int row, int col, double value)
{
    if (inside(row, col))
        m_cells.insert(key(row, col), std::isfinite(value) ? QVariant(value) : QVariant(QStringLiteral("#NUM!")));
}

void ReportSheetModel::clearCell(int row, int col)
{
    if (inside(row, col))
        m_cells.remove(key(row, col));
}

void ReportSheetModel::copyFirstPageTo(int k)
{
    if (k < 1)
        return;
    const int R = m_tpl.rows;
    for (int row = 1; row <= R; ++row)
        for (int col = 1; col <= m_tpl.columns; ++col) {
            const qint64 to = key(k * R + row, col);
            const auto it = m_cells.constFind(key(row, col));
            if (it != m_cells.constEnd()) {
                // A copy first: the insert may grow the table and move the value it reads.
                const QVariant v = it.value();
                m_cells.insert(to, v);
            } else {
                m_cells.remove(to);
            }
        }
    if (!m_breaks.contains(k * R + 1)) {
        m_breaks << k * R + 1;
        std::sort(m_breaks.begin(), m_breaks.end());
    }
    m_copies = std::max(m_copies, k);
    m_lastRow = std::max(m_lastRow, (k + 1) * R);
}

int ReportSheetModel::pageCount() const
{
    return std::max(m_copies + 1, pageOfRow(m_lastRow));
}

QVariant ReportSheetModel::value(int row, int col) const
{
    return m_cells.value(key(row, col));
}

const CellFormat& ReportSheetModel::look(int row, int col) const
{
    return m_tpl.look((row - 1) % m_tpl.rows + 1, col);
}

bool ReportSheetModel::mergeAt(int row, int col, TemplateRange* sheetRange) const
{
    const int offset = (pageOfRow(row) - 1) * m_tpl.rows;
    const TemplateRange* m = m_tpl.mergeAt(row - offset, col);
    if (!m)
        return false;
    if (sheetRange)
        *sheetRange = {m->firstRow + offset, m->firstCol, m->lastRow + offset, m->lastCol};
    return true;
}

QString FormatCellNumber(double value, const QString& numberFormat)
{
    QLocale locale;
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    // The part for positive numbers; quoted literal texts and a trailing "%" are kept.
    QString fmt = numberFormat.section(QLatin1Char(';'), 0, 0).trimmed();
    static const QRegularExpression pattern(QStringLiteral("^(\"[^\"]*\")?\\s*([#0,]*0)(\\.(0+))?\\s*(%)?\\s*(\"[^\"]*\")?$"));
    const QRegularExpressionMatch m = pattern.match(fmt);
    if (fmt.isEmpty() || fmt.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || !m.hasMatch()) {
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        if (value == std::floor(value) && std::fabs(value) < 1e11)
            return locale.toString(qint64(value));
        QString s = locale.toString(value, 'g', 10);
        return s;
    }
    const bool percent = m.capturedLength(5) > 0;
    const int decimals = int(m.capturedLength(4));
    const bool grouped = m.captured(2).contains(QLatin1Char(','));
    const double shown = percent ? value * 100 : value;
    // A whole number grouped once ("12,500") shows as every figure of the program shows it.
    const QString group = locale.groupSeparator();
    const qsizetype wholeDigits = QString::number(std::floor(std::fabs(shown) + 0.5), 'f', 0).size();
    if (!grouped
        || (decimals == 0 && group.size() == 1 && GroupedOnceReadsTwoWays(wholeDigits, group.front())))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = locale.toString(shown, 'f', decimals);
    // "-0.0" shows as "0.0".
    if (s.startsWith(locale.negativeSign()) && locale.toDouble(s.mid(locale.negativeSign().size())) == 0)
        s = s.mid(locale.negativeSign().size());
    auto literal = [](const QString& q) { return q.isEmpty() ? QString() : q.mid(1, q.size() - 2); };
    return literal(m.captured(1)) + s + (percent ? QStringLiteral("%") : QString()) + literal(m.captured(6));
}

QString WorkbookNumberFormat(const QString& numberFormat)
{
    // The spreadsheet groups with its reader's separators and knows no rule for a number grouped
    // once: in a whole-number format that groups, the digits show plain there.
    static const QRegularExpression wholeGrouped(
        QStringLiteral("^(\\s*(?:\"[^\"]*\")?\\s*-?)([#0]*,[#0,]*0)(\\s*(?:\"[^\"]*\")?\\s*)$"));
    QStringList parts = numberFormat.split(QLatin1Char(';'));
    for (QString& part : parts)
        if (const QRegularExpressionMatch m = wholeGrouped.match(part); m.hasMatch())
            part = m.captured(1) + QLatin1Char('0') + m.captured(3);
    return parts.join(QLatin1Char(';'));
}
