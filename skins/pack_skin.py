"""Makes a skin package from a skin generator: the generator writes the skin folder (an
options file and its pictures) anew, and skin-pack packs Options.dat first, then the pictures
in name order, so that the same sources always give the same bytes.

Usage: pack_skin.py SKIN_PACK GENERATOR FOLDER PACKAGE
"""
import os
import shutil
import subprocess
import sys

skin_pack, generator, folder, package = sys.argv[1:5]
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
subprocess.run([sys.executable, generator, folder], check=True)
names = sorted(os.listdir(folder), key=lambda name: (name != "Options.dat", name))
if "Options.dat" not in names:
    sys.exit(f"pack_skin: {generator} wrote no Options.dat")
subprocess.run([skin_pack, package] + [os.path.join(folder, name) for name in names], check=True)
