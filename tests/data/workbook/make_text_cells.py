#!/usr/bin/python3
"""Makes the small workbooks of the import tests whose cells no spreadsheet program's user
types, or which it saves in ways the common programs rarely write (run once; the files are
kept). Needs nothing but Python 3: the legacy .xls files are written record by record (BIFF8
in a compound file of one stream) and the .xlsx files part by part.

    python3 make_text_cells.py

Tube workbooks (the layout of the tube editor's export: A1 name, C2 material, F2 count, H2
density, tubes from row 6; three metric copper tubes, test values):

text-nul.xls/.xlsx        B7 a formula whose text "Cu 10\\0 x 1" holds a NUL (in an .xlsx
                          written "_x0000_", as XML cannot carry it)
text-nul-shared.xls/.xlsx B6 the text "Cu 8\\0 x 1" holding a NUL (in an .xls a shared text)
text-tab.xls/.xlsx        B6 the text "Cu 8\\tx 1" holding a tab
text-newline.xls/.xlsx    A1 the text "METRIC\\nCOPPER" holding a line break
text-control.xls/.xlsx    C2 the material "\\x01" (in an .xlsx "_x0001_")
text-rich.xls             A1 a formula whose saved text "METRIC COPPER" stands in a STRING
                          record flagged as a rich text (the count of its formatting runs
                          before the characters, the runs after them), and C2 one flagged as
                          a rich text with phonetic data ("ΧΑΛΚΟΣ" in two bytes a character)
formula-unknown.xls       F6 (the area) a formula saved with a value of a kind no workbook
                          holds (type 7)
count-half.xls/.xlsx      F2 = 2.5 tubes
cell-twice.xls            A1 given twice: the shared text "METRIC\\nCOPPER", then a NUMBER
                          record 536 (a damaged workbook: no spreadsheet program writes one)
cells-far.xls             the tube table and formulas far below it (A256 a text, D513 TRUE),
                          beyond the sheet's DIMENSION record, which covers the tube table only
cells-boolerr.xls         C3 TRUE and D3 #DIV/0! as plain cells (BOOLERR records)
text-rstring.xls          B6 the size "Cu 8 x 1" in an RSTRING record, which libfreexl skips
error-name.xls/.xlsx      A1 the error value #N/A where the system's name is read
error-material.xls/.xlsx  C2 the error value #REF! where the material is read
error-size.xls/.xlsx      B6 the error value #DIV/0! where a nominal diameter is read
true-size.xls/.xlsx       B6 the truth value TRUE where a nominal diameter is read
error-bore.xls/.xlsx      D7 the error value #N/A where a number (the inner diameter) is read

Refrigerant workbook (A1 name, rows 5 to 7 at -40, -39 and -38 °C; test values):

refrigerant-nul.xls/.xlsx A1 a formula whose text "R-404A\\0X" holds a NUL
refrigerant-true-name.xls/.xlsx  A1 the truth value FALSE where the name is read
refrigerant-error-value.xls/.xlsx  E6 (a specific volume of vapour) the error value #DIV/0!
"""
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

# ---- cells --------------------------------------------------------------------------------
# A cell is a number, ("s", text) a plain text, ("f", text, rich, phonetic) a formula's saved
# text, ("u", kind) a formula saved with a value of the kind `kind`, ("fb", truth) a formula
# saved with a truth value, ("b", value, error) a plain truth value or error code, or ("r", text)
# a text in an RSTRING record with one formatting run (.xls only).


def tube_cells(**changes):
    cells = {
        (0, 0): ("s", "METRIC COPPER"),
        (1, 2): ("s", "ΧΑΛΚΟΣ"),
        (1, 5): 3.0,
        (1, 7): 8940.0,
    }
    tubes = [(1, "Cu 8 x 1", 8, 6, 28.27, 0.196), (2, "Cu 10 x 1", 10, 8, 50.27, 0.252),
             (3, "Cu 15 x 1", 15, 13, 132.73, 0.393)]
    for i, (n, size, out, inner, area, weight) in enumerate(tubes):
        r = 5 + i
        cells.update({(r, 0): float(n), (r, 1): ("s", size), (r, 2): float(out), (r, 3): float(inner),
                      (r, 5): area, (r, 6): weight, (r, 8): 0.0015})
    for name, value in changes.items():
        cells[cell_ref(name)] = value
    return cells


def refrigerant_cells(**changes):
    cells = {(0, 0): ("s", "R-404A")}
    rows = [(-40, 131.5, 33.4335, 0.000777, 0.1441, 1287.0, 6.94, 148.4, 336.9, 188.5, 0.7956, 1.6042),
            (-39, 137.1, 39.0335, 0.000779, 0.1386, 1284.0, 7.215, 149.6, 337.5, 187.9, 0.8007, 1.6027),
            (-38, 142.8, 44.7335, 0.00078, 0.1334, 1281.5, 7.496, 150.8, 338.1, 187.3, 0.8058, 1.6013)]
    for i, row in enumerate(rows):
        for c, v in enumerate(row):
            cells[(4 + i, c)] = float(v)
    for name, value in changes.items():
        cells[cell_ref(name)] = value
    return cells


