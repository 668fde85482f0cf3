// The printed page head's texts, measured with the fonts the page is printed
// in, leave each other room on every line in both languages: the conditions'
// values and the landmark headings and values included.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <cstring>
#include <map>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/font_faces.h"
#include "platform/printer.h"
#include "print/core/page_head.h"
#include "print/core/print_engine.h"
#include "testsupport/qt_app.h"

namespace {

// Records the texts with their widths in the named font, as the program's
// printer offers and measures its faces (a stand-in for a face not here).
class FontBackend : public platform::RecordingPrinterBackend {
public:
    FontBackend() {
        FontList = QFontDatabase::families();
        for (const QString& name : platform::StandInFaceNames())
            if (FontList.contains(platform::StandInFace(name)) && !FontList.contains(name)) FontList << name;
    }
    double TextWidth(const QString& face, double size, const QString& text) const override {
        const QString standIn = platform::StandInFace(face);
        QFont font(standIn.isEmpty() ? face : standIn);
        font.setPointSizeF(size);
        // The font's pixels count as 96 to the inch and the printer's units as 1440, so a text 10
        // pixels wide is 150 twips.
        return QFontMetricsF(font).horizontalAdvance(text) * 1440.0 / 96.0;
    }
};

class PageHeadFontsTest : public ::testing::TestWithParam<int> {};

TEST_P(PageHeadFontsTest, TextsOnALineDoNotOverlap) {
    // Qt needs the application object before fonts can be listed or measured, so this comes ahead
    // of the backend.
    testing_qt::EnsureApplication();
    model::Workspace ws;
    ws.LangOffset = GetParam();
    model::SettingsBlock ini;
    // All bytes are zeroed, so only the print options set below differ from zero.
    std::memset(&ini, 0, sizeof ini);
    model::SetUnitFormat(ws);
    model::TraceRecord& cur = ws.CurWaveRec();
    std::strcpy(cur.FileName, "a.sor");
    cur.AnalysisMode = 1;
    cur.DispOn = 1;
    ws.MeasState[0].Loaded = -1;
    ini.PrintFormat = 1;
    ini.PrintLandmark = 1;
    print::CaptionTable texts;
    // Long values, such as a pulse width of five digits, since overlaps show first with wide
    // texts.
    texts.Texts = {{"Wavelength", "1310nm"},  {"SmpStart", "-0.01234km"},  {"DistRange", "100km(A)"},
                   {"SmpEnd", "100.00000km"}, {"PulseWidth", "20000ns"},   {"SmpRes", "2.00000m"},
                   {"Iorlabel", "1.467700"},  {"AveLabel", "65535(1800s)"}};

    // The printer takes ownership on the next line; the pointer stays usable while prn lives.
    auto* backend = new FontBackend;
    platform::Printer prn{std::unique_ptr<platform::PrinterBackend>(backend)};
    print::PrintEngine engine(print::PrintHost::None());
    engine.Prn = &prn;
    engine.LangOffset = ws.LangOffset;
    engine.PrintRowsPerPage = 60;
    ASSERT_TRUE(engine.StartJob());

    print::TracePageContent content(engine, ws, ini, texts);
    content.PrintHeadBlocks();
    content.PrintEventHeading();
    model::LandmarkEntry mark{};
    mark.MFD = 999;
    mark.CorrFactor = 9999;
    content.PrintLandmarkLines(12.34, mark);
    // The lines are held back until the flush, so clearing here leaves only the page's own texts
    // in Calls.
    backend->Calls.clear();
    engine.PrintLineFlush();

    // Grouped by the exact Y, which the texts of one line share. The pointers refer into Calls, so
    // nothing may be printed while they are in use.
    std::map<double, std::vector<const platform::RecordingPrinterBackend::Call*>> lines;
    for (const auto& c : backend->Calls)
        if (c.What == QLatin1String("Text") && !c.Text.trimmed().isEmpty()) lines[c.Y].push_back(&c);
    // Without this an empty or nearly empty page would pass.
    ASSERT_GT(lines.size(), 8u);
    for (auto& [y, texts] : lines) {
        // Sorted from left to right, so it is enough to compare each text with its neighbour.
        std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->X < b->X; });
        for (std::size_t i = 1; i < texts.size(); ++i)
            EXPECT_LE(texts[i - 1]->X + texts[i - 1]->W, texts[i]->X + 1)
                << qPrintable(texts[i - 1]->Text) << " runs into " << qPrintable(texts[i]->Text) << " in "
                << qPrintable(texts[i]->Face);
    }
}

// The values are the language offsets given to the workspace and the engine.
INSTANTIATE_TEST_SUITE_P(Languages, PageHeadFontsTest, ::testing::Values(20000, 10000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 20000 ? "EN" : "JA");
                         });

}  // namespace
