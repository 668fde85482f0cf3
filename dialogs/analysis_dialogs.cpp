#include "dialogs/analysis_dialogs.h"

#include <QPointer>

#include "dialogs/select_event_type.h"
#include "mainwindow/core/shell.h"
#include "model/workspace.h"

namespace dialogs {

void AnalysisDialogs::ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) {
    QWidget* parent = shell_ ? shell_->DialogParent() : nullptr;
    QPointer<SelectEventType> dlg =
        new SelectEventType(ws_.CurWaveRec(), shownEvents, selEventType, look_, ws_.LangOffset, parent);
    dlg->exec();
    delete dlg;
}

}  // namespace dialogs
