#!/usr/bin/python3
"""Cuts the CJK fallback font down to the characters the game can show in the languages that use it.

The browser build cannot carry the whole 4 MB font, and the game shows no text a child types: every
string on screen is a translation entry. So the glyphs needed are exactly those of the translations of
the languages mapped to this font; what the font lacks (Latin digits, English fallbacks) the engine
draws from the default font.

    subset_font.py TRANSLATIONS_JSON FONT_PATH OUT_TTF
"""
import json
import sys

from fontTools import subset


def needed_characters(translations, font_path):
    langs = translations["langs"]
    columns = {langs.index(f["lang"]) for f in translations.get("fonts", []) if f["path"] == font_path}
    if not columns:
        raise SystemExit(f"{font_path}: no language of the translations uses this font")
    chars = set()
    for category in translations["categories"]:
        for entry in category["entries"]:
            for column in columns:
                if column < len(entry["texts"]):
                    chars.update(entry["texts"][column])
    return "".join(sorted(chars))


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    translations_path, font_path, out_path = sys.argv[1:]
    with open(translations_path, encoding="utf-8") as f:
        translations = json.load(f)
    text = needed_characters(translations, font_path)
    options = subset.Options()
    options.layout_features = ["*"]
    options.hinting = False  # the rasteriser ignores hints
    options.notdef_outline = True
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, out_path, options)
    missing = "".join(c for c in text if ord(c) not in font.getBestCmap() and not c.isspace())
    if missing:
        print(f"{font_path}: drawn from the default font: {missing!r}")


if __name__ == "__main__":
    main()
