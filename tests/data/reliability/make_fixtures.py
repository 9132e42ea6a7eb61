#!/usr/bin/env python3
"""Writes the damaged project files of the reliability regression table (cases.tsv).

Each file is the engine's sample project (../engine/sample404a.dvf: R-404A, 5 suction
sections, 11 records of 470 bytes) with one fault put in, as found when damaged inputs
were fed to the programs. Run it from this folder; the files are checked in.
"""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, '..', 'engine', 'sample404a.dvf')
SIZE = 470

# Offsets of the fields of a section record that the faults touch.
OFF = {
    'RecordNumber': 0, 'SectionName': 148, 'Capacity': 155, 'Length': 159, 'RiserLength': 163,
    'Corners90': 175, 'RiserInDiameter': 211, 'RTeeThrough': 229, 'TotalCapacity': 326,
    'EvapTemp': 342, 'DesignDrop': 350, 'UnitsC': 354, 'GradEv': 356,
    'MinCapacity': 330, 'MinEvapTemp': 334, 'AeroCooler': 468,
}
INT_FIELDS = {'RecordNumber', 'Corners90', 'RTeeThrough', 'UnitsC', 'GradEv', 'AeroCooler'}


def records():
    data = open(SAMPLE, 'rb').read()
    assert len(data) == 11 * SIZE
    return [bytearray(data[i * SIZE:(i + 1) * SIZE]) for i in range(11)]


def put(rec, field, value):
    off = OFF[field]
    if field in INT_FIELDS:
        rec[off:off + 2] = struct.pack('<h', value)
    elif field == 'SectionName':
        rec[off:off + 7] = value.encode('ascii')
    else:
        rec[off:off + 4] = struct.pack('<f', value)


def write(name, recs):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(b''.join(bytes(r) for r in recs))


def every(field, value):
    recs = records()
    for r in recs:
        put(r, field, value)
    return recs


def one(index, field, value):
    recs = records()
    put(recs[index], field, value)
    return recs


NAN = float('nan')
INF = float('inf')

write('design_capacity_negative.dvf', one(5, 'Capacity', -20.0))     # the discharge section
write('design_capacity_nan.dvf', one(5, 'Capacity', NAN))
write('total_capacity_negative.dvf', every('TotalCapacity', -20.0))
write('design_drop_inf.dvf', every('DesignDrop', INF))
write('design_drop_nan.dvf', every('DesignDrop', NAN))
write('design_drop_zero.dvf', every('DesignDrop', 0.0))
write('cooler_capacity_negative.dvf', one(2, 'Capacity', -8.0))      # suction 3/1, an air cooler
write('cooler_capacity_zero.dvf', one(2, 'Capacity', 0.0))
write('length_negative.dvf', one(1, 'Length', -12.0))                 # suction 2/1
write('fitting_count_negative.dvf', one(0, 'Corners90', -3))
write('riser_fitting_count_negative.dvf', one(3, 'RTeeThrough', -1))
write('riser_length_nan.dvf', one(2, 'RiserLength', NAN))
write('riser_length_huge.dvf', one(2, 'RiserLength', 1e38))
write('riser_bore_nan.dvf', one(2, 'RiserInDiameter', NAN))          # a result left in the file
write('evap_temperature_huge.dvf', every('EvapTemp', 1e10))
write('capacity_unit_unknown.dvf', every('UnitsC', 7))
write('temperature_unit_unknown.dvf', every('GradEv', 0))
write('section_name_damaged.dvf', one(1, 'SectionName', '  2-1  '))
write('section_number_wrong.dvf', one(1, 'SectionName', '  7/1  '))
write('record_number_wrong.dvf', one(4, 'RecordNumber', 9))
recs = records()
recs[5], recs[6] = recs[6], recs[5]                                    # liquid before discharge
write('lines_out_of_order.dvf', recs)

rng = random.Random(12)
with open(os.path.join(HERE, 'random_bytes.dvf'), 'wb') as f:          # 10 whole records of noise
    f.write(bytes(rng.randrange(256) for _ in range(10 * SIZE)))
with open(os.path.join(HERE, 'length_1000.dvf'), 'wb') as f:
    f.write(open(SAMPLE, 'rb').read()[:1000])

# Projects the entry forms never produce, each sound value by value.
write('evap_above_cond.dvf', every('EvapTemp', 45.0))
write('partial_above_full.dvf', every('MinCapacity', 500.0))
write('total_not_sum.dvf', every('TotalCapacity', 2000.0))
write('minevap_huge.dvf', every('MinEvapTemp', 1e10))
write('liquid_links_differ.dvf', one(9, 'SectionName', '  4/3  '))   # liquid 4 fed by 3, suction 4 by 2
write('aero_on_liquid_junction.dvf', one(7, 'AeroCooler', 1))       # liquid 2/1 feeds 4/2 and 5/2
# Sound, with riser lengths that single precision cannot hold exactly.
write('reload-last-digit-differs.dvf', every('RiserLength', 0.001))
