#!/usr/bin/python3
"""Draws the setup window's own skin, "Topaz (internal)", and writes its options file.

    /usr/bin/python3 skins/topaz/make_topaz.py OUT_FOLDER

writes into OUT_FOLDER the options file Options.dat (CR LF lines) and every picture it names:
MASTER.BMP (the master bitmap holding the small pieces), the external bitmaps BUTTON.BMP and
TOOLBTN.BMP, and the glow pictures GLOW.PNG, GLOWCLOSE.PNG, GLOWMAX.PNG and GLOWMIN.PNG
(32-bit, with alpha). File names are upper case, because the options name them in capitals
and a skin folder on a case-sensitive file system is searched by the name as written.

Everything is computed: the palette and the sizes below are the only numbers to change. The
small pieces are packed into the master bitmap by a shelf packer, and the options text takes
every rectangle from that layout, so no coordinate is written twice. The output is the same,
byte for byte, on every run (no time stamps; PIL writes BMP and PNG deterministically).

Conventions of the pictures (the skin engine's rules):
- magenta 0xFF00FF is transparent: the parent's background shows through;
- a mask with mask rows (MaskType 1) holds its images in the upper half and a grey mask in the
  lower half: black keeps the image pixel, white keeps what lies under it;
- state frames lie side by side: normal, hot, pressed.
Edge pixels of a piece without mask rows are copied as they are, so such pieces are opaque
along their edges; transparency along edges needs mask rows.
"""
import math
import os
import struct
import sys

from PIL import Image

# ---------------------------------------------------------------------------------------------
# Palette (R, G, B). Values the form definition and the engine's tests rely on are marked
# "fixed": GLOBALINFO's colours and the two quoted gradient colours.
# ---------------------------------------------------------------------------------------------
SURFACE = (221, 236, 248)  # fixed: GLOBALINFO COLOR, the window's face
TEXT = (36, 44, 53)  # fixed: GLOBALINFO FONTCOLOR, dark slate
HOT_SURFACE = (255, 255, 255)  # fixed: GLOBALINFO HOTCOLOR
BORDER = (165, 189, 208)  # fixed: GLOBALINFO BORDERCOLOR
TEXT_SHADOW = (61, 87, 114)  # fixed: GLOBALINFO SHADOW1COLOR
PANEL_END = (206, 228, 245)  # fixed: the panel gradient's deepest tone
BAR_CENTRE = (230, 247, 253)  # fixed: BARPANEL's centre and side corners
WHITE = (255, 255, 255)

ACCENT = (52, 96, 150)  # the banner's blue: focus, progress, pressed borders
ACCENT_MID = (84, 132, 190)  # hot borders
ACCENT_SOFT = (150, 186, 222)  # hot outlines of light pieces
ACCENT_WASH = (214, 230, 246)  # selected menu item, hot tool buttons
ACCENT_DEEP = (33, 66, 110)  # bottom of the menu's extra line

LINE = (139, 163, 187)  # borders of controls (buttons, check boxes): a step darker than BORDER
FIELD_LINE = (150, 174, 196)  # borders of white fields (edits, combo boxes, gauge)
FIELD_SHADE = (236, 242, 248)  # the inset shade under a field's top edge
GLYPH = (58, 70, 84)  # caption-button glyphs and idle arrows
ARROW_IDLE = (96, 114, 134)  # arrows of scroll and combo buttons
PARENT_GUESS = (214, 231, 246)  # what usually lies behind a control: for pre-blended corners
CLOSE_RED = (196, 43, 28)  # hot close button
CLOSE_RED_DARK = (150, 30, 20)  # pressed close button
CAPTION_TEXT_INACTIVE = (104, 118, 132)
FRAME_ACTIVE = (98, 130, 163)  # the window's outer line while active

# Gradients: (colour, percent) stops, each running to the next stop.
PANEL_GRADIENT = [(WHITE, 51), (SURFACE, 1), (SURFACE, 48), (PANEL_END, 0)]
CAPTION_ACTIVE = [((246, 250, 254), 100), ((218, 233, 247), 0)]
CAPTION_INACTIVE = [((242, 246, 250), 100), ((229, 236, 243), 0)]
# The hint's five-step gradient: white through pale yellows (colour values 0x00BBGGRR).
HINT_DATA = "16777215;13166825;21;0;0;13166825;6282210;2;0;0;6282210;8454143;45;0;0;" \
            "8454143;11992319;30;0;0;11992319;11992319;0;0;0"
HINT_FACE = (255, 253, 236)  # mixed into the hint's gradient to calm it
HINT_LINE = (176, 168, 128)
GAUGE_TROUGH = [((238, 243, 248), 30), (WHITE, 70), (WHITE, 0)]
PROGRESS_FILL = [((126, 172, 222), 45), ((78, 134, 198), 55), ((60, 112, 176), 0)]
PROGRESS_LINE = (50, 96, 152)
TRACK = [((230, 238, 245), 100), ((240, 245, 250), 0)]  # scroll tracks, across the bar
THUMB = (190, 207, 223)  # scroll thumb, normal
THUMB_HOT = (160, 186, 214)
THUMB_LINE = (156, 178, 200)
THUMB_LINE_HOT = (104, 140, 182)
MENU_FACE = (250, 252, 254)
MENU_HOT = [((224, 237, 250), 100), ((208, 226, 245), 0)]
ICON_LINE = [((238, 244, 250), 100), ((224, 235, 246), 0)]
EXTRA_LINE = [(ACCENT, 100), (ACCENT_DEEP, 0)]
TOOL_HOT = [((250, 252, 255), 100), ((222, 235, 248), 0)]
COMBO_BUTTON_HOT = [((244, 248, 253), 100), ((218, 232, 246), 0)]
PANEL_LOW_FACE = (214, 231, 245)
PANEL_LOW_SHADE = (193, 213, 231)

# Button faces by state: (top, middle, bottom) of the vertical gradient.
BUTTON_FACES = [
    ((253, 254, 255), (235, 243, 250), (217, 231, 244)),  # normal: a soft surface gradient
    ((255, 255, 255), (248, 251, 254), (232, 241, 250)),  # hot: toward white
    ((204, 221, 238), (214, 228, 242), (226, 237, 248)),  # pressed: darker, turned over
]
BUTTON_LINES = [LINE, ACCENT_MID, ACCENT]

