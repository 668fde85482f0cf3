// The dispersion sample's four-wavelength ".dat" group against its set file
// in the assembled program: opened through File > Open, browsed or typed, it
// forms the same set with the same fibre ends and fit; opened on its own into
// one slot it is drawn whole; and a graph of large negative values keeps the
// sign of its axis labels.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstring>
#include <functional>

#include "app/tests/program_fixture.h"
#include "dispersion/core/fiber_end_rules.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracefile/tracefile.h"
#include "model/text_fields.h"
#include "slots/slot_ops.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "ui/label_fit.h"
#include "view/core/view_scale.h"
#include "view/wave_view.h"
#include "testsupport/trace_view_probe.h"

namespace {

constexpr const char* kGroup = "ql__dispersion_four.dat";

class DispersionGroupFileTest : public testing_app::ProgramTest {
protected:
    QString SamplePath(const char* name) const {
        return QString::fromStdString((testsupport::SamplesDir() / name).string());
    }
    template <typename T = QWidget>
    T* Control(const QString& name) {
        return form->findChild<T*>(name);
    }
    // File > Open with the dialog's slots emptied and then filled by `fill`.
    void OpenThroughDialog(const std::function<void(tracedialogs::OpenFileDialog&)>& fill) {
        tracedialogs::SetDialogRunner([&](QDialog& d) {
            auto& open = dynamic_cast<tracedialogs::OpenFileDialog&>(d);
            for (int i = 0; i < 8; ++i) open.FileName[i]->clear();
            fill(open);
            open.CmdOK->click();
            return open.result();
        });
        form->Opening().Menu_Open();
        tracedialogs::SetDialogRunner({});
    }
    // The group's name typed into the first slot, as a user types it.
    void TypeGroupIntoFirstSlot(tracedialogs::OpenFileDialog& d) {
        const QFileInfo file(SamplePath(kGroup));
        d.Folder[0]->setText(file.path() + QLatin1Char('/'));
        emit d.Folder[0]->textEdited(d.Folder[0]->text());
        d.FileName[0]->setText(file.fileName());
        emit d.FileName[0]->textEdited(file.fileName());
    }

