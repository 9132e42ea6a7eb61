#!/usr/bin/env python3
"""Sizes plants with duvalon-calc and judges its suction and liquid lines by figures worked out
here, from the data sources alone (not from the engine's tables or code):

- saturation properties and viscosities of the refrigerant at whole degrees, straight lines
  between them (data/sources/refprops: sat_*.csv, visc_*.csv);
- bores, weights and roughness of copper Type L and steel schedule 40
  (data/sources/pipes);
- the pressure drop by Darcy-Weisbach with Colebrook's friction factor (64/Re below Re 2300),
  turned into K of saturation temperature at the evaporating pressure, section by section;
- the published minimum suction riser velocities (data/sources/oilreturn) at the Type L bores,
  straight lines in the bore between them and the square root of the bore beyond: a riser of
  bore D lifts the oil from v_min(D) x area x vapour density x (h_vap(e) - h_liq(32 C)).

The plants have no fittings, so that nothing else enters. For each plant it prints the engine's
suction and liquid tubes and risers, every route's drop by these figures, the sections that
are needlessly large (the next narrower tube, its single riser narrowing with it, keeps every
route through it within the design drop less 1.5 % and no section feeding it is wider), and the
weight of each line against the lightest assignment that holds, found by a search over every
tube of every section (a branch and bound, small plants only): no section narrower than one
that feeds it, each single riser the widest tube that lifts the oil at full load within its
section's tube (else the narrowest), every suction route within the design drop and every
liquid route within 45.25 kPa per 100 m (with the static heads of its risers) and the pressure
the plant has, a route through a section that is not an air cooler keeping 2 kPa. A line's
weight is every tube over its run: a suction riser's height in the riser's tube, the rest of
the section in the section's tube.

    python3 lightcheck.py BUILD/bin [plants...]      # plants: issue (default), random:N[:SEED]

Exit status 1 when a plant has a needlessly large section or a line over 1.05 of the lightest
that holds clearly (every route 1.5 % within its bounds, where a choice at a bound may go either
way by the small differences between these figures and the engine's).
"""
import bisect
import csv
import math
import os
import random
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.normpath(os.path.join(HERE, '..', '..', '..', 'data', 'sources'))
FT = 0.3048
G = 9.80665

REFRIGERANTS = {  # project name: (properties file stem, shipped table number)
    'R-22': 'R22', 'R-134a': 'R134a', 'R-404A': 'R404A', 'R-507A': 'R507A',
    'R-410A': 'R410A', 'R-407C': 'R407C', 'R-717': 'Ammonia',
}

# Capacity units: 1 RT, 2 kcal/h, 3 kW, 4 Btu/h (kW to the unit).
KCAL_PER_KW = 859.8554965
KCAL_PER_TR = 12000.0 / 3.968
UNIT_PER_KW = {1: KCAL_PER_KW / KCAL_PER_TR, 2: KCAL_PER_KW, 3: 1.0, 4: KCAL_PER_KW * 3.968}


def rows(path):
    with open(path, newline='') as f:
        return list(csv.DictReader(f))


def inches(text):
    text = text.strip().replace(' ', '-')
    whole, _, frac = text.rpartition('-') if '/' in text else (text, '', '')
    if not frac:
        return float(whole)
    n, d = frac.split('/')
    return (float(whole) if whole else 0.0) + float(n) / float(d)


