#!/bin/sh
# Makes longsize.xls, a tube workbook saved by LibreOffice (run once; the file is kept):
# three metric copper tubes, the second named "Cu 11.1 x 0.80" (14 characters, two more than
# a tube record's nominal diameter holds). The sizes are texts a spreadsheet leaves alone.
# Needs LibreOffice (soffice); not a build dependency.
set -e
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
cat > "$tmp/longsize.csv" <<'CSV'
METRIC COPPER,,,,,,,,
,,ΧΑΛΚΟΣ,,,3,,8940,
,,,,,,,,
,,,,,,,,
No,Size,Out,In,,Area,Weight,,Roughness
1,Cu 8 x 1,8,6,,28.27,0.196,,0.0015
2,Cu 11.1 x 0.80,11.1,9.5,,70.88,0.230,,0.0015
3,Cu 15 x 1,15,13,,132.73,0.393,,0.0015
CSV
soffice --headless -env:UserInstallation=file://"$tmp/profile" --infilter=CSV:44,34,76 \
    --convert-to xls:"MS Excel 97" --outdir "$tmp" "$tmp/longsize.csv" >/dev/null
cp "$tmp/longsize.xls" "$here/longsize.xls"
rm -rf "$tmp"
