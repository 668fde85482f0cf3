/*
 * Builds the real main window over a private temporary folder and checks what a user, the settings
 * file or another subsystem would see of it: captions, menus, sizes, placements, message boxes and
 * the routines behind the menu items. The tests up to the menu router use MainFormTest, where a
 * test writes the settings file first and then makes and loads the window, because the load step
 * is what turns stored values into visible state. The router and host tests start instead from a
 * fixture that has already loaded the window. Workspace, settings block and look belong to the
 * fixture and are shared with the window, so a test can read results straight from them. Tests
 * that need other languages or sizes build further windows on local state, with the same settings
 * file and lock path.
 */
#include "mainwindow/main_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "libs/cdcalc/cdcalc.h"
#include "dispersion/dispersion_panels.h"
#include "mainwindow/about_box.h"
#include "mainwindow/auto_result_panel.h"
#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/instance_lock.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/help_window.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/spin_button.h"
#include "platform/strings.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "testsupport/trace_view_probe.h"

using mainwindow::MainForm;
using platform::LoadResString;

namespace {

// A floating window that stores its placement into the settings block when it
// closes, as the floating windows do.
class PlacedWindow : public QWidget {
public:
    // The pointer is borrowed: it points into the settings block of the test's fixture, which has
    // to outlive this window.
    explicit PlacedWindow(std::int32_t* left) : left_(left) {}

protected:
    // Writes a value that the window's real position would hardly give, so a later look at the
    // settings file can tell whether this window received its close event before the file was
    // written. A window that is never closed leaves the field as it was.
    void closeEvent(QCloseEvent* e) override {
        *left_ = 4321;
        e->accept();
    }

private:
    std::int32_t* left_;
};

// Leaves the making of the window to each test, because many tests must write settings, hook a
// link or set a screen size before the load step. A test calls Start for the common case, or Make
// and later Initialize when something has to happen between the two.
class MainFormTest : public testing_mainwindow::MainFormEnv {
protected:
    // Forms the path and creates no file, so a test that passes no settings loads a window without
    // a settings file. The base set-up must run first: it points the configuration variable at the
    // temporary folder in which this path lies.
    void SetUp() override {
        MainFormEnv::SetUp();
        ini = dir.filePath(QStringLiteral("QL518300C/QL518300C.INI"));
    }

    // Replaces the whole settings file with one section made of the given "Key=value" lines, each
    // ended by a newline. The folder is created first because opening a file for writing does not
    // create its folders. The file is closed when the function returns, so its bytes are complete
    // before a window reads them.
    void WriteSettings(const QByteArray& lines) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\n" + lines);
    }

    // The settings go to disk before the window is made, as the load step reads them. With no
    // settings the file is not even created, which lets a test prove later that nothing was
    // written. The reference returned belongs to the fixture's form and dangles once that is
    // reset.
    MainForm& Start(const QByteArray& settings = QByteArray()) {
        if (!settings.isEmpty()) WriteSettings(settings);
        Make().Initialize();
        return *form;
    }

    // A missing or unreadable file gives an empty array instead of a failure. A check that some
    // text is absent therefore proves something only next to a check that another text is present.
    QByteArray IniText() {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString ini;
};

// A control of a subsystem's panel in the window, by its name.
template <typename T = QLabel>
T* Control(const QWidget& form, const char* name) {
    // Gives null when no descendant has both this name and the type T, so asking for a label under
    // a scroll bar's name finds nothing. The default type suits the label captions.
    return form.findChild<T*>(QString::fromLatin1(name));
}

// Processes events until pred holds or a minute has passed: the limit only
// ends a test that would hang, as a busy machine may run the events seconds
// late.
template <typename P>
bool WaitFor(P pred) {
    // Each pass handles events for at most about 20 ms and then asks the predicate again, so the
    // wait ends soon after the condition holds and not after a fixed delay.
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The predicate is asked once more because the last pass of events may have fulfilled it just
    // as the minute ran out. It is thus called repeatedly and should change nothing itself.
    return pred();
}

}  // namespace

// Pins the English texts as literals instead of reading them from the string table, so a wrong
// table entry or a wrong offset shows up here. The Japanese test and the router test compare with
// the table itself.
TEST_F(MainFormTest, EnglishFileMenuCaptionsAndShortcuts) {
    MainForm& f = Start();
    EXPECT_EQ(ws.LangOffset, 20000);
    EXPECT_EQ(f.Menus().Items().MenuTopItem[0]->text(), QStringLiteral("&File"));
    // One row for each File menu item in menu order. A "-" stands for a separator, and an empty
    // shortcut demands that the item has none.
    const struct {
        const char* Caption;
        const char* Shortcut;
    } file[] = {{"&Open...", "F3"},
                {"&Save", "F2"},
                {"Save &As...", "Shift+F2"},
                {"&Graphic Output", ""},
                {"Text Output...", ""},
                {"-", ""},
                {"Waveform Clear", ""},
                {"Uncompress zip...", ""},
                {"Remote File Transfer...", ""},
                {"-", ""},
                {"&Print...", "Ctrl+P"},
                {"&Batch", ""},
                {"Print Setup...", ""},
                {"-", ""},
                {"E&xit", ""}};
    for (int i = 0; i < 15; ++i) {
        // The item is looked up by its object name and must be the very object held in the menu
        // array. Name and index could otherwise drift apart while the texts still looked right.
        QAction* a = f.findChild<QAction*>(QStringLiteral("MenuFileItem(%1)").arg(i));
        ASSERT_EQ(a, f.Menus().Items().MenuFileItem[i]) << i;
        if (QLatin1String(file[i].Caption) == QLatin1String("-")) {
            EXPECT_TRUE(a->isSeparator()) << i;
        } else {
            EXPECT_FALSE(a->isSeparator()) << i;
            EXPECT_EQ(a->text(), QString::fromLatin1(file[i].Caption)) << i;
        }
        // This runs for separators too. An empty text makes an empty key sequence, so a stray
        // shortcut on an item listed without one fails.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(file[i].Shortcut))) << i;
    }
    // Items 3 and 11 run nothing themselves but open submenus, so the check is that they carry the
    // menu objects whose items are tested separately.
    EXPECT_EQ(f.Menus().Items().MenuFileItem[3]->menu(), f.Menus().Items().MenuFileGraph);
    EXPECT_EQ(f.Menus().Items().MenuFileItem[11]->menu(), f.Menus().Items().MenuFileBach);
    // The Graphic Output items carry dots that the Copy menu's twins do not.
    EXPECT_EQ(f.Menus().Items().MenuFileGraphItem[0]->text(), QStringLiteral("&This Window..."));
    EXPECT_EQ(f.Menus().Items().MenuCopyItem[0]->text(), QStringLiteral("&This Window"));
    EXPECT_EQ(f.Menus().Items().MenuFileGraphItem[2]->text(), QStringLiteral("&Waveform only..."));
    EXPECT_EQ(Control(f, "LblCDGraphCaptionH")->text(), QStringLiteral("Wavelength[nm]"));
    // The trailing blanks belong to the expected text; trimming them in the string table would
    // fail here.
    EXPECT_EQ(f.Menus().Items().MenuMeasItem[12]->text(), QStringLiteral("&LSA/2PA     "));
    EXPECT_EQ(f.Menus().Items().MenuMeasItem[15]->shortcut(), QKeySequence(QStringLiteral("Shift+F9")));
    // Qt reads a single ampersand in a title as a mnemonic mark, so a visible one is written
    // doubled, and title() returns the doubled form. The tab text below follows the same rule.
    EXPECT_EQ(f.Context().Trace->ScaleFrame().FrmScaleShift->title(), QStringLiteral("Scale && Shift"));
    EXPECT_EQ(f.Markers().Panel()->TabManualResult->tabText(1), QStringLiteral("Loss && Total Return Loss"));
}

