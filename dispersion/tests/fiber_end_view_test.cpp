// The fibre-end view of a four-member set driven through the dispersion link:
// the member panel, the fibre-end markers over a waveform view of our own
// (drawn through the view's roles over it), the row choice, the invalid
// boxes and the file name labels, with a recording stand-ins in place of the
// main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "dispersion/core/fiber_end_rules.h"
#include "dispersion/dispersion_panels.h"
#include "dispersion/tests/recording_window.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/msg_box.h"
#include "dispersion/tests/panel_window.h"
#include "testsupport/bare_trace_roles.h"
#include "testsupport/qt_app.h"
#include "view/core/view_scale.h"
#include "view/wave_view.h"

namespace {

using mainwindow::MenuArray;

// The window's full refresh fills the panel again, as the main window's does.
struct Display : testsupport::RecordingTraceDisplay {
    using RecordingTraceDisplay::RecordingTraceDisplay;
    // Empty until the end of SetUp, hence the test before the call. The base class records the
    // call first, so the tests can count WaveDisplay whether or not the hook is set.
    std::function<void()> OnWaveDisplay;
    void WaveDisplay() override {
        RecordingTraceDisplay::WaveDisplay();
        if (OnWaveDisplay) OnWaveDisplay();
    }
};

// Colours are stored with red in the lowest byte and blue in the highest, the reverse of Qt's
// order, so comparisons with pixels or palettes go through ColorFromBgr.
constexpr std::uint32_t kSelectedMarkerColour = 0x0000FF;  // red
constexpr std::uint32_t kGlyphColour = 0x00FF00;           // green

// Four members lie in the slots of ws, and the current one also has a working copy, which the view
// edits. Most checks turn on which of the two is read or written. The waveform view is assembled
// here from plain widgets with round scales, so expected pixels can be worked out by hand.
class FiberEndViewTest : public ::testing::Test, public testing_dispersion::PanelWindow {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ws.LangOffset = 20000;
        ws.Units.DistUnit = 0;
        model::SetUnitFormat(ws);
        ws.Colors.MarkerLineColor[0] = kSelectedMarkerColour;
        ws.Colors.EventMarkColor = kGlyphColour;
        const std::int32_t waves[] = {1310, 1383, 1550, 1625};
        for (int k = 0; k < 4; ++k) {
            model::TraceRecord& r = ws.WaveRec(k);
            r.Wavelength = waves[k];
            // The index counts millionths, so slot 2 reads 1.468202. Like the scales and view
            // starts below, it differs from slot to slot, so a value taken from the wrong member
            // shows up.
            r.IOR = 1468200 + k;
            r.ZeroOffset = 1000;
            r.Markers[0] = 20000 + 2000 * k;
            r.HasWaveData = 1;
            r.DispOn = 1;
            r.StartPos = 0;
            r.EndPos = 40000;
            // 4001 points at a spacing of 10 run from 0 to 40000, the same range as StartPos and
            // EndPos.
            r.PointCount = 4001;
            r.Sampling.SegmentCount = 1;
            r.Sampling.Segments[0] = {10.0, 0, 4000, 0, 40000};
            r.HScale = 100 + k;
            r.ViewStart = 10 * k;
            // A flat trace puts the level at one known row: (25000 - 15000) / 100 = 100 with the
            // scales set below.
            ws.Wave(k).Data16.fill(15000);
            // A value other than zero counts as loaded; a test drops a member from the set by
            // writing 0.
            ws.MeasState[static_cast<std::size_t>(k)].Loaded = -1;
        }
        std::strncpy(ws.WaveRec(0).FileName, "ql__dispersion.cdm", sizeof ws.WaveRec(0).FileName);
        ws.SelState.WaveCount = 4;
        ws.SelState.DispMode[1] = 1;
        ws.SelState.CurWave[0] = 0;
        ws.SelState.MeasStateNo = 0;
        // The working copy is a separate record, so it is taken after slot 0 is complete, file
        // name included. Later changes to one do not appear in the other until the code under test
        // carries them over.
        ws.CurWaveRec() = ws.WaveRec(0);
        ws.Cur().Data16 = ws.Wave(0).Data16;

