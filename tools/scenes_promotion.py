"""The promotion panel's scene data, and the numbered scene list of the toolkit's scene loader.

"PromotionTest" holds the promotion panel (AdsDownloader) the way a toolkit scene would carry it, and the
game's stamp (AdsStamp), which removes itself when created; tests drive the panel against a loopback
server. "resources/BuildScenes" numbers the scenes for loads by build index.
"""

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


def make_promotion(m):
    """`m` is the make_scenes module (its builders and write_json)."""
    m.IDS = m.Ids()
    m.write_json("resources/BuildScenes.json", {"type": "BuildScenes", "scenes": BUILD_SCENES})

    cam = m.obj("Main Camera", [0, 0, -10], tag="MainCamera",
                comps=[m.comp("Camera", clearColor=m.hexrgba("#bde0fe"))])
    events = m.obj("EventSystem", comps=[m.comp("EventSystem")])
    slots = [m.button(f"App{k}", m.rect((0.5, 0.5), size=(150, 150), pos=(-450 + k * 180, 120)), "#ffffff",
                      extra=[m.comp("Tools.LaunchLink")])
             for k in range(len(APP_GROUPS) - 1)]
    screen = m.ui("VideoScreen", m.rect((0.5, 0.5), size=(480, 270), pos=(0, -130)),
                  [m.comp("RawImage", raycastTarget=True), m.comp("VideoPlayer", isLooping=True),
                   m.comp("Button"), m.comp("Tools.LaunchLink")])
    close = m.button("Close", m.rect((1, 1), pivot=(1, 1), size=(90, 90), pos=(-20, -20)), "#ef476f", "X")
    panel = m.ui("Panel", m.rect(**m.STRETCH), [m.comp("Image", color=m.hexrgba("#1d3557", 0.92))],
                 slots + [screen, close], active=False)
    promotion = m.canvas("Promotion", 150, [
        m.comp("AdsDownloader", panel=m.ref(panel), buttonsQuit=[m.ref(close)], delayQuit=0.2,
               appIdentifier=OWN_IDENTIFIER, appIdentifiers=APP_GROUPS,
               app_Icons=[m.ref(s) for s in slots], videoScreen=m.ref(screen), adsVideoPlayer=m.ref(screen),
               videoAdLink=m.ref(screen))], [panel])
    stamp_image = m.ui("StampImage", m.rect((0, 0), size=(120, 120), pos=(80, 80)),
                       [m.comp("Image", enabled=False, raycastTarget=True)])
    stamp = m.canvas("Stamp", 140, [m.comp("AdsStamp", parentalControl=True, _stampImage=m.ref(stamp_image))],
                     [stamp_image])
    m.write_json("scenes/PromotionTest.json", {"objects": [cam, events, promotion, stamp]})
