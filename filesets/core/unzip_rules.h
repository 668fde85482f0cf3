// Rules of the zip extraction window that need no window: which names the
// source list shows and UNCOMPRESS accepts, the folder made for an archive,
// and the source folder as its label shows it.
#pragma once

#include <QString>
#include <QStringList>

namespace filesets {

// Whether the source list shows the file: a name ending in ".zip" in any
// letter case.
bool IsListedArchive(const QString& name);

// Whether UNCOMPRESS accepts the chosen name: it ends in ".zip" or ".ZIP".
bool IsAcceptedArchive(const QString& name);

// The folder made for an archive with "one folder each": its name without
// ".zip"; empty when that name is empty, ".", ".." or holds a "/".
QString ArchiveFolderName(const QString& archive);

// The source folder for its label: the path itself when its UTF-8 form is
// at most 33 bytes, else its first three characters, "..." and its longest
// tail of at most 33 bytes that starts at a character boundary.
QString FitCurDirLabel(const QString& path);

// The folder above `folder`, never above the volume's folder `volume`
// (the folder itself when it is the volume's).
QString UpOneLevel(const QString& folder, const QString& volume);

}  // namespace filesets
