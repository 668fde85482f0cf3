#include "reportrun/report_graph.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "model/point_rows.h"
#include "model/text_fields.h"
#include "slots/slot_ops.h"
#include "model/units.h"
#include "reportrun/core/tests/report_page_fixture.h"
#include "reportrun/report_graph_place.h"
#include "testsupport/qt_app.h"

namespace {

constexpr std::uint32_t kGrid = 0x0000FF;   // red (0x00BBGGRR)
constexpr std::uint32_t kMark = 0x00FF00;   // green
constexpr std::uint32_t kWaveA = 0xFF0000;  // blue
constexpr std::uint32_t kWaveB = 0x00FFFF;  // yellow

// Graphs of traces of 50,001 points, one position apart, over a view of
// positions 0..50000 (100 a display point) and levels 20 dB down to 0 dB
// (0.1 dB a display point). A flat trace lies at 17.5 dB, midway between
// two grid lines.
class ReportGraphTest : public reportrun_testing::ReportPageTest {
protected:
    ReportGraphTest() {
        testing_qt::EnsureApplication();
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        scale.DispLeft = 0;
        scale.DispRight = 50000;
        scale.DotDist = 100;
        scale.DispTop = 20000;
        scale.DispBottom = 0;
        scale.LevelSnap = 100;
        ws->Colors.GridColor = kGrid;
        ws->Colors.EventMarkColor = kMark;
        ws->Colors.WaveAColor = kWaveA;
        ws->Colors.WaveBColor = kWaveB;
        for (int s = 0; s < 8; ++s) Flat(s, 17500, QStringLiteral("s%1.sor").arg(s));
    }

    void Flat(int slot, std::uint16_t level, const QString& name, std::int32_t endPos = 50000) {
        model::TraceRecord& r = ws->WaveRec(slot);
        model::EmptyRecord(r);
        r.Sampling.SegmentCount = 1;
        r.Sampling.Segments[0] = {1.0, 0, 50000, 0, 50000};
        r.StartPos = 0;
        r.EndPos = endPos;
        r.IOR = 1468200;
        r.HScale = 5000;
        r.VScale = 5000;
        r.AcqRange = 50000;
        r.AcqRangeMode = 1;
        r.HasWaveData = 1;
        r.PulseWidth = 100;
        r.PulseWidthMode = 1;
        model::StrToByte(name, r.FileName);
        // Written in place, marked so that a trace read later clears it; the
        // tests' later writes in place land on these marked pages.
        ws->Wave(slot).Data16.fill(level);
        model::RowWritten(ws->Wave(slot).Data16.data(), ws->Wave(slot).Data16.size());
    }

    reportrun::WaveGraphContext Ctx(std::int16_t color = 2, std::int16_t marks = 1) {
        reportrun::WaveGraphContext ctx(*ws, *state, scale);
        ctx.GraphColor = color;
        ctx.GraphXMarker = marks;
        return ctx;
    }

    QImage Picture(reportrun::WaveGraphContext ctx, int slotB = -1) {
        const QString name = dir.filePath(QStringLiteral("g.png"));
        reportrun::WaveCaptionLines lines{
            QStringLiteral("Fiber: x "), {}, QStringLiteral("scale"), QStringLiteral("range")};
        const bool ok = slotB < 0 ? reportrun::MakeWaveMetaFile(ctx, name, 0, lines, {QStringLiteral("a.sor")})
                                  : reportrun::MakeWaveMetaFile2(ctx, name, 0, slotB, lines,
                                                                 {QStringLiteral("a.sor"), QStringLiteral("b.sor")});
        EXPECT_TRUE(ok);
        return QImage(name).convertToFormat(QImage::Format_RGB32);
    }

