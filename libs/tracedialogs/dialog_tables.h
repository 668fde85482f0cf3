// The tables both trace dialogs fill, their results, the save types and the
// options they are shown with.
#pragma once

#include <array>
#include <cstdint>

class QFont;
class QWidget;

namespace tracedialogs {

inline constexpr int kSlots = 8;
inline constexpr int kFolderRow = 260;
inline constexpr int kNameRow = 256;
inline constexpr int kSaveTypes = 6;

using FolderTable = std::array<std::array<char, kFolderRow>, kSlots>;
using NameTable = std::array<std::array<char, kNameRow>, kSlots>;
using GroupTable = std::array<std::int16_t, kSlots>;
using WavelengthList = std::array<std::int32_t, kSlots>;
using OfferList = std::array<std::int32_t, kSaveTypes>;

// Results of both dialogs.
inline constexpr int kDialogOK = 0;
inline constexpr int kDialogCancelled = 1;

// Save types, the index of the type list.
enum SaveTypeIndex : std::int32_t {
    SaveTypeDat = 0,         // trace file ".dat"
    SaveTypeSor = 1,         // standard trace file ".sor"
    SaveTypeText = 2,        // text output
    SaveTypeDatPrint = 3,    // print-mode trace file ".dat"
    SaveTypeDispersion = 4,  // dispersion set
    SaveTypeSorState = 5,    // ".sor" with the analysis state
};

struct DialogOptions {
    QWidget* Owner = nullptr;
    bool Japanese = false;        // texts in Japanese, else in English
    const QFont* Font = nullptr;  // the program's dialog font (its size mode); none keeps the default
};

}  // namespace tracedialogs
