"""End-to-end tests of the setup window's skin (group "skin" of setup_e2e.py): the window's
manager at start-up, the sections of its panels, group boxes and labels, what the page panels
and labels show on the screen, and the skin taken away, brought back and rotated in hue at
run time with the automation's set command.

The window panel's own look is painted apart by skin-paint (the painters on the command line,
from the package the build made); a page panel, fully transparent and without a border, must
show exactly those pixels wherever none of its children lies."""
import colorsys
import os
import subprocess

from PIL import Image

from e2e_support import WINE_RUN, check, control, walk_nodes, windows_path

SKINNED_CLASSES = ("TsPanel", "TsGroupBox", "TsLabel")
GLOBAL_FONT_COLOR = 3484708  # GLOBALINFO FONTCOLOR of Topaz, 0x00BBGGRR
FONT_RGB = (GLOBAL_FONT_COLOR & 0xFF, GLOBAL_FONT_COLOR >> 8 & 0xFF, GLOBAL_FONT_COLOR >> 16)


def showing_in(node, origin=(0, 0)):
    """Every control below `node` that is showing, with its bounds in `node`'s coordinates."""
    for child in node.get("children", []):
        if not child["visible"]:
            continue
        x, y, width, height = child["bounds"]
        box = (origin[0] + x, origin[1] + y, width, height)
        yield child, box
        yield from showing_in(child, box[:2])


def uncovered(page):
    """The points of the page panel (in its parent's coordinates) that none of its showing
    children covers."""
    px, py, pw, ph = page["bounds"]
    covered = set()
    for child in page["children"]:
        if child["visible"]:
            cx, cy, cw, ch = child["bounds"]
            covered.update((px + x, py + y) for x in range(cx, cx + cw)
                           for y in range(cy, cy + ch))
    return [(x, y) for y in range(py, py + ph) for x in range(px, px + pw)
            if (x, y) not in covered]


