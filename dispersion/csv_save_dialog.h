// The choice of a text file for the dispersion set's outputs: the save
// dialog offering only the text type, proposing the current trace's name
// with "CSV" in its folder, and the length warnings of the chosen path.
#pragma once

#include <QString>

#include "model/model_fwd.h"

class QWidget;

namespace mainwindow {
class DialogHost;
}

namespace dispersion {

// The chosen path (folder, "/", name) or an empty text when the dialog was
// cancelled. A folder or name too long for the record's fields only warns.
QString AskCsvPath(const model::Workspace& ws, mainwindow::DialogHost& dialogs, QWidget* parent);

}  // namespace dispersion
