// Start-up and shut-down of the main window: creation, the initialisation
// with its load step, the activation that shows the splash once, the clicks
// and focus that put the floating windows back on top; the quit question on
// every way out, the shut-down sequence, the floating windows hidden while
// the window is minimised, and the position readout over the bare window.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QTabWidget>
#include <QWindowStateChangeEvent>

#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "ui/label_fit.h"
#include "ui/qt_translations.h"
#include "ui/screen_colors.h"
#include "ui/window_look.h"
#include "view/wave_draw.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/about_box.h"
#include "mainwindow/core/help_topics.h"
#include "mainwindow/core/instance_lock.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/startup_rules.h"
#include "ui/form_design.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/auto_result_panel.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/conversions.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/flex_grid.h"
#include "platform/font_faces.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"
#include "mainwindow/core/automation_link.h"
#include "mainwindow/modal_steps.h"

namespace mainwindow {

namespace {

// The window as designed, before the size scaling (twips).
constexpr int kDesignWidth = 11400;
// At 15 twips to the pixel (96 dots per inch) the design is 760 by 481 pixels.
constexpr int kDesignHeight = 7215;

}  // namespace

// Each part is given references to the parts it works with. C++ constructs members in the order
// the class declares them, not in the order written here, and menus_.State() and
// menus_.ItemSwitches() are called while this list runs, so menus_ must be declared ahead of the
// parts that take their results. The body keeps an order as well: signals between the parts, then
// the controls, then what needs those controls, and last the menus with their popups and routines.
MainForm::MainForm(model::Workspace& ws, MainSettingsState& settings, ui::WindowLook& look, MainLinks links,
                   QWidget* parent)
    : QMainWindow(parent),
      ctx_(*this, ws, settings, look, std::move(links)),
      menus_(ctx_),
      floating_(ctx_),
      late_(ctx_),
      markerResults_(ctx_),
      panels_(ctx_, menus_.State(), markerResults_),
      tabs_(ctx_),
      traces_(ctx_, panels_, tabs_),
      closing_(ctx_, traces_, floating_),
      measEngine_(ctx_, traces_, panels_, floating_),
      viewControls_(ctx_),
      eventTable_(ctx_, measEngine_, markerResults_),
      display_(traces_, panels_, menus_.State(), measEngine_, viewControls_, ctx_),
      measCommands_(ctx_, display_, panels_, floating_),
      modeSwitch_(ctx_, display_, panels_, tabs_),
      opening_(ctx_, traces_, tabs_),
      saving_(ctx_),
      windowCommands_(ctx_, *this, menus_.State(), traces_),
      dialogCommands_(ctx_, panels_, floating_, menus_.State()),
      traceDialogs_(ctx_, traces_, measEngine_, panels_),
      floatingCommands_(ctx_, floating_),
      stepCommands_(ctx_, measEngine_, traces_, menus_.State()),
      editSteps_(ctx_, measEngine_, traces_, menus_.State()),
      printCommands_(ctx_),
      analysis_(ctx_, *this),
      automationRoutines_(*this, analysis_, menus_.State()),
      automation_(ctx_, automationRoutines_, opening_, menus_.ItemSwitches()),
      batchCommands_(ctx_, menus_.State(), automation_),
      markerDrag_(ctx_, measEngine_, markerResults_),
      zeroCursor_(ctx_, markerResults_),
      wavePopup_(ctx_, traceDialogs_),
      mouse_(ctx_, markerDrag_, zeroCursor_, wavePopup_),
      labels_(ctx_, measCommands_, traceDialogs_, menus_.State(), viewControls_),
      dialogHost_(ctx_, saving_),
      floatingHost_(ctx_),
      traceOutput_(batchCommands_, saving_),
      picture_(ctx_, late_),
      fiberViewRoutines_(traces_, panels_, measCommands_),
      dispersionRoutines_(picture_, mouse_),
      dispersionView_(ctx_, wavePopup_, opening_) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kAppTitle));
    // A fixed form: title, system menu, minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont designFont(QString::fromLatin1(platform::kFaceSans));
    designFont.setPointSizeF(8.25);
    setFont(designFont);

    // The floating windows follow the traces shown and the panels; the
    // subsystems' windows follow the window's signals.
    connect(&traces_, &TraceRefresh::AllCleared, &floating_, &FloatingWindowRefresh::ChildWinUnloadAll);
    connect(&traces_, &TraceRefresh::TraceShown, &floating_, &FloatingWindowRefresh::FollowCurrentTrace);
    connect(&panels_, &WindowPanels::WaveWindowsRedraw, &floating_, &FloatingWindowRefresh::RefreshWaveWindows);
    connect(&floating_, &FloatingWindowRefresh::FullWaveRefresh, this, &MainForm::FullWaveRefresh);
    connect(&ctx_.State, &WindowState::FullWaveRedrawRequested, this, &MainForm::FullWaveRedrawRequested);
    connect(&floating_, &FloatingWindowRefresh::DiffWaveRefresh, this, &MainForm::DiffWaveRefresh);
    connect(&floating_, &FloatingWindowRefresh::EventWinRefresh, this, &MainForm::EventWinRefresh);
    connect(&floating_, &FloatingWindowRefresh::LMinfoRefresh, this, &MainForm::LMinfoRefresh);
    connect(&editSteps_, &WaveEditSteps::EventsEdited, &floating_, &FloatingWindowRefresh::FollowEventEdit);
    connect(&editSteps_, &WaveEditSteps::HorizontalOffsetEntered, &panels_, &WindowPanels::DispSampling);
    // What follows an open beyond the window's refresh.
    connect(&opening_, &TraceOpening::NoTraceLeft, &floating_, &FloatingWindowRefresh::ChildWinUnloadAll);
    connect(&opening_, &TraceOpening::TracesChanged, &menus_.State(), &MenuBarState::SetMenuState);
    connect(&opening_, &TraceOpening::FullViewWanted, this, [this] { viewControls_.FullViewCommand(); });

    form_ = new QWidget(this);
    form_->setObjectName(QStringLiteral("MainFormClient"));
    setCentralWidget(form_);
    BuildControls();
    // The window's panels take their texts with the menus', and show as the
    // menu state has them.
    connect(&menus_, &MenuBar::CaptionsSet, panels_.Parameters(), &ParameterPanel::SetCaptions);
    connect(&menus_, &MenuBar::CaptionsSet, panels_.AutoResults(), &AutoResultPanel::SetCaptions);
    connect(&menus_, &MenuBar::CaptionsSet, bars_->MarkerMoves(), &MarkerMovePanel::SetCaptions);
    connect(&menus_, &MenuBar::CaptionsSet, markerResults_.Panel(), &MarkerResultPanel::SetCaptions);
    MenuBarState& menuState = menus_.State();
    connect(&menuState, &MenuBarState::PanelShown, &panels_, &WindowPanels::ShowMenuPanel);
    connect(&menuState, &MenuBarState::PanelShown, this, [this](int panel, bool shown) {
        bars_->ShowMenuPanel(panel, shown);
        tabs_.ShowMenuPanel(panel, shown);
    });
    // A tab click shows the trace it made current; the tabs' popup closes
    // its tab's trace.
    connect(&tabs_, &TraceTabs::TraceChosen, this, [this] { traces_.WaveDisplay(); });
    connect(&tabs_, &TraceTabs::CloseAsked, this, [this](int tab) { closing_.CloseWave(tab); });
    connect(&menuState, &MenuBarState::ConditionPointerSet, &panels_, &WindowPanels::SetConditionPointer);
    // The position is read when the signal comes, so the frame follows wherever the results panel
    // stands at that moment.
    connect(&menuState, &MenuBarState::MarkerFramePlaced, this,
            [this] { bars_->PlaceMarkerFrame(multiFiberHost_.Results->pos()); });
    // This view and the dispersion layout below are given existing controls, so they are made only
    // after BuildControls and not in the initialiser list.
    multiFiber_ = std::make_unique<MultiFiberViewOverTrace>(ctx_, fiberViewRoutines_, *panels_.Parameters()->Files100);
    dispersionLayout_ = std::make_unique<DispersionLayoutHostOverWindow>(
        ctx_, dispersionRoutines_, menus_.ItemSwitches(),
        DispersionLayoutControls{bars_->MarkerMoves()->FrmMarker, multiFiberHost_.Results, dispersionHost_.FileName,
                                 panels_.Parameters()->IorLabels()});
    menus_.BuildMenus();
    menus_.ConnectMenus();
    // Each popup menu to the topic that shows it.
    viewControls_.AttachPopup(menus_.Popup(MenuArray::Popup));
    wavePopup_.AttachPopup(menus_.Popup(MenuArray::WavePopup));
    tabs_.AttachPopup(menus_.Popup(MenuArray::FilePopup));
    windowCommands_.RegisterMenuRoutines(menus_);
    dialogCommands_.RegisterMenuRoutines(menus_);
    traceDialogs_.RegisterMenuRoutines(menus_);
    floatingCommands_.RegisterMenuRoutines(menus_);
    stepCommands_.RegisterMenuRoutines(menus_);
    editSteps_.RegisterMenuRoutines(menus_);
    viewControls_.RegisterMenuRoutines(menus_);
    printCommands_.RegisterMenuRoutines(menus_);
    batchCommands_.RegisterMenuRoutines(menus_);
    opening_.RegisterMenuRoutines(menus_);
    saving_.RegisterMenuRoutines(menus_);
    closing_.RegisterMenuRoutines(menus_);
    measEngine_.RegisterMenuRoutines(menus_);
    eventTable_.RegisterMenuRoutines(menus_);
    measCommands_.RegisterMenuRoutines(menus_);
    modeSwitch_.RegisterMenuRoutines(menus_);
    tabs_.RegisterMenuRoutines(menus_);
    markerResults_.ConnectButtons(measEngine_);
    viewControls_.ConnectControls();
    eventTable_.ConnectControls();
    mouse_.Connect();
    markerDrag_.ConnectLabels(*markerResults_.Panel());
    labels_.Connect(*markerResults_.Panel(), *panels_.Parameters());
    resize(ui::design::Px(kDesignWidth), ui::design::Px(kDesignHeight));

    // The client widget covers the window, so presses and moves over the free area go to it and
    // not to the window; the filter brings them to eventFilter. Without tracking, moves would come
    // only while a button is held, and FormMouseMove ignores just those.
    form_->setMouseTracking(true);
    form_->installEventFilter(this);
    // A session that ends asks the quit question too; No keeps the program.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (unloading_) return;
        // The question may be shown only while the session manager allows interaction, and
        // release() gives that permission back before the answer is acted on. Where it allows
        // none, the shut-down runs without asking.
        if (manager.allowsInteraction()) {
            const bool quit = QueryUnload();
            manager.release();
            if (!quit) {
                manager.cancel();
                return;
            }
        }
        Unload();
    });
}

