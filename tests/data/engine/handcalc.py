#!/usr/bin/env python3
"""Worked values of the small network of tests/engine/test_calculate.cpp (handComputedNetwork).

The network, the synthetic refrigerant table (straight lines: AbsPres 300 + 10 t, VapDensity
10 + 0.5 t, LiqDensity 1200 - 4 t, LiqEnthalpy 200 + t, VapEnthalpy 400 + 0.5 t), its viscosity
table (liquid 200 - 2 t, vapour 10 + 0.05 t uPa s) and the four tubes (bores 10, 20, 32, 50 mm,
roughness 0.0015 mm) are those of tests/engine/enginefixtures.h. Every step follows the
formulas of the calculation as documented in the engine's sources; singles are rounded to
IEEE single precision where the calculation stores them. Run it to print the expected values.

Friction: Darcy-Weisbach dp = f (L/D) rho v^2 / 2 with Churchill's friction factor (AIChE J.
23 (1977) 91), Re = rho v D / mu; the friction factor is checked here against Colebrook-White.
"""
import math
import struct

def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]

PI = 3.141592654
ROUGH = 0.0015  # mm
TUBES = [("1/2", 10.0), ("7/8", 20.0), ("1 3/8", 32.0), ("2 1/8", 50.0)]
AREA = {n: f32(f32(d * d) * f32(PI) / 4) for n, d in TUBES}  # PipeArea as the fixture stores it
# COPPER.TBL: 90 degree bends V6 = 1 ft (factor 1.3), globe valves V2 = 10 ft.

EVAP, COND, DROP = -10.0, 40.0, 1.0
hV, vV, PE = 400 + 0.5 * EVAP, f32(1 / f32(10 + 0.5 * EVAP)), 300 + 10 * EVAP   # 395, 0.2, 200
hL, rhoL, PC = 200 + COND, 1200 - 4 * COND, 300 + 10 * COND                    # 240, 1040, 700
rhoV = 10 + 0.5 * EVAP                                                          # 5
muV = 10 + 0.05 * EVAP      # suction: saturated vapour at the evaporating temperature, 9.5
muD = 10 + 0.05 * COND      # discharge: saturated vapour at the condensing temperature, 12
muL = 200 - 2 * COND        # liquid: saturated liquid at the condensing temperature, 120

def tr_from_kw(c):
    return c * 859.8554965 / (12000 / 3.968)

def mass_per_tr():
    a = f32(hV * 0.4302081851)
    b = f32(hL * 0.4302081851)
    q = f32(200 / (a - b))
    return f32(q * 0.45359)

Q = mass_per_tr()

def flows(cap):
    m = f32(tr_from_kw(cap) * Q)
    vs = f32(m * 60 * vV)
    vl = f32(m * 60 / rhoL)
    return m, vs, vl

def velocity(vf, d_mm):
    # The drops are worked from the velocity as it is; only the figure stored and shown is
    # rounded (shown).
    d = d_mm / 1000
    return 4 * vf / (d * d) / PI / 3600

def shown(v):
    return math.floor(v * 100 + 0.5) / 100

def fittings_ft(corners90=0, globe=0):
    return math.floor((corners90 * 1 * 1.3 + globe * 10) * 100 + 0.5) / 100

def churchill(re, rr):
    A = (-2.457 * math.log((7 / re) ** 0.9 + 0.27 * rr)) ** 16
    B = (37530 / re) ** 16
    return 8 * ((8 / re) ** 12 + (A + B) ** -1.5) ** (1 / 12)

def colebrook(re, rr):
    f = 0.02
    for _ in range(100):
        f = (-2 * math.log10(rr / 3.7 + 2.51 / (re * math.sqrt(f)))) ** -2
    return f

worst = 0.0
def dp_of(v, L, d_mm, rho, mu):
    global worst
    if v == 0:
        return f32(0)
    d = d_mm / 1000
    re = rho * v * d / (mu * 1e-6)
    f = churchill(re, ROUGH / d_mm)
    if re > 1e4:
        worst = max(worst, abs(f / colebrook(re, ROUGH / d_mm) - 1))
    return f32(f32(f * L / d * rho * v * v / 2 / 1000) + f32(0))

def gas_drop(dp):
    # straight table, 10 kPa per degree: the saturation temperature falls by dp / 10
    return f32(dp / 10)

def select_gas(vf, length, budget, rho, mu, corners90=0):
    for name, d in TUBES:
        v = velocity(vf, d)
        L = fittings_ft(corners90) * 0.3048 + length
        dp = dp_of(v, L, d, rho, mu)
        drop = gas_drop(dp)
        if drop <= budget:
            return name, d, v, dp, drop
    raise SystemExit("no tube")

def charge(length, riser, area, riser_area, rho):
    straight = length - riser
    return f32((straight * 1000 * area + riser * 1000 * riser_area) * 1e-9 * rho * 1000)

print("mass flow per TR", Q)
caps = {1: 15.0, 2: 10.0, 3: 5.0}
fl = {k: flows(c) for k, c in caps.items()}
for k in (1, 2, 3):
    print("section", k, "capacity", caps[k], "MassFlow", fl[k][0], "suction VolumeFlow", fl[k][1],
          "liquid VolumeFlow", fl[k][2])
V1 = fl[1][1]
VD = f32(PE / PC * V1 * 1.2)
ratio = f32(V1 / VD)
print("discharge VolumeFlow", VD, "DischargeRatio", ratio)

