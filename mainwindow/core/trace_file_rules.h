// Rules of opening and saving traces that need no window: which loaded
// trace a slot chosen in the open dialog takes over, the file types offered
// by Save As, the file kind of a save type and the analysis a saved trace
// records.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace mainwindow {

// A slot's file in the open dialog: folder, name and multi-wavelength group
// (0 = none). An empty name stands for no file.
struct SlotFile {
    QString Folder;
    QString Name;
    std::int16_t Group = 0;
};
using SlotFiles = std::array<SlotFile, 8>;

// For each chosen slot, the loaded slot whose trace it takes over without
// reading the file again, or -1 (the file is read; also for every slot when
// readAll is set). A loaded trace matches when folder and name are equal,
// letter case ignored, a missing final "/" of a folder not counting; the
// first match wins, so one trace chosen in two slots gives two copies. The
// traces of one multi-wavelength file share folder and name, so a member of
// a group takes over the loaded member at the same place in its group.
std::array<int, 8> MatchLoadedTraces(const SlotFiles& loaded, const SlotFiles& chosen, bool readAll);

// The types Save As offers for the current trace and the one preselected
// (type indexes 0..5: kinds 4, 5, text, 1, dispersion set, 13).
struct SaveTypeOffer {
    std::array<std::int32_t, 6> Offered{};
    std::int32_t Preselected = 0;
    bool operator==(const SaveTypeOffer&) const = default;
};
SaveTypeOffer SaveTypesFor(std::int16_t dispMode, std::int16_t bothTab, std::int16_t fileKind);

// The file kind written for a save type; 8 stands for text output; -1 for
// an index outside 0..5.
inline constexpr std::int16_t kSaveKindText = 8;
inline constexpr std::int16_t kSaveKindDispersion = 12;
std::int16_t SaveKindOf(std::int32_t saveType);

// The SavedAnalysis a trace is written with, from its measurement mode:
// event table or mix table 4, auto zoom 5, marker measurement 7; the other
// modes keep the record's value.
std::int16_t SavedAnalysisFor(std::int16_t mode, std::int16_t current);

}  // namespace mainwindow
