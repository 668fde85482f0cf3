// The colour table every drawing of traces, markers and grids reads, in the
// 0x00BBGGRR form (platform::ColorFromBgr turns an entry into a QColor).
#pragma once

#include <array>
#include <cstdint>

namespace model {

struct ColorTable {
    std::array<std::uint32_t, 8> WaveColor{};  // trace of each slot 0..7
    std::uint32_t WaveAColor = 0;
    std::uint32_t WaveBColor = 0;
    std::uint32_t GridColor = 0;
    std::array<std::uint32_t, 2> PicColor{};  // (0) background, (1) difference trace
    std::uint32_t EventMarkColor = 0;
    std::uint32_t PosMarkerColor = 0;
    std::array<std::uint32_t, 2> MarkerLineColor{};  // (0) selected marker, (1) the others
    std::uint32_t ZeroLineColor = 0;
    std::uint32_t CurMarkerColor = 0;
    std::uint32_t MarkerLabelColor = 0;
    std::uint32_t BarColor = 0;
    std::uint32_t OverThresholdColor = 0;
};

// Fills the table; on a one-bit screen (bits per pixel x planes = 1) every
// trace colour is black.
void InitColorTable(ColorTable& t, int bitsTimesPlanes);

}  // namespace model
