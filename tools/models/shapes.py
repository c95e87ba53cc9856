"""Low-poly building blocks in the game's axes (+X right, +Y up, +Z forward), each returning a
glb.Mesh with outward-facing triangles."""

import math

from glb import Mesh


def _sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def _cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def _dot(u, v):
    return sum(u[i] * v[i] for i in range(3))


def _centre(points):
    return tuple(sum(p[i] for p in points) / len(points) for i in range(3))


def _facing_out(a, b, c, inside):
    """The triangle's corners ordered so it faces away from the point `inside`."""
    n = _cross(_sub(b, a), _sub(c, a))
    return (a, b, c) if _dot(n, _sub(a, inside)) >= 0 else (a, c, b)


def hull(material, sections, minor=False):
    """A solid through convex cross-sections of equal corner count, each a list of points; the
    ends are closed. Good for cabs, bonnets and turrets drawn as a profile swept along an axis."""
    m = Mesh()
    inside = _centre([p for s in sections for p in s])
    for s in (sections[0], sections[-1]):
        for i in range(1, len(s) - 1):
            m.tri(material, *_facing_out(s[0], s[i], s[i + 1], inside), minor=minor)
    for s0, s1 in zip(sections, sections[1:]):
        n = len(s0)
        for i in range(n):
            a, b, c, d = s0[i], s0[(i + 1) % n], s1[(i + 1) % n], s1[i]
            m.tri(material, *_facing_out(a, b, c, inside), minor=minor)
            m.tri(material, *_facing_out(a, c, d, inside), minor=minor)
    return m


def box(material, centre, size, minor=False):
    cx, cy, cz = centre
    hx, hy, hz = (s / 2 for s in size)
    a = [(cx - hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz - hz),
         (cx + hx, cy + hy, cz - hz), (cx - hx, cy + hy, cz - hz)]
    b = [(x, y, cz + hz) for x, y, _ in a]
    return hull(material, [a, b], minor)


def profile_x(material, profile, x0, x1, minor=False):
    """A side profile, a convex polygon of (z, y) points, swept across from x0 to x1."""
    return hull(material, [[(x0, y, z) for z, y in profile], [(x1, y, z) for z, y in profile]], minor)


def profile_z(material, profile, z0, z1, minor=False):
    """A front profile, a convex polygon of (x, y) points, swept along from z0 to z1."""
    return hull(material, [[(x, y, z0) for x, y in profile], [(x, y, z1) for x, y in profile]], minor)


def ring(centre, axis, radius, segments, phase=0.0):
    """Points round `axis` ('x', 'y' or 'z') at `radius` about `centre`."""
    cx, cy, cz = centre
    out = []
    for i in range(segments):
        a = phase + 2 * math.pi * i / segments
        u, v = radius * math.cos(a), radius * math.sin(a)
        out.append({"x": (cx, cy + u, cz + v), "y": (cx + u, cy, cz + v),
                    "z": (cx + u, cy + v, cz)}[axis])
    return out


def _along(centre, axis, t):
    return tuple(centre[i] + (t if "xyz"[i] == axis else 0) for i in range(3))


def cylinder(material, centre, axis, radius, length, segments=12, minor=False, radius2=None):
    """A closed cylinder (a cone's frustum with `radius2`) along an axis."""
    r2 = radius if radius2 is None else radius2
    return hull(material, [ring(_along(centre, axis, -length / 2), axis, radius, segments),
                           ring(_along(centre, axis, length / 2), axis, r2, segments)], minor)


def tube(material, centre, axis, outer, inner, length, segments, inner_material=None):
    """A thick ring: the outside, the inside and both flat faces (a tyre's carcass)."""
    m = Mesh()
    a0 = ring(_along(centre, axis, -length / 2), axis, outer, segments)
    a1 = ring(_along(centre, axis, length / 2), axis, outer, segments)
    b0 = ring(_along(centre, axis, -length / 2), axis, inner, segments)
    b1 = ring(_along(centre, axis, length / 2), axis, inner, segments)
    mid = centre
    inner_material = inner_material or material
    for i in range(segments):
        j = (i + 1) % segments
        # Outside faces away from the axis, inside towards it, the sides away from the middle.
        out_dir = _centre([a0[i], a1[i]])
        m.tri(material, *_toward(a0[i], a0[j], a1[j], _sub(out_dir, mid)))
        m.tri(material, *_toward(a0[i], a1[j], a1[i], _sub(out_dir, mid)))
        in_dir = _sub(mid, _centre([b0[i], b1[i]]))
        m.tri(inner_material, *_toward(b0[i], b0[j], b1[j], in_dir))
        m.tri(inner_material, *_toward(b0[i], b1[j], b1[i], in_dir))
        for ra, rb, side in ((a0, b0, -1), (a1, b1, 1)):
            d = _along((0, 0, 0), axis, side)
            m.tri(material, *_toward(ra[i], ra[j], rb[j], d))
            m.tri(material, *_toward(ra[i], rb[j], rb[i], d))
    return m


def _toward(a, b, c, direction):
    n = _cross(_sub(b, a), _sub(c, a))
    return (a, b, c) if _dot(n, direction) >= 0 else (a, c, b)


def panel(material, corners, normal_hint, offset=0.004, minor=False):
    """A flat quad (windows, lamps, decals) nudged `offset` along `normal_hint` off the surface it
    lies on, facing that way."""
    moved = [tuple(p[i] + normal_hint[i] * offset for i in range(3)) for p in corners]
    m = Mesh()
    a, b, c, d = moved
    m.tri(material, *_toward(a, b, c, normal_hint), minor=minor)
    m.tri(material, *_toward(a, c, d, normal_hint), minor=minor)
    return m


def wheel(radius, width, side, tyre="tyre", rim="rim", hub="hub", segments=16, treads=True, bolts=True):
    """A wheel centred on the origin turning about X: tyre with tread blocks, a dished rim with
    bolts and a hub cap. `side` is -1 for a wheel on the left (its face looking -X), 1 on the right."""
    m = Mesh()
    inner = radius * 0.62
    m.extend(tube(tyre, (0, 0, 0), "x", radius * 0.93, inner, width, segments))
    if treads:
        # Chunky blocks round the tread, alternating side to side like an off-road tyre.
        for i in range(segments):
            a = 2 * math.pi * (i + 0.5) / segments
            half = math.pi / segments * 0.55
            x0, x1 = (-width / 2, width * 0.08) if i % 2 else (-width * 0.08, width / 2)
            r0, r1 = radius * 0.92, radius
            pts = []
            for r in (r0, r1):
                for ang in (a - half, a + half):
                    pts.append((r * math.cos(ang), r * math.sin(ang)))
            sections = [[(x, y, z) for y, z in (pts[0], pts[1], pts[3], pts[2])] for x in (x0, x1)]
            m.extend(hull(tyre, sections, minor=True))
    face = side * width * 0.5
    dish = side * width * 0.28
    # The rim: a disc recessed into the tyre, a raised ring of bolts, and the hub cap.
    m.extend(hull(rim, [ring((dish - side * 0.01, 0, 0), "x", inner, segments),
                        ring((face * 0.92, 0, 0), "x", inner * 0.98, segments)]))
    m.extend(cylinder(hub, (face * 0.95, 0, 0), "x", inner * 0.38, width * 0.12, 8))
    for p in ring((face * 0.97, 0, 0), "x", inner * 0.62, 6 if bolts else 0, phase=0.3):
        m.extend(cylinder(hub, p, "x", inner * 0.07, width * 0.08, 5, minor=True))
    return m