// Defined here, where the types that the owning pointers hold are complete.
MainForm::~MainForm() = default;

// A lock handed over before Load is the one Load tries; otherwise Load makes its own.
void MainForm::SetInstanceLock(std::unique_ptr<InstanceLock> lock) { instance_ = std::move(lock); }

// The mainwindow:: is needed, as the bare name would find this member and not the free function.
int MainForm::HelpContextID() const { return mainwindow::HelpContextID(this); }
void MainForm::SetHelpContextID(int id) { mainwindow::SetHelpContextID(this, id); }

int MainForm::HeightTwips() const { return static_cast<int>(platform::PixelsToTwips(frameGeometry().height())); }

// The height in twips counts the frame and title bar, while resize() takes the inner height. With
// 7695 twips at 15 to the pixel, the outer height is 513; if the frame adds 32, the inner height
// becomes 481.
void MainForm::SetHeightTwips(int twips) {
    const int frameExtra = frameGeometry().height() - height();
    resize(width(), ui::design::Px(twips) - frameExtra);
}

void MainForm::Initialize() {
    // Relative file names used from here on, such as a pointer picture named in the settings, are
    // looked up in the program's folder and not where the program was started.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // The subsystems' panels come before Load, which sets fonts, scales the form and calls on both
    // subsystems again.
    PlacePanels();
    Load();
}

