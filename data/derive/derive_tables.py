#!/usr/bin/env python3
"""Derive the generator's input tables (data/tables/*.csv) from the transcribed
sources in data/sources/.

Run from anywhere:  python3 data/derive/derive_tables.py [--check]

Every number written here is either copied from a source file or computed from
source values by the rules stated in data/README.md (unit conversions, the
Crane L/D rule for valves, the oil-entrainment derivation). --check prints the
cross-checks that the README quotes (fitting table feet vs metres, the
square-root law of the riser velocities, refrigerant reference points).

The build does not run this script: it reads data/tables/*.csv with the C++
generator (tools/datagen). Run it again after changing a source or a rule, and
commit the tables it writes.
"""
import csv
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)
SRC = os.path.join(DATA, "sources")
OUT = os.path.join(DATA, "tables")

IN_MM = 25.4
FT_M = 0.3048
LB_FT_TO_KG_M = 0.45359237 / 0.3048
PI_EDITOR = 3.141592654          # the tube editor's pi for the inside area
KW_PER_TR = 3.51685
GAUGE_OFFSET_KPA = 98.0665

# Oil-entrainment derivation basis (stated in data/README.md).
LIQUID_TEMP_C = 32.0             # liquid feeding the expansion valve (refrigerating effect)
DISCHARGE_GAS_TEMP_C = 40.0      # saturated condensing temperature of the hot-gas riser gas
RISER_TEST_LENGTH_FT = 100.0
COPPER_ROUGHNESS_MM = 0.0015     # drawn copper (the tube tables' Roughness)
STEEL_ROUGHNESS_MM = 0.045       # commercial steel
TYPICAL_VAPOUR_VISCOSITY = 11.0  # uPa s, the sizing's value for a refrigerant without rows
RISER_ROW_TEMPS_F = sorted(set(list(range(-75, 51, 5)) + [32]))

COPPER = "ΧΑΛΚΟΣ"
STEEL = "ΧΑΛΥΒΑΣ"


def frac_text(s):
    """'1-3/8' -> '1 3/8' (the size texts of the program use a blank)."""
    return s.replace("-", " ")


def frac_value(s):
    s = s.replace("-", " ").strip()
    total = 0.0
    for part in s.split():
        if "/" in part:
            a, b = part.split("/")
            total += float(a) / float(b)
        else:
            total += float(part)
    return total


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def write_csv(name, header, rows):
    path = os.path.join(OUT, name)
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        for r in rows:
            w.writerow(r)
    return name


def g(x, digits=6):
    """Plain decimal text with `digits` significant digits."""
    if x == 0:
        return "0"
    return "%.*g" % (digits, x)


# ----------------------------------------------------------------------------- tubes

COPPER_OD_TEXT_MAX = 8.125  # 8 1/8 is the largest size the program's size texts name


def copper_series(kind):
    rows = []
    for r in read_csv(os.path.join(SRC, "pipes", "copper_astm_b88_drawn.csv")):
        if r["type"] != kind:
            continue
        od_in = float(r["od_in"])
        if od_in > COPPER_OD_TEXT_MAX + 1e-9:
            continue
        wall = float(r["wall_in"])
        id_in = od_in - 2 * wall
        od_text = frac_text(od_designation(od_in))
        rows.append(dict(size=od_text, nominal=r["nominal_in"], od_mm=od_in * IN_MM,
                         id_mm=id_in * IN_MM, id_in=id_in,
                         weight=float(r["weight_lb_ft_published"]) * LB_FT_TO_KG_M))
    rows.sort(key=lambda x: x["id_mm"])
    return rows


def od_designation(od_in):
    whole = int(od_in)
    eighths = round((od_in - whole) * 8)
    num, den = eighths, 8
    while num and num % 2 == 0:
        num //= 2
        den //= 2
    if num == 0:
        return str(whole)
    return ("%d-%d/%d" % (whole, num, den)) if whole else ("%d/%d" % (num, den))


STEEL_SIZES = ["1/4", "3/8", "1/2", "3/4", "1", "1-1/4", "1-1/2", "2", "2-1/2", "3", "4", "5", "6", "8", "10", "12"]


