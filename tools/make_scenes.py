#!/usr/bin/env python3
"""Writes the game's scene data: the Boot, Menu and four level scenes, with their templates, animation
clips and controllers, materials, small textures and sound banks.

Run from the repository root: python3 tools/make_scenes.py. The output is committed; the script is the
place to edit a world (object layout, palettes, poses, UI) and keeps the files consistent with each other:
ids that scenes reference, palette names, the order of camera stops and of colourable objects.

Conventions the game code relies on (see game/*): colourable objects and reaction targets are scene
roots; each part has one renderer with the "Colouring" material and a simple collider beside it; one
camera stop per object in sequence order, then the final stop; the base colour is a palette name.

The builders every generator module shares (objects, components, UI nodes, clips, files) are in
scene_builders.py, imported as sb. Ids are unique per file: each scene or template starts its own
sb.Ids() and passes it to every function that adds objects to that file.
"""
import math

import make_icons
import scene_builders as sb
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

def make_base_materials():
    sb.write_json("materials/Colouring.json", {
        "type": "Material", "shader": "Colouring",
        "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}, {"name": "_FillColor", "value": [1, 1, 1, 1]},
                   {"name": "_FinalColor", "value": [1, 1, 1, 1]}],
        "vectors": [{"name": "_Touch", "value": [0, 0, 0, 0]}],
        "floats": [{"name": "_Fill", "value": 0}, {"name": "_Occlu", "value": 1}]})
    sb.write_json("materials/Particle.json", {"type": "Material", "shader": "Particle",
                                              "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}]})
    sb.write_json("materials/Sparkle.json", {"type": "Material", "shader": "Particle",
                                             "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}],
                                             "textures": [{"name": "_MainTex",
                                                           "texture": "@materials/textures/dot.png"}]})


def make_textures():
    def dot(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 15.5
        a = max(0.0, min(1.0, (1.0 - d) * 3.0))
        return (255, 255, 255, int(a * 255))
    sb.write_png("materials/textures/dot.png", 32, 32, dot)

    # Candy river: diagonal pink and white stripes (tiles both ways).
    def stripes(x, y):
        return (255, 255, 255, 255) if ((x + y) // 16) % 2 == 0 else (255, 120, 190, 255)
    sb.write_png("materials/textures/stripes.png", 64, 64, stripes)

    # Candy canes: red and white rings.
    def cane(x, y):
        return (255, 255, 255, 255) if (y // 8) % 2 == 0 else (230, 40, 60, 255)
    sb.write_png("materials/textures/cane.png", 16, 64, cane)

    # Caustics: bright wavy lines over white, four phases of one pattern (tinted by the sand material).
    for f in range(4):
        ph = f * math.pi / 2

        def caustic(x, y, ph=ph):
            u, v = x / 64.0 * 2 * math.pi, y / 64.0 * 2 * math.pi
            w = math.sin(u * 2 + math.sin(v * 2 + ph) * 1.5) + math.sin(v * 3 - math.cos(u + ph) * 1.2)
            k = max(0.0, 1.0 - abs(w) * 1.6)
            c = int(200 + 55 * k)
            return (c, c, min(255, c + 10), 255)
        sb.write_png(f"materials/textures/caustic_{f}.png", 64, 64, caustic)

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
    sb.write_png("materials/textures/sign_sheet.png", 64, 64, sheet)


def make_animations():
    """Every shared clip and controller; returns the controllers by use ("curtain", "panel", "object"...)."""
    c = {}
    screen_animations(c)
    book_animations(c)
    object_animations(c)
    return c


def alpha(keys):
    return sb.binding("", "CanvasGroup", "alpha", [keys], linear=True)


def active(path, keys):
    return sb.binding(path, "GameObject", "active", [keys])


def screen_animations(c):
    """The curtain, the boot loader, the panels and the selectable buttons."""
    # Curtain: a full-screen panel fading through its CanvasGroup.
    hidden = sb.clip("CurtainHidden", [alpha([(0, 0), (0.1, 0)])], 0.1)
    closing = sb.clip("CurtainClose", [alpha([(0, 0), (0.6, 1)])], 0.6)
    opening = sb.clip("CurtainOpen", [alpha([(0, 1), (0.6, 0)])], 0.6)
    c["curtain"] = sb.controller("Curtain", ["Close", "Open"],
                                 [("Hidden", hidden), ("Closing", closing), ("Opening", opening)], "Hidden",
                                 any_state=[sb.on("Close", "Closing"), sb.on("Open", "Opening")])
    # Boot loader: the logo fades in, then out.
    idle = sb.clip("LoaderIdle", [alpha([(0, 0), (0.1, 0)])], 0.1)
    fade_in = sb.clip("LoaderIn", [alpha([(0, 0), (0.6, 1)])], 0.6)
    fade_out = sb.clip("LoaderOut", [alpha([(0, 1), (0.8, 1), (2.0, 0)])], 2.0)
    c["loader"] = sb.controller("Loader", ["In", "Out"], [("Idle", idle), ("In", fade_in), ("Out", fade_out)],
                                "Idle", any_state=[sb.on("In", "In"), sb.on("Out", "Out")])

    # Panels: the "Panel" child is on while shown and pops in; hidden, it is off and takes no input.
    pop = lambda path: sb.binding(path, "Transform", "localScale",
                                  sb.vec_keys([(0, (0.6, 0.6, 1)), (0.15, (1.08, 1.08, 1)), (0.25, (1, 1, 1))]))
    for nm, child in (("Panel", "Panel"), ("Mixer", "Mixer")):
        shown = sb.clip(f"{nm}Show", [active(child, [(0, 1), (0.25, 1)]), pop(child)], 0.25)
        gone = sb.clip(f"{nm}Hide", [active(child, [(0, 0), (0.1, 0)])], 0.1)
        c[nm.lower()] = sb.controller(f"{nm}ShowHide", ["Show", "Hide"], [("Hidden", gone), ("Shown", shown)],
                                      "Hidden", any_state=[sb.on("Show", "Shown"), sb.on("Hide", "Hidden")])

    # Selectable buttons (colours, play modes): the selected one stands out.
    normal = sb.clip("ButtonNormal",
                     [sb.binding("", "Transform", "localScale", sb.vec_keys([(0, (1, 1, 1)), (0.1, (1, 1, 1))]))], 0.1)
    sel = sb.clip("ButtonSelected", [sb.binding("", "Transform", "localScale",
                                                sb.vec_keys([(0, (1, 1, 1)), (0.12, (1.3, 1.3, 1)),
                                                             (0.2, (1.2, 1.2, 1))]))], 0.2)
    c["button"] = sb.controller("ButtonSelect", ["Select", "Deselect"], [("Normal", normal), ("Selected", sel)],
                                "Normal", any_state=[sb.on("Select", "Selected"), sb.on("Deselect", "Normal")])


def book_animations(c):
    """The menu book's pages and their play buttons."""
    # Book pages and their play buttons: a page stands up from the book, or lies down and vanishes.
    rotx = lambda keys: sb.binding("", "Transform", "localEulerAngles", sb.vec_keys([(t, (a, 0, 0)) for t, a in keys]))
    scl = lambda keys: sb.binding("", "Transform", "localScale", sb.vec_keys([(t, (s, s, s)) for t, s in keys]),
                                  linear=True)
    folded = sb.clip("PageFolded", [rotx([(0, 90), (0.1, 90)]), scl([(0, 0.01), (0.1, 0.01)])], 0.1)
    fold = sb.clip("PageFold", [rotx([(0, 0), (0.45, 90)]), scl([(0, 1), (0.4, 1), (0.45, 0.01)])], 0.45)
    unfold = sb.clip("PageUnfold", [rotx([(0, 90), (0.35, -8), (0.5, 0)]), scl([(0, 0.01), (0.05, 1), (0.5, 1)])], 0.5)
    c["page"] = sb.controller("Page", ["Fold", "Unfold"],
                              [("Folded", folded), ("Folding", fold), ("Unfolded", unfold)], "Folded",
                              transitions=[sb.on("Fold", "Folding", "Unfolded"), sb.on("Fold", "Folded", "Folded"),
                                           sb.exit_to("Folding", "Folded")],
                              any_state=[sb.on("Unfold", "Unfolded", again=False)])
    bfolded = sb.clip("PlayFolded", [active("Button", [(0, 0), (0.1, 0)])], 0.1)
    bunfold = sb.clip("PlayUnfold", [active("Button", [(0, 1), (0.4, 1)]),
                                     sb.binding("Button", "Transform", "localScale",
                                                sb.vec_keys([(0, (0.2, 0.2, 1)), (0.3, (1.1, 1.1, 1)),
                                                          (0.4, (1, 1, 1))]))], 0.4)
    c["play"] = sb.controller("PlayButton", ["Fold", "Unfold"], [("Folded", bfolded), ("Unfolded", bunfold)],
                              "Folded", any_state=[sb.on("Fold", "Folded"), sb.on("Unfold", "Unfolded")])


def object_animations(c):
    """Colourable objects, reaction targets and decorations."""
    # Colourable objects and reaction targets: squash-and-stretch wobbles around scale 1.
    def wob(name, keys):
        return sb.clip(name, [sb.binding("", "Transform", "localScale", sb.vec_keys(keys))], keys[-1][0])
    still = wob("ObjectIdle", [(0, (1, 1, 1)), (0.1, (1, 1, 1))])
    start = wob("ObjectStart", [(0, (1, 1, 1)), (0.15, (1.12, 0.9, 1.12)), (0.3, (0.94, 1.1, 0.94)), (0.5, (1, 1, 1))])
    finish = wob("ObjectFinish", [(0, (1, 1, 1)), (0.15, (1.2, 0.8, 1.2)), (0.35, (0.9, 1.25, 0.9)),
                                  (0.55, (1.05, 0.95, 1.05)), (0.7, (1, 1, 1))])
    hit = wob("ObjectHit", [(0, (1, 1, 1)), (0.08, (1.25, 0.75, 1.25)), (0.25, (0.95, 1.1, 0.95)), (0.4, (1, 1, 1))])
    spawn = wob("ObjectSpawn", [(0, (0.6, 0.6, 0.6)), (0.25, (1.15, 1.15, 1.15)), (0.45, (1, 1, 1))])
    states = [("Idle", still), ("Start", start), ("Finish", finish), ("Hit", hit), ("Spawn", spawn)]
    c["object"] = sb.controller("ObjectWobble", ["Start", "Finish", "Hit", "Spawn"], states, "Idle",
                                transitions=[sb.exit_to(n, "Idle") for n, _ in states[1:]],
                                any_state=[sb.on(n, n) for n, _ in states[1:]])

    # Decorations: a slow sway (plants, trees) and a bob (clouds, bubbles of seaweed).
    sway = sb.clip("Sway", [sb.binding("", "Transform", "localEulerAngles",
                                       sb.vec_keys([(0, (0, 0, -4)), (1.5, (0, 0, 4)), (3, (0, 0, -4))]))], 3,
                   loop=True)
    c["sway"] = sb.controller("Sway", [], [("Sway", sway)], "Sway")


# ---------------------------------------------------------------------------------------------------
# Templates (particles, ball, audio pool) and sound banks

LEVEL_CLIPS = ["paint", "giggle", "boing", "finish", "click", "pop", "bounce", "whoosh", "not_now"]
MENU_CLIPS = ["pop", "page", "click", "not_now"]


def sound(bank, clip_name):
    names = LEVEL_CLIPS if bank == "LevelSounds" else MENU_CLIPS
    return {"play": {"item": f"@resources/sounds/{bank}", "trigger": clip_name, "index": names.index(clip_name)},
            "useRandomPitch": True, "slider": {"limitMin": -3, "limitMax": 3, "min": 0.9, "max": 1.15}}


def make_templates():
    sb.write_json("resources/AudioPool.json", {"object": {
        "name": "AudioPool", "components": [sb.comp("AudioSource", playOnAwake=False, spatialBlend=0, volume=1)]}})
    sb.write_json("resources/sounds/LevelSounds.json",
                  {"type": "ClipBank", "audioClips": [f"@sounds/{n}.wav" for n in LEVEL_CLIPS]})
    sb.write_json("resources/sounds/MenuSounds.json",
                  {"type": "ClipBank", "audioClips": scenes_music.menu_clips(MENU_CLIPS)})

    def burst(name, count, speed, size, life, color, gravity=0.0, extra=None, shape_type="Sphere", radius=0.1,
              material=sb.PARTICLE):
        ps = sb.comp("ParticleSystem", duration=0.6, loop=False, startLifetime=life, startSpeed=speed,
                     startSize=size, startColor=color, gravityModifier=gravity, simulationSpace="World",
                     maxParticles=200, playOnAwake=True, emissionEnabled=True, rateOverTime=0,
                     bursts=[{"time": 0, "count": count, "cycles": 1, "interval": 0.01}], shapeEnabled=True,
                     shapeType=shape_type, radius=radius)
        sb.write_json(f"templates/{name}.json", {"object": {
            "name": name, "components": [ps, sb.comp("ParticleSystemRenderer", material=material)] + (extra or [])}})
        return f"@templates/{name}"

    t = {}
    t["PaintSplash"] = burst("PaintSplash", 24, [1.5, 3.5], [0.08, 0.2], [0.4, 0.8], [1, 1, 1, 1], 0.6,
                             [sb.comp("ParticleColor", typeColor=1)])
    t["Stars"] = burst("Stars", 18, [1.0, 2.5], [0.12, 0.25], [0.5, 1.0], sb.hexrgba("#ffe14d"), -0.1,
                       material="@materials/Sparkle")
    t["Sparkle"] = burst("Sparkle", 16, [1.0, 2.0], [0.08, 0.18], [0.3, 0.6], sb.hexrgba("#fff6b0"), 0.0,
                         material="@materials/Sparkle")
    t["Puff"] = burst("Puff", 14, [0.6, 1.4], [0.25, 0.45], [0.4, 0.7], sb.hexrgba("#ffffff"), -0.2)
    t["Confetti"] = burst("Confetti", 40, [2.5, 5.0], [0.1, 0.2], [1.0, 1.6], sb.hexrgba("#ff7ad9"), 0.8,
                          shape_type="Cone", radius=0.3)

    # The ball of the final view's Throw mode.
    sb.write_json("templates/Ball.json", {"object": {
        "name": "Ball", "scale": [0.45, 0.45, 0.45],
        "components": sb.mesh("Sphere") + [
            sb.comp("MeshRenderer", sharedMaterials=[sb.lit("#ff5a5f")]),
            sb.comp("SphereCollider", radius=0.5, bounciness=0.6),
            sb.comp("Rigidbody", mass=0.2, useGravity=True, drag=0.05),
            # A whoosh as it leaves the hand, a bounce and a sparkle where it lands on something that does
            # not react, the boing and a puff on something that does.
            sb.comp("PushPaper", force=4, torque=1, onlyOnce=True, audioEffect=[0], particleEffect=[0],
                    ejectEffect=[2], plainEffect=[1], plainParticle=[1]),
            sb.comp("TouchCovfefe", play=[sound("LevelSounds", "boing"), sound("LevelSounds", "bounce"),
                                          sound("LevelSounds", "whoosh")], particle=[t["Puff"], t["Sparkle"]])],
        "children": [{"name": "Stripe", "scale": [1.04, 0.25, 1.04],
                      "components": sb.mesh("Sphere") + [sb.comp("MeshRenderer",
                                                                 sharedMaterials=[sb.lit("#ffffff")])]}]}})
    t["Ball"] = "@templates/Ball"
    return t


def common_systems(ids, cam_pos, cam_target, sky, fov=55, camera_comps=None):
    cam = sb.obj(ids, "Main Camera", cam_pos, sb.camera_look(cam_pos, cam_target), tag="MainCamera",
                 comps=[sb.comp("Camera", fieldOfView=fov, clearColor=sb.hexrgba(sky), nearClipPlane=0.1,
                                farClipPlane=200),
                        sb.comp("AudioListener"), sb.comp("CameraWidthFit", designAspect=round(sb.REF_W / sb.REF_H, 4))] +
                 (camera_comps or []))
    light = sb.obj(ids, "Directional Light", rot=[50, -30, 0],
                   comps=[sb.comp("Light", intensity=1.0, color=sb.hexrgba("#fff6e8"))])
    touch = sb.obj(ids, "TouchEventManager", comps=[sb.comp("TouchEventManager", range=16, bubbleTouch=True,
                                                            UIBlockRaycast=True, deadZone=20)])
    events = sb.obj(ids, "EventSystem", comps=[sb.comp("EventSystem")])
    return cam, light, touch, events


# ---------------------------------------------------------------------------------------------------
# Boot


def make_boot(ctrl):
    ids = sb.Ids()
    cam = sb.obj(ids, "Boot Camera", [0, 0, -10], comps=[sb.comp("Camera", clearColor=sb.hexrgba("#ffd166"))])
    logo = picture(ids, "Title", "mix", sb.rect((0.5, 0.5), size=(260, 260), pos=(0, 90)))
    sub = sb.ui(ids, "Subtitle", sb.rect((0.5, 0.5), size=(760, 150), pos=(0, -90)), children=[
        picture(ids, w, f"world_{w.lower()}", sb.rect((0.5, 0.5), size=(140, 140), pos=(-270 + 180 * i, 0)))
        for i, w in enumerate(("Forest", "Underwater", "Candy", "Farm"))])
    dots = [sb.ui(ids, f"Dot{i}", sb.rect((0.5, 0.5), size=(46, 46), pos=(-150 + i * 75, -230)),
                  [sb.comp("Image", color=sb.hexrgba(c), raycastTarget=False)])
            for i, c in enumerate(["#ef476f", "#ffd166", "#06d6a0", "#118ab2", "#9b5de5"])]
    back = sb.ui(ids, "Backdrop", sb.rect(**sb.STRETCH),
                 [sb.comp("Image", color=sb.hexrgba("#ff8fab"), raycastTarget=False)])
    loader = sb.canvas(ids, "Loader", 200, [
        sb.comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False),
        sb.comp("Animator", controller=ctrl["loader"]),
        sb.comp("LoadScene", sceneToLoad="Menu", loadOnAwake=True)],
                       [preload_icons(ids, make_icons.ICONS), back, logo, sub] + dots)
    sb.write_json("scenes/Boot.json", {"objects": [cam, loader]})


# ---------------------------------------------------------------------------------------------------
# Curtain (lives in the menu and survives every load after it)


def make_curtain(ids, ctrl):
    panel = sb.ui(ids, "CurtainPanel", sb.rect(**sb.STRETCH),
                  [sb.comp("Image", color=sb.hexrgba("#7b2cbf"), raycastTarget=True),
                   sb.comp("CanvasGroup", alpha=0, interactable=True, blocksRaycasts=True),
                   sb.comp("Animator", controller=ctrl["curtain"])],
                  [picture(ids, "Label", "mix", sb.rect((0.5, 0.5), size=(260, 260))),
                   sb.ui(ids, "Stripe", sb.rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 40)),
                      [sb.comp("Image", color=sb.hexrgba("#ffd166"), raycastTarget=False)])])
    curtain = sb.canvas(ids, "Curtain", 100, [
        sb.comp("Transition", delay=1.5, animationTimeLimit=3.0, quitGrace=1.5,
                inTrigger=sb.anim_record(panel, "Close"),
                outTrigger=sb.anim_record(panel, "Open"))], [panel])
    return curtain


# ---------------------------------------------------------------------------------------------------
# Menu: a pop-up book with one page per world

MENU_COLORS = ["#ef476f", "#ffd166", "#06d6a0", "#118ab2", "#9b5de5", "#ff924c"]


def page(ids, world, card_color, pieces, ctrl):
    card = sb.shape(ids, "Card", "Cube", sb.lit(card_color), [0, 1.6, 0.3], scale=[5.2, 3.2, 0.12])
    frame = sb.shape(ids, "Frame", "Cube", sb.lit("#ffffff"), [0, 1.6, 0.36], scale=[5.5, 3.5, 0.08])
    return sb.obj(ids, f"{world}Page", [0, 0.12, 0.9], comps=[sb.comp("Animator", controller=ctrl["page"])],
                  children=[frame, card] + pieces)


def make_menu(ctrl, tpl, worlds):
    ids = sb.Ids()
    cam, light, touch, events = common_systems(ids, [0, 3.6, -6.2], [0, 1.5, 0.8], "#ffe5ec", fov=52)
    curtain = make_curtain(ids, ctrl)
    pages, book = menu_book(ids, ctrl, worlds)
    # Wide and deep: a tall screen looks down on the book from high up and must not see past the table.
    table = sb.shape(ids, "Table", "Cube", sb.lit("#f4a261"), [0, -0.6, 4], scale=[60, 0.8, 50])
    confetti = [sb.shape(ids, f"Balloon{i}", "Sphere", sb.lit(c), p, scale=0.7,
                         extra=[sb.comp("Animator", controller=ctrl["sway"]), sb.comp("RandomTimeAnimation")])
                for i, (c, p) in enumerate([("#ef476f", [-5.2, 2.4, 3.5]), ("#118ab2", [5.3, 2.9, 3.8]),
                                            ("#ffd166", [-4.6, 3.6, 5.0]), ("#06d6a0", [4.7, 1.7, 2.6])])]

    menu = sb.obj(ids, "Menu")
    palette = sb.obj(ids, "MenuPalette", comps=[
        sb.comp("ColorsMenu", colors=[sb.hexrgba(c) for c in MENU_COLORS], onPaintSound=[0], onPaintParticle=[0]),
        sb.comp("TouchCovfefe", play=[sound("MenuSounds", "pop")], particle=[tpl["Sparkle"]])])
    plays = play_buttons(ids, ctrl)
    arrows = page_arrows(ids, menu)
    menu_ui = sb.canvas(ids, "MenuUI", 10, children=arrows + list(plays.values()))
    scenes_menu_showcase.compose(cam, book, list(plays.values()))

    menu["components"] = [sb.comp("MenuFoldUnfold", levelsOrder=[0, 1, 3, 2], triggerFold="Fold",
                                  triggerUnfold="Unfold",
                                  unfoldedState="Unfolded",
                                  delay={"limitMin": 0, "limitMax": 5, "min": 0, "max": 0.2},
                                  forestItems=[sb.ref(pages["Forest"]), sb.ref(plays["Forest"])],
                                  underwaterItems=[sb.ref(pages["Underwater"]), sb.ref(plays["Underwater"])],
                                  farmItems=[sb.ref(pages["Farm"]), sb.ref(plays["Farm"])],
                                  candyItems=[sb.ref(pages["Candy"]), sb.ref(plays["Candy"])])]
    objects = [cam, light, touch, events, curtain, palette, table, book] + list(pages.values()) + confetti + \
        [menu, menu_ui]
    objects += scenes_players.menu_cheer(ids, confetti, arrows)
    answer_taps(objects, sound("MenuSounds", "click"), sound("MenuSounds", "not_now"))
    scenes_ui_shell.menu(objects)
    objects.append(scenes_music.menu_music(ids))
    sb.write_json("scenes/Menu.json", {"objects": objects})


def menu_book(ids, ctrl, worlds):
    """The book and one page per world, each showing its own world's objects (scenes_menu_showcase) on
    its own card colour; returns the pages by world and the book."""
    cards = {"Forest": "#b7e4c7", "Underwater": "#90e0ef", "Farm": "#fcefb4", "Candy": "#ffc8dd"}
    forest, under, farm, candy = [page(ids, w, cards[w], scenes_menu_showcase.page_pieces(ids, worlds[w]), ctrl)
                                  for w in ("Forest", "Underwater", "Farm", "Candy")]
    pages = {"Forest": forest, "Underwater": under, "Farm": farm, "Candy": candy}
    book = sb.obj(ids, "Book", [0, 0, 0.8], children=[
        sb.shape(ids, "Cover", "Cube", sb.lit("#c1121f"), [0, -0.1, 0], scale=[7.6, 0.16, 4.4]),
        sb.shape(ids, "LeftSheets", "Cube", sb.lit("#fffaf0"), [-1.85, 0.03, 0], scale=[3.6, 0.12, 4.1]),
        sb.shape(ids, "RightSheets", "Cube", sb.lit("#fff8e7"), [1.85, 0.03, 0], scale=[3.6, 0.12, 4.1]),
        sb.shape(ids, "Spine", "Cylinder", sb.lit("#780000"), [0, -0.06, 0], [90, 0, 0], [0.22, 2.2, 0.22])])
    return pages, book


def play_buttons(ids, ctrl):
    """Each world's play button (its picture), unfolded with its page; by world."""
    plays = {}
    for i, (world, color) in enumerate([("Forest", "#2a9d8f"), ("Underwater", "#0077b6"),
                                        ("Candy", "#f15bb5"), ("Farm", "#e76f51")]):
        btn = with_icon(ids, sb.button(ids, "Button", sb.rect(**sb.STRETCH), color, f"Play {world}", 40,
                                       extra=[sb.comp("LoadLevel", scene=world),
                                              sb.comp("AudioLauncher", onBuild=sound("MenuSounds", "click"))],
                                       oid=f"Play{world}Button"), f"world_{world.lower()}", 0.86)
        plays[world] = sb.ui(ids, f"Play{world}", sb.rect((0.5, 0), pivot=(0.5, 0), size=(190, 190), pos=(0, 24)),
                             [sb.comp("Animator", controller=ctrl["play"])], [btn])
    for world in plays:
        b = plays[world]["children"][0]
        sb.clicks(b).append(sb.call(b, "AudioLauncher", "BuildSound"))
    return plays


def page_arrows(ids, menu):
    """The arrows that turn the book's pages."""
    arrows = []
    for side, anchor, x, method, glyph in (("Left", 0, 30, "TurnLeft", "<"), ("Right", 1, -30, "TurnRight", ">")):
        arrow = with_icon(ids,
                          sb.button(ids, f"Arrow{side}",
                                    sb.rect((anchor, 0.5), pivot=(anchor, 0.5), size=(130, 160), pos=(x, 0)),
                                    "#ffb703", glyph, 96,
                                    extra=[sb.comp("AudioLauncher", onBuild=sound("MenuSounds", "page"))]),
                          f"arrow_{side.lower()}")
        sb.clicks(arrow)[:] = [sb.call(menu, "MenuFoldUnfold", method, int=1),
                               sb.call(menu, "MenuFoldUnfold", method, int=0),
                               sb.call(arrow, "AudioLauncher", "BuildSound")]
        arrows.append(arrow)
    return arrows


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


def colourable(ids, name, thing, order, ctrl, tpl, spawner=None):
    root = sb.obj(ids, name, thing.pos, [0, thing.yaw, 0])
    f = dict(idActivation=order, startTrigger=sb.anim_record(root, "Start"), endTrigger=sb.anim_record(root, "Finish"),
             onTouchSounds=[0], onTouchEffect=[0], onTouchParticle=[0], offsetParticle=[0, 1, 0],
             onHit=sb.anim_record(root, "Hit"))
    if spawner is not None:
        f.update(isSpawn=True, spawner=sb.ref(spawner), idActivation=-1,
                 spawnTrigger=sb.anim_record(root, "Spawn", delay=0, maxDelay=1))
    root["components"] = [
        sb.comp("ObjectColor", **f),
        sb.comp("Animator", controller=ctrl["object"]),
        sb.comp("TouchCovfefe", effects=[{"movement": 1, "valueMax": [0.2, 0.2, 0.2], "time": 0.6, "movementQt": 2}],
                play=[sound("LevelSounds", "giggle")], particle=[tpl["Stars"]])]
    return scenes_models.place(ids, root, thing)


def reaction_target(ids, name, pos, yaw, shapes, collider, ctrl, tpl):
    root = sb.obj(ids, name, pos, [0, yaw, 0])
    root["components"] = [
        sb.comp("ReactionTouch", onTouchSounds=[0], onTouchEffect=[0], onTouchParticle=[0],
                onHit=sb.anim_record(root, "Hit")),
        sb.comp("Animator", controller=ctrl["object"]),
        sb.comp("TouchCovfefe", effects=[{"movement": 1, "valueMax": [0.25, 0.25, 0.25], "time": 0.7, "movementQt": 3}],
                play=[sound("LevelSounds", "bounce")], particle=[tpl["Confetti"]]),
        collider]
    root["children"] = [sb.shape(ids, n, prim, sb.lit(c), p, r, s) for n, prim, p, r, s, c in shapes]
    return root


def stop_pose(target, toward, distance, height):
    """A camera place `distance` from `target`, on the side of `toward`, raised by `height`."""
    dx, dz = toward[0] - target[0], toward[2] - target[2]
    n = math.hypot(dx, dz) or 1.0
    pos = [target[0] + dx / n * distance, target[1] + height, target[2] + dz / n * distance]
    return pos, sb.camera_look(pos, target)


def palette(extra, rules):
    names = ["White", "Black", "Red", "Yellow", "Blue", "Green", "Orange", "Purple"] + extra
    enum = [{"color": sb.hexrgba(COLOR_HEX[n]), "name": n} for n in names]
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


def level_ui(ids, world, names, ctrl, tpl, accent):
    """PaletteUI (colour buttons, mixing panel, finish), FinalUI (modes, shutter, gallery) and HomeUI."""
    palette_ui = palette_canvas(ids, names, ctrl)
    final_ui, photo, gallery = final_canvas(ids, ctrl)
    return palette_ui, final_ui, photo, gallery, home_canvas(ids, accent)


def colour_bar(ids, names, ctrl):
    """One selectable button per palette colour, in a bar that wraps on a narrow screen."""
    n = len(names)
    step, size = 78, 66
    width = step * n + 24
    buttons = []
    for i, name in enumerate(names):
        x = -width / 2 + 12 + step * i + step / 2
        b = sb.button(ids, f"Color{name}", sb.rect((0.5, 0.5), size=(size, size), pos=(x, 0)), COLOR_HEX[name],
                      border="#ffffff",
                      oid=f"Color{name}")
        b["components"] += [sb.comp("Animator", controller=ctrl["button"]),
                            sb.comp("ColorButton", colorToUse=name, defaultButton=(name == DEFAULT_COLOR),
                                    image="#" + b["children"][0]["id"],
                                    onClick=sb.anim_record(b, "Select"), onDeselect=sb.anim_record(b, "Deselect")),
                            sb.comp("AudioLauncher", onBuild=sound("LevelSounds", "click"))]
        sb.clicks(b)[:] = [sb.call(b, "AudioLauncher", "BuildSound")]
        buttons.append(b)
    bar = sb.ui(ids, "ColorBar", sb.rect((0.5, 0), pivot=(0.5, 0), size=(width, 96), pos=(0, 14)),
                [sb.comp("Image", color=sb.hexrgba("#ffffff", 0.85), raycastTarget=True),
                 sb.comp("WrappingBar", cell=size, spacing=step - size, padding=12)], buttons)
    return bar


def mixing_row(ids):
    """One recipe of the mixing panel: first + second = result, the result a button that takes it."""
    def swatch(nm, x):
        return sb.ui(ids, nm, sb.rect((0.5, 0.5), size=(70, 70), pos=(x, 0)),
                     [sb.comp("Image", color=[1, 1, 1, 1], raycastTarget=False)])
    row = sb.ui(ids, "Mixture", sb.rect((0.5, 1), pivot=(0.5, 1), size=(440, 90)), [], [
        swatch("First", -160),
        sb.label(ids, "Plus", "+", 54, "#3d405b", sb.rect((0.5, 0.5), size=(60, 70), pos=(-80, 0))),
        swatch("Second", 0),
        sb.label(ids, "Equals", "=", 54, "#3d405b", sb.rect((0.5, 0.5), size=(60, 70), pos=(80, 0))),
        swatch("Result", 160)])
    kids = {c["name"]: c for c in row["children"]}
    row["components"] += [sb.comp("LayoutElement", preferredHeight=90, preferredWidth=440),
                          sb.comp("Mixture", color1=sb.ref(kids["First"]), color2=sb.ref(kids["Second"]),
                                  result=sb.ref(kids["Result"]))]
    return row, kids


def mixing_panel(ids, ctrl):
    """Recipes of the palette, shown on demand (it pauses scene touches while open); returns the panel and
    its close button."""
    row, kids = mixing_row(ids)
    close = with_icon(ids,
                      sb.button(ids, "MixClose", sb.rect((1, 1), pivot=(1, 1), size=(110, 110), pos=(55, 55)),
                                "#e63946", "x", 40),
                      "close")
    pickable_result(ids, kids["Result"], row, close)
    sheet = sb.ui(ids, "Sheet", sb.rect(**sb.STRETCH), [
        sb.comp("Image", color=sb.hexrgba("#fffaf0", 0.97), raycastTarget=True),
        sb.comp("VerticalLayoutGroup", padding={"left": 20, "right": 20, "top": 90, "bottom": 20}, childAlignment=1,
                spacing=14, childControlWidth=False, childControlHeight=False, childForceExpandWidth=False,
                childForceExpandHeight=False),
        sb.comp("ColorMix", toCopy=sb.ref(row), instances=3, random=False)],
                  [row, picture(ids, "MixTitle", "mix", sb.rect((0.5, 1), pivot=(0.5, 1), size=(76, 76), pos=(0, -8))),
                   close])
    kid = sheet["children"]
    kid[1]["components"].append(sb.comp("LayoutElement", ignoreLayout=True))
    kid[2]["components"].append(sb.comp("LayoutElement", ignoreLayout=True))
    # A tap anywhere outside the sheet closes the panel (it lies below the sheet, over the whole screen).
    clear = [0, 0, 0, 0]
    outside = sb.ui(ids, "Outside", sb.rect((0.5, 0.5), size=(8000, 8000)),
                    [sb.comp("Image", color=clear, raycastTarget=True),
                     sb.comp("Button", onClick=[], normalColor=clear, highlightedColor=clear, pressedColor=clear,
                          disabledColor=clear)])
    mixer = sb.ui(ids, "Mixer", sb.rect(**sb.STRETCH), [], [outside, sheet])
    mix_panel = sb.ui(ids, "MixPanel", sb.rect((0.5, 1), pivot=(0.5, 0), size=(500, 420), pos=(0, 16)),
                      [sb.comp("Animator", controller=ctrl["mixer"]),
                       sb.comp("TouchRows", list=sb.ref(sheet), rowHeight=90)],
                      [mixer])
    for closer in (close, outside):
        closer["components"] += [sb.comp("AnimationLauncher", toTrigger=sb.anim_record(mix_panel, "Hide"))]
        sb.clicks(closer)[:] = [sb.call(closer, "AnimationLauncher", "StartAnimation")]
    return mix_panel, close


def palette_canvas(ids, names, ctrl):
    """PaletteUI: the colour bar, the mixing panel and its button, and the finish button."""
    bar = colour_bar(ids, names, ctrl)
    mix_panel, close = mixing_panel(ids, ctrl)
    mix_btn = with_icon(ids,
                        sb.button(ids, "MixButton", sb.rect((0, 0), pivot=(0, 0), size=(120, 120), pos=(24, 14)),
                                  "#9b5de5", "Mix",
                                  34,
                                  extra=[sb.comp("AnimationLauncher",
                                                      toTrigger=sb.anim_record(mix_panel, "Show"))]),
                        "mix")
    sb.clicks(mix_btn)[:] = [sb.call(mix_btn, "AnimationLauncher", "StartAnimation")]
    finish = with_icon(ids,
                       sb.button(ids, "Finish", sb.rect((1, 0), pivot=(1, 0), size=(130, 130), pos=(-24, 14)),
                                 "#2dc653", "OK", 48,
                                 extra=[sb.comp("PaintEnd", minPaintTime=1.0),
                                             sb.comp("AudioLauncher", onBuild=sound("LevelSounds", "finish"))]),
                       "tick")
    # The mixing panel belongs to the object being painted: it closes with it.
    sb.clicks(finish)[:] = [sb.call(finish, "PaintEnd", "SwitchToCamera"),
                            sb.call(finish, "AudioLauncher", "BuildSound"),
                            sb.call(close, "AnimationLauncher", "StartAnimation")]
    bar["children"].append(mix_panel)
    panel = sb.ui(ids, "Panel", sb.rect(**sb.STRETCH), [], [bar, mix_btn, finish])
    return sb.canvas(ids, "PaletteUI", 10, [sb.comp("Animator", controller=ctrl["panel"])], [panel])


def mode_buttons(ids, ctrl):
    """The final view's modes: touch, throw the ball, take a photo, open the album."""
    modes = []
    for i, (nm, action, color, text, icon) in enumerate([("Touch", 2, "#ffd166", "Touch", "hand"),
                                                         ("Throw", 3, "#ef476f", "Ball", "ball"),
                                                         ("Photo", 1, "#118ab2", "Photo", "camera"),
                                                         ("Gallery", 4, "#06d6a0", "Album", "album")]):
        b = with_icon(ids,
                      ButtonRepeatable(ids, nm,
                                       sb.rect((1, 0.5), pivot=(1, 0.5), size=(130, 130), pos=(-24, 210 - i * 140)),
                                       color, text), icon)
        b["components"] += [sb.comp("Animator", controller=ctrl["button"]),
                            sb.comp("ReactionButton", defaultButton=(nm == "Touch"), action=action,
                                    onClick=sb.anim_record(b, "Select"), onDeselect=sb.anim_record(b, "Deselect"))]
        modes.append(b)
    return modes


def final_canvas(ids, ctrl):
    """FinalUI: the modes, the photo controls and the album; returns it with the photo controls and album."""
    modes = mode_buttons(ids, ctrl)
    buttons_panel = sb.ui(ids, "Panel", sb.rect(**sb.STRETCH), [], modes)
    shutter = with_icon(ids,
                        sb.button(ids, "Shutter", sb.rect((0.5, 0), pivot=(0.5, 0), size=(150, 150), pos=(0, 24)),
                                  "#ef233c", "Snap",
                                  36), "camera")
    photo = sb.ui(ids, "PhotoControls", sb.rect(**sb.STRETCH), [], [
        shutter,
        sb.ui(ids, "Viewfinder", sb.rect((0.5, 0.5), size=(900, 520)),
              [sb.comp("Image", color=sb.hexrgba("#ffffff", 0.12),
                       raycastTarget=False)])],
                  active=False)
    gallery = album_panel(ids)
    raw, prev, nxt, delete, undo = gallery["children"]
    flash, flyer = photo_flight(ids)
    final_ui = sb.canvas(ids, "FinalUI", 10, [sb.comp("Animator", controller=ctrl["panel"])],
                         [buttons_panel, photo, flyer, flash, gallery])  # the album, once opened, covers a flight
    gallery_btn = modes[3]
    final_ui["components"] += [
        sb.comp("Galerie", galerie_access=sb.ref(gallery_btn), BT_next=sb.ref(nxt), BT_prev=sb.ref(prev),
                rawImage=sb.ref(raw),
                GO_galerie=sb.ref(gallery), BT_undo=sb.ref(undo)),
        sb.comp("ScreenShoot_overview", useMainCamera=True, galerie=sb.ref(final_ui), flash=sb.ref(final_ui)),
        sb.comp("PhotoFlash", flash=sb.ref(flash), flyer=sb.ref(flyer), target=sb.ref(gallery_btn))]
    sb.clicks(shutter)[:] = [sb.call(final_ui, "ScreenShoot_overview", "CharacterPicture")]
    wire_album(ids, final_ui, gallery, gallery_btn)
    return final_ui, photo, gallery


def album_panel(ids):
    """The album: the shown photo, the previous and next arrows, the bin and its undo (in that order)."""
    raw = sb.ui(ids, "Photo", sb.rect((0.5, 0.5), size=(720, 405), pos=(0, 70)),
                [sb.comp("RawImage", color=[1, 1, 1, 1], raycastTarget=False)])
    prev = with_icon(ids,
                     sb.button(ids, "GalleryPrev", sb.rect((0, 0), pivot=(0, 0), size=(110, 110), pos=(40, 24)),
                               "#ffb703", "<", 60),
                     "arrow_left")
    nxt = with_icon(ids,
                    sb.button(ids, "GalleryNext", sb.rect((1, 0), pivot=(1, 0), size=(110, 110), pos=(-40, 24)),
                              "#ffb703", ">", 60),
                    "arrow_right")
    delete = with_icon(ids,
                       sb.button(ids, "GalleryDelete", sb.rect((0.5, 0), pivot=(0.5, 0), size=(110, 110), pos=(0, 24)),
                                 "#e63946",
                                 "Bin", 36), "bin")
    undo = with_icon(ids,
                     sb.button(ids, "GalleryUndo", sb.rect((0.5, 0), pivot=(0.5, 0), size=(110, 110), pos=(175, 24)),
                               "#8e44ec",
                               "Undo", 36), "undo")
    undo["active"] = False
    gallery = sb.ui(ids, "GalleryPanel", sb.rect((0.5, 0.5), size=(820, 580), pos=(-40, 0)),
                    [sb.comp("Image", color=sb.hexrgba("#3d405b", 0.95), raycastTarget=True)],
                    [raw, prev, nxt, delete, undo],
                    active=False)
    return gallery


def wire_album(ids, final_ui, gallery, gallery_btn):
    """The album's swipes, arrows and bin, all handled by FinalUI's Galerie."""
    raw, prev, nxt, delete, undo = gallery["children"]
    # A swipe over the open album turns its photos (the camera behind leaves drags that start on UI alone).
    gallery["components"].append(sb.comp("AlbumSwipe", galerie=sb.ref(final_ui), photo=sb.ref(raw)))
    # The gallery sits outside its viewer (so leaving the viewer does not reset the mode), so opening the
    # viewer does not enable it: the Gallery button refreshes the shown photo itself.
    sb.clicks(gallery_btn).append(sb.call(final_ui, "Galerie", "UpdateTexture", int=-1))
    sb.clicks(prev)[:] = [sb.call(final_ui, "Galerie", "Prev")]
    sb.clicks(nxt)[:] = [sb.call(final_ui, "Galerie", "Next")]
    # A photo goes only after the bin is held for a second (its fill rises meanwhile), and can come back
    # until the album is closed.
    hold_to_delete(ids, delete, undo, final_ui, sound("LevelSounds", "pop"),
                   sound("LevelSounds", "not_now"))


def home_canvas(ids, accent):
    """HomeUI: the button back to the menu."""
    home = with_icon(ids,
                     sb.button(ids, "HomeButton", sb.rect((0, 1), pivot=(0, 1), size=(110, 110), pos=(20, -20)), accent,
                               "Home", 26,
                               extra=[sb.comp("ButtonHome", scene="Menu")]), "home")
    sb.clicks(home)[:] = [sb.call(home, "ButtonHome", "LaunchScene")]
    return sb.canvas(ids, "HomeUI", 20, children=[home])


def ButtonRepeatable(ids, name, rt, color, text):
    b = sb.button(ids, name, rt, color, text, 34)
    for i, c in enumerate(b["components"]):
        if c["type"] == "Button":
            b["components"][i] = sb.comp("ButtonRepeatable", onClick=[])
    return b


def level(world, desc, ctrl, tpl):
    ids = sb.Ids()
    gy = desc["ground_y"]
    centre = [0, gy + 1.2, 1.5]
    start_pos, end_pos = [0, gy + 9, -15], [0, gy + 5.5, -9.5]
    cam, light, touch, events = level_systems(ids, desc, tpl, start_pos, centre)
    objs, copies = colourables(ids, desc, ctrl, tpl)
    poses, stop_rots = camera_poses(ids, desc, start_pos, centre, end_pos)
    for o, rot in zip(objs, stop_rots):
        o["components"].append(sb.comp("Delimitor", up=35, down=20, left=55, right=55, globalRotation=rot))

    end_target = sb.obj(ids, "EndTarget", centre, comps=[sb.comp("Delimitor", around=True, up=40, down=10,
                                                                 globalRotation=sb.camera_look(end_pos, centre))])
    coordinator = sb.obj(ids, "Coordinator", comps=[sb.comp("Coordinator", targetEnd=sb.ref(end_target),
                                                            OnStaticEnd=[sb.anim_record(o, "Finish") for o in objs])])

    names, enum, result, variations = palette(desc["extra_colors"], desc["rules"])
    palette_ui, final_ui, photo, gallery, home_ui = level_ui(ids, world, names, ctrl, tpl, desc["accent"])
    painter = sb.obj(ids, "Painter", comps=[
        sb.comp("Painter", bColor=BASE, enumeration=enum, result=result, variations=variations,
                OnShow=sb.anim_record(palette_ui, "Show"), OnHide=sb.anim_record(palette_ui, "Hide"),
                offsetParticle=[0, 0, -0.2], onPaintSound=[0], onPaintParticle=[0]),
        sb.comp("TouchCovfefe", play=[sound("LevelSounds", "paint")], particle=[tpl["PaintSplash"]])])
    reactions = sb.obj(ids, "Reactions", comps=[
        sb.comp("Reactions", onShow=sb.anim_record(final_ui, "Show"), onHide=sb.anim_record(final_ui, "Hide"),
                viewer=sb.ref(gallery), camera=sb.ref(photo), ball=tpl["Ball"], ballOffset=[0, -1, 0],
                scaleBall={"limitMin": 0.5, "limitMax": 2, "min": 1, "max": 1.6})])

    rt = desc["reaction"]
    target = reaction_target(ids, rt["name"], rt["pos"], rt.get("yaw", 0), rt["shapes"], rt["collider"], ctrl, tpl)
    ground, shadows = ground_and_shadows(ids, desc, objs, copies)
    keeper = sb.obj(ids, "ColouringKeeper", comps=[sb.comp("ColouringKeeper")])
    objects = [cam, light, touch, events, coordinator, end_target, keeper] + poses + [painter, reactions, ground] + \
        desc["decor"](ids, ctrl, tpl, cam) + shadows + objs + copies + [target, palette_ui, final_ui, home_ui]
    answer_taps(objects, sound("LevelSounds", "click"), sound("LevelSounds", "not_now"))
    scenes_ui_shell.level(objects)
    objects.append(scenes_music.level_music(ids, world, LEVEL_CLIPS))
    scenes_music.use_world_sounds(objects, world)
    sb.write_json(f"scenes/{world}.json", {"objects": objects})
    return objects


def level_systems(ids, desc, tpl, start_pos, centre):
    """The level's camera (flown by hand between stops), light, touch handling and event system."""
    cam, light, touch, events = common_systems(ids, start_pos, centre, desc["sky"], camera_comps=[
        sb.comp("CameraManned", distance=5, sensibility=1, speedTranslation=20, speedRotation=20)])
    # A tap on an object that is finished or waits its turn answers "not now" instead of nothing.
    touch["components"].append(sb.comp("NotNowAnswer", notNow=sound("LevelSounds", "not_now")))
    # A tap on the ground, a stone or the sky sparkles with a soft note of the world's instrument.
    touch["components"].append(sb.comp("TapSparkle", sparkle=tpl["Sparkle"], sound=sound("LevelSounds", "pop"),
                                       groundHeight=desc["ground_y"]))
    return cam, light, touch, events


def colourables(ids, desc, ctrl, tpl):
    """The objects to colour, in colouring order, and their copies (spawned when their original is done)."""
    things = desc["things"]
    objs = [colourable(ids, f"Object{i + 1}", t, i, ctrl, tpl) for i, t in enumerate(things)]
    copies = []
    for k, (src, pos, yaw) in enumerate(desc["copies"]):
        t = things[src]
        copies.append(colourable(ids, f"Object{src + 1}Copy" + ("" if k == 0 else str(k + 1)), t.moved(pos, yaw), -1,
                                 ctrl, tpl, spawner=objs[src]))
    return objs, copies


def camera_poses(ids, desc, start_pos, centre, end_pos):
    """The camera's poses: the start, one stop per object (with a waypoint where the flight would cut
    through), the end; returns them with each object's stop rotation."""
    things, gy = desc["things"], desc["ground_y"]
    poses, order = [], 0
    poses.append(sb.obj(ids, "Pose0", start_pos, sb.camera_look(start_pos, centre),
                        comps=[sb.comp("CinematicCamera", idOrder=0, transition=0)]))
    front = [0, gy + 2, -12]
    stop_rots = []
    for i, t in enumerate(things):
        pos, rot = stop_pose(t.pos, [t.pos[0] * 0.35, 0, front[2]], 5.0, 1.6)
        stop_rots.append(rot)
        if i > 0:
            prev = things[i - 1].pos
            mid = [(prev[0] + t.pos[0]) / 2, gy + 4.2, min(prev[2], t.pos[2]) - 6.5]
            order += 1
            poses.append(sb.obj(ids, f"Pose{i}b", mid,
                                sb.camera_look(mid, [(prev[0] + t.pos[0]) / 2, t.pos[1], t.pos[2]]),
                                comps=[sb.comp("CinematicCamera", idOrder=order, isWaypoint=True, transition=1.2,
                                               curve=[[0, 0, 0, 1.4], [1, 1, 1.0, 1.0]])]))
        order += 1
        first = i == 0
        poses.append(sb.obj(ids, f"Pose{i + 1}", pos, rot, comps=[sb.comp(
            "CinematicCamera", idOrder=order, transition=4.0 if first else 1.3,
            curve=[[0, 0, 0, 0], [1, 1, 0, 0]] if first else [[0, 0, 1.0, 1.0], [1, 1, 0, 0]])]))
    order += 1
    poses.append(sb.obj(ids, "PoseEnd", end_pos, sb.camera_look(end_pos, centre),
                        comps=[sb.comp("CinematicCamera", idOrder=order, transition=3.0,
                                       curve=[[0, 0, 0, 0], [1, 1, 0, 0]])]))
    return poses, stop_rots


def ground_and_shadows(ids, desc, objs, copies):
    """The ground, and a flat shadow under each colourable object and copy where the world has them."""
    things, gy = desc["things"], desc["ground_y"]
    ground = sb.shape(ids, "Ground", "Cylinder", desc["ground_material"], [0, gy - 0.1, 2], scale=[30, 0.1, 30],
                      extra=desc.get("ground_extra"))
    shadows = []
    if desc.get("shadows"):
        for o, t in zip(objs + copies, things + [things[s] for s, _, _ in desc["copies"]]):
            shadows.append(sb.shape(ids, f"{o['name']}Shadow", "Cylinder", desc["shadow"],
                                    [t.pos[0], gy + 0.02, t.pos[2]],
                                    scale=[1.9, 0.005, 1.9],
                                    extra=[sb.comp("ShadowFollow", axisLocked=2, target=sb.ref(o),
                                                   lockedPosition=[0, gy + 0.02, 0])]))
    return ground, shadows


def forest_world():
    return {
        "sky": "#a8dadc", "ground_y": 0.0, "ground_material": sb.lit("#74c69d"), "shadow": sb.lit("#40916c", "Unlit"),
        "shadows": True, "accent": "#2a9d8f",
        "extra_colors": ["Pink", "Brown"],
        "rules": [("Pink", "Red", "White"), ("Brown", "Red", "Black"), ("Brown", "Orange", "Black")],
        "reaction": {"name": "Bush", "pos": [-1.2, 0.45, -2.3], "collider": sb.comp("SphereCollider", radius=0.8),
                     "shapes": [("Leaf1", "Sphere", [0, 0, 0], None, 1.0, "#52b788"),
                                ("Leaf2", "Sphere", [0.55, -0.1, 0.1], None, 0.75, "#40916c"),
                                ("Leaf3", "Sphere", [-0.55, -0.1, 0.1], None, 0.7, "#2d6a4f"),
                                ("Berry1", "Sphere", [0.1, 0.3, -0.45], None, 0.15, "#e63946"),
                                ("Berry2", "Sphere", [-0.3, 0.05, -0.45], None, 0.15, "#e63946")]}}


def underwater_world():
    gy = -5.0
    return {
        "sky": "#1e6091", "ground_y": gy, "accent": "#0077b6",
        "ground_material": sb.lit("#f2d49b", "Unlit", "materials/textures/caustic_0.png", [6, 6]),
        "ground_extra": [sb.comp("WaterEffect", fps=6,
                                 frames=[f"@materials/textures/caustic_{i}.png" for i in range(4)])],
        "extra_colors": ["SkyBlue", "Navy"],
        "rules": [("SkyBlue", "Blue", "White"), ("Navy", "Blue", "Black")],
        "reaction": {"name": "Clam", "pos": [-1.2, gy + 0.35, -2.6], "yaw": 20,
                     "collider": sb.comp("BoxCollider", size=[1.6, 0.9, 1.4]),
                     "shapes": [("Lower", "Sphere", [0, -0.1, 0], None, [1.4, 0.35, 1.2], "#f4acb7"),
                                ("Upper", "Sphere", [0, 0.15, 0.15], [-25, 0, 0], [1.4, 0.35, 1.2], "#ffcad4"),
                                ("Pearl", "Sphere", [0, 0.1, -0.2], None, 0.35, "#ffffff")]}}


def candy_world():
    return {
        "sky": "#e2cfea", "ground_y": 0.0, "ground_material": sb.lit("#ffafcc"), "accent": "#f15bb5",
        "extra_colors": ["Pink", "Lilac"],
        "rules": [("Pink", "Red", "White"), ("Lilac", "Purple", "White")],
        "reaction": {"name": "Donut", "pos": [-1.2, 0.3, -2.4],
                     "collider": sb.comp("BoxCollider", size=[1.4, 0.5, 1.4]),
                     "shapes": [("Ring", "Torus", [0, 0, 0], None, 1.6, "#d4a373"),
                                ("Icing", "Torus", [0, 0.1, 0], None, [1.55, 0.8, 1.55], "#ff70a6")]}}


def farm_world():
    return {
        "sky": "#8ecae6", "ground_y": 0.0, "ground_material": sb.lit("#95d5b2"), "accent": "#e76f51",
        "extra_colors": ["Brown", "Cream"],
        "rules": [("Cream", "Yellow", "White"), ("Brown", "Orange", "Black"), ("Brown", "Red", "Green")],
        "reaction": {"name": "Haystack", "pos": [-1.2, 0.5, -2.4],
                     "collider": sb.comp("BoxCollider", size=[1.2, 1.0, 1.2]),
                     "shapes": [("Hay", "Cylinder", [0, 0, 0], None, [1.1, 0.5, 1.1], "#e9c46a"),
                                ("Top", "Sphere", [0, 0.45, 0], None, [1.1, 0.5, 1.1], "#f4d35e")]}}


def main():
    worlds = (("Forest", scenes_worlds.forest(forest_world())),
              ("Underwater", scenes_worlds.underwater(underwater_world())),
              ("Candy", scenes_worlds.candy(candy_world())), ("Farm", scenes_worlds.farm(farm_world())))
    for world, desc in worlds:  # before any file is sb.written: a refused palette leaves the assets as they were
        names, _, result, variations = palette(desc["extra_colors"], desc["rules"])
        check_palette(world, names, BASE, DEFAULT_COLOR, result, variations)
        scenes_models.check_things(world, desc["things"])
    sb.written.extend(make_icons.make_icons())
    make_base_materials()
    make_textures()
    ctrl = make_animations()
    tpl = make_templates()
    scenes_music.write_world_banks([w for w, _ in worlds], LEVEL_CLIPS)
    scenes_players.write_assets()
    scenes_models.write_assets()
    make_boot(ctrl)
    make_menu(ctrl, tpl, dict(worlds))
    for world, desc in worlds:
        level(world, desc, ctrl, tpl)
    scenes_promotion.make_promotion()
    scenes_ui_shell.finish()
    print(f"wrote {len(sb.written)} files under assets/")


if __name__ == "__main__":
    try:
        main()
    except (PaletteError, scenes_models.ModelError) as e:
        raise SystemExit(f"make_scenes: {e}")