class Refrigerant:
    def __init__(self, name):
        stem = REFRIGERANTS[name]
        ref = os.path.join(SOURCES, 'refprops')
        self.sat = {int(float(r['t_C'])): r for r in rows(os.path.join(ref, 'sat_%s.csv' % stem))}
        self.visc = {int(float(r['t_C'])): r for r in rows(os.path.join(ref, 'visc_%s.csv' % stem))}
        self.temps = sorted(self.sat)
        # Pure fluids give one pressure, blends the dew point's (the vapour's).
        self.pcol = 'p_kPa' if 'p_kPa' in self.sat[self.temps[0]] else 'p_dew_kPa'
        self.press = [float(self.sat[t][self.pcol]) for t in self.temps]

    def _at(self, table, col, t):
        lo = math.floor(t)
        a = float(table[lo][col])
        if t == lo:
            return a
        b = float(table[lo + 1][col])
        return a + (b - a) * (t - lo)

    def p(self, t): return self._at(self.sat, self.pcol, t)
    def rho_v(self, t): return self._at(self.sat, 'rho_vap_kg_m3', t)
    def rho_l(self, t): return self._at(self.sat, 'rho_liq_kg_m3', t)
    def h_v(self, t): return self._at(self.sat, 'h_vap_kJ_kg', t)
    def h_l(self, t): return self._at(self.sat, 'h_liq_kJ_kg', t)
    def mu_v(self, t): return self._at(self.visc, 'mu_vap_uPa_s', t)
    def mu_l(self, t): return self._at(self.visc, 'mu_liq_uPa_s', t)

    def t_at(self, p):
        i = bisect.bisect_left(self.press, p)
        i = min(max(i, 1), len(self.press) - 1)
        p0, p1 = self.press[i - 1], self.press[i]
        return self.temps[i - 1] + (p - p0) / (p1 - p0)


class Tube:
    def __init__(self, name, bore, weight, rough):
        self.name, self.bore, self.weight, self.rough = name, bore, weight, rough

    def __repr__(self): return self.name