        // A view of positions 10000..35000 over levels 5 to 25 dB.
        view::ScaleStateBlock& s = waveView.Scales.ScaleState;
        s.DispLeft = 10000;
        s.DispRight = 35000;
        // One pixel covers 50 positions and 100 level steps. The view is therefore 25000 / 50 =
        // 500 pixels wide and 20000 / 100 = 200 high, which the 501 by 201 widget below holds with
        // both end pixels.
        s.DotDist = 50;
        s.DistFullScale = 250000;
        s.DispBottom = 5000;
        s.DispTop = 25000;
        s.LevelSnap = 100;
        ws.CurWaveRec().ViewStart = 10000;

        Place(link);
        link.SetCaptions();

        // The window owns this widget and the strip, and the wave widget owns the marker lines, so
        // the plain pointers kept in the fixture need no delete.
        wave = new QWidget(window.get());
        wave->setGeometry(0, 0, 501, 201);
        strip = new QWidget(window.get());
        strip->setGeometry(0, 205, 501, 15);
        for (int i = 0; i < 6; ++i) {
            lines[static_cast<std::size_t>(i)] = new QFrame(wave);
            // The lines start hidden, so one that is seen later was shown by the marker drawing.
            lines[static_cast<std::size_t>(i)]->hide();
        }
        view::WaveSurfaces surfaces;
        surfaces.StripPic = &stripPic;
        surfaces.Wave = wave;
        surfaces.Strip = strip;
        std::copy(lines.begin(), lines.end(), surfaces.MarkerLine.begin());
        viewRoles = std::make_unique<testsupport::BareTraceRoles>(ws, waveView, nullptr, surfaces);
        // The overlay keeps a plain pointer into viewRoles. That member is declared above link, so
        // it is destroyed after link and the pointer holds while link exists.
        roles.Host.Overlay.Canvas = &viewRoles->Roles;
        waveView.Wave2.BackColor = Qt::white;
        waveView.Wave2.Cls();
        stripPic.BackColor = Qt::white;
        // Set last, so that nothing in the setup itself can set off a refill of the panel.
        display.OnWaveDisplay = [this] { link.DispFiberEnd(1); };
    }

    template <typename T = QWidget>
    T* Find(const QString& name) {
        return window->findChild<T*>(name);
    }
    QString Text(const char* name, int i) { return Find<QLabel>(QStringLiteral("%1(%2)").arg(name).arg(i))->text(); }
    QRadioButton* Opt(int i) { return Find<QRadioButton>(QStringLiteral("OptWaveLength(%1)").arg(i)); }
    QCheckBox* Box(int i) { return Find<QCheckBox>(QStringLiteral("ChkInvalid(%1)").arg(i)); }
    // Sends the release without a press before it, which is enough for the labels because they act
    // on the release.
    void Click(QWidget* w) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    // Sends the double click alone. In real use a release follows it, so tests that care about
    // that release add a Click.
    void DoubleClick(QWidget* w) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
    }
    // Whether the strip shows pixels of a colour in the columns x .. x + 7.
    bool StripHas(int x, QRgb colour) {
        // Pixels outside the picture are skipped, so a range that runs over the right edge is
        // allowed. One exact match of the colour is enough.
        for (int px = x; px < x + 8; ++px)
            for (int py = 0; py < stripPic.Height(); ++py)
                if (stripPic.Image.valid(px, py) && stripPic.Image.pixel(px, py) == colour) return true;
        return false;
    }
    // Whether Wave shows the glyph colour around a pixel.
    bool GlyphAt(int x, int y) {
        const QRgb c = platform::ColorFromBgr(kGlyphColour).rgb();
        // The search covers a square of 13 by 13 pixels, so the glyph's exact shape does not
        // matter but its place does.
        for (int px = x - 6; px <= x + 6; ++px)
            for (int py = y - 6; py <= y + 6; ++py)
                if (waveView.Wave.Image.valid(px, py) && waveView.Wave.Image.pixel(px, py) == c) return true;
        return false;
    }
    QFrame* Line(int k) { return lines[static_cast<std::size_t>(k)]; }

    model::Workspace ws;
    testing_dispersion::RecordingWindow roles;
    // It writes into the call list of roles, so display calls and main window calls can be counted
    // in one place. That list must exist first, which the order of these members provides.
    Display display{roles.Calls};
    view::WaveView waveView;
    view::Picture stripPic;
    QWidget* wave = nullptr;
    QWidget* strip = nullptr;
    std::array<QFrame*, 6> lines{};
    std::unique_ptr<testsupport::BareTraceRoles> viewRoles;
    // Built from its separate parts instead of through roles.Panels, so that the Display above,
    // with its refill, takes the display's place.
    dispersion::DispersionPanels link{ws, roles.Ini, display, roles.Dialogs, roles.Layout, roles.Host, roles.Picture};
};