    static int CountPixels(const QImage& img, std::uint32_t bgr, QRect area = QRect()) {
        if (area.isNull()) area = img.rect();
        const QRgb want = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == want ? 1 : 0;
        return n;
    }
    // Connected areas of the colour.
    static int CountBlobs(const QImage& img, std::uint32_t bgr) {
        const QRgb want = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        std::vector<char> seen(static_cast<std::size_t>(img.width() * img.height()), 0);
        int blobs = 0;
        std::vector<QPoint> stack;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (seen[static_cast<std::size_t>(y * img.width() + x)] || img.pixel(x, y) != want) continue;
                ++blobs;
                stack.push_back({x, y});
                seen[static_cast<std::size_t>(y * img.width() + x)] = 1;
                while (!stack.empty()) {
                    const QPoint p = stack.back();
                    stack.pop_back();
                    for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint q = p + d;
                        if (!img.rect().contains(q)) continue;
                        char& s = seen[static_cast<std::size_t>(q.y() * img.width() + q.x())];
                        if (s || img.pixel(q) != want) continue;
                        s = 1;
                        stack.push_back(q);
                    }
                }
            }
        return blobs;
    }

    view::ScaleStateBlock scale;
    QTemporaryDir dir;
};

TEST_F(ReportGraphTest, DisplayPointOfAPosition) {
    // Slot 1: two sampling segments, the second two positions a point; its
    // points at 20000 and on lie at 12.5 dB, beyond 35000 at 25 dB.
    model::TraceRecord& r = ws->WaveRec(1);
    r.Sampling.SegmentCount = 2;
    r.Sampling.Segments[0] = {1.0, 0, 19999, 0, 19999};
    r.Sampling.Segments[1] = {2.0, 20000, 35000, 20000, 50000};
    auto& row = ws->Wave(1).Data16;
    for (int i = 20000; i < model::kPointRowLength; ++i) row[static_cast<std::size_t>(i)] = i <= 35000 ? 12500 : 25000;
    ws->WaveRec(2).EndPos = 40000;
    ws->Wave(3).Data16[10000] = 25000;
    struct Case {
        int slot;
        std::int32_t pos;
        std::int16_t result;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {0, -1, 1, 0, 0},         // left of the view
        {0, 50001, 2, 0, 0},      // right of it
        {0, 10000, 0, 100, 25},   // on the trace
        {2, 45000, 0, 450, 200},  // beyond the trace's data: bottom edge
        {1, 10000, 0, 100, 25},   // first segment
        {1, 40000, 0, 400, 75},   // second segment: its own level
        {3, 10000, 0, 100, 0},    // above the view's top
    };
    const auto ctx = Ctx();
    for (const Case& c : cases) {
        std::int32_t x = 0, y = 0;
        EXPECT_EQ(reportrun::GetWaveGraphPoint(ctx, c.slot, c.pos, x, y), c.result) << c.pos;
        if (c.result != 0) continue;
        EXPECT_EQ(x, c.x) << c.slot << " " << c.pos;
        EXPECT_EQ(y, c.y) << c.slot << " " << c.pos;
    }
}

TEST_F(ReportGraphTest, OneTracePictureHasTheGridDotsAndBackground) {
    const QImage img = Picture(Ctx(1));
    // Half a pixel per layout unit.
    ASSERT_EQ(img.size(), QSize(1265, 590));
    EXPECT_EQ(CountBlobs(img, kGrid), 431);
    // Grid box 15, 34 to 1252, 534: grey from 3 before to 4 after it.
    const QRgb grey = qRgb(128, 128, 128);
    EXPECT_EQ(img.pixel(12, 31), grey);
    EXPECT_EQ(img.pixel(1256, 538), grey);
    EXPECT_NE(img.pixel(11, 300), grey);
    EXPECT_NE(img.pixel(1257, 300), grey);
    EXPECT_NE(img.pixel(600, 30), grey);
    EXPECT_NE(img.pixel(600, 539), grey);
    // The trace in its colour across the box.
    EXPECT_GT(CountPixels(img, kWaveA, QRect(15, 34, 1238, 501)), 1000);
}

TEST_F(ReportGraphTest, TraceBelowTheViewStaysInsideTheBox) {
    // A step from 17.5 dB down to 1 dB, below the view's bottom of 5 dB.
    auto& row = ws->Wave(0).Data16;
    std::fill(row.begin() + 25000, row.end(), std::uint16_t{1000});
    scale.DispBottom = 5000;
    const QImage img = Picture(Ctx());
    EXPECT_GT(CountPixels(img, kWaveA, QRect(15, 500, 1238, 35)), 0);
    EXPECT_EQ(CountPixels(img, kWaveA, QRect(0, 535, 1265, 55)), 0);
}

