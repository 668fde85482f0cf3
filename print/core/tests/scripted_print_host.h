// A print engine's host for the tests: every pass of events runs the test's
// script (nothing when unset); printer errors and closes of the progress
// window are counted. Its clock is the test's Clock; unset, every reading is
// a second after the one before, so the engine passes events after every
// line it prints.
#pragma once

#include <functional>

#include "print/core/print_engine.h"

namespace testing_print {

class ScriptedPrintHost : public print::PrintHost {
public:
    void ProcessEvents() override {
        ++Events;
        if (OnEvents) OnEvents();
    }
    void ShowPrinterError(const platform::PrinterError&) override { ++Errors; }
    void ClosePrintProgress() override { ++Closes; }
    std::int64_t Milliseconds() override { return Clock ? Clock() : (ticks_ += 1000); }

    std::function<void()> OnEvents;
    int Events = 0;
    int Errors = 0;
    int Closes = 0;
    std::function<std::int64_t()> Clock;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace testing_print
