#include "biff.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFreeSector = 0xFFFFFFFFu;

uint16_t u16(const Bytes& b, size_t at)
{
    return uint16_t(b[at] | (b[at + 1] << 8));
}

uint32_t u32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

double f64(const Bytes& b, size_t at)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[at + size_t(i)];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool readFile(const char* path, Bytes& out, long long maxBytes)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    unsigned char buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (static_cast<long long>(out.size() + n) > maxBytes) {
            ok = false;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

// ---- the compound file that holds the workbook stream ----------------------------------

class CompoundFile
{
public:
    explicit CompoundFile(const Bytes& file) : m_file(file) {}

    // The bytes of the stream named `name` (any case) in the root storage.
    bool stream(const char* name, Bytes& out)
    {
        static const unsigned char kMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (m_file.size() < 512 || std::memcmp(m_file.data(), kMagic, 8) != 0)
            return false;
        const uint16_t shift = u16(m_file, 0x1E);
        const uint16_t miniShift = u16(m_file, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sector = size_t(1) << shift;
        m_mini = size_t(1) << miniShift;
        if (!readFat())
            return false;
        Bytes dir;
        if (!chain(m_fat, u32(m_file, 0x30), dir, false))
            return false;
        m_directoryRead = true;
        const uint32_t cutoff = u32(m_file, 0x38);
        uint32_t rootStart = kEndOfChain;
        uint64_t rootSize = 0;
        for (size_t at = 0; at + 128 <= dir.size(); at += 128) {
            const unsigned type = dir[at + 66];
            const uint16_t nameBytes = u16(dir, at + 64);
            const uint32_t start = u32(dir, at + 116);
            uint64_t size = u32(dir, at + 120);
            if (shift == 12)
                size |= uint64_t(u32(dir, at + 124)) << 32;
            if (type == 5 && at == 0) {
                rootStart = start;
                rootSize = size;
                continue;
            }
            if (type != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            std::string entry;
            for (size_t i = 0; i + 2 < nameBytes; i += 2) {
                const uint16_t ch = u16(dir, at + i);
                entry += ch < 128 ? char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch) : '?';
            }
            std::string wanted;
            for (const char* p = name; *p; ++p)
                wanted += char(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
            if (entry != wanted)
                continue;
            if (size > m_file.size())
                return false;
            if (size < cutoff) {
                Bytes miniFat, ministream;
                if (!chain(m_fat, u32(m_file, 0x3C), miniFat, true) || !chain(m_fat, rootStart, ministream, true)
                    || rootSize > ministream.size())
                    return false;
                ministream.resize(size_t(rootSize));
                std::vector<uint32_t> mfat(miniFat.size() / 4);
                for (size_t i = 0; i < mfat.size(); ++i)
                    mfat[i] = u32(miniFat, i * 4);
                if (!miniChain(mfat, ministream, start, out))
                    return false;
            } else if (!chain(m_fat, start, out, false)) {
                return false;
            }
            if (out.size() < size)
                return false;
            out.resize(size_t(size));
            return true;
        }
        return false;
    }

    // Whether the directory of the compound file was read (a stream not found is then missing,
    // not lost in a damaged file).
    bool directoryRead() const { return m_directoryRead; }

private:
    bool sectorAt(uint32_t n, size_t& offset) const
    {
        offset = (size_t(n) + 1) * m_sector;
        return n < 0xFFFFFFFAu && offset + m_sector <= m_file.size();
    }

    bool readFat()
    {
        m_fat.clear();
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < 109; ++i) {
            const uint32_t s = u32(m_file, 0x4C + i * 4);
            if (s != kFreeSector)
                fatSectors.push_back(s);
        }
        uint32_t difat = u32(m_file, 0x44);
        const size_t sectors = m_file.size() / m_sector;
        for (size_t steps = 0; difat != kEndOfChain && difat != kFreeSector; ++steps) {
            size_t at = 0;
            if (steps > sectors || !sectorAt(difat, at))
                return false;
            for (size_t i = 0; i + 1 < m_sector / 4; ++i) {
                const uint32_t s = u32(m_file, at + i * 4);
                if (s != kFreeSector)
                    fatSectors.push_back(s);
            }
            difat = u32(m_file, at + m_sector - 4);
        }
        if (fatSectors.size() > sectors)
            return false;
        for (uint32_t s : fatSectors) {
            size_t at = 0;
            if (!sectorAt(s, at))
                return false;
            for (size_t i = 0; i < m_sector / 4; ++i)
                m_fat.push_back(u32(m_file, at + i * 4));
        }
        return true;
    }

    // The sectors of a chain from `start`, joined; a chain that leaves the file or the table,
    // or runs longer than the table (a loop), is damaged. An empty chain is allowed when
    // `mayBeEmpty`.
    bool chain(const std::vector<uint32_t>& fat, uint32_t start, Bytes& out, bool mayBeEmpty) const
    {
        out.clear();
        if (start == kEndOfChain || start == kFreeSector)
            return mayBeEmpty;
        for (size_t steps = 0; start != kEndOfChain; ++steps) {
            size_t at = 0;
            if (steps > fat.size() || start >= fat.size() || !sectorAt(start, at))
                return false;
            out.insert(out.end(), m_file.begin() + long(at), m_file.begin() + long(at + m_sector));
            start = fat[start];
        }
        return true;
    }

    bool miniChain(const std::vector<uint32_t>& fat, const Bytes& ministream, uint32_t start, Bytes& out) const
    {
        out.clear();
        for (size_t steps = 0; start != kEndOfChain; ++steps) {
            const size_t at = size_t(start) * m_mini;
            if (steps > fat.size() || start >= fat.size() || at + m_mini > ministream.size())
                return false;
            out.insert(out.end(), ministream.begin() + long(at), ministream.begin() + long(at + m_mini));
            start = fat[start];
        }
        return true;
    }

    const Bytes& m_file;
    size_t m_sector = 512;
    size_t m_mini = 64;
    std::vector<uint32_t> m_fat;
    bool m_directoryRead = false;
};

// ---- the records of the workbook stream -------------------------------------------------

struct Record {
    uint16_t id = 0;
    size_t at = 0; // first byte of the record's data
    size_t size = 0;
};

// The record at `pos`; false past the end or when its length runs past it.
bool recordAt(const Bytes& s, size_t pos, Record& r)
{
    if (pos + 4 > s.size())
        return false;
    r.id = u16(s, pos);
    r.size = u16(s, pos + 2);
    r.at = pos + 4;
    return r.at + r.size <= s.size();
}

// The flag of a text, or the flag that starts a text's rest in a CONTINUE record: only the bits
// writers set (0x01 two bytes a character, 0x04 phonetic data, 0x08 formatting runs). Any other
// bit is no text of any writer: the record is damaged, and reading on would take its bytes for
// characters ("\0\0\0ETRIC COPP").
bool textFlagsSound(unsigned flags)
{
    return (flags & ~0x0Du) == 0;
}

// The error codes of an error cell (BOOLERR) or of a formula's saved error.
bool errorCodeKnown(unsigned code)
{
    switch (code) {
    case 0x00: case 0x07: case 0x0F: case 0x17: case 0x1D: case 0x24: case 0x2A: case 0x2B: return true;
    default: return false;
    }
}

void appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The text of a STRING record (the text a formula gave) at `pos`, with the CONTINUE records
// that carry its rest; each CONTINUE starts with its own flag of one or two bytes a character.
// The flags of the first say what stands around the characters: the count of formatting runs
// before them (a rich text) and the length of the phonetic data (an East Asian reading);
// the runs and that data follow the characters and are no part of the text.
bool readFormulaString(const Bytes& s, size_t pos, bool biff8, std::string& out)
{
    Record r;
    if (!recordAt(s, pos, r) || r.id != 0x0207 || r.size < 2)
        return false;
    size_t left = u16(s, r.at);
    size_t at = r.at + 2;
    size_t end = r.at + r.size;
    bool wide = false;
    out.clear();
    if (biff8) {
        if (at >= end)
            return left == 0;
        const unsigned flags = s[at++];
        if (!textFlagsSound(flags))
            return false;
        wide = flags & 0x01;
        if (flags & 0x08) { // rich text: the count of its runs
            if (at + 2 > end)
                return false;
            at += 2;
        }
        if (flags & 0x04) { // phonetic data: its length
            if (at + 4 > end)
                return false;
            at += 4;
        }
    }
    while (left > 0) {
        const size_t width = wide ? 2 : 1;
        if (at + width > end) {
            // The rest is in a CONTINUE record.
            if (at != end || !recordAt(s, end, r) || r.id != 0x003C || r.size < 1)
                return false;
            at = r.at;
            end = r.at + r.size;
            if (biff8) {
                if (!textFlagsSound(s[at]))
                    return false;
                wide = s[at++] & 1;
            }
            continue;
        }
        uint32_t c = wide ? u16(s, at) : s[at];
        if (wide && c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // a half of a pair: not needed for any tube or refrigerant text
        appendUtf8(out, c);
        at += width;
        --left;
    }
    return true;
}

// The table of shared texts: the SST record at `pos` and the CONTINUE records that carry
// its rest. A text's characters may run on into the next record, which then starts with its
// own flag of one or two bytes a character; its header, formatting runs and phonetic data
// are read across the records as they stand. False when the table is damaged.
class SharedTextReader
{
public:
    SharedTextReader(const Bytes& s, size_t pos) : m_s(s)
    {
        for (Record r; recordAt(s, pos, r) && (m_parts.empty() ? r.id == 0x00FC : r.id == 0x003C);
             pos = r.at + r.size)
            m_parts.push_back({r.at, r.at + r.size});
        m_at = m_parts.empty() ? 0 : m_parts[0].first;
    }

    bool read(std::vector<std::string>& out)
    {
        uint32_t total = 0, unique = 0;
        if (m_parts.empty() || !u32At(total) || !u32At(unique))
            return false;
        for (uint32_t i = 0; i < unique; ++i) {
            uint16_t count = 0;
            unsigned char flags = 0;
            if (!u16At(count) || !byte(flags))
                return false;
            if (!textFlagsSound(flags)) {
                m_badFlags = true;
                return false;
            }
            uint16_t runs = 0;
            uint32_t phonetic = 0;
            if (((flags & 0x08) && !u16At(runs)) || ((flags & 0x04) && !u32At(phonetic)))
                return false;
            std::string text;
            bool wide = flags & 0x01;
            for (size_t left = count; left > 0; --left) {
                if (m_at == m_parts[m_part].second) {
                    // The characters run on in the next record, after its flag.
                    unsigned char f = 0;
                    if (!next() || !byte(f))
                        return false;
                    if (!textFlagsSound(f)) {
                        m_badFlags = true;
                        return false;
                    }
                    wide = f & 0x01;
                }
                unsigned char lo = 0, hi = 0;
                if (!byte(lo) || (wide && !byte(hi)))
                    return false;
                uint32_t c = uint32_t(lo) | (uint32_t(hi) << 8);
                if (c >= 0xD800 && c <= 0xDFFF)
                    c = 0xFFFD;
                appendUtf8(text, c);
            }
            if (!skip(size_t(runs) * 4 + phonetic))
                return false;
            out.push_back(std::move(text));
        }
        return true;
    }

    // Whether read() stopped on a text's flag that no writer sets: the workbook is damaged,
    // where a table that is only cut short leaves its texts to libfreexl.
    bool badFlags() const { return m_badFlags; }

private:
    bool next()
    {
        if (m_part + 1 >= m_parts.size())
            return false;
        m_at = m_parts[++m_part].first;
        return true;
    }
    bool byte(unsigned char& b)
    {
        if (m_parts.empty())
            return false;
        while (m_at == m_parts[m_part].second)
            if (!next())
                return false;
        b = m_s[m_at++];
        return true;
    }
    bool u16At(uint16_t& v)
    {
        unsigned char a = 0, b = 0;
        if (!byte(a) || !byte(b))
            return false;
        v = uint16_t(a | (b << 8));
        return true;
    }
    bool u32At(uint32_t& v)
    {
        uint16_t a = 0, b = 0;
        if (!u16At(a) || !u16At(b))
            return false;
        v = uint32_t(a) | (uint32_t(b) << 16);
        return true;
    }
    bool skip(size_t n)
    {
        for (unsigned char b = 0; n > 0; --n)
            if (!byte(b))
                return false;
        return true;
    }

    const Bytes& m_s;
    std::vector<std::pair<size_t, size_t>> m_parts; // each record's data: first byte, end
    size_t m_part = 0;
    size_t m_at = 0;
    bool m_badFlags = false;
};

// A text of a record standing whole in it, at `at`: its count of characters (two bytes, or one
// in a sheet's name), a flag of one or two bytes a character, formatting runs and phonetic data
// counted as in the shared texts, then the characters.
bool recordText(const Bytes& s, size_t at, size_t end, bool shortCount, std::string& out)
{
    out.clear();
    size_t count = 0;
    if (shortCount) {
        if (at + 1 > end)
            return false;
        count = s[at++];
    } else {
        if (at + 2 > end)
            return false;
        count = u16(s, at);
        at += 2;
    }
    if (at + 1 > end)
        return count == 0;
    const unsigned flags = s[at++];
    if (!textFlagsSound(flags))
        return false;
    if (flags & 0x08)
        at += 2;
    if (flags & 0x04)
        at += 4;
    const size_t width = (flags & 0x01) ? 2 : 1;
    if (at + count * width > end)
        return false;
    for (size_t i = 0; i < count; ++i, at += width) {
        uint32_t c = width == 2 ? u16(s, at) : s[at];
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        appendUtf8(out, c);
    }
    return true;
}

const char* errorText(unsigned code)
{
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    case 0x2B: return "#GETTING_DATA";
    default: return "#ERROR!";
    }
}

double rkNumber(uint32_t rk)
{
    double d;
    if (rk & 2) {
        d = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return (rk & 1) ? d / 100 : d;
}

// Whether the records of the workbook stream add up, as every writer of a workbook leaves
// them: one record after the other from the first byte, each within the stream; the workbook
// globals (BOF ... EOF) first, then the sheets, each from its BOF to its EOF (a chart inside a
// sheet with BOF and EOF of its own), nothing after the last EOF but zero bytes (the padding of
// a short stream); every BOUNDSHEET, which stands in the globals only, names the BOF of a sheet,
// and every sheet is named by one; each worksheet has one DIMENSIONS record; the records the
// sheet is read from have the lengths their kind has, no cell stands in the globals, and no
// record has an id no BIFF8 record has (0, or beyond the chart records' 0x10xx). What a record
// holds must be what a writer can write: a cell within the sheet's 256 columns (a row's two bytes
// never pass 65535), a run of cells (MULRK, MULBLANK) from its first column to its last with as
// many cells as its length holds, a truth value 0 or 1 and an error code of the defined ones
// (BOOLERR), a text's flag with no bit but the ones writers set (LABEL, RSTRING, STRING,
// BOUNDSHEET, FORMAT). A record whose length was changed throws the
// walk off the records that follow, and a record whose id was changed stands where its kind
// never does: the workbook is then damaged, never read as a shorter or an empty sheet.
bool RecordsAddUp(const Bytes& s, bool biff8)
{
    auto isCell = [](uint16_t id) {
        switch (id) {
        case 0x0006: // FORMULA
        case 0x00BD: // MULRK
        case 0x00BE: // MULBLANK
        case 0x00D6: // RSTRING
        case 0x00FD: // LABELSST
        case 0x0200: // DIMENSIONS
        case 0x0201: // BLANK
        case 0x0203: // NUMBER
        case 0x0204: // LABEL
        case 0x0205: // BOOLERR
        case 0x0207: // STRING
        case 0x0208: // ROW
        case 0x027E: // RK
            return true;
        default:
            return false;
        }
    };
    // The length of a record of this kind in a BIFF8 workbook: false when it cannot be one.
    auto lengthFits = [](const Record& r, const Bytes& b) {
        switch (r.id) {
        case 0x0809: return r.size == 16;                                   // BOF
        case 0x000A: return r.size == 0;                                    // EOF
        case 0x0085: return r.size >= 8;                                    // BOUNDSHEET
        case 0x00E0: return r.size == 20;                                   // XF
        case 0x00FC: return r.size >= 8;                                    // SST
        case 0x0200: return r.size == 14;                                   // DIMENSIONS
        case 0x0208: return r.size == 16;                                   // ROW
        case 0x0203: return r.size == 14;                                   // NUMBER
        case 0x027E: return r.size == 10;                                   // RK
        case 0x00FD: return r.size == 10;                                   // LABELSST
        case 0x0201: return r.size == 6;                                    // BLANK
        case 0x0205: return r.size == 8;                                    // BOOLERR
        case 0x00BD: return r.size >= 12 && (r.size - 6) % 6 == 0;          // MULRK
        case 0x00BE: return r.size >= 8 && (r.size - 6) % 2 == 0;           // MULBLANK
        case 0x0204:                                                        // LABEL
        case 0x00D6: return r.size >= 8;                                    // RSTRING
        case 0x0207: return r.size >= 2;                                    // STRING
        case 0x0006: return r.size >= 22 && 22u + u16(b, r.at + 20) <= r.size; // FORMULA
        default: return true;
        }
    };
    // What a record of a length that fits holds (above).
    auto fieldsFit = [](const Record& r, const Bytes& b) {
        constexpr unsigned kLastColumn = 255; // IV
        const size_t a = r.at;
        switch (r.id) {
        case 0x0203: // NUMBER
        case 0x027E: // RK
        case 0x00FD: // LABELSST
        case 0x0201: // BLANK
        case 0x0006: // FORMULA
            return u16(b, a + 2) <= kLastColumn;
        case 0x0205: // BOOLERR: the value, then whether it is an error
            return u16(b, a + 2) <= kLastColumn
                   && (b[a + 7] == 0 ? b[a + 6] <= 1 : b[a + 7] == 1 && errorCodeKnown(b[a + 6]));
        case 0x0204: // LABEL: row, column, format, count, flag
        case 0x00D6: // RSTRING
            return u16(b, a + 2) <= kLastColumn && (r.size < 9 || textFlagsSound(b[a + 8]));
        case 0x00BD:   // MULRK: row, first column, 6 bytes a cell, last column
        case 0x00BE: { // MULBLANK: 2 bytes a cell
            const unsigned first = u16(b, a + 2), last = u16(b, a + r.size - 2);
            const size_t each = r.id == 0x00BD ? 6 : 2;
            return first <= last && last <= kLastColumn && r.size == 6 + each * (last - first + 1);
        }
        case 0x0207: // STRING: count, flag
            return r.size < 3 || textFlagsSound(b[a + 2]);
        case 0x0085: // BOUNDSHEET: its BOF, state, kind, count, flag
            return textFlagsSound(b[a + 7]);
        case 0x041E: // FORMAT: number, count, flag
            return r.size < 5 || textFlagsSound(b[a + 4]);
        default:
            return true;
        }
    };
    std::set<size_t> sheetStarts; // the BOF of each sheet, as the BOUNDSHEETs name them
    std::set<size_t> topBofs;     // the BOF of each sheet, as the walk finds them
    int depth = 0;
    int substream = 0; // 1: the globals
    bool worksheet = false; // the substream at depth 1 is a worksheet's
    int dimensions = 0;     // its DIMENSIONS records
    size_t pos = 0;
    for (Record r;;) {
        if (depth == 0 && substream > 0) {
            // Between the substreams: the next BOF, or the padding to the end of the stream.
            bool padding = true;
            for (size_t i = pos; i < s.size() && padding; ++i)
                padding = s[i] == 0;
            if (padding)
                break;
        }
        if (!recordAt(s, pos, r))
            return false;
        if (biff8 && (r.id == 0 || r.id >= 0x1100 || !lengthFits(r, s) || !fieldsFit(r, s)))
            return false;
        if (depth == 0) {
            if (r.id != 0x0809 || r.size < 4)
                return false;
            ++substream;
            if (substream > 1)
                topBofs.insert(pos);
            worksheet = substream > 1 && u16(s, r.at + 2) == 0x0010;
            dimensions = 0;
        }
        if (depth == 1 && r.id == 0x0200)
            ++dimensions;
        if (depth == 1 && r.id == 0x000A && worksheet && dimensions != 1)
            return false;
        const bool globals = substream == 1;
        if (r.id == 0x0085) {
            if (!globals || depth != 1 || r.size < 4)
                return false;
            sheetStarts.insert(u32(s, r.at));
        }
        if ((r.id == 0x00FC || r.id == 0x00FF) && !globals) // SST, EXTSST
            return false;
        if (globals && isCell(r.id))
            return false;
        if (r.id == 0x0809)
            ++depth;
        else if (r.id == 0x000A && --depth < 0)
            return false;
        pos = r.at + r.size;
    }
    return depth == 0 && substream >= 2 && sheetStarts == topBofs;
}

} // namespace

bool ReadBiffSheetValues(const char* path, BiffSheetValues& out, long long maxBytes)
{
    Bytes file;
    if (!readFile(path, file, maxBytes))
        return false;
    CompoundFile cf(file);
    Bytes s;
    if (!cf.stream("Workbook", s) && !cf.stream("Book", s)) {
        out.noWorkbook = cf.directoryRead();
        return false;
    }

    // The workbook globals: BOF, ..., the BOUNDSHEET of each sheet, ..., EOF.
    Record r;
    if (!recordAt(s, 0, r) || r.id != 0x0809 || r.size < 4)
        return false;
    const bool biff8 = u16(s, r.at) == 0x0600;
    for (size_t pos = 0; recordAt(s, pos, r) && r.id != 0x000A; pos = r.at + r.size)
        if (r.id == 0x002F) { // FILEPASS
            out.encrypted = true;
            return false;
        }
    if (!RecordsAddUp(s, biff8))
        return false;
    size_t sheetAt = 0;
    bool found = false;
    std::vector<uint16_t> formatOfXf;             // by the cells' XF index
    std::map<uint16_t, std::string> formatCodes;  // the workbook's own number formats
    for (size_t pos = 0;;) {
        if (!recordAt(s, pos, r))
            return false;
        if (r.id == 0x0085 && !found) { // BOUNDSHEET: the first names the first sheet
            if (r.size < 6)
                return false;
            sheetAt = u32(s, r.at);
            found = true;
            if (biff8 && !recordText(s, r.at + 6, r.at + r.size, true, out.sheetName))
                out.sheetName.clear();
        }
        if (r.id == 0x00E0 && r.size >= 4) // XF: its number format
            formatOfXf.push_back(u16(s, r.at + 2));
        if (r.id == 0x041E && r.size >= 2 && biff8) { // FORMAT: a number format of the workbook
            std::string code;
            if (recordText(s, r.at + 2, r.at + r.size, false, code))
                formatCodes[u16(s, r.at)] = code;
        }
        if (r.id == 0x00FC && out.sharedTexts.empty()) {
            // A table that cannot be read leaves the texts to libfreexl; a text flagged as no
            // writer flags one is damaged.
            SharedTextReader texts(s, pos);
            out.sharedTextsRead = texts.read(out.sharedTexts);
            if (texts.badFlags())
                return false;
            if (!out.sharedTextsRead)
                out.sharedTexts.clear();
        }
        pos = r.at + r.size;
        if (r.id == 0x000A)
            break;
    }
    if (!found || !recordAt(s, sheetAt, r) || r.id != 0x0809)
        return false;

    // Whether the cell format `xf` shows its number as a date or a time.
    auto dateFormat = [&](uint16_t xf) {
        if (xf >= formatOfXf.size())
            return false;
        const uint16_t f = formatOfXf[xf];
        const auto code = formatCodes.find(f);
        return BiffFormatIsDate(f, code == formatCodes.end() ? std::string() : code->second);
    };
    std::set<BiffSheetValues::Cell> blankCells;
    auto given = [&](BiffSheetValues::Cell cell, bool blank = false) {
        const bool again = out.valueCells.count(cell) || blankCells.count(cell);
        (blank ? blankCells : out.valueCells).insert(cell);
        if (again && !out.twice)
            out.twice = cell;
        return cell;
    };
    auto number = [&](BiffSheetValues::Cell cell, uint16_t xf, double value) {
        given(cell);
        out.numbers[cell] = value;
        if (dateFormat(xf))
            out.dates[cell] = true;
    };

    // The sheet, from its BOF to its EOF; a chart inside it has BOF and EOF of its own.
    int depth = 0;
    for (size_t pos = sheetAt;;) {
        if (!recordAt(s, pos, r))
            return false;
        pos = r.at + r.size;
        if (r.id == 0x0809) {
            ++depth;
            continue;
        }
        if (r.id == 0x000A) {
            if (--depth == 0)
                return true;
            continue;
        }
        if (depth != 1)
            continue;
        const size_t a = r.at;
        switch (r.id) {
        case 0x0203: // NUMBER: row, column, format, the number
            if (r.size < 14)
                return false;
            number({u16(s, a), u16(s, a + 2)}, u16(s, a + 4), f64(s, a + 6));
            break;
        case 0x027E: // RK: row, column, format, the number packed in 4 bytes
            if (r.size < 10)
                return false;
            number({u16(s, a), u16(s, a + 2)}, u16(s, a + 4), rkNumber(u32(s, a + 6)));
            break;
        case 0x00BD: { // MULRK: row, first column, (format, number) each, last column
            if (r.size < 6 || (r.size - 6) % 6 != 0)
                return false;
            const uint16_t row = u16(s, a);
            const uint16_t first = u16(s, a + 2);
            const size_t count = (r.size - 6) / 6;
            for (size_t i = 0; i < count; ++i)
                number({row, uint32_t(first + i)}, u16(s, a + 4 + i * 6), rkNumber(u32(s, a + 4 + i * 6 + 2)));
            break;
        }
        case 0x0201: // BLANK: row, column, format
            if (r.size < 6)
                return false;
            given({u16(s, a), u16(s, a + 2)}, true);
            break;
        case 0x00BE: { // MULBLANK: row, first column, a format each, last column
            if (r.size < 6 || (r.size - 6) % 2 != 0)
                return false;
            const uint16_t row = u16(s, a);
            const uint16_t first = u16(s, a + 2);
            for (size_t i = 0; i < (r.size - 6) / 2; ++i)
                given({row, uint32_t(first + i)}, true);
            break;
        }
        case 0x0204:   // LABEL: row, column, format, the text
        case 0x00D6: { // RSTRING: the same, with formatting runs after it
            if (r.size < 8 || !biff8)
                return false;
            std::string text;
            if (!recordText(s, a + 6, a + r.size, false, text))
                return false;
            out.texts[given({u16(s, a), u16(s, a + 2)})] = text;
            break;
        }
        case 0x0205: { // BOOLERR: row, column, format, the value, whether it is an error
            if (r.size < 8)
                return false;
            BiffFormulaResult v;
            if (s[a + 7]) {
                v.kind = BiffFormulaResult::Kind::Error;
                v.text = errorText(s[a + 6]);
            } else {
                v.kind = BiffFormulaResult::Kind::Boolean;
                v.number = s[a + 6] ? 1 : 0;
            }
            out.values[given({u16(s, a), u16(s, a + 2)})] = v;
            break;
        }
        case 0x00FD: // LABELSST: row, column, format, the number of its shared text
            if (r.size < 10)
                return false;
            out.sharedTextOf[given({u16(s, a), u16(s, a + 2)})] = u32(s, a + 6);
            break;
        case 0x0006: { // FORMULA: row, column, format, the saved value, ...
            if (r.size < 20)
                return false;
            BiffFormulaResult v;
            const bool special = s[a + 12] == 0xFF && s[a + 13] == 0xFF;
            if (!special) {
                v.kind = BiffFormulaResult::Kind::Number;
                v.number = f64(s, a + 6);
            } else {
                switch (s[a + 6]) {
                case 0: // a text: in the STRING record that follows
                    v.kind = BiffFormulaResult::Kind::Text;
                    {
                        // A SHRFMLA or ARRAY record may stand between the two.
                        size_t next = pos;
                        Record n;
                        while (recordAt(s, next, n) && (n.id == 0x04BC || n.id == 0x0221 || n.id == 0x0236))
                            next = n.at + n.size;
                        if (!readFormulaString(s, next, biff8, v.text))
                            return false;
                    }
                    break;
                case 1: // a truth value other than 0 or 1 is of no kind a workbook holds
                    v.kind = s[a + 8] <= 1 ? BiffFormulaResult::Kind::Boolean : BiffFormulaResult::Kind::Unknown;
                    v.number = s[a + 8] ? 1 : 0;
                    break;
                case 2:
                    v.kind = errorCodeKnown(s[a + 8]) ? BiffFormulaResult::Kind::Error : BiffFormulaResult::Kind::Unknown;
                    v.text = errorText(s[a + 8]);
                    break;
                case 3: // an empty text
                    v.kind = BiffFormulaResult::Kind::Empty;
                    break;
                default:
                    v.kind = BiffFormulaResult::Kind::Unknown;
                    break;
                }
            }
            out.formulas[given({u16(s, a), u16(s, a + 2)})] = v;
            break;
        }
        default:
            break;
        }
    }
}

bool BiffFormatIsDate(uint16_t index, const std::string& code)
{
    // The built-in formats of dates and times (the Western ones, 14 to 22 and 45 to 47, and the
    // East Asian ones, 27 to 36 and 50 to 58), which no FORMAT record spells out.
    if ((index >= 14 && index <= 22) || (index >= 45 && index <= 47) || (index >= 27 && index <= 36)
        || (index >= 50 && index <= 58))
        return true;
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        switch (c) {
        case '"': quoted = true; break;
        case '\\':
        case '_':
        case '*': ++i; break; // the next character stands for itself (or a width, a fill)
        case '[': {
            // A colour or a condition; an elapsed time ([h], [mm], [ss]) is a time.
            const size_t close = code.find(']', i);
            if (close == std::string::npos)
                return false;
            const char first = char(code[i + 1] | 0x20);
            if (close > i + 1 && (first == 'h' || first == 'm' || first == 's')
                && code.find_first_not_of("hHmMsS", i + 1) == close)
                return true;
            i = close;
            break;
        }
        default:
            switch (char(c | 0x20)) {
            case 'd':
            case 'm':
            case 'y':
            case 'h':
            case 's': return true;
            default: break;
            }
        }
    }
    return false;
}
