"""Writing the game's model files: glTF 2.0 binaries (.glb) with a node tree, one material per
colour, and coarser detail levels made with meshoptimizer's simplifier (Debian's
libmeshoptimizer-dev, called through ctypes).

Geometry is built in the game's axes (+X right, +Y up, +Z forward) and written in glTF's, where
+X is the model's left: every X is mirrored on the way out and the triangles turned round, and the
game's loader undoes both.
"""

import ctypes
import json
import math
import struct

# Where each coarser level takes over: the share of the screen's height the node covers
# (MSFT_screencoverage). Each level simplifies the one before: towards that share of its
# triangles, within that error (a fraction of the part's size). A level is kept only if it saves
# a quarter of the triangles of the level before.
LEVEL_COVERAGE = [0.12, 0.04]
LEVEL_SHARE = [0.5, 0.25]
LEVEL_ERROR = [0.03, 0.12]
KEEP_BELOW = 0.75

_lib = None


def _meshopt():
    global _lib
    if _lib is None:
        _lib = ctypes.CDLL("libmeshoptimizer.so")
        for name, extra in (("meshopt_simplify", [ctypes.c_uint]), ("meshopt_simplifySloppy", [])):
            f = getattr(_lib, name)
            f.restype = ctypes.c_size_t
            f.argtypes = ([ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.c_size_t,
                           ctypes.POINTER(ctypes.c_float), ctypes.c_size_t, ctypes.c_size_t,
                           ctypes.c_size_t, ctypes.c_float] + extra + [ctypes.POINTER(ctypes.c_float)])
    return _lib


class Mesh:
    """Triangles grouped by material name; each triangle is three (x, y, z) corners, counter-
    clockwise seen from outside. `minor` triangles (small details) leave the coarser levels."""

    def __init__(self):
        self.groups = {}  # material -> list of (triangle, minor)

    def tri(self, material, a, b, c, minor=False):
        self.groups.setdefault(material, []).append(((tuple(a), tuple(b), tuple(c)), minor))

    def quad(self, material, a, b, c, d, minor=False):
        self.tri(material, a, b, c, minor)
        self.tri(material, a, c, d, minor)

    def extend(self, other):
        for material, tris in other.groups.items():
            self.groups.setdefault(material, []).extend(tris)
        return self

    def transformed(self, fn):
        out = Mesh()
        for material, tris in self.groups.items():
            for t, minor in tris:
                out.tri(material, fn(t[0]), fn(t[1]), fn(t[2]), minor)
        return out

    def triangle_count(self):
        return sum(len(t) for t in self.groups.values())


def _weld(tris):
    index = {}
    positions = []
    indices = []
    for t in tris:
        for p in t:
            key = tuple(round(v, 5) for v in p)
            if key not in index:
                index[key] = len(positions)
                positions.append(p)
            indices.append(index[key])
    return positions, indices


