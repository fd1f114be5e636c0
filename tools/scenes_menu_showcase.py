"""The menu's pages show each world's own objects: make_scenes.py builds a page's pieces from the world's
description (its colourable things, or the list under "showcase" when a world names its own), each one
scaled to fit a slot of the page and standing on it, its fillable parts tappable menu pieces (ObjectMenu)
and its details (eyes, apples) as they are in the level. A world's models thus reach its page without a
second hand-made copy.
"""
import scene_builders as sb

# Half extents of the engine's unit primitives (a cylinder and a capsule are two units tall).
HALF = {"Sphere": (0.5, 0.5, 0.5), "Cube": (0.5, 0.5, 0.5), "Cylinder": (0.5, 1.0, 0.5),
        "Capsule": (0.5, 1.0, 0.5), "Cone": (0.5, 0.5, 0.5), "Torus": (0.65, 0.15, 0.65), "Quad": (0.5, 0.5, 0.01)}
SLOT_WIDTH, SLOT_HEIGHT = 1.55, 2.1
SLOT_X = (-1.7, 0.0, 1.7)
SLOT_Z = -0.55  # in front of the page's standing card


def _scale3(s):
    return list(s) if isinstance(s, (list, tuple)) else [s, s, s]


def _extent(prim, pos, rot, scale):
    """Box (min, max) of a part in its object's frame; a rotated part takes its largest half extent on
    every axis, a safe over-estimate."""
    half = [h * s for h, s in zip(HALF.get(prim, (0.5, 0.5, 0.5)), _scale3(scale))]
    if rot and any(abs(a) > 1e-6 for a in rot):
        half = [max(half)] * 3
    return [p - h for p, h in zip(pos, half)], [p + h for p, h in zip(pos, half)]


def bounds(thing):
    lo, hi = [1e9] * 3, [-1e9] * 3
    boxes = [_extent(p.prim, p.pos, p.rot, p.scale) for p in thing.parts]
    boxes += [_extent(prim, pos, rot, sc) for _, prim, pos, rot, sc, _ in thing.details]
    for a, b in boxes:
        lo = [min(x, y) for x, y in zip(lo, a)]
        hi = [max(x, y) for x, y in zip(hi, b)]
    return lo, hi


def showcase_piece(ids, thing, x):
    """One world object on a page: scaled into its slot, standing on the page, facing as in its level."""
    lo, hi = bounds(thing)
    width = max(hi[0] - lo[0], hi[2] - lo[2])
    height = hi[1] - lo[1]
    s = round(min(SLOT_WIDTH / max(width, 1e-3), SLOT_HEIGHT / max(height, 1e-3)), 4)
    parts = [sb.shape(ids, p.name, p.prim, sb.COLOURING, p.pos, p.rot, p.scale, collider=True,
                      extra=[sb.comp("ObjectMenu", isTouchable=True, time=0.8, timeMultiplier=2)])
             for p in thing.parts]
    details = [sb.shape(ids, n, prim, sb.lit(c), pos, rot, sc) for n, prim, pos, rot, sc, c in thing.details]
    return sb.obj(ids, thing.kind, [x, round(-lo[1] * s, 4), SLOT_Z], [0, thing.yaw, 0], s, children=parts + details)


def model_piece(ids, thing, x):
    """A world object made from a model: the model as a template, scaled into its slot and standing on the
    page, each part a tappable menu piece with a box collider from its mesh's bounds."""
    m = thing.model
    width = max(m.hi[0] - m.lo[0], m.hi[2] - m.lo[2])
    s = round(min(SLOT_WIDTH / max(width, 1e-3), SLOT_HEIGHT / max(m.height, 1e-3)), 4)
    overrides = []
    for path, (lo, hi) in m.parts:
        centre = [round((hi[i] + lo[i]) / 2, 4) for i in range(3)]
        size = [round(hi[i] - lo[i], 4) for i in range(3)]
        overrides.append({"path": path, "components": [
            sb.comp("BoxCollider", center=centre, size=size),
            sb.comp("ObjectMenu", isTouchable=True, time=0.8, timeMultiplier=2)]})
    overrides += [{"path": path, "tag": "NonFill"} for path, _ in m.details]
    # The root at the model's visual centre, as in its level; "Pose" down so the feet meet the page.
    overrides.append({"path": "Pose", "position": [0, round(-m.centre, 4), 0]})
    root = sb.obj(ids, thing.kind, [x, round(m.height / 2 * s, 4), SLOT_Z], [0, thing.yaw, 0], s)
    root["template"] = thing.rel
    root["overrides"] = overrides
    return root


def page_pieces(ids, desc):
    things = desc.get("showcase") or desc["things"][:len(SLOT_X)]
    return [model_piece(ids, t, x) if hasattr(t, "model") else showcase_piece(ids, t, x)
            for t, x in zip(things, SLOT_X)]


# The open book with its standing page, as the camera frames it: centre and half sizes (the sides wide
# enough to leave the page arrows room).
BOOK_CENTER = [0, 1.6, 0.8]
BOOK_EXTENTS = [5.0, 1.9, 2.2]


def compose(cam, book, plays):
    """Book and play button composed for any screen shape: the camera frames the book (BoxFraming, from
    higher up on a tall screen) instead of only widening its view, and each world's play button sits just
    under the book's front edge (ScreenPin) rather than at the bottom of the screen."""
    cam["components"] = [c for c in cam["components"] if c["type"] != "CameraWidthFit"]
    cam["components"].append(sb.comp("BoxFraming", center=BOOK_CENTER, extents=BOOK_EXTENTS, landscapePitch=17,
                                     portraitPitch=46, margin=0.03, lift=0.2, landscapeLift=0.15,
                                     portraitExtents=[4.0, 1.9, 2.2]))
    for play in plays:
        play["components"].append(sb.comp("ScreenPin", target=sb.ref(book), offset=[0, -0.1, -2.2], gap=10,
                                          edge=24))