def steel_series():
    rows = []
    for r in read_csv(os.path.join(SRC, "pipes", "steel_asme_b36_10.csv")):
        if r["schedule"] != "40" or r["nps_in"] not in STEEL_SIZES:
            continue
        od_in, wall = float(r["od_in"]), float(r["wall_in"])
        D, t = od_in * IN_MM, wall * IN_MM
        rows.append(dict(size=frac_text(r["nps_in"]), nominal="NPS " + r["nps_in"], dn=int(r["dn"]),
                         od_mm=D, id_mm=D - 2 * t, id_in=od_in - 2 * wall,
                         weight=0.02466 * t * (D - t)))  # ASME B36.10M plain-end mass
    rows.sort(key=lambda x: x["id_mm"])
    return rows


def tube_rows(series, roughness, density):
    out = []
    for s in series:
        bore = round(s["id_mm"], 3)          # as the table holds it
        area = round(bore ** 2 * PI_EDITOR / 4, 2)
        out.append([s["size"], "%.3f" % s["od_mm"], "%.3f" % bore, "%.2f" % area,
                    "%.3f" % s["weight"], g(roughness), g(density), s["nominal"]])
    return out


TUBE_HEADER = ["NomiDiameter", "OutDiameter_mm", "Indiameter_mm", "PipeArea_mm2", "PipeWeight_kg_m",
               "Roughness_mm", "SpecGrav_kg_m3", "standard_size"]

# ----------------------------------------------------------------------------- refrigerants

REFRIGERANTS = [
    # number, name, source file, blend?, title
    (1, "R-22", "sat_R22.csv", False, "R-22 SATURATED, EOS KAMEI ET AL. 1995, IIR REFERENCE"),
    (2, "R-134a", "sat_R134a.csv", False, "R-134a SATURATED, EOS TILLNER-ROTH & BAEHR 1994, IIR REFERENCE"),
    (3, "R-404A", "sat_R404A.csv", True, "R-404A SATURATED, EOS LEMMON 2003, P = DEW POINT, LIQUID AT BUBBLE POINT"),
    (4, "R-507A", "sat_R507A.csv", True, "R-507A SATURATED, EOS LEMMON 2003, P = DEW POINT, LIQUID AT BUBBLE POINT"),
    (5, "R-410A", "sat_R410A.csv", True, "R-410A SATURATED, EOS LEMMON 2003, P = DEW POINT, LIQUID AT BUBBLE POINT"),
    (6, "R-407C", "sat_R407C.csv", True, "R-407C SATURATED, EOS LEMMON 2003, P = DEW POINT, LIQUID AT BUBBLE POINT"),
    (7, "R-717", "sat_Ammonia.csv", False, "R-717 AMMONIA SATURATED, EOS GAO ET AL. 2020, IIR REFERENCE"),
    # R-502 has no published table here: the title says plainly that it is an unchecked
    # model estimate (see data/README.md, "R-502").
    (8, "R-502", "sat_R502.csv", True, "R-502 ESTIMATE, UNCHECKED R-22/R-115 MIXTURE MODEL, LOW TRUST, P = DEW POINT"),
]

# Saturated-liquid and -vapour viscosities (sources/refprops/visc_<fluid>.csv, from
# refprops/gen_viscosity.py). R-502 has none: its rows are left out and the sizing takes
# typical values for it.
VISCOSITY_SOURCES = {"R-22": "visc_R22.csv", "R-134a": "visc_R134a.csv", "R-404A": "visc_R404A.csv",
                     "R-507A": "visc_R507A.csv", "R-410A": "visc_R410A.csv", "R-407C": "visc_R407C.csv",
                     "R-717": "visc_Ammonia.csv"}
VISCOSITY_HEADER = ["refrigerant", "temperature_c", "liquid_uPa_s", "vapour_uPa_s"]


def viscosity_rows(name, t_first, t_last):
    """The rows of one refrigerant, every whole degree of its saturation table."""
    src = VISCOSITY_SOURCES.get(name)
    if not src:
        return []
    rows = {}
    for r in read_csv(os.path.join(SRC, "refprops", src)):
        rows[int(r["t_C"])] = r
    out = []
    for t in range(t_first, t_last + 1):
        r = rows[t]      # the sources hold every degree of the tables' range
        out.append(dict(t=t, liq=float(r["mu_liq_uPa_s"]), vap=float(r["mu_vap_uPa_s"]),
                        text=[name, str(t), r["mu_liq_uPa_s"], r["mu_vap_uPa_s"]]))
    return out


