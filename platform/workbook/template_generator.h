// The report templates made from their readable description
// (resources/templates/report_templates.txt), one workbook per language.
//
// The description is one command a line; "#" starts a comment line. A text
// is one of:
//   "..."                   the same in both languages
//   {6749 Splice / 6748 Loss}
//                           strings of the string table by number, in the
//                           template's language: " / " starts a new line
//                           (the cell then wraps), "+" joins strings and
//                           "..." texts on one line (6738+"(dB)"). The
//                           English words after a line's pieces are a
//                           reminder: they must be its text.
//   {6748 Loss / 6763 Avg | 6763 平均 / 6748 損失}
//                           the English and the Japanese lines apart, where
//                           the languages order them differently; the
//                           Japanese reminders are Japanese
//   {|English|Japanese}     the language's own text, for a text the string
//                           table does not hold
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
// beside the program (the build tree), else the installed templates
// (share/QL518300C/templates below the install prefix).
QString TemplatesFolder();

}  // namespace workbook
