#!/usr/bin/python3
"""Reads what the gallery tour (app/demo/gallery.script) left in its working folder and checks
the looks of sSpeedButton1 (section BUTTON of the skin "Topaz (internal)") against the skin:

- its normal, hot and pressed looks (the window captured while it rests in each) are the
  section BUTTON as skin-paint paints it in states 0, 1 and 2, wherever the section is opaque
  and the caption cannot be, and the caption is written in the section's font colour;
- the hover frames, consecutive equal pictures merged and the normal look before them, run
  from the normal look to the hot look with every pixel moving one way only (as far as the
  fade's arithmetic lets a step show it), with at least 5 and at most FADINGITERATIONS (20)
  pictures between; the press frames likewise from the hot look to the pressed look, with at
  most half as many pictures between;
- while it is hovered the dump lists exactly one glow window, which surrounds the button by the
  reach of the section's glow picture (its border widths less the section's GLOWMARGIN, read
  with skin-dump), and the button says it glows in state 1; once the mouse has left there is
  no glow and the button is in state 0.

Usage: check_gallery.py --work DIR --session DIR --skin-dump EXE --skin-paint EXE
                        --skin-package FILE
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                        "wine-run.sh")
BUTTON = "sSpeedButton1"
SECTION = "BUTTON"
HOVER_FRAMES = 30
PRESS_FRAMES = 20
# The caption "Button" in 8-point Tahoma, centred: its text lies well inside a box 48 pixels
# wide and 16 high around the button's centre.
CAPTION_BOX = (48, 16)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_tool(session, tool, *arguments):
    result = subprocess.run([WINE_RUN, session, tool, *arguments], stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=120)
    if result.returncode != 0:
        sys.exit(f"{os.path.basename(tool)} failed ({result.returncode}): "
                 f"{result.stderr.decode(errors='replace')}")
    return result.stdout


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def chain(node, name, path=()):
    """The nodes from `node` down to the control `name`, both included."""
    path = path + (node,)
    if node.get("name") == name:
        return path
    for child in node.get("children", []):
        found = chain(child, name, path)
        if found:
            return found
    return None


def load_dump(work, file):
    with open(os.path.join(work, file), encoding="utf-8") as f:
        windows = json.load(f)
    forms = [w for w in windows if w.get("name") == "GalleryForm"]
    if len(forms) != 1:
        sys.exit(f"{file}: one gallery form expected, found {len(forms)}")
    return windows, forms[0]


def screen_bounds(form, name):
    """The control's bounds on the screen: the form's client origin plus the bounds of every
    control from the form's children down to it (each in its parent's client coordinates)."""
    nodes = chain(form, name)
    if not nodes:
        sys.exit(f"{name} is not in the dump")
    x, y = form["clientOrigin"]
    for node in nodes[1:]:
        x += node["bounds"][0]
        y += node["bounds"][1]
    return [x, y, nodes[-1]["bounds"][2], nodes[-1]["bounds"][3]]


def skin_model(args):
    return json.loads(run_tool(args.session, args.skin_dump,
                               windows_path(args.skin_package)))


def painted_section(args, folder, state, width, height):
    """The section painted by skin-paint over black and over white: {(x, y): colour} of the
    pixels both agree on (the opaque ones)."""
    pictures = []
    for background in ("0x000000", "0xFFFFFF"):
        out = os.path.join(folder, f"{SECTION}-{state}-{background}.bmp")
        run_tool(args.session, args.skin_paint, "section", windows_path(args.skin_package),
                 SECTION, str(width), str(height), windows_path(out), "--state", str(state),
                 "--background-color", background)
        pictures.append(Image.open(out).convert("RGB"))
    return {(x, y): pictures[0].getpixel((x, y))
            for y in range(height) for x in range(width)
            if pictures[0].getpixel((x, y)) == pictures[1].getpixel((x, y))}


def in_caption_box(x, y, width, height):
    half_w, half_h = CAPTION_BOX[0] // 2, CAPTION_BOX[1] // 2
    return (width // 2 - half_w <= x < width // 2 + half_w and
            height // 2 - half_h <= y < height // 2 + half_h)


def check_look(name, look, expected, font_color):
    """A look of the button against the section's opaque pixels outside the caption box, and
    its caption inside that box."""
    width, height = look.size
    compared = {(x, y): colour for (x, y), colour in expected.items()
                if not in_caption_box(x, y, width, height)}
    check(len(compared) >= width * height // 2,
          f"only {len(compared)} pixels of the {name} look can be compared with the section")
    wrong = [(x, y, look.getpixel((x, y)), colour) for (x, y), colour in compared.items()
             if look.getpixel((x, y)) != colour]
    check(not wrong, f"the {name} look is not the section {SECTION} painted in its state: "
          f"{len(wrong)} pixels differ, the first {wrong[:3]}")
    text = sum(1 for y in range(height) for x in range(width)
               if in_caption_box(x, y, width, height) and
               max(abs(a - b) for a, b in zip(look.getpixel((x, y)), font_color)) <= 48)
    check(text >= 30, f"the {name} look shows no caption in the font colour {font_color}: "
          f"{text} pixels of it")


def pixels(picture):
    return list(picture.getdata())


def merged(pictures):
    """The pictures with consecutive equal ones taken as one."""
    out = []
    for picture in pictures:
        if not out or pixels(out[-1]) != pixels(picture):
            out.append(picture)
    return out


def mixes(value):
    """The exact mixes m that a step of a fade writes as `value`. A step is
    (t * (255 - w) + s * w + 127) shr 8 (render/blend.h): the mix m = (t * (255 - w) + s * w)
    / 255 of the two looks comes out as floor((255 m + 127) / 256), so m lies in
    [(256 value - 127) / 255, (256 value + 129) / 255)."""
    return (256 * value - 127) / 255, (256 * value + 129) / 255


def moves_one_way(values):
    """Whether the pictures between the first and the last value (both looks as painted) can be
    steps of a mix that goes from the first to the last without ever turning back."""
    first, last = values[0], values[-1]
    sign = 1 if last >= first else -1
    reached = first * sign
    for value in values[1:-1]:
        low, high = (sign * m for m in mixes(value))
        low, high = min(low, high), max(low, high)
        reached = max(reached, low)
        if reached > high:
            return False
    return reached <= last * sign


def check_monotonic(name, sequence):
    """Every channel of every pixel moves from its first value to its last without turning
    back."""
    rows = [pixels(picture) for picture in sequence]
    width = sequence[0].size[0]
    turned = []
    for i in range(len(rows[0])):
        for c in range(3):
            values = [row[i][c] for row in rows]
            if not moves_one_way(values):
                turned.append(((i % width, i // width), "RGB"[c], values))
    check(not turned, f"{name}: {len(turned)} pixel channels do not move one way from the first "
          f"look to the last, the first {turned[:2]}")


def frames(work, stem, count, box):
    out = []
    for i in range(count):
        path = os.path.join(work, f"{stem}-{i:03}.png")
        if not check(os.path.exists(path), f"{path} is missing"):
            return out
        out.append(Image.open(path).convert("RGB").crop(box))
    return out


def main():
    parser = argparse.ArgumentParser()
    for option in ("--work", "--session", "--skin-dump", "--skin-paint", "--skin-package"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    work = args.work

    model = skin_model(args)
    section = next((s for s in model["sections"] if s["SectionName"] == SECTION), None)
    if not section:
        sys.exit(f"the skin has no section {SECTION}")
    glow_mask = next((m for m in model["masks"]
                      if m["SectionName"] == SECTION and m["PropertyName"] == "GLOW0"), None)
    if not glow_mask:
        sys.exit(f"the section {SECTION} has no glow picture")
    margin = section["GlowMargin"]

    # The glow while hovered, and none once the mouse has left.
    windows, form = load_dump(work, "gallery-hover.json")
    button = screen_bounds(form, BUTTON)
    node = find(form, BUTTON)
    check(node.get("skinSection") == SECTION, f"{BUTTON} paints {node.get('skinSection')}")
    check(node.get("glow") is True and node.get("state") == 1,
          f"hovered, {BUTTON} says glow {node.get('glow')}, state {node.get('state')}")
    glows = [w for w in windows if w.get("class") == "glow"]
    if check(len(glows) == 1, f"hovered: {len(glows)} glow windows listed, not 1"):
        x, y, w, h = button
        left, top = glow_mask["WL"] - margin, glow_mask["WT"] - margin
        right, bottom = glow_mask["WR"] - margin, glow_mask["WB"] - margin
        expected = [x - left, y - top, w + left + right, h + top + bottom]
        check(glows[0]["bounds"] == expected,
              f"the glow lies at {glows[0]['bounds']}, not around {button} at {expected}")
    windows, form = load_dump(work, "gallery-unhover.json")
    node = find(form, BUTTON)
    check(not [w for w in windows if w.get("class") == "glow"], "the glow stays after the mouse left")
    check(node.get("glow") is False and node.get("state") == 0,
          f"left, {BUTTON} says glow {node.get('glow')}, state {node.get('state')}")

    # The button's place in a capture of the form's window (frame included).
    fx, fy = form["bounds"][:2]
    x, y, w, h = button
    box = (x - fx, y - fy, x - fx + w, y - fy + h)

    def look(file):
        return Image.open(os.path.join(work, file)).convert("RGB").crop(box)

    normal, hot, pressed = look("gallery.png"), look("gallery-hot.png"), look("gallery-pressed.png")
    left_again = look("gallery-left.png")
    with tempfile.TemporaryDirectory() as folder:
        for name, picture, state, colour in (
                ("normal", normal, 0, section["FontColor"]["Color"]),
                ("hot", hot, 1, section["HotFontColor"]["Color"]),
                ("pressed", pressed, 2, section["HotFontColor"]["Color"]),
                ("normal (after the mouse left)", left_again, 0, section["FontColor"]["Color"])):
            rgb = (colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF)
            check_look(name, picture, painted_section(args, folder, state, w, h), rgb)

    # A fade shows at most one picture per step between its two looks: the section's
    # FADINGITERATIONS steps when the mouse comes or goes, half as many for a press.
    steps = section["FadingIterations"]
    hover = merged([normal] + frames(work, "hover-fade", HOVER_FRAMES, box))
    check(pixels(hover[-1]) == pixels(hot), "the hover frames do not end in the hot look")
    check(5 <= len(hover) - 2 <= steps,
          f"{len(hover) - 2} pictures between the normal and the hot look, not 5 to {steps}")
    check_monotonic("hover", hover)
    press = merged([hot] + frames(work, "press-fade", PRESS_FRAMES, box))
    check(pixels(press[-1]) == pixels(pressed), "the press frames do not end in the pressed look")
    check(len(press) - 2 <= steps // 2,
          f"{len(press) - 2} pictures between the hot and the pressed look, not at most "
          f"{steps // 2}")
    check_monotonic("press", press)

    for failure in failures:
        print("FAILED:", failure)
    print(f"{'0' if failures else '1'} passed, {'1' if failures else '0'} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
