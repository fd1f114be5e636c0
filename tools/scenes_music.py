"""Music and per-world sound sets for make_scenes.py.

Each world plays its own music loop (assets/sounds/<world>_music.ogg, made by tools/make_music.sh) and has
its own clip bank, resources/sounds/<World>Sounds.json: the level bank's clips in the same order, with the
instrument-played ones (a colour picked, an object finished) in the world's instrument, and the world-done
fanfare added at the end. A level's sound references are pointed at its world's bank after the scene is
built, so the rest of the generator keeps naming "LevelSounds".
"""
import scene_builders as sb

# Level clips that the world's instrument plays instead of the synthesised one.
INSTRUMENT_CLIPS = ("pop", "finish")
FANFARE = "fanfare"
MUSIC = {"volume": 0.45, "paintVolume": 0.2, "fadeTime": 1.0}
MENU_MUSIC_VOLUME = 0.35


def bank_name(world):
    return f"{world}Sounds"


def world_clips(world, level_clips):
    """The clip paths of a world's bank, in the level bank's order, then the fanfare."""
    w = world.lower()
    clips = [f"@sounds/{w}_{c}.ogg" if c in INSTRUMENT_CLIPS else f"@sounds/{c}.wav" for c in level_clips]
    return clips + [f"@sounds/{w}_{FANFARE}.ogg"]


# Menu clips that an instrument plays instead of the synthesised one.
MENU_INSTRUMENT_CLIPS = ("pop",)


def menu_clips(menu_clip_names):
    """The clip paths of the menu's bank, in its order."""
    return [f"@sounds/menu_{c}.ogg" if c in MENU_INSTRUMENT_CLIPS else f"@sounds/{c}.wav" for c in menu_clip_names]


def write_world_banks(worlds, level_clips):
    for world in worlds:
        sb.write_json(f"resources/sounds/{bank_name(world)}.json",
                      {"type": "ClipBank", "audioClips": world_clips(world, level_clips)})


def use_world_sounds(node, world):
    """Points every reference to the level bank inside `node` (scene objects, recursively) at the world's."""
    level_bank, own = "@resources/sounds/LevelSounds", f"@resources/sounds/{bank_name(world)}"
    if isinstance(node, dict):
        for key, value in node.items():
            if value == level_bank:
                node[key] = own
            else:
                use_world_sounds(value, world)
    elif isinstance(node, list):
        for value in node:
            use_world_sounds(value, world)


def level_music(ids, world, level_clips):
    """The level's music object: its loop and, when the world is done, its fanfare."""
    fanfare = {"play": {"item": f"@resources/sounds/{bank_name(world)}", "trigger": FANFARE,
                        "index": len(level_clips)}}
    return sb.obj(ids, "Music", comps=[
        sb.comp("AudioSource", clip=f"@sounds/{world.lower()}_music.ogg", loop=True, playOnAwake=False, volume=0),
        sb.comp("MusicLoop", fanfare=fanfare, **MUSIC)])


def menu_music(ids):
    return sb.obj(ids, "Music", comps=[
        sb.comp("AudioSource", clip="@sounds/menu_music.ogg", loop=True, playOnAwake=False, volume=0),
        sb.comp("MusicLoop", volume=MENU_MUSIC_VOLUME, paintVolume=MENU_MUSIC_VOLUME, fadeTime=1.0)])
