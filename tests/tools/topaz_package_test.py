"""The built package of Topaz (internal): skin-dump shows the values the skin is made to hold,
and making the package again from the sources gives the same bytes.

Usage: topaz_package_test.py SKIN_DUMP SKIN_PACK PACKAGE WORK_FOLDER
"""
import json
import os
import subprocess
import sys

skin_dump, skin_pack, package, folder = sys.argv[1:5]
root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


run = subprocess.run([skin_dump, package], capture_output=True, text=True)
check(run.returncode == 0 and run.stderr == "", f"skin-dump: {run.returncode} {run.stderr}")
dump = json.loads(run.stdout) if run.returncode == 0 else {"global": {}, "sections": [], "masks": []}
expected = {"Version": 6.14, "BorderColor": 13680037, "Shadow1Color": 7493437,
            "Shadow1Offset": 1, "Shadow1Blur": 2, "BISpace": -1, "BIVAlign": 1, "BILeft": 2,
            "BIRight": 2, "CloseGlowCount": 1, "MaxGlowCount": 1, "MinGlowCount": 1,
            "CloseGlowMargin": 9, "MaxGlowMargin": 9, "MinGlowMargin": 9}
for key, value in expected.items():
    check(dump["global"].get(key) == value, f"global {key}: {dump['global'].get(key)}")
sections = {s["SectionName"]: s for s in dump["sections"]}
info = sections.get("GLOBALINFO", {})
check(info.get("Color") == 16313565 and info.get("HotColor") == 16777215 and
      info.get("FontColor", {}).get("Color") == 3484708, f"GLOBALINFO colours: {info}")
button = sections.get("BUTTON", {})
check(button.get("FadingEnabled") and button.get("FadingIterations") == 20,
      f"BUTTON fading: {button.get('FadingEnabled')} {button.get('FadingIterations')}")
modes = {step["Mode"] for s in dump["sections"] for step in s["GradientSteps"][:1]}
check({0, 1, 2} <= modes, f"gradient modes {modes}")
masks = {(m["SectionName"], m["PropertyName"]): m for m in dump["masks"]}
close = masks.get(("GLOBALINFO", "BICONCLOSE"))
check(close is not None and (close["SourceRect"][2] - close["SourceRect"][0]) // close["ImageCount"] == 44,
      f"BICONCLOSE {close}")
check(any(m["HasImage"] for m in dump["masks"] if m["ImgType"] == "itisaGlow"), "a glow picture")

# The same sources, packed twice more, give the build's bytes.
for attempt in ("a", "b"):
    again = os.path.join(folder, attempt + ".asz")
    subprocess.run([sys.executable, os.path.join(root, "skins", "pack_skin.py"), skin_pack,
                    os.path.join(root, "skins", "topaz", "make_topaz.py"),
                    os.path.join(folder, attempt), again], check=True)
    check(open(again, "rb").read() == open(package, "rb").read(), f"package {attempt} differs")

for failure in failures:
    print(failure)
print("topaz package:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