def cell_ref(name):
    col = ord(name[0]) - ord("A")
    return int(name[1:]) - 1, col


def col_letter(col):
    return chr(ord("A") + col)

# ---- .xls: BIFF8 records in a compound file --------------------------------------------------


def record(rid, data):
    return struct.pack("<HH", rid, len(data)) + data


def biff_text(text):
    """The characters of a BIFF8 string after its flags byte, and that flag."""
    if all(ord(c) < 256 for c in text):
        return text.encode("latin-1"), 0
    return text.encode("utf-16-le"), 1


def short_string(text):
    chars, wide = biff_text(text)
    return struct.pack("<BB", len(text), wide) + chars


def string_record(text, rich=False, phonetic=False):
    chars, wide = biff_text(text)
    flags = wide | (0x08 if rich else 0) | (0x04 if phonetic else 0)
    head = struct.pack("<HB", len(text), flags)
    if rich:
        head += struct.pack("<H", 1)  # one formatting run
    if phonetic:
        head += struct.pack("<I", 8)
    tail = b""
    if rich:
        tail += struct.pack("<HH", 0, 0)  # from the first character, font 0
    if phonetic:
        tail += struct.pack("<HHHH", 1, 4, 0, 0)  # a phonetic block of no characters
    return record(0x0207, head + chars + tail)


def formula(row, col, value_bytes, tail=b""):
    rgce = b"\x1e\x01\x00"  # the formula =1: never evaluated by the reader
    return record(0x0006, struct.pack("<HHH", row, col, 15) + value_bytes + struct.pack("<HIH", 0, 0, len(rgce))
                  + rgce) + tail


def sheet_records(cells, sst, dimension=None, extra=b""):
    """The sheet's records; `dimension` (rows, columns) in place of the cells' own, `extra`
    records after the cells."""
    rows = max(r for r, _ in cells) + 1
    cols = max(c for _, c in cells) + 1
    if dimension:
        rows, cols = dimension
    out = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 0x0600))
    out += record(0x0200, struct.pack("<IIHHH", 0, rows, 0, cols, 0))
    for (r, c) in sorted(cells):
        v = cells[(r, c)]
        if isinstance(v, float):
            out += record(0x0203, struct.pack("<HHHd", r, c, 15, v))
        elif v[0] == "s":
            if v[1] not in sst:
                sst.append(v[1])
            out += record(0x00FD, struct.pack("<HHHI", r, c, 15, sst.index(v[1])))
        elif v[0] == "f":
            _, text, rich, phonetic = v
            out += formula(r, c, b"\x00" + bytes(5) + b"\xff\xff", string_record(text, rich, phonetic))
        elif v[0] == "u":
            out += formula(r, c, bytes([v[1]]) + bytes(5) + b"\xff\xff")
        elif v[0] == "fb":
            out += formula(r, c, bytes([1, 0, int(v[1])]) + bytes(3) + b"\xff\xff")
        elif v[0] == "b":
            out += record(0x0205, struct.pack("<HHHBB", r, c, 15, v[1], int(v[2])))
        elif v[0] == "r":
            chars, wide = biff_text(v[1])
            out += record(0x00D6, struct.pack("<HHHHB", r, c, 15, len(v[1]), wide) + chars
                          + struct.pack("<HHH", 1, 0, 0))
    out += extra + record(0x000A, b"")
    return out


def workbook_stream(cells, **sheet):
    sst = []
    sheet = sheet_records(cells, sst, **sheet)
    font = record(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + short_string("Arial"))
    xf_style = record(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0xFFF5, 0x20, 0, 0, 0, 0, 0, 0x20C0))
    xf_cell = record(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0))
    sst_data = struct.pack("<II", len(sst), len(sst))
    for text in sst:
        chars, wide = biff_text(text)
        sst_data += struct.pack("<HB", len(text), wide) + chars

    def globals_records(sheet_at):
        g = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 0x0600))
        g += record(0x0042, struct.pack("<H", 1200))
        g += font * 5
        g += xf_style * 15 + xf_cell
        g += record(0x0085, struct.pack("<IBB", sheet_at, 0, 0) + short_string("Sheet1"))
        g += record(0x00FC, sst_data)
        g += record(0x000A, b"")
        return g

    size = len(globals_records(0))
    stream = globals_records(size) + sheet
    # Streams shorter than 4096 bytes would go to the mini stream: the workbook is padded.
    return stream + bytes(max(0, 4096 - len(stream)))