// Loads an English window for its geometry, then a Japanese one on state of its own, and compares
// the two. The differences in place and width can be seen only against the English measurements.
TEST_F(MainFormTest, JapaneseCaptionsComeFromTheJapaneseTexts) {
    MainForm& english = Start();
    // Copied by value, since the label goes with the English window a few lines below.
    const QRect englishSE = english.Panels().Parameters()->SmpTitleLabel[6]->geometry();
    const int englishCaptionLeft = Control(english, "LblCDGraphCaptionH")->x();
    // The English window has to go first, because both windows use the same lock path. While it
    // held the lock, the next window would start as a second instance.
    form.reset();

    // Fresh state keeps the English window's language and scaling out of the Japanese one. The
    // three objects are declared before the window, so they are destroyed after it and outlive its
    // references to them.
    model::Workspace ws2;
    mainwindow::MainSettingsState st2;
    ui::WindowLook look2;
    WriteSettings("Language=JA\n");
    MainForm f(ws2, st2, look2);
    f.SetInstanceLock(std::make_unique<mainwindow::InstanceLock>(dir.filePath(QStringLiteral("lock"))));
    // This window is not made by Make, so it gets its panel links here. The subsystem panels have
    // to be there before the load step for their captions, such as the graph's axis caption, to be
    // checked below.
    testing_mainwindow::InstallPanelLinks(f);
    f.Initialize();
    EXPECT_EQ(ws2.LangOffset, 10000);
    // U+FF65 is the half-width katakana middle dot.
    EXPECT_EQ(f.Context().Flags.MidDot[0], QChar(0xFF65));
    // A text's number is the language offset plus the item's own number: the Open item is 10000 +
    // 1002 = 11002 in Japanese and 20000 + 1002 = 21002 in English.
    EXPECT_EQ(f.Menus().Items().MenuTopItem[0]->text(), LoadResString(10000 + 1001));
    EXPECT_EQ(f.Menus().Items().MenuFileItem[0]->text(), LoadResString(10000 + 1002));
    EXPECT_EQ(f.Menus().Items().MenuFileItem[14]->text(), LoadResString(10000 + 1019));
    EXPECT_EQ(f.Menus().Items().MenuFileGraphItem[0]->text(), LoadResString(10000 + 1012) + QStringLiteral("..."));
    EXPECT_EQ(view::Probe(*f.Context().Trace).NowPosLabel()->text(), LoadResString(10000 + 4325));
    EXPECT_EQ(f.Markers().Panel()->TabManualResult->tabText(0), LoadResString(10000 + 4444));
    EXPECT_EQ(f.Markers().Panel()->CmdExecute->text(), LoadResString(10000 + 4423));
    // Without this the equalities above would also hold if both languages returned the same text,
    // for instance an empty one.
    EXPECT_NE(f.Menus().Items().MenuFileItem[0]->text(), LoadResString(20000 + 1002));
    // The shortcut keys stay in both languages.
    EXPECT_EQ(f.Menus().Items().MenuFileItem[0]->shortcut(), QKeySequence(Qt::Key_F3));
    // SS, SE and SR titles start one pixel further left; their right edges
    // stay. (Where a label before them widens to its Japanese text, the rest
    // of the line moves right as a whole.)
    const QRect se = f.Panels().Parameters()->SmpTitleLabel[6]->geometry();
    // The left edge moves one pixel left while the right edge stays, so the label gains one pixel:
    // a title at x 100 and 20 wide would become one at x 99 and 21 wide.
    EXPECT_EQ(se.width(), englishSE.width() + 1);
    // The title's own start moves by -1, and the line as a whole may move right. The bound of +1
    // therefore allows the line a shift of at most 2 pixels.
    EXPECT_LE(se.left(), englishSE.left() + 1);
    // The axis caption is centred under the scroll bar whatever its width.
    const QScrollBar* hscGraph = Control<QScrollBar>(f, "HscGraph");
    const QLabel* captionH = Control(f, "LblCDGraphCaptionH");
    // Both centres are computed with whole-number halves, which drop half a pixel for odd widths.
    // The next check allows a difference of one pixel for that reason.
    const int centre = hscGraph->x() + hscGraph->width() / 2;
    EXPECT_LE(std::abs(captionH->x() + captionH->width() / 2 - centre), 1);
    // The Japanese text has another width, so a centred caption must start elsewhere than the
    // English one. An unchanged left edge would mean that the centring was not done for this text.
    EXPECT_NE(captionH->x(), englishCaptionLeft);
}

// The window's own panels: every control answers to its name ("Name(i)" for
// element i) and the frames and buttons stand on the client area itself. The
// automatic results' higher indexes are the multi-fibre panel's: empty here.
TEST_F(MainFormTest, OwnPanelsControlsAnswerToTheirNames) {
    MainForm& f = Start();
    const QWidget* client = f.centralWidget();
    // The null check comes first because a lookup of an unknown name also gives null. A missing
    // control with a missing name would otherwise compare equal and pass.
    auto one = [&f](const char* name, const QWidget* w) {
        EXPECT_NE(w, nullptr) << name;
        EXPECT_EQ(f.findChild<QWidget*>(QString::fromLatin1(name)), w) << name;
    };
    // The first `used` elements must exist and answer to "Name(i)"; the remaining ones must be
    // null. With 19 used, for example, "SmpTitleLabel(18)" is the last that has to be found, and
    // any element from 19 on must be empty.
    auto array = [&f](const char* name, const auto& controls, std::size_t used) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const QString element = QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
            if (i < used) {
                EXPECT_NE(controls[i], nullptr) << element.toStdString();
                EXPECT_EQ(f.findChild<QWidget*>(element), controls[i]) << element.toStdString();
            } else {
                EXPECT_EQ(controls[i], nullptr) << element.toStdString();
            }
        }
    };
    const mainwindow::ParameterPanel& p = *f.Panels().Parameters();
    for (auto [name, w] :
         std::initializer_list<std::pair<const char*, const QWidget*>>{{"FrmParameter", p.FrmParameter},
                                                                       {"TitleTitleLabel", p.TitleTitleLabel},
                                                                       {"TitleColon", p.TitleColon},
                                                                       {"TitleLabel", p.TitleLabel},
                                                                       {"DistRange", p.DistRange},
                                                                       {"PulseWidth", p.PulseWidth},
                                                                       {"Wavelength", p.Wavelength},
                                                                       {"SmpStart", p.SmpStart},
                                                                       {"SmpEnd", p.SmpEnd},
                                                                       {"SmpRes", p.SmpRes},
                                                                       {"Iorlabel", p.Iorlabel},
                                                                       {"AveLabel", p.AveLabel},
                                                                       {"DateLabel", p.DateLabel},
                                                                       {"Files100", p.Files100}})
        one(name, w);
    array("SmpTitleLabel", p.SmpTitleLabel, 19);

    const mainwindow::AutoResultPanel& a = *f.Panels().AutoResults();
    one("AutoResult", a.AutoResult);
    array("AutoResultTitle", a.AutoResultTitle, 6);
    array("AutoResultData", a.AutoResultData, 5);
    array("AutoResultUnit", a.AutoResultUnit, 3);

    const mainwindow::MarkerMovePanel& m = *f.Bars().MarkerMoves();
    one("FrmMarker", m.FrmMarker);
    one("MarkerMoveLabel", m.MarkerMoveLabel);
    array("MarkerMove", m.MarkerMove, 3);

    const mainwindow::MarkerResultPanel& r = *f.Markers().Panel();
    for (auto [name, w] :
         std::initializer_list<std::pair<const char*, const QWidget*>>{{"MakPos6", r.MakPos6},
                                                                       {"MakPos2", r.MakPos2},
                                                                       {"TabManualResult", r.TabManualResult},
                                                                       {"OptSpliceLSA", r.OptSpliceLSA},
                                                                       {"OptSplice2PA", r.OptSplice2PA},
                                                                       {"TRLResultData", r.TRLResultData},
                                                                       {"TRLossUnit", r.TRLossUnit},
                                                                       {"OptLossLSA", r.OptLossLSA},
                                                                       {"OptLoss2PA", r.OptLoss2PA},
                                                                       {"ZeroPosFrame", r.ZeroPosFrame},
                                                                       {"ZeroPosTitle", r.ZeroPosTitle},
                                                                       {"ZeroPosition", r.ZeroPosition},
                                                                       {"ZeroPosUnit", r.ZeroPosUnit},
                                                                       {"CmdExecute", r.CmdExecute},
                                                                       {"CmdReturn", r.CmdReturn},
                                                                       {"CmdPrior", r.CmdPrior},
                                                                       {"CmdNext", r.CmdNext}})
        one(name, w);
    array("MakPosTitle", r.MakPosTitle, 12);
    array("MarkPosition", r.MarkPosition, 6);
    array("MakPosUnit", r.MakPosUnit, 6);
    array("MakPosTitle2", r.MakPosTitle2, 4);
    array("MarkPosition2", r.MarkPosition2, 2);
    array("MakPosUnit2", r.MakPosUnit2, 2);
    array("SpliceResultTitle", r.SpliceResultTitle, 14);
    array("SpliceResultData", r.SpliceResultData, 4);
    array("SpliceUnit", r.SpliceUnit, 4);
    array("LossResultTitle", r.LossResultTitle, 12);
    array("LossResultData", r.LossResultData, 3);
    array("LossUnit", r.LossUnit, 3);
    array("TRLResultTitle", r.TRLResultTitle, 3);

    // The list holds the outer frames and the free-standing buttons. Their coordinates count from
    // the client area, so putting one inside another container would shift it and break code that
    // lines these controls up with each other.
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             p.FrmParameter, p.SmpTitleLabel[18], p.Files100, a.AutoResult, m.FrmMarker, r.MakPos6, r.MakPos2,
             r.TabManualResult, r.ZeroPosFrame, r.CmdExecute, r.CmdReturn, r.CmdPrior, r.CmdNext})
        EXPECT_EQ(w->parentWidget(), client) << w->objectName().toStdString();
}

