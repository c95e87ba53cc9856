"""The five vehicles. Each is built in the vehicle's own space and split into the nodes its
template draws: the hull (everything that never moves apart), the parts the template names on
their own (cab, windscreen, bonnet, canopy, tailgate, turret...; they break off or hide in the
hood view), and the wheels. A part's node is written in that object's own space, read from the
template, so its placement and scale in the template stay as they are: colliders and physics
are untouched."""

import json
import math
import os

import shapes as s
from glb import Mesh, Node

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")

# One palette for the whole fleet: olive drab, a darker olive, canvas, worn steel, rubber.
PALETTE = {
    "olive": (0.30, 0.34, 0.17),
    "olive_dark": (0.21, 0.24, 0.12),
    "sand": (0.55, 0.48, 0.32),
    "canvas": (0.47, 0.44, 0.30),
    "canvas_dark": (0.36, 0.34, 0.22),
    "steel": (0.13, 0.13, 0.12),
    "metal": (0.42, 0.42, 0.40),
    "tyre": (0.06, 0.06, 0.06),
    "rim": (0.26, 0.29, 0.15),
    "hub": (0.36, 0.37, 0.33),
    "glass": (0.14, 0.20, 0.25),
    "lamp": (0.95, 0.92, 0.74),
    "amber": (0.95, 0.55, 0.10),
    "red": (0.55, 0.05, 0.04),
    "white": (0.85, 0.85, 0.80),
    "wood": (0.42, 0.30, 0.17),
}


def template(name):
    with open(os.path.join(ROOT, "scenes", "templates", name + ".json")) as f:
        return json.load(f)["root"]


def find(obj, ident):
    """The template object with that id (or name), and the chain of placements down to it."""
    stack = [(obj, [])]
    while stack:
        o, chain = stack.pop()
        here = chain + [o]
        if o.get("id") == ident or o.get("name") == ident:
            return here
        stack.extend((c, here) for c in o.get("children", []))
    raise KeyError(ident)


def _euler_matrix(deg):
    # The game's order: about Z, then X, then Y.
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    mul = lambda a, b: [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def to_local(chain):
    """A function taking vehicle-space points into the last object's own space (the chain starts
    at the template's root, whose own placement is the vehicle space)."""
    steps = []
    for o in chain[1:]:
        steps.append((o.get("position", [0, 0, 0]), _euler_matrix(o.get("rotation", [0, 0, 0])),
                      o.get("scale", [1, 1, 1])))

    def fn(p):
        for pos, rot, scale in steps:
            d = [p[i] - pos[i] for i in range(3)]
            # The inverse of a rotation is its transpose.
            d = [sum(rot[k][i] * d[k] for k in range(3)) for i in range(3)]
            p = tuple(d[i] / scale[i] for i in range(3))
        return p
    return fn


def _quat(deg):
    """The game's rotation for Euler angles as a quaternion (x, y, z, w): Y × X × Z."""
    def axis(i, a):
        h = math.radians(a) / 2
        v = [0.0, 0.0, 0.0]
        v[i] = math.sin(h)
        return (*v, math.cos(h))

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)
    return mul(axis(1, deg[1]), mul(axis(0, deg[0]), axis(2, deg[2])))


def part(root, ident, name, mesh):
    """A node for the template object `ident` placed as the template places it (its parents sit
    at the vehicle's origin), its mesh authored in vehicle space."""
    chain = find(root, ident)
    o = chain[-1]
    rot = o.get("rotation")
    return Node(name, mesh.transformed(to_local(chain)), translation=tuple(o.get("position", [0, 0, 0])),
                rotation=_quat(rot) if rot else None, scale=o.get("scale"))


def wheel_nodes(root, models, radius, width, **kw):
    """One wheel mesh for every wheel (turned round on the left), a node per wheel model."""
    mesh = s.wheel(radius, width, 1, **kw)
    nodes = []
    for ident in models:
        chain = find(root, ident)
        x = chain[-1]["position"][0]
        rot = (0, 1, 0, 0) if x < 0 else None  # half a turn about Y
        nodes.append(Node("Wheel" + ident[5:], mesh, translation=tuple(chain[-1]["position"]),
                          rotation=rot))
    return nodes


