// The view a trace opens with: a file that keeps no view of its own opens
// over its whole data, the far end of the fibre included.
#include "app/tests/program_fixture.h"
#include "model/workspace.h"
#include "view/trace_view.h"
#include "testsupport/trace_view_probe.h"

namespace {

using testing_app::ProgramTest;

TEST_F(ProgramTest, ATraceWithoutAStoredViewOpensWithItsFarEndInView) {
    for (const char* name : {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor"}) {
        SCOPED_TRACE(name);
        Open(name, 0);
        const model::TraceRecord& cur = ws->CurWaveRec();
        const view::ScaleStateBlock& s = form->Context().Trace->ScaleState();
        ASSERT_NE(cur.FiberEndPos, model::kNoValue);
        EXPECT_LE(s.DispLeft, cur.StartPos);
        EXPECT_GE(s.DispRight, cur.EndPos);
        EXPECT_GT(cur.EndPos, cur.FiberEndPos);
    }
}

}  // namespace
