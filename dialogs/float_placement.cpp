/*
 * Measures windows for placing floating ones: one part gives a window's normal place in twips, the
 * other gathers the screens and the main window's frame and passes them to FloatingWindowFrame for
 * a default place.
 */
#include "dialogs/float_placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "model/rounding.h"
#include "platform/conversions.h"

namespace dialogs {

namespace {

std::int32_t ToTwips(int pixels) { return model::RoundToInt32(platform::PixelsToTwips(pixels)); }

}  // namespace

FloatPlacement NormalPlacement(QWidget& window, SizingHold& hold) {
    // The client area's offset within the frame, taken before the state changes. With the client
    // at 108, 131 and the frame at 100, 100 it is 8, 31; subtracting it below turns a client
    // corner into a frame corner, while the size stays the client's.
    const QPoint frame = window.geometry().topLeft() - window.frameGeometry().topLeft();
    QRect normal = window.normalGeometry();
    if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The hold spans the state change, so that resizing it sets off at once falls within it.
        hold.HoldSizing(true);
        window.setWindowState(Qt::WindowNoState);
        hold.HoldSizing(false);
    } else {
        normal = window.geometry();
    }
    return {ToTwips(normal.x() - frame.x()), ToTwips(normal.y() - frame.y()), ToTwips(normal.width()),
            ToTwips(normal.height())};
}

MainWindowPlace PlaceOfMainWindow(const QWidget* main) {
    MainWindowPlace p;
    for (const QScreen* s : QGuiApplication::screens()) p.Screens.push_back(s->geometry());
    if (const QScreen* primary = QGuiApplication::primaryScreen()) p.PrimaryScreen = primary->geometry().size();
    // Without a main window only the screens are filled in.
    if (!main) return p;
    p.Frame = main->frameGeometry();
    p.FrameExtra = p.Frame.size() - main->geometry().size();
    int bottom = main->geometry().top() - 1;  // the title bar's bottom
    const auto* window = qobject_cast<const QMainWindow*>(main);
    const QMenuBar* bar = window ? qobject_cast<const QMenuBar*>(window->menuWidget()) : nullptr;
    if (bar && !bar->isHidden()) {
        // Before the window's first layout the bar has only its hint.
        const int height = bar->geometry().isEmpty() ? bar->sizeHint().height() : bar->geometry().bottom() + 1;
        // The last pixel row of the bar: a client top of 131 and a height of 22 give 152.
        bottom = main->geometry().top() + height - 1;
    }
    // The larger value keeps the band from ending above the frame's top when there is no title
    // bar.
    p.MenuBar = QRect(p.Frame.topLeft(), QPoint(p.Frame.right(), std::max(bottom, p.Frame.top())));
    return p;
}

QRect DefaultFloatFrame(QSize size, const QWidget* main, mainwindow::BesideMain side, bool resizable) {
    const MainWindowPlace m = PlaceOfMainWindow(main);
    return mainwindow::FloatingWindowFrame(size, m.FrameExtra, side, m.Frame, m.MenuBar, m.PrimaryScreen, m.Screens,
                                           resizable);
}

}  // namespace dialogs
