#!/usr/bin/env python3
"""Writes near_critical.csv: saturation rows of R-134a (40 ... 100 °C, its critical point is
101.06 °C) and R-407C (40 ... 85 °C, dew point; about 86 °C), evaluated by the project's own
equation-of-state generator (data/derive/refprops) in the layout of data/sources/refprops.
The table checks must read a table up to near the critical point.

    python3 tests/data/reliability/make_near_critical.py
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", "..", ".."))
refprops = os.path.join(root, "data", "derive", "refprops")
sys.path.insert(0, refprops)
import gen_saturation_tables as gen  # noqa: E402

with open(os.path.join(here, "near_critical.csv"), "w") as out:
    out.write("fluid,t_C,p_kPa,rho_liq_kg_m3,rho_vap_kg_m3,h_liq_kJ_kg,h_vap_kJ_kg,s_liq_kJ_kgK,s_vap_kJ_kgK\n")
    for fluid, tmin, tmax in (("R134a", 40, 100), ("R407C", 40, 85)):
        eos = gen.EOS(os.path.join(refprops, "coolprop-fluids", fluid + ".json"))
        href, sref = eos.iir_offsets()
        for t in range(tmin, tmax + 1):
            r = eos.table_row(t + gen.T0C, href, sref)
            p = r["p_dew_kPa"] if eos.pseudo else r["p_bubble_kPa"]
            out.write(",".join([fluid, "%d" % t, "%.3f" % p, "%.3f" % r["rho_liq_kg_m3"], "%.4f" % r["rho_vap_kg_m3"],
                                "%.3f" % r["h_liq_kJ_kg"], "%.3f" % r["h_vap_kJ_kg"], "%.5f" % r["s_liq_kJ_kgK"],
                                "%.5f" % r["s_vap_kJ_kgK"]]) + "\n")