TEST_F(MainFormTest, LoadRepairsOptionsAndChecksTheStoredSize) {
    // Three stored values are tested at once: a name of blanks and a width of 0 are replaced by
    // defaults, while size 1 is valid and kept.
    MainForm& f = Start("TLossName=\"   \"\nAdjustWidth=0\nWindowSize=1\n");
    EXPECT_EQ(model::ByteToStr(st.IniData.TLossName), QStringLiteral("T.Loss(dB)"));
    EXPECT_EQ(st.IniData.AdjustWidth, 8);
    // The headings of both grids show the repaired name, so the repair has to come before the
    // headings are written. The same text stands in column 6 of the table and in column 4 of the
    // zoom grid.
    EXPECT_EQ(f.Context().Trace->EventGrids().EventTbl->TextMatrix(0, 6), QStringLiteral("T.Loss(dB)"));
    EXPECT_EQ(f.Context().Trace->EventGrids().EventZoom->TextMatrix(0, 4), QStringLiteral("T.Loss(dB)"));
    // The Screen Size items run from Large down to Small while the stored number runs up, so the
    // checked item is 2 minus the stored size. Stored 1 checks item 1, stored 2 item 0 and stored
    // 0 item 2.
    EXPECT_FALSE(f.Menus().Items().MenuSizeItem[0]->isChecked());
    EXPECT_TRUE(f.Menus().Items().MenuSizeItem[1]->isChecked());
    EXPECT_FALSE(f.Menus().Items().MenuSizeItem[2]->isChecked());
    EXPECT_DOUBLE_EQ(look.SizeFactorX, 1.25);
}

TEST_F(MainFormTest, UnknownStoredSizeChecksNoItem) {
    // A size outside 0 to 2 matches no item, so none is checked. The other two values show the
    // limits of the repair: a name with a visible character and a width of 99 pass through
    // unchanged.
    MainForm& f = Start("WindowSize=5\nTLossName=X\nAdjustWidth=99\n");
    for (QAction* a : f.Menus().Items().MenuSizeItem) EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(model::ByteToStr(st.IniData.TLossName), QStringLiteral("X"));
    EXPECT_EQ(st.IniData.AdjustWidth, 99);
}

TEST_F(MainFormTest, ShortWindowGrowsToTheMinimumHeight) {
    // Make and Initialize are called separately because the height must be set on the unloaded
    // window; the load step is what enlarges it.
    MainForm& f = Make();
    f.SetHeightTwips(6990);  // 466 pixels, the last whole pixel below 7000 twips
    ASSERT_EQ(f.HeightTwips(), 6990);
    f.Initialize();
    // At 15 twips a pixel this is 481 pixels, the designed height. The 466 pixels set above are
    // replaced by it and not merely raised to the limit of 7000 twips.
    EXPECT_EQ(f.HeightTwips(), 7215);
}

TEST_F(MainFormTest, WavePictureKeepsFiveToTwoInEverySize) {
    // Each turn rewrites the settings file and builds a window on new state, so no scaling is
    // carried over from the size before.
    for (const char* size : {"WindowSize=0\n", "WindowSize=1\n", "WindowSize=2\n"}) {
        model::Workspace w;
        mainwindow::MainSettingsState s;
        ui::WindowLook l;
        WriteSettings(size);
        MainForm f(w, s, l);
        f.SetInstanceLock(std::make_unique<mainwindow::InstanceLock>(dir.filePath(QStringLiteral("lock"))));
        f.Initialize();
        const QSize wave = view::Probe(*f.Context().Trace).Wave()->size();
        // The last row and column are left out of the ratio, as n intervals need n + 1 pixels. At
        // the Small size 501 x 201 gives 500 x 2 = 1000 and 200 x 5 = 1000; the plain sizes would
        // give 1002 against 1005.
        EXPECT_EQ((wave.width() - 1) * 2, (wave.height() - 1) * 5) << size;
        // Both drawing buffers must have exactly the size of the widget, or the drawn curve and
        // the places on the widget would no longer match pixel for pixel.
        EXPECT_EQ(view::Probe(*f.Context().Trace).View().Wave.Image.size(), wave) << size;
        EXPECT_EQ(view::Probe(*f.Context().Trace).View().Wave2.Image.size(), wave) << size;
        if (l.SizeMode == 0) {
            EXPECT_EQ(wave, QSize(501, 201));
        }
    }
}

TEST_F(MainFormTest, TheWindowIsOneFixedFormOfItsSizeWithoutMaximise) {
    // The factors are indexed by the stored size: 0 Small, 1 Medium, 2 Large.
    const double factors[] = {1.0, 1.25, 1.6};
    for (int size = 0; size < 3; ++size) {
        model::Workspace w;
        mainwindow::MainSettingsState s;
        ui::WindowLook l;
        WriteSettings(QStringLiteral("WindowSize=%1\n").arg(size).toLatin1());
        MainForm f(w, s, l);
        f.SetInstanceLock(std::make_unique<mainwindow::InstanceLock>(dir.filePath(QStringLiteral("lock"))));
        f.Initialize();
        f.show();
        const Qt::WindowFlags flags = f.windowFlags();
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << size;
        // Qt honours the separate title bar hints only when this flag is set. Without it the
        // missing maximise hint could be filled in again by the platform's defaults.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << size;
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << size;
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << size;
        // Equal minimum and maximum sizes are what fix the window. The resize further down is
        // therefore clamped back, even when it comes from code and not from the user.
        EXPECT_EQ(f.minimumSize(), f.maximumSize()) << size;
        EXPECT_EQ(f.size(), f.minimumSize()) << size;
        // The designed 11400 x 7215 twips (760 x 481 pixels) times the size factor.
        EXPECT_NEAR(f.width(), 760 * factors[size], 2) << size;
        f.resize(f.width() + 200, f.height() + 100);
        EXPECT_EQ(f.size(), f.minimumSize()) << size;
        f.hide();
    }
}

TEST_F(MainFormTest, StartUpLeavesAnEmptyViewAndRegistersTheDispersionData) {
    // Make is used instead of Start so that the hook below is in place before the load step calls
    // it.
    MainForm& f = Make();
    std::vector<std::pair<bool, bool>> cleanups;  // warning flag, the window busy meanwhile
    // The busy flag is read at the moment of the call, because it has been cleared again by the
    // time Initialize returns.
    links->OnDeleteOldWorkFolders = [&](bool warn) { cleanups.emplace_back(warn, f.Context().State.Busy()); };
    f.Initialize();
    // Exactly one call is expected, and the assertion also guards the indexing in the next lines.
    ASSERT_EQ(cleanups.size(), 1u);
    EXPECT_TRUE(cleanups[0].first);
    EXPECT_TRUE(cleanups[0].second);  // inside the load step
    EXPECT_FALSE(f.Context().State.Busy());
    EXPECT_EQ(f.TitleFlag(), 0);
    EXPECT_TRUE(f.Measurement().RedrawsWaveFirst());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("QL518300C"));
    // The cast holds because Make puts real dispersion panels behind this link.
    const dispersion::DispersionState& dispersionState =
        static_cast<dispersion::DispersionPanels&>(*links->DispersionPanels).State;
    // The calculation library is given the address of the panels' own array and not a copy.
    // Anything that makes the vector reallocate after the registration would leave the library
    // with an old address. The unit flag is registered by address in the same way.
    EXPECT_EQ(cdcalc::RegisteredGraphData(), dispersionState.CDGraphDataPos.data());
    EXPECT_EQ(cdcalc::RegisteredUnitFlag(), &dispersionState.CDUnitFlag);
    EXPECT_EQ(dispersionState.CDGraphDataPos.size(), 35001u);
    EXPECT_DOUBLE_EQ(dispersionState.CustomStartFreq, 196.1);
    for (int i = 0; i < 8; ++i) {
        // With no trace loaded the eight tabs share one state and a grey caption, and they are
        // numbered from 1 although the index starts at 0.
        EXPECT_EQ(f.Tabs().TabState(i), 3) << i;
        EXPECT_EQ(f.Tabs().TabPanels()[i]->Caption(), QString::number(i + 1));
        EXPECT_EQ(f.Tabs().TabPanels()[i]->ForeColor(), 0x808080u);
    }
    // No trace: the result panels are hidden, the empty grid is drawn.
    EXPECT_TRUE(f.Context().Trace->EventGrids().EventTbl->isHidden());
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for all
    // of them here, because the window has not been shown.
    EXPECT_TRUE(f.Panels().AutoResults()->AutoResult->isHidden());
    EXPECT_TRUE(view::Probe(*f.Context().Trace).NowPos()->isHidden());
    EXPECT_FALSE(f.Panels().Parameters()->FrmParameter->isHidden());
    EXPECT_FALSE(f.Menus().Items().MenuTopItem[2]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuFileItem[0]->isEnabled());
    EXPECT_EQ(f.HelpContextID(), 1);
    EXPECT_EQ(view::Probe(*f.Context().Trace).View().Wave.Image.pixelColor(0, 0), QColor(Qt::black));  // a grid dot
    EXPECT_EQ(view::Probe(*f.Context().Trace).View().Wave.Image.pixelColor(5, 5),
              QColor(0xC0, 0xC0, 0xC0));  // the background
    // The size of the event table is recorded during loading although the table is hidden, so it
    // is available before the first trace.
    EXPECT_GT(f.Panels().EventTblSize()[0], 0);

    // A second instance leaves the work folders alone.
    model::Workspace w2;
    // The second window has its own state and its own links, so nothing it does can be mistaken
    // for a call made by the first.
    mainwindow::MainSettingsState s2;
    ui::WindowLook l2;
    auto links2 = std::make_shared<testing_mainwindow::ScriptedLinks>();
    mainwindow::MainLinks ml2;
    links2->InstallInto(ml2, links2);
    MainForm second(w2, s2, l2, ml2);
    // This is the path whose lock the first window still holds, and that alone makes this one the
    // second instance. With another path the clean-up would run and `called` would become true.
    second.SetInstanceLock(std::make_unique<mainwindow::InstanceLock>(dir.filePath(QStringLiteral("lock"))));
    bool called = false;
    links2->OnDeleteOldWorkFolders = [&](bool) { called = true; };
    second.Initialize();
    EXPECT_FALSE(called);
}