void MainForm::PlacePanels() {
    // A second run would connect the fibre list again, and one pick would then call Files100Click
    // twice.
    if (panelsPlaced_) return;
    panelsPlaced_ = true;
    ctx_.Links.FileSets->PlacePanels(multiFiberHost_);
    ctx_.Links.Dispersion->PlacePanels(dispersionHost_);
    // The user's pick in the fibre list goes to the file sets; a pick made
    // by code carries a Tag.
    QComboBox* files = panels_.Parameters()->Files100;
    connect(files, &QComboBox::activated, this, [this, files](int index) {
        if (files->property("Tag").toString().isEmpty()) ctx_.Links.FileSets->Files100Click(index);
    });
}

void MainForm::SetBuildDate() { ctx_.Flags.BuildDate = BuildDateText(); }

// Turns the stored settings into the window as it first appears. The order counts: the settings
// choose the language and size, these choose the fonts and captions, and the scaling, label
// fitting and grid rows come after the fonts. The traces are cleared and the panels filled once
// the form has its final size.
void MainForm::Load() {
    model::SettingsBlock& ini = ctx_.Settings.IniData;
    SetBuildDate();
    SetHeightTwips(StartupFormHeight(HeightTwips()));
    // Held until Load returns, so it also covers the message about unreadable settings.
    const BusyGuard busy(ctx_.State);
    model::StrToByte(QString(), ini.TLossName);

    QString error;
    // A failed read only warns. The load goes on with what the settings block holds, and
    // CheckOptionDefault goes over it either way.
    if (!ReadSettings(ctx_.Settings, ctx_.Ws, &error))
        platform::MsgBox(error, platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), this);
    const LanguageChoice lang = ChooseLanguage(model::ByteToStr(ini.Language));
    // The message texts are fetched by LangOffset plus a number, so it is set before any caption
    // is made.
    ctx_.Ws.LangOffset = lang.LangOffset;
    ui::UseQtTranslations(ctx_.Ws.LangOffset);
    ctx_.Flags.MidDot[0] = lang.MidDot;
    CheckOptionDefault(ini);
    // A stored size whose windows do not fit the screen gives way to the
    // next smaller one for this run; the stored size stays for a larger
    // screen.
    const int windowSize = FittingWindowSize(ini.WindowSize, ctx_.Look.AvailableArea());
    // Fonts, the checked menu item and the size mode all take the fitted size and not
    // ini.WindowSize, so they agree with each other when the stored size is too large for the
    // screen.
    ctx_.Look.SetCommonFont(ctx_.Ws.LangOffset, windowSize);
    SetControlFonts();
    batchCommands_.SetBatchTextChosen(false);

    if (!instance_) instance_ = std::make_unique<InstanceLock>();
    // Only the copy of the program that gets the lock clears old work folders; one that does not
    // get it leaves them alone.
    if (instance_->TryAcquire()) ctx_.Links.Report->DeleteOldWorkFolders(true);

    menus_.SetCaptions();
    const int checked = CheckedSizeItem(windowSize);
    menus_.State().CheckSize(checked);
    LoadMouseIcons();
    tracestore::d_ini_commem();
    expandFix_ = 0;
    markerDrag_.DropPendingMeasurement();
    PlaceWindow();
    ctx_.State.SetMouseBusy(0);

    ctx_.Look.SetSizeMode(windowSize);
    ctx_.Look.SetFormSize(*this, false);
    // Reported only now that SetFormSize has run. From here on LateBuild puts its hosts back to
    // their designed size, builds, and scales the new controls itself.
    late_.ControlsScaled();
    // One fixed form in each size: it neither shrinks nor grows.
    setFixedSize(size());
    FitLabels();
    CorrectGridRows();
    FitWave();
    SetColors();
    eventSortFlag_ = 0;
    ctx_.Trace->SetWaveBackColor(ctx_.Ws.Colors.PicColor[0]);
    helpFilePath_ = HelpPageUrl(0);
    for (ui::FloatingWindowEntry& e : ctx_.FloatWins.Entries) e.ShownFlag = 0;
    ctx_.Ws.SelState.DispMode[0] = 0;

    traces_.AllWaveClear(1);
    model::SetUnitFormat(ctx_.Ws);
    panels_.DispParameter();
    ctx_.Trace->MarkStale(view::Stale::ScaleLabels | view::Stale::Cleared);
    traces_.SetCaption();
    panels_.InitGridLayout();
    panels_.SetScreenLayout();
    // With 0 here the next activation shows the splash.
    titleFlag_ = 0;
    // Comes last, when the window already has its language, fonts, size and colours.
    ctx_.Links.Dispersion->Load();
}