TEST_F(FiberEndViewTest, PanelListsTheMembersAndTheCurrentRowFromTheWorkingCopy) {
    // Member 1 has no points; so has member 0, the current one, whose row
    // shows the working copy's fibre end all the same.
    ws.WaveRec(1).HasWaveData = 0;
    ws.WaveRec(0).HasWaveData = 0;
    // The slot still says 20000, so a row showing 25000 can have taken it from the working copy
    // alone.
    ws.CurWaveRec().Markers[0] = 25000;
    // With 1 all rows are filled again; with 0, further down, just the current row is.
    link.DispFiberEnd(1);
    const char* captions[] = {"1310nm", "1383nm", "1550nm", "1625nm"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Opt(i)->text(), QString::fromLatin1(captions[i]));
        EXPECT_TRUE(Opt(i)->isEnabled());
        EXPECT_EQ(Text("LblFiberUnit", i), QStringLiteral("km"));
    }
    EXPECT_EQ(Text("LblIOR", 2), QStringLiteral("1.468202"));
    EXPECT_EQ(Text("LblFiberEnd", 1), QStringLiteral("****"));
    EXPECT_EQ(Text("LblFiberEnd", 0), dispersion::FiberEndText(ws.Units, 25000, 1000, 1468200));
    // Slot 3 holds 20000 + 2000 * 3 = 26000 and the index 1468203.
    EXPECT_EQ(Text("LblFiberEnd", 3), dispersion::FiberEndText(ws.Units, 26000, 1000, 1468203));
    EXPECT_TRUE(Opt(0)->isChecked());
    EXPECT_EQ(Find<QLabel>("LblWdmFileName")->text(), QStringLiteral("ql__dispersion.cdm"));
    EXPECT_TRUE(roles.Calls.contains(QStringLiteral("SetWavePointerUpArrow")));

    // Only the current row follows a moved fibre end.
    ws.CurWaveRec().Markers[0] = 30000;
    // A change that must not show: the row of member 3 is expected to keep its text for 26000
    // after the call with 0.
    ws.WaveRec(3).Markers[0] = 12000;
    link.DispFiberEnd(0);
    EXPECT_EQ(Text("LblFiberEnd", 0), dispersion::FiberEndText(ws.Units, 30000, 1000, 1468200));
    EXPECT_EQ(Text("LblFiberEnd", 3), dispersion::FiberEndText(ws.Units, 26000, 1000, 1468203));
    EXPECT_EQ(ws.WaveRec(0).Markers[0], 30000) << "the drawing stores it in the slot";
    EXPECT_EQ(roles.Host.Cursor, 30000);

    // Fewer members leave the last rows empty and disabled.
    ws.MeasState[3].Loaded = 0;
    link.DispFiberEnd(1);
    EXPECT_EQ(Opt(3)->text(), QStringLiteral("----"));
    EXPECT_FALSE(Opt(3)->isEnabled());
    EXPECT_EQ(Text("LblFiberEnd", 3), QStringLiteral("----"));
    EXPECT_EQ(Text("LblFiberUnit", 3), QString());
}

