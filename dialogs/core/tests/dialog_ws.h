// A workspace for the dialogs' rules: English texts, km, a current trace
// whose index of refraction is 1.5 so that one position is 0.00001 km.
#pragma once

#include <memory>

#include "model/units.h"
#include "model/workspace.h"

namespace testing_dialogs {

inline std::unique_ptr<model::Workspace> MakeDialogWorkspace(std::int32_t ior = 1500000) {
    auto ws = std::make_unique<model::Workspace>();
    ws->LangOffset = 20000;
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.IOR = ior;
    cur.StartPos = 0;
    cur.EndPos = 50000;
    cur.PointStep = 20;
    ws->Units.DistUnit = 0;
    ws->Units.LevelResolution = 1;
    model::SetUnitFormat(*ws);
    return ws;
}

}  // namespace testing_dialogs
