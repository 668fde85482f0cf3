// The report templates made from their readable description
// (resources/templates/report_templates.txt), one workbook per language.
//
// The description is one command a line; "#" starts a comment line. Texts are
// "{n|English|Japanese}": string n of the string table in the template's
// language, or the language's own text when the table has no string n (and
// always when n is left out); a text in double quotes is the same in both.
//   sheet NAME                    following commands work on this sheet
//   page MARGIN_CM                A4 portrait, one page wide
//   footer TEXT                   centred footer; "&P" is the page number
//   width COLUMNS WIDTH           column width in characters ("B:H")
//   height ROWS POINTS            row height ("16:18")
//   text CELL TEXT [OPTIONS]      a text; options: bold, size=N, left, center,
//                                 right, wrap, format="0.000"
//   number CELL VALUE [OPTIONS]   a sample number
//   style RANGE [OPTIONS]         format only
//   merge RANGE
//   name NAME CELL                a workbook-wide name for the cell
//   box RANGE hair|thin           border around the range
//   grid RANGE hair|thin          borders around every cell of the range
//   rule RANGE top|bottom hair|thin   one edge of the range
//   print RANGE                   print area
//   font FACE_E FACE_J SIZE       the default font of each language, faces by
//                                 role: sans, serif, mono, gothic
#pragma once

#include <QString>

namespace workbook {

// Writes Template_E.xltx and Template_J.xltx into the folder; false with a
// message (line number and reason) when the description is faulty or a file
// cannot be written.
bool GenerateTemplates(const QString& description, const QString& folder, QString* error);

// The folder the program reads its report templates from: "templates"
// beside the program (the build tree), else share/QL518300C/templates below
// the install prefix.
QString TemplatesFolder();

}  // namespace workbook