TEST_F(FiberEndViewTest, MarkersFollowTheCursorModeAndTheInvalidMembers) {
    // Fibre ends at positions 20000, 22000, 24000, 26000: pixels 200, 240,
    // 280, 320; the flat traces at 15 dB lie on row 100.
    roles.Host.Overlay.CursorMode = 0;
    // Filling the panel draws the markers as well, so no separate call is needed here. In cursor
    // mode 0 the current member alone gets a line.
    link.DispFiberEnd(1);
    EXPECT_FALSE(Line(0)->isHidden());
    // A marker's column is its distance from the left edge over 50: (20000 - 10000) / 50 = 200.
    // The line's height of 202 is one more than that of the widget.
    EXPECT_EQ(Line(0)->geometry(), QRect(200, 0, 1, 202)) << "the current member over the whole height";
    EXPECT_EQ(Line(0)->palette().color(QPalette::Window), platform::ColorFromBgr(kSelectedMarkerColour));
    for (int k = 1; k < 4; ++k) EXPECT_TRUE(Line(k)->isHidden()) << k;

    roles.Host.Overlay.CursorMode = 1;
    ws.WaveRec(2).DispOn = 0;
    link.DrawFiberEndMarkers();
    EXPECT_FALSE(Line(1)->isHidden());
    // (22000 - 10000) / 50 = 240. The line starts at the trace's row, 100, and with a height of
    // 102 ends at 202, as the current member's line does.
    EXPECT_EQ(Line(1)->geometry(), QRect(240, 100, 1, 102)) << "from the trace level down";
    EXPECT_EQ(Line(1)->palette().color(QPalette::Window), platform::ColorFromBgr(0xFF0000));
    EXPECT_FALSE(Line(3)->isHidden());
    EXPECT_TRUE(Line(2)->isHidden()) << "invalid";
    EXPECT_TRUE(GlyphAt(240, 100));
    EXPECT_FALSE(GlyphAt(280, 100)) << "no glyph for an invalid member";
    const QRgb black = QColor(Qt::black).rgb(), grey = platform::ColorFromBgr(0x808080).rgb();
    // The number stands to the right of its marker's column, so the search starts four pixels
    // further on: 240 + 4, and 280 + 4 for the invalid member, whose number remains but turns
    // grey.
    EXPECT_TRUE(StripHas(244, black));
    EXPECT_TRUE(StripHas(284, grey));
    EXPECT_FALSE(StripHas(284, black));

    // Left and right of the view: the number at the strip's left edge or
    // 16 pixels before its right edge, no line.
    ws.WaveRec(1).Markers[0] = 5000;
    ws.WaveRec(3).Markers[0] = 39000;
    link.DrawFiberEndMarkers();
    EXPECT_TRUE(Line(1)->isHidden());
    EXPECT_TRUE(Line(3)->isHidden());
    EXPECT_TRUE(StripHas(4, black));
    EXPECT_TRUE(StripHas(501 - 16 + 4, black));
    // The number drawn at the old place is gone, so the strip must be cleared before it is drawn
    // again.
    EXPECT_FALSE(StripHas(244, black));
}

TEST_F(FiberEndViewTest, ChoosingARowStoresTheWorkingCopyAndSharesItsView) {
    link.DispFiberEnd(1);
    // Work done on member 0 in the working copy.
    ws.CurWaveRec().Markers[0] = 21000;
    ws.CurWaveRec().HScale = 555;
    ws.CurWaveRec().VScale = 666;
    ws.CurWaveRec().ViewStart = 12000;
    ws.CurWaveRec().VOffset = 777;
    ws.Cur().Data16[7] = 1234;
    roles.Calls.clear();

    // A click on a row's label chooses the row just as its button does.
    Click(Find(QStringLiteral("LblIOR(2)")));
    EXPECT_EQ(ws.WaveRec(0).Markers[0], 21000);
    EXPECT_EQ(ws.Wave(0).Data16[7], 1234);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The slots held 100 to 103 before, so 555 in all four shows that the view was carried to
        // the whole set and not just to the chosen member.
        EXPECT_EQ(ws.WaveRec(k).HScale, 555);
        EXPECT_EQ(ws.WaveRec(k).VScale, 666);
        EXPECT_EQ(ws.WaveRec(k).ViewStart, 12000);
        EXPECT_EQ(ws.WaveRec(k).VOffset, 777);
    }
    EXPECT_EQ(ws.SelState.CurWave[0], 2);
    EXPECT_EQ(ws.SelState.MeasStateNo, 2);
    // The working copy now comes from slot 2, while the loop above shows that the shared view was
    // kept.
    EXPECT_EQ(ws.CurWaveRec().Wavelength, 1550);
    EXPECT_EQ(roles.Calls.count(QStringLiteral("WaveDisplay")), 1);
    EXPECT_TRUE(Opt(2)->isChecked());
    auto* bar = Find<QFrame>("LineWLcolor");
    // The coloured bar marks the highlighted row and sits three pixels above its button. The last
    // check uses it to tell a moved highlight from a changed member.
    EXPECT_EQ(bar->y(), Opt(2)->y() - 3);

    // The current row again: only the highlight.
    roles.Calls.clear();
    Opt(2)->click();
    EXPECT_EQ(roles.Calls.count(QStringLiteral("WaveDisplay")), 0);

    // While the window loads, a click only moves the highlight.
    roles.Host.Busy = true;
    Click(Find(QStringLiteral("LblFiberEnd(1)")));
    EXPECT_EQ(bar->y(), Opt(1)->y() - 3);
    // The highlight is on row 1 by now, but member 2 stays current: while Busy is set the two may
    // differ.
    EXPECT_EQ(ws.SelState.CurWave[0], 2);
    EXPECT_EQ(roles.Calls.count(QStringLiteral("WaveDisplay")), 0);
}

