// A workspace with a current trace whose events the test lists, the event
// order and a grid to fill, for the tests of the event grids.
#pragma once

#include <gtest/gtest.h>

#include <QPixmap>
#include <QTableWidgetItem>
#include <cstring>
#include <memory>
#include <vector>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/event_table.h"
#include "view/core/event_order.h"
#include "view/core/tests/fake_mix_table.h"
#include "platform/widgets/flex_grid.h"
#include "testsupport/qt_app.h"

namespace viewtest {

// Stands for a value the trace lacks, as distinct from a measured 0: a missing loss is drawn as
// asterisks, a zero as a number.
inline constexpr std::int32_t NV = model::kNoValue;

// One event of the test trace; unset values are missing.
struct Ev {
    // With the index of refraction set in SetUp, 1000 is 10 m and is shown as 0.01000 km.
    std::int32_t pos = 0;
    // Losses are in thousandths of a dB: 30 is shown as 0.03.
    std::int32_t spl = 0;
    std::int32_t rl = NV;
    std::int16_t type = 0;
    std::int16_t group = 0;
    std::int16_t edit = 0;
    std::int32_t cum = 0;
    std::int32_t secLoss = NV;
    // Same scale as pos: a secLoss of 500 over 100000 (1 km) gives 0.50 dB/km.
    std::int32_t secLen = NV;
    std::int32_t err = NV;
    std::int16_t ghost = 0;
    std::int32_t height = NV;
};

// Clears the whole entry first, so no field that Ev lacks keeps a value from an earlier list. The
// index counts from 0, EventNo from 1.
inline void SetEvent(model::EventEntry& e, int index, const Ev& v) {
    e = model::EventEntry{};
    e.EventNo = static_cast<std::int16_t>(index + 1);
    e.Position[0] = v.pos;
    e.SpliceLoss = v.spl;
    e.ReturnLoss = v.rl;
    e.EventType = v.type;
    e.GroupFlag = v.group;
    e.EditMark = v.edit;
    e.CumLoss = v.cum;
    e.SectionLoss = v.secLoss;
    e.SectionLength = v.secLen;
    e.SpliceError = v.err;
    e.GhostFlag = v.ghost;
    e.Height = v.height;
}

class EventGridTest : public ::testing::Test {
protected:
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    view::EventOrderState ev;
    model::SettingsBlock ini{};
    FakeMixTable lib;
    std::unique_ptr<platform::FlexGrid> grid;
    std::vector<std::string> calls;  // the other windows' steps, in order

    // Writes each request into the shared list instead of reaching a window, so a test can check
    // which steps ran and in what order.
    struct Recorder : view::ViewRequests {
        std::vector<std::string>& calls;
        explicit Recorder(std::vector<std::string>& c) : calls(c) {}
        void SetPriorNextState() override { calls.push_back("prior"); }
        void SetMarkerFromEvent() override { calls.push_back("marker"); }
        void DispMarkerPosition() override { calls.push_back("position"); }
        void EventWinRefresh(int k) override { calls.push_back("eventwin " + std::to_string(k)); }
        void DispEventComment() override { calls.push_back("comment"); }
    } requests{calls};

    // Derived fixtures run this first, then change the trace or replace the grid. Qt needs its
    // application object before a widget is built, so that step precedes MakeGrid.
    void SetUp() override {
        testing_qt::EnsureApplication();
        ws->Units.DistUnit = 0;  // km
        ws->Units.LevelResolution = 0;
        model::SetUnitFormat(*ws);
        ws->Colors.OverThresholdColor = 255;
        std::memcpy(ini.TLossName, "T.Loss(dB)", 10);
        ws->MeasState[0].Loaded = -1;
        Cur().IOR = 1500000;  // 1 position = 1 cm
        // 0.05 dB here and 60 dB for reflections below; the tests pick losses on either side of
        // these and equal to them.
        Cur().SpliceThreshold = 50;
        Cur().ReflThreshold = 60000;
        grid = MakeGrid(8, 2);
    }

    model::TraceRecord& Cur() { return ws->CurWaveRec(); }

    static std::unique_ptr<platform::FlexGrid> MakeGrid(int cols, int rows) {
        auto g = std::make_unique<platform::FlexGrid>();
        g->SetCols(cols);
        g->SetRows(rows);
        // A horizontal bar would take height from the viewport and change the number of visible
        // rows, which the scrolling test counts on.
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return g;
    }

    // Entries past the new count keep their old contents; EventCount alone ends the list.
    void SetEvents(const std::vector<Ev>& events) {
        Cur().EventCount = static_cast<std::int16_t>(events.size());
        for (std::size_t i = 0; i < events.size(); ++i) SetEvent(Cur().Events[i], static_cast<int>(i), events[i]);
    }

    // Made anew on each call because it holds the raw grid pointer: an environment from before a
    // grid was replaced would point to a deleted one.
    view::EventTableEnv Env() {
        view::EventTableEnv e{*ws, ev, ini, lib};
        e.EventTbl = grid.get();
        e.Requests = &requests;
        return e;
    }

    // Builds the event list, gives the grid shown rows + 1 rows and fills it.
    void Fill(std::int16_t sortFlag = 0) {
        // The list comes first because it yields the counts that size the grid; the extra row is
        // the heading.
        view::MakeEventList(*ws, ev, sortFlag, lib);
        const bool mix = ws->CurMeasState().Mode == model::StepMixTable;
        grid->SetRows((mix ? ev.MixDispCount : ev.EventDispRange[1]) + 1);
        view::EventTableEnv e = Env();
        view::DispEventTable(e);
    }

    std::vector<QString> Row(int r) const {
        std::vector<QString> out;
        for (int c = 0; c < grid->Cols(); ++c) out.push_back(grid->TextMatrix(r, c));
        return out;
    }

    QPixmap Picture(int r, int c) const {
        // The table widget counts its rows without the heading row, hence r - 1. A cell without an
        // item gives a null pixmap.
        const QTableWidgetItem* it = grid->item(r - 1, c);
        return it ? it->data(Qt::DecorationRole).value<QPixmap>() : QPixmap();
    }
};

}  // namespace viewtest
