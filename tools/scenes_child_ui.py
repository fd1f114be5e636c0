"""Child-facing UI pieces for make_scenes.py: pictures instead of words on buttons, the mixing panel's
backdrop that closes it, and the mixing rules that make every repaint do something.

The icons themselves are drawn by make_icons.py (assets/icons/*.png); here they are placed on buttons as a
RawImage that scales with the button, so a picture stays inside its button at every screen size.
"""
import colorsys
import scene_builders as sb

ICON_FRACTION = 0.74  # of the button's inner side


def icon_child(ids, icon, fraction=ICON_FRACTION, name="Icon"):
    lo, hi = 0.5 - fraction / 2, 0.5 + fraction / 2
    return picture(ids, name, icon, sb.rect((lo, lo), (hi, hi), size=(0, 0)))


def with_icon(ids, button, icon, fraction=ICON_FRACTION):
    """`button` (from scene_builders.button) with its word label replaced by the picture `icon`, and never
    smaller than a tenth of the screen's short side."""
    kids = [c for c in button.get("children", []) if c["name"] not in ("Label", "Title")]
    face = [i for i, c in enumerate(kids) if c["name"] == "Face"]
    at = face[0] + 1 if face else 0
    kids.insert(at, icon_child(ids, icon, fraction))
    button["children"] = kids
    button["components"].append({"type": "TouchTargetSize"})
    return button


def preload_icons(ids, icons):
    """Every icon loaded while the boot screen shows anyway, a couple per frame after its first frame: the
    pictures are decoded and sent to the GPU then, not when the menu or a level opens, and the boot screen's
    first frame waits only for the pictures it shows."""
    return sb.ui(ids, "IconPreload", sb.rect((0, 0), size=(2, 2), pos=(1, 1)),
                 [sb.comp("TexturePreload", textures=[f"icons/{n}.png" for n in icons], perFrame=2)])


def answer_taps(objects, press, not_now):
    """Every button of `objects` (recursively) answers its press at once: a TapAnswer with the `press`
    sound and the soft `not_now` one for when it cannot act. A button whose own click only played that
    same press sound loses that call, so one tap is one sound."""
    def walk(o):
        kinds = {c["type"] for c in o["components"]}
        if kinds & {"Button", "ButtonRepeatable"} and o["name"] != "Outside":
            o["components"].append({"type": "TapAnswer", "press": press, "notNow": not_now})
            launcher = next((c for c in o["components"] if c["type"] == "AudioLauncher"), None)
            if launcher and launcher.get("onBuild", {}).get("play") == press["play"]:
                for c in o["components"]:
                    if c["type"] in ("Button", "ButtonRepeatable"):
                        c["onClick"] = [k for k in c.get("onClick", []) if k.get("method") != "BuildSound"]
        for child in o.get("children", []):
            walk(child)
    for o in objects:
        walk(o)


def hold_to_delete(ids, delete, undo, album, confirm_sound, hint_sound):
    """The bin deletes only when held (a HoldToConfirm with a rising white fill over its face, and a picture
    of holding when a tap was too short); the undo button brings the last deleted photo back and makes the album forget when it closes."""
    fill = sb.ui(ids, "HoldFill", sb.rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 0)),
                 [sb.comp("Image", color=[1, 1, 1, 0.6], raycastTarget=False)], active=False)
    delete["children"].insert(1, fill)
    sb.clicks(delete)[:] = []
    # A tap too short to delete shows what to do instead: hold (a finger under a clock), above the bin.
    hint = picture(ids, "HoldHint", "hold", sb.rect((0.5, 1), pivot=(0.5, 0), size=(120, 120), pos=(0, 12)))
    hint["active"] = False
    delete["children"].append(hint)
    delete["components"].append(sb.comp("HoldToConfirm", holdSeconds=1.0, fill=sb.ref(fill), hint=sb.ref(hint),
                                        hintSound=hint_sound, onConfirm=[sb.call(album, "Galerie", "RemoveImage")],
                                        confirmSound=confirm_sound))
    sb.clicks(undo)[:] = [sb.call(album, "Galerie", "UndoRemove")]
    undo["components"].append(sb.comp("AlbumUndo", galerie=sb.ref(album)))