TEST_F(FiberEndViewTest, InvalidBoxesSetTheGraphCommandsAndTheRecords) {
    link.DispFiberEnd(1);
    // The three graph commands can be reached by button, by menu and by popup, and the three must
    // agree, so one helper checks them together.
    auto commandsOn = [this](bool on) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Find(QStringLiteral("CmdCD(%1)").arg(k))->isEnabled(), on);
            EXPECT_EQ(roles.Layout.MenuItemEnabled(MenuArray::Meas, 17 + k), on);
            EXPECT_EQ(roles.Layout.IsMenuItemVisible(MenuArray::WavePopup, 2 + k), on);
        }
    };
    // A checked box means invalid. The commands need at least two valid members: after boxes 1 and
    // 2, members 0 and 3 remain and they stay on; after box 0 just member 3 is left and they go
    // off; clearing box 2 brings them back.
    Box(1)->click();
    Box(2)->click();
    commandsOn(true);
    EXPECT_EQ(ws.WaveRec(2).DispOn, 0);
    EXPECT_FALSE(Find(QStringLiteral("LblIOR(2)"))->isEnabled());
    EXPECT_EQ(roles.Calls.count(QStringLiteral("MarkOverlayStale")), 2) << "each change redraws";
    Box(0)->click();
    commandsOn(false);
    EXPECT_EQ(ws.CurWaveRec().DispOn, 0) << "the current member's working copy follows";
    Box(2)->click();
    commandsOn(true);
    EXPECT_EQ(ws.WaveRec(2).DispOn, 1);

    // A member without points cannot be made valid.
    ws.WaveRec(3).HasWaveData = 0;
    // The box is checked first, so the click tries to clear it. With no points in the record the
    // box has to return to checked and DispOn has to stay 0.
    Box(3)->setChecked(true);
    Box(3)->click();
    EXPECT_TRUE(Box(3)->isChecked());
    EXPECT_EQ(ws.WaveRec(3).DispOn, 0);

    // The layout sets the boxes from the records under the automatic
    // setting: records and commands follow, nothing is redrawn.
    for (int k = 0; k < 4; ++k) ws.WaveRec(k).DispOn = 1;
    // Member 3 gets its points back and is the one valid member left, too few for the commands.
    ws.WaveRec(3).HasWaveData = 1;
    ws.WaveRec(0).DispOn = 0;
    ws.WaveRec(1).DispOn = 0;
    ws.WaveRec(2).DispOn = 0;
    roles.Calls.clear();
    link.SetFiberEndViewLayout();
    // Box 2 was clear and box 3 checked before the call, so both really change, and the missing
    // redraw below is not due to boxes that stayed as they were.
    EXPECT_TRUE(Box(2)->isChecked());
    EXPECT_FALSE(Box(3)->isChecked());
    commandsOn(false);
    EXPECT_EQ(ws.CurWaveRec().DispOn, 0);
    EXPECT_EQ(roles.Calls.count(QStringLiteral("MarkOverlayStale")), 0);
    // The automatic setting must be off again afterwards, or later clicks by the user would be
    // taken for the layout's own changes.
    EXPECT_FALSE(roles.Host.AutoSetting);
}

