// The Copy and Graphic Output commands of the assembled program: pictures of
// the main window, of part of it and of a floating window, and the picture
// files with the remembered name and type.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include "app/tests/program_fixture.h"
#include "platform/widgets/msg_box.h"
#include "print/picture_output.h"
#include "ui/modal_dialog.h"
#include "testsupport/trace_view_probe.h"

namespace {

QImage Rgb32(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }

// Saves through the save dialog: the entry chosen and the name typed.
struct SaveAs {
    SaveAs(QString name, int entry) : Name(std::move(name)), Entry(entry) {}
    QString Name;
    int Entry;
    ui::ModalDialogScript Script{[this](QDialog& d) {
        auto& f = dynamic_cast<QFileDialog&>(d);
        f.selectNameFilter(f.nameFilters().value(Entry - 1));
        f.selectFile(Name);
        d.done(QDialog::Accepted);
    }};
};

class PictureCommandsTest : public testing_app::ProgramTest {
protected:
    QTemporaryDir dir;
    QWidget* Client() const { return form->centralWidget(); }
    QRect InClient(const char* name) const {
        const auto* w = Client()->findChild<QWidget*>(QString::fromLatin1(name));
        return w ? QRect(w->mapTo(Client(), QPoint(0, 0)), w->size()) : QRect();
    }
    QImage PartOfWindow(const char* name) {
        SaveAs save{dir.filePath(QString::fromLatin1(name)), 3};
        form->Menus().RunMenuRoutine(QStringLiteral("ClipPartOfWindow"));
        return Rgb32(QImage(dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    }
};

TEST_F(PictureCommandsTest, CopyThisWindowGivesTheClientAreaAsShown) {
    OpenSample();
    form->Menus().RunMenuRoutine(QStringLiteral("ClipWindow(MainForm,0)"));
    const QImage copied = Rgb32(QGuiApplication::clipboard()->image());
    ASSERT_EQ(copied.size(), Client()->size());
    const QImage shown = Rgb32(Client()->grab().toImage());
    const QRect wave = InClient("Wave");
    for (QPoint p : {wave.center(), wave.topLeft() + QPoint(3, 3), InClient("FrmScaleShift").center()})
        EXPECT_EQ(copied.pixel(p), shown.pixel(p));
}

TEST_F(PictureCommandsTest, PartOfWindowHoldsThePanelOfTheModeOnly) {
    OpenSample();
    const QRect bar = InClient("HBar"), table = InClient("EventTbl"), frame = InClient("FrmScaleShift");
    const QImage shown = Rgb32(Client()->grab().toImage());
    const QImage withTable = PartOfWindow("mode0");
    ASSERT_EQ(withTable.size(), QSize(Client()->width(), Client()->height() - bar.top()));
    const QPoint inTable = table.center();
    EXPECT_EQ(withTable.pixel(inTable - QPoint(0, bar.top())), shown.pixel(inTable));
    EXPECT_EQ(withTable.pixel(frame.left() + 8, 8), shown.pixel(frame.topLeft() + QPoint(8, 8)));  // moved up

    model::MeasStateEntry& m = ws->MeasState[static_cast<std::size_t>(ws->SelState.MeasStateNo)];
    const QRgb background = Client()->palette().color(QPalette::Window).rgb();
    for (std::int16_t mode : {model::StepEditEvents, model::StepHorizontalOffset, model::StepMixTable}) {
        m.Mode = mode;
        const QImage without = PartOfWindow(mode == model::StepEditEvents ? "mode3" : mode == 4 ? "mode4" : "mode5");
        EXPECT_EQ(without.pixel(inTable - QPoint(0, bar.top())), background) << mode;
        EXPECT_EQ(without.pixel(InClient("Wave").center() - QPoint(0, bar.top())),
                  shown.pixel(InClient("Wave").center()))
            << mode;
    }
}

// Records how the full waveform window stood when it was copied.
class SpyOutput : public print::PictureOutput {
public:
    using print::PictureOutput::PictureOutput;
    void ClipWindow(QWidget* window, int kind) override {
        const auto* reg = window->findChild<QWidget*>(QStringLiteral("DispReg"));
        RegionHidden = reg && reg->isHidden();
        ++Copies;
        print::PictureOutput::ClipWindow(window, kind);
    }
    bool RegionHidden = false;
    int Copies = 0;
};

TEST_F(PictureCommandsTest, CopyFullWaveformWithoutTheRegionBoxClosedAgainWhenItWasClosed) {
    OpenSample();
    auto spy = std::make_shared<SpyOutput>(*ws, *settings, look, form->Context().Trace->Copy(), form->Picture(),
                                           form->Dialogs(), form->Display());
    form->Context().Links.Output = spy;
    ui::FloatingWindowEntry& e = form->Context().FloatWins[ui::kFullWave];
    ASSERT_EQ(e.ShownFlag, 0);
    form->Menus().RunMenuRoutine(QStringLiteral("ClipWindow(Float0,0)"));
    EXPECT_EQ(spy->Copies, 1);
    EXPECT_TRUE(spy->RegionHidden);
    EXPECT_EQ(e.ShownFlag, 0);
    EXPECT_TRUE(e.Window.isNull());
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    form->FloatingCmds().Menu_FullWave();
    ASSERT_FALSE(e.Window.isNull());
    const auto* reg = e.Window->findChild<QWidget*>(QStringLiteral("DispReg"));
    ASSERT_NE(reg, nullptr);
    const bool hiddenBefore = reg->isHidden();
    form->Menus().RunMenuRoutine(QStringLiteral("ClipWindow(Float0,0)"));
    EXPECT_TRUE(spy->RegionHidden);
    ASSERT_FALSE(e.Window.isNull());
    EXPECT_EQ(e.ShownFlag, 1);
    EXPECT_EQ(reg->isHidden(), hiddenBefore);
}

TEST_F(PictureCommandsTest, GraphicOutputThisWindowAsPngAndTiffRemembersNameAndTypeAcrossARun) {
    OpenSample();
    for (const auto& [name, entry, format] : {std::tuple{"window", 3, "png"}, std::tuple{"window", 4, "tiff"}}) {
        platform::MsgBoxScript boxes;
        SaveAs save{dir.filePath(QString::fromLatin1(name)), entry};
        form->Menus().RunMenuRoutine(QStringLiteral("ClipWindow(MainForm,1)"));
        EXPECT_EQ(boxes.Shown().size(), 0u);
        QImageReader reader(dir.filePath(QString::fromLatin1(name)) + (entry == 3 ? ".png" : ".tif"));
        EXPECT_EQ(reader.format(), QByteArray(format));
        EXPECT_EQ(reader.read().size(), Client()->size());
    }
    EXPECT_EQ(settings->GraphFilterIndex, 4);
    EXPECT_EQ(settings->GraphFileName, dir.filePath(QStringLiteral("window")));
    form->Unload();
    Stop();
    Start();
    EXPECT_EQ(settings->GraphFilterIndex, 4);
    EXPECT_EQ(settings->GraphFileName, dir.filePath(QStringLiteral("window")));
}

}  // namespace
