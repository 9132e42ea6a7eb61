#!/usr/bin/env python3
"""Writes sample404a.dvf: the project file that tests/engine/test_duvalon_calc.cpp sizes with
duvalon-calc and the shipped tables (expected output: sample404a.expected).

R-404A, evaporating -10 C, condensing +40 C, design drop 1 K, copper tube system 1, capacities
in Kw: 20 kW over three air coolers. Suction network: section 1 at the compressor, fed by
section 2 and by the air cooler 3; section 2 fed by the air coolers 4 and 5. Risers on
the air-cooler sections 3 and 4, on the discharge section and on liquid section 3; fittings on several
sections; a partial load of 10 kW at -15 C / +35 C. The liquid sections mirror the suction ones.

Run: python3 make_sample_project.py  (writes the file beside this script)
"""
import os
import struct

SIZE = 470

def text(s, n):
    b = s.encode('cp1253')[:n]
    return b + b' ' * (n - len(b))

def record(no, line, name, cap, length, riser, fit, rfit, cooler, coolers, total):
    r = bytearray(SIZE)
    def put(off, fmt, v):
        struct.pack_into('<' + fmt, r, off, v)
    def puttext(off, n, s):
        r[off:off + n] = text(s, n)
    put(0, 'h', no)
    puttext(2, 51, 'Test engineer')
    puttext(53, 78, 'Sample R-404A plant')
    puttext(131, 8, '0')
    puttext(139, 9, line)
    puttext(148, 7, name)
    put(155, 'f', cap)
    put(159, 'f', length)
    put(163, 'f', riser)
    for i, c in enumerate(fit):
        put(175 + 2 * i, 'h', c)
    puttext(199, 12, '')
    for i, c in enumerate(rfit):
        put(215 + 2 * i, 'h', c)
    puttext(239, 7, 'R-404A')
    puttext(246, 78, 'COPPER TUBE ASTM B88 TYPE L, HARD DRAWN, SIZES BY OUTSIDE DIAMETER')
    put(324, 'h', 1)
    put(326, 'f', total)
    put(330, 'f', 10.0)   # partial load: 10 kW at -15 C / +35 C
    put(334, 'f', -15.0)
    put(338, 'f', 35.0)
    put(342, 'f', -10.0)
    put(346, 'f', 40.0)
    put(350, 'f', 1.0)
    put(354, 'h', 3)
    put(356, 'h', 1)
    put(358, 'h', 1)
    put(360, 'h', 1)
    put(362, 'h', coolers)
    puttext(364, 12, '')
    puttext(396, 12, '')
    puttext(408, 12, '')
    put(468, 'h', 1 if cooler else 0)
    return bytes(r)

def fittings(c90=0, c45=0, el=0, em=0, tee=0, tee12=0, tee14=0, through=0, globe=0, check=0, mm=0, eqm=0):
    return [c90, c45, el, em, tee, tee12, tee14, through, globe, check, mm, eqm]

# (own, link, capacity kW, air cooler, length, riser, fittings, riser fittings)
suction = [
    (1, 'COM', 0.0, False, 18.0, 0.0, fittings(c90=4, through=1), fittings()),
    (2, '1', 0.0, False, 12.0, 0.0, fittings(c90=2, through=1), fittings()),
    (3, '1', 8.0, True, 9.0, 1.5, fittings(c90=3, globe=1), fittings(c90=1)),
    (4, '2', 6.0, True, 7.0, 2.5, fittings(c90=2, globe=1), fittings(c90=2)),
    (5, '2', 6.0, True, 6.0, 0.0, fittings(c90=3, globe=1), fittings()),
]
liquid_lengths = {1: (16.0, 0.0), 2: (12.0, 0.0), 3: (9.0, 2.0), 4: (7.0, 0.0), 5: (6.0, 0.0)}
total = 20.0

def name(own, link):
    return str(own).rjust(3) + '/' + link.ljust(3)

recs = []
n = 0
cooler_no = 0
cooler_of = {}
for own, link, cap, cooler, length, riser, fit, rfit in suction:
    n += 1
    if cooler:
        cooler_no += 1
        cooler_of[own] = cooler_no
    recs.append(record(n, 'SUCTION', name(own, link), cap, length, riser, fit, rfit, cooler,
                       cooler_of.get(own, 0), total))
n += 1
recs.append(record(n, 'DISCHARGE', name(1, 'COM'), total, 15.0, 4.0, fittings(c90=6, check=1),
                   fittings(c90=2), False, 0, total))
for own, link, cap, cooler, _length, _riser, _fit, _rfit in suction:
    n += 1
    length, riser = liquid_lengths[own]
    recs.append(record(n, 'LIQUID', name(own, 'REC' if link == 'COM' else link), cap, length, riser,
                       fittings(c90=2, globe=1 if own == 1 else 0), fittings(), cooler,
                       cooler_of.get(own, 0), total))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sample404a.dvf')
with open(out, 'wb') as f:
    f.write(b''.join(recs))
print(out, len(recs), 'records')