class ViscTable:
    """Viscosity at a fractional temperature, straight lines between whole degrees
    (typical values when the refrigerant has no rows), as the sizing reads it."""

    def __init__(self, rows):
        self.rows = rows

    def vap(self, t):
        if not self.rows:
            return TYPICAL_VAPOUR_VISCOSITY
        t0 = self.rows[0]["t"]
        i = max(0, min(int(math.floor(t)) - t0, len(self.rows) - 2))
        a, b = self.rows[i], self.rows[i + 1]
        return a["vap"] + (b["vap"] - a["vap"]) * (t - a["t"])


def churchill(re, rel_rough):
    """Darcy friction factor, Churchill (AIChE Journal 23 (1977) 91); the sizing's
    routine (engine/friction.cpp)."""
    if re <= 0:
        return 0.0
    a = (-2.457 * math.log((7.0 / re) ** 0.9 + 0.27 * rel_rough)) ** 16
    b = (37530.0 / re) ** 16
    return 8.0 * ((8.0 / re) ** 12 + (a + b) ** -1.5) ** (1.0 / 12.0)


def darcy_dp_kpa(u, d_m, length_m, rho, mu_upas, rough_mm):
    """Darcy-Weisbach pressure drop (kPa) and the Reynolds number."""
    re = rho * u * d_m / (mu_upas * 1e-6)
    f = churchill(re, rough_mm / (d_m * 1000.0))
    return f * (length_m / d_m) * rho * u * u / 2.0 / 1000.0, re, f


REF_HEADER = ["SatTemp_C", "AbsPres_kPa", "GaugePres_kPa", "LiqSpecVol_m3_kg", "VapSpecVol_m3_kg",
              "LiqDensity_kg_m3", "VapDensity_kg_m3", "LiqEnthalpy_kJ_kg", "LatentHeat_kJ_kg",
              "VapEnthalpy_kJ_kg", "LiqEntropy_kJ_kgK", "VapEntropy_kJ_kgK"]


def refrigerant_rows(src, blend):
    rows = []
    for r in read_csv(os.path.join(SRC, "refprops", src)):
        t = int(r["t_C"])
        if t < -60 or t > 60:
            continue
        p = float(r["p_dew_kPa"] if blend else r["p_kPa"])
        rl, rv = float(r["rho_liq_kg_m3"]), float(r["rho_vap_kg_m3"])
        hl, hv = float(r["h_liq_kJ_kg"]), float(r["h_vap_kJ_kg"])
        rows.append(dict(t=t, p=p, rl=rl, rv=rv, hl=hl, hv=hv,
                         text=[str(t), r["p_dew_kPa"] if blend else r["p_kPa"], "%.4f" % (p - GAUGE_OFFSET_KPA),
                               g(1 / rl, 7), g(1 / rv, 7), r["rho_liq_kg_m3"], r["rho_vap_kg_m3"],
                               r["h_liq_kJ_kg"], "%.3f" % (hv - hl), r["h_vap_kJ_kg"],
                               r["s_liq_kJ_kgK"], r["s_vap_kJ_kgK"]]))
    rows.sort(key=lambda x: x["t"])
    return rows


class SatTable:
    """Properties at a fractional temperature by straight-line interpolation between
    the two whole-degree rows of the shipped table."""

    def __init__(self, rows):
        self.rows = rows
        self.t0 = rows[0]["t"]

    def at(self, key, t):
        i = int(math.floor(t)) - self.t0
        i = max(0, min(i, len(self.rows) - 2))
        a, b = self.rows[i], self.rows[i + 1]
        return a[key] + (b[key] - a[key]) * (t - a["t"])



# ----------------------------------------------------------------------------- fittings

# Copper tube (by OD) -> row of the handbook table (nominal size, mm). ACR tube by OD is
# nominal + 1/8 in. 3/8 OD (1/4 nominal) and 3/4 OD (5/8 nominal) have no row of their
# own: they take the next larger row (10 mm, 20 mm), the longer equivalent length.
COPPER_FITTING_ROW_MM = {
    "3/8": 10, "1/2": 10, "5/8": 15, "3/4": 20, "7/8": 20, "1 1/8": 25, "1 3/8": 32,
    "1 5/8": 40, "2 1/8": 50, "2 5/8": 65, "3 1/8": 80, "3 5/8": 90, "4 1/8": 100,
    "5 1/8": 125, "6 1/8": 150, "8 1/8": 200,
}

GLOBE_LD = "globe_valve_conventional_no_obstruction"
CHECK_LD = "check_valve_conventional_swing"


