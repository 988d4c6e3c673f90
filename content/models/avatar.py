#!/usr/bin/env python3
"""Makes the walking avatar (glTF 2.0, standard library only): python3 models/avatar.py

A simple humanoid of about 1.75 m standing on the origin, facing +z: a skeleton of 18 joints, one skinned
mesh (each body part follows its bone; rounded ends overlap at the joints, as a mannequin's do) and five
clips that loop: Idle (breathing, 2 s), WalkForward, WalkBackward, WalkRight and WalkLeft (1 s steps, in
place: the rig moves the body). Built in this system's axes (+x right, +y up, +z forward, rotations
about z, then x, then y) and mirrored in x on writing, as glTF is right-handed."""
import base64
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make import Mesh, normalize  # noqa: E402  (the hands' surface helpers)

# name, parent, offset from the parent (metres)
JOINTS = [
    ("Avatar", None, (0.0, 0.0, 0.0)),
    ("Hips", "Avatar", (0.0, 0.98, 0.0)),
    ("Spine", "Hips", (0.0, 0.12, 0.0)),
    ("Chest", "Spine", (0.0, 0.18, 0.0)),
    ("Neck", "Chest", (0.0, 0.22, 0.0)),
    ("Head", "Neck", (0.0, 0.08, 0.0)),
    ("LeftUpperArm", "Chest", (-0.19, 0.17, 0.0)),
    ("LeftLowerArm", "LeftUpperArm", (0.0, -0.28, 0.0)),
    ("LeftHand", "LeftLowerArm", (0.0, -0.25, 0.0)),
    ("RightUpperArm", "Chest", (0.19, 0.17, 0.0)),
    ("RightLowerArm", "RightUpperArm", (0.0, -0.28, 0.0)),
    ("RightHand", "RightLowerArm", (0.0, -0.25, 0.0)),
    ("LeftUpLeg", "Hips", (-0.1, -0.06, 0.0)),
    ("LeftLeg", "LeftUpLeg", (0.0, -0.42, 0.0)),
    ("LeftFoot", "LeftLeg", (0.0, -0.42, 0.0)),
    ("RightUpLeg", "Hips", (0.1, -0.06, 0.0)),
    ("RightLeg", "RightUpLeg", (0.0, -0.42, 0.0)),
    ("RightFoot", "RightLeg", (0.0, -0.42, 0.0)),
]
INDEX = {name: i for i, (name, _, _) in enumerate(JOINTS)}


def world(name):
    _, parent, off = JOINTS[INDEX[name]]
    if parent is None:
        return off
    p = world(parent)
    return tuple(a + b for a, b in zip(p, off))


def offset(a, d):
    return tuple(x + y for x, y in zip(a, d))


def body():
    """The parts of the body, each (joint it follows, mesh)."""
    parts = []

    def part(joint, build):
        m = Mesh()
        build(m)
        parts.append((joint, m))

    hips, spine, chest, neck, head = (world(n) for n in ("Hips", "Spine", "Chest", "Neck", "Head"))
    part("Hips", lambda m: m.blob(offset(hips, (0, 0.0, 0)), (0.16, 0.1, 0.1), exponent=0.7))
    part("Spine", lambda m: m.blob(offset(spine, (0, 0.07, 0)), (0.145, 0.1, 0.09), exponent=0.7))
    part("Chest", lambda m: m.blob(offset(chest, (0, 0.1, 0)), (0.19, 0.14, 0.105), exponent=0.6))
    part("Neck", lambda m: m.capsule(offset(neck, (0, -0.03, 0)), offset(neck, (0, 0.07, 0)), 0.05, 0.048))
    part("Head", lambda m: m.blob(offset(head, (0, 0.1, 0.01)), (0.09, 0.115, 0.1), exponent=0.85))
    # The face's visor shows where the avatar looks.
    part("Head", lambda m: m.blob(offset(head, (0, 0.11, 0.095)), (0.065, 0.03, 0.025), exponent=0.6))
    for side in ("Left", "Right"):
        sh, el, wr = (world(side + n) for n in ("UpperArm", "LowerArm", "Hand"))
        hp, kn, an = (world(side + n) for n in ("UpLeg", "Leg", "Foot"))
        part(side + "UpperArm", lambda m, a=sh, b=el: m.capsule(a, b, 0.055, 0.045))
        part(side + "LowerArm", lambda m, a=el, b=wr: m.capsule(a, b, 0.043, 0.034))
        part(side + "Hand", lambda m, a=wr: m.blob(offset(a, (0, -0.08, 0.0)), (0.028, 0.075, 0.048), exponent=0.7))
        part(side + "UpLeg", lambda m, a=hp, b=kn: m.capsule(a, b, 0.08, 0.056))
        part(side + "Leg", lambda m, a=kn, b=an: m.capsule(a, b, 0.054, 0.04))
        part(side + "Foot", lambda m, a=an: m.blob(offset(a, (0, -0.045, 0.06)), (0.05, 0.036, 0.125), exponent=0.6))
    return parts


