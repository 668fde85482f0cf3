// The event-type dialog: the type of an event being added, moved or
// re-typed on the current trace. It proposes a type from the current event,
// offers "Group Event" only where a group is possible, and closes only by OK.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace dialogs {

class SelectEventType : public QDialog {
    Q_OBJECT
public:
    // selEventType is the shared choice: read for the proposal, written by OK.
    SelectEventType(const model::TraceRecord& cur, std::int16_t shownEvents, std::int16_t& selEventType,
                    const ui::WindowLook& look, int langOffset, QWidget* parent);

    QGroupBox* FraEventType = nullptr;
    std::array<QRadioButton*, 5> OptEventType{};
    QPushButton* CmdOK = nullptr;

    void CmdOK_Click();

protected:
    // Escape and the window's close do not leave the dialog: only OK does.
    void reject() override;

private:
    std::int16_t& sel_;
};

}  // namespace dialogs
