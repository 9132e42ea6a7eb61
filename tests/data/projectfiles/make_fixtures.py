#!/usr/bin/env python3
"""Writes the project-file fixtures, packing the records with struct at the documented
offsets (independently of the C++ record code). Run from this folder: python3 make_fixtures.py

current.DVF    7 section records (3 suction, 1 discharge, 3 liquid), calculated (results in the last record)
noresults.DVF  3 section records, never calculated (no tube: Indiameter 0, NomiDiameter blank)
older.DVF      5 records of the older 442-byte layout (tube-system title 50 characters), tube system 7
truncated.DVF  current.DVF cut to 1310 bytes: neither a whole number of 470- nor of 442-byte records
0007.RPT       a two-tube table of tube system 7 (ASTM B280 copper, 7/8 and 1 1/8 in)
"""
import struct

TITLE = 'Ψυκτικοί θάλαμοι Λαχαναγοράς - Cold rooms'
OWNER = 'Δ. Παπαδόπουλος'


def text(s, width):
    b = s.encode('cp1253')[:width]
    return b + b' ' * (width - len(b))


def section(old, pos, line, name, capacity, cooler, aero, nomi, indiam, weight, subcool,
            pipetype='COPPER ASTM B280 ACR', pipefile=7):
    rec = bytearray(442 if old else 470)
    def i16(off, v): struct.pack_into('<h', rec, off, v)
    def f32(off, v): struct.pack_into('<f', rec, off, v)
    def txt(off, w, s): rec[off:off + w] = text(s, w)
    i16(0, pos)
    txt(2, 51, OWNER)
    txt(53, 78, TITLE)
    txt(131, 8, '0')
    txt(139, 9, line)
    txt(148, 7, name)
    f32(155, capacity); f32(159, 12.5); f32(163, 0.0)
    i16(175, 2)          # Corners90
    i16(181, 1)          # ElbowsRadiusM
    txt(199, 12, '')
    txt(239, 7, 'R-404A')
    if old:
        txt(246, 50, pipetype)
        base = 296
    else:
        txt(246, 78, pipetype)
        base = 324
    i16(base, pipefile)
    # TotalCapacity, MinCapacity, MinEvapTemp, MinCondTemp, EvapTemp, CondTemp, DesignDrop
    for k, v in enumerate([30.0, 0.0, 0.0, 0.0, -10.0, 40.0, 1.0]):
        f32(base + 2 + 4 * k, v)
    # UnitsC (kW), GradEv, GradCon, GradDrop, Coolers
    for k, v in enumerate([3, 1, 1, 1, cooler]):
        i16(base + 30 + 2 * k, v)
    txt(base + 40, 12, '')                      # SecondRiserNomi
    # SecondRiserIn, SubCooling, TotalPenalty, TotalPresDrop, TOTALKRYONWEIGHT
    for k, v in enumerate([0.0, subcool, 0.85, 21.5 if nomi else 0.0, 0.0]):
        f32(base + 52 + 4 * k, v)
    txt(base + 72, 12, '7/8' if nomi else '')  # CondRecNomi
    txt(base + 84, 12, nomi)                    # NomiDiameter
    # OutDiameter, Indiameter, PipeArea, PipeWeight, Roughness, Velocity, Reynolds,
    # LamdaCoef, RCoef, PresDrop, AvaiTemp, KryonWeight
    out = 22.225 if nomi else 0.0
    for k, v in enumerate([out, indiam, 0.0, 0.0, 0.0015 if nomi else 0.0, 0.0, 0.0, 0.0, 0.0,
                           0.0, 0.0, weight]):
        f32(base + 96 + 4 * k, v)
    i16(base + 144, aero)
    assert base + 146 == len(rec)
    return bytes(rec)


def current():
    recs = [
        section(False, 1, 'SUCTION', '  1/COM', 0.0, 0, 0, '1 1/8', 26.035, 310.0, 0.0),
        section(False, 2, 'SUCTION', '  2/1  ', 12.0, 1, 1, '7/8', 19.939, 120.5, 0.0),
        section(False, 3, 'SUCTION', '  3/1  ', 18.0, 2, 1, '7/8', 19.939, 140.25, 0.0),
        section(False, 4, 'DISCHARGE', '  1/COM', 30.0, 0, 0, '7/8', 19.939, 95.0, 0.0),
        section(False, 5, 'LIQUID', '  1/REC', 0.0, 0, 0, '7/8', 19.939, 2100.0, 3.25),
        section(False, 6, 'LIQUID', '  2/1  ', 12.0, 1, 1, '7/8', 19.939, 800.0, 3.25),
        section(False, 7, 'LIQUID', '  3/1  ', 18.0, 2, 1, '7/8', 19.939, 950.0, 3.5),
    ]
    return b''.join(recs)


def noresults():
    recs = [
        section(False, 1, 'SUCTION', '  1/COM', 20.0, 1, 1, '', 0.0, 0.0, 0.0),
        section(False, 2, 'DISCHARGE', '  1/COM', 20.0, 0, 0, '', 0.0, 0.0, 0.0),
        section(False, 3, 'LIQUID', '  1/REC', 20.0, 1, 1, '', 0.0, 0.0, 0.0),
    ]
    return b''.join(recs)


def older():
    old_title = 'COPPER (OLD TITLE, 50 CHARACTERS WIDE)'
    recs = [
        section(True, 1, 'SUCTION', '  1/COM', 0.0, 0, 0, '1 1/8', 26.035, 300.0, 0.0, old_title),
        section(True, 2, 'SUCTION', '  2/1  ', 9.5, 1, 1, '7/8', 19.939, 100.0, 0.0, old_title),
        section(True, 3, 'DISCHARGE', '  1/COM', 9.5, 0, 0, '7/8', 19.939, 90.0, 0.0, old_title),
        section(True, 4, 'LIQUID', '  1/REC', 0.0, 0, 0, '7/8', 19.939, 1500.0, 2.5, old_title),
        section(True, 5, 'LIQUID', '  2/1  ', 9.5, 1, 1, '7/8', 19.939, 700.0, 2.75, old_title),
    ]
    return b''.join(recs)


def tube(number, nomi, outd, ind, weight):
    rec = bytearray(146)
    rec[0:78] = text('ΧΑΛΚΟΣ ASTM B280 (ACR) - Copper tubes for refrigeration', 78)
    struct.pack_into('<h', rec, 78, number)
    rec[80:110] = text('COPPER', 30)
    rec[110:122] = text(nomi, 12)
    area = 3.14159265 * ind * ind / 4.0
    struct.pack_into('<6f', rec, 122, outd, ind, area, weight, 0.0015, 8940.0)
    return bytes(rec)


def main():
    cur = current()
    files = {
        'current.DVF': cur,
        'noresults.DVF': noresults(),
        'older.DVF': older(),
        'truncated.DVF': cur[:1310],
        # ASTM B280: 7/8 in OD 22.225 mm, wall 1.143 mm, 0.4534 lb/ft; 1 1/8 in OD 28.575 mm,
        # wall 1.270 mm, 0.6549 lb/ft.
        '0007.RPT': tube(1, '7/8', 22.225, 19.939, 0.6747) + tube(2, '1 1/8', 28.575, 26.035, 0.9746),
    }
    assert len(files['truncated.DVF']) % 470 and len(files['truncated.DVF']) % 442
    assert len(files['older.DVF']) % 470 and not len(files['older.DVF']) % 442
    for name, data in files.items():
        with open(name, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