TEST_F(ReportGraphTest, EventCrossesOnlyAfterTheFibreStartAndWhenSwitchedOn) {
    model::TraceRecord& r = ws->WaveRec(0);
    r.ZeroOffset = 10000;
    r.Events[0].Position[0] = 5000;
    r.Events[1].Position[0] = 30000;
    struct Case {
        std::int16_t events;
        std::int16_t marks;
        bool crosses;
    };
    for (const Case c : {Case{1, 1, false}, Case{2, 1, true}, Case{2, 0, false}}) {
        r.EventCount = c.events;
        const int n = CountPixels(Picture(Ctx(2, c.marks)), kMark);
        EXPECT_EQ(n > 0, c.crosses) << c.events << " " << c.marks;
    }
}

TEST_F(ReportGraphTest, OverlayOffsetOfTheSlotDoesNotMoveTheGraph) {
    const QImage plain = Picture(Ctx());
    ws->MeasState[0].VOffset = 5000;
    ws->WaveRec(0).VOffset = 5000;
    EXPECT_EQ(Picture(Ctx()), plain);
}

TEST_F(ReportGraphTest, PairMirrorsTheSecondTraceOnlyWhileTheViewStartsBeforeTheMirrorPoint) {
    ws->BothWaveRec().EndPos = 10000;  // mirror point 10000 (slot 4's zero offset 0)
    const QRect box(2, 56, 1250, 500);
    ws->CurWaveRec().ViewStart = 20000;  // beyond it: B over A's x range
    const int over = CountPixels(Picture(Ctx(), 4), kWaveB, box);
    ws->CurWaveRec().ViewStart = 0;  // mirrored: B's data covers a fifth
    const int mirrored = CountPixels(Picture(Ctx(), 4), kWaveB, box);
    EXPECT_GT(over, 1000);
    EXPECT_LT(mirrored, over / 2);
    EXPECT_GT(mirrored, 0);
}

// The pair's heading: the A-to-B name on the first line keeps its
// underscores, which reach below the line where the B-to-A name's line
// begins. Above the second line's ink the heading is the first line alone.
TEST_F(ReportGraphTest, PairHeadingKeepsTheUnderscoresOfTheFirstName) {
    auto heading = [&](const QString& a, const QString& b) {
        const QString name = dir.filePath(QStringLiteral("h.png"));
        auto ctx = Ctx();
        EXPECT_TRUE(reportrun::MakeWaveMetaFile2(ctx, name, 0, 4, {QStringLiteral("Fiber: "), {}, {}, {}}, {a, b}));
        return QImage(name).convertToFormat(QImage::Format_RGB32);
    };
    auto firstDifferentRow = [](const QImage& x, const QImage& y) {
        for (int r = 0; r < x.height(); ++r)
            for (int c = 0; c < x.width(); ++c)
                if (x.pixel(c, r) != y.pixel(c, r)) return r;
        return x.height();
    };
    const QString a = QStringLiteral("ql_pair_A_to_B_1550.sor");
    const QString b = QStringLiteral("ql_pair_B_to_A_1550.sor");
    const int secondLineInk = firstDifferentRow(heading(QString(), QString()), heading(QString(), b));
    const QImage both = heading(a, b);
    const QImage first = heading(a, QString());
    ASSERT_LT(secondLineInk, both.height());
    EXPECT_EQ(both.copy(0, 0, both.width(), secondLineInk), first.copy(0, 0, first.width(), secondLineInk));
    // The underscores are there to be kept: the first line's ink reaches
    // below the second line's top.
    EXPECT_NE(first.copy(0, secondLineInk - 4, first.width(), 4),
              heading(QString(), QString()).copy(0, secondLineInk - 4, first.width(), 4));
}

