#!/usr/bin/env python3
"""Writes the game's scene data: the Boot, Menu and four level scenes, with their templates, animation
clips and controllers, materials, small textures and sound banks.

Run from the repository root: python3 tools/make_scenes.py. The output is committed; the script is the
place to edit a world (object layout, palettes, poses, UI) and keeps the files consistent with each other:
ids that scenes reference, palette names, the order of camera stops and of colourable objects.

Conventions the game code relies on (see game/*): colourable objects and reaction targets are scene
roots; each part has one renderer with the "Colouring" material and a simple collider beside it; one
camera stop per object in sequence order, then the final stop; the base colour is a palette name.
"""
import json
import math
import os
import sys

import make_icons
import scenes_menu_showcase
import scenes_models
import scenes_music
import scenes_players
import scenes_worlds
import scenes_ui_shell
from scenes_child_ui import answer_taps, every_pair_rules, hold_to_delete, photo_flight, pickable_result, picture, \
    preload_icons, with_icon
from scenes_palette_rules import PaletteError, check_palette
import scenes_promotion

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
UI_LAYER = 5

written = []


def write_json(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, sort_keys=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    written.append(rel)


def write_png(rel, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes; y = 0 is the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(make_icons.png_bytes(width, height, rows))
    written.append(rel)


def hexrgba(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


# ---------------------------------------------------------------------------------------------------
# Scene object builders


class Ids:
    """Unique "id"s of one file."""

    def __init__(self):
        self.used = set()

    def make(self, name):
        base = "".join(ch if ch.isalnum() else "_" for ch in name)
        cand, n = base, 2
        while cand in self.used:
            cand, n = f"{base}_{n}", n + 1
        self.used.add(cand)
        return cand


IDS = Ids()


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=True,
        oid=None):
    o = {"name": name, "id": oid or IDS.make(name)}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 4) if isinstance(v, float) else v for v in (scale if isinstance(scale, (list, tuple)) else [scale] * 3)]
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def ref(o):
    return "#" + o["id"]


def comp(kind, **fields):
    c = {"type": kind}
    c.update(fields)
    return c


def anim_record(target, trigger, **extra):
    r = {"item": ref(target) if isinstance(target, dict) else target, "trigger": trigger, "type": 9}
    r.update(extra)
    return r


def call(target, component, method, **arg):
    c = {"target": ref(target), "component": component, "method": method}
    c.update(arg)
    return c


PRIM_COLLIDER = {
    "Sphere": lambda: comp("SphereCollider", radius=0.5),
    "Cube": lambda: comp("BoxCollider", size=[1, 1, 1]),
    "Cylinder": lambda: comp("BoxCollider", size=[1, 2, 1]),
    "Capsule": lambda: comp("CapsuleCollider", radius=0.5, height=2, direction=1),
    "Cone": lambda: comp("BoxCollider", size=[1, 1, 1]),
    "Torus": lambda: comp("BoxCollider", size=[1.3, 0.3, 1.3]),
    "Quad": lambda: comp("BoxCollider", size=[1, 1, 0.02]),
}


def mesh(prim):
    return [comp("MeshFilter", sharedMesh=f"@primitives/{prim}.primitive")]


def shape(name, prim, material, pos=(0, 0, 0), rot=None, scale=1.0, collider=False, extra=None, children=None,
          tag=None):
    comps = mesh(prim) + [comp("MeshRenderer", sharedMaterials=[material])]
    if collider:
        comps.append(PRIM_COLLIDER[prim]())
    comps += extra or []
    return obj(name, pos, rot, scale, comps, children, tag=tag)


# ---------------------------------------------------------------------------------------------------
# Materials and textures

COLOURING = "@materials/Colouring"
PARTICLE = "@materials/Particle"
lit_made = {}


def lit(hexcolor, shader="Lit", texture=None, tiling=None):
    key = (hexcolor, shader, texture, tuple(tiling) if tiling else None)
    if key in lit_made:
        return lit_made[key]
    name = f"{shader}_{hexcolor.lstrip('#')}" + (f"_{os.path.basename(texture).split('.')[0]}" if texture else "")
    if tiling:
        name += f"_x{tiling[0]}"
    data = {"type": "Material", "shader": shader, "colors": [{"name": "_Color", "value": hexrgba(hexcolor)}]}
    if texture:
        data["textures"] = [{"name": "_MainTex", "texture": "@" + texture}]
    if tiling:
        data["vectors"] = [{"name": "_MainTex_ST", "value": [tiling[0], tiling[1], 0, 0]}]
    write_json(f"materials/world/{name}.json", data)
    lit_made[key] = f"@materials/world/{name}"
    return lit_made[key]