def star(centre, size, normal_axis, sign):
    """The white five-pointed star of army vehicles, flat on a face looking along an axis."""
    m = Mesh()
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = size if i % 2 == 0 else size * 0.38
        u, v = r * math.cos(a), r * math.sin(a)
        if normal_axis == "x":
            pts.append((centre[0] + sign * 0.006, centre[1] + v, centre[2] + u))
        else:
            pts.append((centre[0] + u, centre[1] + v, centre[2] + sign * 0.006))
    c = (centre[0] + (sign * 0.006 if normal_axis == "x" else 0), centre[1],
         centre[2] + (sign * 0.006 if normal_axis == "z" else 0))
    d = (sign, 0, 0) if normal_axis == "x" else (0, 0, sign)
    for i in range(10):
        m.tri("white", *s._toward(c, pts[i], pts[(i + 1) % 10], d), minor=True)
    return m


def side_windows(x, y0, y1, z0, z1, inset=0.06):
    m = Mesh()
    for side in (-1, 1):
        xs = side * x
        m.extend(s.panel("glass", [(xs, y0, z0 + inset), (xs, y0, z1 - inset),
                                   (xs, y1, z1 - inset), (xs, y1, z0 + inset)], (side, 0, 0)))
    return m


def cab_block(x, y0, y_belt, y_top, z_back, z_front, slope, material="olive", roof_drop=0.0):
    """A cab: the lower body to the belt line, then the glasshouse leaning back by `slope` at
    the windscreen, with its roof `roof_drop` lower at the sides (a gentle crown)."""
    m = Mesh()
    m.extend(s.box(material, (0, (y0 + y_belt) / 2, (z_back + z_front) / 2),
                   (2 * x, y_belt - y0, z_front - z_back)))
    profile = [(z_back, y_belt), (z_front, y_belt), (z_front - slope, y_top), (z_back + 0.05, y_top)]
    inner = x - 0.04
    m.extend(s.profile_x(material, profile, -inner, inner))
    # Side windows and the rear window in the glasshouse, a door line and handle on each side.
    g0, g1 = y_belt + 0.06, y_top - 0.07
    for side in (-1, 1):
        xs = side * inner
        zf = z_front - slope * ((g0 - y_belt) / (y_top - y_belt)) - 0.08
        zf1 = z_front - slope * ((g1 - y_belt) / (y_top - y_belt)) - 0.08
        m.extend(s.panel("glass", [(xs, g0, z_back + 0.12), (xs, g0, zf), (xs, g1, zf1),
                                   (xs, g1, z_back + 0.17)], (side, 0, 0)))
        m.extend(s.box("olive_dark", (side * x, (y0 + y_belt) / 2 + 0.05, z_back + 0.1),
                       (0.02, (y_belt - y0) * 0.8, 0.03), minor=True))
        m.extend(s.box("steel", (side * (x + 0.01), y_belt - 0.1, z_back + 0.25),
                       (0.03, 0.04, 0.16), minor=True))
    m.extend(s.panel("glass", [(-inner + 0.15, g0, z_back), (inner - 0.15, g0, z_back),
                               (inner - 0.15, g1, z_back + 0.05), (-inner + 0.15, g1, z_back + 0.05)],
                     (0, 0, -1), offset=0.01))
    return m


def mirrors(x, y, z):
    m = Mesh()
    for side in (-1, 1):
        m.extend(s.box("steel", (side * (x + 0.12), y, z), (0.22, 0.03, 0.03), minor=True))
        m.extend(s.box("steel", (side * (x + 0.22), y + 0.1, z), (0.05, 0.28, 0.14), minor=True))
    return m


