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

class QDialog;
class QLayout;
class QPushButton;
class QWidget;

namespace tracedialogs::detail {

// A folder as the dialogs hand it on: ending in "/" unless empty.
QString WithSeparator(const QString& folder);

// The object name of the i-th control of an array: "name(i)".
QString Indexed(const char* name, int i);

// Lays the dialog out as its grid above a row of lead (when given) at the
// left and the OK (the default) and Cancel buttons at the right; Cancel
// rejects the dialog, OK is the caller's to connect.
void PlaceButtons(QDialog* dialog, QLayout* grid, QWidget* lead, bool japanese, QPushButton*& ok, QPushButton*& cancel);

}  // namespace tracedialogs::detail