# Rotations as quaternions (x, y, z, w) from euler degrees: about z, then x, then y.
def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def axis(deg, a):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (a[0] * s, a[1] * s, a[2] * s, math.cos(h))


def euler(x=0.0, y=0.0, z=0.0):
    return qmul(axis(y, (0, 1, 0)), qmul(axis(x, (1, 0, 0)), axis(z, (0, 0, 1))))


def walk_forward(t):
    """Joint rotations (and the hips' height) at time t of a 1 s forward walk cycle."""
    s = 2 * math.pi * t
    pose = {}
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        thigh = -26.0 * sign * math.sin(s)  # negative pitch swings the leg forward
        swing = max(0.0, sign * math.cos(s))  # this leg is in the air
        knee = 6.0 + 48.0 * swing ** 1.5
        pose[side + "UpLeg"] = euler(x=thigh - 10.0 * swing)
        pose[side + "Leg"] = euler(x=knee)
        pose[side + "Foot"] = euler(x=-(thigh + knee) * 0.6)
        pose[side + "UpperArm"] = euler(x=18.0 * sign * math.sin(s), z=sign * -4.0)
        pose[side + "LowerArm"] = euler(x=-(14.0 + 10.0 * max(0.0, -sign * math.sin(s))))
    pose["Hips"] = euler(y=5.0 * math.sin(s))
    pose["Chest"] = euler(x=4.0, y=-8.0 * math.sin(s))
    return pose, 0.98 - 0.025 * (1 - math.cos(2 * s)) / 2


def walk_right(t):
    """A side step to the right: the leading foot swings out while the other stands, then they swap."""
    s = 2 * math.pi * t
    pose = {}
    for side, sign in (("Right", 1.0), ("Left", -1.0)):
        roll = 4.5 * sign * math.sin(s)  # positive roll takes the foot toward +x
        swing = max(0.0, sign * math.cos(s))
        knee = 6.0 + 40.0 * swing ** 1.5
        pose[side + "UpLeg"] = euler(x=-0.5 * knee, z=roll)
        pose[side + "Leg"] = euler(x=knee)
        pose[side + "Foot"] = euler(x=-0.5 * knee, z=-roll)
        pose[side + "UpperArm"] = euler(x=-3.0, z=-sign * (5.0 + 3.0 * swing))
        pose[side + "LowerArm"] = euler(x=-12.0)
    pose["Hips"] = euler(z=3.0 * math.sin(s))
    pose["Chest"] = euler(x=2.0, z=-3.0 * math.sin(s))
    return pose, 0.98 - 0.02 * (1 - math.cos(2 * s)) / 2


def idle(t):
    s = 2 * math.pi * t / 2.0
    pose = {}
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        pose[side + "UpLeg"] = euler(x=-3.0)
        pose[side + "Leg"] = euler(x=6.0)
        pose[side + "Foot"] = euler(x=-3.0)
        pose[side + "UpperArm"] = euler(x=-2.0, z=sign * -(5.0 + 1.0 * math.sin(s)))
        pose[side + "LowerArm"] = euler(x=-10.0)
    pose["Chest"] = euler(x=-1.5 * math.sin(s))
    pose["Head"] = euler(x=1.0 * math.sin(s))
    return pose, 0.98 - 0.004


def clip(name, sampler, length, keys, reverse=False):
    times = [length * k / keys for k in range(keys + 1)]
    frames = [sampler(length - t if reverse else t) for t in times]
    return name, times, frames


CLIPS = [
    clip("Idle", idle, 2.0, 16),
    clip("WalkForward", walk_forward, 1.0, 16),
    clip("WalkBackward", walk_forward, 1.0, 16, reverse=True),
    clip("WalkRight", walk_right, 1.0, 16),
    clip("WalkLeft", walk_right, 1.0, 16, reverse=True),
]


