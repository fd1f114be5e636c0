"""The picture-book modelling kit the world scripts share (run inside Blender: blender -b --python ...).

A model is a set of named parts built from soft pieces (balls, rounded boxes, tubes, cones, rings), each
part one mesh object named as the scene names the part; the scene colours it ("Colouring" material).
Details a child does not colour (eyes with their highlight, smiles, noses, cheeks) and scenery are
vertex-coloured meshes with the "models/VertexLit" material, so a whole face or a whole tree is one draw.

Axes are Blender's (Z up); the glTF export turns them to Y up. A model faces +Y in Blender, which the game
sees as facing its camera. Every part's origin is its pivot, so a clip can wag a tail or turn a head.
Output is deterministic: no random numbers, fixed segment counts, fixed export settings.
"""
import math
import os

import bmesh
import bpy
from mathutils import Matrix, Vector

COLOURING = "Colouring"
VERTEX_LIT = "models/VertexLit"
FRONT = 1.0  # the sign of Y that faces the camera


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def srgb(hexcolor):
    """'#rrggbb' -> the vertex colour to store: float colours are exported as they are, and the game shades
    in the colours' own (sRGB) values."""
    h = hexcolor.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)] + [1.0]


def _material(name):
    m = bpy.data.materials.get(name)
    if m is None:
        m = bpy.data.materials.new(name)
    return m


# ---------------------------------------------------------------------------------------------------
# Pieces: each adds its faces to a bmesh with a colour and a transform.


class Piece:
    def __init__(self, kind, at=(0, 0, 0), size=(1, 1, 1), rot=(0, 0, 0), color="#ffffff", **opts):
        self.kind, self.at, self.size, self.rot, self.color, self.opts = kind, at, size, rot, color, opts


def ball(at=(0, 0, 0), size=1.0, rot=(0, 0, 0), color="#ffffff", seg=12, rings=8):
    s = size if isinstance(size, (list, tuple)) else (size, size, size)
    return Piece("ball", at, s, rot, color, seg=seg, rings=rings)


def box(at=(0, 0, 0), size=(1, 1, 1), rot=(0, 0, 0), color="#ffffff", round_=0.2):
    return Piece("box", at, size, rot, color, round_=round_)


def tube(at=(0, 0, 0), radius=0.5, depth=1.0, rot=(0, 0, 0), color="#ffffff", top=None, seg=10, round_=0.08):
    """A cylinder (or a cone with `top` < radius) along Z, rounded at its rims."""
    return Piece("tube", at, (radius, radius, depth), rot, color, top=radius if top is None else top, seg=seg,
                 round_=round_)


def ring(at=(0, 0, 0), radius=0.5, thick=0.15, rot=(0, 0, 0), color="#ffffff", seg=16):
    return Piece("ring", at, (radius, radius, thick), rot, color, seg=seg)


def _add_piece(bm, p):
    before = set(bm.verts)
    if p.kind == "ball":
        bmesh.ops.create_uvsphere(bm, u_segments=p.opts["seg"], v_segments=p.opts["rings"], radius=0.5)
        scale = Vector(p.size)
    elif p.kind == "box":
        bmesh.ops.create_cube(bm, size=1.0)
        new = [v for v in bm.verts if v not in before]
        edges = list({e for v in new for e in v.link_edges})
        r = min(p.opts["round_"], 0.49)
        if r > 0:
            bmesh.ops.bevel(bm, geom=new + edges, offset=r, segments=2, profile=0.5, affect="EDGES")
        scale = Vector(p.size)
    elif p.kind == "tube":
        r1, r2 = 1.0, p.opts["top"] / max(p.size[0], 1e-6)
        res = bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=p.opts["seg"], radius1=r1,
                                    radius2=max(r2, 0.0), depth=1.0)
        new = [v for v in bm.verts if v not in before]
        rim = [e for v in new for e in v.link_edges if len(e.link_faces) == 2 and
               abs(e.verts[0].co.z - e.verts[1].co.z) < 1e-6 and abs(abs(e.verts[0].co.z) - 0.5) < 1e-6]
        rim = list(set(rim))
        if r2 > 0.05 and p.opts["round_"] > 0 and rim:
            bmesh.ops.bevel(bm, geom=rim, offset=p.opts["round_"], segments=1, profile=0.5, affect="EDGES")
        scale = Vector((p.size[0], p.size[1], p.size[2]))
    elif p.kind == "ring":
        _torus(bm, 1.0, p.size[2] / max(p.size[0], 1e-6), p.opts["seg"], 8)
        scale = Vector((p.size[0], p.size[1], p.size[0]))
    else:
        raise ValueError(p.kind)
    new = [v for v in bm.verts if v not in before]
    m = Matrix.Translation(Vector(p.at)) @ _euler(p.rot) @ Matrix.Diagonal(scale.to_4d())
    bmesh.ops.transform(bm, matrix=m, verts=new)
    return new


