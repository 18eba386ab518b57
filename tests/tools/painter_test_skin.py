"""A small skin that exercises the painters: borders with transparent corners, a tiled and a
stretched texture, a texture with mask rows, corner images, gradients in all three modes,
transparency and hot looks. The skin-paint test paints it and checks pixels against the
formulas; its contact sheet is docs/painters-sheet.png.

Run by itself it writes the skin folder:  painter_test_skin.py FOLDER
"""
import os
import sys

from PIL import Image

MAGENTA = (255, 0, 255)

# Colours as the options file writes them (0xBBGGRR) and as PIL takes them (R, G, B).
def rgb(value):
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)


FACE = 0xF8ECDD        # light blue-grey
EDGE = 0xD0BCA5        # border grey-blue
DARK = 0x6A4A2E        # deep blue
WHITE = 0xFFFFFF
RED = 0x0000FF

OPTIONS = f"""; The painters' test skin
[GLOBALINFO]
VERSION=6.14
MASTERBITMAP=MASTER.BMP
COLOR={FACE}
FONTCOLOR=3484708

[PANEL]
COLOR={FACE}
BORDERSMASK=^0000^0000^0024^0024^0003^0003^0003^0003^1^0^0^1

[BUTTON]
PARENTCLASS=PANEL
COLOR={FACE}
HOTCOLOR={WHITE}
GRADIENTPERCENT=100
GRADIENTDATA={WHITE};{FACE};50;0;0;{FACE};{EDGE};50;0;0
HOTGRADIENTPERCENT=100
HOTGRADIENTDATA={WHITE};{WHITE};40;0;0;{WHITE};{FACE};60;0;0
BORDERSMASK=^0024^0024^0096^0048^0003^0003^0003^0003^3^0^0^1

[HINT]
HOTCOLOR={FACE}
GRADIENTPERCENT=100
GRADIENTDATA=16777215;13166825;21;0;0;13166825;6282210;2;0;0;6282210;8454143;45;0;0;8454143;11992319;30;0;0;11992319;11992319;0;0;0

[BARPANEL]
GRADIENTPERCENT=100
GRADIENTDATA=16777215;0;0;2;0;16644070;0;0;0;0;16644070;0;0;0;0;16777215;0;0;0;0;16644070;0;0;0;0

[HSTRIP]
GRADIENTPERCENT=100
GRADIENTDATA={DARK};{FACE};60;1;0;{FACE};{WHITE};40;0;0
HOTGRADIENTPERCENT=100
HOTGRADIENTDATA={WHITE};{FACE};40;1;0;{FACE};{DARK};60;0;0

[TEXTURED]
COLOR={FACE}
GRADIENTPERCENT=80
IMAGEPERCENT=20
GRADIENTDATA={WHITE};{EDGE};100;0;0
PATTERN=~0024~0000~0032~0008~00~0
HOTCOLOR={WHITE}
HOTGRADIENTPERCENT=40
HOTIMAGEPERCENT=40
HOTGRADIENTDATA={EDGE};{WHITE};100;0;0
HOTPATTERN=~0024~0000~0032~0008~00~0
BORDERSMASK=^0000^0000^0024^0024^0003^0003^0003^0003^1^0^0^1

[EXTRALINE]
COLOR={FACE}
IMAGEPERCENT=100
PATTERN=~0120~0000~0122~0072~01~0

[GLASS]
COLOR={RED}
TRANSPARENCY=40
HOTTRANSPARENCY=80
HOTCOLOR={RED}

[CHECKBOX]
TRANSPARENCY=100
HOTTRANSPARENCY=100
IMGTOPLEFT=@0032@0000@0071@0013@3@0
IMGBTMRIGHT=@0072@0000@0080@0016@1@1

[RED]
COLOR={RED}
HOTCOLOR=0x000080
HOTTRANSPARENCY=50
"""


def master():
    image = Image.new("RGB", (128, 96), MAGENTA)
    px = image.load()

    def frame(left, top, size, border, face, corner_transparent=True):
        for y in range(size):
            for x in range(size):
                edge = x < 3 or y < 3 or x >= size - 3 or y >= size - 3
                outer = x == 0 or y == 0 or x == size - 1 or y == size - 1
                px[left + x, top + y] = rgb(border) if outer else (rgb(EDGE) if edge else rgb(face))
        if corner_transparent:
            for cx, cy in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
                px[left + cx, top + cy] = MAGENTA

    # PANEL's border: 24 x 24, edges 3, transparent corner pixels.
    frame(0, 0, 24, DARK, FACE)
    # BUTTON's border: three frames of 24 x 24, normal, hot, pressed.
    for k, border in enumerate((EDGE, DARK, DARK)):
        frame(24 + 24 * k, 24, 24, border, FACE if k < 2 else EDGE)
    # A 8 x 8 texture of soft diagonal stripes.
    for y in range(8):
        for x in range(8):
            px[24 + x, y] = rgb(EDGE) if (x + y) % 4 == 0 else rgb(WHITE)
    # Three 13 x 13 check-mark frames: grey box, blue box, blue box with a tick.
    for k in range(3):
        for y in range(13):
            for x in range(13):
                box = x in (0, 12) or y in (0, 12)
                tick = k == 2 and 2 < x < 10 and (y == x + 1 if x < 6 else y == 13 - x)
                colour = DARK if (box and k) or tick else (EDGE if box else WHITE)
                px[32 + 13 * k + x, y] = rgb(colour)
    # A 8 x 8 image with an 8 x 8 mask below it: a dot, solid in the middle, fading out.
    for y in range(8):
        for x in range(8):
            d = max(abs(x - 3.5), abs(y - 3.5))
            px[72 + x, y] = rgb(DARK)
            m = 0 if d < 2 else (128 if d < 3 else 255)
            px[72 + x, 8 + y] = (m, m, m)
    # EXTRALINE's 2 x 72 line: dark to light from top to bottom, stretched over its area.
    for y in range(72):
        v = 80 + y * 2
        px[120, y] = (v, v, v + 20)
        px[121, y] = (v + 10, v + 10, v + 30)
    return image


def write(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Options.dat"), "w", newline="\r\n") as f:
        f.write(OPTIONS)
    master().save(os.path.join(folder, "MASTER.BMP"))
    return [os.path.join(folder, name) for name in ("Options.dat", "MASTER.BMP")]


if __name__ == "__main__":
    write(sys.argv[1])