// How many image-format plugins this process has loaded.
static int ImagePluginsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Where the process map cannot be read the count is -1. The test that uses it compares with 0,
    // so it is skipped there instead of passing without having measured anything.
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    // One library is mapped in several pieces and appears on a line for each, so the paths are
    // collected in a set. The path is the part after the last blank of the line.
    QSet<QByteArray> files;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/")) files.insert(line.mid(line.lastIndexOf(' ') + 1));
    return static_cast<int>(files.size());
}

// Start-up loads no image-format plugin, not even for the style's pictures
// of the menu bar and the group boxes painted; the plugins stay reachable, so
// a picture of a plugin's format reads afterwards.
TEST_F(MainFormTest, StartUpLoadsNoImagePluginAndPluginFormatsStillRead) {
    // A plugin stays loaded for the rest of the process, so an earlier test that read a picture
    // would spoil the count. The test can judge start-up only when it begins from zero.
    if (ImagePluginsLoaded() != 0) GTEST_SKIP() << "image plugins loaded before the test";
    // Kept for comparison after start-up: the search paths for plugins must be the same as before,
    // or later pictures could not find theirs.
    const QStringList paths = QCoreApplication::libraryPaths();
    MainForm& f = Start();
    f.show();
    // Grabbing paints the whole window into a picture, which makes the style draw its own images.
    // Merely showing the window might leave that painting to a later event.
    const QImage shown = f.grab().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(ImagePluginsLoaded(), 0);
    EXPECT_EQ(QCoreApplication::libraryPaths(), paths);

    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    if (plugins.entryList({QStringLiteral("*qjpeg*")}).isEmpty()) GTEST_SKIP() << "no JPEG plugin installed";
    QBuffer jpeg;
    ASSERT_TRUE(jpeg.open(QIODevice::ReadWrite));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(QImageWriter(&jpeg, "jpeg").write(picture));
    // Writing left the buffer's position at its end, and the reader starts from the current
    // position.
    jpeg.seek(0);
    EXPECT_EQ(QImageReader(&jpeg).read().size(), QSize(8, 8));
    // This also confirms the counter: it does notice a plugin when one is loaded, so the 0 found
    // after start-up is a real result.
    EXPECT_GT(ImagePluginsLoaded(), 0);
}

// In the window itself the file name line lands on the anchors each view
// names, although its labels live in a host of their own; the graph view
// puts the waveform's pointer back and both give the IOR labels the custom
// one.
TEST_F(MainFormTest, DispersionLayoutsPlaceTheFileNameLineAndSetThePointers) {
    MainForm& f = Start();
    // The custom pointer and the waveform's cross are shapes chosen to be told apart from the
    // ordinary arrow, so each layout shows plainly which pointers it set and which it left alone.
    f.Context().Flags.CondMouseIcon = QCursor(Qt::WhatsThisCursor);
    view::Probe(*f.Context().Trace).Wave()->setCursor(Qt::CrossCursor);
    // Places are read through the picture's ControlRect because the labels have different parents.
    // Their own coordinates could not be compared directly.
    auto top = [&](const char* name) { return f.Picture().ControlRect(QString::fromLatin1(name)).top(); };
    auto left = [&](const char* name) { return f.Picture().ControlRect(QString::fromLatin1(name)).left(); };

    links->DispersionPanels->SetFiberEndViewLayout();
    const QRect title = f.Picture().ControlRect(QStringLiteral("LblCDfilename"));
    // The line starts at the left edge of the bar and at the height of the last sampling title,
    // two anchors from different panels.
    EXPECT_EQ(title.topLeft(), QPoint(left("HBar"), top("SmpTitleLabel(18)")));
    // QRect::right() is the last pixel inside the rectangle, so the neighbour starts one further:
    // a title at x 10 and 80 wide ends at 89 and the next label starts at 90. The bottom() + 1
    // below follows the same rule.
    EXPECT_EQ(f.Picture().ControlRect(QStringLiteral("LblWdmFileName")).topLeft(),
              QPoint(title.right() + 1, title.top()));
    for (QLabel* l : f.Panels().Parameters()->IorLabels()) EXPECT_EQ(l->cursor().shape(), Qt::WhatsThisCursor);
    // The fibre end layout leaves the waveform's pointer as it was set above; the graph layout is
    // the one that puts the arrow back.
    EXPECT_EQ(view::Probe(*f.Context().Trace).Wave()->cursor().shape(), Qt::CrossCursor);

    // In the graph view the line goes right under the reference wavelength's
    // row, clear of its selector.
    links->DispersionPanels->SetCDGraphViewLayout();
    const int below = f.Picture().ControlRect(QStringLiteral("CboRefWavelength")).bottom() + 1;
    EXPECT_EQ(f.Picture().ControlRect(QStringLiteral("LblCDfilename")).topLeft(),
              QPoint(left("LblAproxFomula"), below));
    EXPECT_EQ(f.Picture().ControlRect(QStringLiteral("LblWdmFileName")).topLeft(),
              QPoint(left("CboAproxFormula"), below));
    // All four pairs of selector control and file name label are tested, since the line could be
    // clear of one label and still cover the other.
    for (const char* selector : {"LblRefWavelength", "CboRefWavelength"})
        for (const char* line : {"LblCDfilename", "LblWdmFileName"})
            EXPECT_FALSE(f.Picture()
                             .ControlRect(QString::fromLatin1(selector))
                             .intersects(f.Picture().ControlRect(QString::fromLatin1(line))))
                << selector << " " << line;
    EXPECT_EQ(view::Probe(*f.Context().Trace).Wave()->cursor().shape(), Qt::ArrowCursor);
    // An unknown name gives a null rectangle, not a failure, so callers have to expect one.
    EXPECT_TRUE(f.Picture().ControlRect(QStringLiteral("NoSuchControl")).isNull());
}

// The pictures' captions and graph places are those of the control a lookup
// of the name finds: the window's own children before their children, so a
// name given twice reads the shallower control; a control deleted after the
// captions were taken reads empty.
TEST_F(MainFormTest, PictureCaptionsAndPlacesReadTheControlALookupFinds) {
    MainForm& f = Start();
    // The box is created before the shallow label, so a search that went down into each child at
    // once would meet "deep" first. The expected answer therefore proves that direct children are
    // tried before their children.
    auto* box = new QWidget(&f);
    auto* deep = new QLabel(QStringLiteral("deep"), box);
    deep->setObjectName(QStringLiteral("TwiceNamed"));
    auto* shallow = new QLabel(QStringLiteral("shallow"), &f);
    shallow->setObjectName(QStringLiteral("TwiceNamed"));
    // A dynamic property, read below through the name followed by ".Tag".
    shallow->setProperty("Tag", QStringLiteral("7"));
    f.Context().Trace->EventGrids().EventTbl->SetTextMatrix(1, 2, QStringLiteral("0.25"));

    const std::unique_ptr<mainwindow::WindowCaptions> captions = f.Picture().Captions();
    EXPECT_EQ(captions->Caption(QStringLiteral("TwiceNamed")), QStringLiteral("shallow"));
    EXPECT_EQ(captions->Caption(QStringLiteral("TwiceNamed.Tag")), QStringLiteral("7"));
    EXPECT_EQ(captions->Caption(QStringLiteral("EventTbl(1,2)")), QStringLiteral("0.25"));
    // A cell outside the grid, like an unknown control, reads as empty text.
    EXPECT_EQ(captions->Caption(QStringLiteral("EventTbl(999,0)")), QString());
    EXPECT_EQ(captions->Caption(QStringLiteral("NoSuchControl")), QString());
    // Every label's and button's name reads as a lookup of it finds it.
    for (const QWidget* w : f.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty()) continue;
        // The expected text comes from the control the lookup finds and not from the one in the
        // loop, because names may repeat and the loop also visits the deeper holders of a name.
        // For a control that is neither label nor button the text stays empty.
        const QWidget* found = f.findChild<QWidget*>(name);
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(found)) text = label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(found)) text = button->text();
        ASSERT_EQ(captions->Caption(name), text) << name.toStdString();
    }
    // After the deletion the name reads empty and does not fall back to the deeper label: the
    // choice was made when the captions were taken.
    delete shallow;
    EXPECT_EQ(captions->Caption(QStringLiteral("TwiceNamed")), QString());

    const mainwindow::GraphControls g = f.Picture().Graph();
    const std::pair<QRect, const char*> places[] = {{g.HBar, "HBar"},
                                                    {g.VBarA, "VBarA"},
                                                    {g.PosMarker, "PosMarker"},
                                                    {g.Wave, "Wave"},
                                                    {g.PicGraph, "PicGraph"},
                                                    {g.CDGraphTopValue, "LblCDGraphVal(5)"},
                                                    {g.CDGraphUnit, "LblCDGraphUnit"}};
    for (const auto& [rect, name] : places) {
        // An unknown name gives a null rectangle, and two null rectangles are equal. This check
        // keeps the comparison below from passing on nothing.
        EXPECT_FALSE(rect.isNull()) << name;
        EXPECT_EQ(rect, f.Picture().ControlRect(QString::fromLatin1(name))) << name;
    }
}

