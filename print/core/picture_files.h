// Picture files: the file type told by a name, the name a save writes, and
// the name the save dialog remembers afterwards.
#pragma once

#include <QString>
#include <QStringList>

namespace print {

// File types, numbered as the save dialog's filter entries.
enum GraphicType : int { GraphicNone = 0, GraphicBmp = 1, GraphicJpeg = 2, GraphicPng = 3, GraphicTiff = 4 };

// Resolution written into every picture file: 96 dots per inch.
inline constexpr int kGraphicDotsPerMetre = 3780;
// Quality of JPEG files.
inline constexpr int kJpegQuality = 75;

// The type by the last four characters of a name longer than four
// characters, letter case ignored: ".bmp", ".jpg", ".png", ".tif"; 0 for any
// other name (".jpeg" and ".tiff" are not recognised).
int GraphicFileType(const QString& name);

// ".bmp", ".jpg", ".png" or ".tif" for types 1 to 4; empty otherwise.
QString GraphicExtension(int type);

// The file a save writes and its type: a name whose own extension is known
// keeps it and that extension decides the type; otherwise the chosen filter
// entry is the type and its extension is appended (nothing for an entry
// outside 1 to 4, whose type then stays outside them).
struct GraphicTarget {
    QString Path;
    int Type = GraphicNone;
};
GraphicTarget ResolveGraphicTarget(const QString& path, int filterIndex);

// The name the dialog starts from next time: the saved path less its last
// four characters.
QString RememberedGraphicName(const QString& path);

// The dialog's filter entries from a "description|pattern|..." text, one
// "description" (which names its pattern in parentheses) per pair.
QStringList GraphicNameFilters(const QString& filterText);

}  // namespace print
