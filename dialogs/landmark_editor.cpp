/*
 * Edits a landmark of the current trace: two lists and a row of text boxes, loaded into setup_ and
 * stored back on OK. Typing passes two checks. eventFilter remembers the box's text and swallows
 * characters that LandmarkKeyFilter refuses; Param_Change then judges the whole text of the two
 * sheath boxes and puts the remembered text back if it fails. CmdOK_Click gives all fields to
 * StoreLandmark, stays open on a message, and otherwise tells the landmark window through
 * requests_ before closing.
 */
#include "dialogs/landmark_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/analysis_window_context.h"
#include "dialogs/field_box.h"
#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using namespace ui::design;

namespace {

// The boxes stand this far right of the designer's column, and the captions
// are as much wider: the longest Japanese caption needs the room.
constexpr int kColumnShift = 300;

// The title of the store's messages.
const char kStoreTitle[] = "QW518300C";

QLineEdit* Box(QWidget* parent, int i, int l, int t, int w) {
    return ui::design::Make<QLineEdit>(parent, ArrayName("Param", i), l, t, w, 315);
}

}  // namespace

LMset::LMset(model::Workspace& ws, AnalysisWindowRequests& requests, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "LMset", 7200 + kColumnShift, 5100), requests_(requests) {
    setWindowTitle(S(4201));

    const int rowTop[10] = {180, 600, 1020, 1440, 1860, 2220, 2640, 3060, 3480, 3900};
    // Row 4 has a caption but no box; the captions of rows 5 and 6 are indented beneath it, from
    // 120 to 360.
    const int messLeft[10] = {120, 120, 120, 120, 120, 360, 360, 120, 120, 120};
    for (int i = 0; i < 10; ++i)
        mess[static_cast<std::size_t>(i)] =
            Label(this, ArrayName("mess", i), messLeft[i], rowTop[i], 1560 + kColumnShift, 255, LabelText(S(4202 + i)));
    Code = ui::design::Make<QComboBox>(this, N("Code"), 1740 + kColumnShift, rowTop[0] - 45, 4500, 315);
    // Each group fills one row with three boxes, numbered from 3 * g: group 0 has boxes 0 to 2 in
    // row 1, group 1 has boxes 3 to 5 in row 2. The box numbers must agree with the indices used
    // by the landmark rules.
    for (int g = 0; g < 2; ++g) {
        const int t = rowTop[1 + g] - 30;
        Param[static_cast<std::size_t>(3 * g)] = Box(this, 3 * g, 1740 + kColumnShift, t, 600);
        D[static_cast<std::size_t>(g)] =
            Label(this, ArrayName("D", g), 2370 + kColumnShift, t, 120, 315, QStringLiteral(":"));
        Param[static_cast<std::size_t>(3 * g + 1)] = Box(this, 3 * g + 1, 2520 + kColumnShift, t, 450);
        min[static_cast<std::size_t>(g)] =
            Label(this, ArrayName("min", g), 3000 + kColumnShift, t, 120, 315, QStringLiteral(":"));
        Param[static_cast<std::size_t>(3 * g + 2)] = Box(this, 3 * g + 2, 3150 + kColumnShift, t, 750);
        fromto[static_cast<std::size_t>(g)] = Label(this, ArrayName("fromto", g), 4020 + kColumnShift, t, 3000, 315,
                                                    QStringLiteral("(000:00:00.00-359:59:59.99)"));
    }
    Param[6] = Box(this, 6, 1740 + kColumnShift, rowTop[3] - 30, 900);
    Per = Label(this, N("Per"), 2700 + kColumnShift, rowTop[3] - 30, 2400, 315, QStringLiteral("% (00.00-99.99)"));
    for (int g = 0; g < 2; ++g) {
        const int t = rowTop[5 + g] - 30;
        // Boxes 7 and 8 stand in rows 5 and 6. Their range labels continue the fromto array at 2
        // and 3, after the two of the groups above.
        Param[static_cast<std::size_t>(7 + g)] = Box(this, 7 + g, 1740 + kColumnShift, t, 1500);
        fromto[static_cast<std::size_t>(2 + g)] = Label(this, ArrayName("fromto", 2 + g), 3300 + kColumnShift, t, 2400,
                                                        315, QStringLiteral("(0-2147483647)"));
    }
    Unit = ui::design::Make<QComboBox>(this, N("Unit"), 1740 + kColumnShift, rowTop[7] - 45, 2400, 315);
    Param[9] = Box(this, 9, 1740 + kColumnShift, rowTop[8] - 30, 900);
    um = Label(this, N("um"), 2700 + kColumnShift, rowTop[8] - 30, 2400, 315, QStringLiteral("um (0.0-99.9)"));
    Param[10] = Box(this, 10, 1740 + kColumnShift, rowTop[9] - 30, 5340);
    CmdOK = OkButton("CmdOK", 2280 + kColumnShift / 2, 4440, 1215, 4212);
    CmdCancel = CancelButton("CmdCancel", 3780 + kColumnShift / 2, 4440, 1215, 4213);

    FinishEdit({Param[kLandmarkComment]});

    for (int i = 0; i < kLandmarkBoxes; ++i) {
        QLineEdit* b = Param[static_cast<std::size_t>(i)];
        // The dialog sees key presses before the box does, so it can note the text as it was and
        // hold back a character.
        b->installEventFilter(this);
        if (i == kLandmarkComment)
            LimitFieldBox(b, kLandmarkCommentChars, kLandmarkCommentBytes);
        else
            b->setMaxLength(LandmarkBoxMaxLength(i));
        // Connected before LoadLandmark, so the loaded sheath texts run through Param_Change as
        // well, and an accepted one becomes the text to fall back on before any key is pressed.
        connect(b, &QLineEdit::textChanged, this, [this, i] { Param_Change(i); });
    }
    LoadLandmark();

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
}