TEST_F(MainFormTest, SplashOnFirstActivationOnlyClosesItselfAfterThreeSeconds) {
    MainForm& f = Start();
    // Activation is called directly, so the test does not depend on whether the desktop gives the
    // window the focus.
    f.Activate();
    auto* splash = f.findChild<mainwindow::AboutBox*>();
    ASSERT_NE(splash, nullptr);
    // The guarded pointer turns null when the splash is deleted, which is what the wait further
    // down looks for. The plain pointer would be left dangling.
    QPointer<mainwindow::AboutBox> guard(splash);
    EXPECT_TRUE(splash->IsSplash());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->CmdOK->isHidden());
    EXPECT_FALSE(splash->AboutLabel[4]->isHidden());
    EXPECT_FALSE(splash->AboutLabel[5]->isHidden());
    EXPECT_EQ(splash->AboutLabel[1]->text(), f.Context().Flags.BuildDate);
    EXPECT_EQ(splash->TitleTimer->interval(), 3000);
    EXPECT_TRUE(splash->TitleTimer->isActive());
    // The flag goes from 0 to 1 with the splash and keeps later activations from showing it again.
    // Other tests set it to 1 themselves to do without the splash.
    EXPECT_EQ(f.TitleFlag(), 1);

    // The splash closes on the timer's first tick, however late a busy
    // machine delivers it; the wait only ends a test that would hang.
    std::vector<bool> shownAfterTick;
    // Direct slots run in the order they were connected, so this one runs after the splash's own
    // handler and sees its effect. The single false expected below means one tick, with the splash
    // gone from view by then.
    QObject::connect(splash->TitleTimer, &QTimer::timeout, splash,
                     [&] { shownAfterTick.push_back(guard && guard->isVisible()); });
    EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }));
    EXPECT_EQ(shownAfterTick, std::vector<bool>{false});
    f.Activate();
    EXPECT_EQ(f.findChild<mainwindow::AboutBox*>(), nullptr);
}

TEST_F(MainFormTest, AboutShowsOkAndTheAboutTopic) {
    MainForm& f = Start();
    // Marks the splash as already shown, so an activation during the test cannot put a second box
    // of the same class on the screen.
    f.SetTitleFlag(1);
    bool checked = false;
    // Queued before the menu item is triggered, because the box is modal and trigger() does not
    // return while it is open. The callback runs inside the box's own event loop and has to close
    // it for the test to go on.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<mainwindow::AboutBox*>(QApplication::activeModalWidget());
        if (!box) box = f.findChild<mainwindow::AboutBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->IsSplash());
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(box->CmdOK->isHidden());
        EXPECT_EQ(box->CmdOK->text(), QStringLiteral("OK"));
        EXPECT_TRUE(box->AboutLabel[4]->isHidden());
        EXPECT_TRUE(box->AboutLabel[5]->isHidden());
        EXPECT_FALSE(box->TitleTimer->isActive());
        EXPECT_EQ(mainwindow::HelpContextID(box), 210);
        // Set after the checks, so the test can tell afterwards that the callback really got this
        // far. If no box opened, the flag would still be false.
        checked = true;
        box->CmdOK->click();
        EXPECT_FALSE(box->isVisible());
    });
    f.Menus().Items().MenuHelpItem[1]->trigger();
    EXPECT_TRUE(checked);
    // Closed, the box goes with the deletions deferred to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.findChild<mainwindow::AboutBox*>(), nullptr);
}

TEST_F(MainFormTest, NoToQuitKeepsTheWindowAndWritesNothing) {
    MainForm& f = Start();
    // Records the events that an automation client would receive, so the test can show that a
    // refused quit raises none.
    auto client = std::make_shared<mainwindow::RecordingAutomationEvents>();
    f.Context().Links.Automation = client;
    f.show();
    platform::MsgBoxScript script;
    // Two answers for the two questions: one from close() and one from the Exit item.
    script.Answer(platform::MsgNo).Answer(platform::MsgNo);
    EXPECT_FALSE(f.close());
    f.Menus().Items().MenuFileItem[14]->trigger();  // File > Exit asks the same question
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[0].Text, QStringLiteral("Quit?"));
    EXPECT_EQ(script.Shown()[0].Buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(script.Shown()[0].Icon, platform::MsgIcon::Warning);
    // Start was called without settings, so the file did not exist before. Any write on the
    // refused quit would have created it.
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_TRUE(client->Raised.empty());
}

TEST_F(MainFormTest, YesStoresFloatingPlacementsThenWritesAndRaisesExit) {
    MainForm& f = Start();
    auto client = std::make_shared<mainwindow::RecordingAutomationEvents>();
    f.Context().Links.Automation = client;
    f.show();
    // Puts the window at a place of its own, so that the stored position can be compared with
    // something other than a default.
    f.move(90, 60);
    PlacedWindow full(&st.IniData.FullWaveLeft);
    PlacedWindow closed(&st.IniData.DiffWaveLeft);
    full.show();
    // The second member says whether the window counts as shown. Both entries point to a window
    // that would write on closing, but just the one flagged 1 should be closed.
    f.Context().FloatWins[ui::kFullWave] = {&full, 1};
    f.Context().FloatWins[ui::kDiffWave] = {&closed, 0};

    platform::MsgBoxScript script;
    script.Answer(platform::MsgYes);
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(full.isVisible());
    EXPECT_EQ(f.Context().FloatWins[ui::kFullWave].ShownFlag, 0);

    const QByteArray text = IniText();
    // The value is in the file only if the floating window was closed first and the settings were
    // written after that. In the opposite order the old position would have been stored.
    EXPECT_TRUE(text.contains("FullWaveLeft=4321")) << text.toStdString();
    EXPECT_FALSE(text.contains("DiffWaveLeft=4321"));
    // Positions are stored in twips, 15 to a pixel: a frame at x 90 is stored as 1350. The frame's
    // actual place is read back because the desktop may have put the window elsewhere than asked.
    EXPECT_TRUE(text.contains("MainFormLeft=" + QByteArray::number(f.frameGeometry().x() * 15))) << text.toStdString();
    // The whole list is compared, so a second exit event or another event beside it fails as well.
    EXPECT_EQ(client->Raised, (std::vector<std::pair<int, int>>{{mainwindow::kEventExit, 0}}));
}

// A settings file that cannot be written is told in the program's language.
TEST_F(MainFormTest, AFailedSettingsWriteIsToldInTheLanguage) {
    QStringList told;
    for (const auto& [code, offset] : {std::pair{"EN", 20000}, std::pair{"JA", 10000}}) {
        model::Workspace w;
        mainwindow::MainSettingsState s;
        ui::WindowLook l;
        WriteSettings(QByteArray("Language=") + code + "\n");
        MainForm f(w, s, l);
        f.SetInstanceLock(std::make_unique<mainwindow::InstanceLock>(dir.filePath(QStringLiteral("lock"))));
        f.Initialize();
        // Made read-only only after loading, so the window starts normally and the write on
        // closing is what fails.
        ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
        platform::MsgBoxScript script;
        // The first answer confirms the quit and the second dismisses the failure message. The
        // window closes all the same: a failed write does not hold the program open.
        script.Answer(platform::MsgYes).Answer(platform::MsgOK);
        EXPECT_TRUE(f.close());
        // Write access is restored before the assertions, since one of them may leave the test
        // early, and the next turn of the loop has to rewrite this file.
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_EQ(script.Shown().size(), 2u) << code;
        EXPECT_EQ(script.Shown()[1].Text,
                  LoadResString(offset + 9500) + QLatin1Char('\n') + mainwindow::SettingsFilePath())
            << code;
        // An empty string table entry would satisfy the comparison above on both sides, so the
        // text itself must not be empty.
        EXPECT_FALSE(LoadResString(offset + 9500).isEmpty()) << code;
        told << script.Shown()[1].Text;
    }
    EXPECT_NE(told[0], told[1]);
}