def fitting_rows(series, row_mm_of, ncols):
    si = {int(r["nominal_mm"]): r for r in read_csv(os.path.join(SRC, "fittings", "handbook_fitting_losses_si_m.csv"))}
    ld = {r["fitting"]: float(r["L_over_D"]) for r in read_csv(os.path.join(SRC, "fittings", "crane_L_over_D.csv"))}

    if row_mm_of is None:
        # by DN; a size without a row of its own takes the next larger row
        row_mm_of = lambda s: min(mm for mm in si if mm >= s["dn"])

    def ft(mm, col):
        return round(float(si[mm][col]) / FT_M, 2)

    rows = []
    for s in series:
        mm = row_mm_of(s)
        globe = round(ld[GLOBE_LD] * s["id_in"] / 12, 2)
        check = round(ld[CHECK_LD] * s["id_in"] / 12, 2)
        lr = ft(mm, "elbow90_long_radius")
        std = ft(mm, "elbow90_std")
        run = ft(mm, "tee_straight_no_reduction")
        branch = ft(mm, "tee_branch")
        if ncols == 12:
            v = [globe, globe, check, check, lr, lr, std, std, run, run, branch, branch]
        else:
            v = [globe, globe, check, check, std, std, std, lr, lr, lr, run, run, run, branch, branch, branch]
        rows.append(dict(size=s["size"], label="DN%d" % mm, values=v))
    # Longest size text first: a row matches every key that contains its text, so
    # "1 3/8" must stand before "3/8" and "10" before "1".
    rows.sort(key=lambda r: (-len(r["size"]), frac_value(r["size"])))
    out = []
    for n, r in enumerate(rows, 1):
        out.append([str(n), r["label"], r["size"]] + ["%.2f" % x for x in r["values"]])
    return out


COPPER_FIT_HEADER = ["row", "label", "size",
                     "V1_globe_valve_ft", "V2_globe_valve_ft", "V3_check_valve_ft", "V4_check_valve_ft",
                     "V5_elbow90_long_radius_ft", "V6_elbow90_long_radius_ft", "V7_elbow90_std_ft",
                     "V8_elbow90_std_ft", "V9_tee_straight_ft", "V10_tee_straight_ft", "V11_tee_branch_ft",
                     "V12_tee_branch_ft"]
STEEL_FIT_HEADER = ["row", "label", "size",
                    "V1_globe_valve_ft", "V2_globe_valve_ft", "V3_check_valve_ft", "V4_check_valve_ft",
                    "V5_elbow90_std_ft", "V6_elbow90_std_ft", "V7_elbow90_std_ft",
                    "V8_elbow90_long_radius_ft", "V9_elbow90_long_radius_ft", "V10_elbow90_long_radius_ft",
                    "V11_tee_straight_ft", "V12_tee_straight_ft", "V13_tee_straight_ft",
                    "V14_tee_branch_ft", "V15_tee_branch_ft", "V16_tee_branch_ft"]

# ----------------------------------------------------------------------------- oil return

# The twelve size columns of a riser table and, for steel tube systems, the pipe each
# size code stands for (the program's size texts: code 358 and 418 both name "4").
RISER_CODES = [78, 118, 138, 158, 218, 258, 318, 358, 418, 518, 618, 818]
COPPER_CODE_TEXT = {78: "7/8", 118: "1 1/8", 138: "1 3/8", 158: "1 5/8", 218: "2 1/8", 258: "2 5/8",
                    318: "3 1/8", 358: "3 5/8", 418: "4 1/8", 518: "5 1/8", 618: "6 1/8", 818: "8 1/8"}
STEEL_CODE_TEXT = {78: "3/4", 118: "1", 138: "1 1/4", 158: "1 1/2", 218: "2", 258: "2 1/2", 318: "3",
                   358: "4", 418: "4", 518: "5", 618: "6", 818: "8"}


