#!/usr/bin/python3
"""Makes the legacy .xls workbooks of the workbook tests (run once; the files are kept).

Needs Debian's python3-xlwt (not a build dependency):  /usr/bin/python3 make_xls.py

refrigerant.xls  a refrigerant workbook: A1 "  R-404A  ", rows 5 to 7 at -40, -39 and -38 °C,
                 with a second sheet that must not be read. Test values, not property data.
refrigerant-merged.xls  the same workbook with a heading over B4:L4 in merged cells (the
                 cells after B4 in one MULBLANK record, as spreadsheet programs save merged
                 and formatted blank cells)
refrigerant-gap.xls  the same workbook with A6 left empty (B6:L6 and row 7 written): a
                 temperature missing inside the table
refrigerant-empty-value.xls  the same workbook with C6 left empty (the gauge pressure of the
                 row of -39 °C): a value missing in a row
encrypted.xls    the same workbook marked as protected by a password: a FILEPASS record
                 (RC4, version 1.1, zero salt and verifier) stands right after the BOF record
                 of the workbook globals, where the spreadsheet programs write it. Its cells
                 are not encrypted: a reader must refuse the file because of the record.
"""
import struct
import xlwt



def build(path, merged=False, gap=None):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Sheet1")
    ws.write(0, 0, "  R-404A  ")
    ws.write(3, 0, "t [°C]")
    if merged:
        ws.write_merge(3, 3, 1, 11, "Saturated R-404A")
    rows = [
        # t, p abs, p gauge, v liq, v vap, rho liq, rho vap, h liq, h vap, latent, s liq, s vap
        (-40, 131.5, 33.4335, 0.000777, 0.1441, 1287.0, 6.94, 148.4, 336.9, 188.5, 0.7956, 1.6042),
        (-39, 137.1, 39.0335, 0.000779, 0.1386, 1284.0, 7.215, 149.6, 337.5, 187.9, 0.8007, 1.6027),
        (-38, 142.8, 44.7335, 0.00078, 0.1334, 1281.5, 7.496, 150.8, 338.1, 187.3, 0.8058, 1.6013),
    ]
    for i, row in enumerate(rows):
        for c, v in enumerate(row):
            if (4 + i, c) != gap:
                ws.write(4 + i, c, v)
    other = wb.add_sheet("Notes")
    other.write(0, 0, "not this sheet")
    wb.save(path)


build("refrigerant.xls")
build("refrigerant-merged.xls", merged=True)
build("refrigerant-gap.xls", gap=(5, 0))
build("refrigerant-empty-value.xls", gap=(5, 2))

FILEPASS = struct.pack("<HH", 0x002F, 54) + struct.pack("<HHH", 1, 1, 1) + bytes(48)
original = xlwt.Workbook._Workbook__intf_hdr_rec
xlwt.Workbook._Workbook__intf_hdr_rec = lambda self: FILEPASS + original(self)
build("encrypted.xls")