def _simplify(tris, share, error, sloppy=False):
    if len(tris) < 8:
        return tris
    positions, indices = _weld(tris)
    lib = _meshopt()
    n = len(indices)
    src = (ctypes.c_uint * n)(*indices)
    dst = (ctypes.c_uint * n)()
    flat = (ctypes.c_float * (3 * len(positions)))(*[c for p in positions for c in p])
    target = max(3, int(n * share) // 3 * 3)
    err = ctypes.c_float()
    if sloppy:
        count = lib.meshopt_simplifySloppy(dst, src, n, flat, len(positions), 12, target, error,
                                           ctypes.byref(err))
    else:
        count = lib.meshopt_simplify(dst, src, n, flat, len(positions), 12, target, error, 0,
                                     ctypes.byref(err))
    out = []
    for i in range(0, count, 3):
        t = tuple(positions[dst[i + k]] for k in range(3))
        if _area(t) > 1e-9:
            out.append(t)
    return out


def _area(t):
    a, b, c = t
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    return math.sqrt(sum(x * x for x in n)) / 2


def _levels(mesh):
    """The mesh's groups at full detail and at each coarser level worth keeping. Small details
    (`minor` triangles) leave the first coarser level; the last may fall back on the sloppy
    simplifier, which also merges parts that are apart."""
    full = {m: [t for t, _ in tris] for m, tris in mesh.groups.items()}
    levels = [full]
    coverage = []
    previous = {m: [t for t, minor in tris if not minor] for m, tris in mesh.groups.items()}
    total = mesh.triangle_count()
    for k, (share, error) in enumerate(zip(LEVEL_SHARE, LEVEL_ERROR)):
        last = k == len(LEVEL_SHARE) - 1
        level = {}
        for material, tris in previous.items():
            simpler = _simplify(tris, share, error)
            if last and len(simpler) > KEEP_BELOW * len(tris):
                simpler = _simplify(tris, share, error * 2.5, sloppy=True)
            if simpler:
                level[material] = simpler
        count = sum(len(t) for t in level.values())
        if count == 0 or count > KEEP_BELOW * total:
            continue
        levels.append(level)
        coverage.append(LEVEL_COVERAGE[k])
        total = count
        previous = level
    return levels, coverage


class Node:
    def __init__(self, name, mesh=None, translation=(0, 0, 0), rotation=None, scale=None,
                 children=()):
        self.name = name
        self.mesh = mesh
        self.translation = translation
        self.rotation = rotation  # quaternion (x, y, z, w) in the game's axes
        self.scale = scale
        self.children = list(children)


class Writer:
    def __init__(self, palette):
        self.palette = palette  # material name -> (r, g, b) in linear 0..1
        self.gltf = {"asset": {"version": "2.0", "generator": "tools/make-models"},
                     "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                     "materials": [], "accessors": [], "bufferViews": [],
                     "buffers": [{"byteLength": 0}], "extensionsUsed": ["MSFT_lod"]}
        self.bin = bytearray()
        self.materials = {}
        self.written = {}  # id of a Mesh -> (glTF mesh, its levels' meshes, coverage)

    def _material(self, name):
        if name not in self.materials:
            r, g, b = self.palette[name]
            self.materials[name] = len(self.gltf["materials"])
            self.gltf["materials"].append({"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": [r, g, b, 1.0], "metallicFactor": 0.0, "roughnessFactor": 0.8}})
        return self.materials[name]

    def _view(self, data, target):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.gltf["bufferViews"].append({"buffer": 0, "byteOffset": len(self.bin),
                                         "byteLength": len(data), "target": target})
        self.bin.extend(data)
        return len(self.gltf["bufferViews"]) - 1

    def _accessor(self, view, component, count, kind, lo=None, hi=None):
        a = {"bufferView": view, "componentType": component, "count": count, "type": kind}
        if lo is not None:
            a["min"], a["max"] = lo, hi
        self.gltf["accessors"].append(a)
        return len(self.gltf["accessors"]) - 1

    def _mesh(self, name, groups):
        primitives = []
        for material in sorted(groups):
            positions = []
            normals = []
            for a, b, c in groups[material]:
                # Mirrored into glTF's axes, and two corners swapped to keep the winding.
                pa, pb, pc = ((-p[0], p[1], p[2]) for p in (a, c, b))
                u = [pb[i] - pa[i] for i in range(3)]
                v = [pc[i] - pa[i] for i in range(3)]
                n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
                length = math.sqrt(sum(x * x for x in n)) or 1.0
                n = tuple(x / length for x in n)
                positions += [pa, pb, pc]
                normals += [n, n, n]
            count = len(positions)
            pos = struct.pack("<%df" % (3 * count), *[c for p in positions for c in p])
            nor = struct.pack("<%df" % (3 * count), *[c for p in normals for c in p])
            lo = [min(p[i] for p in positions) for i in range(3)]
            hi = [max(p[i] for p in positions) for i in range(3)]
            ARRAY_BUFFER = 34962
            pa = self._accessor(self._view(pos, ARRAY_BUFFER), 5126, count, "VEC3", lo, hi)
            na = self._accessor(self._view(nor, ARRAY_BUFFER), 5126, count, "VEC3")
            primitives.append({"attributes": {"POSITION": pa, "NORMAL": na},
                               "material": self._material(material), "mode": 4})
        self.gltf["meshes"].append({"name": name, "primitives": primitives})
        return len(self.gltf["meshes"]) - 1

    def _node(self, node):
        index = len(self.gltf["nodes"])
        entry = {"name": node.name}
        self.gltf["nodes"].append(entry)
        if any(node.translation):
            x, y, z = node.translation
            entry["translation"] = [-x, y, z]
        if node.rotation is not None:
            # Mirroring X keeps the x part of the rotation's axis and turns the angle round.
            x, y, z, w = node.rotation
            entry["rotation"] = [x, -y, -z, w]
        if node.scale is not None and tuple(node.scale) != (1, 1, 1):
            entry["scale"] = list(node.scale)
        if node.mesh is not None and node.mesh.triangle_count():
            if id(node.mesh) not in self.written:
                levels, coverage = _levels(node.mesh)
                meshes = [self._mesh(node.name if k == 0 else "%s_LOD%d" % (node.name, k), level)
                          for k, level in enumerate(levels)]
                self.written[id(node.mesh)] = (meshes, coverage)
            meshes, coverage = self.written[id(node.mesh)]
            entry["mesh"] = meshes[0]
            if len(meshes) > 1:
                ids = []
                for k, mesh in enumerate(meshes[1:], start=1):
                    ids.append(len(self.gltf["nodes"]))
                    self.gltf["nodes"].append({"name": "%s_LOD%d" % (node.name, k), "mesh": mesh})
                entry["extensions"] = {"MSFT_lod": {"ids": ids}}
                entry["extras"] = {"MSFT_screencoverage": coverage}
        if node.children:
            entry["children"] = [self._node(c) for c in node.children]
        return index

    def write(self, path, roots):
        for root in roots:
            self.gltf["scenes"][0]["nodes"].append(self._node(root))
        while len(self.bin) % 4:
            self.bin.append(0)
        self.gltf["buffers"][0]["byteLength"] = len(self.bin)
        text = json.dumps(self.gltf, separators=(",", ":"), sort_keys=True).encode()
        text += b" " * (-len(text) % 4)
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        with open(path, "wb") as f:
            f.write(struct.pack("<4sII", b"glTF", 2, total))
            f.write(struct.pack("<I4s", len(text), b"JSON") + text)
            f.write(struct.pack("<I4s", len(self.bin), b"BIN\0") + bytes(self.bin))


def triangles_at_full_detail(roots):
    total = 0
    stack = list(roots)
    while stack:
        n = stack.pop()
        if n.mesh is not None:
            total += n.mesh.triangle_count()
        stack.extend(n.children)
    return total
