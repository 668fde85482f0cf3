// The menu arrays' items by array and index.
#include "mainwindow/main_menus.h"

#include <cstddef>

namespace mainwindow {

QAction*& MainMenus::Slot(MenuArray array, int index) {
    static QAction* outside = nullptr;
    auto at = [&](auto& items) -> QAction*& {
        outside = nullptr;
        return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : outside;
    };
    switch (array) {
    case MenuArray::Top: return at(MenuTopItem);
    case MenuArray::File: return at(MenuFileItem);
    case MenuArray::FileGraph: return at(MenuFileGraphItem);
    case MenuArray::FileBach: return at(MenuFileBachItem);
    case MenuArray::Copy: return at(MenuCopyItem);
    case MenuArray::Exec: return at(MenuExecItem);
    case MenuArray::Meas: return at(MenuMeasItem);
    case MenuArray::Para: return at(MenuParaItem);
    case MenuArray::Scale: return at(MenuScaleItem);
    case MenuArray::Win: return at(MenuWinItem);
    case MenuArray::Size: return at(MenuSizeItem);
    case MenuArray::Help: return at(MenuHelpItem);
    case MenuArray::Special: return at(MenuSpecialSub);
    case MenuArray::Popup: return at(MenuPopupItem);
    case MenuArray::WavePopup: return at(MenuWavePopupItem);
    case MenuArray::FilePopup: return at(MenuFilePopupItem);
    }
    outside = nullptr;
    return outside;
}

QAction* MainMenus::Item(MenuArray array, int index) const { return const_cast<MainMenus&>(*this).Slot(array, index); }

}  // namespace mainwindow