def windscreen_pane(x, y0, y1, z0, slope):
    """The windscreen: a glass pane leaning back with a dark frame and a centre bar."""
    m = Mesh()
    z1 = z0 - slope
    m.extend(s.panel("glass", [(-x, y0, z0), (x, y0, z0), (x, y1, z1), (-x, y1, z1)],
                     (0, slope, 1), offset=0.012))
    m.extend(s.profile_x("steel", [(z0 + 0.03, y0), (z0 + 0.03, y0 + 0.03), (z1 + 0.03, y1 + 0.03),
                                   (z1, y1)], -0.02, 0.02))
    for side in (-1, 1):
        m.extend(s.profile_x("olive_dark", [(z0 + 0.03, y0), (z0 - 0.02, y0), (z1 - 0.02, y1),
                                            (z1 + 0.03, y1)], side * x - 0.04, side * x + 0.04))
    return m


def headlight(x, y, z, r=0.13):
    m = Mesh()
    m.extend(s.cylinder("steel", (x, y, z - 0.04), "z", r + 0.03, 0.1, 10))
    m.extend(s.cylinder("lamp", (x, y, z + 0.015), "z", r, 0.02, 10))
    return m


def grille(x, y0, y1, z, bars=7):
    m = Mesh()
    m.extend(s.box("steel", (0, (y0 + y1) / 2, z), (2 * x, y1 - y0, 0.04)))
    for i in range(bars):
        bx = -x + (i + 0.5) * 2 * x / bars
        m.extend(s.box("olive_dark", (bx, (y0 + y1) / 2, z + 0.03), (0.05, (y1 - y0) * 0.9, 0.03),
                       minor=True))
    return m


def fender(x0, x1, zc, radius, y_top):
    """A mudguard over a wheel: a flat top with sloped ends."""
    return s.profile_x("olive", [(zc - radius - 0.3, y_top - 0.3), (zc - radius + 0.05, y_top),
                                 (zc + radius - 0.05, y_top), (zc + radius + 0.3, y_top - 0.3)],
                       x0, x1)


def chassis(length, z_mid, y, half_gap=0.5):
    m = Mesh()
    for side in (-1, 1):
        m.extend(s.box("steel", (side * half_gap, y, z_mid), (0.16, 0.22, length)))
    for k in range(4):
        m.extend(s.box("steel", (0, y, z_mid - length / 2 + (k + 0.5) * length / 4), (2 * half_gap, 0.12, 0.12),
                       minor=True))
    return m


def tail_lamps(x, y, z):
    m = Mesh()
    for side in (-1, 1):
        m.extend(s.box("steel", (side * x, y, z + 0.03), (0.34, 0.22, 0.06)))
        m.extend(s.box("amber", (side * (x - 0.1), y, z - 0.005), (0.08, 0.1, 0.02), minor=True))
    return m


def jerrycan(x, y, z):
    m = Mesh()
    m.extend(s.box("olive_dark", (x, y, z), (0.16, 0.45, 0.34)))
    m.extend(s.box("steel", (x, y + 0.25, z), (0.06, 0.06, 0.2), minor=True))
    return m