// With the Japanese texts, Qt's own buttons and file chooser speak Japanese.
TEST_F(MainFormTest, JapaneseLoadsQtsOwnTranslations) {
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "Qt's Japanese translations are not installed";
    Start("Language=JA\n");
    // translate() returns the source text when it finds no translation, so a different result
    // means that Qt's Japanese file is in use. One text comes from the standard buttons and one
    // from the file chooser.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
}

TEST_F(MainFormTest, MinimiseHidesTheOpenFloatingWindowsAndRestoreBringsThemBack) {
    MainForm& f = Start();
    f.show();
    QWidget full, event, landmark;
    for (QWidget* w : {&full, &event}) w->show();
    // The main window learns of its floating windows through these entries: the flag 1 marks those
    // to be hidden and brought back, 0 those to be left alone.
    f.Context().FloatWins[ui::kFullWave] = {&full, 1};
    f.Context().FloatWins[ui::kEventWin] = {&event, 1};
    f.Context().FloatWins[ui::kLMinfo] = {&landmark, 0};  // closed before the minimise

    f.setWindowState(Qt::WindowMinimized);
    // The flag is -1 while the window is minimised and 0 otherwise.
    EXPECT_EQ(f.MinimizedFlag(), -1);
    EXPECT_FALSE(full.isVisible());
    EXPECT_FALSE(event.isVisible());
    f.Activate();  // an activation meanwhile changes nothing
    EXPECT_FALSE(full.isVisible());

    f.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(f.MinimizedFlag(), 0);
    EXPECT_TRUE(full.isVisible());
    EXPECT_TRUE(event.isVisible());
    // Restoring also puts the floating window on top of the others, which it was not when the test
    // showed it.
    EXPECT_TRUE(full.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A window that was closed before the minimise must not appear through the restore.
    EXPECT_FALSE(landmark.isVisible());
}

TEST_F(MainFormTest, ScreenSizeItemStoresTheSizeForTheNextStart) {
    MainForm& f = Start();
    // Catches the notice, which would otherwise be a real box waiting for a click.
    platform::MsgBoxScript script;
    // Item 0 is Large, so the stored number becomes 2.
    f.Menus().Items().MenuSizeItem[0]->trigger();
    EXPECT_EQ(st.IniData.WindowSize, 2);
    EXPECT_TRUE(f.Menus().Items().MenuSizeItem[0]->isChecked());
    EXPECT_FALSE(f.Menus().Items().MenuSizeItem[2]->isChecked());
    EXPECT_DOUBLE_EQ(look.SizeFactorX, 1.0);  // the window keeps its size until then
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Text,
              QStringLiteral("This screen size becomes availale when the software is restarted"));
    EXPECT_EQ(script.Shown()[0].Icon, platform::MsgIcon::None);
}

// On a screen of 1366 x 768 pixels the Large windows (1216 x 794 with the
// report wizard's title bar) would run off it: a stored Large starts as
// Medium and stays stored, and the Screen Size item refuses Large.
TEST_F(MainFormTest, ASizeThatDoesNotFitTheScreenGivesWayAndIsRefused) {
    // Set before the window is loaded, because the starting size is chosen in the load step.
    look.ScreenArea = QSize(1366, 768);
    MainForm& f = Start("WindowSize=2\n");
    // Large needs 794 pixels of height and the screen has 768, although its width of 1216 would
    // fit. The next smaller size, with the factor 1.25, is used for this run.
    EXPECT_DOUBLE_EQ(look.SizeFactorX, 1.25);
    EXPECT_DOUBLE_EQ(look.DlgFont.pointSizeF(), 10.5);
    EXPECT_LE(f.frameGeometry().height(), 768);
    EXPECT_EQ(st.IniData.WindowSize, 2);
    // Collects the check marks in menu order, Large, Medium, Small, so the three can be compared
    // at once.
    const auto checked = [&] {
        QList<bool> items;
        for (QAction* a : f.Menus().Items().MenuSizeItem) items << a->isChecked();
        return items;
    };
    // The check mark shows the size in use, Medium, while the stored size above remains Large. On
    // a bigger screen the stored choice can thus take effect again.
    EXPECT_EQ(checked(), (QList<bool>{false, true, false}));

    platform::MsgBoxScript script;
    f.Menus().Items().MenuSizeItem[0]->trigger();  // Large
    EXPECT_EQ(st.IniData.WindowSize, 2);
    // A click on a checkable item switches its mark by itself, so a refusal must also put the
    // marks back.
    EXPECT_EQ(checked(), (QList<bool>{false, true, false}));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Text, QStringLiteral("\"Large\" does not fit this screen: its windows need 1216 x 794 "
                                                     "pixels, the screen has 1366 x 768. The size stays as it is."));
    f.Menus().Items().MenuSizeItem[2]->trigger();  // Small fits
    EXPECT_EQ(st.IniData.WindowSize, 0);
    EXPECT_EQ(checked(), (QList<bool>{false, false, true}));
    // The second message is the one that belongs to an accepted change; the refusal gave the
    // first.
    EXPECT_EQ(script.Shown().size(), 2u);
}

TEST_F(MainFormTest, HelpKeyOpensTheTopicOfTheWindow) {
    // The handler is installed on the application object, which outlives a single run of this
    // test. The static flag keeps a repeated run in one process from installing it twice.
    static bool installed = false;
    if (!installed) mainwindow::InstallHelpKey(*qApp);
    installed = true;
    MainForm& f = Start();
    f.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to a grid inside the window and not to the window itself, so the topic has to
    // be found from the window the control belongs to.
    QApplication::sendEvent(f.Context().Trace->EventGrids().EventTbl, &press);
    ASSERT_NE(mainwindow::OpenHelpWindow(), nullptr);
    EXPECT_EQ(mainwindow::OpenHelpWindow()->Context(), 1);
    EXPECT_TRUE(mainwindow::OpenHelpWindow()->windowTitle().contains(QStringLiteral("main window")));
    // A guarded pointer, because the help window is deleted later in the test and must still be
    // asked about afterwards.
    const QPointer<mainwindow::HelpWindow> help = mainwindow::OpenHelpWindow();
    // Escape in the page closes the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(help->Browser(), &escape);
    EXPECT_FALSE(help->isVisible());
    // Closing a help window that Escape has already hidden must do no harm. The object itself
    // disappears only with the deferred deletions sent below.
    mainwindow::CloseHelp();
    EXPECT_FALSE(help->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull());
    EXPECT_EQ(mainwindow::OpenHelpWindow(), nullptr);
}

TEST_F(MainFormTest, MouseOverTheBareWindowShowsOutOfRange) {
    MainForm& f = Start();
    f.show();
    // With no trace the position label is hidden, so it is shown and given a text that the test
    // can recognise.
    view::Probe(*f.Context().Trace).NowPos()->show();
    view::Probe(*f.Context().Trace).NowPos()->setText(QStringLiteral("1.234km"));
    QWidget* client = f.centralWidget();
    // In this constructor the fifth argument gives the buttons held down. With the left one held
    // the move is a drag and leaves the reading alone; the second move, with no button held,
    // replaces it.
    QMouseEvent drag(QEvent::MouseMove, QPointF(5, 400), QPointF(5, 400), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &drag);
    EXPECT_EQ(view::Probe(*f.Context().Trace).NowPos()->text(), QStringLiteral("1.234km"));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 400), QPointF(5, 400), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    EXPECT_EQ(view::Probe(*f.Context().Trace).NowPos()->text(), QStringLiteral("Out of Range"));
}

TEST_F(MainFormTest, ClosingWhileMaximisedKeepsTheStoredPosition) {
    // These are twips: 1500 and 750 stand for 100 and 50 pixels. A maximised window lies
    // elsewhere, and writing that place would lose the position to return to.
    MainForm& f = Start("MainFormLeft=1500\nMainFormTop=750\n");
    f.show();
    f.setWindowState(Qt::WindowMaximized);
    platform::MsgBoxScript script;
    script.Answer(platform::MsgYes);
    EXPECT_TRUE(f.close());
    const QByteArray text = IniText();
    EXPECT_TRUE(text.contains("MainFormLeft=1500")) << text.toStdString();
    EXPECT_TRUE(text.contains("MainFormTop=750")) << text.toStdString();
}

