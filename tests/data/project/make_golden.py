#!/usr/bin/env python3
"""Writes golden_section.bin, golden_old_section.bin, golden_tube.bin and golden_refrigerant.bin:
records with distinctive values packed with struct at the documented offsets, independently of
the C++ record code. Run from this folder: python3 make_golden.py"""
import struct

def text(s, width):
    b = s.encode('cp1253')[:width]
    return b + b' ' * (width - len(b))

def section(old=False):
    rec = bytearray(442 if old else 470)
    def i16(off, v): struct.pack_into('<h', rec, off, v)
    def f32(off, v): struct.pack_into('<f', rec, off, v)
    def txt(off, w, s): rec[off:off + w] = text(s, w)
    i16(0, 7)
    txt(2, 51, 'Μηχανικός Α.Ε.')
    txt(53, 78, 'Ψυκτικός θάλαμος 3 - Θεσσαλονίκη')
    txt(131, 8, '0')
    txt(139, 9, 'LIQUID')
    txt(148, 7, ' 12/3  ')
    f32(155, 12.5); f32(159, 23.25); f32(163, 4.5); f32(167, 1.125); f32(171, 33.0)
    for k in range(12):
        i16(175 + 2 * k, k + 1)
    txt(199, 12, '1 3/8')
    f32(211, 32.13)
    for k in range(12):
        i16(215 + 2 * k, 100 + k)
    txt(239, 7, 'R-404A')
    if not old:
        txt(246, 78, 'ΧΑΛΚΟΣ ASTM B88 TYPE L ' + 'x' * 60)
        base = 324
    else:
        txt(246, 50, 'ΧΑΛΚΟΣ ASTM B88 TYPE L ' + 'x' * 60)
        base = 296
    i16(base, 1)
    for k, v in enumerate([20.0, 10.0, -12.0, 35.0, -10.0, 40.0, 1.0]):
        f32(base + 2 + 4 * k, v)
    for k, v in enumerate([3, 1, 1, 1, 2]):
        i16(base + 30 + 2 * k, v)
    txt(base + 40, 12, '1 1/8')
    for k, v in enumerate([26.04, 4.25, 0.75, 38.5, 12345.0]):
        f32(base + 52 + 4 * k, v)
    txt(base + 72, 12, '7/8')
    txt(base + 84, 12, '5/8')
    for k, v in enumerate([15.875, 14.453, 164.06, 0.3, 0.0015, 0.45, 0.0, 0.0042, 0.0, 12.75, 0.31, 456.5]):
        f32(base + 96 + 4 * k, v)
    i16(base + 144, 1)
    assert base + 146 == len(rec)
    return bytes(rec)

def tube():
    rec = bytearray(146)
    rec[0:78] = text('ΧΑΛΚΟΣ ASTM B88 TYPE L', 78)
    struct.pack_into('<h', rec, 78, 9)
    rec[80:110] = text('ΧΑΛΚΟΣ', 30)
    rec[110:122] = text('1 3/8', 12)
    struct.pack_into('<6f', rec, 122, 34.925, 32.131, 810.84, 1.3, 0.0015, 8940.0)
    return bytes(rec)

def refrigerant():
    rec = bytearray(133)
    rec[0:78] = text('R-134a saturation, dew point', 78)
    rec[78:85] = text('R-134a', 7)
    struct.pack_into('<hh', rec, 85, 61, 0)
    struct.pack_into('<11f', rec, 89, 292.8, 194.7, 0.000773, 0.0689, 1295.3, 14.43,
                     200.0, 198.6, 398.6, 1.0, 1.7271)
    return bytes(rec)

for name, data in [('golden_section.bin', section()), ('golden_old_section.bin', section(True)),
                   ('golden_tube.bin', tube()), ('golden_refrigerant.bin', refrigerant())]:
    with open(name, 'wb') as f:
        f.write(data)
