"""The promotion panel's scene data, and the numbered scene list of the toolkit's scene loader.

"PromotionTest" holds the promotion panel (AdsDownloader) the way a toolkit scene would carry it, and the
game's stamp (AdsStamp), which removes itself when created; tests drive the panel against a loopback
server. "resources/BuildScenes" numbers the scenes for loads by build index.
"""
import scene_builders as sb

BUILD_SCENES = ["Boot", "Menu", "Forest", "Underwater", "Candy", "Farm", "PromotionTest"]

# The maker's apps, one group per app (an app published under two identifiers has both); this game is one
# of them, so its own group is skipped on the panel.
APP_GROUPS = [
    ["com.studioworbel.paintbox", "com.studioworbel.paintbox.hd"],
    ["com.studioworbel.shapes"],
    ["com.studioworbel.animals"],
    ["com.studioworbel.worbelcolors"],
    ["com.studioworbel.music"],
    ["com.studioworbel.puzzle"],
    ["com.studioworbel.dressup", "com.studioworbel.dressup.free"],
]
OWN_IDENTIFIER = "com.studioworbel.worbelcolors"


def make_promotion():
    ids = sb.Ids()
    sb.write_json("resources/BuildScenes.json", {"type": "BuildScenes", "scenes": BUILD_SCENES})

    cam = sb.obj(ids, "Main Camera", [0, 0, -10], tag="MainCamera",
                 comps=[sb.comp("Camera", clearColor=sb.hexrgba("#bde0fe"))])
    events = sb.obj(ids, "EventSystem", comps=[sb.comp("EventSystem")])
    slots = [sb.button(ids, f"App{k}", sb.rect((0.5, 0.5), size=(150, 150), pos=(-450 + k * 180, 120)), "#ffffff",
                       extra=[sb.comp("Tools.LaunchLink")])
             for k in range(len(APP_GROUPS) - 1)]
    screen = sb.ui(ids, "VideoScreen", sb.rect((0.5, 0.5), size=(480, 270), pos=(0, -130)),
                   [sb.comp("RawImage", raycastTarget=True), sb.comp("VideoPlayer", isLooping=True),
                    sb.comp("Button"), sb.comp("Tools.LaunchLink")])
    close = sb.button(ids, "Close", sb.rect((1, 1), pivot=(1, 1), size=(90, 90), pos=(-20, -20)), "#ef476f", "X")
    panel = sb.ui(ids, "Panel", sb.rect(**sb.STRETCH), [sb.comp("Image", color=sb.hexrgba("#1d3557", 0.92))],
                  slots + [screen, close], active=False)
    promotion = sb.canvas(ids, "Promotion", 150, [
        sb.comp("AdsDownloader", panel=sb.ref(panel), buttonsQuit=[sb.ref(close)], delayQuit=0.2,
                appIdentifier=OWN_IDENTIFIER, appIdentifiers=APP_GROUPS,
                app_Icons=[sb.ref(s) for s in slots], videoScreen=sb.ref(screen), adsVideoPlayer=sb.ref(screen),
                videoAdLink=sb.ref(screen))], [panel])
    stamp_image = sb.ui(ids, "StampImage", sb.rect((0, 0), size=(120, 120), pos=(80, 80)),
                        [sb.comp("Image", enabled=False, raycastTarget=True)])
    stamp = sb.canvas(ids, "Stamp", 140, [sb.comp("AdsStamp", parentalControl=True, _stampImage=sb.ref(stamp_image))],
                      [stamp_image])
    sb.write_json("scenes/PromotionTest.json", {"objects": [cam, events, promotion, stamp]})