TEST_F(MainFormTest, ActivationPutsFloatingWindowsOnTopOnlyOnceABatchHasRun) {
    MainForm& f = Start();
    f.SetTitleFlag(1);  // the splash has been shown
    f.show();
    QWidget full;
    full.show();
    f.Context().FloatWins[ui::kFullWave] = {&full, 1};
    // Reads the flag anew at each call, as it changes during the test.
    auto onTop = [&] { return full.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };

    f.Activate();
    // Before any batch has run, an activation leaves the floating windows in their normal place;
    // the click on the free area below raises them without that condition.
    EXPECT_FALSE(onTop());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 400), QPointF(5, 400), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f.centralWidget(), &press);  // a click on the free area
    EXPECT_TRUE(onTop());

    // Takes the flag away again, so that the last check can only be met by the activation after
    // the batch item.
    full.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // After an item of File > Batch has run.
    f.Menus().RegisterMenuRoutine(QStringLiteral("Menu_BatchTextOutput"), [] {});
    // Index 2 is the batch text output, whose routine was just replaced by an empty one. The click
    // still passes through the menu code that notes a batch, but no output is made.
    f.Menus().MenuItem_Click(mainwindow::MenuArray::FileBach, 2);
    f.Activate();
    EXPECT_TRUE(onTop());
}

// The menu router over every menu item of the whole window, and the report
// wizard's run over the window.
namespace menu_router {

namespace {

// Runs a menu item as a click would, also one the menu state disabled.
void Trigger(QAction* a) {
    // QAction::trigger() does nothing on a disabled action, and with no trace loaded the menu
    // state disables many of them.
    a->setEnabled(true);
    a->trigger();
}

// Works on a loaded window and replaces the menu routines by recorders, so a test sees which
// routine an item leads to without opening dialogs or touching files.
class RouterTest : public testing_mainwindow::MainFormFixture {
protected:
    // Every routine but those kept reports its name instead of running.
    void SpyOnRoutines(const QStringList& kept = {}) {
        // Registering under a name that exists replaces its routine. The names come from the
        // router itself, so a routine added there later is recorded without a change here.
        for (const QString& n : form->Menus().RoutineNames()) {
            if (kept.contains(n)) continue;
            form->Menus().RegisterMenuRoutine(n, [this, n] { ran.push_back(n); });
        }
    }
    // Adds the window's language offset, so the expected texts follow the language the window was
    // loaded with.
    QString Text(int n) const { return platform::LoadResString(ws.LangOffset + n); }

