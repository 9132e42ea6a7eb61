#!/usr/bin/python3
"""Makes two damaged copies of tube-otherwriter.xls (16 tubes, 149 cells) by a byte edit of one
record header in its workbook stream (run once; the files are kept; needs nothing but Python 3):

damaged-record-length.xls  the length of the first worksheet's DEFCOLWIDTH record (0x0055)
                           changed from 2 to 4: the records after it no longer start where the
                           walk from the first record finds them (libfreexl reads no cell)
damaged-record-id.xls      the id of the globals' WINDOW1 record (0x003D) changed to that of a
                           sheet record, BOUNDSHEET (0x0085): a sheet that starts nowhere
                           (libfreexl reads no cell)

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


data = open(os.path.join(HERE, "tube-otherwriter.xls"), "rb").read()
first_sheet = first_record(data, stream_offsets(data), 0x0809, after=1)  # the BOF after the globals'
edit("damaged-record-length.xls", 0x0055, 2, 4, after=first_sheet)
edit("damaged-record-id.xls", 0x003D, 0, 0x0085)
