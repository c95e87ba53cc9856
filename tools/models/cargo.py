"""The missions' cargo, one model with a node per kind: fuel drums, missiles on their cradle,
weapon crates. Each node is in its cargo object's own space, standing on y = 0."""

import math

import shapes as s
from glb import Mesh, Node

PALETTE = {
    "drum": (0.86, 0.66, 0.10),
    "steel": (0.12, 0.12, 0.10),
    "missile": (0.80, 0.81, 0.78),
    "red": (0.72, 0.12, 0.10),
    "crate": (0.30, 0.35, 0.20),
    "crate_dark": (0.22, 0.26, 0.15),
    "stencil": (0.86, 0.70, 0.12),
}


def drum():
    m = s.cylinder("drum", (0, 0.475, 0), "y", 0.35, 0.95, 12)
    for y in (0.3, 0.62):
        m.extend(s.cylinder("steel", (0, y, 0), "y", 0.362, 0.05, 12))
    m.extend(s.cylinder("steel", (0, 0.955, 0), "y", 0.33, 0.02, 12))
    for x in (-0.18, 0.15):
        m.extend(s.cylinder("steel", (x, 0.975, 0.05), "y", 0.045, 0.04, 6, minor=True))
    m.extend(s.panel("steel", [(-0.14, 0.49, 0.352), (0.14, 0.49, 0.352), (0.14, 0.71, 0.352),
                               (-0.14, 0.71, 0.352)], (0, 0, 1), minor=True))
    return m


def missile():
    y = 0.35
    m = s.cylinder("missile", (0, y, 0), "z", 0.19, 3.0, 12)
    # An ogive nose in a few rings, red.
    rings = [(1.5, 0.19), (1.8, 0.17), (2.05, 0.12), (2.22, 0.06), (2.3, 0.005)]
    for (z0, r0), (z1, r1) in zip(rings, rings[1:]):
        m.extend(s.cylinder("red", (0, y, (z0 + z1) / 2), "z", r0, z1 - z0, 12, radius2=r1))
    m.extend(s.cylinder("red", (0, y, 0.6), "z", 0.195, 0.1, 12))
    m.extend(s.cylinder("steel", (0, y, -1.56), "z", 0.15, 0.12, 10, radius2=0.17))
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        c, d = math.cos(a), math.sin(a)
        # A swept fin: its root along the body, its tip further out and back.
        pts = [(0.17, -1.5), (0.17, -0.95), (0.45, -1.4), (0.45, -1.5)]
        fin = [[(c * r + (-d) * t, y + d * r + c * t, z) for r, z in pts] for t in (-0.015, 0.015)]
        m.extend(s.hull("steel", fin))
    return m


def cradle():
    m = Mesh()
    for z in (-0.9, 0.9):
        m.extend(s.box("steel", (0, 0.05, z), (1.7, 0.1, 0.22)))
        for x in (-0.45, 0.45):
            m.extend(s.box("crate_dark", (x, 0.13, z), (0.3, 0.06, 0.18)))
    return m


def crate():
    m = s.box("crate", (0, 0.25, 0), (0.88, 0.5, 1.1))
    m.extend(s.box("crate_dark", (0, 0.51, 0), (0.9, 0.03, 1.12)))
    for z in (-0.4, 0.4):
        m.extend(s.box("crate_dark", (0, 0.25, z), (0.9, 0.46, 0.06)))
    m.extend(s.box("stencil", (0, 0.3, 0.553), (0.5, 0.12, 0.01), minor=True))
    for side in (-1, 1):
        m.extend(s.box("steel", (side * 0.447, 0.3, 0), (0.02, 0.06, 0.3), minor=True))
    return m


def cargo():
    return "Cargo", [Node("Cargo", children=[
        Node("Drum", drum()), Node("Missile", missile(), translation=(0.9, 0, 0)),
        Node("Cradle", cradle(), translation=(0.9, 0, 0)), Node("Crate", crate(), translation=(-1.2, 0, 0))])]


MODELS = [cargo]