def plain_truck():
    root = template("PlainTruck")
    hull = Mesh()
    hull.extend(chassis(5.8, 0.0, -0.28))
    hull.extend(s.box("steel", (0, -0.15, 3.1), (2.4, 0.3, 0.2)))
    for side in (-1, 1):
        hull.extend(s.box("olive_dark", (side * 0.75, -0.15, 3.22), (0.12, 0.08, 0.1), minor=True))
        hull.extend(fender(side * 0.78, side * 1.2, 2.0, 0.6, 0.35))
        # Steps under the doors, a fuel tank on the left, mud flaps behind the rear wheels.
        hull.extend(s.box("steel", (side * 1.1, -0.25, 1.3), (0.3, 0.05, 0.5), minor=True))
        hull.extend(s.box("steel", (side * 1.05, 0.05, -2.6), (0.25, 0.5, 0.04)))
    hull.extend(s.cylinder("olive_dark", (-0.85, -0.2, 0.45), "z", 0.22, 0.9, 10))
    # The bed: deck, planked drop sides and tailboard, under a canvas canopy on hoops.
    hull.extend(s.box("olive", (0, 0.15, -1.1), (2.3, 0.3, 3.9)))
    for side in (-1, 1):
        for k in range(3):
            hull.extend(s.box("olive" if k % 2 == 0 else "olive_dark",
                              (side * 1.11, 0.38 + k * 0.17, -1.1), (0.08, 0.15, 3.9)))
        hull.extend(s.panel("canvas", [(side * 1.13, 0.85, -3.0), (side * 1.13, 0.85, 0.8),
                                       (side * 1.13, 1.76, 0.8), (side * 1.13, 1.76, -3.0)],
                            (side, 0, 0), offset=0.0))
        for k in range(4):
            z = -2.9 + k * 1.2
            hull.extend(s.box("canvas_dark", (side * 1.14, 1.3, z), (0.03, 0.9, 0.06), minor=True))
        # Tie-down ropes.
        for k in range(5):
            hull.extend(s.box("wood", (side * 1.15, 0.95, -2.8 + k * 0.85), (0.02, 0.18, 0.03), minor=True))
    hull.extend(s.box("canvas", (0, 1.05, 0.82), (2.3, 1.5, 0.06)))
    for k in range(3):
        hull.extend(s.box("olive" if k % 2 == 0 else "olive_dark", (0, 0.38 + k * 0.17, -3.03),
                          (2.3, 0.15, 0.08)))
    hull.extend(s.box("canvas_dark", (0, 1.45, -3.0), (2.3, 0.7, 0.05)))
    hull.extend(tail_lamps(0.95, 0.05, -3.08))
    hull.extend(jerrycan(1.02, 0.6, 1.1))

    # The cab object is a unit box placed and scaled in the template; the cab is built round it.
    cab = cab_block(1.15, 0.0, 0.95, 1.5, 0.9, 2.6, 0.22)
    cab.extend(s.box("steel", (0, 1.52, 1.75), (1.9, 0.04, 1.2), minor=True))
    cab.extend(mirrors(1.15, 1.05, 2.45))
    cab.extend(star((-1.16, 0.5, 1.7), 0.22, "x", -1))
    cab.extend(star((1.16, 0.5, 1.7), 0.22, "x", 1))
    windscreen = windscreen_pane(1.0, 0.97, 1.45, 2.6, 0.2)
    hood = Mesh()
    hood.extend(s.profile_x("olive", [(2.4, -0.1), (3.08, -0.1), (3.08, 0.5), (2.95, 0.58), (2.4, 0.62)],
                            -1.02, 1.02))
    hood.extend(grille(0.6, -0.02, 0.48, 3.1))
    for side in (-1, 1):
        hood.extend(headlight(side * 0.8, 0.3, 3.1))
        hood.extend(s.box("olive_dark", (side * 0.4, 0.61, 2.7), (0.08, 0.03, 0.5), minor=True))
    roof = s.hull("canvas", [[(x, y, z) for x, y in _arch(1.15, 1.76, 0.2)] for z in (-3.05, 0.85)])
    for k in range(4):
        roof.extend(s.hull("canvas_dark", [[(x, y + 0.01, z) for x, y in _arch(1.16, 1.76, 0.2)]
                                           for z in (-2.93 + k * 1.2, -2.87 + k * 1.2)], minor=True))
    nodes = [Node("Hull", hull),
             part(root, "cab", "Cab", cab), part(root, "windscreen", "Windscreen", windscreen),
             part(root, "hood", "Hood", hood), part(root, "canopyRoof", "CanopyRoof", roof)]
    nodes += wheel_nodes(root, ["modelFL", "modelFR", "modelRL", "modelRR"], 0.55, 0.42)
    return "PlainTruck", [Node("PlainTruck", children=nodes)]


def _arch(half_width, y_base, rise, steps=6):
    """A low arch's outline from one side to the other, closed along its base."""
    pts = []
    for i in range(steps + 1):
        a = math.pi * i / steps
        pts.append((half_width * math.cos(a), y_base + rise * math.sin(a)))
    return pts


VEHICLES = [plain_truck]
