"""skin-paint: the painters' pixels through the tool and its files, read back with PIL, against
the formulas (gradients; sections of a small skin, as a folder and as a package, over the
kinds of background and with the colour adjustment); the contact sheet; and one clear line
with exit code 1 for bad input.

Usage: skin_paint_test.py SKIN_PAINT SKIN_PACK WORK_FOLDER
"""
import os
import subprocess
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import painter_test_skin as skin  # noqa: E402

tool, pack, folder = sys.argv[1:4]
os.makedirs(folder, exist_ok=True)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def paint(name, *args):
    out = os.path.join(folder, name + ".bmp")
    result = subprocess.run([tool, "gradient", args[0], args[1], args[2], out, *args[3:]],
                            capture_output=True, text=True)
    check(result.returncode == 0, f"{name}: exit code {result.returncode}: {result.stderr}")
    return Image.open(out).convert("RGB") if result.returncode == 0 else None


# Black to white over five rows: increments of 63.75, rounded to even (127.5 gives 128).
image = paint("vertical", "0;16777215;100;0;0", "3", "5")
if image:
    check(image.size == (3, 5), f"vertical: size {image.size}")
    rows = [image.getpixel((1, y)) for y in range(5)]
    check(rows == [(v, v, v) for v in (0, 64, 128, 191, 255)], f"vertical: rows {rows}")

# The fill colour is 0xBBGGRR (here red) outside the rectangle; inside, a horizontal step
# from blue (0xFF0000) to black over columns 1 to 3.
image = paint("rect", "16711680;0;100;1;0", "5", "4", "--fill", "0x0000FF", "--rect", "1,1,4,3")
if image:
    red, blue = (255, 0, 0), (0, 0, 255)
    check(image.getpixel((0, 0)) == red and image.getpixel((4, 3)) == red
          and image.getpixel((1, 3)) == red, "rect: the fill colour outside")
    row = [image.getpixel((x, 1)) for x in range(1, 4)]
    check(row == [blue, (0, 0, 128), (0, 0, 0)], f"rect: row {row}")

# ---- sections ----------------------------------------------------------------------------

skin_folder = os.path.join(folder, "skin")
package = os.path.join(folder, "skin.asz")
subprocess.run([pack, package, *skin.write(skin_folder)], check=True)


def section(name, *args, source=skin_folder):
    out = os.path.join(folder, name + ".bmp")
    result = subprocess.run([tool, "section", source, *args[:3], out, *args[3:]],
                            capture_output=True, text=True)
    check(result.returncode == 0, f"section {name}: exit code {result.returncode}: {result.stderr}")
    return Image.open(out).convert("RGB") if result.returncode == 0 else None


def mix(d, s, a):
    """The weighted sum of the section's transparency: a is the background's weight."""
    return tuple((dc * a + sc * (255 - a) + 127) >> 8 for dc, sc in zip(d, s))


def round_even(value):
    return int(round(value))  # Python rounds halves to even


face, dark, red = skin.rgb(skin.FACE), skin.rgb(skin.DARK), skin.rgb(skin.RED)

# A parent image whose pixels all differ, for the backgrounds read from a file.
parent = Image.new("RGB", (30, 20))
for y in range(20):
    for x in range(30):
        parent.putpixel((x, y), (8 * x, 12 * y, (x * y) % 256))
parent_file = os.path.join(folder, "parent.bmp")
parent.save(parent_file)

# PANEL: its colour inside the 3-pixel border; the border's transparent corner pixel shows
# the background's colour, or the parent's pixel at the offset; folder and package alike.
image = section("panel-colour", "PANEL", "10", "8", "--background-color", "0x808080")
if image:
    check(image.getpixel((5, 4)) == face, f"panel: inside {image.getpixel((5, 4))}")
    check(image.getpixel((1, 0)) == dark, f"panel: edge {image.getpixel((1, 0))}")
    check(image.getpixel((0, 0)) == (128, 128, 128), f"panel: corner {image.getpixel((0, 0))}")
image = section("panel-parent", "PANEL", "10", "8", "--background", parent_file, "--offset", "2,1")
if image:
    check(image.getpixel((9, 7)) == parent.getpixel((11, 8)),
          f"panel: corner over the parent {image.getpixel((9, 7))}")
packed = section("panel-packed", "PANEL", "10", "8", "--background", parent_file, "--offset",
                 "2,1", source=package)
if image and packed:
    check(list(image.getdata()) == list(packed.getdata()), "panel: package and folder differ")