def photo_flight(ids):
    """The shutter's answer: a white flash over the whole screen and the photo that flies to the album
    (both off until a photo is taken; PhotoFlash drives them)."""
    flash = sb.ui(ids, "Flash", sb.rect((0, 0), (1, 1), size=(0, 0)),
                  [sb.comp("Image", color=[1, 1, 1, 0], raycastTarget=False)],
                  active=False)
    flyer = sb.ui(ids, "PhotoFlyer", sb.rect((0.5, 0.5), size=(720, 405), pos=(0, 70)),
                  [sb.comp("RawImage", color=[1, 1, 1, 1], raycastTarget=False)], active=False)
    return flash, flyer


def picture(ids, name, icon, rect_comp):
    """A picture on its own (no button): the boot screen, the curtain."""
    return sb.ui(ids, name, rect_comp,
                 [{"type": "RawImage", "texture": f"@icons/{icon}.png", "color": [1, 1, 1, 1], "raycastTarget": False}])


# ---------------------------------------------------------------------------------------------------
# Mixing rules for every pair of palette colours


def _rgb(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]


def _is_neutral(h, l, s):
    return s < 0.15 or l < 0.22 or l > 0.92


def _paint_mix(a, b):
    """Two paints mixed half and half: hue halfway round the shorter way, for two colours; a white, black
    or grey side lightens or darkens the other one."""
    ha, la, sat_a = colorsys.rgb_to_hls(*a)
    hb, lb, sat_b = colorsys.rgb_to_hls(*b)
    if _is_neutral(ha, la, sat_a) or _is_neutral(hb, lb, sat_b):
        return [(x + y) / 2 for x, y in zip(a, b)]
    dh = (hb - ha + 0.5) % 1.0 - 0.5
    if abs(dh) > 0.3:  # opposite paints make mud, not the colour between them
        return [(x + y) / 2 * 0.65 for x, y in zip(a, b)]
    return list(colorsys.hls_to_rgb((ha + dh / 2) % 1.0, (la + lb) / 2, (sat_a + sat_b) / 2))


def _lab(c):
    lin = [x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c]
    x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.9505
    y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.089
    f = [t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116 for t in (x, y, z)]
    return (116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2]))


def _distance(a, b):
    return sum((p - q) ** 2 for p, q in zip(_lab(a), _lab(b))) ** 0.5


# A palette colour farther than this from the mixed paint is no mix of the two.
MIX_TOLERANCE = 30.0


def every_pair_rules(names, hexes, authored, base):
    """Rules (result, first, second) for each unordered pair of `names` without an authored rule.

    The result is the palette colour nearest to the two paints mixed; where that is one of the two, it is
    the nearer of them (no real mix makes sense, so the stronger paint wins). The base colour is never a
    result: it means "unpainted", and a mix must not wash a part back to blank. Authored rules come first
    in the list that the painter reads and are never overridden.
    """
    have = {frozenset((a, b)) for _, a, b in authored}
    out = []
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if frozenset((a, b)) in have:
                continue
            mixed = _paint_mix(_rgb(hexes[a]), _rgb(hexes[b]))
            near = lambda n: (_distance(_rgb(hexes[n]), mixed), n)
            best = min((n for n in names if n != base), key=near)
            if best in (a, b) or near(best)[0] > MIX_TOLERANCE:
                best = min((n for n in (a, b) if n != base), key=near)
            out.append((best, a, b))
    return out



def pickable_result(ids, swatch, row, close):
    """The result square of a mixing recipe becomes a button that takes that colour and closes the panel:
    a child who sees the colour they want taps it. The colour moves to a face inside a white border (the
    face is what sinks and springs back under the finger); the first two squares stay pictures."""
    face = sb.ui(ids, "Face", sb.rect((0, 0), (1, 1), size=(-10, -10)),
                 [sb.comp("Image", color=[1, 1, 1, 1], raycastTarget=False)])
    swatch["children"] = [face] + swatch.get("children", [])
    for c in swatch["components"]:
        if c["type"] == "Image":
            c["raycastTarget"] = True
    swatch["components"] += [sb.comp("Button", onClick=[sb.call(row, "Mixture", "PickResult"),
                                                        sb.call(close, "AnimationLauncher", "StartAnimation")]),
                             sb.comp("TouchTargetSize")]
    for c in row["components"]:
        if c["type"] == "Mixture":
            c["result"] = sb.ref(face)