# ---------------------------------------------------------------------------------------------
# Sizes (pixels)
# ---------------------------------------------------------------------------------------------
FRAME_ROUNDING = 3  # the window's corners (magenta cut-outs of FORM and FORMTITLE)
FRAME_WIDTH = 3  # FORM's border pieces, as wide as the system's dialog frame
CAPTION_BUTTON_HEIGHT = 19
CAPTION_BUTTON_WIDTHS = {"BICONCLOSE": 44, "BICONMAX": 26, "BICONMIN": 27, "BICONNORM": 26}
TITLE_BUTTON = (22, 19)
CAPTION_GLOW_MARGIN = 9  # GLOBALINFO BICON...GLOWMARGIN
CAPTION_GLOW_REACH = 5  # how far the caption buttons' halo reaches beyond the button
BUTTON_RADIUS = 3
# BUTTON's picture is one button face per state, large enough that a setup button (89 x 25)
# is drawn from its four corners alone; bigger buttons tile a flat middle.
BUTTON_FRAME = (104, 40)
BUTTON_MARGINS = (48, 16)  # left/right, top/bottom
BUTTON_GLOW_MARGIN = 9
BUTTON_GLOW_REACH = 7
GLYPH_BOX = 13  # check box and radio glyphs
SMALL_BOX = 11  # small check glyphs (menus, lists)
GRIP = 11
PANEL_BORDER = (40, 42)  # frame of PANEL's border; widths below
PANEL_WIDTHS = (2, 2, 2, 3)  # left, top, right, bottom
EDIT_BORDER = (12, 10)  # frame of the white fields' border, 2-pixel margins
EDIT_MARGIN = 2
GROUPBOX_MARGIN = 13
GROUPBOX_RADIUS = 4
COMBO_ARROW = (7, 5)
SCROLL_ARROW_V = (9, 5)  # up and down arrows
SCROLL_ARROW_H = (8, 8)  # left and right arrows
SCROLL_THICKNESS = 17  # the system's scroll bar width the thumbs are drawn for
THUMB_ALONG, THUMB_ACROSS = 8, 6  # thumb margins along and across the bar
EXTRALINE_TEXTURE = (2, 72)
SLIDER_THUMB = (11, 19)
MASTER_WIDTH = 320  # shelf width of the master bitmap's packer
GAP = 1  # between pieces in the master bitmap

MAGENTA = (255, 0, 255)
# With mask rows, a white image pixel over a white mask pixel leaves what lies under it
# exactly as it was; unlike magenta, it never lets the parent's background through.
KEEP = (255, 255, 255)
SUPERSAMPLE = 5  # samples per pixel side for shape coverage


# ---------------------------------------------------------------------------------------------
# Colour helpers
# ---------------------------------------------------------------------------------------------
def value(rgb):
    """The skin's colour value 0x00BBGGRR of an (R, G, B) colour, as decimal text."""
    r, g, b = rgb
    return str(r | g << 8 | b << 16)


def mix(a, b, t):
    """The colour t of the way from a to b (t 0 gives a)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def gradient_data(stops, mode):
    """GRADIENTDATA text of (colour, percent) stops: each step runs to the next stop's colour."""
    words = []
    for i, (colour, percent) in enumerate(stops[:-1]):
        words += [value(colour), value(stops[i + 1][0]), str(percent), str(mode), "0"]
    return ";".join(words)


def triangles_data(corner, centre):
    """GRADIENTDATA of the four-triangles mode: top-left, centre, top-right, bottom-right,
    bottom-left vertices, each the first colour of one step."""
    colours = [corner, centre, centre, corner, centre]
    return ";".join(";".join([value(c), value(c), "0", "2", "0"]) for c in colours)


def float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def paint_vertical_gradient(stops, height):
    """Row colours of a vertical GRADIENTDATA painted over `height` rows, as the engine paints
    them: 32-bit running colours, rows rounded to even, a step's last row overwritten by the
    next step's first. Used where a piece must match a painted gradient pixel for pixel."""
    steps = [(stops[i][0], stops[i + 1][0], stops[i][1]) for i in range(len(stops) - 1)]
    rows = [None] * height
    end = 0
    for i, (c1, c2, percent) in enumerate(steps):
        start = end
        end = start + height * percent // 100
        end = height - 1 if i == len(steps) - 1 else min(end, height - 1)
        if end - start <= 0:
            continue
        n = end - start
        run = [float32(c) for c in c1]
        inc = [(c2[k] - c1[k]) / n for k in range(3)]
        for y in range(start, end + 1):
            rows[y] = tuple(int(round(v)) for v in run)
            run = [float32(run[k] + inc[k]) for k in range(3)]
    return rows


