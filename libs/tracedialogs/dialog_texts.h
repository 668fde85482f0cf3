// Texts of the dialog library in its two languages.
#pragma once

#include <QString>

namespace tracedialogs::detail {

enum class Text {
    OpenTitle,
    SaveTitle,
    Trace,
    Folder,
    FileName,
    Group,
    Browse,
    ReadAgain,
    OK,
    Cancel,
    FileType,
    NoRoom,  // %1 = the number of traces of the file
    TraceFiles,
    AllFiles,
    NameMissing,
    FolderMissing,
    NamesNotDistinct,
    Type0,
    Type1,
    Type2,
    Type3,
    Type4,
    Type5,
};

QString Tr(Text t, bool japanese);

}  // namespace tracedialogs::detail

class QWidget;

namespace tracedialogs::detail {

// The installed choosers, or the standard file dialogs.
QString ChooseFile(QWidget* parent, const QString& folder, bool japanese);
QString ChooseFolder(QWidget* parent, const QString& folder, bool japanese);

// A folder as the dialogs hand it on: ending in "/" unless empty.
QString WithSeparator(const QString& folder);

}  // namespace tracedialogs::detail
