// The trace page driver: its geometry in text lines and which blocks it runs
// for the print format, the view on show and the measurement mode.
#include <gtest/gtest.h>

#include <cstring>

#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/trace_page.h"

namespace {

using print::PrintEngine;

// Notes each block's name in call order, so a test can compare the whole page as one list. The
// Result entry also carries the engine's PrintPageLines at that moment, so Engine must be set
// before PrintTracePage reaches that block.
class RecordingBlocks : public print::TracePageBlocks {
public:
    void PrintHeadBlocks() override { Calls << "Head"; }
    void PrintWavePicture() override { Calls << "Wave"; }
    void PrintCDGraphTop() override { Calls << "CDTop"; }
    void PrintCDGraphPicture() override { Calls << "CDPicture"; }
    void PrintCDGraphBottom() override { Calls << "CDBottom"; }
    void PrintResultBlock() override { Calls << QStringLiteral("Result@%1").arg(Engine->PrintPageLines); }
    void LoadTextClip() override { Calls << "Load"; }
    void UnloadTextClip() override { Calls << "Unload"; }
    QStringList Calls;
    PrintEngine* Engine = nullptr;
};

// The engine keeps a plain pointer to the printer; prn is declared before engine and so outlives
// it.
class TracePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&ini, 0, sizeof ini);
        auto backend = std::make_unique<platform::RecordingPrinterBackend>();
        // The raw pointer is taken before the move hands the backend over to the printer, which
        // owns it from then on.
        rec = backend.get();
        prn = std::make_unique<platform::Printer>(std::move(backend));
        engine.Prn = prn.get();
        ASSERT_TRUE(engine.StartJob());
        blocks.Engine = &engine;
    }
    // Puts the printer back at the top of the page first, so that a Result@n entry counts the
    // lines of this run and not those of earlier ones.
    QStringList Print(bool fromPrintCommand = true) {
        blocks.Calls.clear();
        prn->CurrentY = 0;
        print::PrintTracePage(engine, blocks, ws, ini, area, fromPrintCommand);
        return blocks.Calls;
    }

    model::Workspace ws;
    model::SettingsBlock ini;
    print::WaveArea area{301, 15, 90, 15.0};
    platform::RecordingPrinterBackend* rec = nullptr;
    std::unique_ptr<platform::Printer> prn;
    PrintEngine engine{print::PrintHost::None()};
    RecordingBlocks blocks;
};

TEST_F(TracePageTest, GeometryFromTheLineHeightThePageAndTheWaveArea) {
    // h 240, page 16,438 twips; wave area (301 + 15 - 90 + 2) px * 15 = 3,420 twips.
    print::SetPageGeometry(engine, 240, 16438, 3420, ws);
    // 16438 / 240 - 2 = 66.49, rounded to 66.
    EXPECT_EQ(engine.PrintRowsPerPage, 66);
    // floor((240 + 3420) / 240) = 15, and 3 more rows make 18.
    EXPECT_EQ(engine.PrintPictureRows, 18);
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    for (int tab : {2, 3}) {
        ws.SelState.CurWave[1] = static_cast<std::int16_t>(tab);
        print::SetPageGeometry(engine, 240, 16438, 3420, ws);
        EXPECT_EQ(engine.PrintPictureRows, 19);
    }
    // The mode is still both-ends here: the extra row needs tab 2 or 3 as well as the mode.
    ws.SelState.CurWave[1] = 0;
    print::SetPageGeometry(engine, 240, 16438, 3420, ws);
    EXPECT_EQ(engine.PrintPictureRows, 18);
}

// Format 1 leaves out the pictures, and a view in the CD range replaces the waveform by the three
// graph blocks. The Result block needs multi-fibre mode, a step other than StepAutoZoom and the
// print command together; the last two cases each break one of these conditions. Result@1 counts
// the empty line printed at the top.
TEST_F(TracePageTest, BlocksByFormatViewAndMode) {
    struct Case {
        std::int16_t Format, Mode, View, Step;
        bool FromPrint;
        QStringList Expected;
    } cases[] = {
        {0, model::ModeNormal, 0, 0, true, {"Head", "Load", "Wave", "Unload"}},
        {1, model::ModeNormal, 0, 0, true, {"Head"}},
        {2, model::ModeNormal, 3, 0, true, {"Head", "Load", "CDTop", "CDPicture", "CDBottom", "Unload"}},
        {2, model::ModeNormal, 1, 0, true, {"Head", "Load", "Wave", "Unload"}},
        {1, model::ModeMultiFiber, 0, 0, true, {"Head", "Result@1"}},
        {0, model::ModeMultiFiber, 0, 0, false, {"Head", "Load", "Wave", "Unload"}},
        {0, model::ModeMultiFiber, 0, model::StepAutoZoom, true, {"Head", "Load", "Wave", "Unload"}},
    };
    for (const Case& c : cases) {
        ini.PrintFormat = c.Format;
        ws.SelState.DispMode = {c.Mode, c.View};
        ws.CurMeasState().Mode = c.Step;
        EXPECT_EQ(Print(c.FromPrint), c.Expected) << c.Format << " " << c.Mode << " " << c.View;
    }
    EXPECT_EQ(engine.PrintRowsPerPage, static_cast<int>(std::lround(16438.0 / std::lround(prn->TextHeight()))) - 2);
}

TEST_F(TracePageTest, TheResultBlockContinuesUnderThePicture) {
    class PictureBlocks : public RecordingBlocks {
    public:
        // Moves CurrentY ten text lines down, as a picture of that height would; PrintTracePage
        // derives PrintPageLines from CurrentY.
        void PrintWavePicture() override {
            Calls << "Wave";
            Engine->Prn->CurrentY += 10 * Engine->Prn->TextHeight();
        }
    } pictures;
    pictures.Engine = &engine;
    ws.SelState.DispMode = {model::ModeMultiFiber, 0};
    print::PrintTracePage(engine, pictures, ws, ini, area, true);
    // One empty line heads the page, the picture takes ten.
    EXPECT_EQ(pictures.Calls.last(), QStringLiteral("Result@11"));
}

}  // namespace
