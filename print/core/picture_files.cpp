/*
 * Converts between picture file names, type numbers and dialog filter text. Name lookup and name
 * completion both take their extensions from GraphicExtension, so the two cannot disagree. Filter
 * entries count from 1 in the same order as the types.
 */
#include "print/core/picture_files.h"

#include <QFileInfo>

namespace print {

int GraphicFileType(const QString& name) {
    if (name.size() <= 4) return GraphicNone;
    const QString tail = name.right(4).toLower();
    // Relies on the type numbers running without gaps from GraphicBmp to GraphicTiff.
    for (int t = GraphicBmp; t <= GraphicTiff; ++t)
        if (tail == GraphicExtension(t)) return t;
    return GraphicNone;
}

QString GraphicExtension(int type) {
    switch (type) {
    case GraphicBmp: return QStringLiteral(".bmp");
    case GraphicJpeg: return QStringLiteral(".jpg");
    case GraphicPng: return QStringLiteral(".png");
    case GraphicTiff: return QStringLiteral(".tif");
    default: return {};
    }
}

GraphicTarget ResolveGraphicTarget(const QString& path, int filterIndex) {
    // Testing the file name alone leaves "dir/.png" untyped; with filter entry 3 it becomes
    // "dir/.png.png".
    GraphicTarget t{path, GraphicFileType(QFileInfo(path).fileName())};
    if (t.Type == GraphicNone) {
        t.Type = filterIndex;
        t.Path += GraphicExtension(filterIndex);
    }
    return t;
}

// Without the clamp a three-character path would give left(-1), which returns the whole string
// instead of an empty one.
QString RememberedGraphicName(const QString& path) { return path.left(std::max<qsizetype>(path.size() - 4, 0)); }

QStringList GraphicNameFilters(const QString& filterText) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // A last part without a partner is dropped, such as the empty one after a closing '|'.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // The dialog reads the patterns from the parentheses at the end.
        filters << (description.endsWith(QLatin1Char(')')) ? description
                                                           : description + QStringLiteral(" (") + pattern + ')');
    }
    return filters;
}

}  // namespace print
