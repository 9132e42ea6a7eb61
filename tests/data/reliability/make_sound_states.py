#!/usr/bin/env python3
"""Writes sound_states.csv: saturation rows of every shipped refrigerant from -60 °C up to
1 K below its critical point (R-22, R-134a, R-717, R-404A, R-507A, R-410A, R-407C; the blends'
pressure at the dew point), evaluated by the project's own equation-of-state generator
(data/derive/refprops) in the layout of data/sources/refprops, reference state IIR (h = 200
kJ/kg, s = 1 kJ/(kg K) for the liquid at 0 °C). The sound-table corpus is made from it.

    python3 tests/data/reliability/make_sound_states.py
"""
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", "..", ".."))
refprops = os.path.join(root, "data", "derive", "refprops")
sys.path.insert(0, refprops)
import gen_saturation_tables as gen  # noqa: E402

FLUIDS = ("R22", "R134a", "Ammonia", "R404A", "R507A", "R410A", "R407C")

with open(os.path.join(here, "sound_states.csv"), "w") as out:
    out.write("fluid,t_C,p_kPa,rho_liq_kg_m3,rho_vap_kg_m3,h_liq_kJ_kg,h_vap_kJ_kg,s_liq_kJ_kgK,s_vap_kJ_kgK\n")
    for fluid in FLUIDS:
        eos = gen.EOS(os.path.join(refprops, "coolprop-fluids", fluid + ".json"))
        href, sref = eos.iir_offsets()
        # The last whole degree at least 1 K below the critical temperature (the pseudo-pure
        # blends: their dew line's, where the ancillaries end).
        states = eos.eos["STATES"]
        tc = min(states["reducing"]["T"], states.get("temperature_max_sat", {}).get("T", 1e9)) - gen.T0C
        last = int(math.floor(tc - 1))
        for t in range(-60, last + 1):
            try:
                r = eos.table_row(t + gen.T0C, href, sref)
            except Exception:  # noqa: BLE001 - no saturated state here: the table ends
                break
            p = r["p_dew_kPa"] if eos.pseudo else r["p_bubble_kPa"]
            if not (r["rho_liq_kg_m3"] > r["rho_vap_kg_m3"]):
                break
            out.write(",".join([fluid, "%d" % t, "%.6f" % p, "%.5f" % r["rho_liq_kg_m3"], "%.6f" % r["rho_vap_kg_m3"],
                                "%.5f" % r["h_liq_kJ_kg"], "%.5f" % r["h_vap_kJ_kg"], "%.6f" % r["s_liq_kJ_kgK"],
                                "%.6f" % r["s_vap_kJ_kgK"]]) + "\n")
