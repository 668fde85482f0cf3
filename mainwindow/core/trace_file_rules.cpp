/*
 * Decides, without touching a file, which loaded traces match a new choice of files and what
 * saving offers and records. A match needs the same folder and name and the same place within a
 * group, found by SameFile and RankInGroup. The other three functions are fixed tables from mode,
 * tab, file kind or save type to a result.
 */
#include "mainwindow/core/trace_file_rules.h"

namespace mainwindow {
namespace {

QString WithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool SameFile(const SlotFile& a, const SlotFile& b) {
    return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0 &&
           WithSeparator(a.Folder).compare(WithSeparator(b.Folder), Qt::CaseInsensitive) == 0;
}

// The place of slot i within its group: the number of earlier slots of the
// same group holding the same file; 0 outside a group.
int RankInGroup(const SlotFiles& files, int i) {
    const SlotFile& f = files[static_cast<std::size_t>(i)];
    if (f.Group == 0) return 0;
    int rank = 0;
    for (int j = 0; j < i; ++j) {
        const SlotFile& g = files[static_cast<std::size_t>(j)];
        // Only slots before i count, so with set.dat of one group in slots 2, 3 and 4 the ranks
        // are 0, 1 and 2.
        if (!g.Name.isEmpty() && g.Group == f.Group && SameFile(f, g)) ++rank;
    }
    return rank;
}

}  // namespace

std::array<int, 8> MatchLoadedTraces(const SlotFiles& loaded, const SlotFiles& chosen, bool readAll) {
    std::array<int, 8> match;
    match.fill(-1);
    if (readAll) return match;
    for (int d = 0; d < 8; ++d) {
        const SlotFile& c = chosen[static_cast<std::size_t>(d)];
        if (c.Name.isEmpty()) continue;
        const int rank = RankInGroup(chosen, d);
        for (int i = 0; i < 8; ++i) {
            const SlotFile& l = loaded[static_cast<std::size_t>(i)];
            // Equal ranks keep the members of a group apart, since they share folder and name; the
            // first fitting slot wins.
            if (l.Name.isEmpty() || !SameFile(c, l) || RankInGroup(loaded, i) != rank) continue;
            match[static_cast<std::size_t>(d)] = i;
            break;
        }
    }
    return match;
}

SaveTypeOffer SaveTypesFor(std::int16_t dispMode, std::int16_t bothTab, std::int16_t fileKind) {
    auto offer = [](std::initializer_list<int> types, int pre) {
        SaveTypeOffer o;
        for (int t : types) o.Offered[static_cast<std::size_t>(t)] = 1;
        o.Preselected = pre;
        return o;
    };
    // This comes before the file kind, so kind 5 on tab 4 in mode 1 offers types 2 and 3, not 0,
    // 1, 2 and 5.
    if (dispMode == 1 && bothTab == 4) return offer({2, 3}, 3);
    switch (fileKind) {
    case 7: return offer({1, 2}, 1);
    case 1: return offer({3}, 3);
    case 2:
    case 3: return offer({0, 1, 2, 3, 5}, 0);
    case 10:
    case 12: return offer({4}, 4);
    case 5: return offer({0, 1, 2, 5}, 1);
    case 13: return offer({0, 1, 2, 5}, 5);
    default: return offer({0, 1, 2, 5}, 0);
    }
}

std::int16_t SaveKindOf(std::int32_t saveType) {
    static constexpr std::int16_t kinds[6] = {4, 5, kSaveKindText, 1, kSaveKindDispersion, 13};
    // The range test guards the array index, so a save type of 6 or -5 gives -1.
    return saveType >= 0 && saveType < 6 ? kinds[saveType] : -1;
}

std::int16_t SavedAnalysisFor(std::int16_t mode, std::int16_t current) {
    switch (mode) {
    case 0:
    case 5: return 4;
    case 2: return 5;
    case 1: return 7;
    default: return current;
    }
}

}  // namespace mainwindow
