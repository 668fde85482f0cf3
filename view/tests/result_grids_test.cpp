// The auto-zoom result grids and the multi-fibre event list.
#include <QRadioButton>
#include <QWidget>

#include "view/tests/event_grid_fixture.h"

namespace {

using namespace viewtest;
using view::EventTableEnv;

// Four events, the first at the zero offset (hidden); event 4 is the last.
class ZoomGridsTest : public EventGridTest {
protected:
    std::unique_ptr<platform::FlexGrid> zoom = MakeGrid(5, 2);
    std::unique_ptr<platform::FlexGrid> result = MakeGrid(4, 3);

    void SetUp() override {
        EventGridTest::SetUp();
        SetEvents({{.pos = 0},
                   {.pos = 1000, .spl = 30, .rl = 45000, .cum = 100},
                   {.pos = 2000, .spl = 300, .rl = 60000, .cum = 700},
                   {.pos = 3000, .spl = 500, .rl = 70000, .type = 4, .cum = 1500}});
        Cur().FiberEndPos = 3000;
        Cur().AutoZoomResults[0] = {100000, 250, 200, {}};
        Cur().AutoZoomResults[1] = {0, 60000, 100, {}};
    }

    void Show(std::int16_t curEvent) {
        Cur().CurEvent = curEvent;
        view::MakeEventList(*ws, ev, 0, lib);
        EventTableEnv e = Env();
        e.EventZoom = zoom.get();
        e.ZoomResult = result.get();
        view::DispZoomResult(e);
    }