TEST_F(ReportGraphTest, SvgPairLoadsWithTheFrameAspectAndAnUnwritablePathLeavesNoFile) {
    auto ctx = Ctx();
    const QString svg = dir.filePath(QStringLiteral("pair.svg"));
    ASSERT_TRUE(reportrun::MakeWaveMetaFile2(ctx, svg, 0, 4, {QStringLiteral("Fiber: "), {}, {}, {}}, {}));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_NEAR(renderer.viewBoxF().width() / renderer.viewBoxF().height(), 2530.0 / 1225.0, 1e-9);

    const QString bad = dir.filePath(QStringLiteral("missing/g.png"));
    EXPECT_FALSE(reportrun::MakeWaveMetaFile(ctx, bad, 0, {}, {}));
    EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(ReportGraphTest, PrintedGraphOnAPainterKeepsItsTransform) {
    QImage img(800, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter dc(&img);
    dc.translate(5, 7);
    const QTransform before = dc.transform();
    reportrun::DrawWaveGraph(Ctx(), dc, 10, 10, 510, 210, 0, 4);
    EXPECT_EQ(dc.transform(), before);
}

// A printer's painter (a PDF engine), recording the strokes drawn in one
// pen colour.
class StrokeCount : public QPaintDevice {
public:
    StrokeCount(QSize size, QColor pen) : engine_(*this), size_(size), pen_(pen) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

    int Paths = 0;          // drawPath calls in the pen colour
    int PathElements = 0;   // their elements
    int Subpaths = 0;       // their subpaths
    int EmptySubpaths = 0;  // subpaths of no length, which a PDF page leaves unpainted
    int PointCalls = 0;     // drawPoints calls in the pen colour
    int Points = 0;         // their points
    int OtherStrokes = 0;   // lines, polylines and shapes in the pen colour

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 1200;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(StrokeCount& out) : QPaintEngine(AllFeatures), out_(out) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return Pdf; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyPen) pen_ = state.pen();
        }
        void drawPath(const QPainterPath& path) override {
            if (!Ours()) return;
            ++out_.Paths;
            out_.PathElements += path.elementCount();
            for (int i = 0; i < path.elementCount();) {
                const QPointF start = path.elementAt(i);
                bool moves = false;
                for (++i; i < path.elementCount() && !path.elementAt(i).isMoveTo(); ++i)
                    moves = moves || QPointF(path.elementAt(i)) != start;
                ++out_.Subpaths;
                if (!moves) ++out_.EmptySubpaths;
            }
        }
        void drawLines(const QLineF*, int count) override { Other(count); }
        void drawLines(const QLine*, int count) override { Other(count); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Other(1); }
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override { Other(1); }
        void drawPoints(const QPointF*, int count) override {
            if (!Ours()) return;
            ++out_.PointCalls;
            out_.Points += count;
        }
        void drawPoints(const QPoint*, int count) override { Other(count); }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    private:
        bool Ours() const { return pen_.style() != Qt::NoPen && pen_.color() == out_.pen_; }
        void Other(int n) {
            if (Ours()) out_.OtherStrokes += n;
        }
        StrokeCount& out_;
        QPen pen_;
    };

    mutable Engine engine_;
    QSize size_;
    QColor pen_;
};

// On a 1,200 dpi page a trace whose level changes at every point is one
// path of a vertical stroke per column a quarter of the pen apart (the pen
// is a display point, 14 device units wide), not a stroke per device unit;
// the grid's 486 dots are the points of one call with a round pen.
TEST_F(ReportGraphTest, PrintedTraceAndGridAreOneStrokeEachOfWhatThePageShows) {
    for (std::size_t i = 0; i < ws->Wave(0).Data16.size(); ++i)
        ws->Wave(0).Data16[i] = static_cast<std::uint16_t>(i % 2 == 0 ? 15000 : 15500);
    auto draw = [&](QColor pen) {
        auto page = std::make_unique<StrokeCount>(QSize(7400, 3200), pen);
        QPainter dc(page.get());
        reportrun::DrawWaveGraph(Ctx(), dc, 100, 100, 7100, 2900, 0, -1);
        return page;
    };
    const auto trace = draw(QColor(0, 0, 255));
    const int columns = 7000 / (14 / 4) + 1;
    EXPECT_EQ(trace->Paths, 1);
    EXPECT_EQ(trace->OtherStrokes, 0);
    EXPECT_GE(trace->PathElements, columns);
    EXPECT_LE(trace->PathElements, 2 * (columns + 2));
    const auto grid = draw(QColor(255, 0, 0));
    EXPECT_EQ(grid->PointCalls, 1);
    EXPECT_EQ(grid->Points, 486);
    EXPECT_EQ(grid->Paths + grid->OtherStrokes, 0);
}

