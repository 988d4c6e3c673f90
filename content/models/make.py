#!/usr/bin/env python3
"""Makes the hand models (glTF 2.0, standard library only): python3 models/make.py

The hand lies in its own frame as the tracked hand objects hold it: the palm's centre at the origin, the
fingers along +z, the palm facing -y (down), the back of the hand +y. The left hand's thumb points to +x,
the right hand is its mirror image. Sizes are metres (an adult hand, about 19 cm from wrist to fingertip).
Each part (palm, finger bones, thumb, wrist) is a smooth closed surface; one mesh holds them all."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gltf_file  # noqa: E402


def normalize(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


class Mesh:
    def __init__(self):
        self.positions = []
        self.triangles = []

    def grid(self, rings, segments, point):
        """A closed surface from point(ring, segment): ring 0 and the last ring are the poles."""
        base = len(self.positions)
        for i in range(rings + 1):
            for j in range(segments):
                self.positions.append(point(i, j))
        for i in range(rings):
            for j in range(segments):
                a = base + i * segments + j
                b = base + i * segments + (j + 1) % segments
                c = a + segments
                d = b + segments
                self.triangles += [(a, c, b), (b, c, d)]

    def capsule(self, a, b, ra, rb, rings=8, segments=14):
        """A tapered capsule from a (radius ra) to b (radius rb)."""
        axis = tuple(y - x for x, y in zip(a, b))
        w = normalize(axis)
        helper = (0.0, 1.0, 0.0) if abs(w[1]) < 0.9 else (1.0, 0.0, 0.0)
        u = normalize(cross(helper, w))
        v = cross(w, u)
        half = rings // 2

        def point(i, j):
            # The lower half of the rings is a hemisphere round a, the upper half round b.
            lat = -math.pi / 2 + math.pi * i / rings
            centre, r = (a, ra) if i <= half else (b, rb)
            ang = 2 * math.pi * j / segments
            radial = add(scale(u, math.cos(ang)), scale(v, math.sin(ang)))
            d = add(scale(radial, math.cos(lat)), scale(w, math.sin(lat)))
            return add(centre, scale(d, r))

        self.grid(rings, segments, point)

    def blob(self, centre, radii, exponent=0.55, rings=14, segments=20):
        """A rounded box (a superellipsoid): exponent 1 is an ellipsoid, smaller is boxier."""
        def signed(c, e):
            return math.copysign(abs(c) ** e, c)

        def point(i, j):
            lat = -math.pi / 2 + math.pi * i / rings
            lon = 2 * math.pi * j / segments
            x = signed(math.cos(lat), exponent) * signed(math.cos(lon), exponent)
            y = signed(math.sin(lat), exponent)
            z = signed(math.cos(lat), exponent) * signed(math.sin(lon), exponent)
            return add(centre, (x * radii[0], y * radii[1], z * radii[2]))

        self.grid(rings, segments, point)

    def normals(self):
        """Smooth normals: the area-weighted face normals around each vertex, facing outward."""
        acc = [(0.0, 0.0, 0.0)] * len(self.positions)
        for t in self.triangles:
            p = [self.positions[k] for k in t]
            n = cross(tuple(y - x for x, y in zip(p[0], p[1])), tuple(y - x for x, y in zip(p[0], p[2])))
            for k in t:
                acc[k] = add(acc[k], n)
        return [normalize(n) for n in acc]


def finger(mesh, base, lengths, radius, curl, spread):
    """A finger of three bones from its knuckle, bending a little more toward the palm at each joint."""
    pitch = 0.0
    point = base
    r = radius
    for i, length in enumerate(lengths):
        pitch += curl[i]
        d = (math.sin(spread) * math.cos(pitch), -math.sin(pitch), math.cos(spread) * math.cos(pitch))
        end = add(point, scale(d, length))
        mesh.capsule(point, end, r, r * 0.9)
        point = end
        r *= 0.9


def left_hand():
    mesh = Mesh()
    # The palm, and the heel of the hand toward the wrist.
    mesh.blob((0.0, 0.0, 0.0), (0.043, 0.014, 0.05))
    mesh.blob((0.0, -0.002, -0.045), (0.033, 0.016, 0.022), exponent=0.8)
    # The wrist, ending where a sleeve would begin.
    mesh.capsule((0.0, 0.0, -0.06), (0.0, 0.002, -0.085), 0.024, 0.025)
    # Index, middle, ring and little finger, from the thumb's side outward.
    fingers = [
        (0.030, 0.051, (0.040, 0.025, 0.020), 0.0100, 0.05),
        (0.010, 0.054, (0.044, 0.028, 0.021), 0.0104, 0.0),
        (-0.011, 0.052, (0.041, 0.026, 0.020), 0.0099, -0.05),
        (-0.031, 0.046, (0.032, 0.020, 0.018), 0.0088, -0.12),
    ]
    for x, z, lengths, radius, spread in fingers:
        finger(mesh, (x, 0.001, z), lengths, radius, (0.12, 0.22, 0.18), spread)
    # The thumb: from the heel of the hand, out and forward, its tip a little under the palm.
    thumb = [(0.032, -0.006, -0.028)]
    for d, length in (((0.75, -0.2, 0.63), 0.038), ((0.45, -0.28, 0.85), 0.032), ((0.3, -0.32, 0.9), 0.026)):
        thumb.append(add(thumb[-1], scale(normalize(d), length)))
    radii = (0.014, 0.011, 0.0098, 0.0088)
    for i in range(3):
        mesh.capsule(thumb[i], thumb[i + 1], radii[i], radii[i + 1])
    return mesh


def gltf(path, mesh, name):
    gltf_file.write(path, mesh.positions, mesh.normals(), mesh.triangles, name, "content/models/make.py")


def mirrored(mesh):
    out = Mesh()
    out.positions = [(-p[0], p[1], p[2]) for p in mesh.positions]
    out.triangles = [(a, c, b) for a, b, c in mesh.triangles]
    return out


here = os.path.dirname(os.path.abspath(__file__))
left = left_hand()
gltf(os.path.join(here, "hand-left.gltf"), left, "LeftHand")
gltf(os.path.join(here, "hand-right.gltf"), mirrored(left), "RightHand")