def compound_file(stream):
    sector = 512
    stream += bytes(-len(stream) % sector)
    n = len(stream) // sector
    assert n + 2 <= 128
    fat = list(range(1, n)) + [0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFD]
    fat += [0xFFFFFFFF] * (128 - len(fat))

    def entry(name, kind, child, start, size):
        encoded = (name + "\0").encode("utf-16-le") if name else b""
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, child) + bytes(16) + struct.pack("<I", 0) + bytes(16)
                + struct.pack("<III", start, size, 0))

    directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry("Workbook", 2, 0xFFFFFFFF, 0, len(stream))
    directory += entry("", 0, 0xFFFFFFFF, 0, 0) * 2
    header = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(16)
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + bytes(6)
    header += struct.pack("<IIIIIIIII", 0, 1, n, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    header += struct.pack("<I", n + 1) + struct.pack("<I", 0xFFFFFFFF) * 108
    assert len(header) == 512
    return header + stream + directory + b"".join(struct.pack("<I", x) for x in fat)


def write_xls(name, cells, **sheet):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(compound_file(workbook_stream(cells, **sheet)))

# ---- .xlsx: the parts of a package -------------------------------------------------------------


def xml_text(text):
    out = []
    for ch in text:
        if ch in "&<>":
            out.append({"&": "&amp;", "<": "&lt;", ">": "&gt;"}[ch])
        elif ch in "\t\n":
            out.append("&#%d;" % ord(ch))
        elif ord(ch) < 0x20:
            out.append("_x%04X_" % ord(ch))  # what XML cannot carry
        else:
            out.append(ch)
    return "".join(out)


ERROR_TEXTS = {0x07: "#DIV/0!", 0x17: "#REF!", 0x2A: "#N/A"}


def write_xlsx(name, cells):
    rows = {}
    for (r, c), v in cells.items():
        rows.setdefault(r, []).append((c, v))
    sheet = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>']
    for r in sorted(rows):
        sheet.append('<row r="%d">' % (r + 1))
        for c, v in sorted(rows[r]):
            ref = "%s%d" % (col_letter(c), r + 1)
            if isinstance(v, float):
                sheet.append('<c r="%s"><v>%r</v></c>' % (ref, v))
            elif v[0] == "s":
                sheet.append('<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % (ref, xml_text(v[1])))
            elif v[0] == "f":
                sheet.append('<c r="%s" t="str"><f>1</f><v xml:space="preserve">%s</v></c>' % (ref, xml_text(v[1])))
            elif v[0] == "b" and v[2]:
                sheet.append('<c r="%s" t="e"><v>%s</v></c>' % (ref, ERROR_TEXTS[v[1]]))
            elif v[0] == "b":
                sheet.append('<c r="%s" t="b"><v>%d</v></c>' % (ref, v[1]))
        sheet.append("</row>")
    sheet.append("</sheetData></worksheet>")
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": "".join(sheet),
    }
    with zipfile.ZipFile(os.path.join(HERE, name), "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in parts.items():
            info = zipfile.ZipInfo(part, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text.encode("utf-8"))


def both(name, cells):
    write_xls(name + ".xls", cells)
    write_xlsx(name + ".xlsx", cells)


both("text-nul", tube_cells(B7=("f", "Cu 10\0 x 1", False, False)))
both("text-nul-shared", tube_cells(B6=("s", "Cu 8\0 x 1")))
both("text-tab", tube_cells(B6=("s", "Cu 8\tx 1")))
both("text-newline", tube_cells(A1=("s", "METRIC\nCOPPER")))
both("text-control", tube_cells(C2=("s", "\x01")))
write_xls("text-rich.xls", tube_cells(A1=("f", "METRIC COPPER", True, False), C2=("f", "ΧΑΛΚΟΣ", True, True)))
write_xls("formula-unknown.xls", tube_cells(F6=("u", 7)))
both("count-half", tube_cells(F2=2.5))
both("refrigerant-nul", refrigerant_cells(A1=("f", "R-404A\0X", False, False)))
write_xls("cell-twice.xls", tube_cells(A1=("s", "METRIC\nCOPPER")),
          extra=record(0x0203, struct.pack("<HHHd", 0, 0, 15, 536.0)))
write_xls("cells-far.xls", tube_cells(A256=("f", "NOTE", False, False), D513=("fb", True)), dimension=(8, 9))
write_xls("cells-boolerr.xls", tube_cells(C3=("b", 1, False), D3=("b", 0x07, True)))
both("error-name", tube_cells(A1=("b", 0x2A, True)))
both("error-material", tube_cells(C2=("b", 0x17, True)))
both("error-size", tube_cells(B6=("b", 0x07, True)))
both("true-size", tube_cells(B6=("b", 1, False)))
both("error-bore", tube_cells(D7=("b", 0x2A, True)))
both("refrigerant-true-name", refrigerant_cells(A1=("b", 0, False)))
both("refrigerant-error-value", refrigerant_cells(E6=("b", 0x07, True)))
write_xls("text-rstring.xls", tube_cells(B6=("r", "Cu 8 x 1")))