// The two optional pointer pictures named in the settings; a picture that
// cannot be loaded leaves the designed pointer.
void MainForm::LoadMouseIcons() {
    // The cursor is taken by reference, so the caller's member keeps it beyond the labels set
    // here; CondMouseIcon in the flags is such a member. The length is passed along because the
    // pointer alone does not tell the size of the settings field.
    auto apply = [](const char* field, int len, QCursor& icon, const std::array<QLabel*, 3>& controls) {
        const QString name = model::ByteToStr(field, len);
        if (name.isEmpty()) return;
        const QPixmap picture(name);
        if (picture.isNull()) return;
        icon = QCursor(picture);
        for (QLabel* l : controls) l->setCursor(icon);
    };
    const model::SettingsBlock& ini = ctx_.Settings.IniData;
    apply(ini.TitleIcon, sizeof ini.TitleIcon, titleMouseIcon_, panels_.Parameters()->TitleLine());
    apply(ini.CondIcon, sizeof ini.CondIcon, ctx_.Flags.CondMouseIcon, panels_.Parameters()->IorLabels());
}

// Unload stores the top left corner of the frame, and move() places that same corner, so the
// window does not shift by its title bar from one run to the next. The rectangles of all screens
// go along with the stored place. Without a primary screen, the size passed is an invalid QSize.
void MainForm::PlaceWindow() {
    std::vector<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens()) screens.push_back(s->geometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize screen = primary ? primary->geometry().size() : QSize();
    move(StartupFormPosition(ctx_.Settings.IniData.MainFormLeft, ctx_.Settings.IniData.MainFormTop, screen,
                             frameGeometry().width(), screens));
}

