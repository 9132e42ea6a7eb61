/*
 * Implements the state of one calculation run: number texts in the engine's file format, helpers
 * for the seven-column index table, and EngineContext, which finds program-folder files
 * case-insensitively, records a digest for each table it reads, and gives access to the line and
 * riser files by kind. Tables are loaded through tablePath, and confirmTablesRead must run after
 * all of them are read. Section positions, feed trees and cooler counts are built lazily per line
 * kind and kept until forgetSectionPositions resets them. Every failure leaves through
 * ThrowCalcFailure as a CalcFailure.
 */
#include "engine/enginecontext.h"

#include "engine/calcfiles.h"
#include "engine/engineui.h"
#include "engine/sidefiles.h"
#include "engine/units.h"
#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <system_error>

// Every failure in the engine is raised here, so the catcher deals with a single exception type
// that carries the message and the StatusCode to end with.
void ThrowCalcFailure(const QString& message, qint16 status)
{
    throw CalcFailure{message, status};
}

// ---------------------------------------------------------------------------
// Number texts

QString EngineNumberText(double value)
{
    // At most 7 significant digits, point as separator, no leading zero before the point,
    // one blank before a value that is not negative.
    if (!std::isfinite(value))
        value = 0;
    // With "%.7g", 64 bytes is more than the longest possible output.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    QString s = QString::fromLatin1(buf);
    // %g switches to an exponent for large or tiny values. For example, 0.00001 gives "1e-05",
    // then "%.12f" gives "0.000010000000", which is trimmed to "0.00001" and finally written "
    // .00001". For 12345678 the result is "12345678", so the plain form can hold more than 7
    // digits.
    if (s.contains(QLatin1Char('e'))) {
        // Write it out in plain decimals.
        std::snprintf(buf, sizeof buf, "%.*f", 12, value);
        s = QString::fromLatin1(buf);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    // "-0" can come from -0.0, or from a tiny negative such as -1e-13 once its zeros are trimmed.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    // "0.5" becomes ".5" and "-0.5" becomes "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    // For example, 7 gives " 7", while -2.5 stays "-2.5".
    if (!s.startsWith(QLatin1Char('-')))
        s.prepend(QLatin1Char(' '));
    return s;
}

double EngineTextToNumber(QStringView text)
{
    // Plain whole numbers (the common case of the index tables) without allocation.
    {
        qsizetype b = 0, e = text.size();
        while (b < e && text[b].isSpace())
            ++b;
        while (e > b && text[e - 1].isSpace())
            --e;
        const QStringView v = text.sliced(b, e - b);
        // At most 9 characters means at most 999999999, which fits in even a 32-bit long. A lone
        // "-", a "+", a point, a comma or a longer text falls through to CalcTextToNumber.
        if (!v.isEmpty() && v.size() <= 9) {
            int i = v[0] == QLatin1Char('-') ? 1 : 0;
            if (i < v.size()) {
                long n = 0;
                bool digits = true;
                for (int k = i; k < v.size(); ++k) {
                    const char16_t u = v[k].unicode();
                    if (u >= '0' && u <= '9') {
                        n = n * 10 + (u - '0');
                    } else if (v[k].isDigit()) {
                        n = n * 10 + v[k].digitValue();
                    } else {
                        digits = false;
                        break;
                    }
                }
                if (digits)
                    return double(i ? -n : n);
            }
        }
    }
    return CalcTextToNumber(text.toString());
}

double EngineTextToNumber(const QString& text)
{
    return EngineTextToNumber(QStringView(text));
}

int EngineTextToInt(QStringView text)
{
    const double v = EngineTextToNumber(text);
    // Rounds half up: "2.5" gives 3, and "-2.5" gives floor(-2.0) = -2.
    return int(std::floor(v + 0.5));
}

int EngineTextToInt(const QString& text)
{
    return EngineTextToInt(QStringView(text));
}

// ---------------------------------------------------------------------------
// Index table

void ResetIndexTable(SectionIndexTable& t, int n)
{
    // Seven cells per row match the columns 1..7 that IndexCell addresses.
    QStringList empty;
    for (int c = 0; c < 7; ++c)
        empty << QString();
    t = SectionIndexTable(n, empty);
}

int IndexOwnNumber(const SectionIndexTable& t, int r)
{
    // Reads the first three characters of column 3. In a cell shorter than six characters, the own
    // number and the linked number share characters.
    return EngineTextToInt(QStringView(IndexCell(t, r, 3)).left(3));
}

int IndexLinkedNumber(const SectionIndexTable& t, int r)
{
    return EngineTextToInt(QStringView(IndexCell(t, r, 3)).right(3));
}

bool IndexIsEndSection(const SectionIndexTable& t, int r)
{
    // Compares the parsed value, so " 1" and "1.0" both count as 1.
    return EngineTextToNumber(IndexCell(t, r, 4)) == 1.0;
}

bool IndexIsFeeder(const SectionIndexTable& t, int r)
{
    return EngineTextToNumber(IndexCell(t, r, 4)) == 0.0;
}

// ---------------------------------------------------------------------------
// EngineContext

EngineContext::EngineContext(ProjectState& state, EngineUi* ui)
    : St(state), Ui(ui)
{
    // The trailing slash lets every caller form a path as Folder + name.
    Folder = RefreshAppFolder(St);
    if (!Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
}

QString EngineContext::path(const QString& name) const
{
    const QString found = FindFileNoCase(Folder + name);
    // When no spelling exists, the name as given is returned, so a file the run creates is made
    // under that name.
    return found.isEmpty() ? Folder + name : found;
}

QString EngineContext::existingSpelling(const QString& name)
{
    // An exact spelling avoids the listing. Otherwise the folder is listed once, on first need,
    // and that listing is reused.
    if (QFileInfo::exists(Folder + name))
        return name;
    if (!m_folderListed) {
        m_folderEntries = QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Unsorted);
        m_folderListed = true;
    }
    QString hit;
    for (const QString& e : std::as_const(m_folderEntries))
        if (e.compare(name, Qt::CaseInsensitive) == 0 && (hit.isEmpty() || e < hit) && QFileInfo::exists(Folder + e))
            hit = e;
    return hit;
}

QString EngineContext::tablePath(const QString& name)
{
    const QString spelling = existingSpelling(name);
    const QString file = spelling.isEmpty() ? name : spelling;
    const auto known = std::find_if(TablesRead.cbegin(), TablesRead.cend(), [&](const TableRead& t) { return t.Name == file; });
    // Each table is digested only once per run. TablesRead and m_tableFiles are appended together
    // here, so index i refers to the same file in both lists.
    if (known == TablesRead.cend()) {
        // The digest is taken before the table is read: a table written afterwards (during the
        // read, or while the run waits on a message) no longer matches the stamp.
        TablesRead << TableRead{file, TableFileDigest(Folder + file)};
        m_tableFiles << fileIdentity(Folder + file);
    }
    return Folder + file;
}

QString EngineContext::fileIdentity(const QString& path)
{
    // A table is replaced whole (a new file renamed over it): a new status-change time.
    const QFileInfo info(path);
    // The identity is the status-change time in ms plus the size, and "" for a missing file, so a
    // file that appears or vanishes also counts as changed.
    return info.exists() ? QStringLiteral("%1 %2").arg(info.metadataChangeTime().toMSecsSinceEpoch()).arg(info.size())
                         : QString();
}

void EngineContext::confirmTablesRead()
{
    // A table replaced between its digest and its read may have been read in another form
    // than the one digested (and been put back since): it matches no stamp.
    for (qsizetype i = 0; i < TablesRead.size() && i < m_tableFiles.size(); ++i)
        if (fileIdentity(Folder + TablesRead[i].Name) != m_tableFiles[i])
            TablesRead[i].Digest = QByteArrayLiteral("*");
}

QVector<CalcRecord>& EngineContext::lineFile(int kind)
{
    switch (kind) {
    case 1: return Sdr;
    case 2: return Ddr;
    case 3: return Ldr;
    // Any kind other than 1..3 throws. ThrowCalcFailure does not return, so no return is needed
    // after it.
    default: ThrowCalcFailure(QStringLiteral("Unknown line kind %1.").arg(kind));
    }
}

QVector<CalcRecord>& EngineContext::riserFile(int kind)
{
    switch (kind) {
    case 1: return Slr;
    case 2: return Dlr;
    case 3: return Llr;
    default: ThrowCalcFailure(QStringLiteral("Unknown line kind %1.").arg(kind));
    }
}

CalcRecord& EngineContext::lineRecord(int kind, int n)
{
    QVector<CalcRecord>& f = lineFile(kind);
    // n is 1-based. names can be indexed by kind because lineFile has already rejected kinds
    // outside 1..3.
    if (n < 1 || n > f.size()) {
        static const char* const names[] = {"", "DATAFILE.SDR", "DATAFILE.DDR", "DATAFILE.LDR"};
        ThrowCalcFailure(QStringLiteral("The section network cannot be sized: %1 has no record %2 "
                                        "(a section name refers to a section that does not exist).")
                             .arg(QLatin1String(names[kind]))
                             .arg(n));
    }
    return f[n - 1];
}

void EngineContext::loadProjectTables()
{
    const QStringList holding = RefrigerantFilesOf(St);
    // The first holder is kept even when there are several, so the error message below can list
    // them all.
    St.RefrigerantFile = holding.isEmpty() ? QString() : holding.first();
    // Two tables of one refrigerant (a shipped table copied back beside the user's renamed
    // version of it): the project names only the refrigerant, and neither stands in.
    if (holding.size() > 1)
        ThrowCalcFailure(QStringLiteral("The refrigerant \"%1\" is held by %2 refrigerant tables: %3. The project "
                                        "cannot tell which one to size on, and none is used in its place. Keep one "
                                        "table of it in the program folder (move the others elsewhere) and calculate "
                                        "again.")
                             .arg(St.RefrigerantName)
                             .arg(holding.size())
                             .arg(holding.join(QStringLiteral(", "))));
    if (St.RefrigerantFile.isEmpty()) {
        // A table that cannot be read may be the one: it is named, and nothing stands in for it.
        QStringList unread;
        for (const QString& name : std::as_const(St.RefrigerantFiles)) {
            RegularFile f(Folder + name);
            // Only tables that exist but fail to open are named. Empty names and missing files are
            // skipped.
            if (!name.isEmpty() && QFileInfo::exists(Folder + name) && !f.open(QIODevice::ReadOnly))
                unread << QStringLiteral("\"%1\" (%2)").arg(name, f.errorString());
        }
        ThrowCalcFailure(QStringLiteral("No refrigerant table of the program folder holds the refrigerant \"%1\".")
                             .arg(St.RefrigerantName)
                         + (unread.isEmpty() ? QString()
                                             : QStringLiteral(" These tables cannot be read, and one of them may hold it: "
                                                              "%1.")
                                                   .arg(unread.join(QStringLiteral(", ")))));
    }
    QString err;
    // Passing tablePath as the lookup means every table LoadCalcTables opens is spelled, digested
    // and recorded. confirmTablesRead follows only after all of them have been read.
    if (!LoadCalcTables(St, Tables, &err, [this](const QString& name) { return tablePath(name); }))
        ThrowCalcFailure(err);
    confirmTablesRead();
    // Typical viscosities instead of the refrigerant's own: said once per run.
    if (!Tables.ViscosityNotice.isEmpty() && Ui)
        Ui->showMessage(Tables.ViscosityNotice, MsgInformation, QStringLiteral("Friction factor"));
    if (!Tables.OilNotice.isEmpty() && Ui)
        Ui->showMessage(Tables.OilNotice, MsgInformation, QStringLiteral("Oil return"));
}

double EngineContext::chargeDensity(int kind)
{
    // A kind outside 1..3 gives 0 instead of throwing.
    if (kind < 1 || kind > 3)
        return 0;
    // A value of 0 also means "not computed", so the density is looked up again until it is
    // nonzero.
    if (ChargeDensity[kind] == 0) {
        QString err;
        double rho = 0;
        if (!LineDensity(Tables.Refrigerant, St, kind, rho, &err))
            ThrowCalcFailure(err);
        ChargeDensity[kind] = rho;
    }
    return ChargeDensity[kind];
}

void EngineContext::writeCalcFilesToDisk()
{
    struct F { const char* name; const QVector<CalcRecord>* recs; };
    const F files[] = {{calcfiles::Sdr, &Sdr}, {calcfiles::Slr, &Slr}, {calcfiles::Ddr, &Ddr},
                       {calcfiles::Dlr, &Dlr}, {calcfiles::Ldr, &Ldr}, {calcfiles::Llr, &Llr}};
    // The six files are written in a fixed order. The first failure throws, and the files written
    // before it stay on disk.
    for (const F& f : files) {
        QString err;
        if (!WriteCalcFile(path(QLatin1String(f.name)), *f.recs, &err))
            ThrowCalcFailure(QStringLiteral("The calculation file %1 cannot be written: %2")
                                 .arg(QLatin1String(f.name), err));
    }
}

void EngineContext::writeIndexFilesToDisk()
{
    WriteIndexFile(*this, calcfiles::Sdx, Sdx);
    WriteIndexFile(*this, calcfiles::Ldx, Ldx);
}

void EngineContext::writeStoppedRun()
{
    // "DATAFILE.IDR" is written in every case. The other files are written only once the work file
    // has been staged.
    WriteIdrFileToDisk(*this);
    if (!WorkStaged)
        return;
    writeWorkFile();
    writeCalcFilesToDisk();
    writeIndexFilesToDisk();
    if (!IndexFl.isEmpty())
        WriteIndexFlFile(*this);
}

void EngineContext::writeWorkFile(bool stamp)
{
    QString err;
    WorkStamp.clear();
    // The same bytes go both to the disk and into the stamp, so the stamp describes exactly what
    // was written.
    const QByteArray bytes = SectionFileBytes(Work);
    // The digests do not wait for the file to reach the disk.
    std::future<QByteArray> stamping;
    if (stamp) {
        try {
            // TablesRead is copied into the task, while bytes is captured by reference. The result
            // is collected before bytes leaves scope. std::async throws system_error when it
            // cannot start a thread.
            stamping = std::async(std::launch::async, [&bytes, tables = TablesRead] { return WorkFileStamp(bytes, tables); });
        } catch (const std::system_error&) {
            // No thread to be had: the digests are worked out here, after the write.
        }
    }
    const bool written = WriteFileAtomically(path(QLatin1String(calcfiles::Work)), bytes, &err);
    if (stamp)
        WorkStamp = stamping.valid() ? stamping.get() : WorkFileStamp(bytes, TablesRead);
    if (!written)
        ThrowCalcFailure(QStringLiteral("The work file PRNFILE.TMP cannot be written: %1").arg(err));
}

int EngineContext::sectionPosition(int kind, int own)
{
    if (kind < 1 || kind > 3)
        return 0;
    // Positions are 1-based. The first record with a given own number wins, and an unknown number
    // gives 0.
    if (!m_sectionPosBuilt[kind]) {
        QHash<int, int>& map = m_sectionPos[kind];
        map.clear();
        const QVector<CalcRecord>& f = lineFile(kind);
        for (int i = 0; i < f.size(); ++i) {
            const int n = f[i].ownNumber();
            if (!map.contains(n))
                map.insert(n, i + 1);
        }
        m_sectionPosBuilt[kind] = true;
    }
    return m_sectionPos[kind].value(own, 0);
}

void EngineContext::forgetSectionPositions()
{
    // Clears all three caches. This must be called whenever the line files change, or stale
    // positions and trees will be used.
    for (int k = 0; k < 4; ++k) {
        m_sectionPos[k].clear();
        m_sectionPosBuilt[k] = false;
        m_tree[k] = LineTree();
        m_treeBuilt[k] = false;
        m_coolerCount[k] = -1;
    }
}

int EngineContext::coolerCount(int kind)
{
    // Kinds other than 1 and 3 are counted on every call.
    if (kind != 1 && kind != 3)
        return CountCoolerSections(*this, kind);
    if (m_coolerCount[kind] < 0)
        m_coolerCount[kind] = CountCoolerSections(*this, kind);
    else
        St.SectionCount = qint16(Sdr.size());
    return m_coolerCount[kind];
}

const EngineContext::LineTree& EngineContext::lineTree(int kind)
{
    // A bad kind gets a shared empty tree instead of throwing.
    static const LineTree empty;
    if (kind < 1 || kind > 3)
        return empty;
    if (!m_treeBuilt[kind]) {
        const QVector<CalcRecord>& f = lineFile(kind);
        const int n = int(f.size());
        LineTree& t = m_tree[kind];
        // Sizing the vectors n+1 lets a position index them directly. Slot 0 stands for no parent.
        t.Parent = QVector<int>(n + 1, 0);
        t.Own = QVector<int>(n + 1, 0);
        t.Children = QVector<QVector<int>>(n + 1);
        for (int pos = 1; pos <= n; ++pos)
            t.Own[pos] = f[pos - 1].ownNumber();
        for (int pos = 1; pos <= n; ++pos) {
            const int linked = f[pos - 1].linkedNumber();
            const int parent = linked == 0 ? 0 : sectionPosition(kind, linked);
            // A linked number of 0 or an unknown number gives no parent, and a self-link is
            // ignored. For example, if position 2 (own 5) links to 3 and 3 sits at position 1,
            // then Parent[2] = 1 and Children[1] = {2}.
            if (parent != 0 && parent != pos) {
                t.Parent[pos] = parent;
                t.Children[parent].append(pos);
            }
        }
        m_treeBuilt[kind] = true;
    }
    return m_tree[kind];
}