# ---------------------------------------------------------------------------------------------
# Shapes: coverage of a pixel by a rounded rectangle or a circle, by supersampling
# ---------------------------------------------------------------------------------------------
def in_round_rect(px, py, left, top, right, bottom, radius):
    if px < left or px > right or py < top or py > bottom:
        return False
    cx = min(max(px, left + radius), right - radius)
    cy = min(max(py, top + radius), bottom - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius


def coverage(inside, x, y):
    n = SUPERSAMPLE
    hits = 0
    for i in range(n):
        for j in range(n):
            if inside(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def round_rect_cover(x, y, box, radius):
    left, top, right, bottom = box
    return coverage(lambda px, py: in_round_rect(px, py, left, top, right, bottom, radius), x, y)


class Canvas:
    """An RGB picture with an optional grey mask (the mask rows), written pixel by pixel."""

    def __init__(self, width, height, fill=None, masked=False):
        self.width, self.height, self.masked = width, height, masked
        if fill is None:
            fill = KEEP if masked else MAGENTA
        self.image = Image.new("RGB", (width, height), fill)
        self.mask = Image.new("L", (width, height), 255) if masked else None

    def put(self, x, y, colour, keep=0):
        """Sets a pixel; with mask rows `keep` (0..255) says how much of what lies under it
        stays."""
        self.image.putpixel((x, y), colour)
        if self.masked:
            self.mask.putpixel((x, y), keep)

    def get(self, x, y):
        return self.image.getpixel((x, y))

    def paste(self, other, x, y):
        self.image.paste(other.image, (x, y))
        if self.masked:
            self.mask.paste(other.mask if other.masked else Image.new("L", other.image.size, 0),
                            (x, y))

    def picture(self):
        """The final picture: the image, and below it the mask rows when there are any."""
        if not self.masked:
            return self.image
        out = Image.new("RGB", (self.width, self.height * 2), MAGENTA)
        out.paste(self.image, (0, 0))
        out.paste(Image.merge("RGB", (self.mask,) * 3), (0, self.height))
        return out


def strip(frames):
    """Frames of equal size side by side (state images)."""
    w, h = frames[0].width, frames[0].height
    out = Canvas(w * len(frames), h, masked=frames[0].masked)
    for i, frame in enumerate(frames):
        out.paste(frame, i * w, 0)
    return out


def draw_box(canvas, box, radius, line, face, outside=None, highlight=None, face_at=None,
             ox=0, oy=0, cut=False):
    """A rounded box with a 1-pixel line. `face` fills the inside (None leaves it
    transparent: magenta, or kept as it is with mask rows); `face_at(y)` gives a face per row instead.
    `outside` is the colour that partly covered outer pixels are blended with (None: they are
    blended through the mask when there are mask rows, else become magenta below half
    coverage). `highlight` (colour, strength) lines the inside of the top and left edges.
    With `cut`, pixels wholly outside the rounded corners become magenta: the parent shows
    there."""
    left, top, right, bottom = box
    inner = (left + 1, top + 1, right - 1, bottom - 1)
    for y in range(int(top), int(math.ceil(bottom))):
        for x in range(int(left), int(math.ceil(right))):
            outer_c = round_rect_cover(x, y, box, radius)
            inner_c = round_rect_cover(x, y, inner, max(radius - 1, 0))
            if outer_c == 0:
                if cut:
                    canvas.put(ox + x, oy + y, MAGENTA, 255)
                continue
            fill = face_at(y) if face_at else face
            line_c = outer_c - inner_c
            if fill is None:
                # Only the line is drawn; the inside stays as it is.
                if line_c <= 0:
                    continue
                if canvas.masked:
                    canvas.put(ox + x, oy + y, line, int(round(255 * (1 - line_c))))
                elif outside is not None:
                    canvas.put(ox + x, oy + y, mix(outside, line, line_c))
                elif line_c >= 0.5:
                    canvas.put(ox + x, oy + y, line)
                continue
            colour = mix(fill, line, line_c / outer_c)
            if highlight and inner_c > 0 and (y == inner[1] or x == inner[0]) \
                    and round_rect_cover(x, y, (inner[0] + 1, inner[1] + 1, inner[2], inner[3]),
                                         max(radius - 2, 0)) < 1:
                colour = mix(colour, highlight[0], highlight[1] * inner_c)
            if outer_c >= 1:
                canvas.put(ox + x, oy + y, colour, 0)
            elif canvas.masked and outside is None:
                canvas.put(ox + x, oy + y, colour, int(round(255 * (1 - outer_c))))
            elif outside is not None:
                canvas.put(ox + x, oy + y, mix(outside, colour, outer_c), 0)
            elif outer_c >= 0.5:
                canvas.put(ox + x, oy + y, colour, 0)


def pixel_art(canvas, rows, colours, ox=0, oy=0):
    """Pixels from text rows: each character names a colour in `colours`; "." is left as
    it is. Colours may be (colour, keep) pairs for pieces with mask rows."""
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == ".":
                continue
            c = colours[ch]
            if isinstance(c[0], tuple):
                canvas.put(ox + x, oy + y, c[0], c[1])
            else:
                canvas.put(ox + x, oy + y, c, 0)


# ---------------------------------------------------------------------------------------------
# Pieces
# ---------------------------------------------------------------------------------------------
def frame_border(active):
    """FORM: the window's border, one frame for the inactive and one for the active window.
    Three pixels wide; the outer line rounds the corners, and the corner pixels outside it are
    magenta so that the window region cuts them."""
    size = 4 * FRAME_WIDTH
    line = FRAME_ACTIVE if active else BORDER
    c = Canvas(size, size, SURFACE)
    for i in range(size):
        c.put(i, 0, line)
        c.put(i, size - 1, line)
        c.put(0, i, line)
        c.put(size - 1, i, line)
    rounding = ["MMM", "MoL", "ML."]  # row 0: x 0..2 cut; rows 1 and 2: x 0 cut
    soft = mix(line, SURFACE, 0.45)
    for y, row in enumerate(rounding):
        for x, ch in enumerate(row):
            colour = {"M": MAGENTA, "L": line, "o": soft}.get(ch)
            if colour is None:
                continue
            for mx, my in ((x, y), (size - 1 - x, y), (x, size - 1 - y),
                           (size - 1 - x, size - 1 - y)):
                c.put(mx, my, colour)
    return c


def caption_border(active):
    """FORMTITLE: the outer line over the caption bar (top and sides) with the same rounded
    corners as FORM; the rest of the piece is transparent, so the caption's gradient shows."""
    size = 4 * FRAME_WIDTH
    line = FRAME_ACTIVE if active else BORDER
    c = Canvas(size, size, masked=True)
    for i in range(size):
        c.put(i, 0, line, 0)
        c.put(0, i, line, 0)
        c.put(size - 1, i, line, 0)
    soft = line  # blended through the mask
    for x, y, colour, keep in ((0, 0, MAGENTA, 255), (1, 0, MAGENTA, 255), (2, 0, MAGENTA, 255),
                               (0, 1, MAGENTA, 255), (0, 2, MAGENTA, 255), (1, 1, soft, 115),
                               (2, 1, line, 0), (1, 2, line, 0)):
        c.put(x, y, colour, keep)
        c.put(size - 1 - x, y, colour, keep)
    return c


def caption_button(width, glyph_fn, kind):
    """A caption button's three frames (normal, hot, pressed), 19 high, with mask rows: the
    idle frame shows only the glyph; the close button turns red, the others get a white wash.
    Row 0 is left transparent so that the window's outer line runs on above the buttons."""
    h = CAPTION_BUTTON_HEIGHT
    frames = []
    for state in range(3):
        c = Canvas(width, h, masked=True)
        glyph = GLYPH
        if state > 0:
            if kind == "close":
                face = CLOSE_RED if state == 1 else CLOSE_RED_DARK
                glyph = WHITE
                keep = 0
            else:
                face = WHITE if state == 1 else (188, 208, 228)
                keep = 110 if state == 1 else 120
            box = (0, 1, width, h + 3)  # rounded at the bottom only
            for y in range(1, h):
                for x in range(width):
                    cov = round_rect_cover(x, y, box, 3)
                    if cov > 0:
                        c.put(x, y, face, int(round(255 - (255 - keep) * cov)))
        glyph_fn(c, width, glyph)
        frames.append(c)
    return strip(frames)


def glyph_close(c, width, colour):
    x0, y0 = (width - 10) // 2, 5
    for i in range(10):
        for x, y in ((x0 + i, y0 + i), (x0 + 9 - i, y0 + i)):
            c.put(x, y, colour, 0)
    for i in range(9):  # a lighter fringe makes the diagonals a touch heavier, still crisp
        for x, y in ((x0 + i + 1, y0 + i), (x0 + 8 - i, y0 + i)):
            under = c.get(x, y)
            if under != colour:
                c.put(x, y, colour, 170)


def glyph_max(c, width, colour):
    x0, y0 = (width - 9) // 2, 5
    for i in range(9):
        for x, y in ((x0 + i, y0), (x0 + i, y0 + 8), (x0, y0 + i), (x0 + 8, y0 + i)):
            c.put(x, y, colour, 0)


def glyph_min(c, width, colour):
    x0 = (width - 9) // 2
    for i in range(9):
        c.put(x0 + i, 9, colour, 0)


def glyph_restore(c, width, colour):
    x0, y0 = (width - 9) // 2, 5
    for i in range(7):  # the front square
        for x, y in ((x0 + i, y0 + 2), (x0 + i, y0 + 8), (x0, y0 + 2 + i), (x0 + 6, y0 + 2 + i)):
            c.put(x, y, colour, 0)
    for i in range(7):  # the back square, only where it shows
        c.put(x0 + 2 + i, y0, colour, 0)
    for i in range(5):
        c.put(x0 + 8, y0 + i, colour, 0)
    c.put(x0 + 2, y0 + 1, colour, 0)
    c.put(x0 + 7, y0 + 6, colour, 0)


def title_button():
    w, h = TITLE_BUTTON
    frames = []
    for state in range(3):
        c = Canvas(w, h, masked=True)
        if state:
            face = WHITE if state == 1 else (188, 208, 228)
            keep = 110 if state == 1 else 120
            for y in range(1, h):
                for x in range(w):
                    cov = round_rect_cover(x, y, (0, 1, w, h + 3), 3)
                    if cov > 0:
                        c.put(x, y, face, int(round(255 - (255 - keep) * cov)))
        frames.append(c)
    return strip(frames)


def check_box(mark, size):
    """A check box glyph in three frames; `mark` is None, "check" or "grayed"."""
    frames = []
    for state in range(3):
        c = Canvas(size, size)
        line = [LINE, ACCENT_MID, ACCENT][state]
        top, bottom = [(WHITE, (238, 244, 250)), (WHITE, (246, 250, 254)),
                       ((216, 230, 244), (230, 239, 248))][state]
        draw_box(c, (0, 0, size, size), 2.2, line, None, outside=PARENT_GUESS,
                 face_at=lambda y: mix(top, bottom, y / (size - 1)))
        mid = size // 2
        ink = ACCENT if state < 2 else ACCENT_DEEP
        if mark == "check":
            for x in range(mid - 3, mid + 4):
                y = mid + (x - (mid - 3)) if x < mid else mid + 1 - (x - mid)
                c.put(x, y, ink)
                c.put(x, y + 1, ink)
        elif mark == "grayed":
            soft = mix(ink, WHITE, 0.45)
            for y in range(mid - 3, mid + 4):
                for x in range(mid - 3, mid + 4):
                    corner = (x in (mid - 3, mid + 3)) and (y in (mid - 3, mid + 3))
                    c.put(x, y, mix(soft, c.get(x, y), 0.5) if corner else soft)
        frames.append(c)
    return strip(frames)


def radio(mark, size):
    """A radio button glyph in three frames: a ring, and a dot when checked (or a paler dot
    when grayed)."""
    frames = []
    r = size / 2
    for state in range(3):
        c = Canvas(size, size)
        line = [LINE, ACCENT_MID, ACCENT][state]
        top, bottom = [(WHITE, (238, 244, 250)), (WHITE, (246, 250, 254)),
                       ((216, 230, 244), (230, 239, 248))][state]
        for y in range(size):
            face = mix(top, bottom, y / (size - 1))
            for x in range(size):
                outer = coverage(lambda px, py: (px - r) ** 2 + (py - r) ** 2 <= r * r, x, y)
                inner = coverage(lambda px, py: (px - r) ** 2 + (py - r) ** 2 <= (r - 1) ** 2,
                                 x, y)
                if outer <= 0.08:
                    continue
                colour = mix(face, line, (outer - inner) / outer)
                c.put(x, y, mix(PARENT_GUESS, colour, outer) if outer < 1 else colour)
        if mark:
            ink = ACCENT if state < 2 else ACCENT_DEEP
            if mark == "grayed":
                ink = mix(ink, WHITE, 0.45)
            dr = 2.6 if size >= 13 else 2.1
            for y in range(size):
                for x in range(size):
                    cov = coverage(lambda px, py: (px - r) ** 2 + (py - r) ** 2 <= dr * dr, x, y)
                    if cov > 0:
                        c.put(x, y, mix(c.get(x, y), ink, cov))
        frames.append(c)
    return strip(frames)


def menu_check():
    """The menu check mark: one frame, the check alone on transparent ground."""
    c = Canvas(SMALL_BOX, SMALL_BOX)
    mid = SMALL_BOX // 2
    for x in range(mid - 3, mid + 4):
        y = mid + (x - (mid - 3)) if x < mid else mid + 1 - (x - mid)
        c.put(x, y, TEXT)
        c.put(x, y + 1, TEXT)
    return c


def grip():
    """The size grip: six raised dots in a triangle toward the bottom-right corner."""
    c = Canvas(GRIP, GRIP)
    dark, light = mix(LINE, TEXT_SHADOW, 0.2), WHITE
    for gy in range(3):
        for gx in range(3):
            if gx + gy < 2:
                continue
            x, y = gx * 4, gy * 4
            for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
                c.put(x + dx + 1, y + dy + 1, light)
            for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
                c.put(x + dx, y + dy, dark)
    return c


def panel_border():
    """PANEL: a raised face with a 1-pixel line, a faint white highlight inside the top and
    left, a soft shade inside the bottom and right, and slightly rounded corners. The sides
    are stretched, so the left highlight is drawn over the panel's own gradient."""
    w, h = PANEL_BORDER
    wl, wt, wr, wb = PANEL_WIDTHS
    rows = paint_vertical_gradient(PANEL_GRADIENT, h)
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            c.put(x, y, rows[y])
    draw_box(c, (0, 0, w, h), 1.6, BORDER, None, outside=PARENT_GUESS,
             face_at=lambda y: rows[y], highlight=(WHITE, 0.7))
    shade = mix(PANEL_END, BORDER, 0.35)
    for x in range(2, w - 1):
        c.put(x, h - 2, mix(rows[h - 2], shade, 0.8))
    for y in range(2, h - 1):
        c.put(w - 2, y, mix(rows[y], shade, 0.35))
    return c


def panel_low_border():
    """PANEL_LOW: a sunken face: the line, and a shade inside the top and left."""
    size = 3 * 3
    c = Canvas(size, size, PANEL_LOW_FACE)
    draw_box(c, (0, 0, size, size), 1.6, BORDER, PANEL_LOW_FACE, outside=PARENT_GUESS)
    for i in range(1, size - 1):
        c.put(i, 1, PANEL_LOW_SHADE)
        c.put(1, i, PANEL_LOW_SHADE)
    c.put(1, 1, mix(PANEL_LOW_SHADE, BORDER, 0.5))
    return c


def field_border(line=FIELD_LINE):
    """EDIT and COMBOBOX: a white field's 1-pixel line with a faint inset shade under the top
    edge; the corner pixels are transparent, their neighbours blended. Two-pixel margins."""
    w, h = EDIT_BORDER
    c = Canvas(w, h, WHITE)
    draw_box(c, (0, 0, w, h), 1.5, line, WHITE, outside=PARENT_GUESS)
    for x in range(1, w - 1):
        c.put(x, 1, FIELD_SHADE)
    for y, ch in ((0, MAGENTA), (h - 1, MAGENTA)):
        c.put(0, y, ch)
        c.put(w - 1, y, ch)
    return c


def gauge_border():
    """GAUGE: the progress trough's line; the trough itself is the section's gradient."""
    size = 6
    c = Canvas(size, size, masked=True)
    draw_box(c, (0, 0, size, size), 1.5, FIELD_LINE, None)
    for (x, y) in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        c.put(x, y, MAGENTA, 255)
    return c


def progress_border():
    """PROGRESSH and PROGRESSV: softens a block's edges over the block's own gradient: a
    half-strength accent line, corners lightened toward the white trough so that the block
    looks rounded, and a light line inside the top."""
    size = 6
    c = Canvas(size, size, masked=True)
    for i in range(size):
        for x, y in ((i, 0), (i, size - 1), (0, i), (size - 1, i)):
            c.put(x, y, PROGRESS_LINE, 110)
    for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        c.put(x, y, WHITE, 140)
    for x in range(1, size - 1):
        c.put(x, 1, WHITE, 180)
    return c


def ring_cover(x, y, box, radius):
    """Coverage of a pixel by the 1-pixel line along the inside of a rounded box."""
    left, top, right, bottom = box
    return round_rect_cover(x, y, box, radius) - \
        round_rect_cover(x, y, (left + 1, top + 1, right - 1, bottom - 1), max(radius - 1, 0))


def groupbox_border():
    """GROUPBOX: a rounded 1-pixel line with a faint white line inside it, antialiased through
    the mask rows against the parent's picture; 13-pixel margins, the inside left as it is."""
    m = GROUPBOX_MARGIN
    size = 2 * m + 4
    c = Canvas(size, size, masked=True)
    for y in range(size):
        for x in range(size):
            line = ring_cover(x, y, (0, 0, size - 1, size - 1), GROUPBOX_RADIUS)
            light = 0.55 * ring_cover(x, y, (1, 1, size, size), GROUPBOX_RADIUS)
            total = line + light * (1 - line)
            if total > 0:
                c.put(x, y, mix(WHITE, BORDER, line / total), int(round(255 * (1 - total))))
    return c


def divider_border():
    """DIVIDER: an etched line along the top (line over a white highlight), nothing else."""
    size = 6
    c = Canvas(size, size, masked=True)
    for x in range(size):
        c.put(x, 0, BORDER, 0)
        c.put(x, 1, WHITE, 80)
    return c


def hint_border():
    size = 6
    c = Canvas(size, size, masked=True)
    draw_box(c, (0, 0, size, size), 1.5, HINT_LINE, None)
    for (x, y) in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        c.put(x, y, MAGENTA, 255)
    return c


def menu_item_border():
    """MENUITEM: a soft outline round the selected item, drawn only in the hot state."""
    size = 9
    c = Canvas(size, size, masked=True)
    draw_box(c, (0, 0, size, size), 2.5, ACCENT_SOFT, None, cut=True)
    return c


def combo_button_border():
    """COMBOBTN: nothing while idle; a rounded outline when hot, darker with an inset shade
    when pressed. The fill is the section's (transparent idle, gradient hot)."""
    size = 9
    frames = []
    for state in range(3):
        c = Canvas(size, size, masked=True)
        if state:
            draw_box(c, (0, 0, size, size), 2.2, ACCENT_SOFT if state == 1 else ACCENT_MID,
                     None, cut=True)
            if state == 2:
                for x in range(2, size - 2):
                    c.put(x, 1, ACCENT, 200)
        frames.append(c)
    return strip(frames)


def tool_button_frames():
    """SPEEDBUTTON_SMALL (a plain bitmap name: three frames with mask rows, margins a ninth of
    the width and a sixth of the height): idle invisible, hot a soft outline, pressed a
    darker outline with an inset shade."""
    size = 9
    frames = []
    for state in range(3):
        c = Canvas(size, size, masked=True)
        if state:
            draw_box(c, (0, 0, size, size), 2.5, ACCENT_SOFT if state == 1 else ACCENT_MID,
                     None, cut=True)
            if state == 2:
                for x in range(2, size - 2):
                    c.put(x, 1, ACCENT, 190)
                for y in range(2, size - 2):
                    c.put(1, y, ACCENT, 215)
        frames.append(c)
    return strip(frames)


def button_frames():
    """BUTTON: one whole button face per state (normal, hot, pressed) with mask rows. The
    face's gradient runs over the top and bottom margins and is flat in the middle rows, so
    that a button of any height up to twice the top margin is drawn by its four corner pieces
    as one smooth gradient, and taller ones tile the flat middle."""
    fw, fh = BUTTON_FRAME
    frames = []
    # A setup button is 25 high: its rows come from the first 13 and the last 12 rows.
    visible = 25
    top_rows, bottom_rows = (visible + 1) // 2, visible // 2
    for state in range(3):
        top, middle, bottom = BUTTON_FACES[state]

        def face_at(y, top=top, middle=middle, bottom=bottom):
            # Position on the 25-row button the row stands for.
            if y < top_rows:
                t = y / (visible - 1)
            elif y >= fh - bottom_rows:
                t = (y - (fh - visible)) / (visible - 1)
            else:
                t = (top_rows - 0.5) / (visible - 1)
            return mix(top, middle, t * 2) if t < 0.5 else mix(middle, bottom, t * 2 - 1)

        c = Canvas(fw, fh, masked=True)
        highlight = (WHITE, 0.65) if state < 2 else None
        draw_box(c, (0, 0, fw, fh), BUTTON_RADIUS, BUTTON_LINES[state], None,
                 outside=PARENT_GUESS, face_at=face_at, highlight=highlight, cut=True)
        if state == 2:  # pressed: an inset shade under the top edge
            for x in range(2, fw - 2):
                c.put(x, 1, mix(c.get(x, 1), ACCENT, 0.22), 0)
                c.put(x, 2, mix(c.get(x, 2), ACCENT, 0.08), 0)
        frames.append(c)
    return strip(frames)


# Chevron arrows pointing down, designed on the pixel grid: two-pixel strokes meeting in a
# point. Up arrows are these flipped; left and right arrows are the 7 x 5 one turned on its
# side inside a square frame.
ARROW_ART = {
    (7, 5): ["#.....#",
             "##...##",
             ".##.##.",
             "..###..",
             "...#..."],
    (9, 5): ["#.......#",
             "##.....##",
             ".##...##.",
             "..##.##..",
             "...###..."],
}


def arrow(size, direction, colours):
    """An arrow in three frames (normal, hot, pressed colours); `direction` is "down", "up",
    "left" or "right"."""
    w, h = size
    frames = []
    for colour in colours:
        c = Canvas(w, h)
        if direction in ("down", "up"):
            pixel_art(c, ARROW_ART[size], {"#": colour})
            if direction == "up":
                c.image = c.image.transpose(Image.FLIP_TOP_BOTTOM)
        else:
            art = ARROW_ART[(7, 5)]
            side = ["".join(row[y] for row in art) for y in range(len(art[0]))]  # points right
            pixel_art(c, side, {"#": colour}, (w - len(side[0]) + 1) // 2, (h - len(side)) // 2)
            if direction == "left":
                c.image = c.image.transpose(Image.FLIP_LEFT_RIGHT)
        frames.append(c)
    return strip(frames)


def scroll_thumb(horizontal):
    """SCROLLSLIDERH/V: a rounded pill, narrower than the bar, in two frames (normal, hot),
    margins 8 along the bar and 6 across it. The ring around the pill repeats the track's
    gradient row by row, so the thumb sits on the track seamlessly at the system's bar
    width; the pill's inside is the section's colour, drawn here too so that the piece is
    the same whether or not the painter fills the centre."""
    along = 2 * THUMB_ALONG + 4
    across = SCROLL_THICKNESS
    track = paint_vertical_gradient(TRACK, across)
    frames = []
    for state in range(2):
        face = THUMB if state == 0 else THUMB_HOT
        line = THUMB_LINE if state == 0 else THUMB_LINE_HOT
        c = Canvas(along, across)
        pill = (1, 3, along - 1, across - 3)
        radius = (pill[3] - pill[1]) / 2
        for y in range(across):
            for x in range(along):
                outer = round_rect_cover(x, y, pill, radius)
                inner = round_rect_cover(x, y, (pill[0] + 1, pill[1] + 1, pill[2] - 1,
                                                pill[3] - 1), radius - 1)
                colour = face if outer >= 1 and inner >= 1 else \
                    mix(track[y], mix(face, line, (outer - inner) / outer) if outer else face,
                        outer)
                c.put(x, y, colour)
        if not horizontal:
            c.image = c.image.transpose(Image.TRANSPOSE)
            c.width, c.height = c.height, c.width
        frames.append(c)
    return strip(frames)


def texture_strip(stops, size):
    """A texture of `size` whose rows run through the gradient stops (top to bottom)."""
    w, h = size
    rows = paint_vertical_gradient(stops, h)
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            c.put(x, y, rows[y])
    return c


def slider_channel():
    size = 9
    c = Canvas(size, size, WHITE)
    draw_box(c, (0, 0, size, size), 1.5, FIELD_LINE, WHITE, outside=PARENT_GUESS)
    for x in range(1, size - 1):
        c.put(x, 1, FIELD_SHADE)
    return c


def slider_thumb(horizontal):
    w, h = SLIDER_THUMB
    frames = []
    for state in range(3):
        c = Canvas(w, h)
        top, middle, bottom = BUTTON_FACES[state]
        draw_box(c, (0, 0, w, h), 2.5, BUTTON_LINES[state], None, outside=PARENT_GUESS,
                 face_at=lambda y: mix(top, bottom, y / (h - 1)),
                 highlight=(WHITE, 0.6) if state < 2 else None)
        if not horizontal:
            c.image = c.image.transpose(Image.TRANSPOSE)
            c.width, c.height = c.height, c.width
        frames.append(c)
    return strip(frames)


def tick(horizontal):
    """A slider tick mark: 4 pixels long, across the slider's direction."""
    c = Canvas(1, 4) if horizontal else Canvas(4, 1)
    for i in range(4):
        c.put(*((0, i) if horizontal else (i, 0)), LINE)
    return c


def glow(size, margin, glow_margin, colour, strength, radius):
    """A glow picture (RGBA): a halo around a rounded rectangle that starts `margin -
    glow_margin` pixels inside the picture's edge. Everything over the control is clear."""
    reach = margin - glow_margin
    img = Image.new("RGBA", (size, size), colour + (0,))
    box = (reach, reach, size - reach, size - reach)
    for y in range(size):
        for x in range(size):
            cx = min(max(x + 0.5, box[0] + radius), box[2] - radius)
            cy = min(max(y + 0.5, box[1] + radius), box[3] - radius)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius
            if d <= 0:
                continue  # over the control
            t = max(0.0, 1 - d / (reach + 0.5))
            alpha = int(round(strength * t * t))
            if alpha:
                img.putpixel((x, y), colour + (alpha,))
    return img


# ---------------------------------------------------------------------------------------------
# Master bitmap layout
# ---------------------------------------------------------------------------------------------
class Layout:
    """Pieces packed into shelves (rows) of the master bitmap, tallest first, then by name."""

    def __init__(self, pieces):
        self.rects = {}
        order = sorted(pieces.items(), key=lambda kv: (-kv[1].picture().height, kv[0]))
        x = y = shelf = 0
        for name, canvas in order:
            pic = canvas.picture()
            if x and x + pic.width > MASTER_WIDTH:
                x, y, shelf = 0, y + shelf + GAP, 0
            self.rects[name] = (x, y, x + pic.width, y + pic.height)
            x += pic.width + GAP
            shelf = max(shelf, pic.height)
        width = max(r[2] for r in self.rects.values())
        height = max(r[3] for r in self.rects.values())
        self.image = Image.new("RGB", (width, height), MAGENTA)
        for name, canvas in pieces.items():
            self.image.paste(canvas.picture(), self.rects[name][:2])


# ---------------------------------------------------------------------------------------------
# The skin: pieces, files and options
# ---------------------------------------------------------------------------------------------
class Skin:
    def __init__(self):
        self.pieces = {}  # name -> (canvas, frame count, mask type)
        self.files = {}  # file name -> PIL image
        self.sections = []  # (name, [(key, value or callable)])

    def piece(self, name, canvas, frames=1):
        self.pieces[name] = (canvas, frames, 1 if canvas.masked else 0)
        return name

    def section(self, name, *pairs):
        self.sections.append((name, list(pairs)))

    # Descriptors, resolved once the layout is known.
    def glyph(self, name):
        def text(layout):
            l, t, r, b = layout.rects[name]
            _, frames, mask_type = self.pieces[name]
            return "@%04d@%04d@%04d@%04d@%d@%d" % (l, t, r, b, frames, mask_type)
        return text

    def border(self, name, widths, stretch, border_width=0):
        def text(layout):
            l, t, r, b = layout.rects[name]
            _, frames, mask_type = self.pieces[name]
            return "^%04d^%04d^%04d^%04d^%04d^%04d^%04d^%04d^%d^%d^%d^%d" % (
                (l, t, r, b) + tuple(widths) + (frames, mask_type, stretch, border_width))
        return text

    def texture(self, name, fill_mode):
        def text(layout):
            l, t, r, b = layout.rects[name]
            _, _, mask_type = self.pieces[name]
            return "~%04d~%04d~%04d~%04d~%02d~%d" % (l, t, r, b, fill_mode, mask_type)
        return text

    def external(self, file_name, image, frames, mask_type, img_type, widths=None):
        """A "!" value naming a picture file of its own."""
        self.files[file_name] = image
        fields = [file_name, str(frames), str(mask_type), str(img_type)]
        if widths:
            fields += ["%04d" % w for w in widths]
        return "!" + "!".join(fields)

    def plain_bitmap(self, file_name, canvas):
        """A bare bitmap file name: three frames with mask rows, margins a ninth of its width
        and a sixth of its height."""
        self.files[file_name] = canvas.picture()
        return file_name

    def write(self, folder):
        layout = Layout({name: canvas for name, (canvas, _, _) in self.pieces.items()})
        os.makedirs(folder, exist_ok=True)
        lines = []
        for name, pairs in self.sections:
            if lines:
                lines.append("")
            lines.append("[%s]" % name)
            for key, val in pairs:
                lines.append("%s=%s" % (key, val(layout) if callable(val) else val))
        with open(os.path.join(folder, "Options.dat"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
        layout.image.save(os.path.join(folder, "MASTER.BMP"), format="BMP")
        for file_name, image in self.files.items():
            image.save(os.path.join(folder, file_name),
                       format="PNG" if file_name.endswith(".PNG") else "BMP")
        return layout


def build():
    s = Skin()
    caption_glyphs = {"BICONCLOSE": (glyph_close, "close"), "BICONMAX": (glyph_max, "max"),
                      "BICONMIN": (glyph_min, "min"), "BICONNORM": (glyph_restore, "norm")}
    for key, (fn, kind) in caption_glyphs.items():
        s.piece(key, caption_button(CAPTION_BUTTON_WIDTHS[key], fn, kind), 3)
    s.piece("TITLEBUTTON", title_button(), 3)
    for key, mark in (("BOXCHECKED", "check"), ("BOXUNCHECKED", None), ("BOXGRAYED", "grayed")):
        s.piece(key, check_box(mark, GLYPH_BOX), 3)
        s.piece(key.replace("BOX", "SMALL"), check_box(mark, SMALL_BOX), 3)
    for key, mark in (("RADIOCHECKED", "check"), ("RADIOUNCHECKED", None),
                      ("RADIOGRAYED", "grayed")):
        s.piece(key, radio(mark, GLYPH_BOX), 3)
    s.piece("CHECK", menu_check())
    s.piece("GRIPIMAGE", grip())
    s.piece("FORM", strip([frame_border(False), frame_border(True)]), 2)
    s.piece("FORMTITLE", strip([caption_border(False), caption_border(True)]), 2)
    s.piece("PANEL", panel_border())
    s.piece("PANEL_LOW", panel_low_border())
    s.piece("FIELD", field_border())
    s.piece("GAUGE", gauge_border())
    s.piece("PROGRESS", progress_border())
    s.piece("GROUPBOX", groupbox_border())
    s.piece("DIVIDER", divider_border())
    s.piece("HINT", hint_border())
    s.piece("MENUITEM", menu_item_border())
    s.piece("COMBOBTN", combo_button_border(), 3)
    s.piece("COMBOARROW", arrow(COMBO_ARROW, "down", [ARROW_IDLE, ACCENT_MID, ACCENT]), 3)
    for key, direction, size in (("ARROWUP", "up", SCROLL_ARROW_V),
                                 ("ARROWDOWN", "down", SCROLL_ARROW_V),
                                 ("ARROWLEFT", "left", SCROLL_ARROW_H),
                                 ("ARROWRIGHT", "right", SCROLL_ARROW_H)):
        s.piece(key, arrow(size, direction, [ARROW_IDLE, ACCENT_MID, ACCENT]), 3)
    s.piece("THUMBH", scroll_thumb(True), 2)
    s.piece("THUMBV", scroll_thumb(False), 2)
    s.piece("EXTRALINE", texture_strip(EXTRA_LINE, EXTRALINE_TEXTURE))
    s.piece("SLIDERCHANNEL", slider_channel())
    s.piece("SLIDERMASK", slider_thumb(True), 3)
    s.piece("SLIDERVMASK", slider_thumb(False), 3)
    s.piece("TICKHORZ", tick(True))
    s.piece("TICKVERT", tick(False))

    ml, mt = BUTTON_MARGINS
    button = s.external("BUTTON.BMP", button_frames().picture(), 3, 1, 0, (ml, mt, ml, mt))
    glow_size = 2 * (BUTTON_GLOW_MARGIN + BUTTON_GLOW_REACH) + 8
    glow_margin = BUTTON_GLOW_MARGIN + BUTTON_GLOW_REACH
    button_glow = s.external(
        "GLOW.PNG", glow(glow_size, glow_margin, BUTTON_GLOW_MARGIN, ACCENT_MID, 110,
                         BUTTON_RADIUS), 1, 0, 3, (glow_margin,) * 4)
    cap_margin = CAPTION_GLOW_MARGIN + CAPTION_GLOW_REACH
    cap_size = 2 * cap_margin + 4
    caption_glow = {}
    for key, name, colour in (("BICONCLOSE", "GLOWCLOSE.PNG", (214, 64, 48)),
                              ("BICONMAX", "GLOWMAX.PNG", ACCENT_MID),
                              ("BICONMIN", "GLOWMIN.PNG", ACCENT_MID)):
        caption_glow[key] = s.external(name, glow(cap_size, cap_margin, CAPTION_GLOW_MARGIN,
                                                  colour, 120, 3), 1, 0, 3, (cap_margin,) * 4)
    tool = s.plain_bitmap("TOOLBTN.BMP", tool_button_frames())

    g = s.glyph
    s.section(
        "GLOBALINFO",
        ("MASTERBITMAP", "MASTER.BMP"),
        ("VERSION", "6.14"),
        ("AUTHOR", "Kalvo.Net"),
        ("DESCRIPTION", "Topaz (internal): the setup window's own skin"),
        ("COLOR", value(SURFACE)), ("FONTCOLOR", value(TEXT)), ("HOTCOLOR", value(HOT_SURFACE)),
        ("BORDERCOLOR", value(BORDER)),
        ("SHADOW1COLOR", value(TEXT_SHADOW)), ("SHADOW1OFFSET", "1"), ("SHADOW1BLUR", "2"),
        ("SHADOW1TRANSPARENCY", "0"),
        ("BISPACE", "-1"), ("BIVALIGN", "1"), ("BILEFT", "2"), ("BIRIGHT", "2"),
        ("BICONCLOSEGLOW", "1"), ("BICONCLOSEGLOWMARGIN", str(CAPTION_GLOW_MARGIN)),
        ("BICONMAXGLOW", "1"), ("BICONMAXGLOWMARGIN", str(CAPTION_GLOW_MARGIN)),
        ("BICONMINGLOW", "1"), ("BICONMINGLOWMARGIN", str(CAPTION_GLOW_MARGIN)),
        ("BICONCLOSE", g("BICONCLOSE")), ("BICONMAX", g("BICONMAX")),
        ("BICONNORM", g("BICONNORM")), ("BICONMIN", g("BICONMIN")),
        ("BICONCLOSEGLOW0", caption_glow["BICONCLOSE"]),
        ("BICONMAXGLOW0", caption_glow["BICONMAX"]),
        ("BICONMINGLOW0", caption_glow["BICONMIN"]),
        ("TITLEBUTTON", g("TITLEBUTTON")),
        ("GRIPIMAGE", g("GRIPIMAGE")),
        ("CHECK", g("CHECK")),
        ("BOXCHECKED", g("BOXCHECKED")), ("BOXUNCHECKED", g("BOXUNCHECKED")),
        ("BOXGRAYED", g("BOXGRAYED")),
        ("RADIOCHECKED", g("RADIOCHECKED")), ("RADIOUNCHECKED", g("RADIOUNCHECKED")),
        ("RADIOGRAYED", g("RADIOGRAYED")),
        ("SMALLCHECKED", g("SMALLCHECKED")), ("SMALLUNCHECKED", g("SMALLUNCHECKED")),
        ("SMALLGRAYED", g("SMALLGRAYED")),
    )
    fw = FRAME_WIDTH
    s.section(
        "FORM",
        ("COLOR", value(SURFACE)), ("HOTCOLOR", value(SURFACE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("BORDERSMASK", s.border("FORM", (fw, fw, fw, fw), 0)),
    )
    s.section(
        "FORMTITLE",
        ("COLOR", value(CAPTION_INACTIVE[-1][0])), ("HOTCOLOR", value(CAPTION_ACTIVE[-1][0])),
        ("FONTCOLOR", value(CAPTION_TEXT_INACTIVE)), ("HOTFONTCOLOR", value(TEXT)),
        ("GRADIENTPERCENT", "100"), ("GRADIENTDATA", gradient_data(CAPTION_INACTIVE, 0)),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", gradient_data(CAPTION_ACTIVE, 0)),
        ("BORDERSMASK", s.border("FORMTITLE", (fw, fw, fw, 1), 0)),
    )
    s.section("DIALOG", ("PARENTCLASS", "FORM"))
    panel_gradient = gradient_data(PANEL_GRADIENT, 0)
    s.section(
        "PANEL",
        ("COLOR", value(SURFACE)), ("HOTCOLOR", value(SURFACE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("GRADIENTPERCENT", "100"), ("GRADIENTDATA", panel_gradient),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", panel_gradient),
        ("BORDERSMASK", s.border("PANEL", PANEL_WIDTHS, 1, 1)),
    )
    s.section(
        "PANEL_LOW",
        ("PARENTCLASS", "PANEL"),
        ("COLOR", value(PANEL_LOW_FACE)), ("HOTCOLOR", value(PANEL_LOW_FACE)),
        ("GRADIENTPERCENT", "0"), ("HOTGRADIENTPERCENT", "0"),
        ("BORDERSMASK", s.border("PANEL_LOW", (3, 3, 3, 3), 0)),
    )
    s.section(
        "BARPANEL",
        ("COLOR", value(BAR_CENTRE)), ("HOTCOLOR", value(BAR_CENTRE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("GRADIENTPERCENT", "100"), ("GRADIENTDATA", triangles_data(WHITE, BAR_CENTRE)),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", triangles_data(WHITE, BAR_CENTRE)),
    )
    gm = GROUPBOX_MARGIN
    s.section(
        "GROUPBOX",
        ("COLOR", value(SURFACE)), ("HOTCOLOR", value(SURFACE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("TRANSPARENCY", "100"), ("HOTTRANSPARENCY", "100"),
        ("BORDERSMASK", s.border("GROUPBOX", (gm, gm, gm, gm), 0)),
    )
    s.section(
        "CHECKBOX",
        ("COLOR", value(SURFACE)), ("HOTCOLOR", value(SURFACE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("TRANSPARENCY", "100"), ("HOTTRANSPARENCY", "100"),
        ("FADINGENABLED", "TRUE"), ("FADINGITERATIONS", "20"),
    )
    s.section("RADIOBUTTON", ("PARENTCLASS", "CHECKBOX"))
    s.section(
        "BUTTON",
        ("COLOR", value(BUTTON_FACES[0][1])), ("HOTCOLOR", value(BUTTON_FACES[1][1])),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("FADINGENABLED", "TRUE"), ("FADINGITERATIONS", "20"),
        ("GLOW", "1"), ("GLOWMARGIN", str(BUTTON_GLOW_MARGIN)),
        ("BORDERSMASK", button),
        ("GLOW0", button_glow),
    )
    s.section("SPEEDBUTTON", ("PARENTCLASS", "BUTTON"))
    s.section(
        "SPEEDBUTTON_SMALL",
        ("COLOR", value(SURFACE)), ("HOTCOLOR", value(ACCENT_WASH)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("TRANSPARENCY", "100"), ("HOTTRANSPARENCY", "50"),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", gradient_data(TOOL_HOT, 0)),
        ("FADINGENABLED", "TRUE"), ("FADINGITERATIONS", "20"),
        ("BORDERSMASK", tool),
    )
    em = EDIT_MARGIN
    s.section(
        "EDIT",
        ("COLOR", value(WHITE)), ("HOTCOLOR", value(WHITE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("BORDERSMASK", s.border("FIELD", (em, em, em, em), 0, em)),
    )
    s.section(
        "COMBOBOX",
        ("COLOR", value(WHITE)), ("HOTCOLOR", value(WHITE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("BORDERSMASK", s.border("FIELD", (em, em, em, em), 0, em)),
        ("GLYPHMASK", g("COMBOARROW")),
    )
    s.section(
        "COMBOBTN",
        ("COLOR", value(WHITE)), ("HOTCOLOR", value(ACCENT_WASH)),
        ("TRANSPARENCY", "100"), ("HOTTRANSPARENCY", "0"),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", gradient_data(COMBO_BUTTON_HOT, 0)),
        ("BORDERSMASK", s.border("COMBOBTN", (3, 3, 3, 3), 0)),
    )
    s.section(
        "GAUGE",
        ("COLOR", value(WHITE)), ("HOTCOLOR", value(WHITE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("GRADIENTPERCENT", "100"), ("GRADIENTDATA", gradient_data(GAUGE_TROUGH, 0)),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", gradient_data(GAUGE_TROUGH, 0)),
        ("BORDERSMASK", s.border("GAUGE", (2, 2, 2, 2), 0)),
    )
    s.section(
        "PROGRESSH",
        ("COLOR", value(ACCENT_MID)), ("HOTCOLOR", value(ACCENT_MID)),
        ("FONTCOLOR", value(WHITE)), ("HOTFONTCOLOR", value(WHITE)),
        ("GRADIENTPERCENT", "100"), ("GRADIENTDATA", gradient_data(PROGRESS_FILL, 0)),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", gradient_data(PROGRESS_FILL, 0)),
        ("BORDERSMASK", s.border("PROGRESS", (2, 2, 2, 2), 0)),
    )
    s.section(
        "PROGRESSV",
        ("PARENTCLASS", "PROGRESSH"),
        ("GRADIENTDATA", gradient_data(PROGRESS_FILL, 1)),
        ("HOTGRADIENTDATA", gradient_data(PROGRESS_FILL, 1)),
    )
    # Scroll bars: transparent arrow buttons with a light wash when hot, tracks with a faint
    # gradient across the bar, pill thumbs.
    s.section(
        "SCROLLBTNLEFT",
        ("COLOR", value(SURFACE)), ("HOTCOLOR", value(ACCENT_WASH)),
        ("TRANSPARENCY", "100"), ("HOTTRANSPARENCY", "40"),
        ("GLYPHMASK", g("ARROWLEFT")),
    )
    for name, key in (("SCROLLBTNRIGHT", "ARROWRIGHT"), ("SCROLLBTNTOP", "ARROWUP"),
                      ("SCROLLBTNBOTTOM", "ARROWDOWN")):
        s.section(name, ("PARENTCLASS", "SCROLLBTNLEFT"), ("GLYPHMASK", g(key)))
    for bar, mode in (("H", 0), ("V", 1)):
        track = gradient_data(TRACK, mode)
        s.section(
            "SCROLLBAR1" + bar,
            ("COLOR", value(TRACK[0][0])), ("HOTCOLOR", value(TRACK[0][0])),
            ("GRADIENTPERCENT", "100"), ("GRADIENTDATA", track),
            ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", track),
        )
        s.section("SCROLLBAR2" + bar, ("PARENTCLASS", "SCROLLBAR1" + bar))
    for bar, widths in (("H", (THUMB_ALONG, THUMB_ACROSS) * 2),
                        ("V", (THUMB_ACROSS, THUMB_ALONG) * 2)):
        s.section(
            "SCROLLSLIDER" + bar,
            ("COLOR", value(THUMB)), ("HOTCOLOR", value(THUMB_HOT)),
            ("BORDERSMASK", s.border("THUMB" + bar, widths, 0)),
        )
    s.section(
        "HINT",
        ("COLOR", value(HINT_FACE)), ("HOTCOLOR", value(HINT_FACE)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("GRADIENTPERCENT", "60"), ("GRADIENTDATA", HINT_DATA),
        ("HOTGRADIENTPERCENT", "60"), ("HOTGRADIENTDATA", HINT_DATA),
        ("BORDERSMASK", s.border("HINT", (2, 2, 2, 2), 0)),
    )
    s.section(
        "EXTRALINE",
        ("COLOR", value(ACCENT)), ("HOTCOLOR", value(ACCENT)),
        ("FONTCOLOR", value(WHITE)), ("HOTFONTCOLOR", value(WHITE)),
        ("IMAGEPERCENT", "100"), ("HOTIMAGEPERCENT", "100"),
        ("PATTERN", s.texture("EXTRALINE", 1)),
        ("HOTPATTERN", s.texture("EXTRALINE", 1)),
    )
    s.section(
        "DIVIDER",
        ("COLOR", value(SURFACE)), ("HOTCOLOR", value(SURFACE)),
        ("TRANSPARENCY", "100"), ("HOTTRANSPARENCY", "100"),
        ("BORDERSMASK", s.border("DIVIDER", (2, 2, 2, 2), 0)),
    )
    s.section(
        "MENUITEM",
        ("COLOR", value(MENU_FACE)), ("HOTCOLOR", value(ACCENT_WASH)),
        ("FONTCOLOR", value(TEXT)), ("HOTFONTCOLOR", value(TEXT)),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", gradient_data(MENU_HOT, 0)),
        ("BORDERSMASK", s.border("MENUITEM", (3, 3, 3, 3), 2)),
    )
    s.section(
        "ICOLINE",
        ("COLOR", value(ICON_LINE[0][0])), ("HOTCOLOR", value(ICON_LINE[0][0])),
        ("GRADIENTPERCENT", "100"), ("GRADIENTDATA", gradient_data(ICON_LINE, 1)),
        ("HOTGRADIENTPERCENT", "100"), ("HOTGRADIENTDATA", gradient_data(ICON_LINE, 1)),
    )
    s.section(
        "TRACKBAR",
        ("COLOR", value(SURFACE)), ("HOTCOLOR", value(SURFACE)),
        ("TRANSPARENCY", "100"), ("HOTTRANSPARENCY", "100"),
        ("SLIDERCHANNEL", s.border("SLIDERCHANNEL", (3, 3, 3, 3), 0)),
        ("SLIDERMASK", g("SLIDERMASK")), ("SLIDERVMASK", g("SLIDERVMASK")),
        ("TICKHORZ", g("TICKHORZ")), ("TICKVERT", g("TICKVERT")),
    )
    return s


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_topaz.py OUT_FOLDER\n")
        return 2
    build().write(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