def mx(v):
    """This system's vector in glTF's axes."""
    return (-v[0], v[1], v[2])


def mq(q):
    """This system's rotation in glTF's axes."""
    return (q[0], -q[1], -q[2], q[3])


def write(path):
    parts = body()
    positions, normals, joints, weights, triangles = [], [], [], [], []
    for joint, m in parts:
        base = len(positions)
        positions += [mx(p) for p in m.positions]
        normals += [mx(n) for n in m.normals()]
        joints += [(INDEX[joint], 0, 0, 0)] * len(m.positions)
        weights += [(1.0, 0.0, 0.0, 0.0)] * len(m.positions)
        # The mirror turns the winding round.
        triangles += [(base + a, base + c, base + b) for a, b, c in m.triangles]
    assert len(positions) < 65536

    blobs = []
    views = []
    accessors = []

    def add(data, target=None):
        while sum(len(b) for b in blobs) % 4:
            blobs.append(b"\0")
        offset_ = sum(len(b) for b in blobs)
        blobs.append(data)
        view = {"buffer": 0, "byteOffset": offset_, "byteLength": len(data)}
        if target:
            view["target"] = target
        views.append(view)
        return len(views) - 1

    def accessor(data, fmt, count, kind, ctype, target=None, **extra):
        view = add(b"".join(struct.pack("<" + fmt, *e) for e in data), target)
        accessors.append(dict(bufferView=view, componentType=ctype, count=count, type=kind, **extra))
        return len(accessors) - 1

    a_pos = accessor(positions, "3f", len(positions), "VEC3", 5126, 34962,
                     min=[min(p[k] for p in positions) for k in range(3)],
                     max=[max(p[k] for p in positions) for k in range(3)])
    a_nor = accessor(normals, "3f", len(normals), "VEC3", 5126, 34962)
    a_joi = accessor(joints, "4B", len(joints), "VEC4", 5121, 34962)
    a_wei = accessor(weights, "4f", len(weights), "VEC4", 5126, 34962)
    a_idx = accessor(triangles, "3H", len(triangles) * 3, "SCALAR", 5123, 34963)
    # Inverse bind matrices: the rest pose has no rotations, so each is a translation by minus the joint.
    ibm = []
    for name, _, _ in JOINTS:
        x, y, z = mx(world(name))
        ibm.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
    a_ibm = accessor(ibm, "16f", len(ibm), "MAT4", 5126)

    nodes = []
    for i, (name, parent, off) in enumerate(JOINTS):
        node = {"name": name, "translation": list(mx(off))}
        children = [k for k, (_, p, _) in enumerate(JOINTS) if p == name]
        if children:
            node["children"] = children
        nodes.append(node)
    body_node = len(nodes)
    nodes.append({"name": "Body", "mesh": 0, "skin": 0})

    animations = []
    for name, times, frames in CLIPS:
        a_time = accessor([(t,) for t in times], "f", len(times), "SCALAR", 5126,
                          min=[times[0]], max=[times[-1]])
        samplers, channels = [], []
        for joint in frames[0][0]:
            values = [mq(f[0][joint]) for f in frames]
            a_val = accessor(values, "4f", len(values), "VEC4", 5126)
            samplers.append({"input": a_time, "output": a_val, "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": INDEX[joint], "path": "rotation"}})
        heights = [mx((0.0, f[1], 0.0)) for f in frames]
        a_hip = accessor(heights, "3f", len(heights), "VEC3", 5126)
        samplers.append({"input": a_time, "output": a_hip, "interpolation": "LINEAR"})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": INDEX["Hips"], "path": "translation"}})
        animations.append({"name": name, "samplers": samplers, "channels": channels})

    data = b"".join(blobs)
    doc = {
        "asset": {"version": "2.0", "generator": "content/models/avatar.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, body_node]}],
        "nodes": nodes,
        "meshes": [{"name": "Body", "primitives": [{"attributes": {"POSITION": a_pos, "NORMAL": a_nor,
                                                                    "JOINTS_0": a_joi, "WEIGHTS_0": a_wei},
                                                     "indices": a_idx, "mode": 4}]}],
        "skins": [{"name": "Avatar", "joints": list(range(len(JOINTS))), "inverseBindMatrices": a_ibm,
                   "skeleton": 0}],
        "animations": animations,
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": accessors,
    }
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "avatar.gltf"))
