/*
 * Lays out five type buttons and OK, then asks the proposal rule which type to preselect. The
 * caller's variable is held by reference: the constructor overwrites it with the proposal and OK
 * with the checked button's index, so the caller reads the outcome there rather than from the
 * dialog.
 */
#include "dialogs/select_event_type.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "model/trace_record.h"
#include "ui/window_look.h"
#include "dialogs/core/event_type_rules.h"
#include "platform/strings.h"

namespace dialogs {

namespace {

// Design geometry in pixels.
QRadioButton* Option(QWidget* parent, int i, int x, int y, const QString& text) {
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(QStringLiteral("OptEventType(%1)").arg(i));
    b->setGeometry(x, y, 120, 20);
    return b;
}

}  // namespace

// selEventType must outlive the dialog, because OK writes through the stored reference.
SelectEventType::SelectEventType(const model::TraceRecord& cur, std::int16_t shownEvents, std::int16_t& selEventType,
                                 const ui::WindowLook& look, int langOffset, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), sel_(selEventType) {
    const int LangOffset = langOffset;
    setObjectName(QStringLiteral("SelectEventType"));
    setWindowTitle(platform::LoadResString(LangOffset + 7401));
    setModal(true);
    resize(300, 150);

    FraEventType = new QGroupBox(platform::LoadResString(LangOffset + 7402), this);
    FraEventType->setObjectName(QStringLiteral("FraEventType"));
    FraEventType->setGeometry(10, 8, 280, 100);
    OptEventType[0] = Option(FraEventType, 0, 12, 20, platform::LoadResString(LangOffset + 7403));
    OptEventType[1] = Option(FraEventType, 1, 12, 44, platform::LoadResString(LangOffset + 7404));
    OptEventType[2] = Option(FraEventType, 2, 12, 68, platform::LoadResString(LangOffset + 7405));
    OptEventType[3] = Option(FraEventType, 3, 148, 20, platform::LoadResString(LangOffset + 7406));
    OptEventType[4] = Option(FraEventType, 4, 148, 44, platform::LoadResString(LangOffset + 7407));
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) group->addButton(OptEventType[static_cast<std::size_t>(i)], i);

    CmdOK = new QPushButton(platform::LoadResString(LangOffset + 7408), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(110, 116, 80, 26);
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });

    look.SetFormSize(*this, false);
    setFixedSize(size());
    // Runs after the last widget is created, since findChildren finds just those that already
    // exist.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(look.DlgFont);
    if (parent) move(parent->geometry().center() - rect().center());

    const EventTypeProposal p = ProposeEventType(cur, shownEvents, sel_);
    // Stored at once, so the caller's variable holds the proposal even before OK is pressed.
    sel_ = p.Choice;
    OptEventType[3]->setEnabled(p.GroupEnabled);
    // A proposal outside 0..4 checks no button; OK then finds none checked and leaves that value
    // in place.
    if (sel_ >= 0 && sel_ < 5) OptEventType[static_cast<std::size_t>(sel_)]->setChecked(true);
}

void SelectEventType::CmdOK_Click() {
    for (int i = 0; i < 5; ++i) {
        if (OptEventType[static_cast<std::size_t>(i)]->isChecked()) {
            sel_ = static_cast<std::int16_t>(i);
            break;
        }
    }
    accept();
}

// QDialog routes Escape and the close button here, so the empty body keeps the dialog open. OK is
// unaffected because accept() does not pass through reject().
void SelectEventType::reject() {}

}  // namespace dialogs