// The new heights are worked out from the present ones, so a second run would scale the rows
// again; Load calls this once. The event table has a rule of its own that also takes the size mode
// and the language, while the two zoom grids go by the vertical factor alone.
void MainForm::CorrectGridRows() {
    const double fy = ctx_.Look.SizeFactorY;
    for (platform::FlexGrid* g :
         {ctx_.Trace->EventGrids().EventTbl, ctx_.Trace->EventGrids().EventZoom, ctx_.Trace->EventGrids().ZoomResult}) {
        for (int r = 0; r < g->Rows(); ++r) {
            g->SetRowHeight(r, g == ctx_.Trace->EventGrids().EventTbl
                                   ? EventTblRowHeight(g->RowHeight(r), ctx_.Look.SizeMode, fy, ctx_.Ws.LangOffset)
                                   : ScaledRowHeight(g->RowHeight(r), fy));
        }
    }
}

// What fits depends on the font and the scale, so this runs after both are set. Both pages of the
// manual result tab are fitted, the hidden one included.
void MainForm::FitLabels() {
    const MarkerResultPanel& r = *markerResults_.Panel();
    QWidget* const panels[] = {panels_.Parameters()->FrmParameter,
                               panels_.AutoResults()->AutoResult,
                               r.MakPos6,
                               r.MakPos2,
                               r.TabManualResult->widget(0),
                               r.TabManualResult->widget(1),
                               r.ZeroPosFrame,
                               bars_->MarkerMoves()->FrmMarker};
    for (QWidget* p : panels) ui::FitLabelRows(*p);
    // Labels that stand alone on the form and on the trace view.
    ui::FitLabelLine(*form_, {panels_.Parameters()->SmpTitleLabel[18]});
    ctx_.Trace->FitLabels();
    ctx_.Links.FileSets->FitLabels();
}