// A flat printed trace is one line across the graph, not a row of strokes of
// no length: a PDF page paints those with nothing, so the trace would show
// as dots or not at all.
TEST_F(ReportGraphTest, PrintedFlatTraceIsOneUnbrokenLine) {
    for (std::uint16_t& level : ws->Wave(0).Data16) level = 15000;
    auto page = std::make_unique<StrokeCount>(QSize(7400, 3200), QColor(0, 0, 255));
    {
        QPainter dc(page.get());
        reportrun::DrawWaveGraph(Ctx(), dc, 100, 100, 7100, 2900, 0, -1);
    }
    EXPECT_EQ(page->Paths, 1);
    EXPECT_EQ(page->Subpaths, 1);
    EXPECT_EQ(page->EmptySubpaths, 0);
}

// --- Placement and captions ---

// Scale errors counted, or thrown to leave the drawing half way.
struct CountedScaleErrors : view::ScaleErrorReport {
    void ScaleError() override { ++Count; }
    int Count = 0;
};
struct ThrowingScaleErrors : view::ScaleErrorReport {
    void ScaleError() override { throw std::runtime_error("scale"); }
};

class ReportGraphPlaceTest : public ReportGraphTest {
protected:
    ReportGraphPlaceTest() : graphs(*state, *page, settings, [this] { return windowScales; }) {
        for (int s = 0; s < 8; ++s) {
            model::TraceRecord& r = ws->WaveRec(s);
            r.ViewStart = 0;
            r.VOffset = 0;
        }
        state->ReportFiberName.assign(8, QStringLiteral("Fibre-01"));
    }
    // The texts printed from the n-th recorded call on.
    QStringList TextsFrom(std::size_t first) const {
        QStringList out;
        for (std::size_t i = first; i < rec->Calls.size(); ++i)
            if (rec->Calls[i].What == QLatin1String("Text") && !rec->Calls[i].Text.trimmed().isEmpty())
                out << rec->Calls[i].Text;
        return out;
    }
    // The window's view scales, which each graph starts from as a copy.
    view::ViewScales windowScales;
    reportrun::ReportGraphs graphs;
};

TEST_F(ReportGraphPlaceTest, WavelengthAndDirectionChooseTheSlotsAndFileNamesTheRunningNumber) {
    const std::size_t start = rec->Calls.size();
    graphs.PrintReportWave(1, false, 1, 2);
    EXPECT_TRUE(TextsFrom(start).join(QLatin1Char('|')).contains(QStringLiteral("s4.sor")));
    const std::size_t pairStart = rec->Calls.size();
    graphs.PrintReportWave(3, true, 1, 1);
    const QString pair = TextsFrom(pairStart).join(QLatin1Char('|'));
    EXPECT_TRUE(pair.contains(QStringLiteral("s2.sor")));
    EXPECT_TRUE(pair.contains(QStringLiteral("s6.sor")));

    EXPECT_EQ(reportrun::ReportWaveFileName(QStringLiteral("work"), 2, 7),
              QStringLiteral("work/TmpMetaFile_2_0007.png"));
    EXPECT_EQ(reportrun::ReportWaveFileName(QStringLiteral("work/"), 1, 12345),
              QStringLiteral("work/TmpMetaFile_1_12345.png"));
    EXPECT_EQ(graphs.MakeReportWaveMetaFile(dir.path(), 1, true, 7, 1), -1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("TmpMetaFile_1_0007.png"))));
    EXPECT_EQ(graphs.MakeReportWaveMetaFile(dir.filePath(QStringLiteral("missing")), 1, false, 8, 1), 0);
}

