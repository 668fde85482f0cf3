"""Reads workbooks back: read_back.py <edited> [<other>...], or
read_back.py --package-only <file>... for the package checks alone.

Every file's package is checked as a spreadsheet program reads it: each XML
part well-formed, each part with a content type, each Override and each
internal relationship target an existing part.

The workbook is the English report template with these edits on the sheet
"TraceSummary": "RP02.CABLE" set to "Site A - Site B", three rows written at
the table origin B7 (a file name, the number 12.345 + row in J) each followed
by an inserted row, B30:D31 merged, a manual page break above row 46.
Prints each mismatch; exit status 0 when none.
"""
import posixpath
import sys
import xml.etree.ElementTree as ET
import zipfile

import openpyxl

errors = []


def check(what, got, want):
    if got != want:
        errors.append(f"{what}: got {got!r}, want {want!r}")


CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def check_package(path):
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        types = ET.fromstring(z.read("[Content_Types].xml"))
        defaults = {d.get("Extension").lower() for d in types.iter(CT + "Default")}
        overrides = {o.get("PartName").lstrip("/") for o in types.iter(CT + "Override")}
        for o in overrides:
            check(f"{path}: override {o} exists", o in names, True)
        for n in names:
            ext = n.rsplit(".", 1)[-1].lower()
            check(f"{path}: content type of {n}", n in overrides or ext in defaults, True)
            if ext in ("xml", "rels"):
                try:
                    root = ET.fromstring(z.read(n))
                except ET.ParseError as e:
                    errors.append(f"{path}: {n} is not well-formed: {e}")
                    continue
                if ext == "rels":
                    base = posixpath.dirname(posixpath.dirname(n))
                    for r in root.iter(REL + "Relationship"):
                        if r.get("TargetMode") == "External":
                            continue
                        t = r.get("Target")
                        target = t.lstrip("/") if t.startswith("/") else posixpath.normpath(posixpath.join(base, t))
                        check(f"{path}: target {t} of {n}", target in names, True)


package_only = sys.argv[1] == "--package-only"
files = sys.argv[2:] if package_only else sys.argv[1:]
for f in files:
    check_package(f)
if errors or package_only:
    print("\n".join(errors))
    sys.exit(1 if errors else 0)
wb = openpyxl.load_workbook(sys.argv[1])
check("sheet count", len(wb.sheetnames), 11)
ws = wb["TraceSummary"]
check("cable", ws["C2"].value, "Site A - Site B")
for i in range(3):
    row = 7 + 2 * i
    check(f"file name row {row}", ws.cell(row, 2).value, f"trace_{i}.sor")
    value = ws.cell(row, 10).value
    check(f"loss row {row} is a number", isinstance(value, (int, float)), True)
    check(f"loss row {row}", value, 12.345 + i)
    check(f"inserted row {row + 1}", ws.cell(row + 1, 2).value, None)
check("loss format", ws["J7"].number_format, "0.000_ ")
check("merge", "B30:D31" in {str(r) for r in ws.merged_cells.ranges}, True)
check("cable merge", "C2:H2" in {str(r) for r in ws.merged_cells.ranges}, True)
check("cable name", wb.defined_names["RP02.CABLE"].attr_text, "TraceSummary!$C$2")
check("origin name", wb.defined_names["RP02.TABULATE.ORIGIN"].attr_text, "TraceSummary!$B$7")
check("event name", wb.defined_names["RP07.B.TRL"].attr_text, "EventTable!$P$12")
check("page break", [b.id for b in ws.row_breaks.brk], [45])
check("paper", ws.page_setup.paperSize, 9)
check("orientation", ws.page_setup.orientation, "portrait")
check("template text", wb["Template"]["A16"].value, "Connect")

for e in errors:
    print(e)
sys.exit(1 if errors else 0)