void MainForm::FitWave() { ctx_.Trace->SetWaveSize(FitWavePicture(ctx_.Trace->WaveSize())); }

void MainForm::SetColors() { ui::InitColorTable(ctx_.Ws.Colors, *this); }

// Runs each time the window becomes active. The splash appears on the first activation after Load,
// and titleFlag_ keeps it from coming back.
void MainForm::Activate() {
    if (titleFlag_ == 0) {
        auto* about = new AboutBox(ctx_, true);
        about->show();
        titleFlag_ = 1;
        // Paints the splash at once, without waiting for the event loop.
        about->repaint();
    }
    // While the window is minimised its floating windows are hidden and must not be raised. Resize
    // sets this flag back to 0 when it shows them again.
    if (minimizedFlag_ == -1) return;
    if (menus_.ActiveFrontFlag() == -1) ui::ChildWinTopMost(ctx_.FloatWins);
    if (ctx_.FloatWins[ui::kEventWin].ShownFlag == 1 && ctx_.Links.AnalysisDialogs->EventWinClickPending()) {
        // A click still pending from the event window is carried out here on the event table and
        // then cleared, so the next activation does not repeat it.
        eventTable_.EventTbl_Click();
        ctx_.Links.AnalysisDialogs->ClearEventWinClick();
    }
}

void MainForm::ShowAboutBox() {
    const ui::TopMostPause pause(ctx_.FloatWins);
    // A guarded pointer, because the box may be deleted while exec() runs its own event loop; it
    // then reads null and the delete below is skipped. The pause above lasts until this method
    // returns.
    QPointer<AboutBox> about = new AboutBox(ctx_, titleFlag_ == 0);
    about->exec();
    if (about) delete about;
}

bool MainForm::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate: Activate(); break;
    case QEvent::FocusIn:
        ui::ChildWinTopMost(ctx_.FloatWins);  // the window itself receives the focus
        break;
    default: break;
    }
    // The base class still gets each event, so Qt's own handling of activation and focus goes on.
    return QMainWindow::event(e);
}

bool MainForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == form_) {
        if (e->type() == QEvent::MouseButtonPress) {
            ui::ChildWinTopMost(ctx_.FloatWins);  // a click on the window's free area
        } else if (e->type() == QEvent::MouseMove) {
            const auto* m = static_cast<QMouseEvent*>(e);
            FormMouseMove(m->buttons(), m->modifiers());
        }
    }
    // Presses and moves are only watched: the base class decides the result, so the client widget
    // still receives them.
    return QMainWindow::eventFilter(watched, e);
}

bool MainForm::QueryUnload() {
    const int LangOffset = ctx_.Ws.LangOffset;
    const int answer = Modal(ctx_, [&] {
        return platform::MsgBox(platform::LoadResString(LangOffset + 8006), platform::MsgButtons::YesNo,
                                platform::MsgIcon::Warning, QString(), this);
    });
    // Only Yes lets the program end; any other answer keeps it running.
    return answer == platform::MsgYes;
}