    // Names in the order the routines ran. It is not emptied by itself, so each step clears it
    // before triggering the next item.
    QStringList ran;
};

// One expected menu item, found by its array's name and index. A string number of 0 with an empty
// routine means a separator; a 0 beside a routine, as for MenuFileGraphItem(2), means that the
// text is not compared in the loop.
struct ItemCase {
    const char* array;
    int index;
    int stringNo;  // 0: a separator
    const char* shortcut;
    const char* routine;  // "" runs nothing
};

// The whole menu tree with what each item runs in the normal mode.
const ItemCase kItems[] = {
    {"MenuFileItem", 0, 1002, "F3", "Menu_Open"},
    {"MenuFileItem", 1, 1003, "F2", "Menu_Save"},
    {"MenuFileItem", 2, 1004, "Shift+F2", "Menu_Saveas"},
    {"MenuFileItem", 4, 1096, "", "Menu_TextOutput"},
    {"MenuFileItem", 5, 0, "", ""},
    {"MenuFileItem", 6, 1081, "", "CloseWave"},
    {"MenuFileItem", 7, 1082, "", "Menu_Unzip"},
    {"MenuFileItem", 8, 1005, "", "Menu_RemoteTransfer"},
    {"MenuFileItem", 9, 0, "", ""},
    {"MenuFileItem", 10, 1007, "Ctrl+P", "Menu_Print"},
    {"MenuFileItem", 12, 1009, "", "Menu_PrnSet"},
    {"MenuFileItem", 13, 0, "", ""},
    {"MenuFileItem", 14, 1019, "", "Menu_Exit"},
    {"MenuFileGraphItem", 1, 1106, "", "ClipPartOfWindow"},
    {"MenuFileGraphItem", 2, 0, "", "ClipCDGraph(1)"},
    {"MenuFileGraphItem", 3, 1107, "", "ClipCDGraph(2)"},
    {"MenuFileBachItem", 0, 1101, "", "Menu_BatchPrint"},
    {"MenuFileBachItem", 1, 1102, "", "Menu_ReportOutput"},
    {"MenuFileBachItem", 2, 1103, "", "Menu_BatchTextOutput"},
    {"MenuCopyItem", 0, 1012, "", "ClipWindow(MainForm,0)"},
    {"MenuCopyItem", 1, 1013, "", "ClipEventTable"},
    {"MenuCopyItem", 2, 1014, "", "ClipWave"},
    {"MenuCopyItem", 3, 1015, "", "ClipWindow(Float0,0)"},
    {"MenuCopyItem", 4, 1016, "", "ClipWindow(Float1,0)"},
    {"MenuCopyItem", 5, 1017, "", "ClipWindow(Float2,0)"},
    {"MenuCopyItem", 6, 1018, "", "ClipWindow(Float3,0)"},
    {"MenuCopyItem", 7, 1090, "", "ClipFiberEnd"},
    {"MenuCopyItem", 8, 1091, "", "ClipCDResult"},
    {"MenuExecItem", 0, 1021, "Ctrl+U", "Menu_Undo"},
    {"MenuExecItem", 1, 1022, "Ctrl+L", "Menu_Clear"},
    {"MenuExecItem", 2, 1023, "Ctrl+Z", "Menu_Execute"},
    {"MenuExecItem", 3, 1024, "Ctrl+R", "Menu_Return"},
    {"MenuMeasItem", 0, 1026, "Ctrl+O", "Menu_MeasMode"},
    {"MenuMeasItem", 1, 1104, "", "Menu_ResultTable"},
    {"MenuMeasItem", 2, 0, "", ""},
    {"MenuMeasItem", 3, 1027, "F4", "Menu_EventTable"},
    {"MenuMeasItem", 4, 1084, "", "Menu_MixEventTable"},
    {"MenuMeasItem", 5, 1028, "F5", "Menu_AutoZoom"},
    {"MenuMeasItem", 6, 1029, "F6", "Menu_EditEvents"},
    {"MenuMeasItem", 7, 1085, "F7", "Menu_SpliceReturnLoss"},
    {"MenuMeasItem", 8, 1086, "Shift+F7", "Menu_LossTORL"},
    {"MenuMeasItem", 9, 0, "", ""},
    {"MenuMeasItem", 10, 1032, "Ctrl+J", "Menu_HorizontalOffset"},
    {"MenuMeasItem", 11, 0, "", ""},
    {"MenuMeasItem", 12, 1033, "F8", "ToggleLsa2Pa"},
    {"MenuMeasItem", 13, 0, "", ""},
    {"MenuMeasItem", 14, 1034, "F9", "Menu_NextEventMarker"},
    {"MenuMeasItem", 15, 1035, "Shift+F9", "Menu_PriorEventMarker"},
    {"MenuMeasItem", 16, 0, "", ""},
    {"MenuMeasItem", 17, 1092, "", "ShowCDGraph(2,1)"},
    {"MenuMeasItem", 18, 1093, "", "ShowCDGraph(3,1)"},
    {"MenuMeasItem", 19, 1094, "", "ShowCDGraph(4,1)"},
    {"MenuMeasItem", 20, 1095, "", "BackToOTDRScreen"},
    {"MenuMeasItem", 21, 0, "", ""},
    {"MenuMeasItem", 22, 1036, "Ctrl+K", "Menu_MarkerPosition"},
    {"MenuMeasItem", 23, 1087, "", "Menu_VerticalAdjust"},
    {"MenuMeasItem", 24, 0, "", ""},
    {"MenuMeasItem", 25, 1037, "Ctrl+N", "Menu_EventComment"},
    {"MenuMeasItem", 26, 1038, "", "Menu_Landmark"},
    {"MenuParaItem", 0, 1040, "Ctrl+M", "Menu_MeasParameter"},
    {"MenuParaItem", 1, 1041, "Ctrl+E", "Menu_FiberEnd"},
    {"MenuParaItem", 2, 1088, "Ctrl+T", "Menu_Title"},
    {"MenuParaItem", 3, 1043, "Ctrl+S", "Menu_DispCondition"},
    {"MenuParaItem", 4, 1044, "Ctrl+I", "Menu_SamplingInfo"},
    {"MenuParaItem", 5, 1089, "", "Menu_Header"},
    {"MenuParaItem", 6, 1046, "", "Menu_BlockInfo"},
    {"MenuScaleItem", 0, 1048, "F11", "HZoom(+1)"},
    {"MenuScaleItem", 1, 1049, "Shift+F11", "HZoom(-1)"},
    {"MenuScaleItem", 2, 0, "", ""},
    {"MenuScaleItem", 3, 1050, "F12", "VZoom(+1)"},
    {"MenuScaleItem", 4, 1051, "Shift+F12", "VZoom(-1)"},
    {"MenuScaleItem", 5, 0, "", ""},
    {"MenuScaleItem", 6, 1052, "Ctrl+F", "Menu_FullView"},
    {"MenuScaleItem", 7, 0, "", ""},
    {"MenuScaleItem", 8, 1053, "Ctrl+H", "Menu_Shift"},
    {"MenuWinItem", 0, 1056, "Ctrl+A", "Menu_FullWave"},
    {"MenuWinItem", 1, 1057, "Ctrl+D", "Menu_DiffWave"},
    {"MenuWinItem", 2, 1058, "Ctrl+V", "Menu_EventInfo"},
    {"MenuWinItem", 3, 1059, "", "Menu_LandmarkInfo"},
    {"MenuHelpItem", 0, 1062, "", "Menu_Help"},
    {"MenuHelpItem", 1, 1063, "", "Menu_About"},
    {"MenuPopupItem", 0, 1064, "", "Menu_EventTable"},
    {"MenuPopupItem", 2, 1085, "", "Menu_SpliceReturnLoss"},
    {"MenuPopupItem", 3, 1086, "", "Menu_LossTORL"},
    {"MenuWavePopupItem", 2, 1092, "", "ShowCDGraph(2,1)"},
    {"MenuWavePopupItem", 3, 1093, "", "ShowCDGraph(3,1)"},
    {"MenuWavePopupItem", 4, 1094, "", "ShowCDGraph(4,1)"},
    {"MenuWavePopupItem", 5, 1095, "", "BackToOTDRScreen"},
    {"MenuWavePopupItem", 6, 1075, "", "ClipWave"},
};

TEST_F(RouterTest, EveryMenuItemHasItsTextShortcutAndRoutine) {
    SpyOnRoutines();
    for (const ItemCase& c : kItems) {
        const QString name = QStringLiteral("%1(%2)").arg(QLatin1String(c.array)).arg(c.index);
        // Looking the item up by name also covers the popup menus, which no one has opened here.
        auto* a = form->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        if (c.stringNo == 0 && !*c.routine) {
            EXPECT_TRUE(a->isSeparator()) << name.toStdString();
        } else if (c.stringNo != 0) {
            EXPECT_EQ(a->text(), Text(c.stringNo)) << name.toStdString();
        }
        EXPECT_EQ(a->shortcut().toString(), QLatin1String(c.shortcut)) << name.toStdString();
        ran.clear();
        a->setEnabled(true);  // the menu state disables most items with no trace
        a->trigger();
        // The recorded names are joined with commas, so an item that ran two routines fails as
        // well as one that ran the wrong one. For separators both sides are empty.
        EXPECT_EQ(ran.join(QLatin1Char(',')), QLatin1String(c.routine)) << name.toStdString();
    }
    // Graphic Output's items carry "..." after the shared texts; the window
    // item saves the whole window as a picture file.
    EXPECT_EQ(form->Menus().Items().MenuFileGraphItem[0]->text(), Text(1012) + QStringLiteral("..."));
    ran.clear();
    form->Menus().Items().MenuFileGraphItem[0]->setEnabled(true);
    Trigger(form->Menus().Items().MenuFileGraphItem[0]);
    // The argument 1 tells this item from its twin in the Copy menu, which runs the same routine
    // with 0.
    EXPECT_EQ(ran, QStringList{QStringLiteral("ClipWindow(MainForm,1)")});
    // The Option menu acts itself.
    ran.clear();
    form->Menus().Items().MenuTopItem[6]->setEnabled(true);
    Trigger(form->Menus().Items().MenuTopItem[6]);
    EXPECT_EQ(ran, QStringList{QStringLiteral("OptionDlg")});
}

// A click on a checkable item runs its routine with the check mark as the
// menu state set it (the commands test it to tell their own state).
TEST_F(RouterTest, ClickLeavesTheCheckMarkToTheMenuState) {
    SpyOnRoutines();
    QAction* a = form->Menus().Items().MenuMeasItem[6];
    // Made checkable here so that Qt itself switches the mark on a click, whether or not the
    // loaded menu state had done so.
    a->setCheckable(true);
    for (bool checked : {false, true}) {
        a->setChecked(checked);
        ran.clear();
        Trigger(a);
        // Qt has already switched the mark when the click is reported, so the router has to put it
        // back. Both starting values are tried, because a mark that was simply cleared or simply
        // set would pass one of them.
        EXPECT_EQ(a->isChecked(), checked);
        EXPECT_EQ(ran, QStringList{QStringLiteral("Menu_EditEvents")});
    }
}

// The file items run the trace files' routines in every mode; in the
// multi-fibre mode Open and Save As are the file set's windows.
TEST_F(RouterTest, FileItemsInTheMultiFiberMode) {
    SpyOnRoutines();
    auto run = [&](QAction* a) {
        ran.clear();
        a->setEnabled(true);
        a->trigger();
        return ran;
    };
    // The mode is set directly in the workspace, which is enough for the routines called below to
    // choose the file set's windows.
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    EXPECT_EQ(run(form->Menus().Items().MenuFileItem[0]), QStringList{QStringLiteral("Menu_Open")});
    EXPECT_EQ(run(form->Menus().Items().MenuFileItem[1]), QStringList{QStringLiteral("Menu_Save")});
    EXPECT_EQ(run(form->Menus().Items().MenuFileItem[2]), QStringList{QStringLiteral("Menu_Saveas")});
    links->Calls.clear();
    // The recorders have replaced the routines behind the menu, so the real commands are called
    // directly. The links then record which window each of them asked for.
    form->Opening().Menu_Open();
    form->Saving().Menu_Saveas();
    EXPECT_EQ(links->Calls, (QStringList{QStringLiteral("ShowManyFileOpen"), QStringLiteral("ShowSaveAs100")}));
}

// The report wizard runs over the disabled window, between the save and the
// restore of the default printer. With no trace loaded, Execute, Scale and
// Window stay disabled after it: enabling the window enabled every menu of
// its bar.
TEST_F(RouterTest, ReportWizardRunsOverTheDisabledWindow) {
    // Reads Execute, Scale and Window, items 2, 5 and 7 of the menu bar. These three are disabled
    // while no trace is loaded.
    const auto barStates = [&] {
        QList<bool> enabled;
        for (const int i : {2, 5, 7})
            enabled << form->Menus().Items().MenuTopItem[static_cast<std::size_t>(i)]->isEnabled();
        return enabled;
    };
    ASSERT_EQ(ws.SelState.WaveCount, 0);
    ASSERT_EQ(barStates(), (QList<bool>{false, false, false}));
    // Starts as true, so the check below also fails if the wizard never ran.
    bool enabledInRun = true;
    links->OnRun = [&] { enabledInRun = form->isEnabled(); };
    // Drops whatever the links recorded while the window was loading, since the whole list is
    // compared afterwards.
    links->Calls.clear();
    form->Batch().Menu_ReportOutput();
    EXPECT_FALSE(enabledInRun);
    EXPECT_TRUE(form->isEnabled());
    // The order matters: the default printer must be saved before the wizard can change it and
    // restored after the wizard has ended.
    EXPECT_EQ(links->Calls, (QStringList{QStringLiteral("SaveDefaultPrinter"), QStringLiteral("Run"),
                                         QStringLiteral("RestoreDefaultPrinter")}));
    EXPECT_EQ(barStates(), (QList<bool>{false, false, false}));
    // The same when an automation client disables and enables the window.
    form->Automation().SetFormEnabled(false);
    form->Automation().SetFormEnabled(true);
    EXPECT_EQ(barStates(), (QList<bool>{false, false, false}));
}

}  // namespace

}  // namespace menu_router

// The window's hosts of the multi-fibre panels follow the panels placed in
// them.
namespace panel_hosts {

namespace {

class MainFormHostsTest : public testing_mainwindow::MainFormFixture {};

TEST_F(MainFormHostsTest, MultiFiberHostsFollowTheirPanels) {
    // The hosts are plain containers in the main window, and the panels inside them come from the
    // file set subsystem. A host has to be shown and hidden with its panel, or an empty container
    // would cover the controls beneath it.
    const mainwindow::MultiFiberHosts& hosts = form->MultiFiberPanelHosts();
    for (QWidget* host : {hosts.LossResult, hosts.Results, hosts.EventItem}) {
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->isHidden()) << host->objectName().toStdString();
    }
    auto* loss = form->findChild<QGroupBox*>(QStringLiteral("LossResult100"));
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(loss->parentWidget(), hosts.LossResult);
    // Panel and host share one size, so the host neither cuts the panel off nor covers more of the
    // window than the panel does.
    EXPECT_EQ(loss->size(), hosts.LossResult->size());

    // Asks for the manual result panel, which has to bring up its own host and leave the one for
    // the results hidden.
    form->Markers().DispManualResult100(0);
    EXPECT_FALSE(hosts.LossResult->isHidden());
    EXPECT_TRUE(hosts.Results->isHidden());
    // Hides the panel and not the host. The host has to notice the change in its child by itself.
    loss->hide();
    EXPECT_TRUE(hosts.LossResult->isHidden());
}

}  // namespace

}  // namespace panel_hosts
