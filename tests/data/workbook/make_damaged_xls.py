#!/usr/bin/python3
"""Makes two damaged copies of tube-otherwriter.xls (16 tubes, 149 cells) by a byte edit of one
record header in its workbook stream (run once; the files are kept; needs nothing but Python 3):

damaged-record-length.xls  the length of the first worksheet's DEFCOLWIDTH record (0x0055)
                           changed from 2 to 4: the records after it no longer start where the
                           walk from the first record finds them (libfreexl reads no cell)
damaged-record-id.xls      the id of the globals' WINDOW1 record (0x003D) changed to that of a
                           sheet record, BOUNDSHEET (0x0085): a sheet that starts nowhere
                           (libfreexl reads no cell)

and copies of sound workbooks with one field of one record changed to what no writer writes, each
refused as damaged (the record's length still adds up):

damaged-column-256.xls     refrigerant.xls, row 6's MULRK (A6:B6) starting at column 256: its
                           cells at columns 256 and 257, its first column past its last
damaged-cell-column.xls    refrigerant.xls, C6's NUMBER at column 256 (past IV)
damaged-mulrk-last.xls     refrigerant.xls, row 5's MULRK (F5:J5) moved to columns 252 to 256
damaged-mulrk-count.xls    refrigerant.xls, row 5's MULRK naming columns F to K (6 cells) while
                           its length holds 5
damaged-mulblank-order.xls refrigerant-merged.xls, the MULBLANK of C4:L4 starting at column 12,
                           past its last (11)
damaged-shared-text-flags.xls  refrigerant.xls, the flag of the first shared text ("  R-404A  ")
                           with the bit 0x10, which no writer sets
damaged-string-flags.xls   text-rich.xls, the flag of A1's formula text (a STRING record) with
                           the bit 0x10
damaged-label-flags.xls    text-rstring.xls, the flag of B6's text (an RSTRING record) with the
                           bit 0x10
damaged-boolerr-truth.xls  cells-boolerr.xls, C3's truth value 2 (BOOLERR)
damaged-boolerr-error.xls  cells-boolerr.xls, D3's error code 0x08, which no error has

and one whose damage is a cell's, refused by that cell:

formula-truth-two.xls      cells-far.xls, D513's formula saved with the truth value 2

Run after make_xls.py and make_text_cells.py, whose workbooks it copies:

    python3 make_damaged_xls.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def stream_offsets(data):
    """The file offset of every byte of the Workbook stream (a stream of regular sectors)."""
    sector = 1 << struct.unpack_from("<H", data, 0x1E)[0]
    fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s != 0xFFFFFFFF]
    fat = []
    for s in fat_sectors:
        fat += struct.unpack_from("<%dI" % (sector // 4), data, (s + 1) * sector)

    def chain(start):
        while start < 0xFFFFFFFA:
            yield start
            start = fat[start]

    directory = b"".join(data[(s + 1) * sector:(s + 2) * sector]
                         for s in chain(struct.unpack_from("<I", data, 0x30)[0]))
    for at in range(0, len(directory), 128):
        length = struct.unpack_from("<H", directory, at + 64)[0]
        if directory[at:at + length - 2].decode("utf-16-le").upper() == "WORKBOOK":
            start, size = struct.unpack_from("<II", directory, at + 116)
            assert size >= struct.unpack_from("<I", data, 0x38)[0], "a stream of the mini stream"
            offsets = [o for s in chain(start) for o in range((s + 1) * sector, (s + 2) * sector)]
            return offsets[:size]
    raise SystemExit("no Workbook stream")


def first_record(data, offsets, wanted, after=0):
    """The stream position of the first record of id `wanted` at or after `after`."""
    stream = bytes(data[o] for o in offsets)
    pos = 0
    while pos + 4 <= len(stream):
        rid, length = struct.unpack_from("<HH", stream, pos)
        if rid == wanted and pos >= after:
            return pos
        pos += 4 + length
    raise SystemExit("no record %04X" % wanted)


def edit(name, wanted, field, value, after=0):
    data = bytearray(open(os.path.join(HERE, "tube-otherwriter.xls"), "rb").read())
    offsets = stream_offsets(data)
    pos = first_record(data, offsets, wanted, after)
    for i, b in enumerate(struct.pack("<H", value)):
        data[offsets[pos + field + i]] = b
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def change(name, source, wanted, fields, cell=None):
    """A copy of `source` whose first record of id `wanted` (at `cell`, row and column, when
    given) has bytes of its data changed: `fields` maps an offset in the data (from its end when
    negative) to the bytes written there."""
    data = bytearray(open(os.path.join(HERE, source), "rb").read())
    offsets = stream_offsets(data)
    stream = bytes(data[o] for o in offsets)
    pos = 0
    while True:
        rid, length = struct.unpack_from("<HH", stream, pos)
        if rid == wanted and (cell is None or struct.unpack_from("<HH", stream, pos + 4) == cell):
            break
        pos += 4 + length
    for at, value in fields.items():
        start = pos + 4 + (at if at >= 0 else length + at)
        for i, b in enumerate(value):
            data[offsets[start + i]] = b
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def u16(value):
    return struct.pack("<H", value)


data = open(os.path.join(HERE, "tube-otherwriter.xls"), "rb").read()
first_sheet = first_record(data, stream_offsets(data), 0x0809, after=1)  # the BOF after the globals'
edit("damaged-record-length.xls", 0x0055, 2, 4, after=first_sheet)
edit("damaged-record-id.xls", 0x003D, 0, 0x0085)

SST, STRING, RSTRING, BOOLERR, FORMULA = 0x00FC, 0x0207, 0x00D6, 0x0205, 0x0006
MULRK, MULBLANK, NUMBER = 0x00BD, 0x00BE, 0x0203
change("damaged-column-256.xls", "refrigerant.xls", MULRK, {2: u16(256)}, cell=(5, 0))
change("damaged-cell-column.xls", "refrigerant.xls", NUMBER, {2: u16(256)}, cell=(5, 2))
change("damaged-mulrk-last.xls", "refrigerant.xls", MULRK, {2: u16(252), -2: u16(256)}, cell=(4, 5))
change("damaged-mulrk-count.xls", "refrigerant.xls", MULRK, {-2: u16(10)}, cell=(4, 5))
change("damaged-mulblank-order.xls", "refrigerant-merged.xls", MULBLANK, {2: u16(12)}, cell=(3, 2))
# The flags: the SST's after its two counts and the first text's count, a STRING's after its
# count, an RSTRING's after its cell, format and count.
change("damaged-shared-text-flags.xls", "refrigerant.xls", SST, {10: b"\x10"})
change("damaged-string-flags.xls", "text-rich.xls", STRING, {2: b"\x18"})
change("damaged-label-flags.xls", "text-rstring.xls", RSTRING, {8: b"\x10"}, cell=(5, 1))
change("damaged-boolerr-truth.xls", "cells-boolerr.xls", BOOLERR, {6: b"\x02"}, cell=(2, 2))
change("damaged-boolerr-error.xls", "cells-boolerr.xls", BOOLERR, {6: b"\x08"}, cell=(2, 3))
# FORMULA: row, column, format, then the saved value; a truth value is its third byte.
change("formula-truth-two.xls", "cells-far.xls", FORMULA, {8: b"\x02"}, cell=(512, 3))