# GLASS: red at TRANSPARENCY 40 over the parent (weight 40 * 255 div 100 = 102 for it), and
# at HOTTRANSPARENCY 80 in state 1 (weight 204).
for state, weight in ((0, 102), (1, 204)):
    image = section(f"glass-{state}", "GLASS", "6", "4", "--background", parent_file,
                    "--offset", "1,2", "--state", str(state))
    if image:
        wrong = [(x, y) for y in range(4) for x in range(6)
                 if image.getpixel((x, y)) != mix(parent.getpixel((x + 1, y + 2)), red, weight)]
        check(not wrong, f"glass state {state}: pixels {wrong[:4]}")

# HINT: the five-step chain over 20 rows; each step starts on the row where the last ended.
image = section("hint", "HINT", "3", "20")
if image:
    expected = {0: 16777215, 4: 6282210, 13: 8454143, 19: 11992319}
    for row, colour in expected.items():
        check(image.getpixel((1, row)) == skin.rgb(colour), f"hint: row {row} {image.getpixel((1, row))}")

# The adjustment: red turned by 120 degrees is green; saturation 100 changes the face colour
# by -100: each channel becomes c - (avg - c), clamped.
image = section("red-hue", "RED", "4", "4", "--hue", "120")
if image:
    check(image.getpixel((2, 2)) == (0, 255, 0), f"hue: {image.getpixel((2, 2))}")
image = section("panel-saturation", "PANEL", "10", "8", "--saturation", "100")
if image:
    avg = sum(face) / 3
    more = tuple(min(255, max(0, round_even(-100 * (avg - c) / 100 + c))) for c in face)
    check(image.getpixel((5, 4)) == more, f"saturation: {image.getpixel((5, 4))} for {more}")

# ---- the contact sheet --------------------------------------------------------------------

sheet_file = os.path.join(folder, "sheet.png")
result = subprocess.run([tool, "sheet", skin_folder, sheet_file], capture_output=True, text=True)
check(result.returncode == 0, f"sheet: {result.stderr}")
if result.returncode == 0:
    sheet = Image.open(sheet_file).convert("RGB")
    sections = [line[1:-1] for line in skin.OPTIONS.splitlines()
                if line.startswith("[") and line != "[GLOBALINFO]"]
    # Margins of 16, a header of 14 + 12, rows of 44 + 12.
    check(sheet.size[1] == 32 + 26 + 56 * len(sections), f"sheet: size {sheet.size}")
    # The last row is RED; the middle of its first cell is red.
    longest = max(len(name) for name in sections)
    x = 16 + longest * 12 + 12 + 66
    y = 16 + 26 + 56 * (len(sections) - 1) + 22
    check(sheet.getpixel((x, y)) == red, f"sheet: RED's cell {sheet.getpixel((x, y))}")

# ---- errors --------------------------------------------------------------------------------

not_a_skin = os.path.join(folder, "not-a-skin.asz")
with open(not_a_skin, "wb") as f:
    f.write(b"no package here")
for name, args, message in [
    ("no number", ["gradient", "0;0;100;0;0", "wide", "4", "x.bmp"], "WIDTH is not a number"),
    ("too large", ["gradient", "0;0;100;0;0", "4", "100000", "x.bmp"], "HEIGHT must lie between"),
    ("bad data", ["gradient", "0;x;100;0;0", "4", "4", "x.bmp"], ""),
    ("bad option", ["gradient", "0;0;100;0;0", "4", "4", "x.bmp", "--size", "3"],
     "unknown option --size"),
    ("bad rect", ["gradient", "0;0;100;0;0", "4", "4", "x.bmp", "--rect", "1,2,3"],
     "--rect takes 4 numbers"),
    ("no command", ["section"], "usage: skin-paint"),
    ("unknown section", ["section", skin_folder, "NOSUCH", "4", "4", "x.bmp"],
     "has no section NOSUCH"),
    ("no skin", ["section", os.path.join(folder, "missing"), "PANEL", "4", "4", "x.bmp"],
     "no such file or folder"),
    ("not a skin", ["section", not_a_skin, "PANEL", "4", "4", "x.bmp"], "not-a-skin.asz"),
    ("bad state", ["section", skin_folder, "PANEL", "4", "4", "x.bmp", "--state", "hot"],
     "--state is not a number"),
    ("bad hue", ["sheet", skin_folder, "x.png", "--hue", "1e3"], "--hue is not a number"),
    ("bad offset", ["section", skin_folder, "PANEL", "4", "4", "x.bmp", "--background",
                    parent_file, "--offset", "1"], "--offset takes 2 numbers"),
    ("bad background", ["section", skin_folder, "PANEL", "4", "4", "x.bmp", "--background",
                        not_a_skin], "not-a-skin.asz"),
]:
    result = subprocess.run([tool, *args], capture_output=True, text=True,
                            cwd=folder)
    lines = result.stderr.strip().splitlines()
    check(result.returncode == 1 and len(lines) == 1 and message in lines[0],
          f"{name}: exit code {result.returncode}, stderr {result.stderr!r}")

for failure in failures:
    print(failure)
print("skin-paint:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
