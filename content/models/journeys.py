#!/usr/bin/env python3
"""Makes the warp tunnel's models (glTF 2.0, standard library only): python3 models/journeys.py

All lie along +z from z = 0, metres. tunnel-tube.gltf: the tube, radius 15 and 2600 long, its faces turned
inward; tunnel-rings.gltf: glowing rings inside the tube every 40 m; tunnel-stars.gltf: small star points
scattered through the tube; tunnel-veil.gltf: a flat ring around the tube's mouth (radius 15 to 60)."""
import base64
import json
import math
import os
import random
import struct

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
    """Writes the mesh as a glTF file with its buffer inside. glTF's axes are right-handed: x is mirrored
    (and the winding with it) so that a loader that mirrors x back gets the model as it was built."""
    positions = [(-p[0], p[1], p[2]) for p in mesh.positions]
    normals = [(-n[0], n[1], n[2]) for n in mesh.normals]
    triangles = [(a, c, b) for a, b, c in mesh.triangles]
    pos = b"".join(struct.pack("<3f", *p) for p in positions)
    nor = b"".join(struct.pack("<3f", *n) for n in normals)
    idx = b"".join(struct.pack("<3I", *t) for t in triangles)
    data = pos + nor + idx
    doc = {
        "asset": {"version": "2.0", "generator": "content/models/journeys.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": [
            {"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "mode": 4}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(pos), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos), "byteLength": len(nor), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos) + len(nor), "byteLength": len(idx), "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(positions), "type": "VEC3",
             "min": [min(p[k] for p in positions) for k in range(3)],
             "max": [max(p[k] for p in positions) for k in range(3)]},
            {"bufferView": 1, "componentType": 5126, "count": len(normals), "type": "VEC3"},
            {"bufferView": 2, "componentType": 5125, "count": len(triangles) * 3, "type": "SCALAR"},
        ],
    }
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


here = os.path.dirname(os.path.abspath(__file__))
gltf(os.path.join(here, "tunnel-tube.gltf"), tube(), "TunnelTube")
gltf(os.path.join(here, "tunnel-rings.gltf"), rings(), "TunnelRings")
gltf(os.path.join(here, "tunnel-stars.gltf"), stars(), "TunnelStars")
gltf(os.path.join(here, "tunnel-veil.gltf"), veil(), "TunnelVeil")
