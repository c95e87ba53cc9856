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
    "track": (0.17, 0.16, 0.14),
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
    axis = "xyz".index(normal_axis)
    # The star's up and across directions in the face's plane.
    up, across = {0: (1, 2), 1: (2, 0), 2: (1, 0)}[axis]
    lift = [0.0, 0.0, 0.0]
    lift[axis] = sign * 0.006
    c = tuple(centre[i] + lift[i] for i in range(3))
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = size if i % 2 == 0 else size * 0.38
        p = list(c)
        p[up] += r * math.sin(a)
        p[across] += r * math.cos(a)
        pts.append(tuple(p))
    d = [0, 0, 0]
    d[axis] = sign
    m = Mesh()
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


def fender(x0, x1, zc, radius, y_top, material="olive"):
    """A mudguard over a wheel: a flat top with sloped ends."""
    return s.profile_x(material, [(zc - radius - 0.3, y_top - 0.3), (zc - radius + 0.05, y_top),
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


def rear_lamps(root):
    """Lamp housings with dark red lenses where the template's brake lights come on (they light
    in front of the lens), an amber indicator beside each."""
    m = Mesh()
    for ident in ("brakeLightL", "brakeLightR"):
        o = find(root, ident)[-1]
        (x, y, z), (w, h, _) = o["position"], o["scale"]
        m.extend(s.box("steel", (x, y, z + 0.045), (w + 0.08, h + 0.08, 0.06)))
        m.extend(s.box("red", (x, y, z + 0.012), (w, h, 0.01)))
        side = 1 if x > 0 else -1
        m.extend(s.box("amber", (x - side * (w / 2 + 0.09), y, z + 0.03), (0.08, min(h, 0.12), 0.04),
                       minor=True))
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
        hull.extend(s.box("canvas", (side * 1.12, 1.3, -1.1), (0.03, 0.92, 3.8)))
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
    hull.extend(rear_lamps(root))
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


def pick_up():
    root = template("PickUpTruck")
    hull = Mesh()
    hull.extend(chassis(4.8, 0.05, -0.14, 0.45))
    for z in (2.62, -2.62):
        hull.extend(s.box("steel", (0, 0.0, z), (2.0, 0.22, 0.14)))
    for side in (-1, 1):
        hull.extend(fender(side * 0.62, side * 1.0, 1.6, 0.46, 0.5))
        hull.extend(s.box("steel", (side * 0.92, -0.05, 0.45), (0.2, 0.05, 1.4), minor=True))
        # The bed's sides with a rail along the top, and its wheel arches.
        hull.extend(s.box("olive", (side * 0.9, 0.45, -1.45), (0.1, 0.55, 2.2)))
        hull.extend(s.box("olive_dark", (side * 0.9, 0.75, -1.45), (0.14, 0.05, 2.24)))
        hull.extend(s.profile_x("olive_dark", [(-2.05, 0.2), (-1.85, 0.42), (-1.15, 0.42), (-0.95, 0.2)],
                                side * 0.84, side * 1.0))
        # The roll bar's posts; spot lamps on its top.
        hull.extend(s.cylinder("steel", (side * 0.8, 0.75, -0.6), "y", 0.045, 0.6, 6))
        hull.extend(s.cylinder("lamp", (side * 0.45, 1.16, -0.55), "z", 0.07, 0.08, 8, minor=True))
        hull.extend(s.cylinder("steel", (side * 0.45, 1.16, -0.62), "z", 0.09, 0.08, 8, minor=True))
    hull.extend(s.cylinder("steel", (0, 1.05, -0.6), "x", 0.05, 1.7, 6))
    hull.extend(s.box("olive", (0, 0.1, -1.45), (1.9, 0.15, 2.2)))
    for k in range(4):
        hull.extend(s.box("olive_dark", (-0.6 + k * 0.4, 0.185, -1.45), (0.05, 0.02, 2.1), minor=True))
    hull.extend(rear_lamps(root))
    hull.extend(jerrycan(-0.55, 0.45, -2.2))
    hull.extend(jerrycan(-0.3, 0.45, -2.2))

    cab = cab_block(0.95, 0.2, 0.7, 1.1, -0.5, 1.4, 0.3)
    cab.extend(mirrors(0.95, 0.8, 1.25))
    cab.extend(star((-0.96, 0.45, 0.5), 0.17, "x", -1))
    cab.extend(star((0.96, 0.45, 0.5), 0.17, "x", 1))
    windscreen = windscreen_pane(0.85, 0.72, 1.06, 1.42, 0.28)
    hood = Mesh()
    hood.extend(s.profile_x("olive", [(1.35, 0.05), (2.55, 0.05), (2.55, 0.46), (2.47, 0.53), (1.35, 0.57)],
                            -0.93, 0.93))
    hood.extend(grille(0.42, 0.1, 0.44, 2.56, 7))
    hood.extend(star((0, 0.575, 1.7), 0.2, "y", 1))
    for side in (-1, 1):
        hood.extend(headlight(side * 0.68, 0.33, 2.56, 0.1))
    tailgate = Mesh()
    tailgate.extend(s.box("olive", (0, 0.45, -2.5), (1.78, 0.55, 0.1)))
    for k in range(2):
        tailgate.extend(s.box("olive_dark", (0, 0.32 + k * 0.26, -2.56), (1.7, 0.04, 0.03), minor=True))
    tailgate.extend(star((0, 0.45, -2.562), 0.12, "z", -1))
    nodes = [Node("Hull", hull),
             part(root, "cab", "Cab", cab), part(root, "windscreen", "Windscreen", windscreen),
             part(root, "hood", "Hood", hood), part(root, "tailgate", "Tailgate", tailgate)]
    nodes += wheel_nodes(root, ["modelFL", "modelFR", "modelRL", "modelRR"], 0.42, 0.32)
    return "PickUpTruck", [Node("PickUpTruck", children=nodes)]


def model_truck():
    """A cab-over flatbed in desert sand."""
    root = template("ModelTruck")
    hull = Mesh()
    hull.extend(chassis(7.2, 0.0, -0.25, 0.55))
    hull.extend(s.box("steel", (0, -0.2, 3.75), (2.5, 0.3, 0.25)))
    hull.extend(grille(0.9, -0.1, 0.5, 3.62, 9))
    for side in (-1, 1):
        hull.extend(headlight(side * 0.9, 0.0, 3.76, 0.12))
        hull.extend(fender(side * 0.78, side * 1.22, 2.6, 0.6, 0.35, "sand"))
        hull.extend(s.box("steel", (side * 1.22, -0.2, 2.0), (0.16, 0.05, 0.4), minor=True))
        # Tool boxes between the axles and a spare-wheel carrier's brackets.
        hull.extend(s.box("olive_dark", (side * 1.0, -0.05, 0.4), (0.35, 0.4, 1.1)))
        hull.extend(s.box("steel", (side * 1.18, -0.05, 0.4), (0.02, 0.05, 0.9), minor=True))
    # The flatbed: planks edged in steel, a stake side on each side, the tailboard.
    hull.extend(s.box("steel", (0, 0.15, -1.0), (2.4, 0.1, 5.2)))
    for k in range(8):
        hull.extend(s.box("wood" if k % 2 == 0 else "sand", (-1.05 + k * 0.3, 0.23, -1.0), (0.29, 0.06, 5.18)))
    for side in (-1, 1):
        for k in range(6):
            hull.extend(s.box("steel", (side * 1.17, 0.55, -3.5 + k * 1.0), (0.07, 0.6, 0.07)))
        for y in (0.45, 0.75):
            hull.extend(s.box("sand", (side * 1.17, y, -1.0), (0.05, 0.12, 5.2)))
    for y in (0.45, 0.75):
        hull.extend(s.box("sand", (0, y, -3.58), (2.4, 0.12, 0.05)))
    hull.extend(rear_lamps(root))

    cab = cab_block(1.2, 0.05, 0.8, 1.65, 1.8, 3.6, 0.12, material="sand")
    cab.extend(s.box("sand", (0, 1.7, 2.75), (2.2, 0.1, 1.5)))
    cab.extend(s.box("steel", (0, 1.62, 3.66), (2.2, 0.05, 0.2), minor=True))
    cab.extend(mirrors(1.2, 1.25, 3.45))
    for side in (-1, 1):
        cab.extend(s.box("steel", (side * 1.22, 0.25, 3.35), (0.05, 0.05, 0.3), minor=True))
        cab.extend(star((side * 1.21, 0.45, 2.7), 0.24, "x", side))
    windscreen = windscreen_pane(1.05, 0.82, 1.52, 3.61, 0.1)
    exhaust = Mesh()
    exhaust.extend(s.cylinder("metal", (1.15, 1.4, 1.75), "y", 0.07, 1.8, 8))
    exhaust.extend(s.cylinder("steel", (1.15, 1.2, 1.75), "y", 0.1, 0.8, 8))
    exhaust.extend(s.cylinder("steel", (1.15, 2.3, 1.75), "y", 0.09, 0.06, 8, minor=True))
    headboard = Mesh()
    for side in (-1, 1):
        headboard.extend(s.box("steel", (side * 1.15, 1.0, 1.58), (0.1, 1.4, 0.08)))
    for y in (0.34, 1.0, 1.66):
        headboard.extend(s.box("steel", (0, y, 1.58), (2.3, 0.08, 0.08)))
    for k in range(9):
        headboard.extend(s.box("sand", (-0.96 + k * 0.24, 1.0, 1.58), (0.04, 1.25, 0.04), minor=True))
    nodes = [Node("Hull", hull),
             part(root, "cab", "Cab", cab), part(root, "windscreen", "Windscreen", windscreen),
             part(root, "exhaust", "Exhaust", exhaust), part(root, "headboard", "Headboard", headboard)]
    nodes += wheel_nodes(root, ["modelFL", "modelFR", "modelML", "modelMR", "modelRL", "modelRR"],
                         0.55, 0.42)
    return "ModelTruck", [Node("ModelTruck", children=nodes)]


def track(x0, x1, path, thickness=0.1):
    """A track belt round a closed, convex path of (z, y) points running counter-clockwise (the
    bottom run forwards), its links' grousers outside."""
    m = Mesh()
    n = len(path)

    def inward(i):
        # Square to the path at a corner: the mean of its two links' normals.
        total = [0.0, 0.0]
        for a, b in ((path[i - 1], path[i]), (path[i], path[(i + 1) % n])):
            dz, dy = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dz, dy)
            total[0] -= dy / length
            total[1] += dz / length
        length = math.hypot(*total)
        return total[0] / length, total[1] / length

    normals = [inward(i) for i in range(n)]
    for i in range(n):
        sections = []
        for k in (i, (i + 1) % n):
            p, d = path[k], normals[k]
            q = (p[0] + d[0] * thickness, p[1] + d[1] * thickness)
            sections.append([(x0, p[1], p[0]), (x1, p[1], p[0]), (x1, q[1], q[0]), (x0, q[1], q[0])])
        m.extend(s.hull("track", sections))
        if i % 2 == 0:
            a, b = path[i], path[(i + 1) % n]
            d = normals[i]
            mz, my = (a[0] + b[0]) / 2 - d[0] * 0.02, (a[1] + b[1]) / 2 - d[1] * 0.02
            m.extend(s.box("steel", ((x0 + x1) / 2, my, mz), (x1 - x0, 0.05, 0.05), minor=True))
    return m


def _track_path(bottom_ends, bottom, sprocket, idler, top, steps=5):
    """The track's path round the running gear as (z, y) points: the bottom run under the road
    wheels, up to and round the sprocket in front, the top run back, round the idler behind."""
    (rz, fz) = bottom_ends
    (sz, sy, sr) = sprocket
    (iz, iy, ir) = idler
    pts = [(rz, bottom), (fz, bottom)]
    for i in range(steps + 1):
        a = -math.pi / 3 + (math.pi / 2 + math.pi / 3) * i / steps
        pts.append((sz + sr * math.cos(a), sy + sr * math.sin(a)))
    pts += [(sz - 0.3, top), (iz + 0.3, top)]
    for i in range(steps + 1):
        a = math.pi / 2 + (math.pi / 2 + math.pi / 3) * i / steps
        pts.append((iz + ir * math.cos(a), iy + ir * math.sin(a)))
    # Long runs in links of about 0.3 m.
    out = []
    for a, b in zip(pts, pts[1:] + pts[:1]):
        count = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.3))
        for k in range(count):
            t = k / count
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def tank():
    root = template("Tank")
    hull = Mesh()
    profile = [(-3.1, -0.3), (2.9, -0.3), (3.45, 0.15), (2.9, 0.62), (-3.05, 0.62), (-3.15, 0.25)]
    hull.extend(s.profile_x("olive", profile, -1.12, 1.12))
    hull.extend(s.box("olive_dark", (0, 0.63, -2.3), (1.6, 0.04, 1.2), minor=True))
    for k in range(4):
        hull.extend(s.box("steel", (-0.6 + k * 0.4, 0.66, -2.3), (0.3, 0.02, 1.1), minor=True))
    path = _track_path((-2.45, 2.45), -0.82, (3.0, -0.2, 0.34), (-3.0, -0.22, 0.32), 0.12)
    for side in (-1, 1):
        x0, x1 = sorted((side * 1.125, side * 1.675))
        hull.extend(track(x0, x1, path))
        # Sprocket and idler at the ends, return rollers over the road wheels.
        hull.extend(s.cylinder("olive_dark", (side * 1.4, -0.2, 3.0), "x", 0.25, 0.4, 10))
        hull.extend(s.cylinder("olive_dark", (side * 1.4, -0.22, -3.0), "x", 0.23, 0.4, 10))
        for z in (1.65, -0.55, -1.65):
            hull.extend(s.cylinder("olive_dark", (side * 1.4, 0.0, z), "x", 0.1, 0.3, 6, minor=True))
        # Fenders over the tracks with side skirts.
        hull.extend(s.box("olive", (side * 1.4, 0.2, 0), (0.62, 0.06, 6.5)))
        hull.extend(s.box("olive_dark", (side * 1.7, 0.02, 0.2), (0.04, 0.3, 5.2)))
        hull.extend(s.box("olive_dark", (side * 1.4, 0.4, -1.5), (0.5, 0.35, 0.8)))
        hull.extend(star((side * 1.125, 0.35, 1.6), 0.2, "x", side))
        hull.extend(s.cylinder("steel", (side * 0.95, 0.5, 3.35), "z", 0.14, 0.12, 8, minor=True))
    hull.extend(rear_lamps(root))
    turret = Mesh()
    ring_low = [(-1.0, -1.45), (1.0, -1.45), (1.15, -0.6), (1.0, 0.75), (0.5, 1.05), (-0.5, 1.05),
                (-1.0, 0.75), (-1.15, -0.6)]
    sections = [[(x, 0.65, z - 0.3) for x, z in ring_low],
                [(x * 0.82, 1.32, z * 0.88 - 0.35) for x, z in ring_low]]
    turret.extend(s.hull("olive", sections))
    turret.extend(s.box("olive_dark", (0, 1.02, 0.85), (0.7, 0.45, 0.3)))
    turret.extend(s.box("olive", (0, 0.95, -1.9), (1.6, 0.35, 0.5)))
    for side in (-1, 1):
        turret.extend(star((side * 1.02, 1.0, -0.4), 0.16, "x", side))
        for k in range(3):
            turret.extend(s.cylinder("steel", (side * (0.75 + k * 0.1), 1.2, 0.55), "z", 0.05, 0.2, 6,
                                     minor=True))
    turret.extend(s.cylinder("steel", (-0.6, 1.9, -1.4), "y", 0.015, 1.2, 4, minor=True))
    turret.extend(s.box("steel", (-0.45, 1.38, 0.3), (0.22, 0.12, 0.2), minor=True))
    hatch = Mesh()
    hatch.extend(s.cylinder("olive", (0.45, 1.38, -0.6), "y", 0.3, 0.14, 10))
    hatch.extend(s.cylinder("olive_dark", (0.45, 1.47, -0.6), "y", 0.24, 0.05, 10))
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        hatch.extend(s.box("glass", (0.45 + 0.29 * math.cos(a), 1.39, -0.6 + 0.29 * math.sin(a)),
                           (0.06, 0.06, 0.06), minor=True))
    barrel = Mesh()
    barrel.extend(s.cylinder("olive_dark", (0, 1.05, 1.35), "z", 0.15, 0.7, 10))
    barrel.extend(s.cylinder("olive", (0, 1.05, 2.7), "z", 0.09, 3.0, 10))
    barrel.extend(s.cylinder("olive", (0, 1.05, 2.9), "z", 0.13, 0.5, 10))
    barrel.extend(s.cylinder("olive_dark", (0, 1.05, 4.25), "z", 0.16, 0.3, 10))
    nodes = [Node("Hull", hull),
             part(root, "turret", "Turret", turret), part(root, "hatch", "Hatch", hatch),
             part(root, "barrel", "Barrel", barrel)]
    models = ["model%s%d" % (side, k) for k in range(1, 6) for side in "LR"]
    nodes += wheel_nodes(root, models, 0.4, 0.36, rim="olive_dark", segments=14, treads=False,
                         bolts=False)
    return "Tank", [Node("Tank", children=nodes)]