    std::vector<QString> RowOf(const platform::FlexGrid& g, int r) const {
        std::vector<QString> out;
        for (int c = 0; c < g.Cols(); ++c) out.push_back(g.TextMatrix(r, c));
        return out;
    }
};

TEST_F(ZoomGridsTest, FirstShownEvent) {
    // The window's columns: the grid is the form's 4635 twips wide and its
    // frame, and its viewport holds every column.
    const int columns[5] = {375, 1125, 1020, 1080, 1035};
    for (int c = 0; c < 5; ++c) zoom->SetColWidth(c, columns[c]);
    Show(2);
    EXPECT_EQ(zoom->width(), 309 + 2 * zoom->frameWidth());
    EXPECT_EQ(RowOf(*zoom, 0), (std::vector<QString>{"", "Position(km)", "", "R.Loss(dB)", "T.Loss(dB)"}));
    EXPECT_EQ(RowOf(*zoom, 1), (std::vector<QString>{"01", "  0.01000", "( 0.03)", " 45.00 ", " 0.10"}));
    EXPECT_EQ(RowOf(*result, 0), (std::vector<QString>{"", "Distance(km)", "", "dB/km"}));
    EXPECT_EQ(RowOf(*result, 1), (std::vector<QString>{"No.00to01", "  1.00000", " 0.25", " 0.20"}));
    // 60 dB is out of range and a section of length 0 has no attenuation.
    EXPECT_EQ(RowOf(*result, 2), (std::vector<QString>{"No.01to02", "0.00000", " **.**", " **.**"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"comment"}));

    // A grid whose columns are wider than the form takes their width.
    zoom->SetColWidth(1, 2000);
    Show(2);
    EXPECT_EQ(zoom->width(), 367 + 2 * zoom->frameWidth());
}

TEST_F(ZoomGridsTest, LastEventWithAndWithoutFiberEnd) {
    Show(4);
    EXPECT_EQ(zoom->TextMatrix(1, 2), "  END  ");
    EXPECT_EQ(zoom->TextMatrix(1, 3), "(70.00)");
    EXPECT_EQ(result->TextMatrix(1, 0), "No.02to03");
    EXPECT_EQ(RowOf(*result, 2), (std::vector<QString>{"", "", "", ""}));

    Cur().FiberEndPos = NV;
    Show(4);
    EXPECT_EQ(zoom->TextMatrix(1, 2), "  0.50 ");
    // The section runs to the event past the end, numbered from the stored
    // event count (4, one of them hidden).
    EXPECT_EQ(result->TextMatrix(2, 0), "No.03to05");
}

TEST_F(ZoomGridsTest, MarksOfAFixedTable) {
    struct Case {
        const char* name;
        std::int16_t fixed, edit, type, method;
        std::int32_t spl, rl;
        QString number, splice, reflection;
    };
    const Case cases[] = {
        {"marked, reflection at the threshold", 1, 1, 0, 0, 300, 60000, "!!02", "  0.30 ", " 60.00 "},
        {"marked by an edit, not fixed", 0, 1, 0, 0, 30, 65000, "*02", "( 0.03)", "(65.00)"},
        {"fixed: no parentheses", 1, 0, 0, 0, 30, 65000, "02", "  0.03 ", " 65.00 "},
        {"bounded return loss", 0, 0, 2, 0, 300, 20000, "02", "  0.30 ", "<20.00 "},
        {"height", 0, 0, 0, 1, 300, 20000, "02", "  0.30 ", " 12.35 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cur().FixedEvents = c.fixed;
        Cur().MeasMethod = c.method;
        model::EventEntry& e = Cur().Events[2];
        e.EditMark = c.edit;
        e.EventType = c.type;
        e.SpliceLoss = c.spl;
        e.ReturnLoss = c.rl;
        e.Height = 12345;
        Show(3);
        EXPECT_EQ(zoom->TextMatrix(1, 0), c.number);
        EXPECT_EQ(zoom->TextMatrix(1, 2), c.splice);
        EXPECT_EQ(zoom->TextMatrix(1, 3), c.reflection);
        EXPECT_EQ(zoom->TextMatrix(0, 3), c.method ? "Height[dB]" : "R.Loss(dB)");
    }
}

// Multi-fibre mode; slots 1 and 2 hold the greatest and smallest values.
class FiberListTest : public EventGridTest {
protected:
    QWidget itemFrame;
    QRadioButton optItem2;
    QWidget makPos2, makPos6;

    void SetUp() override {
        EventGridTest::SetUp();
        ws->SelState.DispMode[0] = model::ModeMultiFiber;
        ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
        SetEvents({{.pos = 0},
                   {.pos = 1000, .spl = 123, .rl = 45000, .cum = 200, .secLoss = 500, .secLen = 100000},
                   {.pos = 2000, .spl = 300, .rl = 60000, .cum = 600},
                   {.pos = 3000, .spl = 0, .rl = 70000, .type = 1},
                   {.pos = 4000, .spl = 500, .type = 4, .cum = 1600}});
        Cur().FiberEndPos = 4000;
        for (int k = 0; k < 5; ++k) {
            SetEvent(ws->WaveRec(1).Events[k], k, {.spl = 250, .rl = 50000, .secLoss = 1700});
            SetEvent(ws->WaveRec(2).Events[k], k, {.spl = 80, .rl = 40000, .secLoss = 900});
        }
        ini.Limit100[0] = 0;
        ini.Limit100[1] = 300;
        ini.Limit100[2] = 30000;
        ini.Limit100[3] = 60000;
        grid = MakeGrid(8, 12);  // the list sets its own rows
    }

    void Show(const char* item, std::int16_t limitOn) {
        itemFrame.setProperty("Tag", QString::fromLatin1(item));
        ini.LimitOn = limitOn;
        Cur().CurEvent = 2;
        view::MakeEventList(*ws, ev, 0, lib);
        EventTableEnv e = Env();
        e.FiberList = {&itemFrame, &optItem2, &makPos2, &makPos6};
        view::DispEventTable(e);
    }
};

TEST_F(FiberListTest, SpliceLossItemAgainstItsLimits) {
    makPos2.show();
    Show("0", 3);
    EXPECT_EQ(grid->Cols(), 6);
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_FALSE(makPos2.isVisible());
    EXPECT_EQ(optItem2.text(), "T.Loss(dB)");
    EXPECT_EQ(Row(0), (std::vector<QString>{"", "Position(km)", "S.Loss(dB)", "MAX", "MIN", "Limit"}));
    EXPECT_EQ(Row(1), (std::vector<QString>{"01", "  0.01000", "  0.12 ", " 0.25", " 0.08", "OK"}));
    EXPECT_EQ(Row(2)[5], "NG");  // equal to the upper limit
    EXPECT_EQ(Row(3)[2], "(0.00)");
    EXPECT_EQ(Row(3)[5], "NG");  // equal to the lower limit
    EXPECT_EQ(Row(4), (std::vector<QString>{"?04", "  0.04000", "  END  ", " 0.25", " 0.08", ""}));
    EXPECT_EQ(grid->ColWidth(3), 870);
    EXPECT_EQ(grid->ColAlignment(5), platform::FlexGrid::AlignCenterCenter);
    // The current event's row is highlighted in columns 1 to 5.
    EXPECT_EQ(ev.MarkerOutFlag[1], 1);
    EXPECT_EQ(grid->CellBackColorAt(1, 5), grid->BackColorSel());

    Show("0", 3 | 256);  // the fibre end is judged too
    EXPECT_EQ(Row(4)[5], "NG");
}

TEST_F(FiberListTest, PassFailMarks) {
    struct Case {
        std::int16_t limitOn;
        std::int32_t splice;
        QString mark;
    };
    const Case cases[] = {
        {3, 123, "OK"},  {3, 300, "NG"}, {3, 0, "NG"},  {3, -1, "NG"}, {2, -5000, "OK"},  // upper limit only
        {1, 5000, "OK"},                                                                  // lower limit only
        {0, 123, ""},    {3, NV, ""},    {12, 123, ""},  // only the return-loss limits are on
    };
    for (const Case& c : cases) {
        Cur().Events[1].SpliceLoss = c.splice;
        Show("0", c.limitOn);
        EXPECT_EQ(grid->TextMatrix(1, 5), c.mark) << "limits " << c.limitOn << ", splice " << c.splice;
    }
}

TEST_F(FiberListTest, ReturnLossItem) {
    Show("1", 4 | 8);
    EXPECT_EQ(grid->TextMatrix(0, 2), "R.Loss(dB)");
    EXPECT_EQ(Row(1), (std::vector<QString>{"01", "  0.01000", " 45.00 ", "50.00", "40.00", "OK"}));
    // At the reflection threshold in parentheses; equal to the upper limit fails.
    EXPECT_EQ(Row(2)[2], "(60.00)");
    EXPECT_EQ(Row(2)[5], "NG");
    EXPECT_EQ(Row(4)[5], "");  // the fibre end has no return loss

    Cur().FixedEvents = 1;
    Show("1", 0);
    EXPECT_EQ(Row(1)[0], "!01");  // a reflection below the threshold in a fixed table
    EXPECT_EQ(Row(2)[2], " 60.00 ");
    EXPECT_EQ(Row(2)[0], "02");
}

TEST_F(FiberListTest, TotalLossAndListOfItems) {
    Show("2", 3);
    EXPECT_EQ(grid->TextMatrix(0, 2), "T.Loss(dB)");
    EXPECT_EQ(Row(1), (std::vector<QString>{"01", "  0.01000", " 0.20", " 1.70", " 0.90", ""}));
    EXPECT_EQ(Row(4)[5], "");

    Show("5", 3);
    EXPECT_EQ(Row(0), (std::vector<QString>{"", "Position(km)", "S.Loss", "R.Loss", "dB/km", "T.Loss(dB)"}));
    EXPECT_EQ(Row(1), (std::vector<QString>{"01", "  0.01000", "  0.12 ", " 45.00 ", " 0.50", " 0.20"}));
    EXPECT_EQ(Row(4)[2], "  END  ");
    EXPECT_EQ(grid->ColAlignment(5), platform::FlexGrid::AlignRightCenter);
}

TEST_F(FiberListTest, FixedTableMarks) {
    Cur().FixedEvents = 1;
    Cur().Events[2].EditMark = 1;
    Show("0", 0);
    EXPECT_EQ(Row(1)[0], "!01");  // splice loss reaches the threshold
    EXPECT_EQ(Row(2)[0], "!02");  // marked, and the mark gives way to "!"
    EXPECT_EQ(Row(3)[0], "03");
    EXPECT_EQ(Row(3)[2], " 0.00 ");  // no parentheses in a fixed table
    Cur().Events[3].EditMark = 1;
    Show("0", 0);
    EXPECT_EQ(Row(3)[0], " 03");
}

TEST_F(FiberListTest, NoShownEventLeavesTheHeadingRowOnly) {
    Cur().ZeroOffset = 9000;
    Show("0", 3);
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(ev.MarkerOutFlag[1], 0);
}

}  // namespace
