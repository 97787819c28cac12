#!/usr/bin/env python3
"""Compares two 8-bit RGB/RGBA PNG files pixel by pixel.

Usage: png_diff.py A.png B.png
Prints "size WxH, differing pixels N, largest channel difference D" and exits 0,
or exits 2 when a file cannot be read or the sizes differ."""
import struct
import sys
import zlib


def load(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            channels = {2: 3, 6: 4}.get(colour, 0)
            if depth != 8 or not channels:
                raise ValueError(path + ": only 8-bit RGB or RGBA")
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        prev = row
    return width, height, channels, rows


def main():
    try:
        wa, ha, ca, a = load(sys.argv[1])
        wb, hb, cb, b = load(sys.argv[2])
    except (OSError, ValueError, zlib.error, IndexError) as e:
        print(e)
        return 2
    if (wa, ha, ca) != (wb, hb, cb):
        print("sizes differ: %dx%d and %dx%d" % (wa, ha, wb, hb))
        return 2
    pixels, largest = 0, 0
    for ra, rb in zip(a, b):
        for x in range(0, len(ra), ca):
            d = max(abs(ra[x + k] - rb[x + k]) for k in range(ca))
            if d:
                pixels += 1
                largest = max(largest, d)
    print("size %dx%d, differing pixels %d, largest channel difference %d" % (wa, ha, pixels, largest))
    return 0


if __name__ == "__main__":
    sys.exit(main())