def eighths(od_in):
    """An outside diameter in inches as its name: 1.375 is "1 3/8"."""
    whole, e = divmod(round(od_in * 8), 8)
    if e == 0:
        return str(whole)
    g = math.gcd(e, 8)
    frac = '%d/%d' % (e // g, 8 // g)
    return '%d %s' % (whole, frac) if whole else frac


def tubes_of(steel):
    pipes = os.path.join(SOURCES, 'pipes')
    out = []
    if steel:
        for r in rows(os.path.join(pipes, 'steel_asme_b36_10.csv')):
            if r['schedule'] == '40':
                out.append(Tube(r['nps_in'].replace('-', ' '), float(r['id_mm']), float(r['mass_kg_m']), 0.045))
    else:
        for r in rows(os.path.join(pipes, 'copper_astm_b88_drawn.csv')):
            if r['type'] != 'L':
                continue
            od, wall = float(r['od_in']) * 25.4, float(r['wall_in']) * 25.4
            bore = od - 2 * wall
            mass = 8940 * math.pi / 4 * (od * od - bore * bore) / 1e6
            out.append(Tube(eighths(float(r['od_in'])), bore, mass, 0.0015))
    # The sizes the shipped tube system holds (only its names are read from its table).
    table = os.path.join(SOURCES, '..', 'tables', 'tube_0003_steel_sch40.csv' if steel else 'tube_0001_copper_typeL.csv')
    names = {r['NomiDiameter'] for r in rows(table)}
    return sorted((t for t in out if t.name in names), key=lambda t: t.bore)


def min_velocity_law():
    """Bore (mm) -> the published minimum suction riser velocity (m/s)."""
    law = rows(os.path.join(SOURCES, 'oilreturn', 'trane_min_riser_velocity_fpm.csv'))
    type_l = {round(float(r['od_in']), 3): (float(r['od_in']) - 2 * float(r['wall_in'])) * 25.4
              for r in rows(os.path.join(SOURCES, 'pipes', 'copper_astm_b88_drawn.csv')) if r['type'] == 'L'}
    pts = []
    for r in law:
        v = r.get('suction_riser_min_fpm', '')
        od = round(inches(list(r.values())[0]), 3)
        if v and od in type_l:
            pts.append((type_l[od], float(v)))
    pts.sort()

    def v_min(bore):
        if bore <= pts[0][0]:
            fpm = pts[0][1] * math.sqrt(bore / pts[0][0])
        elif bore >= pts[-1][0]:
            fpm = pts[-1][1] * math.sqrt(bore / pts[-1][0])
        else:
            i = next(i for i in range(1, len(pts)) if pts[i][0] >= bore)
            (a, va), (b, vb) = pts[i - 1], pts[i]
            fpm = va + (vb - va) * (bore - a) / (b - a)
        return fpm * FT / 60
    return v_min


V_MIN = min_velocity_law()


def darcy(m3s, tube, length, rho, mu):
    """kPa, Darcy-Weisbach with Colebrook."""
    if m3s <= 0 or length <= 0:
        return 0.0
    d = tube.bore / 1000
    v = m3s / (math.pi * d * d / 4)
    re = rho * v * d / (mu * 1e-6)
    if re < 2300:
        f = 64 / re
    else:
        f = 0.02
        for _ in range(50):
            f = (-2 * math.log10(tube.rough / tube.bore / 3.7 + 2.51 / (re * math.sqrt(f)))) ** -2
    return f * length / d * rho * v * v / 2 / 1000


class Plant:
    """sections: list of (own, link, kw, length, riser, liquid_length, liquid_riser); link 0 is
    the compressor / receiver; an air cooler is a section that nothing feeds."""

    def __init__(self, name, ref, steel, evap, cond, drop, sections, unit=3, fahrenheit=False):
        self.name, self.ref_name, self.steel = name, ref, steel
        self.evap, self.cond, self.drop, self.unit, self.fahrenheit = evap, cond, drop, unit, fahrenheit
        self.sections = {s[0]: dict(own=s[0], link=s[1], kw=s[2], length=s[3], riser=s[4],
                                    llength=s[5] if len(s) > 5 else s[3],
                                    lriser=s[6] if len(s) > 6 else 0.0) for s in sections}
        fed = {s['link'] for s in self.sections.values()}
        for s in self.sections.values():
            s['cooler'] = s['own'] not in fed
        self.ref = Refrigerant(ref)
        self.tubes = tubes_of(steel)
        # Carried capacities.
        for s in self.sections.values():
            s['carried'] = 0.0
        for c in self.coolers():
            for s in self.route(c['own']):
                s['carried'] += c['kw']

    def coolers(self):
        return [s for s in self.sections.values() if s['cooler']]

    def route(self, own):
        out = []
        while own:
            out.append(self.sections[own])
            own = self.sections[own]['link']
        return out

    def order(self):
        """From section 1 outward, each after the one it feeds."""
        out = [s for s in self.sections.values() if s['link'] == 0]
        i = 0
        while i < len(out):
            out += [s for s in self.sections.values() if s['link'] == out[i]['own']]
            i += 1
        return out

    # --- the suction line
    def gas_flow(self, kw):
        r = self.ref
        return kw / (r.h_v(self.evap) - r.h_l(self.cond)) / r.rho_v(self.evap)

    def gas_drop(self, kw, tube, length):
        r, e = self.ref, self.evap
        dp = darcy(self.gas_flow(kw), tube, length, r.rho_v(e), r.mu_v(e))
        return e - r.t_at(r.p(e) - dp)

    def lifts(self, kw, tube):
        r, e = self.ref, self.evap
        d = tube.bore / 1000
        least = V_MIN(tube.bore) * math.pi * d * d / 4 * r.rho_v(e) * (r.h_v(e) - r.h_l(32))
        return kw >= least

    def oil_riser(self, s):
        """The widest tube that lifts the oil at full load (the narrowest where none does)."""
        best = self.tubes[0]
        for t in self.tubes:
            if self.lifts(s['kw'], t):
                best = t
        return best

    def riser_in(self, s, tube):
        if s['riser'] <= 0:
            return None
        oil = self.oil_riser(s)
        return oil if oil.bore <= tube.bore else tube

    def riser_drop(self, s, riser, second=None):
        """K: a single riser, or two tubes in parallel sharing the flow at equal drop."""
        kw = s['carried']
        if not second:
            return self.gas_drop(kw, riser, s['riser'])
        lo, hi = 0.0, 1.0
        for _ in range(60):
            mid = (lo + hi) / 2
            if self.gas_drop(kw * mid, riser, s['riser']) > self.gas_drop(kw * (1 - mid), second, s['riser']):
                hi = mid
            else:
                lo = mid
        return self.gas_drop(kw * lo, riser, s['riser'])

    def suction_cost(self, s, tube, riser=None, second=None):
        """K: the section's run in its tube and its riser in the riser's tube (a single riser
        narrowing with the section where none is given)."""
        riser = riser or self.riser_in(s, tube)
        cost = self.gas_drop(s['carried'], tube, s['length'] - s['riser'])
        if riser and s['riser'] > 0:
            cost += self.riser_drop(s, riser, second)
        return cost

    def suction_weight(self, s, tube, riser=None, second=None):
        riser = riser or self.riser_in(s, tube)
        w = tube.weight * (s['length'] - s['riser'])
        if riser and s['riser'] > 0:
            w += riser.weight * s['riser']
        if second and s['riser'] > 0:
            w += second.weight * s['riser']
        return w

    # --- the liquid line
    def liquid_drop(self, s, tube):
        r, c = self.ref, self.cond
        m3s = s['carried'] / (r.h_v(self.evap) - r.h_l(c)) / r.rho_l(c)
        return darcy(m3s, tube, s['llength'], r.rho_l(c), r.mu_l(c))

    def pressure_available(self):
        return self.ref.p(self.cond) - self.ref.p(self.evap)


def tube_named(plant, name):
    for t in plant.tubes:
        if t.name == name:
            return t
    raise KeyError('%s: no tube %r' % (plant.name, name))


# ---------------------------------------------------------------- the project file and the run

def text(s, n):
    b = s.encode('cp1253')[:n]
    return b + b' ' * (n - len(b))


def record(plant, no, line, own, link, cap, length, riser, cooler, coolers, total):
    r = bytearray(470)

    def put(off, fmt, v): struct.pack_into('<' + fmt, r, off, v)

    def puttext(off, n, s): r[off:off + n] = text(s, n)
    k = UNIT_PER_KW[plant.unit]
    temp = (lambda c: c * 1.8 + 32) if plant.fahrenheit else (lambda c: c)
    put(0, 'h', no)
    puttext(2, 51, 'Check')
    puttext(53, 78, plant.name)
    puttext(131, 8, '0')
    puttext(139, 9, line)
    puttext(148, 7, str(own).rjust(3) + '/' + link.ljust(3))
    put(155, 'f', cap * k)
    put(159, 'f', length)
    put(163, 'f', riser)
    puttext(199, 12, '')
    puttext(239, 7, plant.ref_name)
    puttext(246, 78, 'STEEL PIPE ASME B36.10M SCHEDULE 40' if plant.steel
            else 'COPPER TUBE ASTM B88 TYPE L, HARD DRAWN, SIZES BY OUTSIDE DIAMETER')
    for off in (364, 396, 408):
        puttext(off, 12, '')
    put(324, 'h', 3 if plant.steel else 1)
    put(326, 'f', total * k)
    put(342, 'f', temp(plant.evap))
    put(346, 'f', temp(plant.cond))
    put(350, 'f', plant.drop * 1.8 if plant.fahrenheit else plant.drop)
    put(354, 'h', plant.unit)
    for off in (356, 358, 360):
        put(off, 'h', 2 if plant.fahrenheit else 1)
    put(362, 'h', coolers)
    put(468, 'h', 1 if cooler else 0)
    return bytes(r)


def project_bytes(plant):
    total = sum(c['kw'] for c in plant.coolers())
    secs = sorted(plant.sections.values(), key=lambda s: s['own'])
    number = {}
    for s in secs:
        if s['cooler']:
            number[s['own']] = len(number) + 1
    recs, n = [], 0
    for s in secs:
        n += 1
        recs.append(record(plant, n, 'SUCTION', s['own'], str(s['link']) if s['link'] else 'COM', s['kw'] if s['cooler'] else 0,
                           s['length'], s['riser'], s['cooler'], number.get(s['own'], 0), total))
    n += 1
    recs.append(record(plant, n, 'DISCHARGE', 1, 'COM', total, 5.0, 0.0, False, 0, total))
    for s in secs:
        n += 1
        recs.append(record(plant, n, 'LIQUID', s['own'], str(s['link']) if s['link'] else 'REC', s['kw'] if s['cooler'] else 0,
                           s['llength'], s['lriser'], s['cooler'], number.get(s['own'], 0), total))
    return b''.join(recs)


def run(bindir, plant, folder):
    path = os.path.join(folder, 'CHECK.DVF')
    with open(path, 'wb') as f:
        f.write(project_bytes(plant))
    env = dict(os.environ, DUVALON_APP_FOLDER=folder, LC_ALL='C.UTF-8', DUVALON_AUTO_ANSWER='NO')
    p = subprocess.run([os.path.join(bindir, 'duvalon-calc'), path], env=env, capture_output=True, text=True)
    rows_ = {'SUCTION': {}, 'LIQUID': {}}
    for line in p.stdout.splitlines():
        f = line.split('\t')
        if len(f) >= 10 and f[0] in rows_:
            own = int(f[1].split('/')[0])
            rows_[f[0]][own] = dict(tube=f[3], riser=f[7], second=f[9])
    return p.returncode, p.stderr.strip(), rows_


def program_folder(bindir):
    folder = tempfile.mkdtemp(prefix='lightcheck-')
    for name in os.listdir(bindir):
        low = name.lower()
        if low.endswith(('.rpt', '.tbl')) or name.startswith('MTOE') or name == 'Viscosity.csv':
            with open(os.path.join(bindir, name), 'rb') as a, open(os.path.join(folder, name), 'wb') as b:
                b.write(a.read())
    return folder


# ------------------------------------------------------------------------------ the lightest

def lightest(plant, costs, weight, bounds):
    """The lightest tubes (a place in plant.tubes by section) with no section narrower than one
    that feeds it and every air cooler's route within its bounds, by a branch and bound over
    every tube of every section: `costs[c][own][k]` what section `own` spends of criterion c in
    tube k (inf: it may not take it), `weight[own][k]` what it weighs there, `bounds[own][c]`
    what the route of air cooler `own` may spend. (weight, places) or (inf, None)."""
    order = plant.order()
    criteria = range(len(costs))
    # What the routes under each section may still spend at the most, each section under it in
    # its cheapest tube.
    cap = [{s['own']: bounds[s['own']][c] if s['own'] in bounds else math.inf for s in order} for c in criteria]
    for c in criteria:
        for s in reversed(order):
            if s['link']:
                cap[c][s['link']] = min(cap[c][s['link']], cap[c][s['own']] - min(costs[c][s['own']]))
    rest = [0.0] * (len(order) + 1)
    for i in range(len(order) - 1, -1, -1):
        rest[i] = rest[i + 1] + min(weight[order[i]['own']])
    best = [math.inf, None]
    taken, spent = {}, {}

    def search(i, w):
        if w + rest[i] >= best[0]:
            return
        if i == len(order):
            best[0], best[1] = w, dict(taken)
            return
        s = order[i]
        own = s['own']
        up = spent[s['link']] if s['link'] else [0.0] * len(costs)
        top = taken[s['link']] if s['link'] else len(plant.tubes) - 1
        for k in range(top + 1):
            spent[own] = [up[c] + costs[c][own][k] for c in criteria]
            if any(spent[own][c] > cap[c][own] + 1e-12 * abs(cap[c][own]) for c in criteria):
                continue
            taken[own] = k
            search(i + 1, w + weight[own][k])
    search(0, 0.0)
    return best


def lightest_suction(plant, given, slack=0.0):
    """The lightest suction tubes that hold every route. `given`: the line's (tube, riser,
    second riser) by section: a double riser stays as it is within its section's tube, and a
    route the line leaves over the design drop is held to what it loses there. `slack`: every
    route held clearly within the design drop (by that share and 0.002 K), where a tube choice
    at the budget's border may go either way by the small differences between these figures
    and the engine's."""
    cost, weight = {}, {}
    for s in plant.order():
        tube, riser, second = given[s['own']]
        fixed = (riser, second) if second else (None, None)
        least = max(riser.bore, second.bore) if second else 0.0
        cost[s['own']] = [plant.suction_cost(s, t, *fixed) if t.bore >= least else math.inf for t in plant.tubes]
        weight[s['own']] = [plant.suction_weight(s, t, *fixed) for t in plant.tubes]
    bounds = {}
    for c in plant.coolers():
        has = sum(plant.suction_cost(x, *given[x['own']]) for x in plant.route(c['own']))
        bounds[c['own']] = [max(plant.drop * (1 - slack) - (0.002 if slack else 0.0), has)]
    return lightest(plant, [cost], weight, bounds)


def lightest_liquid(plant, given, slack=0.0):
    """`given`: the line's tubes by section; a route it leaves with less than its bound keeps
    what it has (the engine's rule for a route its first sizing left short of the margin).
    `slack`: every route held clearly within its allowance and the plant's pressure (by that
    share)."""
    order = plant.order()
    tubes = plant.tubes
    heads = plant.ref.rho_l(plant.cond) * G / 1000
    drop = {s['own']: [plant.liquid_drop(s, t) for t in tubes] for s in order}
    weight = {s['own']: [t.weight * s['llength'] for t in tubes] for s in order}
    allowance = {s['own']: [d - 0.4525 * s['llength'] * (1 - slack) for d in drop[s['own']]] for s in order}
    bounds = {}
    for c in plant.coolers():
        route = plant.route(c['own'])
        climb = sum(s['lriser'] for s in route)
        margin = 2.0 if any(not s['cooler'] for s in route) else 0.0
        has = [0.0, 0.0]
        for s in route:
            k = tubes.index(given[s['own']])
            has[0] += allowance[s['own']][k]
            has[1] += drop[s['own']][k]
        bounds[c['own']] = [max(heads * climb * (1 - slack) - margin, has[0]),
                            max((plant.pressure_available() - heads * climb) * (1 - slack) - margin, has[1])]
    return lightest(plant, [allowance, drop], weight, bounds)


# ------------------------------------------------------------------------------------ checks

def judge(plant, answer, out):
    """Prints the plant's figures; returns (needlessly large sections, suction ratio, liquid ratio)."""
    suction, liquid = answer['SUCTION'], answer['LIQUID']
    tubes = plant.tubes
    idx = {t.name: i for i, t in enumerate(tubes)}
    assigned = {}
    for own, row in suction.items():
        tube = tube_named(plant, row['tube'])
        riser = tube_named(plant, row['riser']) if row['riser'] else None
        second = tube_named(plant, row['second']) if row['second'] else None
        assigned[own] = (tube, riser, second)

    def route_drop(c, swap=None):
        total = 0.0
        for s in plant.route(c):
            total += plant.suction_cost(s, *(swap[1:] if swap and swap[0] == s['own'] else assigned[s['own']]))
        return total
    for c in plant.coolers():
        out.append('    route of %d: %.4f K of %.4f K' % (c['own'], route_drop(c['own']), plant.drop))
    large = []
    for s in plant.order():
        own = s['own']
        tube, riser, second = assigned[own]
        i = idx[tube.name]
        if i == 0 or second:
            continue
        narrower = tubes[i - 1]
        feeders = [x for x in plant.sections.values() if x['link'] == own]
        if any(assigned[x['own']][0].bore > narrower.bore + 1e-9 for x in feeders):
            continue
        r2 = None
        if s['riser'] > 0:
            r2 = riser if riser and riser.bore <= narrower.bore else narrower
        through = [c for c in plant.coolers() if any(x['own'] == own for x in plant.route(c['own']))]
        worst_through = max(route_drop(c['own'], (own, narrower, r2, None)) for c in through)
        if worst_through < plant.drop * (1 - 0.015) - 0.002:
            large.append('suction %d is %s%s where %s%s keeps its routes at %.4f K of %.4f K' % (
                own, tube.name, ' riser ' + riser.name if riser else '', narrower.name,
                ' riser ' + r2.name if r2 else '', worst_through, plant.drop))
    given = sum(plant.suction_weight(plant.sections[o], *assigned[o]) for o in assigned)
    light, at = lightest_suction(plant, assigned)
    sratio = given / light if at else float('nan')
    if at:
        text_ = ', '.join('%d: %s' % (o, tubes[k].name) for o, k in sorted(at.items()))
        out.append('    suction %.2f kg, the lightest %.2f kg (%s): %.4f' % (given, light, text_, sratio))
        if sratio > 1.05:
            clear, cat = lightest_suction(plant, assigned, 0.015)
            if cat and given / clear > 1.05:
                large.append('suction %.2f kg, %.4f times the lightest that holds clearly (%s)' % (
                    given, given / clear, ', '.join('%d: %s' % (o, tubes[k].name) for o, k in sorted(cat.items()))))
    lgiven = sum(tube_named(plant, liquid[o]['tube']).weight * plant.sections[o]['llength'] for o in liquid)
    llight, lat = lightest_liquid(plant, {o: tube_named(plant, liquid[o]['tube']) for o in liquid})
    lratio = lgiven / llight if lat else float('nan')
    if lat:
        out.append('    liquid %.2f kg, the lightest %.2f kg: %.4f' % (lgiven, llight, lratio))
        if lratio > 1.05:
            clear, cat = lightest_liquid(plant, {o: tube_named(plant, liquid[o]['tube']) for o in liquid}, 0.015)
            if cat and lgiven / clear > 1.05:
                large.append('liquid %.2f kg, %.4f times the lightest that holds clearly' % (lgiven, lgiven / clear))
    return large, sratio, lratio


# ------------------------------------------------------------------------------------ plants

def issue_plants():
    """Sections that are all riser (an air cooler a floor above its header), in every capacity
    unit and in °F: R-717 steel at 0.97 K with two such sections of 150 and 100 kW, and R-507A
    copper at 1.5 K with a 7 m section that is all a 7 m riser at 10 kW (and the same with the
    riser at 2 m)."""
    ammonia = [(1, 0, 0, 100.0, 0.0), (2, 1, 150.0, 10.0, 10.0), (3, 1, 100.0, 10.0, 10.0)]
    r507 = [(1, 0, 0, 80.0, 0.0), (2, 1, 10.0, 7.0, 7.0), (3, 1, 12.0, 15.0, 0.0)]
    r507low = [(1, 0, 0, 80.0, 0.0), (2, 1, 10.0, 7.0, 2.0), (3, 1, 12.0, 15.0, 0.0)]
    out = [Plant('R-717 steel, two all-riser sections', 'R-717', True, -30, 35, 0.97, ammonia),
           Plant('R-507A copper, 7 m all riser', 'R-507A', False, -10, 40, 1.5, r507),
           Plant('R-507A copper, the riser at 2 m', 'R-507A', False, -10, 40, 1.5, r507low)]
    for unit in (1, 2, 4):
        out.append(Plant('R-717 steel, unit %d' % unit, 'R-717', True, -30, 35, 0.97, ammonia, unit=unit))
        out.append(Plant('R-507A copper, unit %d' % unit, 'R-507A', False, -10, 40, 1.5, r507, unit=unit))
    # In °F: the drops of whole tenths of a kelvin, whose °F text is the same kelvin.
    out.append(Plant('R-717 steel in F', 'R-717', True, -30, 35, 0.9, ammonia, fahrenheit=True))
    out.append(Plant('R-507A copper in F, RT', 'R-507A', False, -10, 40, 1.5, r507, unit=1, fahrenheit=True))
    return out


def random_plants(count, seed):
    rng = random.Random(seed)
    out = []
    names = list(REFRIGERANTS)
    for i in range(count):
        ref = names[rng.randrange(len(names))]
        steel = ref == 'R-717' or rng.random() < 0.4
        evap = rng.randint(-35, 0)
        cond = max(evap + 20, rng.randint(30, 45))
        drop = round(rng.uniform(0.3, 2.0), 2)
        coolers = rng.randint(1, 5)
        secs = []
        if coolers == 1:
            length = round(rng.uniform(3, 30), 1)
            riser = length if rng.random() < 0.4 else round(rng.uniform(0, length), 1)
            secs.append((1, 0, round(rng.uniform(1, 150), 1), length, riser))
        else:
            secs.append((1, 0, 0, round(rng.uniform(2, 30), 1), 0.0))
            for c in range(coolers):
                length = round(rng.uniform(2, 40), 1)
                r = rng.random()
                riser = length if r < 0.35 else round(rng.uniform(0.5, length), 1) if r < 0.6 else 0.0
                kw = round(rng.uniform(0.5, 150), 1) if rng.random() < 0.8 else round(rng.uniform(0.05, 2), 2)
                secs.append((2 + c, 1, kw, length, riser))
        unit = rng.randint(1, 4)
        fahrenheit = rng.random() < 0.25
        if fahrenheit:
            drop = max(0.1, round(drop, 1))
        out.append(Plant('random %d of seed %d' % (i, seed), ref, steel, evap, cond, drop, secs, unit, fahrenheit))
    return out


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    bindir = os.path.abspath(sys.argv[1])
    plants = []
    for arg in sys.argv[2:] or ['issue']:
        if arg == 'issue':
            plants += issue_plants()
        elif arg.startswith('random:'):
            parts = arg.split(':')
            plants += random_plants(int(parts[1]), int(parts[2]) if len(parts) > 2 else 1)
    folder = program_folder(bindir)
    bad = 0
    ratios = {'suction': [], 'liquid': []}
    for plant in plants:
        code, err, answer = run(bindir, plant, folder)
        print('%s: exit %d' % (plant.name, code))
        if code != 0:
            print('    ' + err.replace('\n', '\n    ')[:600])
            continue
        for own in sorted(answer['SUCTION']):
            r = answer['SUCTION'][own]
            print('    suction %d: %s%s%s, liquid %s' % (own, r['tube'], ' riser ' + r['riser'] if r['riser'] else '',
                                                      ' + ' + r['second'] if r['second'] else '',
                                                      answer['LIQUID'][own]['tube']))
        lines = []
        large, sr, lr = judge(plant, answer, lines)
        print('\n'.join(lines))
        for l in large:
            print('    FAULT: ' + l)
        if not math.isnan(sr):
            ratios['suction'].append(sr)
        if not math.isnan(lr):
            ratios['liquid'].append(lr)
        if large:
            bad += 1
    for line, rs in ratios.items():
        if rs:
            print('%s over the lightest: mean %.4f, most %.4f (%d plants)' % (line, sum(rs) / len(rs), max(rs), len(rs)))
    print('%d of %d plants with a fault' % (bad, len(plants)))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