def velocity_law(kind, copper_l):
    """Minimum riser velocity (ft/min) as a function of the inside diameter (in):
    the Trane points at the Type L inside diameters, straight lines between them,
    and beyond the last point the square-root-of-diameter law."""
    col = "suction_riser_min_fpm" if kind == "suction" else "discharge_riser_min_fpm"
    id_of = {s["size"]: s["id_in"] for s in copper_l}
    pts = []
    for r in read_csv(os.path.join(SRC, "oilreturn", "trane_min_riser_velocity_fpm.csv")):
        size = frac_text(r["tube_od_in"])
        if r[col] and size in id_of:
            pts.append((id_of[size], float(r[col])))
    pts.sort()

    def u(d):
        if d <= pts[0][0]:
            return pts[0][1] * math.sqrt(d / pts[0][0])
        for (d0, u0), (d1, u1) in zip(pts, pts[1:]):
            if d <= d1:
                return u0 + (u1 - u0) * (d - d0) / (d1 - d0)
        d1, u1 = pts[-1]
        return u1 * math.sqrt(d / d1)
    return u, pts


def riser_cell(sat, visc, d_in, u_fpm, row_temp_c, discharge, rough_mm):
    """Minimum capacity (TR) and drop value of one size at one row."""
    u = u_fpm * FT_M / 60.0                      # m/s
    d_m = d_in * IN_MM / 1000.0
    area = math.pi * d_m ** 2 / 4
    gas_t = DISCHARGE_GAS_TEMP_C if discharge else row_temp_c
    rho = sat.at("rv", gas_t)
    effect = sat.at("hv", row_temp_c) - sat.at("hl", LIQUID_TEMP_C)
    cmin = u * area * rho * effect / KW_PER_TR
    # Friction of 100 ft of the riser at that velocity, as the sizing computes a section:
    # Darcy-Weisbach with Churchill's friction factor, saturated vapour viscosity at the
    # gas temperature, the tube's roughness.
    length_m = RISER_TEST_LENGTH_FT * FT_M
    dp, _, _ = darcy_dp_kpa(u, d_m, length_m, rho, visc.vap(gas_t), rough_mm)
    # Saturation-temperature drop: the pressure drop over the slope of the saturation
    # pressure, taken over the kelvin centred on the gas temperature.
    slope = sat.at("p", gas_t + 0.5) - sat.at("p", gas_t - 0.5)   # kPa/K
    drop_k = dp / slope
    # The riser drop of the sizing is D = ((C/Cmin)/200)^1.8 * 3.5 * Vdrop/100 * L * 0.55;
    # at C = Cmin and L = 100 ft it must equal drop_k.
    vdrop = drop_k / (3.5 * 0.55 * (1.0 / 200.0) ** 1.8)
    return cmin, vdrop, drop_k


OIL_TABLES = [
    # file, refrigerant file number, velocity kind, tube kind
    ("MTOESVRC.022", 1, "suction", "copper"),
    ("MTOESVRF.022", 1, "suction", "steel"),
    ("MTOEDVRC.022", 1, "discharge", "copper"),
    ("MTOESVRF.502", 8, "suction", "copper"),
    ("MTOESVRF.717", 7, "suction", "steel"),
    ("MTOESVRF.134", 2, "suction", "copper"),
    ("MTOESVRF.404", 3, "suction", "copper"),
    ("MTOESVRF.507", 4, "suction", "copper"),
    ("MTOESVRF.410", 5, "suction", "copper"),
    ("MTOESVRF.407", 6, "suction", "copper"),
]

# The unit files of the refrigerant editor, written by the generator from units.csv.
UNIT_FILES = ["Temper.dat", "Pressa.dat", "Pressg.dat", "SpecVol.dat", "Densit.dat", "Enthalp.dat", "Entrop.dat"]


def oil_header(tube):
    names = COPPER_CODE_TEXT if tube == "copper" else STEEL_CODE_TEXT
    h = ["V1_sat_temp_C", "V2_sat_temp_F"]
    for k, code in enumerate(RISER_CODES):
        label = names[code].replace(" ", "_")
        h += ["V%d_min_TR_%s" % (3 + 2 * k, label), "V%d_drop_%s" % (4 + 2 * k, label)]
    return h


def oil_rows(sat, visc, tube, vkind, copper_l, steel):
    u_of, _ = velocity_law(vkind, copper_l)
    if tube == "copper":
        id_of = {s["size"]: s["id_in"] for s in copper_l}
        ids = [id_of[COPPER_CODE_TEXT[c]] for c in RISER_CODES]
    else:
        id_of = {s["size"]: s["id_in"] for s in steel}
        ids = [id_of[STEEL_CODE_TEXT[c]] for c in RISER_CODES]
    rows = []
    for tf in RISER_ROW_TEMPS_F:
        tc = (tf - 32) * 5.0 / 9.0
        r = [g(round(tc, 4)), str(tf)]
        for d in ids:
            rough = COPPER_ROUGHNESS_MM if tube == "copper" else STEEL_ROUGHNESS_MM
            cmin, vdrop, _ = riser_cell(sat, visc, d, u_of(d), tc, vkind == "discharge", rough)
            r += [g(cmin, 5), g(vdrop, 5)]
        rows.append(r)
    return rows


