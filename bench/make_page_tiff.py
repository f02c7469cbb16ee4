#!/usr/bin/env python3
"""Writes an uncompressed CMYK TIFF of an A4 page (8 bits, chunky, one strip per 64 rows) for the
whole-job benchmark: colour ramps across, a density ramp down, a little noise, as the kernel
benchmarks' page. Usage: make_page_tiff.py OUT.tif [XDPI YDPI]"""
import random
import struct
import sys

out = sys.argv[1]
xdpi = int(sys.argv[2]) if len(sys.argv) > 2 else 1440
ydpi = int(sys.argv[3]) if len(sys.argv) > 3 else 720
width = int(210 / 25.4 * xdpi)
height = int(297 / 25.4 * ydpi)
band = 64  # distinct rows, cycled down the page
rows_per_strip = 64
gen = random.Random(3)


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else v


rows = []
for l in range(band):
    row = bytearray(width * 4)
    v = l * 255 // band
    for x in range(width):
        n = gen.randrange(9) - 4
        u = x * 255 // width
        row[4 * x:4 * x + 4] = bytes((clamp(u + n), clamp(255 - u + n), clamp((u + v) // 2 + n), clamp(v // 2 + n)))
    rows.append(bytes(row))

strips = (height + rows_per_strip - 1) // rows_per_strip
row_bytes = width * 4
entries = []


def entry(tag, typ, count, value):
    entries.append((tag, typ, count, value))


data_start = 8
strip_offsets = []
strip_counts = []
offset = data_start
for s in range(strips):
    n = min(rows_per_strip, height - s * rows_per_strip)
    strip_offsets.append(offset)
    strip_counts.append(n * row_bytes)
    offset += n * row_bytes
arrays_at = offset
offsets_at = arrays_at
counts_at = offsets_at + 4 * strips
bits_at = counts_at + 4 * strips
ifd_at = bits_at + 8
entry(256, 4, 1, width)
entry(257, 4, 1, height)
entry(258, 3, 4, bits_at)
entry(259, 3, 1, 1)
entry(262, 3, 1, 5)  # separated (CMYK)
entry(273, 4, strips, offsets_at)
entry(277, 3, 1, 4)
entry(278, 4, 1, rows_per_strip)
entry(279, 4, strips, counts_at)
entry(284, 3, 1, 1)

with open(out, "wb") as f:
    f.write(b"II*\0" + struct.pack("<I", ifd_at))
    for s in range(strips):
        n = min(rows_per_strip, height - s * rows_per_strip)
        f.write(b"".join(rows[(s * rows_per_strip + j) % band] for j in range(n)))
    f.write(struct.pack("<%dI" % strips, *strip_offsets))
    f.write(struct.pack("<%dI" % strips, *strip_counts))
    f.write(struct.pack("<4H", 8, 8, 8, 8))
    f.write(struct.pack("<H", len(entries)))
    for tag, typ, count, value in entries:
        if typ == 3 and count == 1:
            f.write(struct.pack("<HHIHH", tag, typ, count, value, 0))
        else:
            f.write(struct.pack("<HHII", tag, typ, count, value))
    f.write(struct.pack("<I", 0))
print("%s: %d x %d, 4 channels" % (out, width, height))