def spare_wheel(centre, radius, width):
    """A spare wheel lying on its side behind the cab, turned about X by a quarter."""
    m = Mesh()
    m.extend(s.tube("tyre", centre, "y", radius * 0.95, radius * 0.62, width, 14))
    m.extend(s.cylinder("rim", centre, "y", radius * 0.62, width * 0.7, 14))
    m.extend(s.cylinder("hub", (centre[0], centre[1] + width * 0.36, centre[2]), "y", radius * 0.22,
                        0.04, 8, minor=True))
    return m


def army_truck():
    """A six-wheeled cargo truck: a blunt bonnet under a tall cab, a canvas tilt over the bed."""
    root = template("ArmyTruck")
    hull = Mesh()
    hull.extend(chassis(7.2, -0.1, -0.2, 0.55))
    hull.extend(s.box("steel", (0, -0.2, 3.78), (2.6, 0.3, 0.2)))
    for side in (-1, 1):
        hull.extend(s.box("olive_dark", (side * 0.9, -0.2, 3.9), (0.14, 0.1, 0.1), minor=True))
        hull.extend(fender(side * 0.8, side * 1.3, 2.55, 0.66, 0.45))
        for z in (-1.15, -2.6):
            hull.extend(s.box("olive_dark", (side * 1.05, 0.45, z), (0.55, 0.05, 1.4)))
        hull.extend(s.box("steel", (side * 1.05, -0.05, -3.45), (0.5, 0.55, 0.04)))
        # Canvas sides over the bed, with ribs, a star and tie-downs.
        hull.extend(s.box("canvas", (side * 1.21, 1.475, -1.3), (0.03, 1.65, 4.76)))
        for k in range(5):
            hull.extend(s.box("canvas_dark", (side * 1.23, 1.5, -3.5 + k * 1.15), (0.03, 1.6, 0.07),
                              minor=True))
        hull.extend(star((side * 1.225, 1.45, -1.3), 0.42, "x", side))
        for k in range(7):
            hull.extend(s.box("wood", (side * 1.24, 0.72, -3.4 + k * 0.72), (0.02, 0.16, 0.03), minor=True))
    hull.extend(s.cylinder("olive_dark", (-1.2, 0.05, 1.0), "z", 0.24, 1.0, 10))
    hull.extend(s.box("olive", (1.2, 0.05, 1.0), (0.32, 0.45, 1.0)))
    hull.extend(s.box("steel", (1.37, 0.15, 1.0), (0.02, 0.04, 0.7), minor=True))
    # The bed: deck and planked sides under the tilt; the front of the tilt; the tailgate.
    hull.extend(s.box("olive", (0, 0.3, -1.3), (2.5, 0.35, 4.8)))
    for side in (-1, 1):
        for k in range(2):
            hull.extend(s.box("olive" if k == 0 else "olive_dark", (side * 1.2, 0.58 + k * 0.16, -1.3),
                              (0.1, 0.15, 4.8)))
    hull.extend(s.box("canvas", (0, 1.5, 1.1), (2.5, 1.7, 0.06)))
    for k in range(3):
        hull.extend(s.box("olive" if k % 2 == 0 else "olive_dark", (0, 0.58 + k * 0.15, -3.66), (2.5, 0.14, 0.08)))
    hull.extend(s.box("canvas_dark", (0, 1.95, -3.66), (2.5, 0.7, 0.05)))
    hull.extend(s.cylinder("canvas_dark", (0, 1.6, -3.68), "x", 0.09, 2.5, 8))
    hull.extend(spare_wheel((0, 1.1, 1.3), 0.55, 0.3))
    hull.extend(rear_lamps(root))

    cab = cab_block(1.25, 0.1, 1.0, 1.8, 1.65, 3.55, 0.12)
    cab.extend(s.box("olive_dark", (-0.5, 1.86, 2.4), (0.7, 0.12, 0.7)))
    cab.extend(s.cylinder("steel", (-0.5, 1.93, 2.4), "y", 0.22, 0.04, 8, minor=True))
    cab.extend(mirrors(1.25, 1.3, 3.3))
    for side in (-1, 1):
        cab.extend(star((side * 1.26, 0.55, 2.5), 0.26, "x", side))
        cab.extend(s.box("steel", (side * 1.28, 0.1, 2.0), (0.25, 0.05, 0.45), minor=True))
    windscreen = windscreen_pane(1.08, 1.02, 1.7, 3.57, 0.12)
    hood = Mesh()
    hood.extend(s.profile_x("olive", [(2.9, -0.1), (3.7, -0.1), (3.7, 0.45), (3.55, 0.55), (2.9, 0.55)],
                            -1.2, 1.2))
    hood.extend(grille(0.7, 0.12, 0.55, 3.71, 8))
    for side in (-1, 1):
        hood.extend(headlight(side * 0.95, 0.35, 3.72, 0.14))
        # A brush guard over the lamps.
        hood.extend(s.box("steel", (side * 0.95, 0.35, 3.82), (0.04, 0.36, 0.04), minor=True))
    hood.extend(s.box("steel", (0, 0.56, 3.8), (2.3, 0.04, 0.04), minor=True))
    roof = s.hull("canvas", [[(x, y, z) for x, y in _arch(1.25, 2.3, 0.22)] for z in (-3.7, 1.12)])
    for k in range(5):
        roof.extend(s.hull("canvas_dark", [[(x, y + 0.01, z) for x, y in _arch(1.26, 2.3, 0.22)]
                                           for z in (-3.53 + k * 1.15, -3.47 + k * 1.15)], minor=True))
    nodes = [Node("Hull", hull),
             part(root, "cab", "Cab", cab), part(root, "windscreen", "Windscreen", windscreen),
             part(root, "hood", "Hood", hood), part(root, "canopyRoof", "CanopyRoof", roof)]
    nodes += wheel_nodes(root, ["modelFL", "modelFR", "modelML", "modelMR", "modelRL", "modelRR"],
                         0.6, 0.5)
    return "ArmyTruck", [Node("ArmyTruck", children=nodes)]


VEHICLES = [plain_truck, pick_up, model_truck, army_truck, tank]
