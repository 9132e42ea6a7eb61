#!/usr/bin/python3
"""Writes the workbooks of the reliability table (workbooks.tsv) and of the formula cases of
test_workbooks.cpp. Run it from anywhere; the files are checked in.

Written with Python's zipfile (no spreadsheet library needed):
  cells-250-thousand.xlsx       250,000 cells, more than any tube or refrigerant workbook
  strings-250-thousand.xlsx     250,000 shared strings
  cells-four-million.xlsx       four million cells in 125 KB (its sheet unpacks to 60 MB)
  refrigerant-formulas.xlsx     a refrigerant workbook whose specific volumes are formulas
                                (=1/F5 ...) saved with their values, as spreadsheet programs do
  refrigerant-formulas-openpyxl.xlsx  the same with the formulas' values left empty (<v></v>)
  tube-export-0001-stale-area.xlsx    tube-export-0001.xlsx (KANALDEX's export of the shipped
                                0001.RPT) with the bore of the last tube changed and its area
                                left as it was, as a program that does not recalculate saves it
  tube-export-0001-bore-missing.xlsx  the export with the bore of tube 2 (D7) removed

With openpyxl (Debian python3-openpyxl), when it is installed:
  tube-export-0001-openpyxl.xlsx  the export loaded by openpyxl, the bore of the last tube
                                changed, saved: openpyxl keeps the formulas and writes them
                                with empty values.
Test values, not property data.
"""
import os
import re
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
EDITED_BORE = 196.0  # the last tube's new inner diameter (mm), was 196.215

CONTENT_TYPES = b'''<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>'''
ROOT_RELS = b'''<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>'''
WORKBOOK = b'''<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'''
WORKBOOK_RELS = b'''<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>'''
SHEET_HEAD = b'<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
SHEET_TAIL = b'</sheetData></worksheet>'


def write_book(name, sheet_data, shared=b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>'):
    with zipfile.ZipFile(os.path.join(HERE, name), 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr('[Content_Types].xml', CONTENT_TYPES)
        z.writestr('_rels/.rels', ROOT_RELS)
        z.writestr('xl/workbook.xml', WORKBOOK)
        z.writestr('xl/_rels/workbook.xml.rels', WORKBOOK_RELS)
        z.writestr('xl/worksheets/sheet1.xml', SHEET_HEAD + sheet_data + SHEET_TAIL)
        z.writestr('xl/sharedStrings.xml', shared)


def many_cells(name, rows, cols):
    row = b''.join(b'<c><v>1</v></c>' for _ in range(cols))
    write_book(name, b''.join(b'<row>' + row + b'</row>' for _ in range(rows)))


def many_strings(name, count):
    sst = (b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
           + b'<si><t>x</t></si>' * count + b'</sst>')
    write_book(name, b'<row r="1"><c r="A1" t="s"><v>0</v></c></row>', sst)


def cell_ref(col, row):
    return 'ABCDEFGHIJKL'[col] + str(row)


def refrigerant(name, with_values):
    rows = [
        # t, p abs, p gauge, v liq, v vap, rho liq, rho vap, h liq, h vap, latent, s liq, s vap
        (-40, 131.5, 33.4335, None, None, 1287.0, 6.94, 148.4, 336.9, 188.5, 0.7956, 1.6042),
        (-39, 137.1, 39.0335, None, None, 1284.0, 7.215, 149.6, 337.5, 187.9, 0.8007, 1.6027),
        (-38, 142.8, 44.7335, None, None, 1281.5, 7.496, 150.8, 338.1, 187.3, 0.8058, 1.6013),
    ]
    out = [b'<row r="1"><c r="A1" t="inlineStr"><is><t>R-FORMULA</t></is></c></row>',
           b'<row r="4"><c r="A4" t="inlineStr"><is><t>t [C]</t></is></c></row>']
    for i, r in enumerate(rows):
        n = 5 + i
        cells = []
        for c, v in enumerate(r):
            ref = cell_ref(c, n)
            if c in (3, 4):  # the specific volumes: 1 / density
                dens = cell_ref(c + 2, n)
                value = repr(1.0 / r[c + 2]) if with_values else ''
                cells.append('<c r="%s"><f>1/%s</f><v>%s</v></c>' % (ref, dens, value))
            else:
                cells.append('<c r="%s"><v>%r</v></c>' % (ref, v))
        out.append(('<row r="%d">' % n + ''.join(cells) + '</row>').encode())
    write_book(name, b''.join(out))


def edit_export(source, name, edit):
    with zipfile.ZipFile(os.path.join(HERE, source)) as src:
        parts = {i.filename: src.read(i.filename) for i in src.infolist()}
    parts['xl/worksheets/sheet1.xml'] = edit(parts['xl/worksheets/sheet1.xml'].decode('utf-8')).encode('utf-8')
    with zipfile.ZipFile(os.path.join(HERE, name), 'w', zipfile.ZIP_DEFLATED) as z:
        for part, data in parts.items():
            z.writestr(part, data)


def set_value(xml, ref, value):
    """The <v> of cell `ref` set to `value` (None removes the cell's value)."""
    pattern = re.compile(r'(<c r="%s"[^>]*>)(.*?)(</c>)' % ref)
    m = pattern.search(xml)
    assert m, ref
    inner = re.sub(r'<v>[^<]*</v>', '' if value is None else '<v>%r</v>' % value, m.group(2))
    return xml[:m.start()] + m.group(1) + inner + m.group(3) + xml[m.end():]


def last_tube_row(xml):
    return max(int(r) for r in re.findall(r'<c r="A(\d+)"', xml))


def main():
    many_cells('cells-250-thousand.xlsx', 25000, 10)
    many_strings('strings-250-thousand.xlsx', 250000)
    many_cells('cells-four-million.xlsx', 250, 16000)
    refrigerant('refrigerant-formulas.xlsx', True)
    refrigerant('refrigerant-formulas-openpyxl.xlsx', False)
    export = 'tube-export-0001.xlsx'
    edit_export(export, 'tube-export-0001-stale-area.xlsx',
                lambda xml: set_value(xml, 'D%d' % last_tube_row(xml), EDITED_BORE))
    edit_export(export, 'tube-export-0001-bore-missing.xlsx', lambda xml: set_value(xml, 'D7', None))
    try:
        import openpyxl
    except ImportError:
        print('openpyxl is not installed: tube-export-0001-openpyxl.xlsx is left as it is')
        return
    book = openpyxl.load_workbook(os.path.join(HERE, export))
    sheet = book.active
    last = max(r for r in range(6, sheet.max_row + 1) if sheet.cell(r, 1).value is not None)
    sheet.cell(last, 4).value = EDITED_BORE
    book.save(os.path.join(HERE, 'tube-export-0001-openpyxl.xlsx'))


if __name__ == '__main__':
    main()