# Suction: lengths 20, 10 (two 90 degree bends), 15; design budget 1 K. Each section is sized
# for its route to the compressor (itself and the sections it passes through, in the tube
# tried, at its own flow) within what the sections between it and its air coolers leave,
# from the air coolers toward section 1; and leaves at least what the sections nearer the
# compressor lose in the widest tube.
L = {1: 20.0, 2: 10.0, 3: 15.0}
BENDS = {1: 0, 2: 2, 3: 0}

def own_gas(k, name, d):
    v = velocity(fl[k][1], d)
    dp = dp_of(v, fittings_ft(BENDS[k]) * 0.3048 + L[k], d, rhoV, muV)
    return v, dp, gas_drop(dp)

widest_above = own_gas(1, *TUBES[-1])[2]
suction = {}
left = {}
for k in (2, 3):
    name, d, v, dp, drop = select_gas(fl[k][1], L[k] + L[1], DROP, rhoV, muV, BENDS[k] + BENDS[1])
    i = [n for n, _ in TUBES].index(name)
    while DROP - own_gas(k, *TUBES[i])[2] < widest_above and i + 1 < len(TUBES):
        i += 1
    name, d = TUBES[i]
    v, dp, drop = own_gas(k, name, d)
    left[k] = DROP - drop
    print(" route", k, "->1 at its own flow:", name, shown(v), dp, "left", left[k])
    suction[k] = [name, d, v, dp, drop]
name1, d1, v1, dp1, drop1 = select_gas(fl[1][1], L[1], min(left.values()), rhoV, muV, BENDS[1])
# Then, from the air coolers toward section 1, each section as narrow as its routes allow: it
# takes the next narrower tube while every route through it (the sections as they then are)
# keeps within the design drop and no section feeding it is wider (no risers here).
names = [n for n, _ in TUBES]
for k in (2, 3):
    i = names.index(suction[k][0])
    while i > 0 and own_gas(k, *TUBES[i - 1])[2] + drop1 <= DROP:
        i -= 1
    name, d = TUBES[i]
    v, dp, drop = own_gas(k, name, d)
    suction[k] = [name, d, v, dp, drop]
i = names.index(name1)
while i > 0 and TUBES[i - 1][1] >= max(suction[k][1] for k in (2, 3)) and \
        all(gas_drop(dp_of(velocity(fl[1][1], TUBES[i - 1][1]), L[1], TUBES[i - 1][1], rhoV, muV)) + suction[k][4] <= DROP
            for k in (2, 3)):
    i -= 1
name1, d1 = TUBES[i]
v1 = velocity(fl[1][1], d1)
dp1 = dp_of(v1, L[1], d1, rhoV, muV)
drop1 = gas_drop(dp1)
print(" suction after narrowing:", {k: suction[k][0] for k in (2, 3)}, "1:", name1)
avai1 = f32(DROP - drop1)
suction[1] = (name1, d1, v1, dp1, avai1)
print("suction 1:", name1, "v", shown(v1), "dp", dp1, "AvaiTemp", avai1)
for k in (2, 3):
    name, d, v, dp, drop = suction[k]
    suction[k] = (name, d, v, dp, f32(DROP - drop1 - drop))
    print("suction", k, ":", name, "v", shown(v), "dp", dp, "AvaiTemp", suction[k][4])
suction = dict(sorted(suction.items()))

# Discharge: length 5, budget 1 K, density 5 x ratio, 10 kPa per degree at 40 C as well.
rhoD = f32(rhoV * ratio)
nameD, dD, vD, dpD, dropD = select_gas(VD, 5.0, DROP, rhoD, muD)
print("discharge:", nameD, "v", shown(vD), "dp", dpD, "AvaiTemp", f32(DROP - dropD))

# Liquid: lengths 20 (one globe valve), 10, 15 with a 3 m riser (a riser's height is part of
# its section's length, in its tube). A route is allowed 45.25 kPa per 100 m of its equivalent
# length and the static head of its risers; each section is sized for its route to the
# receiver in the tube tried, from the air coolers toward section 1: an air cooler's section
# within its route's allowance, a section that feeds others with 2 kPa to spare.
LL = {1: (20.0, 0.0, 1), 2: (10.0, 0.0, 0), 3: (15.0, 3.0, 0)}
HEAD = {k: LL[k][1] * rhoL / 10000 * 98.0665 for k in LL}     # the climb of each route: its own riser

def own_liquid(k, d, name):
    length, _, globe = LL[k]
    Leq = fittings_ft(globe=globe) * 0.3048 + length
    v = velocity(fl[k][2], d)
    return v, dp_of(v, Leq, d, rhoL, muL), Leq

liquid = {}
allowance_left = {}
for k in (2, 3):
    for name, d in TUBES:
        v = velocity(fl[k][2], d)
        Leq = fittings_ft(globe=LL[k][2] + LL[1][2]) * 0.3048 + LL[k][0] + LL[1][0]
        dp = dp_of(v, Leq, d, rhoL, muL)
        if dp <= f32(Leq * 45.25 / 100 + HEAD[k]):
            break
    v, dp, Leq = own_liquid(k, d, name)
    allowance_left[k] = HEAD[k] + Leq * 45.25 / 100 - dp
    liquid[k] = (name, d, v, dp, Leq)
    print(" liquid route", k, "->1 at its own flow:", name, shown(v), dp, "allowance left", allowance_left[k])
for name, d in TUBES:
    v, dp, Leq1 = own_liquid(1, d, name)
    if f32(dp + 2) <= f32(Leq1 * 45.25 / 100 + min(allowance_left.values())):
        break