void MainForm::closeEvent(QCloseEvent* e) {
    // When the shut-down began elsewhere, as at the end of a session, the close() inside Unload
    // arrives here and must pass without a second question.
    if (unloading_) {
        e->accept();
        return;
    }
    if (!QueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    Unload();
}

// The shut-down, run once whichever way it starts. The floating windows go first, then the
// settings are written while the main window still stands, then the help and the other windows
// close, and this window closes last. Only after that come the exit event and the end of the event
// loop.
void MainForm::Unload() {
    if (unloading_) return;
    // Set before anything closes, because the message box and the closing windows below can lead
    // back into closeEvent or the session handler.
    unloading_ = true;
    floating_.ChildWinUnloadAll();
    // A minimised or maximised window has no ordinary place to remember, so the position stored
    // earlier stays.
    if (windowState() == Qt::WindowNoState) {
        const QPoint pos = frameGeometry().topLeft();
        ctx_.Settings.IniData.MainFormLeft = static_cast<std::int32_t>(platform::PixelsToTwips(pos.x()));
        ctx_.Settings.IniData.MainFormTop = static_cast<std::int32_t>(platform::PixelsToTwips(pos.y()));
    }
    // A failed write names the settings file in a warning, and the shut-down goes on.
    if (!WriteIniData(ctx_.Settings, ctx_.Ws)) {
        platform::MsgBox(platform::LoadResString(ctx_.Ws.LangOffset + 9500) + QLatin1Char('\n') + SettingsFilePath(),
                         platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), this);
    }
    CloseHelp();
    // Every other window of the program closes before this one.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Qt counts popup menus among the top-level widgets; they are passed over, as are windows
        // not shown.
        if (w == this || qobject_cast<QMenu*>(w) || !w->isVisible()) continue;
        w->close();
    }
    close();
    // Raised before quit(), while the event loop has not yet been told to end.
    ctx_.Links.Automation->RaiseEvents(kEventExit, 0);
    QCoreApplication::quit();
}

void MainForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Qt sends this event after the state has changed, so isMinimized() in Resize already gives
    // the new state.
    if (e->type() == QEvent::WindowStateChange) Resize();
}

// While the window is minimised its open floating windows are hidden; the
// first resize after that, the restore, shows exactly those again on top.
void MainForm::Resize() {
    // Here -1 means set and 0 not set. With windows 0 and 2 open, childWinWasShown_ becomes -1, 0,
    // -1, 0 and those two are hidden; the restore raises just these and puts both flags back to 0.
    // The test of childWinHidden_ keeps the record from being taken again before the windows are
    // back.
    if (isMinimized() && childWinHidden_ == 0) {
        for (int i = 0; i < 4; ++i) {
            ui::FloatingWindowEntry& entry = ctx_.FloatWins[i];
            if (entry.ShownFlag == 1) {
                childWinWasShown_[i] = -1;
                // ShownFlag is not touched here, so the entry still counts as open while its
                // window is hidden.
                if (entry.Window) entry.Window->hide();
            } else {
                childWinWasShown_[i] = 0;
            }
        }
        childWinHidden_ = -1;
        minimizedFlag_ = -1;
    } else if (childWinHidden_ == -1) {
        for (int i = 0; i < 4; ++i) {
            if (childWinWasShown_[i] == -1) ui::WindowTopMost(ctx_.FloatWins[i].Window);
        }
        childWinHidden_ = 0;
        minimizedFlag_ = 0;
    }
}

void MainForm::FormMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // Only a plain move changes the readout: with a button or modifier key down, or with the
    // readout hidden, it stays as it is.
    if (buttons != Qt::NoButton || modifiers != Qt::NoModifier || !ctx_.Trace->ReadoutVisible()) return;
    const int LangOffset = ctx_.Ws.LangOffset;
    ctx_.Trace->ShowReadout(platform::LoadResString(LangOffset + 4326));
}

}  // namespace mainwindow