// The members' fibre ends against the set's: a member whose marker stands
// on an event far before the fibre's end is named; the spread the
// wavelengths' delays give, an invalid member and a member without points
// are not.
TEST_F(FiberEndViewTest, AWarningNamesTheMembersWhoseFibreEndsStandApart) {
    // Created before the first warning, so that it takes the message boxes and keeps their texts
    // for the checks.
    platform::MsgBoxScript boxes;
    // The current member's marker is read from the working copy, so the first value goes there as
    // well as into slot 0.
    const auto place = [&](std::array<std::int32_t, 4> ends) {
        for (int k = 0; k < 4; ++k) ws.WaveRec(k).Markers[0] = ends[static_cast<std::size_t>(k)];
        ws.CurWaveRec().Markers[0] = ends[0];
    };
    place({30000, 30020, 30045, 30060});  // 0.2 % apart: what dispersion gives
    EXPECT_EQ(dispersion::FiberEndsApart(ws), (std::array<bool, 4>{}));
    link.WarnFiberEndsApart();
    EXPECT_TRUE(boxes.Shown().empty());

    place({11000, 30020, 30045, 30060});  // the first member's marker on an event
    EXPECT_EQ(dispersion::FiberEndsApart(ws), (std::array<bool, 4>{true, false, false, false}));
    link.WarnFiberEndsApart();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const QStringList lines = boxes.Shown()[0].Text.split(QStringLiteral("\r\n"));
    // One heading and four member lines: the message lists the whole set and marks the members
    // that stand apart at the end of their lines.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Fiber End:"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("1310nm")) && lines[1].endsWith(QStringLiteral("Invalid")))
        << qPrintable(lines[1]);
    // The text is trimmed so that blanks around the formatted number do not decide the match.
    EXPECT_TRUE(lines[1].contains(dispersion::FiberEndText(ws.Units, 11000, 1000, 1468200).trimmed()));
    for (int k = 2; k < 5; ++k) EXPECT_FALSE(lines[k].endsWith(QStringLiteral("Invalid"))) << k;

    // The working copy's marker counts for the current member.
    ws.CurWaveRec().Markers[0] = 30000;
    EXPECT_EQ(dispersion::FiberEndsApart(ws), (std::array<bool, 4>{}));
    ws.CurWaveRec().Markers[0] = 11000;
    // Unlike the marker, validity is taken from the slot: the working copy's DispOn is still 1
    // here, and the member is left out all the same.
    ws.WaveRec(0).DispOn = 0;
    EXPECT_EQ(dispersion::FiberEndsApart(ws), (std::array<bool, 4>{}));
    // Made valid again, so that the missing points alone can explain the next result.
    ws.WaveRec(0).DispOn = 1;
    ws.WaveRec(0).HasWaveData = 0;
    EXPECT_EQ(dispersion::FiberEndsApart(ws), (std::array<bool, 4>{}));
}

TEST_F(FiberEndViewTest, FileNameLabelsOpenFilesByTheShortcutSetting) {
    for (const char* name : {"LblCDfilename", "LblWdmFileName"}) {
        SCOPED_TRACE(name);
        QWidget* label = Find(QString::fromLatin1(name));
        // With 0 a file opens on the double click, with -1 further down on the single click.
        roles.Host.ShortCutAction = 0;
        roles.Calls.clear();
        Click(label);
        EXPECT_EQ(roles.Calls.count(QStringLiteral("Menu_Open")), 0);
        DoubleClick(label);
        Click(label);  // the release that ends the double click
        // The count stays at one although a release followed the double click, so that release
        // must not open the file a second time.
        EXPECT_EQ(roles.Calls.count(QStringLiteral("Menu_Open")), 1);

        roles.Host.ShortCutAction = -1;
        roles.Calls.clear();
        Click(label);
        EXPECT_EQ(roles.Calls.count(QStringLiteral("Menu_Open")), 1);
        DoubleClick(label);
        Click(label);
        // The single click already opened the file. Neither the double click nor its release adds
        // another call, even though a release alone would open it under this setting.
        EXPECT_EQ(roles.Calls.count(QStringLiteral("Menu_Open")), 1);
    }
}

}  // namespace