def _euler(rot):
    from mathutils import Euler
    return Euler([math.radians(a) for a in rot], "XYZ").to_matrix().to_4x4()


def _torus(bm, major, minor, seg, sides):
    rows = []
    for i in range(seg):
        a = 2 * math.pi * i / seg
        row = []
        for j in range(sides):
            b = 2 * math.pi * j / sides
            r = major + minor * math.cos(b)
            row.append(bm.verts.new((r * math.cos(a), r * math.sin(a), minor * math.sin(b))))
        rows.append(row)
    for i in range(seg):
        for j in range(sides):
            a, b = rows[i][j], rows[(i + 1) % seg][j]
            c, d = rows[(i + 1) % seg][(j + 1) % sides], rows[i][(j + 1) % sides]
            bm.faces.new((a, b, c, d))


# ---------------------------------------------------------------------------------------------------
# Objects


def _mesh_object(name, pieces, material, coloured, pivot, parent, subdivide):
    """`coloured`: details keep each piece's colour; parts are white with a soft shade low down (the
    Colouring shader reads the red channel as occlusion). Colours go on before the subdivision, which
    carries them over."""
    bm = bmesh.new()
    owner = bm.verts.layers.int.new("piece")  # 0: not yet claimed; each piece claims the vertices it made
    colours = {}
    for n, p in enumerate(pieces, 1):
        _add_piece(bm, p)
        colours[n] = srgb(p.color) if coloured else (1.0, 1.0, 1.0, 1.0)
        for v in bm.verts:
            if v[owner] == 0:
                v[owner] = n
    # Per vertex (the pieces share none): the exporter reads face-corner colours by vertex anyway.
    per_vertex = [colours[v[owner]] for v in bm.verts]
    bm.verts.layers.int.remove(owner)
    bmesh.ops.translate(bm, vec=-Vector(pivot), verts=list(bm.verts))
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    if parent:
        obj.parent = parent
        obj.location = Vector(pivot) - Vector(parent.matrix_world.translation)
    else:
        obj.location = Vector(pivot)
    bpy.context.view_layer.update()
    me.materials.append(_material(material))
    col = me.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
    for v, c in zip(col.data, per_vertex):
        v.color = c
    me.color_attributes.active_color = col
    me.color_attributes.render_color_index = 0
    if subdivide:
        mod = obj.modifiers.new("Soft", "SUBSURF")
        mod.levels = subdivide
        mod.render_levels = subdivide
        bpy.context.view_layer.objects.active = obj
        bpy.ops.object.select_all(action="DESELECT")
        obj.select_set(True)
        bpy.ops.object.modifier_apply(modifier=mod.name)
    me = obj.data
    for poly in me.polygons:
        poly.use_smooth = True
    if not coloured:
        _shade(me)
    _project_uv(me)
    return obj


def _shade(me):
    cols = me.color_attributes[0].data
    zs = [v.co.z for v in me.vertices]
    lo, span = min(zs), max(max(zs) - min(zs), 1e-6)
    for v in me.vertices:
        t = (v.co.z - lo) / span
        g = 0.78 + 0.22 * min(1.0, t * 1.6)
        cols[v.index].color = (g, g, g, 1.0)


