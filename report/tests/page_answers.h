// The answer a test leaves in a wizard page before it acts: one no page
// gives. A page that answers nothing (it stays open) keeps it, where the
// page's own first answer, Cancel, would not tell it from a page that
// wrongly cancelled.
#pragma once

#include "report/core/wizard_rules.h"

namespace report_testing {

inline constexpr report::PageAnswer kNoAnswer = static_cast<report::PageAnswer>(-1);

}  // namespace report_testing