# Then each section as narrow as its routes allow, from the air coolers toward section 1: the
# next narrower tube while every route through it keeps within its allowance (45.25 kPa per
# 100 m of its equivalent length and the static head of its risers) and within the pressure
# the plant has (PC - PE less the heads), section 1 with 2 kPa to spare, and no section feeding
# it is wider.
def liquid_routes_hold(sizes, margin):
    for k in (2, 3):
        dp = own_liquid(1, sizes[1][1], sizes[1][0])[1] + own_liquid(k, sizes[k][1], sizes[k][0])[1]
        Leq = own_liquid(1, sizes[1][1], sizes[1][0])[2] + own_liquid(k, sizes[k][1], sizes[k][0])[2]
        if Leq * 45.25 / 100 + HEAD[k] - dp < margin or (PC - PE) - LL[k][1] * rhoL / 100 - dp < margin:
            return False
    return True
sizes = {1: (name, d), 2: (liquid[2][0], liquid[2][1]), 3: (liquid[3][0], liquid[3][1])}
for k in (2, 3, 1):
    i = names.index(sizes[k][0])
    least = max(sizes[j][1] for j in (2, 3)) if k == 1 else 0
    while i > 0 and TUBES[i - 1][1] >= least and liquid_routes_hold({**sizes, k: TUBES[i - 1]}, 2 if k == 1 else 0):
        i -= 1
    sizes[k] = TUBES[i]
for k in (2, 3):
    v_, dp_, Leq_ = own_liquid(k, sizes[k][1], sizes[k][0])
    liquid[k] = (sizes[k][0], sizes[k][1], v_, dp_, Leq_)
name, d = sizes[1]
v, dp, Leq1 = own_liquid(1, d, name)
print(" liquid after narrowing:", {k: sizes[k][0] for k in (1, 2, 3)})
A = {k: Leq1 * 45.25 / 100 + liquid[k][4] * 45.25 / 100 + HEAD[k] for k in (2, 3)}
liquid[1] = (name, d, v, dp, f32(min(A.values()) - dp))
print("liquid 1:", name, "v", shown(v), "dp", dp, "AvaiTemp", liquid[1][4])
for k in (2, 3):
    n_, d_, v_, dp_, _ = liquid[k]
    liquid[k] = (n_, d_, v_, dp_, f32(A[k] - liquid[1][3] - dp_))
    print("liquid", k, ":", n_, "v", shown(v_), "dp", dp_, "AvaiTemp", liquid[k][4])
liquid = dict(sorted(liquid.items()))

# Totals.
pres = max(liquid[1][3] + liquid[k][3] for k in (2, 3))
subs = []
for k in (2, 3):
    D = liquid[1][3] + liquid[k][3]
    R = LL[1][1] + LL[k][1]
    if R:
        R = R / (100 / rhoL)
    Pa = (PC - 98.0665) - (D + R) + 98.0665
    # straight table: 10 kPa per degree below the condensing temperature
    hi = math.floor((Pa - 300) / 10) + 1
    T2 = hi - ((300 + 10 * hi) - Pa) / 10
    T2 = math.floor(1000 * T2 + 0.5) / 1000
    subs.append(math.floor(1000 * (COND - T2) + 0.5) / 1000)
print("NetworkPresDrop", f32(pres), "NetworkSubCooling", max(subs))
print("NetworkPenalty", f32(DROP - min(suction[2][4], suction[3][4])))

total = 0.0
for k, (name, d, *_rest) in suction.items():
    w = charge(L[k], 0, AREA[name], AREA[name], rhoV); total += w
    print("charge suction", k, w)
w = charge(5.0, 0, AREA[nameD], AREA[nameD], rhoD); total += w
print("charge discharge", w)
for k, (name, d, *_rest) in liquid.items():
    length, riser, _ = LL[k]
    w = charge(length, riser, AREA[name], AREA[name], rhoL); total += w
    print("charge liquid", k, w)
print("NetworkWeight", total)
print("Churchill against Colebrook-White, Re above 1e4: largest deviation %.2f %%" % (worst * 100))


# ---------------------------------------------------------------------------------------
# sample404a.dvf with the shipped tables (python3 handcalc.py sample): every section of
# sample404a.expected worked out again from the project (make_sample_project.py) and the
# shipped CSV tables of data/tables/: flows, velocity and Darcy-Weisbach pressure drop on
# the tube the expected output names, and for the air-cooler sections the tube choice (the
# tube named passes its budget, budget = drop left + its own drop; the next smaller tube
# does not); the risers (their sizes by the oil-return table at the partial and the full
# load, their Darcy-Weisbach drops), every drop left, the liquid tubes by their routes to the
# receiver, the charges and the totals. The suction tubes of sections 1 and 2 are not chosen
# again here.
import csv
import os
import sys


