#!/usr/bin/python3
"""Draws the skin gallery's glyphs and writes them into its form definition.

Every glyph of app/demo/gallery_form.form stands under a comment line naming it:

        # glyph: arrow
        Glyph = hex {
            ...
        }

and this script replaces the hex block under each such line with the picture of that name:

    arrow   16 x 16 PNG with alpha: a green arrow pointing right
    folder  16 x 16 PNG with alpha: a yellow folder
    strip   64 x 16 24-bit BMP, four 16 x 16 pictures of a download arrow (up, disabled,
            pressed, down) on magenta, the colour of its bottom-left pixel and so transparent

The two PNGs are drawn four times larger and brought down by averaging each shape's coverage,
so their edges are soft; the strip is drawn pixel by pixel. The same script gives the same
bytes. Run with the system Python, which has PIL:
    /usr/bin/python3 app/demo/make_gallery_glyphs.py app/demo/gallery_form.form
"""
import io
import re
import sys

from PIL import Image, ImageDraw

SCALE = 4  # the PNGs are drawn at four times their size
SIZE = 16

ARROW_FILL = (58, 160, 92)
ARROW_LINE = (30, 104, 56)
FOLDER_BACK = (222, 170, 52)
FOLDER_FRONT = (250, 208, 96)
FOLDER_LINE = (160, 112, 24)
MAGENTA = (255, 0, 255)
# The download arrow of the strip, by state: up, disabled, pressed, down.
STRIP_COLOURS = [(52, 96, 150), (160, 166, 172), (33, 66, 110), (200, 110, 30)]


def coverage(shapes):
    """A 16 x 16 alpha mask: the shapes drawn at four times the size, each pixel the average of
    its 4 x 4 block. `shapes` draws on an ImageDraw whose unit is a glyph pixel."""
    big = Image.new("L", (SIZE * SCALE, SIZE * SCALE), 0)
    shapes(Scaled(ImageDraw.Draw(big)))
    return big.reduce(SCALE)


class Scaled:
    """An ImageDraw in glyph pixels: coordinates are multiplied by SCALE."""

    def __init__(self, draw):
        self.draw = draw

    def polygon(self, points):
        self.draw.polygon([(x * SCALE, y * SCALE) for x, y in points], fill=255)

    def rectangle(self, left, top, right, bottom, radius=0):
        box = (left * SCALE, top * SCALE, right * SCALE - 1, bottom * SCALE - 1)
        self.draw.rounded_rectangle(box, radius=radius * SCALE, fill=255)


def layered(layers):
    """A 16 x 16 RGBA picture of (colour, mask) layers laid over each other in order."""
    picture = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    for colour, mask in layers:
        layer = Image.new("RGBA", (SIZE, SIZE), colour + (255,))
        layer.putalpha(mask)
        picture = Image.alpha_composite(picture, layer)
    return picture


def arrow():
    outline = [(1.5, 5.5), (7.5, 5.5), (7.5, 1.5), (14.5, 8), (7.5, 14.5), (7.5, 10.5),
               (1.5, 10.5)]
    inner = [(2.5, 6.5), (8.5, 6.5), (8.5, 4), (13, 8), (8.5, 12), (8.5, 9.5), (2.5, 9.5)]
    return layered([(ARROW_LINE, coverage(lambda d: d.polygon(outline))),
                    (ARROW_FILL, coverage(lambda d: d.polygon(inner)))])


def folder():
    def back(d):
        d.rectangle(1, 2, 7, 5, radius=0.75)
        d.rectangle(1, 3.5, 15, 14, radius=0.75)

    def back_inner(d):
        d.rectangle(2, 3, 6, 5)
        d.rectangle(2, 4.5, 14, 13)

    front_line = [(1, 14), (3.5, 6.5), (16, 6.5), (13.5, 14)]
    front = [(2.3, 13), (4.3, 7.5), (14.6, 7.5), (12.7, 13)]
    return layered([(FOLDER_LINE, coverage(back)),
                    (FOLDER_BACK, coverage(back_inner)),
                    (FOLDER_LINE, coverage(lambda d: d.polygon(front_line))),
                    (FOLDER_FRONT, coverage(lambda d: d.polygon(front)))])


def strip():
    picture = Image.new("RGB", (SIZE * 4, SIZE), MAGENTA)
    draw = ImageDraw.Draw(picture)
    for state, colour in enumerate(STRIP_COLOURS):
        # The pressed picture sits one pixel lower and to the right, as a pressed face does.
        x = state * SIZE + (1 if state == 2 else 0)
        y = 1 if state == 2 else 0
        draw.rectangle((x + 6, y + 1, x + 9, y + 7), fill=colour)  # the shaft
        draw.polygon([(x + 2, y + 7), (x + 13, y + 7), (x + 7.5, y + 12.5)], fill=colour)
        draw.line([(x + 1, y + 11), (x + 1, y + 14), (x + 14, y + 14), (x + 14, y + 11)],
                  fill=colour, width=1)
    return picture


def encoded(picture, kind):
    data = io.BytesIO()
    picture.save(data, kind, **({"optimize": True} if kind == "PNG" else {}))
    return data.getvalue()


GLYPHS = {
    "arrow": lambda: encoded(arrow(), "PNG"),
    "folder": lambda: encoded(folder(), "PNG"),
    "strip": lambda: encoded(strip(), "BMP"),
}

BLOCK = re.compile(r"^( *)# glyph: (\w+)\n( *)Glyph = hex \{\n.*?^\3\}\n", re.M | re.S)


def replace(match):
    name = match.group(2)
    if name not in GLYPHS:
        sys.exit(f"make_gallery_glyphs: no glyph named {name}")
    indent = match.group(3)
    data = GLYPHS[name]()
    rows = "".join(f"{indent}    {data[i:i + 32].hex()}\n" for i in range(0, len(data), 32))
    return f"{match.group(1)}# glyph: {name}\n{indent}Glyph = hex {{\n{rows}{indent}}}\n"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_gallery_glyphs.py FORM")
    path = sys.argv[1]
    text = open(path, encoding="utf-8").read()
    updated, count = BLOCK.subn(replace, text)
    if count == 0:
        sys.exit(f"make_gallery_glyphs: {path} has no glyph block")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(updated)
    print(f"{count} glyphs written into {path}")


if __name__ == "__main__":
    main()