    // What the user reads of a set: the members' fibre ends, then, with the
    // 1550 nm member as reference, the dispersion graph's results.
    struct Reading {
        std::array<std::int32_t, 4> Ends{};
        std::array<QString, 6> Results;
    };
    Reading Read() {
        Reading r;
        model::StoreCurrentTrace(*ws, ws->SelState.CurWave[0]);
        for (int k = 0; k < 4; ++k) r.Ends[static_cast<std::size_t>(k)] = ws->WaveRec(k).Markers[0];
        Control<QPushButton>(QStringLiteral("CmdCD(1)"))->click();
        EXPECT_EQ(ws->SelState.DispMode[1], 3);
        Control<QComboBox>(QStringLiteral("CboRefWavelength"))->setCurrentIndex(3);
        for (int i = 0; i < 6; ++i)
            r.Results[static_cast<std::size_t>(i)] =
                Control<QLabel>(QStringLiteral("LblCDResult(%1)").arg(i))->text().trimmed();
        Control<QPushButton>(QStringLiteral("CmdBackToOTDR"))->click();
        return r;
    }
};

TEST_F(DispersionGroupFileTest, BrowsedOrTypedTheGroupGivesTheSetFilesFibreEndsAndResults) {
    platform::MsgBoxScript boxes;
    Open("ql__dispersion.cdm", 0);
    ASSERT_EQ(ws->SelState.DispMode[1], 1);
    const Reading set = Read();
    ASSERT_EQ(set.Results[3], QStringLiteral("1309.9 nm"));

    const std::function<void(tracedialogs::OpenFileDialog&)> ways[] = {
        [&](tracedialogs::OpenFileDialog& d) { ASSERT_TRUE(d.PlaceFile(0, SamplePath(kGroup))); },
        [&](tracedialogs::OpenFileDialog& d) { TypeGroupIntoFirstSlot(d); },
    };
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "browsed" : "typed");
        OpenThroughDialog(ways[way]);
        ASSERT_EQ(ws->SelState.DispMode[1], 1);
        ASSERT_EQ(ws->SelState.WaveCount, 4);
        const Reading group = Read();
        EXPECT_EQ(group.Ends, set.Ends);
        EXPECT_EQ(group.Results, set.Results);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// A group whose 1310 nm member has its fibre end on the splice at 18 km:
// opened, the user is told which member's fibre end stands apart.
TEST_F(DispersionGroupFileTest, OpeningAGroupWhoseFibreEndsDisagreeNamesTheMember) {
    OpenThroughDialog([&](tracedialogs::OpenFileDialog& d) { ASSERT_TRUE(d.PlaceFile(0, SamplePath(kGroup))); });
    ASSERT_EQ(ws->SelState.DispMode[1], 1);
    model::StoreCurrentTrace(*ws, ws->SelState.CurWave[0]);
    const QString folder = config.path() + QLatin1Char('/');
    for (int k = 0; k < 4; ++k) {
        model::TraceRecord& r = ws->WaveRec(k);
        std::memset(r.FileDir, 0, sizeof r.FileDir);
        std::memset(r.FileName, 0, sizeof r.FileName);
        model::StrToByte(folder, r.FileDir);
        model::StrToByte(QStringLiteral("apart.dat"), r.FileName);
    }
    model::TraceRecord& first = ws->WaveRec(0);
    first.Markers[0] = first.ZeroOffset + (first.Markers[0] - first.ZeroOffset) * 18 / 50;
    const std::uint8_t flags[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    ASSERT_EQ(tracefile::DataFileWriteM(tracefile::kKindDispersionMember, 1, flags), 0);

    platform::MsgBoxScript boxes;
    OpenThroughDialog([&](tracedialogs::OpenFileDialog& d) { ASSERT_TRUE(d.PlaceFile(0, folder + "apart.dat")); });
    ASSERT_EQ(ws->SelState.DispMode[1], 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const QStringList lines = boxes.Shown()[0].Text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("   1310nm")) && lines[1].endsWith(QStringLiteral("Invalid")))
        << qPrintable(lines[1]);
    for (int k = 2; k < 5; ++k) EXPECT_FALSE(lines[k].endsWith(QStringLiteral("Invalid"))) << qPrintable(lines[k]);
}

// One slot given the group (the automation's open): its first trace is drawn
// over the whole fibre, as a ".sor" trace opens.
TEST_F(DispersionGroupFileTest, TheGroupOpenedIntoOneSlotIsDrawnOverTheWholeFibre) {
    Open(kGroup, 0);
    ASSERT_EQ(ws->SelState.WaveCount, 1);
    EXPECT_EQ(ws->SelState.DispMode[1], 0);
    const model::TraceRecord& r = ws->CurWaveRec();
    const view::ScaleStateBlock& s = form->Context().Trace->ScaleState();
    EXPECT_LE(s.DispLeft, r.ZeroOffset);
    EXPECT_GE(s.DispRight, r.Markers[0]);
    EXPECT_TRUE(view::ViewShowsTrace(*ws, s, 0));
}

// A member's fibre end put on an event gives a graph of some 200,000
// ps/(nm.km) either way: the labels below zero keep their minus sign and
// every label shows its whole text.
TEST_F(DispersionGroupFileTest, NegativeAxisLabelsCarryTheirSign) {
    Open("ql__dispersion.cdm", 0);
    model::StoreCurrentTrace(*ws, ws->SelState.CurWave[0]);
    model::TraceRecord& first = ws->WaveRec(0);
    first.Markers[0] = first.ZeroOffset + (first.Markers[0] - first.ZeroOffset) * 18 / 50;
    model::LoadCurrentTrace(*ws, ws->SelState.CurWave[0]);
    Control<QPushButton>(QStringLiteral("CmdCD(1)"))->click();
    ASSERT_EQ(ws->SelState.DispMode[1], 3);
    for (int i = 0; i < 6; ++i) {
        const QLabel* label = Control<QLabel>(QStringLiteral("LblCDGraphVal(%1)").arg(i));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(ui::NeededWidth(*label), label->contentsRect().width()) << qPrintable(label->text());
    }
    // The bottom label, some tens of thousands below zero.
    const QString bottom = Control<QLabel>(QStringLiteral("LblCDGraphVal(0)"))->text();
    EXPECT_TRUE(bottom.startsWith(QLatin1Char('-'))) << qPrintable(bottom);
}

}  // namespace