TEST_F(ReportGraphPlaceTest, CaptionValues) {
    model::TraceRecord& r = ws->WaveRec(0);
    r.HasWaveData = 0;
    r.PulseWidthMode = 0;
    r.AcqRangeMode = 0;
    r.ZeroOffset = 20000;            // the view starts before the fibre start
    ws->SelState.CurWave[0] = 1000;  // as while a report job runs
    state->ReportFiberName[0] = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    reportrun::WaveCaptionLines lines;
    reportrun::WaveCaptionNames names;
    graphs.GetReportWaveCaption(0, lines, names, true);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("ABCDEFGHIJKLMNOPQRST "))) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QLatin1Char('U')));
    EXPECT_EQ(names[0], QStringLiteral("s0.sor"));
    EXPECT_EQ(names[1], QStringLiteral("s4.sor"));
    const reportrun::ReportWaveCaptionData d = graphs.GetReportWaveCaptionData(0, false);
    EXPECT_EQ(d.PulseWidthText, QStringLiteral("*****"));
    EXPECT_TRUE(d.RangeText.endsWith(QStringLiteral("(A)"))) << d.RangeText.toStdString();
    EXPECT_EQ(d.IorText, QStringLiteral("1.468200"));
    EXPECT_TRUE(d.HShiftText.startsWith(QStringLiteral("-0"))) << d.HShiftText.toStdString();
    EXPECT_TRUE(d.FileNameB.isEmpty());
    EXPECT_TRUE(lines[3].contains(QStringLiteral("*****")));
}

// A trace read from a file may store a scale between two steps; its graph
// is drawn at the nearest step, and the caption names that step. Working out
// the step leaves the window's view, the slot and any message alone.
TEST_F(ReportGraphPlaceTest, CaptionNamesTheScaleTheGraphIsDrawnWith) {
    model::TraceRecord& r = ws->WaveRec(0);
    const QString step = graphs.FormatWaveHScaleText(0);  // 5000, a step of the table
    r.HScale = 7000;                                      // nearer to 5000 than to 10000
    r.VScale = 4000;                                      // drawn at 5 dB/div
    CountedScaleErrors scaleErrors;
    windowScales.ScaleErrors = &scaleErrors;
    ws->CurWaveRec().HScale = 123;
    r.DispOn = 0;

    EXPECT_EQ(graphs.FormatWaveHScaleText(0), step);
    EXPECT_EQ(graphs.FormatWaveVScaleText(0), QStringLiteral("5.00dB/div"));
    r.VScale = 20000;  // no step holds it: the fit keeps the stored scale, silently here
    EXPECT_EQ(graphs.FormatWaveVScaleText(0), QStringLiteral("20.00dB/div"));
    EXPECT_EQ(scaleErrors.Count, 0);
    EXPECT_EQ(ws->CurWaveRec().HScale, 123);
    EXPECT_EQ(r.DispOn, 0);
    EXPECT_EQ(r.HScale, 7000);
}

TEST_F(ReportGraphPlaceTest, CaptionFontFallsToFourPointsWhenNothingFits) {
    page->ReportRightEdge = page->ReportLeftMargin + 100;
    graphs.FitReportWaveCaptionFont(0, false, 0);
    EXPECT_DOUBLE_EQ(prn->FontSize(), 4.0);
}

TEST_F(ReportGraphPlaceTest, CellsFillRowsOfTwoAndStayOnThePage) {
    struct Case {
        std::int32_t index;
        int graphs;
        int columns;
        int rows;
    };
    for (const Case c : {Case{3, 4, 2, 2}, Case{5, 8, 2, 4}, Case{2, 3, 1, 3}}) {
        page->GraphCellX = page->ReportLeftMargin;
        page->GraphCellY = page->ReportTopMargin;
        std::vector<QPoint> cells;
        for (int i = 0; i < c.graphs; ++i) {
            cells.emplace_back(page->GraphCellX, page->GraphCellY);
            graphs.PrintReportWave(1, false, c.index, 1);
            // The range line, the cell's last text, ends above the footer.
            ASSERT_EQ(rec->Calls.back().What, QStringLiteral("Text"));
            EXPECT_LE(rec->Calls.back().Y + page->TextHeight(QStringLiteral("M")), page->ReportBottomLimit);
        }
        for (int i = 0; i < c.graphs; ++i) {
            EXPECT_EQ(cells[static_cast<std::size_t>(i)].x() == page->ReportLeftMargin, i % c.columns == 0)
                << c.index << " " << i;
            const auto at = [&](int k) { return cells[static_cast<std::size_t>(k)]; };
            if (i % c.columns != 0) {
                EXPECT_EQ(at(i).y(), at(i - 1).y());
            }
            if (i >= c.columns) {
                EXPECT_GT(at(i).y(), at(i - c.columns).y());
            }
        }
    }
}

