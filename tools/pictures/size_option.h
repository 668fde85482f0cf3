// The picture programs' optional "--size 0|1|2": the window size (Small,
// Medium, Large) the program starts with. Without it the settings file names
// no size and the program starts as it always does.
#pragma once

#include <QByteArray>
#include <cstring>
#include <vector>

namespace pictures {

struct SizeOption {
    std::vector<char*> Args;  // the program's arguments without the option
    QByteArray Size;          // "0", "1" or "2", or empty
    QByteArray SettingsLine;  // "WindowSize=N\n", or empty
    bool Valid = true;
};

inline SizeOption TakeSizeOption(int argc, char** argv) {
    SizeOption o;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") != 0) {
            o.Args.push_back(argv[i]);
            continue;
        }
        o.Size = i + 1 < argc ? QByteArray(argv[++i]) : QByteArray();
        o.Valid = o.Size == "0" || o.Size == "1" || o.Size == "2";
        o.SettingsLine = "WindowSize=" + o.Size + "\n";
    }
    return o;
}

}  // namespace pictures