def _project_uv(me):
    """A front projection into the unit square: the paint spreads across the part from where it is touched."""
    uv = me.uv_layers.new(name="UV")
    xs = [v.co.x for v in me.vertices]
    ys = [v.co.z + 0.3 * v.co.y for v in me.vertices]
    x0, y0 = min(xs), min(ys)
    span = max(max(xs) - x0, max(ys) - y0, 1e-6)
    for loop in me.loops:
        co = me.vertices[loop.vertex_index].co
        uv.data[loop.index].uv = ((co.x - x0) / span, (co.z + 0.3 * co.y - y0) / span)


class Model:
    def __init__(self, name):
        reset()
        self.name = name
        self.pose = bpy.data.objects.new("Pose", None)
        bpy.context.scene.collection.objects.link(self.pose)
        self.objects = {}

    def part(self, name, pieces, pivot=(0, 0, 0), parent=None, subdivide=1):
        """A part a child colours: one mesh, the Colouring material, its origin at `pivot`."""
        par = self.objects[parent] if parent else self.pose
        obj = _mesh_object(name, pieces, COLOURING, False, pivot, par, subdivide)
        self.objects[name] = obj
        return obj

    def detail(self, name, pieces, pivot=(0, 0, 0), parent=None, subdivide=0, at=None, turn=0.0):
        """Vertex-coloured pieces that keep their colours (one draw for all of them). With `at`, the pieces
        are laid out around the origin facing +Y (a face()) and the object stands at `at`, turned `turn`
        degrees about Z (positive turns the face toward -X)."""
        par = self.objects[parent] if parent else self.pose
        obj = _mesh_object(name, pieces, VERTEX_LIT, True, pivot if at is None else (0, 0, 0), par, subdivide)
        if at is not None:
            obj.location = Vector(at) - (Vector(par.matrix_world.translation) if parent else Vector())
            obj.rotation_euler = (0, 0, math.radians(turn))
        self.objects[name] = obj
        return obj

    def export(self, rel):
        export(rel)


def face(at, spread=0.18, eye=0.16, toward=FRONT, smile=True, smile_width=None, nose=None, cheeks=None,
         lashes=False):
    """Eyes with a highlight, a smile, maybe a nose and cheeks, centred on `at` (the face's surface)."""
    x, y, z = at
    d = toward
    out = []
    for s in (-1, 1):
        ex = x + s * spread
        out.append(ball((ex, y, z + eye * 0.3), (eye, eye * 0.55, eye * 1.25), color="#1b1b1e", seg=12, rings=8))
        out.append(ball((ex + eye * 0.18, y + d * eye * 0.25, z + eye * 0.62), eye * 0.36, color="#ffffff",
                        seg=8, rings=6))
    if smile:
        w = smile_width or spread * 0.9
        n = 7
        for i in range(n):
            t = (i / (n - 1)) * 2 - 1
            out.append(ball((x + t * w, y, z - eye * 0.75 - (1 - t * t) * w * 0.45), eye * 0.32,
                            color="#7a1f2b", seg=8, rings=6))
    if nose:
        out.append(ball((x, y + d * nose[1] * 0.4, z - eye * 0.2), nose[1], color=nose[0], seg=10, rings=8))
    if cheeks:
        for s in (-1, 1):
            out.append(ball((x + s * spread * 1.55, y, z - eye * 0.55), (eye * 0.9, eye * 0.3, eye * 0.6),
                            color=cheeks, seg=10, rings=6))
    return out


def export(rel):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True, export_apply=True,
                              export_normals=True, export_texcoords=True, export_colors=True,
                              export_materials="EXPORT", export_image_format="NONE", export_animations=False,
                              export_skins=False, export_morph=False, export_cameras=False, export_lights=False,
                              export_extras=False, use_selection=False)
    settle(path)
    print(f"wrote assets/{rel}")


GRID = 2.0 ** -14  # every float of a model lies on this grid (about 0.06 mm)