def paint_section(harness, section, width, height, out):
    """The section painted alone over a bitmap of that size by skin-paint."""
    result = subprocess.run(
        [WINE_RUN, harness.session, harness.skin_paint, "section",
         windows_path(harness.skin_package), section, str(width), str(height), windows_path(out)],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    check(result.returncode == 0 and os.path.exists(out),
          f"skin-paint failed ({result.returncode}): {result.stderr}")
    return Image.open(out).convert("RGB")


def skinned_nodes(window):
    return [node for node in walk_nodes([window]) if node["class"] in SKINNED_CLASSES]


def skin(harness):
    def starts_skinned():
        folder = harness.folder("skin-start")
        program = harness.place_setup(folder, True)
        script = ("wait-idle\ndump start.json\nscreenshot panel.png sPanel1\nquit\n")
        run = harness.run(program, script)
        run.passed()
        window = control(run.dump("start.json"), "kalvo_setup")
        check(window.get("skinManager") ==
              {"skinName": "Topaz (internal)", "skinInfo": "6.14", "active": True},
              f"the manager: {window.get('skinManager')}")
        nodes = skinned_nodes(window)
        check(len(nodes) > 40, f"only {len(nodes)} panels, group boxes and labels")
        unskinned = [(node["name"], node.get("skinSection")) for node in nodes
                     if node.get("sectionIndex", -1) < 0]
        check(not unskinned, f"without a valid section: {unskinned}")
        # A label's look comes from the nearest container section that gives its own font
        # colour; no section of Topaz does, so every label writes in the global one.
        own_font = [(node["name"], node["skinSection"]) for node in nodes
                    if node["class"] == "TsLabel" and node["skinSection"] != "GLOBALINFO"]
        check(not own_font, f"labels taking another section's colours: {own_font}")

        panel = control([window], "sPanel1")
        shot = Image.open(os.path.join(folder, "panel.png")).convert("RGB")
        check(shot.size == tuple(panel["bounds"][2:]), f"the screenshot is {shot.size}")
        alone = paint_section(harness, "PANEL", shot.size[0], shot.size[1],
                              os.path.join(folder, "panel-alone.bmp"))
        # The page in front: CHECKBOX, transparent, no border; its children cover the rest.
        page = control([panel], "sPanel_1_language")
        check(page["skinSection"] == "CHECKBOX" and page["visible"], f"the page: {page}")
        points = uncovered(page)
        compared = len(points)
        differing = [(x, y, shot.getpixel((x, y)), alone.getpixel((x, y))) for x, y in points
                     if shot.getpixel((x, y)) != alone.getpixel((x, y))]
        check(compared > 5000, f"only {compared} pixels of the page are uncovered")
        check(not differing, f"{len(differing)} of {compared} page pixels differ from the window "
                             f"panel's own look, first {differing[:5]}")

        # Labels write in the skin's global font colour, never in the standard black.
        labels = 0
        for node, (x, y, width, height) in showing_in(panel):
            if node["class"] != "TsLabel" or not node["text"].strip():
                continue
            pixels = [shot.getpixel((x + i, y + j)) for j in range(height) for i in range(width)
                      if 0 <= x + i < shot.size[0] and 0 <= y + j < shot.size[1]]
            check(pixels.count(FONT_RGB) > 10,
                  f"{node['name']} shows {pixels.count(FONT_RGB)} pixels of the font colour")
            check((0, 0, 0) not in pixels, f"{node['name']} has black pixels")
            labels += 1
        check(labels >= 2, f"only {labels} labels were looked at")

    def active_hue_and_back():
        folder = harness.folder("skin-changes")
        program = harness.place_setup(folder, True)
        script = ("wait-idle\nscreenshot active.png sPanel1\nscreenshot window-active.png\n"
                  "set sSkinManager1.Active False\nwait-idle\ndump inactive.json\n"
                  "screenshot inactive.png sPanel1\nscreenshot window-inactive.png\n"
                  "set sSkinManager1.Active True\nwait-idle\ndump active.json\n"
                  "screenshot active-again.png sPanel1\n"
                  "set sSkinManager1.HueOffset 120\nwait-idle\n"
                  "screenshot hue.png sPanel1\nscreenshot window-hue-120.png\n"
                  "set sSkinManager1.HueOffset 0\nwait-idle\n"
                  "screenshot hue-back.png sPanel1\nquit\n")
        run = harness.run(program, script)
        run.passed()

        def shot(name):
            return Image.open(os.path.join(folder, name)).convert("RGB")

        inactive = control(run.dump("inactive.json"), "kalvo_setup")
        check(inactive["skinManager"] == {"skinName": "Topaz (internal)", "skinInfo": "N/A",
                                          "active": False}, f"{inactive['skinManager']}")
        still = [node["name"] for node in skinned_nodes(inactive)
                 if node["class"] != "TsLabel" and node["sectionIndex"] != -1]
        check(not still, f"skinned without a skin: {still}")
        active = control(run.dump("active.json"), "kalvo_setup")
        check(all(node["sectionIndex"] >= 0 for node in skinned_nodes(active)),
              "a control lost its section after Active True")

        first = shot("active.png")
        # Without the skin the panels show their colour: the page's uncovered part (inside the
        # window panel's bevel) is one plain colour, which the skinned page is not.
        page = control([control([active], "sPanel1")], "sPanel_1_language")
        points = [(x, y) for x, y in uncovered(page)
                  if 2 <= x < first.size[0] - 2 and 2 <= y < first.size[1] - 2]
        plain = shot("inactive.png")
        unskinned = {plain.getpixel(point) for point in points}
        skinned = {first.getpixel(point) for point in points}
        check(len(unskinned) == 1, f"the unskinned page shows {len(unskinned)} colours")
        check(len(skinned) > 10, f"the skinned page shows only {len(skinned)} colours")
        check(list(shot("active-again.png").getdata()) == list(first.getdata()),
              "Active True does not give the skinned look back")
        check(list(shot("hue-back.png").getdata()) == list(first.getdata()),
              "HueOffset 0 does not give the stored colours back")
        # Rotated by 120 degrees: the panel's fill, sampled where the page shows it.
        rotated = shot("hue.png")
        for point in (points[len(points) // 4], points[len(points) // 2], points[-400]):
            r, g, b = (channel / 255 for channel in first.getpixel(point))
            h, s, v = colorsys.rgb_to_hsv(r, g, b)
            want = [round(c * 255) for c in colorsys.hsv_to_rgb((h + 1 / 3) % 1, s, v)]
            got = rotated.getpixel(point)
            check(all(abs(a - b) <= 3 for a, b in zip(got, want)),
                  f"at {point}: {first.getpixel(point)} rotated is {want}, shown {got}")

    harness.case("the window starts skinned", starts_skinned)
    harness.case("Active False, True, HueOffset 120 and 0", active_hue_and_back)