TEST_F(ReportGraphPlaceTest, OneAndTwoGraphsPerPageShareTheirBox) {
    std::vector<QStringList> texts;
    std::vector<std::pair<double, double>> firstText;
    for (std::int32_t index : {0, 1}) {
        page->GraphCellX = page->ReportLeftMargin;
        page->GraphCellY = page->ReportTopMargin;
        const std::size_t start = rec->Calls.size();
        graphs.PrintReportWave(1, false, index, 1);
        texts.push_back(TextsFrom(start));
        for (std::size_t i = start; i < rec->Calls.size(); ++i)
            if (rec->Calls[i].What == QLatin1String("Text") && !rec->Calls[i].Text.trimmed().isEmpty()) {
                firstText.emplace_back(rec->Calls[i].X, rec->Calls[i].Y);
                break;
            }
    }
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(firstText[0], firstText[1]);
}

// The 12 km both-ends pair: files that keep no view of their own are drawn
// over their whole data, the far end included, in every display mode.
TEST_F(ReportGraphPlaceTest, APairReadFromFilesShowsItsFarEnd) {
    tracestore::d_ini_commem();
    model::RegisterDisplaySlots(*ws);
    auto read = [&](int slot, const char* name) {
        model::TraceRecord& r = ws->WaveRec(slot);
        model::StrToByte(QStringLiteral(QL_SAMPLES_DIR "/"), r.FileDir);
        model::StrToByte(QString::fromLatin1(name), r.FileName);
        return tracefile::DataFileRead(r) == 0;
    };
    ASSERT_TRUE(read(0, "ql__pair_A_to_B_1550.sor"));
    ASSERT_TRUE(read(4, "ql__pair_B_to_A_1550.sor"));
    for (std::int16_t mode : {model::ModeNormal, model::ModeBothEnds}) {
        ws->SelState.DispMode[0] = mode;
        for (int slot : {0, 4}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " slot " << slot);
            const model::TraceRecord& stored = ws->WaveRec(slot);
            ASSERT_NE(stored.FiberEndPos, model::kNoValue);
            const model::TraceRecord drawn = graphs.DrawnRecord(slot);
            // To the end of the data, or of the acquisition range where the
            // coarsest step of the both-ends tables (a tenth of the range,
            // rounded) ends there.
            const std::int64_t right = drawn.ViewStart + 10LL * drawn.HScale;
            EXPECT_LE(drawn.ViewStart, stored.StartPos);
            EXPECT_GE(right, std::min(stored.EndPos, stored.AcqRange - 5)) << drawn.HScale;
            EXPECT_GT(right, stored.FiberEndPos + stored.AcqRange / 20) << "the far end with a margin";
        }
    }
}

TEST_F(ReportGraphPlaceTest, ViewStateIsPutBackAfterEachGraphAlsoWhenItFails) {
    ws->SelState.CurWave = {1000, 0};
    ws->CurWaveRec().ViewStart = 4321;
    const model::TraceRecord recBefore = ws->CurWaveRec();
    auto same = [&] {
        EXPECT_EQ(std::memcmp(&ws->CurWaveRec(), &recBefore, sizeof recBefore), 0);
        EXPECT_EQ(ws->SelState.CurWave[0], 1000);
    };
    graphs.PrintReportWave(2, true, 0, 1);
    same();
    EXPECT_EQ(graphs.MakeReportWaveMetaFile(dir.path(), 2, true, 1, 1), -1);
    same();
    // A stored V scale coarser than every step: the scale error throws.
    ws->WaveRec(1).VScale = 2000000000;
    ThrowingScaleErrors throwing;
    windowScales.ScaleErrors = &throwing;
    EXPECT_THROW(graphs.PrintReportWave(2, true, 0, 1), std::runtime_error);
    same();
}

}  // namespace
