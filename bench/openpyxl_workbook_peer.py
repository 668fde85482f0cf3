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
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Alignment, Border, Font, Side
from openpyxl.worksheet.cell_range import CellRange
from openpyxl.worksheet.page import PageMargins
from openpyxl.worksheet.pagebreak import Break
from openpyxl.worksheet.properties import PageSetupProperties

XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"


def plan(folder, plan_path, picture_path):
    books = []
    picture = None
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".xlsx"):
            continue
        path = os.path.join(folder, name)
        ws = openpyxl.load_workbook(path).worksheets[0]
        cells, styles = [], {}
        for row in ws.iter_rows():
            for c in row:
                style = None
                if c.has_style:
                    b, f, a = c.border, c.font, c.alignment
                    style = json.dumps([f.name, f.sz, bool(f.b), a.horizontal, a.vertical, bool(a.wrap_text),
                                        c.number_format, b.left.style, b.right.style, b.top.style,
                                        b.bottom.style])
                    styles.setdefault(style, len(styles))
                if c.value is not None or style is not None:
                    cells.append([c.row, c.column, c.value, -1 if style is None else styles[style]])
        setup = ws.page_setup
        margins = ws.page_margins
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
            "styles": [json.loads(k) for k in sorted(styles, key=styles.get)],
            "page": [setup.paperSize, setup.orientation, setup.fitToWidth, setup.fitToHeight,
                     ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else None,
                     margins.left, margins.right, margins.top, margins.bottom, margins.header, margins.footer,
                     ws.oddFooter.center.text],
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


class Styles:
    """The planned styles as openpyxl objects, each made once and shared by
    every cell and workbook that has it."""

    def __init__(self):
        self.made = {}

    def __call__(self, planned):
        key = tuple(planned)
        if key not in self.made:
            name, size, bold, horizontal, vertical, wrap, number_format, left, right, top, bottom = planned
            self.made[key] = (Font(name=name, sz=size, b=bold),
                              Alignment(horizontal=horizontal, vertical=vertical, wrap_text=wrap),
                              Border(left=Side(style=left), right=Side(style=right), top=Side(style=top),
                                     bottom=Side(style=bottom)),
                              number_format)
        return self.made[key]


def set_up(ws, book, png):
    """Everything of the sheet but its cells: merges, breaks, heights,
    widths, page set-up and pictures."""
    for ref in book["merges"]:
        ws.merged_cells.add(CellRange(ref))
    for row in book["breaks"]:
        ws.row_breaks.append(Break(id=row))
    for r, h in book["heights"].items():
        ws.row_dimensions[int(r)].height = h
    for k, w in book["widths"].items():
        ws.column_dimensions[k].width = w
    paper, orientation, fit_width, fit_height, fit, left, right, top, bottom, header, footer, centre = book["page"]
    ws.page_setup.paperSize = paper
    ws.page_setup.orientation = orientation
    ws.page_setup.fitToWidth = fit_width
    ws.page_setup.fitToHeight = fit_height
    if fit is not None:
        ws.sheet_properties.pageSetUpPr = PageSetupProperties(fitToPage=fit)
    ws.page_margins = PageMargins(left=left, right=right, top=top, bottom=bottom, header=header, footer=footer)
    if centre is not None:
        ws.oddFooter.center.text = centre
    for x, y, cx, cy in book["pictures"]:
        image = PngImage(png)
        image.anchor = AbsoluteAnchor(pos=XDRPoint2D(x, y), ext=XDRPositiveSize2D(cx, cy))
        ws.add_image(image)


def write_book(book, png, styles, out):
    """One workbook through openpyxl's ordinary worksheet."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = book["sheet"]
    planned = [styles(p) for p in book["styles"]]
    for r, c, v, k in book["cells"]:
        cell = ws.cell(row=r, column=c, value=v)
        if k >= 0:
            cell.font, cell.alignment, cell.border, cell.number_format = planned[k]
    for ref in book["merges"]:
        ws.merge_cells(ref)
    book = dict(book, merges=[])
    set_up(ws, book, png)
    wb.save(os.path.join(out, book["name"]))


def write_book_streamed(book, png, styles, out):
    """One workbook through openpyxl's write-only worksheet: rows appended in
    order, each cell a WriteOnlyCell with its style."""
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet(book["sheet"])
    set_up(ws, book, png)
    planned = [styles(p) for p in book["styles"]]
    rows = {}
    for r, c, v, k in book["cells"]:
        rows.setdefault(r, []).append((c, v, k))
    for r in range(1, max(rows, default=0) + 1):
        row = []
        for c, v, k in rows.get(r, ()):
            cell = WriteOnlyCell(ws, value=v)
            if k >= 0:
                cell.font, cell.alignment, cell.border, cell.number_format = planned[k]
            row.extend([None] * (c - 1 - len(row)))
            row.append(cell)
        ws.append(row)
    wb.save(os.path.join(out, book["name"]))


def write(plan_path, picture_path, out, streamed=False):
    with open(plan_path) as f:
        books = json.load(f)
    with open(picture_path, "rb") as f:
        png = f.read()
    styles = Styles()
    for book in books:
        (write_book_streamed if streamed else write_book)(book, png, styles, out)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "plan":
        plan(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 5 and sys.argv[1] in ("write", "write-only"):
        write(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[1] == "write-only")
    else:
        sys.exit(__doc__)
