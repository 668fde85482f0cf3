// The difference window's redraw request kept in one word as that window
// keeps it: 1 requested, 0 not, -1 held off.
#pragma once

#include <cstdint>

#include "view/view_requests.h"

namespace testing_view {

struct DiffRequestWord : view::DiffWaveRequest {
    std::int16_t Word = 0;
    bool DiffWaveHeld() override { return Word == -1; }
    void SetDiffWaveRedraw(bool on) override { Word = on ? 1 : 0; }
};

}  // namespace testing_view