# ----------------------------------------------------------------------------- main

def main():
    check = "--check" in sys.argv
    os.makedirs(OUT, exist_ok=True)
    manifest = []

    copper_l, copper_k, steel = copper_series("L"), copper_series("K"), steel_series()
    manifest.append(["tube", "0001.RPT", write_csv("tube_0001_copper_typeL.csv", TUBE_HEADER,
                                                   tube_rows(copper_l, COPPER_ROUGHNESS_MM, 8940)),
                     "", "COPPER TUBE ASTM B88 TYPE L, HARD DRAWN, SIZES BY OUTSIDE DIAMETER", COPPER])
    manifest.append(["tube", "0002.RPT", write_csv("tube_0002_copper_typeK.csv", TUBE_HEADER,
                                                   tube_rows(copper_k, COPPER_ROUGHNESS_MM, 8940)),
                     "", "COPPER TUBE ASTM B88 TYPE K, HARD DRAWN, SIZES BY OUTSIDE DIAMETER", COPPER])
    manifest.append(["tube", "0003.RPT", write_csv("tube_0003_steel_sch40.csv", TUBE_HEADER,
                                                   tube_rows(steel, STEEL_ROUGHNESS_MM, 7850)),
                     "", "STEEL PIPE ASME B36.10M SCHEDULE 40", STEEL])

    sats = {}
    viscs = {}
    visc_text = []
    for num, name, src, blend, title in REFRIGERANTS:
        rows = refrigerant_rows(src, blend)
        sats[num] = SatTable(rows)
        vrows = viscosity_rows(name, rows[0]["t"], rows[-1]["t"])
        viscs[num] = ViscTable(vrows)
        visc_text += [r["text"] for r in vrows]
        fname = "refrigerant_R%04d_%s.csv" % (num, name.replace("-", ""))
        manifest.append(["refrigerant", "R%04d.tbl" % num,
                         write_csv(fname, REF_HEADER, [r["text"] for r in rows]), name, title, ""])

    manifest.append(["fittings", "COPPER.TBL", write_csv(
        "fittings_copper.csv", COPPER_FIT_HEADER,
        fitting_rows(copper_l, lambda s: COPPER_FITTING_ROW_MM[s["size"]], 12)), "copper", "", ""])
    manifest.append(["fittings", "FERROUS.TBL", write_csv(
        "fittings_steel.csv", STEEL_FIT_HEADER,
        fitting_rows(steel, None, 16)), "steel", "", ""])

    manifest.append(["viscosity", "Viscosity.csv", write_csv("viscosity.csv", VISCOSITY_HEADER, visc_text),
                     "", "", ""])

    for fname, refnum, vkind, tube in OIL_TABLES:
        rows = oil_rows(sats[refnum], viscs[refnum], tube, vkind, copper_l, steel)
        manifest.append(["oilreturn", fname, write_csv("oilreturn_%s.csv" % fname.replace(".", "_"),
                                                       oil_header(tube), rows), "", "", ""])

    manifest.append(["materials", "Material.mtr", write_csv("materials.csv", ["name"], [[COPPER], [STEEL]]),
                     "", "", ""])
    for unit_file in UNIT_FILES:
        manifest.append(["units", unit_file, "units.csv", unit_file, "", ""])
    write_csv("manifest.csv", ["kind", "output", "input", "name", "title", "material"], manifest)
    print("wrote %d tables to %s" % (len(manifest), OUT))

    if check:
        run_checks(copper_l, sats, viscs)


def colebrook(re, rel_rough):
    """Colebrook-White solved by fixed-point iteration to 1e-12."""
    x = 0.02
    for _ in range(200):
        f = 1.0 / (-2.0 * math.log10(rel_rough / 3.7 + 2.51 / (re * math.sqrt(x)))) ** 2
        if abs(f - x) < 1e-12:
            return f
        x = f
    return x


