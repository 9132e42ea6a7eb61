#!/usr/bin/python3
"""Makes the workbooks of the import tests that a spreadsheet program saved (run once; the
files are kept). The sheets are typed here as text, as a user types them into cells, and
LibreOffice Calc (Debian's libreoffice-calc-nogui, not a build dependency) reads them and
saves them as .xls (BIFF8) and .xlsx:

    /usr/bin/python3 make_spreadsheet_workbooks.py

It reads the typed text as US English with "detect special numbers" on, so "3/8" becomes the
date 8 March of the year the files are made (2026: 46089) and "1 1/8" the number 1.125, as
in a sheet typed by hand; every "=..." is a formula, saved with its value.

tube-dates.xls/.xlsx         a tube workbook (the layout of the tube editor's export) whose
                             sizes 3/8, 7/16, 1/2 ... were typed without an apostrophe: B6 to
                             B11 hold dates. Test values, not tube data.
refrigerant-formulas.xls/.xlsx
                             a refrigerant workbook whose gauge pressures (=B5-98.0665),
                             specific volumes (=1/F5, =1/G5) and latent heats (=I5-H5) are
                             formulas: rows 5 to 7 at -40, -39 and -38 °C. Test values.
refrigerant-date.xls/.xlsx   the same with the vapour density of -39 °C (G6) typed as 7/1,
                             which the spreadsheet makes the date 1 July (46204).
formula-values.xls           formulas of every kind of value, from a flat ODF sheet: A1 a text
                             (="R-4"&"04A"), B1 an error (=1/0), C1 a truth value (=1<2), D1 a
                             text of 6000 Greek letters (=REPT("αβ";3000)), whose saved value
                             runs on in CONTINUE records.
"""
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CSV_FILTER = "CSV:44,34,76,1,,1033,false,true,false,false,false,false,true"


def convert(source, kinds, infilter=None):
    out = tempfile.mkdtemp()
    for kind in kinds:
        cmd = ["soffice", "--headless"]
        if infilter:
            cmd.append("--infilter=" + infilter)
        cmd += ["--convert-to", kind, "--outdir", out, source]
        subprocess.run(cmd, check=True)
    for name in os.listdir(out):
        shutil.move(os.path.join(out, name), os.path.join(HERE, name))
    shutil.rmtree(out)


def csv_workbook(name, rows):
    work = tempfile.mkdtemp()
    path = os.path.join(work, name + ".csv")
    with open(path, "w", encoding="utf-8") as f:
        for row in rows:
            f.write(",".join('"' + str(c).replace('"', '""') + '"' if str(c) else "" for c in row) + "\n")
    convert(path, ["xls", "xlsx"], CSV_FILTER)
    shutil.rmtree(work)


# The tube sheet: A1 name; row 2: C2 material, F2 tube count, H2 density; rows 6 on:
# number, size, outer, inner, -, area, weight, area / 1000, roughness.
tubes = [("3/8", 9.52, 7.9, 0.21), ("7/16", 11.11, 9.49, 0.25), ("1/2", 12.7, 11.1, 0.28),
         ("5/8", 15.88, 14.1, 0.36), ("3/4", 19.05, 17.27, 0.44), ("7/8", 22.22, 20.2, 0.51)]
rows = [["COPPER TYPED"], ["", "", "ΧΑΛΚΟΣ", "", "", len(tubes), "", 8940], [], [], []]
for i, (size, out, inner, weight) in enumerate(tubes):
    r = 6 + i
    rows.append([i + 1, size, out, inner, "", "=ROUND(D%d*D%d*3.141592654/4,2)" % (r, r), weight,
                 "=F%d/1000" % r, 0.0015])
csv_workbook("tube-dates", rows)


def refrigerant(g6):
    # t, p abs, p gauge, v liq, v vap, rho liq, rho vap, h liq, h vap, latent, s liq, s vap
    data = [(-40, 131.5, 1287.0, 6.94, 148.4, 336.9, 0.7956, 1.6042),
            (-39, 137.1, 1284.0, g6, 149.6, 337.5, 0.8007, 1.6027),
            (-38, 142.8, 1281.5, 7.496, 150.8, 338.1, 0.8058, 1.6013)]
    rows = [["R-404A"], [], [], ["t [°C]", "p", "p gauge", "v liquid", "v vapour", "rho liquid", "rho vapour",
                                 "h liquid", "h vapour", "latent", "s liquid", "s vapour"]]
    for i, (t, p, rl, rv, hl, hv, sl, sv) in enumerate(data):
        r = 5 + i
        rows.append([t, p, "=B%d-98.0665" % r, "=1/F%d" % r, "=1/G%d" % r, rl, rv, hl, hv, "=I%d-H%d" % (r, r),
                     sl, sv])
    return rows


csv_workbook("refrigerant-formulas", refrigerant(7.215))
csv_workbook("refrigerant-date", refrigerant("7/1"))

FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Sheet1"><table:table-row>
<table:table-cell table:formula="of:=&quot;R-4&quot;&amp;&quot;04A&quot;" office:value-type="string"><text:p>R-404A</text:p></table:table-cell>
<table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0"/>
<table:table-cell table:formula="of:=1&lt;2" office:value-type="boolean" office:boolean-value="true"/>
<table:table-cell table:formula="of:=REPT(&quot;αβ&quot;;3000)" office:value-type="string"><text:p>-</text:p></table:table-cell>
</table:table-row></table:table></office:spreadsheet></office:body></office:document>
"""
work = tempfile.mkdtemp()
with open(os.path.join(work, "formula-values.fods"), "w", encoding="utf-8") as f:
    f.write(FODS)
convert(os.path.join(work, "formula-values.fods"), ["xls"])
shutil.rmtree(work)
