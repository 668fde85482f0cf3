#include "dialogs/floating_window.h"

#include <QEvent>

#include "dialogs/analysis_window_context.h"
#include "dialogs/float_placement.h"
#include "model/rounding.h"
#include "platform/conversions.h"

namespace dialogs {

FloatingWindow::FloatingWindow(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look,
                               QWidget* parent, Qt::WindowFlags flags, const char* name, int entry)
    : QWidget(parent, flags), ws_(ws), ctx_(ctx), look_(look), entry_(entry) {
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);
}

ui::FloatingWindowEntry& FloatingWindow::Entry() const { return ctx_.FloatWins[entry_]; }

void FloatingWindow::LeaveEntry() const {
    ui::FloatingWindowEntry& entry = Entry();
    if (entry.Window == this) entry.ShownFlag = 0;
}

void FloatingWindow::StoreFrameTopLeft(std::int32_t& left, std::int32_t& top) const {
    const QPoint at = frameGeometry().topLeft();
    left = model::RoundToInt32(platform::PixelsToTwips(at.x()));
    top = model::RoundToInt32(platform::PixelsToTwips(at.y()));
}

void FloatingWindow::StoreNormalPlacement(SizingHold& hold, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                                          std::int32_t& height) {
    const FloatPlacement p = NormalPlacement(*this, hold);
    left = p.Left;
    top = p.Top;
    width = p.Width;
    height = p.Height;
}

void FloatingWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

// The restore of a minimised window redraws it as a resize does.
void FloatingWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

// On another screen the pictures are made again at its pixel ratio, as a
// resize makes them; queued, so that the screen change has been carried
// through to every child first.
bool FloatingWindow::event(QEvent* e) {
    if (e->type() == QEvent::ScreenChangeInternal)
        QMetaObject::invokeMethod(this, &FloatingWindow::Form_Resize, Qt::QueuedConnection);
    return QWidget::event(e);
}

}  // namespace dialogs
