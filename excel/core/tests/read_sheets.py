"""Reads workbooks back with openpyxl: read_sheets.py <expected.json>.

The file maps each workbook path to {"sheet": name, "cells": {"B7": value}};
a value is a text or a number, as the writer put it in the cell. An entry may
also give "breaks", the rows that begin a page after a manual break, and
"pictures", the number of pictures of the sheet. Prints each mismatch; exit
status 0 when none.
"""
import json
import sys

import openpyxl

errors = []
with open(sys.argv[1], encoding="utf-8") as f:
    expected = json.load(f)
for path, want in expected.items():
    # Work workbooks end in ".tmp": read from the open file, whose name
    # openpyxl does not judge.
    with open(path, "rb") as data:
        book = openpyxl.load_workbook(data)
    if book.sheetnames != [want["sheet"]]:
        errors.append(f"{path}: sheets {book.sheetnames!r}, want [{want['sheet']!r}]")
        continue
    sheet = book[want["sheet"]]
    for cell, value in want["cells"].items():
        got = sheet[cell].value
        if got is None:
            got = ""
        if isinstance(value, (int, float)) and not isinstance(got, (int, float)):
            errors.append(f"{path} {cell}: got {got!r}, want the number {value!r}")
        elif isinstance(value, (int, float)):
            if abs(got - value) > 1e-9:
                errors.append(f"{path} {cell}: got {got!r}, want {value!r}")
        elif got != value:
            errors.append(f"{path} {cell}: got {got!r}, want {value!r}")
    if "breaks" in want:
        # A break's id is the last row above it.
        breaks = sorted(b.id + 1 for b in sheet.row_breaks.brk)
        if breaks != want["breaks"]:
            errors.append(f"{path}: page breaks above rows {breaks!r}, want {want['breaks']!r}")
    if "pictures" in want:
        pictures = len(sheet._images)
        if pictures != want["pictures"]:
            errors.append(f"{path}: {pictures} pictures, want {want['pictures']}")
for e in errors:
    print(e)
sys.exit(1 if errors else 0)