def make_base_materials():
    write_json("materials/Colouring.json", {
        "type": "Material", "shader": "Colouring",
        "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}, {"name": "_FillColor", "value": [1, 1, 1, 1]},
                   {"name": "_FinalColor", "value": [1, 1, 1, 1]}],
        "vectors": [{"name": "_Touch", "value": [0, 0, 0, 0]}],
        "floats": [{"name": "_Fill", "value": 0}, {"name": "_Occlu", "value": 1}]})
    write_json("materials/Particle.json", {"type": "Material", "shader": "Particle",
                                          "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}]})
    write_json("materials/Sparkle.json", {"type": "Material", "shader": "Particle",
                                         "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}],
                                         "textures": [{"name": "_MainTex", "texture": "@materials/textures/dot.png"}]})


def make_textures():
    def dot(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 15.5
        a = max(0.0, min(1.0, (1.0 - d) * 3.0))
        return (255, 255, 255, int(a * 255))
    write_png("materials/textures/dot.png", 32, 32, dot)

    # Candy river: diagonal pink and white stripes (tiles both ways).
    def stripes(x, y):
        return (255, 255, 255, 255) if ((x + y) // 16) % 2 == 0 else (255, 120, 190, 255)
    write_png("materials/textures/stripes.png", 64, 64, stripes)

    # Candy canes: red and white rings.
    def cane(x, y):
        return (255, 255, 255, 255) if (y // 8) % 2 == 0 else (230, 40, 60, 255)
    write_png("materials/textures/cane.png", 16, 64, cane)

    # Caustics: bright wavy lines over white, four phases of one pattern (tinted by the sand material).
    for f in range(4):
        ph = f * math.pi / 2

        def caustic(x, y, ph=ph):
            u, v = x / 64.0 * 2 * math.pi, y / 64.0 * 2 * math.pi
            w = math.sin(u * 2 + math.sin(v * 2 + ph) * 1.5) + math.sin(v * 3 - math.cos(u + ph) * 1.2)
            k = max(0.0, 1.0 - abs(w) * 1.6)
            c = int(200 + 55 * k)
            return (c, c, min(255, c + 10), 255)
        write_png(f"materials/textures/caustic_{f}.png", 64, 64, caustic)

    # Farm sign: a 2 x 2 sheet of a sun, a flower, a heart and a star on a cream board.
    def sheet(x, y):
        cell, cx, cy = (y // 32) * 2 + (x // 32), x % 32 - 15.5, y % 32 - 15.5
        board = (250, 240, 210, 255)
        r = math.hypot(cx, cy)
        a = math.atan2(cy, cx)
        if cell == 0:
            ray = r < 13 and (math.cos(a * 8) > 0.3 or r < 8)
            return (255, 200, 30, 255) if ray else board
        if cell == 1:
            petal = r < 12 * abs(math.cos(a * 2.5)) + 2
            return (250, 230, 60, 255) if r < 4 else ((240, 90, 160, 255) if petal else board)
        if cell == 2:
            hx, hy = cx / 11.0, -cy / 11.0 + 0.2
            inside = (hx * hx + hy * hy - 1) ** 3 - hx * hx * hy ** 3 < 0
            return (230, 50, 70, 255) if inside else board
        star = r < 6 + 7 * (0.5 + 0.5 * math.cos(a * 5))
        return (90, 150, 240, 255) if star else board
    write_png("materials/textures/sign_sheet.png", 64, 64, sheet)


# ---------------------------------------------------------------------------------------------------
# Animation clips and controllers


def key_curve(keys, linear=False):
    """keys: [(time, value)] -> AnimationCurve with flat (ease) or linear tangents."""
    out = []
    for i, (t, v) in enumerate(keys):
        if linear and len(keys) > 1:
            j0, j1 = max(0, i - 1), min(len(keys) - 1, i + 1)
            dt = keys[j1][0] - keys[j0][0]
            s = (keys[j1][1] - keys[j0][1]) / dt if dt else 0.0
            out.append([t, v, s, s])
        else:
            out.append([t, v, 0, 0])
    return out


def binding(path, kind, prop, per_axis_keys, linear=False):
    return {"path": path, "type": kind, "property": prop,
            "curves": [key_curve(k, linear) for k in per_axis_keys]}


def vec_keys(keys):
    """[(t, (x, y, z))] -> three per-axis key lists."""
    return [[(t, v[i]) for t, v in keys] for i in range(len(keys[0][1]))]


def clip(name, bindings, length, loop=False):
    write_json(f"clips/{name}.json", {"type": "AnimationClip", "length": length, "loop": loop,
                                      "curves": bindings})
    return f"@clips/{name}"


def controller(name, params, states, default, transitions=(), any_state=()):
    write_json(f"controllers/{name}.json", {
        "type": "AnimatorController",
        "parameters": [{"name": p, "type": "Trigger"} for p in params],
        "layers": [{"name": "Base Layer", "defaultState": default,
                    "states": [{"name": n, "clip": c} if c else {"name": n} for n, c in states],
                    "transitions": list(transitions), "anyStateTransitions": list(any_state)}]})
    return f"@controllers/{name}"


def on(trigger, to, frm=None, again=True):
    """A trigger transition. `again` lets an any-state transition re-enter its state, which consumes a
    trigger set while the state is already current (otherwise it stays set and fires on the next change)."""
    t = {"to": to, "duration": 0, "conditions": [{"parameter": trigger, "mode": "If"}]}
    if frm:
        t["from"] = frm
    elif again:
        t["canTransitionToSelf"] = True
    return t


def exit_to(frm, to):
    return {"from": frm, "to": to, "hasExitTime": True, "exitTime": 1, "duration": 0}


def make_animations():
    c = {}
    # Curtain: a full-screen panel fading through its CanvasGroup.
    alpha = lambda keys: binding("", "CanvasGroup", "alpha", [keys], linear=True)
    hidden = clip("CurtainHidden", [alpha([(0, 0), (0.1, 0)])], 0.1)
    closing = clip("CurtainClose", [alpha([(0, 0), (0.6, 1)])], 0.6)
    opening = clip("CurtainOpen", [alpha([(0, 1), (0.6, 0)])], 0.6)
    c["curtain"] = controller("Curtain", ["Close", "Open"],
                              [("Hidden", hidden), ("Closing", closing), ("Opening", opening)], "Hidden",
                              any_state=[on("Close", "Closing"), on("Open", "Opening")])
    # Boot loader: the logo fades in, then out.
    idle = clip("LoaderIdle", [alpha([(0, 0), (0.1, 0)])], 0.1)
    fade_in = clip("LoaderIn", [alpha([(0, 0), (0.6, 1)])], 0.6)
    fade_out = clip("LoaderOut", [alpha([(0, 1), (0.8, 1), (2.0, 0)])], 2.0)
    c["loader"] = controller("Loader", ["In", "Out"], [("Idle", idle), ("In", fade_in), ("Out", fade_out)],
                             "Idle", any_state=[on("In", "In"), on("Out", "Out")])

    # Panels: the "Panel" child is on while shown and pops in; hidden, it is off and takes no input.
    def active(path, keys):
        return binding(path, "GameObject", "active", [keys])
    pop = lambda path: binding(path, "Transform", "localScale",
                               vec_keys([(0, (0.6, 0.6, 1)), (0.15, (1.08, 1.08, 1)), (0.25, (1, 1, 1))]))
    for nm, child in (("Panel", "Panel"), ("Mixer", "Mixer")):
        shown = clip(f"{nm}Show", [active(child, [(0, 1), (0.25, 1)]), pop(child)], 0.25)
        gone = clip(f"{nm}Hide", [active(child, [(0, 0), (0.1, 0)])], 0.1)
        c[nm.lower()] = controller(f"{nm}ShowHide", ["Show", "Hide"], [("Hidden", gone), ("Shown", shown)],
                                   "Hidden", any_state=[on("Show", "Shown"), on("Hide", "Hidden")])

    # Selectable buttons (colours, play modes): the selected one stands out.
    normal = clip("ButtonNormal", [binding("", "Transform", "localScale", vec_keys([(0, (1, 1, 1)), (0.1, (1, 1, 1))]))], 0.1)
    sel = clip("ButtonSelected", [binding("", "Transform", "localScale",
                                          vec_keys([(0, (1, 1, 1)), (0.12, (1.3, 1.3, 1)), (0.2, (1.2, 1.2, 1))]))], 0.2)
    c["button"] = controller("ButtonSelect", ["Select", "Deselect"], [("Normal", normal), ("Selected", sel)],
                             "Normal", any_state=[on("Select", "Selected"), on("Deselect", "Normal")])

    # Book pages and their play buttons: a page stands up from the book, or lies down and vanishes.
    rotx = lambda keys: binding("", "Transform", "localEulerAngles", vec_keys([(t, (a, 0, 0)) for t, a in keys]))
    scl = lambda keys: binding("", "Transform", "localScale", vec_keys([(t, (s, s, s)) for t, s in keys]), linear=True)
    folded = clip("PageFolded", [rotx([(0, 90), (0.1, 90)]), scl([(0, 0.01), (0.1, 0.01)])], 0.1)
    fold = clip("PageFold", [rotx([(0, 0), (0.45, 90)]), scl([(0, 1), (0.4, 1), (0.45, 0.01)])], 0.45)
    unfold = clip("PageUnfold", [rotx([(0, 90), (0.35, -8), (0.5, 0)]), scl([(0, 0.01), (0.05, 1), (0.5, 1)])], 0.5)
    c["page"] = controller("Page", ["Fold", "Unfold"],
                           [("Folded", folded), ("Folding", fold), ("Unfolded", unfold)], "Folded",
                           transitions=[on("Fold", "Folding", "Unfolded"), on("Fold", "Folded", "Folded"),
                                        exit_to("Folding", "Folded")],
                           any_state=[on("Unfold", "Unfolded", again=False)])
    bfolded = clip("PlayFolded", [active("Button", [(0, 0), (0.1, 0)])], 0.1)
    bunfold = clip("PlayUnfold", [active("Button", [(0, 1), (0.4, 1)]),
                                  binding("Button", "Transform", "localScale",
                                          vec_keys([(0, (0.2, 0.2, 1)), (0.3, (1.1, 1.1, 1)), (0.4, (1, 1, 1))]))], 0.4)
    c["play"] = controller("PlayButton", ["Fold", "Unfold"], [("Folded", bfolded), ("Unfolded", bunfold)],
                           "Folded", any_state=[on("Fold", "Folded"), on("Unfold", "Unfolded")])

    # Colourable objects and reaction targets: squash-and-stretch wobbles around scale 1.
    def wob(name, keys):
        return clip(name, [binding("", "Transform", "localScale", vec_keys(keys))], keys[-1][0])
    still = wob("ObjectIdle", [(0, (1, 1, 1)), (0.1, (1, 1, 1))])
    start = wob("ObjectStart", [(0, (1, 1, 1)), (0.15, (1.12, 0.9, 1.12)), (0.3, (0.94, 1.1, 0.94)), (0.5, (1, 1, 1))])
    finish = wob("ObjectFinish", [(0, (1, 1, 1)), (0.15, (1.2, 0.8, 1.2)), (0.35, (0.9, 1.25, 0.9)),
                                  (0.55, (1.05, 0.95, 1.05)), (0.7, (1, 1, 1))])
    hit = wob("ObjectHit", [(0, (1, 1, 1)), (0.08, (1.25, 0.75, 1.25)), (0.25, (0.95, 1.1, 0.95)), (0.4, (1, 1, 1))])
    spawn = wob("ObjectSpawn", [(0, (0.6, 0.6, 0.6)), (0.25, (1.15, 1.15, 1.15)), (0.45, (1, 1, 1))])
    states = [("Idle", still), ("Start", start), ("Finish", finish), ("Hit", hit), ("Spawn", spawn)]
    c["object"] = controller("ObjectWobble", ["Start", "Finish", "Hit", "Spawn"], states, "Idle",
                             transitions=[exit_to(n, "Idle") for n, _ in states[1:]],
                             any_state=[on(n, n) for n, _ in states[1:]])

    # Decorations: a slow sway (plants, trees) and a bob (clouds, bubbles of seaweed).
    sway = clip("Sway", [binding("", "Transform", "localEulerAngles",
                                 vec_keys([(0, (0, 0, -4)), (1.5, (0, 0, 4)), (3, (0, 0, -4))]))], 3, loop=True)
    c["sway"] = controller("Sway", [], [("Sway", sway)], "Sway")
    return c


# ---------------------------------------------------------------------------------------------------
# Templates (particles, ball, audio pool) and sound banks

LEVEL_CLIPS = ["paint", "giggle", "boing", "finish", "click", "pop", "bounce", "whoosh", "not_now"]
MENU_CLIPS = ["pop", "page", "click", "not_now"]


def sound(bank, clip_name):
    names = LEVEL_CLIPS if bank == "LevelSounds" else MENU_CLIPS
    return {"play": {"item": f"@resources/sounds/{bank}", "trigger": clip_name, "index": names.index(clip_name)},
            "useRandomPitch": True, "slider": {"limitMin": -3, "limitMax": 3, "min": 0.9, "max": 1.15}}


def make_templates():
    write_json("resources/AudioPool.json", {"object": {
        "name": "AudioPool", "components": [comp("AudioSource", playOnAwake=False, spatialBlend=0, volume=1)]}})
    write_json("resources/sounds/LevelSounds.json",
               {"type": "ClipBank", "audioClips": [f"@sounds/{n}.wav" for n in LEVEL_CLIPS]})
    write_json("resources/sounds/MenuSounds.json",
               {"type": "ClipBank", "audioClips": scenes_music.menu_clips(MENU_CLIPS)})

    def burst(name, count, speed, size, life, color, gravity=0.0, extra=None, shape_type="Sphere", radius=0.1,
              material=PARTICLE):
        ps = comp("ParticleSystem", duration=0.6, loop=False, startLifetime=life, startSpeed=speed,
                  startSize=size, startColor=color, gravityModifier=gravity, simulationSpace="World",
                  maxParticles=200, playOnAwake=True, emissionEnabled=True, rateOverTime=0,
                  bursts=[{"time": 0, "count": count, "cycles": 1, "interval": 0.01}], shapeEnabled=True,
                  shapeType=shape_type, radius=radius)
        write_json(f"templates/{name}.json", {"object": {
            "name": name, "components": [ps, comp("ParticleSystemRenderer", material=material)] + (extra or [])}})
        return f"@templates/{name}"

    t = {}
    t["PaintSplash"] = burst("PaintSplash", 24, [1.5, 3.5], [0.08, 0.2], [0.4, 0.8], [1, 1, 1, 1], 0.6,
                             [comp("ParticleColor", typeColor=1)])
    t["Stars"] = burst("Stars", 18, [1.0, 2.5], [0.12, 0.25], [0.5, 1.0], hexrgba("#ffe14d"), -0.1,
                       material="@materials/Sparkle")
    t["Sparkle"] = burst("Sparkle", 16, [1.0, 2.0], [0.08, 0.18], [0.3, 0.6], hexrgba("#fff6b0"), 0.0,
                         material="@materials/Sparkle")
    t["Puff"] = burst("Puff", 14, [0.6, 1.4], [0.25, 0.45], [0.4, 0.7], hexrgba("#ffffff"), -0.2)
    t["Confetti"] = burst("Confetti", 40, [2.5, 5.0], [0.1, 0.2], [1.0, 1.6], hexrgba("#ff7ad9"), 0.8,
                          shape_type="Cone", radius=0.3)

    # The ball of the final view's Throw mode.
    write_json("templates/Ball.json", {"object": {
        "name": "Ball", "scale": [0.45, 0.45, 0.45],
        "components": mesh("Sphere") + [
            comp("MeshRenderer", sharedMaterials=[lit("#ff5a5f")]),
            comp("SphereCollider", radius=0.5, bounciness=0.6),
            comp("Rigidbody", mass=0.2, useGravity=True, drag=0.05),
            # A whoosh as it leaves the hand, a bounce and a sparkle where it lands on something that does
            # not react, the boing and a puff on something that does.
            comp("PushPaper", force=4, torque=1, onlyOnce=True, audioEffect=[0], particleEffect=[0],
                 ejectEffect=[2], plainEffect=[1], plainParticle=[1]),
            comp("TouchCovfefe", play=[sound("LevelSounds", "boing"), sound("LevelSounds", "bounce"),
                                       sound("LevelSounds", "whoosh")], particle=[t["Puff"], t["Sparkle"]])],
        "children": [{"name": "Stripe", "scale": [1.04, 0.25, 1.04],
                      "components": mesh("Sphere") + [comp("MeshRenderer", sharedMaterials=[lit("#ffffff")])]}]}})
    t["Ball"] = "@templates/Ball"
    return t


# ---------------------------------------------------------------------------------------------------
# UI builders (canvas reference 1280 x 720, matched on height)

REF_W, REF_H = 1280, 720


def rect(anchor_min, anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max or anchor_min),
                pivot=list(pivot), sizeDelta=list(size), anchoredPosition=list(pos))


STRETCH = dict(anchor_min=(0, 0), anchor_max=(1, 1), size=(0, 0))


def ui(name, rt, comps=None, children=None, active=True, oid=None):
    return obj(name, comps=[rt] + (comps or []), children=children, layer=UI_LAYER, active=active, oid=oid)


def canvas(name, order, comps=None, children=None, active=True):
    return ui(name, rect((0, 0), (1, 1), size=(0, 0)),
              [comp("Canvas", sortingOrder=order),
               comp("CanvasScaler", uiScaleMode=1, referenceResolution=[REF_W, REF_H], matchWidthOrHeight=1,
                    screenMatchMode=1)]
              + (comps or []), children, active)


def label(name, text, size, color="#ffffff", rt=None):
    return ui(name, rt or rect(**STRETCH),
              [comp("Text", text=text, fontSize=size, alignment=4, color=hexrgba(color), raycastTarget=False)])


def button(name, rt, color, text=None, text_size=36, onclick=None, extra=None, children=None, text_color="#ffffff",
           oid=None, border="#ffffff"):
    """A bordered button: the white border is the button's own image, the colour a child face."""
    face = ui("Face", rect((0, 0), (1, 1), size=(-12, -12)),
              [comp("Image", color=hexrgba(color), raycastTarget=False)])
    kids = [face]
    if text:
        kids.append(label("Label", text, text_size, text_color))
    kids += children or []
    comps = [comp("Image", color=hexrgba(border), raycastTarget=True), comp("Button", onClick=onclick or [])]
    return ui(name, rt, comps + (extra or []), kids, oid=oid)


def clicks(b):
    """The click list of a button object's Button (or ButtonRepeatable)."""
    for c in b["components"]:
        if c["type"] in ("Button", "ButtonRepeatable"):
            return c.setdefault("onClick", [])
    raise KeyError(b["name"])


def camera_look(pos, target):
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def common_systems(cam_pos, cam_target, sky, fov=55, camera_comps=None):
    cam = obj("Main Camera", cam_pos, camera_look(cam_pos, cam_target), tag="MainCamera",
              comps=[comp("Camera", fieldOfView=fov, clearColor=hexrgba(sky), nearClipPlane=0.1, farClipPlane=200),
                     comp("AudioListener"), comp("CameraWidthFit", designAspect=round(REF_W / REF_H, 4))] +
              (camera_comps or []))
    light = obj("Directional Light", rot=[50, -30, 0], comps=[comp("Light", intensity=1.0, color=hexrgba("#fff6e8"))])
    touch = obj("TouchEventManager", comps=[comp("TouchEventManager", range=16, bubbleTouch=True,
                                                 UIBlockRaycast=True, deadZone=20)])
    events = obj("EventSystem", comps=[comp("EventSystem")])
    return cam, light, touch, events


# ---------------------------------------------------------------------------------------------------
# Boot


def make_boot(ctrl):
    global IDS
    IDS = Ids()
    cam = obj("Boot Camera", [0, 0, -10], comps=[comp("Camera", clearColor=hexrgba("#ffd166"))])
    logo = picture("Title", "mix", ui, rect((0.5, 0.5), size=(260, 260), pos=(0, 90)))
    sub = ui("Subtitle", rect((0.5, 0.5), size=(760, 150), pos=(0, -90)), children=[
        picture(w, f"world_{w.lower()}", ui, rect((0.5, 0.5), size=(140, 140), pos=(-270 + 180 * i, 0)))
        for i, w in enumerate(("Forest", "Underwater", "Candy", "Farm"))])
    dots = [ui(f"Dot{i}", rect((0.5, 0.5), size=(46, 46), pos=(-150 + i * 75, -230)),
               [comp("Image", color=hexrgba(c), raycastTarget=False)])
            for i, c in enumerate(["#ef476f", "#ffd166", "#06d6a0", "#118ab2", "#9b5de5"])]
    back = ui("Backdrop", rect(**STRETCH), [comp("Image", color=hexrgba("#ff8fab"), raycastTarget=False)])
    loader = canvas("Loader", 200, [
        comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False),
        comp("Animator", controller=ctrl["loader"]),
        comp("LoadScene", sceneToLoad="Menu", loadOnAwake=True)],
        [preload_icons(make_icons.ICONS, ui, rect), back, logo, sub] + dots)
    write_json("scenes/Boot.json", {"objects": [cam, loader]})


# ---------------------------------------------------------------------------------------------------
# Curtain (lives in the menu and survives every load after it)


def make_curtain(ctrl):
    panel = ui("CurtainPanel", rect(**STRETCH),
               [comp("Image", color=hexrgba("#7b2cbf"), raycastTarget=True),
                comp("CanvasGroup", alpha=0, interactable=True, blocksRaycasts=True),
                comp("Animator", controller=ctrl["curtain"])],
               [picture("Label", "mix", ui, rect((0.5, 0.5), size=(260, 260))),
                ui("Stripe", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 40)),
                   [comp("Image", color=hexrgba("#ffd166"), raycastTarget=False)])])
    curtain = canvas("Curtain", 100, [
        comp("Transition", delay=1.5, animationTimeLimit=3.0, quitGrace=1.5, inTrigger=anim_record(panel, "Close"),
             outTrigger=anim_record(panel, "Open"))], [panel])
    return curtain


# ---------------------------------------------------------------------------------------------------
# Menu: a pop-up book with one page per world

MENU_COLORS = ["#ef476f", "#ffd166", "#06d6a0", "#118ab2", "#9b5de5", "#ff924c"]


def page(world, card_color, pieces, ctrl):
    card = shape("Card", "Cube", lit(card_color), [0, 1.6, 0.3], scale=[5.2, 3.2, 0.12])
    frame = shape("Frame", "Cube", lit("#ffffff"), [0, 1.6, 0.36], scale=[5.5, 3.5, 0.08])
    return obj(f"{world}Page", [0, 0.12, 0.9], comps=[comp("Animator", controller=ctrl["page"])],
               children=[frame, card] + pieces)


def make_menu(ctrl, tpl, worlds):
    global IDS
    IDS = Ids()
    cam, light, touch, events = common_systems([0, 3.6, -6.2], [0, 1.5, 0.8], "#ffe5ec", fov=52)
    curtain = make_curtain(ctrl)

    # Each page shows its own world's objects (scenes_menu_showcase), on its own card colour.
    ms = sys.modules[__name__]
    cards = {"Forest": "#b7e4c7", "Underwater": "#90e0ef", "Farm": "#fcefb4", "Candy": "#ffc8dd"}
    forest, under, farm, candy = [page(w, cards[w], scenes_menu_showcase.page_pieces(ms, worlds[w]), ctrl)
                                  for w in ("Forest", "Underwater", "Farm", "Candy")]
    pages = {"Forest": forest, "Underwater": under, "Farm": farm, "Candy": candy}

    book = obj("Book", [0, 0, 0.8], children=[
        shape("Cover", "Cube", lit("#c1121f"), [0, -0.1, 0], scale=[7.6, 0.16, 4.4]),
        shape("LeftSheets", "Cube", lit("#fffaf0"), [-1.85, 0.03, 0], scale=[3.6, 0.12, 4.1]),
        shape("RightSheets", "Cube", lit("#fff8e7"), [1.85, 0.03, 0], scale=[3.6, 0.12, 4.1]),
        shape("Spine", "Cylinder", lit("#780000"), [0, -0.06, 0], [90, 0, 0], [0.22, 2.2, 0.22])])
    # Wide and deep: a tall screen looks down on the book from high up and must not see past the table.
    table = shape("Table", "Cube", lit("#f4a261"), [0, -0.6, 4], scale=[60, 0.8, 50])
    confetti = [shape(f"Balloon{i}", "Sphere", lit(c), p, scale=0.7,
                      extra=[comp("Animator", controller=ctrl["sway"]), comp("RandomTimeAnimation")])
                for i, (c, p) in enumerate([("#ef476f", [-5.2, 2.4, 3.5]), ("#118ab2", [5.3, 2.9, 3.8]),
                                            ("#ffd166", [-4.6, 3.6, 5.0]), ("#06d6a0", [4.7, 1.7, 2.6])])]

    menu = obj("Menu")
    palette = obj("MenuPalette", comps=[
        comp("ColorsMenu", colors=[hexrgba(c) for c in MENU_COLORS], onPaintSound=[0], onPaintParticle=[0]),
        comp("TouchCovfefe", play=[sound("MenuSounds", "pop")], particle=[tpl["Sparkle"]])])

    plays = {}
    for i, (world, color) in enumerate([("Forest", "#2a9d8f"), ("Underwater", "#0077b6"),
                                        ("Candy", "#f15bb5"), ("Farm", "#e76f51")]):
        btn = with_icon(button("Button", rect(**STRETCH), color, f"Play {world}", 40,
                               extra=[comp("LoadLevel", scene=world),
                                      comp("AudioLauncher", onBuild=sound("MenuSounds", "click"))],
                               oid=f"Play{world}Button"), f"world_{world.lower()}", ui, rect, 0.86)
        plays[world] = ui(f"Play{world}", rect((0.5, 0), pivot=(0.5, 0), size=(190, 190), pos=(0, 24)),
                          [comp("Animator", controller=ctrl["play"])], [btn])

    arrows = []
    for side, anchor, x, method, glyph in (("Left", 0, 30, "TurnLeft", "<"), ("Right", 1, -30, "TurnRight", ">")):
        arrow = with_icon(button(f"Arrow{side}", rect((anchor, 0.5), pivot=(anchor, 0.5), size=(130, 160), pos=(x, 0)),
                                 "#ffb703", glyph, 96, extra=[comp("AudioLauncher", onBuild=sound("MenuSounds", "page"))]),
                          f"arrow_{side.lower()}", ui, rect)
        clicks(arrow)[:] = [call(menu, "MenuFoldUnfold", method, int=1),
                                             call(menu, "MenuFoldUnfold", method, int=0),
                                             call(arrow, "AudioLauncher", "BuildSound")]
        arrows.append(arrow)
    for world in plays:
        b = plays[world]["children"][0]
        clicks(b).append(call(b, "AudioLauncher", "BuildSound"))
    menu_ui = canvas("MenuUI", 10, children=arrows + list(plays.values()))
    scenes_menu_showcase.compose(ms, cam, book, list(plays.values()))

    menu["components"] = [comp("MenuFoldUnfold", levelsOrder=[0, 1, 3, 2], triggerFold="Fold", triggerUnfold="Unfold",
                               unfoldedState="Unfolded",
                               delay={"limitMin": 0, "limitMax": 5, "min": 0, "max": 0.2},
                               forestItems=[ref(pages["Forest"]), ref(plays["Forest"])],
                               underwaterItems=[ref(pages["Underwater"]), ref(plays["Underwater"])],
                               farmItems=[ref(pages["Farm"]), ref(plays["Farm"])],
                               candyItems=[ref(pages["Candy"]), ref(plays["Candy"])])]
    objects = [cam, light, touch, events, curtain, palette, table, book] + list(pages.values()) + confetti + \
        [menu, menu_ui]
    objects += scenes_players.menu_cheer(confetti, arrows, IDS.make)
    answer_taps(objects, sound("MenuSounds", "click"), sound("MenuSounds", "not_now"))
    scenes_ui_shell.menu(sys.modules[__name__], objects)
    objects.append(scenes_music.menu_music(obj, comp))
    write_json("scenes/Menu.json", {"objects": objects})


# ---------------------------------------------------------------------------------------------------
# Levels

BASE = "White"
DEFAULT_COLOR = "Red"  # the colour selected when a level opens
PRIMARY_RULES = [("Orange", "Red", "Yellow"), ("Purple", "Red", "Blue"), ("Green", "Yellow", "Blue")]
COLOR_HEX = {
    "White": "#ffffff", "Black": "#2b2d42", "Red": "#e63946", "Yellow": "#ffd60a", "Blue": "#1d7cf2",
    "Green": "#2dc653", "Orange": "#ff8c1a", "Purple": "#8e44ec", "Pink": "#ff8fc7", "Brown": "#8b5a2b",
    "SkyBlue": "#7cc8ff", "Navy": "#1a2a80", "Lilac": "#c8a2ff", "Cream": "#fff1b8", "Crimson": "#a4133c",
}


def colourable(name, thing, order, ctrl, tpl, spawner=None):
    root = obj(name, thing.pos, [0, thing.yaw, 0])
    f = dict(idActivation=order, startTrigger=anim_record(root, "Start"), endTrigger=anim_record(root, "Finish"),
             onTouchSounds=[0], onTouchEffect=[0], onTouchParticle=[0], offsetParticle=[0, 1, 0],
             onHit=anim_record(root, "Hit"))
    if spawner is not None:
        f.update(isSpawn=True, spawner=ref(spawner), idActivation=-1,
                 spawnTrigger=anim_record(root, "Spawn", delay=0, maxDelay=1))
    root["components"] = [
        comp("ObjectColor", **f),
        comp("Animator", controller=ctrl["object"]),
        comp("TouchCovfefe", effects=[{"movement": 1, "valueMax": [0.2, 0.2, 0.2], "time": 0.6, "movementQt": 2}],
             play=[sound("LevelSounds", "giggle")], particle=[tpl["Stars"]])]
    return scenes_models.place(sys.modules[__name__], root, thing)


def reaction_target(name, pos, yaw, shapes, collider, ctrl, tpl):
    root = obj(name, pos, [0, yaw, 0])
    root["components"] = [
        comp("ReactionTouch", onTouchSounds=[0], onTouchEffect=[0], onTouchParticle=[0], onHit=anim_record(root, "Hit")),
        comp("Animator", controller=ctrl["object"]),
        comp("TouchCovfefe", effects=[{"movement": 1, "valueMax": [0.25, 0.25, 0.25], "time": 0.7, "movementQt": 3}],
             play=[sound("LevelSounds", "bounce")], particle=[tpl["Confetti"]]),
        collider]
    root["children"] = [shape(n, prim, lit(c), p, r, s) for n, prim, p, r, s, c in shapes]
    return root


def stop_pose(target, toward, distance, height):
    """A camera place `distance` from `target`, on the side of `toward`, raised by `height`."""
    dx, dz = toward[0] - target[0], toward[2] - target[2]
    n = math.hypot(dx, dz) or 1.0
    pos = [target[0] + dx / n * distance, target[1] + height, target[2] + dz / n * distance]
    return pos, camera_look(pos, target)


def palette(extra, rules):
    names = ["White", "Black", "Red", "Yellow", "Blue", "Green", "Orange", "Purple"] + extra
    enum = [{"color": hexrgba(COLOR_HEX[n]), "name": n} for n in names]
    authored = PRIMARY_RULES + rules
    result = [{"iresult": r, "iprimary": a, "isecondary": b}
              for r, a, b in authored + every_pair_rules(names, COLOR_HEX, authored, BASE)]
    neighbours = {
        "White": ["Yellow", "Pink", "SkyBlue", "Cream", "Lilac"], "Black": ["Navy", "Brown", "Purple"],
        "Red": ["Crimson", "Pink", "Orange"], "Yellow": ["Orange", "Cream", "Green"],
        "Blue": ["SkyBlue", "Navy", "Purple"], "Green": ["Yellow", "Blue"], "Orange": ["Red", "Yellow"],
        "Purple": ["Lilac", "Pink", "Blue"], "Pink": ["Lilac", "Red"], "Brown": ["Orange", "Black"],
        "SkyBlue": ["Blue", "White"], "Navy": ["Blue", "Purple"], "Lilac": ["Purple", "Pink"],
        "Cream": ["Yellow", "White"], "Crimson": ["Red", "Purple"]}
    variations = []
    for n in names:
        v = [c for c in neighbours[n] if c in names and c != BASE][:2]  # a copy never looks unpainted
        variations.append({"main": n, "variants": v or [n]})
    return names, enum, result, variations


def level_ui(world, names, ctrl, tpl, accent):
    """PaletteUI (colour buttons, mixing panel, finish), FinalUI (modes, shutter, gallery) and HomeUI."""
    n = len(names)
    step, size = 78, 66
    width = step * n + 24
    buttons = []
    for i, name in enumerate(names):
        x = -width / 2 + 12 + step * i + step / 2
        b = button(f"Color{name}", rect((0.5, 0.5), size=(size, size), pos=(x, 0)), COLOR_HEX[name], border="#ffffff",
                   oid=f"Color{name}")
        b["components"] += [comp("Animator", controller=ctrl["button"]),
                            comp("ColorButton", colorToUse=name, defaultButton=(name == DEFAULT_COLOR),
                                 image="#" + b["children"][0]["id"],
                                 onClick=anim_record(b, "Select"), onDeselect=anim_record(b, "Deselect")),
                            comp("AudioLauncher", onBuild=sound("LevelSounds", "click"))]
        clicks(b)[:] = [call(b, "AudioLauncher", "BuildSound")]
        buttons.append(b)
    bar = ui("ColorBar", rect((0.5, 0), pivot=(0.5, 0), size=(width, 96), pos=(0, 14)),
             [comp("Image", color=hexrgba("#ffffff", 0.85), raycastTarget=True),
              comp("WrappingBar", cell=size, spacing=step - size, padding=12)], buttons)

    # Mixing panel: recipes of the palette, shown on demand (it pauses scene touches while open).
    def swatch(nm, x):
        return ui(nm, rect((0.5, 0.5), size=(70, 70), pos=(x, 0)), [comp("Image", color=[1, 1, 1, 1], raycastTarget=False)])
    row = ui("Mixture", rect((0.5, 1), pivot=(0.5, 1), size=(440, 90)), [], [
        swatch("First", -160), label("Plus", "+", 54, "#3d405b", rect((0.5, 0.5), size=(60, 70), pos=(-80, 0))),
        swatch("Second", 0), label("Equals", "=", 54, "#3d405b", rect((0.5, 0.5), size=(60, 70), pos=(80, 0))),
        swatch("Result", 160)])
    kids = {c["name"]: c for c in row["children"]}
    row["components"] += [comp("LayoutElement", preferredHeight=90, preferredWidth=440),
                          comp("Mixture", color1=ref(kids["First"]), color2=ref(kids["Second"]), result=ref(kids["Result"]))]
    close = with_icon(button("MixClose", rect((1, 1), pivot=(1, 1), size=(110, 110), pos=(55, 55)), "#e63946", "x", 40),
                      "close", ui, rect)
    pickable_result(kids["Result"], row, close, ui, rect, ref, call, comp)
    sheet = ui("Sheet", rect(**STRETCH), [
        comp("Image", color=hexrgba("#fffaf0", 0.97), raycastTarget=True),
        comp("VerticalLayoutGroup", padding={"left": 20, "right": 20, "top": 90, "bottom": 20}, childAlignment=1,
             spacing=14, childControlWidth=False, childControlHeight=False, childForceExpandWidth=False,
             childForceExpandHeight=False),
        comp("ColorMix", toCopy=ref(row), instances=3, random=False)],
        [row, picture("MixTitle", "mix", ui, rect((0.5, 1), pivot=(0.5, 1), size=(76, 76), pos=(0, -8))), close])
    kid = sheet["children"]
    kid[1]["components"].append(comp("LayoutElement", ignoreLayout=True))
    kid[2]["components"].append(comp("LayoutElement", ignoreLayout=True))
    # A tap anywhere outside the sheet closes the panel (it lies below the sheet, over the whole screen).
    clear = [0, 0, 0, 0]
    outside = ui("Outside", rect((0.5, 0.5), size=(8000, 8000)),
                 [comp("Image", color=clear, raycastTarget=True),
                  comp("Button", onClick=[], normalColor=clear, highlightedColor=clear, pressedColor=clear,
                       disabledColor=clear)])
    mixer = ui("Mixer", rect(**STRETCH), [], [outside, sheet])
    mix_panel = ui("MixPanel", rect((0.5, 1), pivot=(0.5, 0), size=(500, 420), pos=(0, 16)),
                   [comp("Animator", controller=ctrl["mixer"]), comp("TouchRows", list=ref(sheet), rowHeight=90)],
                   [mixer])
    for closer in (close, outside):
        closer["components"] += [comp("AnimationLauncher", toTrigger=anim_record(mix_panel, "Hide"))]
        clicks(closer)[:] = [call(closer, "AnimationLauncher", "StartAnimation")]
    mix_btn = with_icon(button("MixButton", rect((0, 0), pivot=(0, 0), size=(120, 120), pos=(24, 14)), "#9b5de5", "Mix",
                               34, extra=[comp("AnimationLauncher", toTrigger=anim_record(mix_panel, "Show"))]),
                        "mix", ui, rect)
    clicks(mix_btn)[:] = [call(mix_btn, "AnimationLauncher", "StartAnimation")]
    finish = with_icon(button("Finish", rect((1, 0), pivot=(1, 0), size=(130, 130), pos=(-24, 14)), "#2dc653", "OK", 48,
                              extra=[comp("PaintEnd", minPaintTime=1.0), comp("AudioLauncher", onBuild=sound("LevelSounds", "finish"))]),
                       "tick", ui, rect)
    # The mixing panel belongs to the object being painted: it closes with it.
    clicks(finish)[:] = [call(finish, "PaintEnd", "SwitchToCamera"),
                                          call(finish, "AudioLauncher", "BuildSound"),
                                          call(close, "AnimationLauncher", "StartAnimation")]
    bar["children"].append(mix_panel)
    panel = ui("Panel", rect(**STRETCH), [], [bar, mix_btn, finish])
    palette_ui = canvas("PaletteUI", 10, [comp("Animator", controller=ctrl["panel"])], [panel])

    # Final view.
    modes = []
    for i, (nm, action, color, text, icon) in enumerate([("Touch", 2, "#ffd166", "Touch", "hand"),
                                                        ("Throw", 3, "#ef476f", "Ball", "ball"),
                                                        ("Photo", 1, "#118ab2", "Photo", "camera"),
                                                        ("Gallery", 4, "#06d6a0", "Album", "album")]):
        b = with_icon(ButtonRepeatable(nm, rect((1, 0.5), pivot=(1, 0.5), size=(130, 130), pos=(-24, 210 - i * 140)),
                                       color, text), icon, ui, rect)
        b["components"] += [comp("Animator", controller=ctrl["button"]),
                            comp("ReactionButton", defaultButton=(nm == "Touch"), action=action,
                                 onClick=anim_record(b, "Select"), onDeselect=anim_record(b, "Deselect"))]
        modes.append(b)
    buttons_panel = ui("Panel", rect(**STRETCH), [], modes)
    shutter = with_icon(button("Shutter", rect((0.5, 0), pivot=(0.5, 0), size=(150, 150), pos=(0, 24)), "#ef233c", "Snap",
                               36), "camera", ui, rect)
    photo = ui("PhotoControls", rect(**STRETCH), [], [
        shutter, ui("Viewfinder", rect((0.5, 0.5), size=(900, 520)), [comp("Image", color=hexrgba("#ffffff", 0.12),
                                                                          raycastTarget=False)])], active=False)
    raw = ui("Photo", rect((0.5, 0.5), size=(720, 405), pos=(0, 70)), [comp("RawImage", color=[1, 1, 1, 1], raycastTarget=False)])
    prev = with_icon(button("GalleryPrev", rect((0, 0), pivot=(0, 0), size=(110, 110), pos=(40, 24)), "#ffb703", "<", 60),
                     "arrow_left", ui, rect)
    nxt = with_icon(button("GalleryNext", rect((1, 0), pivot=(1, 0), size=(110, 110), pos=(-40, 24)), "#ffb703", ">", 60),
                    "arrow_right", ui, rect)
    delete = with_icon(button("GalleryDelete", rect((0.5, 0), pivot=(0.5, 0), size=(110, 110), pos=(0, 24)), "#e63946",
                              "Bin", 36), "bin", ui, rect)
    undo = with_icon(button("GalleryUndo", rect((0.5, 0), pivot=(0.5, 0), size=(110, 110), pos=(175, 24)), "#8e44ec",
                            "Undo", 36), "undo", ui, rect)
    undo["active"] = False
    gallery = ui("GalleryPanel", rect((0.5, 0.5), size=(820, 580), pos=(-40, 0)),
                 [comp("Image", color=hexrgba("#3d405b", 0.95), raycastTarget=True)], [raw, prev, nxt, delete, undo],
                 active=False)
    flash, flyer = photo_flight(ui, rect, comp)
    final_ui = canvas("FinalUI", 10, [comp("Animator", controller=ctrl["panel"])],
                      [buttons_panel, photo, flyer, flash, gallery])  # the album, once opened, covers a flight
    gallery_btn = modes[3]
    final_ui["components"] += [
        comp("Galerie", galerie_access=ref(gallery_btn), BT_next=ref(nxt), BT_prev=ref(prev), rawImage=ref(raw),
             GO_galerie=ref(gallery), BT_undo=ref(undo)),
        comp("ScreenShoot_overview", useMainCamera=True, galerie=ref(final_ui), flash=ref(final_ui)),
        comp("PhotoFlash", flash=ref(flash), flyer=ref(flyer), target=ref(gallery_btn))]
    # A swipe over the open album turns its photos (the camera behind leaves drags that start on UI alone).
    gallery["components"].append(comp("AlbumSwipe", galerie=ref(final_ui), photo=ref(raw)))
    clicks(shutter)[:] = [call(final_ui, "ScreenShoot_overview", "CharacterPicture")]
    # The gallery sits outside its viewer (so leaving the viewer does not reset the mode), so opening the
    # viewer does not enable it: the Gallery button refreshes the shown photo itself.
    clicks(gallery_btn).append(call(final_ui, "Galerie", "UpdateTexture", int=-1))
    clicks(prev)[:] = [call(final_ui, "Galerie", "Prev")]
    clicks(nxt)[:] = [call(final_ui, "Galerie", "Next")]
    # A photo goes only after the bin is held for a second (its fill rises meanwhile), and can come back
    # until the album is closed.
    hold_to_delete(delete, undo, final_ui, ui, rect, ref, call, comp, clicks, sound("LevelSounds", "pop"),
                   sound("LevelSounds", "not_now"))

    home = with_icon(button("HomeButton", rect((0, 1), pivot=(0, 1), size=(110, 110), pos=(20, -20)), accent, "Home", 26,
                            extra=[comp("ButtonHome", scene="Menu")]), "home", ui, rect)
    clicks(home)[:] = [call(home, "ButtonHome", "LaunchScene")]
    home_ui = canvas("HomeUI", 20, children=[home])
    return palette_ui, final_ui, photo, gallery, home_ui


def ButtonRepeatable(name, rt, color, text):
    b = button(name, rt, color, text, 34)
    for i, c in enumerate(b["components"]):
        if c["type"] == "Button":
            b["components"][i] = comp("ButtonRepeatable", onClick=[])
    return b


def level(world, desc, ctrl, tpl):
    global IDS
    IDS = Ids()
    gy = desc["ground_y"]
    centre = [0, gy + 1.2, 1.5]
    start_pos = [0, gy + 9, -15]
    cam, light, touch, events = common_systems(start_pos, centre, desc["sky"], camera_comps=[
        comp("CameraManned", distance=5, sensibility=1, speedTranslation=20, speedRotation=20)])
    # A tap on an object that is finished or waits its turn answers "not now" instead of nothing.
    touch["components"].append(comp("NotNowAnswer", notNow=sound("LevelSounds", "not_now")))
    # A tap on the ground, a stone or the sky sparkles with a soft note of the world's instrument.
    touch["components"].append(comp("TapSparkle", sparkle=tpl["Sparkle"], sound=sound("LevelSounds", "pop"),
                                    groundHeight=desc["ground_y"]))

    things = desc["things"]
    objs = [colourable(f"Object{i + 1}", t, i, ctrl, tpl) for i, t in enumerate(things)]
    copies = []
    for k, (src, pos, yaw) in enumerate(desc["copies"]):
        t = things[src]
        copies.append(colourable(f"Object{src + 1}Copy" + ("" if k == 0 else str(k + 1)), t.moved(pos, yaw), -1,
                                 ctrl, tpl, spawner=objs[src]))

    # Poses: the start, one stop per object (with a waypoint where the flight would cut through), the end.
    poses, order = [], 0
    poses.append(obj("Pose0", start_pos, camera_look(start_pos, centre),
                     comps=[comp("CinematicCamera", idOrder=0, transition=0)]))
    front = [0, gy + 2, -12]
    stop_rots = []
    for i, t in enumerate(things):
        pos, rot = stop_pose(t.pos, [t.pos[0] * 0.35, 0, front[2]], 5.0, 1.6)
        stop_rots.append(rot)
        if i > 0:
            prev = things[i - 1].pos
            mid = [(prev[0] + t.pos[0]) / 2, gy + 4.2, min(prev[2], t.pos[2]) - 6.5]
            order += 1
            poses.append(obj(f"Pose{i}b", mid, camera_look(mid, [(prev[0] + t.pos[0]) / 2, t.pos[1], t.pos[2]]),
                             comps=[comp("CinematicCamera", idOrder=order, isWaypoint=True, transition=1.2,
                                         curve=[[0, 0, 0, 1.4], [1, 1, 1.0, 1.0]])]))
        order += 1
        first = i == 0
        poses.append(obj(f"Pose{i + 1}", pos, rot, comps=[comp(
            "CinematicCamera", idOrder=order, transition=4.0 if first else 1.3,
            curve=[[0, 0, 0, 0], [1, 1, 0, 0]] if first else [[0, 0, 1.0, 1.0], [1, 1, 0, 0]])]))
    end_pos = [0, gy + 5.5, -9.5]
    order += 1
    poses.append(obj("PoseEnd", end_pos, camera_look(end_pos, centre),
                     comps=[comp("CinematicCamera", idOrder=order, transition=3.0, curve=[[0, 0, 0, 0], [1, 1, 0, 0]])]))
    for o, rot in zip(objs, stop_rots):
        o["components"].append(comp("Delimitor", up=35, down=20, left=55, right=55, globalRotation=rot))

    end_target = obj("EndTarget", centre, comps=[comp("Delimitor", around=True, up=40, down=10,
                                                      globalRotation=camera_look(end_pos, centre))])
    coordinator = obj("Coordinator", comps=[comp("Coordinator", targetEnd=ref(end_target),
                                                 OnStaticEnd=[anim_record(o, "Finish") for o in objs])])

    names, enum, result, variations = palette(desc["extra_colors"], desc["rules"])
    palette_ui, final_ui, photo, gallery, home_ui = level_ui(world, names, ctrl, tpl, desc["accent"])
    painter = obj("Painter", comps=[
        comp("Painter", bColor=BASE, enumeration=enum, result=result, variations=variations,
             OnShow=anim_record(palette_ui, "Show"), OnHide=anim_record(palette_ui, "Hide"),
             offsetParticle=[0, 0, -0.2], onPaintSound=[0], onPaintParticle=[0]),
        comp("TouchCovfefe", play=[sound("LevelSounds", "paint")], particle=[tpl["PaintSplash"]])])
    reactions = obj("Reactions", comps=[
        comp("Reactions", onShow=anim_record(final_ui, "Show"), onHide=anim_record(final_ui, "Hide"),
             viewer=ref(gallery), camera=ref(photo), ball=tpl["Ball"], ballOffset=[0, -1, 0],
             scaleBall={"limitMin": 0.5, "limitMax": 2, "min": 1, "max": 1.6})])

    rt = desc["reaction"]
    target = reaction_target(rt["name"], rt["pos"], rt.get("yaw", 0), rt["shapes"], rt["collider"], ctrl, tpl)
    ground = shape("Ground", "Cylinder", desc["ground_material"], [0, gy - 0.1, 2], scale=[30, 0.1, 30],
                   extra=desc.get("ground_extra"))
    shadows = []
    if desc.get("shadows"):
        for o, t in zip(objs + copies, things + [things[s] for s, _, _ in desc["copies"]]):
            shadows.append(shape(f"{o['name']}Shadow", "Cylinder", desc["shadow"], [t.pos[0], gy + 0.02, t.pos[2]],
                                 scale=[1.9, 0.005, 1.9],
                                 extra=[comp("ShadowFollow", axisLocked=2, target=ref(o),
                                             lockedPosition=[0, gy + 0.02, 0])]))
    keeper = obj("ColouringKeeper", comps=[comp("ColouringKeeper")])
    objects = [cam, light, touch, events, coordinator, end_target, keeper] + poses + [painter, reactions, ground] + \
        desc["decor"](ctrl, tpl, cam) + shadows + objs + copies + [target, palette_ui, final_ui, home_ui]
    answer_taps(objects, sound("LevelSounds", "click"), sound("LevelSounds", "not_now"))
    scenes_ui_shell.level(sys.modules[__name__], objects)
    objects.append(scenes_music.level_music(world, LEVEL_CLIPS, obj, comp))
    scenes_music.use_world_sounds(objects, world)
    write_json(f"scenes/{world}.json", {"objects": objects})
    return objects


def forest_world():
    return {
        "sky": "#a8dadc", "ground_y": 0.0, "ground_material": lit("#74c69d"), "shadow": lit("#40916c", "Unlit"),
        "shadows": True, "accent": "#2a9d8f",
        "extra_colors": ["Pink", "Brown"],
        "rules": [("Pink", "Red", "White"), ("Brown", "Red", "Black"), ("Brown", "Orange", "Black")],
        "reaction": {"name": "Bush", "pos": [-1.2, 0.45, -2.3], "collider": comp("SphereCollider", radius=0.8),
                     "shapes": [("Leaf1", "Sphere", [0, 0, 0], None, 1.0, "#52b788"),
                                ("Leaf2", "Sphere", [0.55, -0.1, 0.1], None, 0.75, "#40916c"),
                                ("Leaf3", "Sphere", [-0.55, -0.1, 0.1], None, 0.7, "#2d6a4f"),
                                ("Berry1", "Sphere", [0.1, 0.3, -0.45], None, 0.15, "#e63946"),
                                ("Berry2", "Sphere", [-0.3, 0.05, -0.45], None, 0.15, "#e63946")]}}


def underwater_world():
    gy = -5.0
    return {
        "sky": "#1e6091", "ground_y": gy, "accent": "#0077b6",
        "ground_material": lit("#f2d49b", "Unlit", "materials/textures/caustic_0.png", [6, 6]),
        "ground_extra": [comp("WaterEffect", fps=6, frames=[f"@materials/textures/caustic_{i}.png" for i in range(4)])],
        "extra_colors": ["SkyBlue", "Navy"],
        "rules": [("SkyBlue", "Blue", "White"), ("Navy", "Blue", "Black")],
        "reaction": {"name": "Clam", "pos": [-1.2, gy + 0.35, -2.6], "yaw": 20,
                     "collider": comp("BoxCollider", size=[1.6, 0.9, 1.4]),
                     "shapes": [("Lower", "Sphere", [0, -0.1, 0], None, [1.4, 0.35, 1.2], "#f4acb7"),
                                ("Upper", "Sphere", [0, 0.15, 0.15], [-25, 0, 0], [1.4, 0.35, 1.2], "#ffcad4"),
                                ("Pearl", "Sphere", [0, 0.1, -0.2], None, 0.35, "#ffffff")]}}


def candy_world():
    return {
        "sky": "#e2cfea", "ground_y": 0.0, "ground_material": lit("#ffafcc"), "accent": "#f15bb5",
        "extra_colors": ["Pink", "Lilac"],
        "rules": [("Pink", "Red", "White"), ("Lilac", "Purple", "White")],
        "reaction": {"name": "Donut", "pos": [-1.2, 0.3, -2.4], "collider": comp("BoxCollider", size=[1.4, 0.5, 1.4]),
                     "shapes": [("Ring", "Torus", [0, 0, 0], None, 1.6, "#d4a373"),
                                ("Icing", "Torus", [0, 0.1, 0], None, [1.55, 0.8, 1.55], "#ff70a6")]}}


def farm_world():
    return {
        "sky": "#8ecae6", "ground_y": 0.0, "ground_material": lit("#95d5b2"), "accent": "#e76f51",
        "extra_colors": ["Brown", "Cream"],
        "rules": [("Cream", "Yellow", "White"), ("Brown", "Orange", "Black"), ("Brown", "Red", "Green")],
        "reaction": {"name": "Haystack", "pos": [-1.2, 0.5, -2.4], "collider": comp("BoxCollider", size=[1.2, 1.0, 1.2]),
                     "shapes": [("Hay", "Cylinder", [0, 0, 0], None, [1.1, 0.5, 1.1], "#e9c46a"),
                                ("Top", "Sphere", [0, 0.45, 0], None, [1.1, 0.5, 1.1], "#f4d35e")]}}


def main():
    me = sys.modules[__name__]
    worlds = (("Forest", scenes_worlds.forest(me, forest_world())), ("Underwater", scenes_worlds.underwater(me, underwater_world())), ("Candy", scenes_worlds.candy(me, candy_world())),
              ("Farm", scenes_worlds.farm(me, farm_world())))
    for world, desc in worlds:  # before any file is written: a refused palette leaves the assets as they were
        names, _, result, variations = palette(desc["extra_colors"], desc["rules"])
        check_palette(world, names, BASE, DEFAULT_COLOR, result, variations)
        scenes_models.check_things(world, desc["things"])
    written.extend(make_icons.make_icons())
    make_base_materials()
    make_textures()
    ctrl = make_animations()
    tpl = make_templates()
    scenes_music.write_world_banks(write_json, [w for w, _ in worlds], LEVEL_CLIPS)
    scenes_players.write_assets(write_json)
    scenes_models.write_assets(sys.modules[__name__])
    make_boot(ctrl)
    make_menu(ctrl, tpl, dict(worlds))
    for world, desc in worlds:
        level(world, desc, ctrl, tpl)
    scenes_promotion.make_promotion(sys.modules[__name__])
    scenes_ui_shell.finish(sys.modules[__name__])
    print(f"wrote {len(written)} files under assets/")


if __name__ == "__main__":
    try:
        main()
    except (PaletteError, scenes_models.ModelError) as e:
        raise SystemExit(f"make_scenes: {e}")
