#!/usr/bin/python3
"""The skin gallery's pictures for docs/screenshots, from what the gallery tour wrote
(scripts/gallery-screenshots.sh runs both).

    gallery_pictures.py glow DUMP FORM.png OUT.png
        While the program shows a glow: the glow window listed in DUMP, read from the X display
        (DISPLAY) with its alpha, laid over FORM.png, the capture of the gallery window (whose
        place DUMP gives too), as a compositing display shows it.
    gallery_pictures.py fade WORK OUTDIR [COUNT]
        The hover fade: the normal look (WORK/gallery.png) and the frames
        WORK/hover-fade-NNN.png, consecutive equal pictures taken as one; COUNT of them (6
        unless given) evenly spread from the first to the last, the last being the hot look,
        written as OUTDIR/gallery-hover-fade-000.png ..., and the button's part of every one
        of them, twice as large, as WORK/frames/NNN.png for an animation.

A glow is a layered window of its own with per-pixel alpha, which a capture of the window
below it does not hold. On a display without a compositing manager (the tests' Xvfb) the X
server shows such a window's premultiplied colours without mixing them, so its halo looks
black there; the window's own pixels, with their alpha, are what a compositor mixes:
out = glow + below * (255 - alpha) / 255.
"""
import ctypes
import json
import os
import sys

from PIL import Image

BUTTON = "sSpeedButton1"


def gallery(dump):
    with open(dump, encoding="utf-8") as f:
        windows = json.load(f)
    form = next((w for w in windows if w.get("name") == "GalleryForm"), None)
    if not form:
        sys.exit(f"{dump}: no gallery form")
    return windows, form


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def x11():
    lib = ctypes.CDLL("libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    lib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                 ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                                 ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
    lib.XGetImage.restype = ctypes.POINTER(XImage)
    lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.XFree.argtypes = [ctypes.c_void_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


def read_glow(bounds):
    """The pixels of the 32-bit top-level X window at `bounds` (x, y, width, height) as
    premultiplied RGBA."""
    lib = x11()
    display = lib.XOpenDisplay(None)
    if not display:
        sys.exit("gallery_pictures: cannot open the display")
    try:
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        lib.XQueryTree(display, lib.XDefaultRootWindow(display), ctypes.byref(root),
                       ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        found = None
        for i in range(count.value):
            x, y = ctypes.c_int(), ctypes.c_int()
            w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
            lib.XGetGeometry(display, children[i], ctypes.byref(root), ctypes.byref(x),
                             ctypes.byref(y), ctypes.byref(w), ctypes.byref(h),
                             ctypes.byref(border), ctypes.byref(depth))
            if [x.value, y.value, w.value, h.value] == bounds and depth.value == 32:
                found = children[i]
        if children:
            lib.XFree(children)
        if found is None:
            sys.exit(f"gallery_pictures: no 32-bit window at {bounds} on the display")
        width, height = bounds[2], bounds[3]
        image = lib.XGetImage(display, found, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            sys.exit("gallery_pictures: the glow window cannot be read")
        picture = image.contents
        if picture.bits_per_pixel != 32 or picture.red_mask != 0xFF0000 or picture.byte_order:
            sys.exit("gallery_pictures: the glow window's pixels are not 32-bit BGRA")
        # The image is not freed: the program ends soon after.
        data = ctypes.string_at(picture.data, picture.bytes_per_line * height)
        return Image.frombuffer("RGBA", (width, height), data, "raw", "BGRA",
                                picture.bytes_per_line, 1).copy()
    finally:
        lib.XCloseDisplay(display)


def glow(dump, form_png, out_png):
    windows, form = gallery(dump)
    glows = [w for w in windows if w.get("class") == "glow"]
    if len(glows) != 1:
        sys.exit(f"{dump}: {len(glows)} glow windows, not 1")
    gx, gy, gw, gh = glows[0]["bounds"]
    fx, fy, fw, fh = form["bounds"]
    if gx < fx or gy < fy or gx + gw > fx + fw or gy + gh > fy + fh:
        sys.exit("gallery_pictures: the glow reaches beyond the gallery window")
    halo = read_glow(glows[0]["bounds"])
    picture = Image.open(form_png).convert("RGB")
    below = picture.load()
    above = halo.load()
    for y in range(gh):
        for x in range(gw):
            r, g, b, a = above[x, y]
            if a == 0:
                continue
            under = below[gx - fx + x, gy - fy + y]
            below[gx - fx + x, gy - fy + y] = tuple(
                min(255, c + (u * (255 - a) + 127) // 255) for c, u in zip((r, g, b), under))
    picture.save(out_png)


def button_box(work):
    windows, form = gallery(os.path.join(work, "gallery-hover.json"))

    def chain(node, path=()):
        path = path + (node,)
        if node.get("name") == BUTTON:
            return path
        for child in node.get("children", []):
            found = chain(child, path)
            if found:
                return found
        return None

    nodes = chain(form)
    x, y = form["clientOrigin"]
    for node in nodes[1:]:
        x += node["bounds"][0]
        y += node["bounds"][1]
    w, h = nodes[-1]["bounds"][2:]
    fx, fy = form["bounds"][:2]
    return x - fx, y - fy, w, h


def fade(work, outdir, count):
    x, y, w, h = button_box(work)
    files = [os.path.join(work, "gallery.png")]
    index = 0
    while os.path.exists(os.path.join(work, f"hover-fade-{index:03}.png")):
        files.append(os.path.join(work, f"hover-fade-{index:03}.png"))
        index += 1
    distinct = []
    for file in files:
        picture = Image.open(file).convert("RGB")
        if not distinct or list(distinct[-1].getdata()) != list(picture.getdata()):
            distinct.append(picture)
    chosen = sorted({round(i * (len(distinct) - 1) / max(count - 1, 1))
                     for i in range(min(count, len(distinct)))})
    for number, i in enumerate(chosen):
        distinct[i].save(os.path.join(outdir, f"gallery-hover-fade-{number:03}.png"))
    # The button with 8 pixels around it, twice as large, for the animation.
    frames = os.path.join(work, "frames")
    os.makedirs(frames, exist_ok=True)
    box = (x - 8, y - 8, x + w + 8, y + h + 8)
    for number, picture in enumerate(distinct):
        part = picture.crop(box)
        part.resize((part.width * 2, part.height * 2), Image.NEAREST).save(
            os.path.join(frames, f"{number:03}.png"))
    print(f"{len(distinct)} distinct pictures, {len(chosen)} kept")


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "glow":
        glow(*sys.argv[2:5])
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "fade":
        fade(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) == 5 else 6)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
