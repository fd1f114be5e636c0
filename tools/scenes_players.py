"""Data for the toolkit's player framework: a pooled-audio source template and its banks, a minified
bounce clip, the interaction registry, and the menu's cheer (a page turn makes every balloon hop with a
boing, through interactions, selectors and players).

make_scenes.py calls write_assets() once and menu_cheer() while it builds the menu.
"""

import scene_builders as sb

CHEER_SOUND = "bounce"


def write_assets():
    # Every template of resources/AudioPools/ is pooled when the pooled audio manager starts.
    sb.write_json("resources/AudioPools/SoftVoice.json", {"object": {
        "name": "SoftVoice", "components": [
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0, "volume": 0.7}]}})
    sb.write_json("resources/sounds/PoolSources.json",
                  {"type": "Tools.AudioSourceBank", "audioSources": ["@resources/AudioPools/SoftVoice"]})
    sb.write_json("resources/sounds/PoolClips.json", {
        "type": "Tools.AudioClipBank",
        "defaultTemplate": {"item": "@resources/sounds/PoolSources", "trigger": "SoftVoice", "index": 0},
        "audioClips": [f"@sounds/{CHEER_SOUND}.wav"]})

    # A hop with a squash: relative to where the object stands, so it works on anything.
    sb.write_json("clips/Bounce.json", {
        "type": "AnimationClipMinified", "duration": 0.55, "loop": 0, "space": 1,
        "goBackToFirstFrameAtEnd": True, "resetToInitialStateWhenAborted": True,
        "position": {"isUse": True, "curve": {
            "x": [[0, 0], [1, 0]],
            "y": [[0, 0, 0, 3.2], [0.45, 0.6, 0, 0], [0.8, 0, -3.5, 1.5], [0.9, 0.06, 0, 0], [1, 0, 0, 0]],
            "z": [[0, 0], [1, 0]]}},
        "scale": {"isUse": True, "curve": {
            "x": [[0, 0], [0.1, 0.12], [0.45, -0.06], [0.8, 0.14], [1, 0]],
            "y": [[0, 0], [0.1, -0.12], [0.45, 0.08], [0.8, -0.14], [1, 0]],
            "z": [[0, 0], [0.1, 0.12], [0.45, -0.06], [0.8, 0.14], [1, 0]]}}})

    # The interaction templates whose live copies a global selector reaches, by name.
    sb.write_json("templates/Interactions/Balloon.json", {"object": {
        "name": "Balloon", "components": [{"type": "InteractionController", "_name": "Balloon"}]}})
    sb.write_json("resources/InteractableTemplate/Interactions.json", {
        "type": "InteractableTemplate", "templates": ["@templates/Interactions/Balloon"]})


def _selector(controller_ref, value, use_global=False):
    return {"typeCondition": 0, "controller": controller_ref, "useGlobal": use_global,
            "selectedValues": [{"selectedValue": value, "playType": 0}]}


def menu_cheer(ids, balloons, arrows):
    """Gives each balloon a hop and returns the cheer object that every page turn plays."""
    for i, balloon in enumerate(balloons):
        hop_id = ids.make(f"{balloon['name']}Hop")
        # The interaction controller comes first: "#balloon" references resolve to it.
        balloon["components"] += [
            {"type": "InteractionController", "_name": "Balloon", "resources": [{
                "name": "Hop", "guid": {"value": "hop"},
                "selectors": [dict(_selector("#" + hop_id, "bounce"), typeCondition=1, min=0.08 * i)]}]},
            {"type": "AnimationMinifiedController", "id": hop_id, "onlyLastOneInstance": True, "resources": [{
                "name": "Bounce", "guid": {"value": "bounce"}, "clip": "@clips/Bounce",
                "target": "#" + balloon["id"], "timeScale": 1}]}]

    cheer_id = ids.make("MenuCheer")
    voice_id = ids.make("MenuCheerVoice")
    cheer = {"name": "MenuCheer", "id": cheer_id, "components": [
        {"type": "InteractionController", "_name": "MenuCheer", "resources": [{
            "name": "Cheer", "guid": {"value": "cheer"},
            "selectors": [_selector("#" + balloons[0]["id"], "hop", use_global=True),
                          _selector("#" + voice_id, "boing")]}]},
        {"type": "AudioController", "id": voice_id, "resources": [{
            "name": "Boing", "guid": {"value": "boing"},
            "play": {"item": "@resources/sounds/PoolClips", "trigger": CHEER_SOUND, "index": 0},
            "useSpeaker": True, "speaker": {"value": "menu-cheer"}, "useRandomPitch": True,
            "slider": {"limitMin": -3, "limitMax": 3, "min": 0.95, "max": 1.2}}]}]}
    for arrow in arrows:
        for c in arrow["components"]:
            if c["type"] == "Button":
                c.setdefault("onClick", []).append(
                    {"target": "#" + cheer_id, "component": "InteractionController", "method": "Play"})
    return [cheer]
