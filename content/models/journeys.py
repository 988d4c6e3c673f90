#!/usr/bin/env python3
"""Makes the warp tunnel's models (glTF 2.0, standard library only): python3 models/journeys.py

All lie along +z from z = 0, metres. tunnel-tube.gltf: the tube, radius 15 and 2600 long, its faces turned
inward; tunnel-rings.gltf: glowing rings inside the tube every 40 m; tunnel-stars.gltf: small star points
scattered through the tube; tunnel-veil.gltf: a flat ring around the tube's mouth (radius 15 to 60)."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gltf_file  # noqa: E402

LENGTH = 2600.0
TUBE_RADIUS = 15.0


class Mesh:
    def __init__(self):
        self.positions = []
        self.normals = []
        self.triangles = []

    def vertex(self, p, n):
        self.positions.append(p)
        self.normals.append(n)
        return len(self.positions) - 1


def torus(mesh, z, radius, thickness, segments=48, sides=6):
    base = len(mesh.positions)
    for i in range(segments):
        a = 2 * math.pi * i / segments
        for j in range(sides):
            b = 2 * math.pi * j / sides
            n = (math.cos(a) * math.cos(b), math.sin(a) * math.cos(b), math.sin(b))
            r = radius + thickness * math.cos(b)
            mesh.vertex((r * math.cos(a), r * math.sin(a), z + thickness * math.sin(b)), n)
    for i in range(segments):
        for j in range(sides):
            a = base + i * sides + j
            b = base + ((i + 1) % segments) * sides + j
            c = base + i * sides + (j + 1) % sides
            d = base + ((i + 1) % segments) * sides + (j + 1) % sides
            mesh.triangles += [(a, b, c), (c, b, d)]


def tube():
    mesh = Mesh()
    segments, rows = 48, 65
    for k in range(rows + 1):
        z = LENGTH * k / rows
        for i in range(segments):
            a = 2 * math.pi * i / segments
            mesh.vertex((TUBE_RADIUS * math.cos(a), TUBE_RADIUS * math.sin(a), z), (-math.cos(a), -math.sin(a), 0.0))
    for k in range(rows):
        for i in range(segments):
            a = k * segments + i
            b = k * segments + (i + 1) % segments
            c, d = a + segments, b + segments
            mesh.triangles += [(a, b, c), (c, b, d)]  # seen from inside
    return mesh


def rings():
    mesh = Mesh()
    z = 20.0
    while z < LENGTH:
        torus(mesh, z, 13.0, 0.25)
        z += 40.0
    return mesh


def stars():
    mesh = Mesh()
    rng = random.Random(7)
    for _ in range(2400):
        a = rng.uniform(0, 2 * math.pi)
        r = math.sqrt(rng.uniform(4, 160))
        c = (r * math.cos(a), r * math.sin(a), rng.uniform(0, LENGTH))
        s = rng.uniform(0.05, 0.12)
        ends = [(s, 0, 0), (-s, 0, 0), (0, s, 0), (0, -s, 0), (0, 0, 4 * s), (0, 0, -4 * s)]
        idx = [mesh.vertex(tuple(c[k] + e[k] for k in range(3)), tuple(x / s for x in e[:2]) + (0.0,) if e[2] == 0
                           else (0.0, 0.0, 1.0 if e[2] > 0 else -1.0)) for e in ends]
        x0, x1, y0, y1, z0, z1 = idx
        mesh.triangles += [(x0, y0, z0), (y0, x1, z0), (x1, y1, z0), (y1, x0, z0),
                           (y0, x0, z1), (x1, y0, z1), (y1, x1, z1), (x0, y1, z1)]
    return mesh


def veil():
    mesh = Mesh()
    segments = 64
    for i in range(segments):
        a = 2 * math.pi * i / segments
        for r in (TUBE_RADIUS, 60.0):
            mesh.vertex((r * math.cos(a), r * math.sin(a), 0.0), (0.0, 0.0, -1.0))
    for i in range(segments):
        a, b = 2 * i, 2 * i + 1
        c, d = 2 * ((i + 1) % segments), 2 * ((i + 1) % segments) + 1
        mesh.triangles += [(a, c, b), (b, c, d)]
    return mesh


def gltf(path, mesh, name):
    gltf_file.write(path, mesh.positions, mesh.normals, mesh.triangles, name, "content/models/journeys.py",
                    wide_indices=True)


here = os.path.dirname(os.path.abspath(__file__))
gltf(os.path.join(here, "tunnel-tube.gltf"), tube(), "TunnelTube")
gltf(os.path.join(here, "tunnel-rings.gltf"), rings(), "TunnelRings")
gltf(os.path.join(here, "tunnel-stars.gltf"), stars(), "TunnelStars")
gltf(os.path.join(here, "tunnel-veil.gltf"), veil(), "TunnelVeil")
