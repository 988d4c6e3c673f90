"""Writes one mesh as a glTF 2.0 file with its buffer inside (standard library only); the model scripts
here share it."""
import base64
import json
import struct


def write(path, positions, normals, triangles, name, generator, wide_indices=False):
    """positions and normals are (x, y, z) tuples in this system's axes, triangles (a, b, c) index tuples.
    glTF's axes are right-handed: x is mirrored (and the winding with it) so that a loader that mirrors x
    back gets the model as it was built. Indices are 16-bit unless wide_indices asks for 32."""
    positions = [(-p[0], p[1], p[2]) for p in positions]
    normals = [(-n[0], n[1], n[2]) for n in normals]
    triangles = [(a, c, b) for a, b, c in triangles]
    if not wide_indices:
        assert len(positions) < 65536
    index, index_type = ("<3I", 5125) if wide_indices else ("<3H", 5123)
    pos = b"".join(struct.pack("<3f", *p) for p in positions)
    nor = b"".join(struct.pack("<3f", *n) for n in normals)
    idx = b"".join(struct.pack(index, *t) for t in triangles)
    data = pos + nor + idx
    doc = {
        "asset": {"version": "2.0", "generator": generator},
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
            {"bufferView": 2, "componentType": index_type, "count": len(triangles) * 3, "type": "SCALAR"},
        ],
    }
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")
