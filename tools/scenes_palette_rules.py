"""The rules a world's palette must follow before its scene is written.

A mixing rule, a variation or the base colour that names a colour the palette lacks turns parts into a
colour the game cannot show (white, and no rule ever mixes it again), so the generator refuses it here
instead of writing a scene that only fails in a child's hands.
"""


class PaletteError(ValueError):
    pass


def check_palette(world, names, base, default_button, results, variations):
    """Raises PaletteError naming the world, the record and the field of the first names it cannot resolve.

    `names` are the palette's colours in button order; `results` the painter's mixing records
    ({"iresult", "iprimary", "isecondary"}), `variations` its variation records ({"main", "variants"}).
    """
    problems = []
    known = set(names)
    seen = set()
    for n in names:
        if n in seen:
            problems.append(f'palette: "{n}" is listed twice')
        seen.add(n)
    if base not in known:
        problems.append(f'bColor: the base colour "{base}" is not in the palette')
    if default_button not in known:
        problems.append(f'defaultButton: "{default_button}" is not in the palette')
    elif default_button == base:
        problems.append(f'defaultButton: "{default_button}" is the base colour, which paints nothing')
    for i, r in enumerate(results):
        for field in ("iresult", "iprimary", "isecondary"):
            if r[field] not in known:
                problems.append(f'result[{i}].{field}: "{r[field]}" is not in the palette')
    for i, v in enumerate(variations):
        if v["main"] not in known:
            problems.append(f'variations[{i}].main: "{v["main"]}" is not in the palette')
        for j, name in enumerate(v["variants"]):
            if name not in known:
                problems.append(f'variations[{i}].variants[{j}]: "{name}" is not in the palette')
    if problems:
        raise PaletteError(f"scenes/{world}.json, object Painter: " + "; ".join(problems))