def settle(path):
    """Rewrites the file so that a regeneration gives the same bytes. Blender's mesh evaluation runs in
    threads: the last bits of a float differ from run to run (rounded to GRID here; a value within a bit
    of a grid midpoint could still flip), and so do the order of a subdivided mesh's vertices and the
    order of the exporter's triangles (both sorted here: vertices by their values, each triangle from its
    lowest index with its winding kept)."""
    import json
    import struct
    with open(path, "rb") as f:
        data = bytearray(f.read())
    jlen = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + jlen])
    blob = data[20 + jlen + 8:]
    sizes = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
    kinds = {5121: "B", 5123: "H", 5125: "I", 5126: "f"}

    def where(acc):
        view = doc["bufferViews"][acc["bufferView"]]
        n = sizes[acc["type"]]
        fmt = kinds[acc["componentType"]]
        stride = view.get("byteStride", struct.calcsize(fmt) * n)
        return view.get("byteOffset", 0) + acc.get("byteOffset", 0), stride, f"<{n}{fmt}"

    def read(acc):
        start, stride, fmt = where(acc)
        return [list(struct.unpack_from(fmt, blob, start + i * stride)) for i in range(acc["count"])]

    def write(acc, rows):
        start, stride, fmt = where(acc)
        for i, row in enumerate(rows):
            struct.pack_into(fmt, blob, start + i * stride, *row)

    def own_copy(index):
        """A copy of accessor `index` and its data, for a primitive that shares it with another: the
        exporter shares one index list between meshes of the same shape, which are sorted apart here."""
        acc = dict(doc["accessors"][index])
        view = dict(doc["bufferViews"][acc["bufferView"]])
        start = view.get("byteOffset", 0)
        blob.extend(b"\x00" * (-len(blob) % 4))
        view["byteOffset"] = len(blob)
        blob.extend(blob[start:start + view["byteLength"]])
        doc["bufferViews"].append(view)
        acc["bufferView"] = len(doc["bufferViews"]) - 1
        doc["accessors"].append(acc)
        return len(doc["accessors"]) - 1

    seen = set()
    for prim in (p for m in doc["meshes"] for p in m["primitives"]):
        for name in sorted(prim["attributes"]):
            if prim["attributes"][name] in seen:
                prim["attributes"][name] = own_copy(prim["attributes"][name])
            seen.add(prim["attributes"][name])
        if prim["indices"] in seen:
            prim["indices"] = own_copy(prim["indices"])
        seen.add(prim["indices"])
    blob.extend(b"\x00" * (-len(blob) % 4))
    doc["buffers"][0]["byteLength"] = len(blob)

    for prim in (p for m in doc["meshes"] for p in m["primitives"]):
        names = sorted(prim["attributes"])
        columns = []
        for name in names:
            acc = doc["accessors"][prim["attributes"][name]]
            rows = read(acc)
            if acc["componentType"] == 5126:
                rows = [[round(v / GRID) * GRID for v in row] for row in rows]
            columns.append(rows)
        count = len(columns[0])
        order = sorted(range(count), key=lambda v: [columns[names.index("POSITION")][v]] +
                       [c[v] for c in columns])
        new_index = [0] * count
        for new, old in enumerate(order):
            new_index[old] = new
        for name, rows in zip(names, columns):
            acc = doc["accessors"][prim["attributes"][name]]
            moved = [rows[old] for old in order]
            write(acc, moved)
            if "min" in acc:
                acc["min"] = [min(r[k] for r in moved) for k in range(len(moved[0]))]
                acc["max"] = [max(r[k] for r in moved) for k in range(len(moved[0]))]
        acc = doc["accessors"][prim["indices"]]
        idx = [new_index[i[0]] for i in read(acc)]
        tris = []
        for k in range(0, len(idx) - 2, 3):
            t = idx[k:k + 3]
            r = t.index(min(t))
            tris.append(t[r:] + t[:r])
        tris.sort()
        write(acc, [[i] for t in tris for i in t])
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    text += b" " * (-len(text) % 4)
    out = bytearray(b"glTF") + struct.pack("<II", 2, 12 + 8 + len(text) + 8 + len(blob))
    out += struct.pack("<I", len(text)) + b"JSON" + text + struct.pack("<I", len(blob)) + b"BIN\x00" + blob
    with open(path, "wb") as f:
        f.write(out)


def scenery(rel, name, pieces, subdivide=0):
    """One vertex-coloured mesh alone in its file (a template whose root holds it)."""
    reset()
    _mesh_object(name, pieces, VERTEX_LIT, True, (0, 0, 0), None, subdivide)
    export(rel)
