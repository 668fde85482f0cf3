/*
 * Sets every entry of the colour table to a fixed colour, red in the low byte, so 0xFF is red and
 * 0xFF0000 blue; only WaveColor depends on the screen's depth.
 */
#include "model/color_table.h"

namespace model {

void InitColorTable(ColorTable& t, int bitsTimesPlanes) {
    t.WaveAColor = 0x8000;
    t.WaveBColor = 0xFF0000;
    t.GridColor = 0x0;
    t.PicColor = {0xC0C0C0, 0xFFFF00};
    t.EventMarkColor = 0xFF;
    t.PosMarkerColor = 0xFF;
    t.MarkerLineColor = {0xFF, 0xFFFF};
    t.ZeroLineColor = 0xFF00FF;
    t.CurMarkerColor = 0xFF;
    t.MarkerLabelColor = 0xFF;
    t.BarColor = 0x808080;
    t.OverThresholdColor = 0xFF;
    if (bitsTimesPlanes == 1)
        t.WaveColor.fill(0x0);
    else
        t.WaveColor = {0x0, 0xFF, 0xFF0000, 0xFFFF00, 0xFF00FF, 0x404080, 0x4040, 0xFF00};
}

}  // namespace model