def sample_check():
    here = os.path.dirname(os.path.abspath(__file__))
    tables = os.path.join(here, "..", "..", "..", "data", "tables")

    def rows(name):
        with open(os.path.join(tables, name), newline="", encoding="utf-8") as f:
            return list(csv.DictReader(f))

    ref = {int(r["SatTemp_C"]): r for r in rows("refrigerant_R0003_R404A.csv")}
    visc = {int(r["temperature_c"]): r for r in rows("viscosity.csv") if r["refrigerant"] == "R-404A"}
    tubes = [(r["NomiDiameter"], f32(float(r["Indiameter_mm"]))) for r in rows("tube_0001_copper_typeL.csv")]
    fit = [r for r in rows("fittings_copper.csv")]

    def col(t, name):
        return f32(float(ref[t][name]))

    def fittings_ft(size, c90=0, through=0, globe=0, check=0):
        row = next(r for r in fit if r["size"] in size)     # first row whose text the size holds
        v = lambda k: f32(float(row[k]))
        total = c90 * v("V6_elbow90_long_radius_ft") * 1.3 + through * v("V12_tee_branch_ft") \
            + globe * v("V2_globe_valve_ft") + check * v("V4_check_valve_ft") * 1.1
        return math.floor(f32(total) * 100 + 0.5) / 100

    def sat_t(p):
        # straight line between the whole-degree rows around p
        for t in range(-60, 60):
            if col(t, "AbsPres_kPa") <= p <= col(t + 1, "AbsPres_kPa"):
                a, b = col(t, "AbsPres_kPa"), col(t + 1, "AbsPres_kPa")
                return t + (p - a) / (b - a)
        raise SystemExit("pressure off the table")

    E, C = -10, 40
    hV, vV, PE = col(E, "VapEnthalpy_kJ_kg"), col(E, "VapSpecVol_m3_kg"), col(E, "AbsPres_kPa")
    hL, rhoL, PC = col(C, "LiqEnthalpy_kJ_kg"), col(C, "LiqDensity_kg_m3"), col(C, "AbsPres_kPa")
    rhoV = col(E, "VapDensity_kg_m3")
    a, b = f32(hV * 0.4302081851), f32(hL * 0.4302081851)
    q = f32(f32(200 / (a - b)) * 0.45359)

    def flow(kw):
        m = f32(tr_from_kw(kw) * q)
        return m, f32(m * 60 * vV), f32(m * 60 / rhoL)

    V1 = flow(20.0)[1]
    VD = f32(PE / PC * V1 * 1.2)
    ratio = f32(V1 / VD)
    states = {  # density, viscosity (uPa s), pressure and temperature of the drop
        "SUCTION": (rhoV, float(visc[E]["vapour_uPa_s"]), PE, E),
        "DISCHARGE": (f32(rhoV * ratio), float(visc[C]["vapour_uPa_s"]), PC, C),
        "LIQUID": (rhoL, float(visc[C]["liquid_uPa_s"]), None, C),
    }

    # The sections: capacity carried, length, riser, fittings (make_sample_project.py).
    sections = {
        ("SUCTION", 1): (20.0, 18.0, 0.0, dict(c90=4, through=1), False),
        ("SUCTION", 2): (12.0, 12.0, 0.0, dict(c90=2, through=1), False),
        ("SUCTION", 3): (8.0, 9.0, 1.5, dict(c90=3, globe=1), True),
        ("SUCTION", 4): (6.0, 7.0, 2.5, dict(c90=2, globe=1), True),
        ("SUCTION", 5): (6.0, 6.0, 0.0, dict(c90=3, globe=1), True),
        # The discharge line less its 4 m riser, with its own fittings; the riser (two bends of
        # its own) in its own tube, below.
        ("DISCHARGE", 1): (20.0, 15.0, 4.0, dict(c90=6, check=1), False),
        ("LIQUID", 1): (20.0, 16.0, 0.0, dict(c90=2, globe=1), False),
        ("LIQUID", 2): (12.0, 12.0, 0.0, dict(c90=2), False),
        ("LIQUID", 3): (8.0, 9.0, 2.0, dict(c90=2), True),
        ("LIQUID", 4): (6.0, 7.0, 0.0, dict(c90=2), True),
        ("LIQUID", 5): (6.0, 6.0, 0.0, dict(c90=2), True),
    }

    def evaluate(line, kw, length, riser, fits, size, d):
        rho, mu, P, T = states[line]
        vf = VD if line == "DISCHARGE" else flow(kw)[2 if line == "LIQUID" else 1]
        v = velocity(vf, d)
        # A liquid riser is of the section's tube: the whole length counts.
        L = fittings_ft(size, **fits) * 0.3048 + (length if line == "LIQUID" else length - riser)
        dp = dp_of(v, L, d, rho, mu)
        drop = dp if line == "LIQUID" else f32(T - sat_t(P - dp))
        return v, dp, drop

    with open(os.path.join(here, "sample404a.expected"), encoding="utf-8") as f:
        lines = [l.rstrip("\n").split("\t") for l in f]
    bad = 0
    for cells in lines[1:12]:
        line, name, size = cells[0], cells[1], cells[3]
        own = int(name.split("/")[0])
        kw, length, riser, fits, cooler = sections[(line, own)]
        i = [n for n, _ in tubes].index(size)
        v, dp, drop = evaluate(line, kw, length, riser, fits, size, tubes[i][1])
        # The printed drop is a single rounded to 3 decimals; a value on the rounding
        # boundary (the discharge: 30.0125) may print either way: compare within 0.0005.
        ok = "%.2f" % shown(v) == cells[4] and abs(dp - float(cells[5])) <= 0.0005 + 1e-6
        verdict = ""
        if cooler and i > 0 and line == "SUCTION" and riser > 0:
            verdict = "  (tube checked with its riser below)"
        elif cooler and i > 0:
            budget = float(cells[6]) + drop
            _, _, smaller = evaluate(line, kw, length, riser, fits, tubes[i - 1][0], tubes[i - 1][1])
            passes = drop <= budget + 1e-3
            smaller_fails = smaller > budget + 1e-3
            ok = ok and passes and smaller_fails
            verdict = "  budget %.3f: %s %.3f, smaller %s %.3f" % (budget, size, drop, tubes[i - 1][0], smaller)
        bad += not ok
        print("%-9s %-5s %-6s v %6.2f (%s)  dp %9.4f (%s)%s  %s" % (
            line, name, size, v, cells[4], dp, cells[5], verdict, "ok" if ok else "DIFFERS"))
    print("DischargeRatio", ratio, "- sections that differ:", bad)

    # Risers: the largest size that returns the oil at the partial load (10 of 20 kW, the
    # air cooler's capacity x 0.5, at -15 C = 5 F), never larger than the full-load size (at
    # -10 C = 14 F; MTOESVRF.404 between its rows), below 7/8 by its own bore (below);
    # a riser wider than its section takes the section's size. Its drop: Darcy-Weisbach of
    # its own tube at the section's full-load flow over its height and its own bends.
    oil = [[f32(float(x)) for x in r.values()] for r in rows("oilreturn_MTOESVRF_404.csv")]

    def oil_row(tf):
        lo = max(r for r in oil if r[1] <= tf)
        hi = min(r for r in oil if r[1] > tf)
        return [f32(a + (b - a) * (tf - lo[1]) / (hi[1] - lo[1])) for a, b in zip(lo, hi)]

    sizes = ["7/8", "1 1/8", "1 3/8", "1 5/8", "2 1/8", "2 5/8", "3 1/8", "3 5/8", "4 1/8", "5 1/8", "6 1/8", "8 1/8"]
    order = ["1/4", "3/8", "1/2", "5/8", "3/4"] + sizes

    # Below 7/8 a riser is judged by its own bore: the row's 7/8 minimum carried to the size's
    # Type L bore (ASTM B88) by the published minimum suction riser velocities, u_min x ID^2,
    # both read by the tube's outside diameter from data/sources (a 1/4 riser is the 3/8 tube).
    sources = os.path.join(here, "..", "..", "..", "data", "sources")
    with open(os.path.join(sources, "pipes", "copper_astm_b88_drawn.csv"), newline="") as f:
        id_in = {r["od_in"]: float(r["od_in"]) - 2 * float(r["wall_in"])
                 for r in csv.DictReader(f) if r["type"] == "L"}
    with open(os.path.join(sources, "oilreturn", "trane_min_riser_velocity_fpm.csv"), newline="") as f:
        suction_fpm = {r["tube_od_in"]: float(r["suction_riser_min_fpm"])
                       for r in csv.DictReader(f) if r["suction_riser_min_fpm"]}
    od_text = {"3/8": "0.375", "1/2": "0.500", "5/8": "0.625", "3/4": "0.750", "7/8": "0.875"}

    def small_lift(size):
        size = "3/8" if size == "1/4" else size
        return suction_fpm[size] * id_in[od_text[size]] ** 2

    def oil_size(tr, row):
        for k in reversed(range(len(sizes))):
            if row[2 + 2 * k] > 0 and tr >= row[2 + 2 * k]:
                return sizes[k]
        for size in ("3/4", "5/8", "1/2", "3/8"):
            if tr >= f32(row[2] * small_lift(size) / small_lift("7/8")):
                return size
        return "1/4"

    def riser_of(kw, height, c90, section):
        full = oil_size(f32(tr_from_kw(kw)), oil_row(14.0))
        part = oil_size(f32(tr_from_kw(kw) * 0.5), oil_row(5.0))
        size = min(full, part, key=order.index)
        if order.index(size) > order.index(section):
            size = section
        d = bore[size]
        v = velocity(flow(kw)[1], d)
        dp = dp_of(v, fittings_ft(size, c90=c90) * 0.3048 + height, d, rhoV, states["SUCTION"][1])
        return size, f32(E - sat_t(PE - dp))

    bore = dict(tubes)
    out = {(c[0], int(c[1].split("/")[0])): c for c in lines[1:12]}
    got = {}
    for key, (kw, length, riser_, fits, cooler) in sections.items():
        size = out[key][3]
        d = tubes[[n for n, _ in tubes].index(size)][1]
        got[key] = evaluate(key[0], kw, length, riser_, fits, size, d)
    drop = lambda line, own: got[(line, own)][2]
    r3 = riser_of(8.0, 1.5, 1, out[("SUCTION", 3)][3])
    r4 = riser_of(6.0, 2.5, 2, out[("SUCTION", 4)][3])

    # A partial-load riser narrower than the full-load one (the largest that returns the oil
    # at full load, never wider than the section) is doubled: the second tube is the size
    # nearest the cross-section the first lacks, or the next where that one does not let both
    # return the oil at full load; the pair shares the flow so that both lose the same.
    def one_riser(size, m3h, height, c90):
        d = bore[size]
        dp = dp_of(velocity(m3h, d), fittings_ft(size, c90=c90) * 0.3048 + height, d, rhoV, states["SUCTION"][1])
        return f32(E - sat_t(PE - dp))

    def pair_of(kw, height, c90, first, second):
        lo, hi = 0.0, 1.0
        for _ in range(40):
            mid = (lo + hi) / 2
            if one_riser(first, flow(kw)[1] * mid, height, c90) > one_riser(second, flow(kw)[1] * (1 - mid), height, c90):
                hi = mid
            else:
                lo = mid
        s = (lo + hi) / 2
        return s, max(one_riser(first, flow(kw)[1] * s, height, c90),
                      one_riser(second, flow(kw)[1] * (1 - s), height, c90))

    def returns_oil(size, tr):
        return order.index(size) <= order.index(oil_size(f32(tr), oil_row(14.0)))

    def double_riser(kw, height, c90, section, printed_second):
        full = min(oil_size(f32(tr_from_kw(kw)), oil_row(14.0)), section, key=order.index)
        first = riser_of(kw, height, c90, section)[0]
        if order.index(first) >= order.index(full):
            return printed_second == "", None
        lacking = bore[full] ** 2 - bore[first] ** 2
        near = sorted((n for n in order if n in bore), key=lambda n: abs(bore[n] ** 2 - lacking))
        full_drop = one_riser(full, flow(kw)[1], height, c90)

        def fits(second):  # both return the oil, and the pair loses about what the full-load riser did
            s, d = pair_of(kw, height, c90, first, second)
            oil_ok = returns_oil(first, tr_from_kw(kw) * s) and returns_oil(second, tr_from_kw(kw) * (1 - s))
            return oil_ok and d <= full_drop * 1.05 + 1e-6, d
        if printed_second not in near:
            return False, None
        nearer = near[:near.index(printed_second)]
        ok, d = fits(printed_second)
        return ok and not any(fits(n)[0] for n in nearer), d

    ok4, pair4 = double_riser(6.0, 2.5, 2, out[("SUCTION", 4)][3], out[("SUCTION", 4)][9])
    if pair4 is not None:
        r4 = (r4[0], pair4)
    # An air-cooler section with a riser takes the tube it has at full load: the first that
    # keeps the route within what the section it feeds left, with the full-load riser (the
    # largest that returns the oil at full load, never wider than the tube); a partial-load
    # double riser then takes the riser's place without changing the tube.
    def full_load_tube(own, kw, height, c90, printed_riser_drop):
        cells = out[("SUCTION", own)]
        i = [n for n, _ in tubes].index(cells[3])
        budget = float(cells[6]) + drop("SUCTION", own) + printed_riser_drop
        full = oil_size(f32(tr_from_kw(kw)), oil_row(14.0))
        length, riser_, fits = sections[("SUCTION", own)][1:4]

        def route(k):
            name_, d = tubes[k]
            return evaluate("SUCTION", kw, length, riser_, fits, name_, d)[2] + one_riser(
                min(full, name_, key=order.index), flow(kw)[1], height, c90)
        ok = route(i) <= budget + 1e-3 and (i == 0 or route(i - 1) > budget + 1e-3)
        print("SUCTION   %d/    %-6s with its full-load riser: budget %.3f: %.3f, smaller %.3f  %s" % (
            own, cells[3], budget, route(i), route(i - 1) if i else 0.0, "ok" if ok else "DIFFERS"))
        return ok
    bad += not full_load_tube(3, 8.0, 1.5, 1, r3[1])
    bad += not full_load_tube(4, 6.0, 2.5, 2, r4[1])
    A = {}
    A[1] = f32(1.0 - drop("SUCTION", 1))
    A[2] = f32(A[1] - drop("SUCTION", 2))
    A[3] = f32(f32(A[1] - r3[1]) - drop("SUCTION", 3))
    A[4] = f32(f32(A[2] - r4[1]) - drop("SUCTION", 4))
    A[5] = f32(A[2] - drop("SUCTION", 5))
    # The hot-gas riser lifts the oil when the discharge gas at the design capacity moves at
    # least at the published minimum hot-gas riser velocity of its bore (ft/min at the Type L
    # inside diameters of ASTM B88, straight lines between them, the square root of the bore
    # beyond the ends); the line is sized with it, tube by tube from the smallest: beside each
    # tube the widest riser no wider than it that lifts the oil, and the first pair whose drops
    # the design drop holds. Its drop over 4 m and its two bends.
    src = os.path.join(here, "..", "..", "..", "data", "sources")
    with open(os.path.join(src, "pipes", "copper_astm_b88_drawn.csv"), newline="") as f:
        type_l = {round(float(r["od_in"]), 3): float(r["od_in"]) - 2 * float(r["wall_in"])
                  for r in csv.DictReader(f) if r["type"] == "L"}

    def inches(text):                   # "1-3/8" -> 1.375
        whole, _, frac = text.rpartition("-") if "-" in text else ("0", "", text)
        n, m = frac.split("/")
        return round(int(whole) + int(n) / int(m), 3)
    with open(os.path.join(src, "oilreturn", "trane_min_riser_velocity_fpm.csv"), newline="") as f:
        # the velocities are given by the tube's outside diameter (refrigeration sizes)
        hot_points = sorted((type_l[inches(r["tube_od_in"])], float(r["discharge_riser_min_fpm"]))
                            for r in csv.DictReader(f)
                            if r["discharge_riser_min_fpm"] and inches(r["tube_od_in"]) in type_l)

    def hot_gas_minimum(d_mm):          # m/s
        d = d_mm / 25.4
        if d <= hot_points[0][0]:
            fpm = hot_points[0][1] * math.sqrt(d / hot_points[0][0])
        elif d >= hot_points[-1][0]:
            fpm = hot_points[-1][1] * math.sqrt(d / hot_points[-1][0])
        else:
            fpm = next(u0 + (u1 - u0) * (d - d0) / (d1 - d0)
                       for (d0, u0), (d1, u1) in zip(hot_points, hot_points[1:]) if d <= d1)
        return fpm * 0.3048 / 60

    def lifts_hot_gas(size):
        d = bore[size]
        return 4 * VD / (d / 1000) ** 2 / math.pi / 3600 >= hot_gas_minimum(d)

    def hot_gas_riser(size):
        d = bore[size]
        rho, mu, P, T = states["DISCHARGE"]
        dp = dp_of(velocity(VD, d), fittings_ft(size, c90=2) * 0.3048 + 4.0, d, rho, mu)
        return f32(T - sat_t(P - dp)) if P - dp >= col(-60, "AbsPres_kPa") else 100.0

    def rest_drop(name_, d):
        try:
            return evaluate("DISCHARGE", 20.0, 15.0, 4.0, dict(c90=6, check=1), name_, d)[2]
        except SystemExit:   # a tube so narrow that the pressure falls off the table
            return None

    rD = rest_tube = None
    for k, (name_, d) in enumerate(tubes):
        beside = [n for n, dd in tubes[:k + 1] if lifts_hot_gas(n)]
        riser = beside[-1] if beside else tubes[0][0]
        rest = rest_drop(name_, d)
        if rest is not None and rest <= 1.0 - hot_gas_riser(riser):
            rD, rest_tube = riser, name_
            break
    oil_riser = [n for n, d in tubes if lifts_hot_gas(n)][-1]

    def rest_of_discharge(riser_drop):
        return rest_tube
    AD = f32(f32(1.0 - hot_gas_riser(rD)) - drop("DISCHARGE", 1))
    print("risers at full load: 3/1 %s %.4f K, 4/2 %s %.4f K" % (r3 + r4))
    print("hot-gas riser: widest that lifts the oil %s, taken %s (%.2f m/s, needs %.2f) %.4f K beside %s"
          % (oil_riser, rD, 4 * VD / (bore[rD] / 1000) ** 2 / math.pi / 3600, hot_gas_minimum(bore[rD]),
             hot_gas_riser(rD), rest_tube))
    checks = [("riser SUCTION 3/", 0 if r3[0] == out[("SUCTION", 3)][7] else 1, 0),
              ("riser SUCTION 4/", 0 if r4[0] == out[("SUCTION", 4)][7] else 1, 0),
              ("double riser SUCTION 4/", 0 if ok4 else 1, 0),
              ("no other second riser", 0 if all(c[9] == "" for c in lines[1:12] if c[1] != "4/2") else 1, 0),
              ("hot-gas riser", 0 if rD == out[("DISCHARGE", 1)][7] else 1, 0),
              ("discharge tube", 0 if rest_of_discharge(hot_gas_riser(rD)) == out[("DISCHARGE", 1)][3] else 1, 0)]
    checks += [("SUCTION %d/" % k, A[k], out[("SUCTION", k)][6]) for k in range(1, 6)]
    checks.append(("DISCHARGE", AD, out[("DISCHARGE", 1)][6]))

    # The liquid line, from the air coolers toward the receiver: each section sized for its
    # route to the receiver (itself and the sections it passes through, in the tube tried, at
    # its own flow). A route is allowed 45.25 kPa per 100 m of its equivalent length and the
    # static head of its risers (1 m of liquid: rhoL x 9.80665 / 1000 kPa); an air cooler's
    # section takes the first tube within its route's allowance, a section that feeds others
    # the first with 2 kPa to spare within what the routes under it leave.
    sample_narrow = []
    feeds = {1: None, 2: 1, 3: 1, 4: 2, 5: 2}
    own_l = {1: (16, 2, 1), 2: (12, 2, 0), 3: (9, 2, 0), 4: (7, 2, 0), 5: (6, 2, 0)}
    head = {k: (2.0 if k == 3 else 0.0) * rhoL / 10000 * 98.0665 for k in own_l}

    def path(k):
        r = []
        while k:
            r.append(k)
            k = feeds[k]
        return r

    def liquid_on(k, size, d, sections):
        length = sum(own_l[s][0] for s in sections)
        c90 = sum(own_l[s][1] for s in sections)
        globe = sum(own_l[s][2] for s in sections)
        v = velocity(flow(sections_kw[k])[2], d)
        Leq = fittings_ft(size, c90=c90, globe=globe) * 0.3048 + length
        return dp_of(v, Leq, d, rhoL, states["LIQUID"][1]), Leq

    sections_kw = {1: 20.0, 2: 12.0, 3: 8.0, 4: 6.0, 5: 6.0}
    under = {1: [2, 3], 2: [4, 5], 3: [], 4: [], 5: []}
    left, chosen, own_loss = {}, {}, {}
    for k in (3, 4, 5, 2, 1):
        base = min(left[c] for c in under[k]) if under[k] else head[k]
        for size, d in tubes:
            dp, Leq = liquid_on(k, size, d, path(k))
            allowed = f32(Leq * 45.25 / 100 + base)
            if (f32(dp + 2) if under[k] else dp) <= allowed:
                break
        chosen[k] = size
        own_loss[k] = liquid_on(k, size, d, [k])
        left[k] = base + own_loss[k][1] * 45.25 / 100 - own_loss[k][0]
    print("liquid by their routes:", chosen)
    # Then from the air coolers toward the receiver, each section no narrower than a section
    # feeding it, and then as narrow as every route through it allows: the next narrower tube
    # while each route keeps within its allowance and within the pressure the plant has (PC - PE
    # less the static heads of its risers), a section that feeds others with 2 kPa to spare.
    PE_ = col(E, "AbsPres_kPa")
    names_ = [n for n, _ in tubes]
    cooler_routes = {3: [1, 3], 4: [1, 2, 4], 5: [1, 2, 5]}

    def liquid_holds(sizes, k):
        for c, r in cooler_routes.items():
            if k not in r:
                continue
            losses = [liquid_on(s_, sizes[s_], bore[sizes[s_]], [s_]) for s_ in r]
            spent = sum(x[0] for x in losses)
            allowed = sum(x[1] for x in losses) * 45.25 / 100 + head[c]
            margin = 2 if under[k] else 0
            if allowed - spent < margin or (PC - PE_) - head[c] - spent < margin:
                return False
        return True
    for k in (3, 4, 5, 2, 1):
        widest = max([bore[chosen[c]] for c in under[k]] or [0])
        i = names_.index(chosen[k])
        while bore[names_[i]] < widest:
            i += 1
        while i > 0 and bore[names_[i - 1]] >= widest and liquid_holds({**chosen, k: names_[i - 1]}, k):
            i -= 1
        chosen[k] = names_[i]
        own_loss[k] = liquid_on(k, chosen[k], bore[chosen[k]], [k])
    print("liquid as narrow as their routes allow:", chosen)

    # No suction section narrower: where its next narrower tube keeps no wider feeder and its
    # riser fits, some route through it would lose more than the design drop.
    s_routes = {3: [1, 3], 4: [1, 2, 4], 5: [1, 2, 5]}
    riser_drops = {3: r3[1], 4: r4[1], 5: 0.0}
    for k in range(1, 6):
        size = out[("SUCTION", k)][3]
        i = names_.index(size)
        if i == 0:
            continue
        smaller, d_small = tubes[i - 1]
        risers_k = [out[("SUCTION", k)][7], out[("SUCTION", k)][9]]
        blocked = any(bore[out[("SUCTION", c)][3]] > d_small for c in under[k]) or \
            any(r and bore[r] > d_small for r in risers_k)
        kw, length, riser_, fits, cooler = sections[("SUCTION", k)]
        narrower = evaluate("SUCTION", kw, length, riser_, fits, smaller, d_small)[2]
        worst = max(sum(narrower if s_ == k else drop("SUCTION", s_) for s_ in r) + riser_drops[c]
                    for c, r in s_routes.items() if k in r)
        holds = not blocked and worst <= 1.0
        print("SUCTION   %d/    %-6s next narrower %s: %s, worst route %.4f K" % (
            k, size, smaller, "blocked" if blocked else "free", worst))
        sample_narrow.append(("narrowest SUCTION %d/" % k, 1 if holds else 0, 0))
    checks += sample_narrow
    allowance = {c: sum(own_loss[s][1] for s in path(c)) * 45.25 / 100 + head[c] for c in (3, 4, 5)}
    coolers_under = {1: [3, 4, 5], 2: [4, 5], 3: [3], 4: [4], 5: [5]}
    LA = {k: f32(min(allowance[c] for c in coolers_under[k]) - sum(drop("LIQUID", s) for s in path(k)))
          for k in range(1, 6)}
    checks += [("LIQUID %d/" % k, LA[k], out[("LIQUID", k)][6]) for k in range(1, 6)]
    checks += [("tube LIQUID %d/" % k, 0 if chosen[k] == out[("LIQUID", k)][3] else 1, 0) for k in range(1, 6)]

    # Totals: the liquid drop of the worst route, the subcooling it needs (with the static
    # head of the risers on it, 100 kPa per 100 / rhoL metres), the suction penalty.
    dps = {k: drop("LIQUID", k) for k in range(1, 6)}
    routes = {3: [1, 3], 4: [1, 2, 4], 5: [1, 2, 5]}
    risers_l = {1: 0.0, 2: 0.0, 3: 2.0, 4: 0.0, 5: 0.0}
    pres = max(sum(dps[s] for s in r) for r in routes.values())
    subs = []
    for r in routes.values():
        D = sum(dps[s] for s in r)
        R = sum(risers_l[s] for s in r)
        R = R / (100 / rhoL) if R else 0
        Pa = (PC - 98.0665) - (D + R) + 98.0665
        subs.append(math.floor(1000 * (C - math.floor(1000 * sat_t(Pa) + 0.5) / 1000) + 0.5) / 1000)
    totals = {t[0]: t[1] for t in lines[12:] if len(t) > 1}
    checks += [("Liquid pressure drop", pres, totals["Liquid pressure drop (kPa)"]),
               ("Subcooling", max(subs), totals["Subcooling (K)"]),
               ("Suction penalty", f32(1.0 - min(A[3], A[4], A[5])), totals["Suction penalty (K)"])]
    # Charge: inside volume x the line's density, the riser in the riser tube printed, the
    # rest in the section's tube; the total.
    area = {n: f32(float(r["PipeArea_mm2"])) for n, r in ((r["NomiDiameter"], r) for r in rows("tube_0001_copper_typeL.csv"))}
    dens = {"SUCTION": rhoV, "DISCHARGE": f32(rhoV * ratio), "LIQUID": rhoL}
    total = 0.0
    for key, (kw, length, riser_, fits, cooler) in sections.items():
        c = out[key]
        riser = 4.0 if key[0] == "DISCHARGE" else riser_   # the discharge riser: in its own tube
        riser_area = (bore[c[7]] ** 2 + (bore[c[9]] ** 2 if c[9] else 0)) * PI / 4 if c[7] else area[c[3]]
        w = f32(((length - riser) * 1000 * area[c[3]] + riser * 1000 * riser_area) * 1e-9 * dens[key[0]] * 1000)
        total += w
        checks.append(("charge %s %d/" % key, w, c[8]))
    checks.append(("Total charge", total / 1000, totals["Total charge (kg)"]))
    for what, mine, printed in checks:
        ok = abs(mine - float(printed)) <= (0.05 if what.startswith("charge") else 0.0005) + 2e-6
        bad += not ok
        print("%-22s %9.4f (%s)  %s" % (what, mine, printed, "ok" if ok else "DIFFERS"))
    print("figures that differ:", bad)
    return bad


if len(sys.argv) > 1 and sys.argv[1] == "sample":
    sys.exit(1 if sample_check() else 0)
