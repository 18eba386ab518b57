#!/usr/bin/python3
"""Writes a form definition as a program carries it: the same definition without the
indentation, blank lines and comment lines that make the source readable, so that the
resources take less of the program's image.

    compact_form.py SOURCE.form OUT.form

Every line starts outside a string literal (a string does not continue onto the next line),
so leading blanks and lines whose first character is '#' can go without changing what the
definition says.
"""
import sys

source, target = sys.argv[1:3]
with open(source, encoding="utf-8") as f:
    lines = [line.strip() for line in f]
kept = [line for line in lines if line and not line.startswith("#")]
with open(target, "w", encoding="utf-8", newline="\n") as f:
    f.write("\n".join(kept) + "\n")
