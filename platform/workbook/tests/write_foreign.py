"""Writes a workbook with openpyxl, for the component to read: write_foreign.py <file>.

Sheet "Data": A1 "text", B1 3.25, C1 "B" in bold, D1:E2 merged, row 3 of
height 30, column B 20 wide, a manual page break above row 11, the name
"Here" on B1; a second sheet "Two".
"""
import sys

import openpyxl
from openpyxl.styles import Font
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.pagebreak import Break

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"] = "text"
ws["B1"] = 3.25
ws["C1"] = "B"
ws["C1"].font = Font(bold=True)
ws.merge_cells("D1:E2")
ws.row_dimensions[3].height = 30
ws.column_dimensions["B"].width = 20
ws.row_breaks.append(Break(id=10))
wb.defined_names.append(DefinedName("Here", attr_text="Data!$B$1"))
wb.create_sheet("Two")["A1"] = "second"
wb.save(sys.argv[1])
