"""The peer of the workbook report benchmark: openpyxl writing the same
workbooks the report job wrote, one a fibre.

  plan FOLDER PLAN.json PICTURE.png
      reads the report workbooks of FOLDER (not timed) and writes what each
      holds: its sheet, cells, border edges, merges, page breaks, row heights,
      column widths and the places of its pictures, and the first picture.
  write PLAN.json PICTURE.png OUT_FOLDER
      writes every planned workbook with openpyxl: the same cells, border
      edges, merges, breaks, heights, widths and the picture at each place.

The picture is embedded as its PNG bytes, as openpyxl embeds a PNG file (its
own picture class needs an imaging library only to read the size, which the
PNG header gives here).
"""

import json
import os
import struct
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.drawing.image import Image
from openpyxl.drawing.spreadsheet_drawing import AbsoluteAnchor
from openpyxl.drawing.xdr import XDRPoint2D, XDRPositiveSize2D
from openpyxl.styles import Border, Side
from openpyxl.worksheet.pagebreak import Break

XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"


def plan(folder, plan_path, picture_path):
    books = []
    picture = None
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".xlsx"):
            continue
        path = os.path.join(folder, name)
        ws = openpyxl.load_workbook(path).worksheets[0]
        cells, borders = [], []
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    cells.append([c.row, c.column, c.value])
                b = c.border
                edges = [b.left.style, b.right.style, b.top.style, b.bottom.style]
                if any(edges):
                    borders.append([c.row, c.column] + edges)
        pictures = []
        with zipfile.ZipFile(path) as z:
            for entry in z.namelist():
                if entry.startswith("xl/drawings/") and entry.endswith(".xml"):
                    for anchor in ET.fromstring(z.read(entry)).iter(XDR + "absoluteAnchor"):
                        pos, ext = anchor.find(XDR + "pos"), anchor.find(XDR + "ext")
                        pictures.append([int(pos.get("x")), int(pos.get("y")), int(ext.get("cx")), int(ext.get("cy"))])
                if picture is None and entry.startswith("xl/media/") and entry.endswith(".png"):
                    picture = z.read(entry)
        books.append({
            "name": name,
            "sheet": ws.title,
            "cells": cells,
            "borders": borders,
            "merges": [str(r) for r in ws.merged_cells.ranges],
            "breaks": [b.id for b in ws.row_breaks.brk],
            "heights": {r: d.height for r, d in ws.row_dimensions.items() if d.height is not None},
            "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.width},
            "pictures": pictures,
        })
    with open(plan_path, "w") as f:
        json.dump(books, f)
    if picture is not None:
        with open(picture_path, "wb") as f:
            f.write(picture)


class PngImage(Image):
    """A PNG picture from its bytes."""

    def __init__(self, data):
        self.ref = data
        self.width, self.height = struct.unpack(">II", data[16:24])
        self.format = "png"

    def _data(self):
        return self.ref


def write(plan_path, picture_path, out):
    with open(plan_path) as f:
        books = json.load(f)
    with open(picture_path, "rb") as f:
        png = f.read()
    sides = {}

    def side(style):
        if style not in sides:
            sides[style] = Side(style=style)
        return sides[style]

    for book in books:
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.title = book["sheet"]
        for r, c, v in book["cells"]:
            ws.cell(row=r, column=c, value=v)
        for r, c, left, right, top, bottom in book["borders"]:
            ws.cell(row=r, column=c).border = Border(left=side(left), right=side(right), top=side(top),
                                                     bottom=side(bottom))
        for ref in book["merges"]:
            ws.merge_cells(ref)
        for row in book["breaks"]:
            ws.row_breaks.append(Break(id=row))
        for r, h in book["heights"].items():
            ws.row_dimensions[int(r)].height = h
        for k, w in book["widths"].items():
            ws.column_dimensions[k].width = w
        for x, y, cx, cy in book["pictures"]:
            image = PngImage(png)
            image.anchor = AbsoluteAnchor(pos=XDRPoint2D(x, y), ext=XDRPositiveSize2D(cx, cy))
            ws.add_image(image)
        wb.save(os.path.join(out, book["name"]))


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "plan":
        plan(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 5 and sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
