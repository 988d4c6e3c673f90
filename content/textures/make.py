#!/usr/bin/env python3
"""Makes the portal scene's textures (grey PNGs, standard library only): python3 textures/make.py"""
import math
import os
import random
import struct
import zlib


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + bytes(pixel(x, y) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    head = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)  # 8-bit greyscale
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
# The beam: bright along its middle, fading to the edges (v runs across the line).
png(os.path.join(here, "beam.png"), 4, 32, lambda x, y: int(255 * math.exp(-((y - 15.5) / 6.0) ** 2)))
# The beam's flicker: value noise that the line's texture scale stretches along it.
random.seed(7)
cells = [[random.random() for _ in range(9)] for _ in range(9)]
def noise(x, y):
    u, v = x / 8.0, y / 8.0
    i, j = int(u), int(v)
    fu, fv = u - i, v - j
    a = cells[j][i] * (1 - fu) + cells[j][i + 1] * fu
    b = cells[j + 1][i] * (1 - fu) + cells[j + 1][i + 1] * fu
    return int(255 * (a * (1 - fv) + b * fv))
png(os.path.join(here, "beam-noise.png"), 64, 64, noise)