def run_checks(copper_l, sats, viscs):
    print("\n-- handbook fitting table: feet edition vs metres converted")
    si = {int(r["nominal_mm"]): r for r in read_csv(os.path.join(SRC, "fittings", "handbook_fitting_losses_si_m.csv"))}
    worst = 0.0
    for r in read_csv(os.path.join(SRC, "fittings", "carrier_table11_fitting_losses_ft.csv")):
        mm = int(r["dn"])
        for c in ("elbow90_std", "elbow45_std", "tee_branch", "tee_straight_no_reduction"):
            ft_pub = float(r[c + "_ft"])
            ft_conv = float(si[mm][c]) / FT_M
            worst = max(worst, abs(ft_conv - ft_pub))
            step = 1.0 if "." not in si[mm][c] else 0.1
            if abs(ft_pub * FT_M - float(si[mm][c])) > step / 2 + 1e-9:
                print("  DIFFERS %s mm %s: %.2f ft vs %s m" % (mm, c, ft_pub, si[mm][c]))
    print("  largest |converted - published| = %.2f ft (SI table rounded to 0.1 m or 1 m)" % worst)

    print("\n-- riser velocities: u / sqrt(ID) (ft/min per sqrt(in))")
    for kind in ("suction", "discharge"):
        _, pts = velocity_law(kind, copper_l)
        ratios = [u / math.sqrt(d) for d, u in pts]
        mean = sum(ratios) / len(ratios)
        print("  %-9s mean %.0f, spread %+.1f%% .. %+.1f%%" % (
            kind, mean, (min(ratios) / mean - 1) * 100, (max(ratios) / mean - 1) * 100))
        big = [r for r in ratios if abs(r / mean - 1) > 0.03]
        if big:
            print("    points beyond 3%%: %s" % ", ".join("%.0f" % r for r in big))
        large = [u / math.sqrt(d) for d, u in pts if d > 0.7]     # 7/8 and up
        m = sum(large) / len(large)
        print("    7/8 and up: mean %.0f, spread %+.1f%% .. %+.1f%%" % (
            m, (min(large) / m - 1) * 100, (max(large) / m - 1) * 100))

    print("\n-- friction factor: Churchill against Colebrook-White")
    for rr in (0.0, 1e-5, 1e-3):
        worst_low = max(abs(churchill(re, rr) / colebrook(re, rr) - 1) for re in
                        [4e3 * 10 ** (k / 20.0) for k in range(0, 8)])
        worst = max(abs(churchill(re, rr) / colebrook(re, rr) - 1) for re in
                    [1e4 * 10 ** (k / 20.0) for k in range(0, 61)])
        print("  eps/D %-6g largest deviation %.2f%% (Re 1e4 .. 1e7), %.2f%% (Re 4e3 .. 1e4)" % (
            rr, worst * 100, worst_low * 100))

    print("\n-- chart case, on saturated vapour: R-134a, 87.92 kW (25 TR), -40 C / 37.8 C, 30.48 m (100 ft)"
          " of 2 5/8 type L")
    sat, visc = sats[2], viscs[2]
    d_m = {s["size"]: s["id_mm"] for s in copper_l}["2 5/8"] / 1000.0
    m = 87.92 / (sat.at("hv", -40.0) - sat.at("hl", 37.8))            # kg/s
    rho = sat.at("rv", -40.0)
    u = m / rho / (math.pi * d_m ** 2 / 4)
    dp, re, f = darcy_dp_kpa(u, d_m, 30.48, rho, visc.vap(-40.0), COPPER_ROUGHNESS_MM)
    print("  m = %.4f kg/s, v = %.2f m/s, Re = %.0f, f = %.5f: dp = %.1f kPa (%.2f psi; the chart's 5.5 psi/100 ft"
          " assumes 65 F vapour at the evaporator outlet: another basis)" % (
        m, u, re, f, dp, dp / 6.894757))

    print("\n-- refrigerant reference points")
    for num, name, t, key, expect in [(2, "R-134a", 0, "p", 292.8), (1, "R-22", 0, "p", 497.6),
                                      (7, "R-717", -10, "p", 290.8), (2, "R-134a", 0, "rv", 14.428),
                                      (2, "R-134a", 0, "hv", 398.60)]:
        v = sats[num].at(key, t)
        print("  %-7s %+3d C %-2s = %9.3f  (reference %.3f, %+.2f%%)" % (name, t, key, v, expect,
                                                                          (v / expect - 1) * 100))


if __name__ == "__main__":
    main()