void LMset::LoadLandmark() {
    const int LangOffset = ws_.LangOffset;
    for (int i = 0; i < kLandmarkCodeCount; ++i)
        Code->addItem(platform::LoadResString(LangOffset + kLandmarkCodeText + i));
    for (int i = 0; i < 2; ++i) Unit->addItem(platform::LoadResString(LangOffset + kLandmarkUnitText + i));
    setup_ = dialogs::LoadLandmark(ws_.CurWaveRec());
    Code->setCurrentIndex(setup_.CodeIndex);
    Unit->setCurrentIndex(setup_.UnitIndex);
    for (int i = 0; i < kLandmarkBoxes; ++i) {
        const QString& text = setup_.Param[static_cast<std::size_t>(i)];
        QLineEdit* b = Param[static_cast<std::size_t>(i)];
        // A stored text is shown whole, whatever the box's length.
        if (i != kLandmarkComment && text.size() > b->maxLength()) b->setMaxLength(static_cast<int>(text.size()));
        // QLineEdit cuts a text to its maximum length when it is set, so the limit has to be
        // raised first. A stored text of 12 characters in a box limited to 10 raises the limit to
        // 12.
        b->setText(text);
    }
}

bool LMset::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    int box = -1;
    for (int i = 0; i < kLandmarkBoxes; ++i)
        if (watched == Param[static_cast<std::size_t>(i)]) box = i;
    if (box < 0) return QDialog::eventFilter(watched, e);
    QLineEdit* b = Param[static_cast<std::size_t>(box)];
    // Noted before the tests below, because Backspace and Delete type no character but still
    // change the text, and Param_Change may have to undo that too.
    keyText_[static_cast<std::size_t>(box)] = b->text();
    const QString text = static_cast<QKeyEvent*>(e)->text();
    // Keys that type no character (arrows, Delete, Enter, Backspace) pass.
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127) return false;
    // Returning true swallows the key, so a character for which the filter gives 0 never reaches
    // the box. Pasted text does not come through here character by character; in the sheath boxes
    // Param_Change checks it as a whole.
    return LandmarkKeyFilter(box, b->text(), text[0].unicode()) == 0;
}

void LMset::Param_Change(int index) {
    if (index != kLandmarkSheathIn && index != kLandmarkSheathOut) return;
    // Putting the old text back fires textChanged again; the flag stops that second call from
    // checking it and showing another message.
    if (changing_) return;
    QLineEdit* b = Param[static_cast<std::size_t>(index)];
    QString& before = keyText_[static_cast<std::size_t>(index)];
    const SheathCheck c = CheckSheathText(b->text());
    if (c.Keep) {
        // An accepted text becomes the new fallback, so a later refusal returns to it even if the
        // change came without a key press, as a paste with the mouse does.
        before = b->text();
        return;
    }
    // A refusal with message number 0 puts the old text back silently.
    if (c.Message != 0)
        platform::MsgBox(platform::LoadResString(ws_.LangOffset + c.Message), platform::MsgButtons::OK,
                         platform::MsgIcon::Warning, QString(), this);
    changing_ = true;
    b->setText(before);
    changing_ = false;
}

void LMset::CmdOK_Click() {
    LandmarkInput in;
    in.CodeIndex = Code->currentIndex();
    in.UnitIndex = Unit->currentIndex();
    for (int i = 0; i < kLandmarkBoxes; ++i)
        in.Param[static_cast<std::size_t>(i)] = Param[static_cast<std::size_t>(i)]->text();

    model::TraceRecord& cur = ws_.CurWaveRec();
    // Taken before the store, which works on the same record and may change the count.
    // LandmarksStored needs the old number to know how many rows the open window still shows.
    const std::int32_t countBefore = cur.LandmarkCount;
    LandmarkStoreResult r;
    {
        // The inner block ends the wait cursor before a message box can appear.
        platform::WaitCursor wait;
        QCoreApplication::processEvents();
        r = StoreLandmark(cur, setup_, in);
    }
    if (r.Message != 0) {
        // A negative Focus means that the message belongs to no particular box. Otherwise the
        // focus moves first, so that the user is back in the box concerned once the message is
        // closed.
        if (r.Focus >= 0) Param[static_cast<std::size_t>(r.Focus)]->setFocus();
        platform::MsgBox(platform::LoadResString(ws_.LangOffset + r.Message), platform::MsgButtons::OK,
                         platform::MsgIcon::Warning, QString::fromLatin1(kStoreTitle), this);
        // Leaves the dialog open with the entries as typed, so they can be corrected and OK
        // pressed again.
        return;
    }

    // The open landmark window: its rows taken down to the first, scrolled
    // back, then rebuilt for the new count.
    requests_.LandmarksStored(countBefore);
    answer_ = model::DlgChanged;
    accept();
}

}  // namespace dialogs
