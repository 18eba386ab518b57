"""Puts a skin package into a form definition as the one internal skin of a skin manager:
an InternalSkins collection with one item (Name and the package as binary Data) as the first
property of the manager's object, which the definition must not give itself.

Usage: embed_skin.py FORM_IN MANAGER SKIN_NAME PACKAGE FORM_OUT
"""
import re
import sys

form_in, manager, skin_name, package, form_out = sys.argv[1:6]
text = open(form_in, encoding="utf-8").read()
data = open(package, "rb").read()
opening = re.search(r"^( *)object " + re.escape(manager) + r" *: *\w+ *\{ *\n", text, re.M)
if not opening:
    sys.exit(f"embed_skin: {form_in} has no object {manager}")
indent = opening.group(1) + "    "
if re.search(r"^\s*InternalSkins\s*=", text, re.M):
    sys.exit(f"embed_skin: {form_in} already holds InternalSkins")
rows = [data[i:i + 32].hex().upper() for i in range(0, len(data), 32)]
hex_lines = "".join(f"{indent}            {row}\n" for row in rows)
name = skin_name.replace("\\", "\\\\").replace('"', '\\"')
block = (f"{indent}# Built from skins/: the package of the skin \"{name}\", {len(data)} bytes.\n"
         f"{indent}InternalSkins = items {{\n"
         f"{indent}    item {{\n"
         f"{indent}        Name = \"{name}\"\n"
         f"{indent}        Data = hex {{\n{hex_lines}{indent}        }}\n"
         f"{indent}    }}\n"
         f"{indent}}}\n")
text = text[:opening.end()] + block + text[opening.end():]
with open(form_out, "w", encoding="utf-8", newline="\n") as f:
    f.write(text)
