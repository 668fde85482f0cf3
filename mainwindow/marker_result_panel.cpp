/*
 * Builds the controls that show marker measurements and later writes finished texts, colours and
 * check marks into them; the values arrive already formatted from the caller. The constructor
 * creates the controls with English captions, SetCaptions replaces the wording with resource
 * strings of the chosen language, and the Show methods fill in values and units. The label arrays
 * tie these steps together: their index layout is fixed while building and used again as plain
 * numbers in the captions and Show methods, so a change of layout has to be made in all of them.
 */
#include "mainwindow/marker_result_panel.h"

#include <QByteArray>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "mainwindow/core/result_texts.h"
#include "platform/strings.h"

namespace mainwindow {

using ui::design::ArrayName;
using ui::design::Button;
using ui::design::Frame;
using ui::design::Label;
using ui::design::Make;
using ui::design::Option;
using ui::design::SetText;

using ui::design::kCentre;
using ui::design::kRight;
using ui::design::N;

namespace {

// A row per marker of title, colon, value and unit; the colons carry the
// indexes after the titles'. The array names end in `suffix`.
void BuildPositionRows(QGroupBox* frame, std::span<const char* const> names, const char* suffix,
                       const MarkerResultPanel::PositionRows& rows) {
    // Puts the suffix between the base name and the index: with suffix "2", title 1 is named from
    // "MakPosTitle2" and 1. The joined bytes are a temporary, so the pointer is valid only during
    // the ArrayName call.
    auto name = [suffix](const char* base, std::size_t i) {
        return ArrayName((QByteArray(base) + suffix).constData(), static_cast<int>(i));
    };
    const std::size_t count = names.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Rows are 240 apart and 225 high. The sixth row starts at 240 + 240 * 5 = 1440 and ends
        // at 1665, inside the 1725 high frame; the second ends at 705, inside the 780 of the
        // two-marker frame.
        const int y = 240 + 240 * static_cast<int>(i);
        rows.Titles[i] = Label(frame, name("MakPosTitle", i), 90, y, 300, 225, N(names[i]));
        // With six markers the title of X1 is element 1 and its colon element 7. ShowPositions
        // relies on the same offset to colour both.
        rows.Titles[i + count] = Label(frame, name("MakPosTitle", i + count), 390, y, 90, 225, N(":"));
        rows.Values[i] = Label(frame, name("MarkPosition", i), 480, y, 810, 225, {}, kRight);
        rows.Units[i] = Label(frame, name("MakPosUnit", i), 1305, y, 450, 225, N("km"));
        ui::SetWidestTexts(rows.Values[i], WidestDistanceNumbers());
    }
    rows.Titles[0]->setFont(ui::design::MarkFont());
}

// The palette is copied, changed and set back, so only the text colour differs and the label's
// other colours stay.
void SetColor(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

}  // namespace

// The two position frames overlap on the form, as do the button pairs at the bottom, so the layout
// code has to choose which of them is visible.
MarkerResultPanel::MarkerResultPanel(QWidget* form, QObject* owner) : QObject(owner) {
    // Marker positions: rows "*", X1, X2, X3, X4, V, and "*", X.
    MakPos6 = Frame(form, "MakPos6", 7740, 4800, 1815, 1725, "Marker Position");
    const char* const names6[] = {"*", "X1", "X2", "X3", "X4", "V"};
    // The spans returned by Rows refer to the member arrays, so the labels created through them
    // are stored directly in the panel.
    BuildPositionRows(MakPos6, names6, "", Rows(6));
    MakPos2 = Frame(form, "MakPos2", 7680, 4920, 1815, 780, "Marker Position");
    const char* const names2[] = {"*", "X"};
    BuildPositionRows(MakPos2, names2, "2", Rows(2));

    BuildManualResults(form);

    ZeroPosFrame = Frame(form, "ZeroPosFrame", 480, 5520, 3015, 735, "Horizontal Offset");
    ZeroPosTitle = Label(ZeroPosFrame, N("ZeroPosTitle"), 120, 330, 1350, 225, N("Horizontal Offset"));
    // This colon is the same in all languages and is not touched again, so it gets neither a name
    // nor a member.
    Label(ZeroPosFrame, {}, 1470, 330, 90, 225, N(":"));
    ZeroPosition = Label(ZeroPosFrame, N("ZeroPosition"), 1575, 330, 870, 225, {}, kRight);
    ZeroPosUnit = Label(ZeroPosFrame, N("ZeroPosUnit"), 2460, 330, 450, 225, N("km"));
    ui::SetWidestTexts(ZeroPosition, WidestDistanceNumbers());

    // Execute stands where Prior stands, Return where Next stands.
    CmdPrior = Button(form, N("CmdPrior"), 5400, 6120, 975, 375, "Prior");
    CmdExecute = Button(form, N("CmdExecute"), 5400, 6120, 975, 375, "Execute");
    CmdNext = Button(form, N("CmdNext"), 6450, 6120, 975, 375, "Next");
    CmdReturn = Button(form, N("CmdReturn"), 6450, 6120, 975, 375, "Return");
}

// Tab 0 splice and return loss, tab 1 loss and total return loss.
void MarkerResultPanel::BuildManualResults(QWidget* form) {
    TabManualResult = Make<QTabWidget>(form, N("TabManualResult"), 120, 4920, 5250, 1530);
    // Both pages are created without a parent; addTab hands them to the tab widget, which then
    // owns them.
    auto* splice = new QWidget;
    auto* loss = new QWidget;
    splice->setObjectName(N("SpliceResult"));
    loss->setObjectName(N("LossResult"));
    // The order of the two addTab calls fixes the tab indexes that SetCaptions and the layout use.
    // The doubled ampersand shows as a single one, since Qt reads one alone as a shortcut mark.
    TabManualResult->addTab(splice, N("Splice && Return Loss"));
    TabManualResult->addTab(loss, N("Loss && Total Return Loss"));

    // Row: title, "Loss(", "*", ")", ":", value, unit.
    const int y0 = 90, dy = 240;
    const char* rowTitle[] = {"Splice", "Return"};
    for (int r = 0; r < 2; ++r) {
        // Each row takes five elements: the splice row 0 to 4, the return row 5 to 9. Elements 5
        // and 6 are therefore the return row's title and opening bracket, which SetReturnLossTitle
        // changes.
        const int b = 5 * r, y = y0 + dy * r;
        SpliceResultTitle[b] = Label(splice, ArrayName("SpliceResultTitle", b), 90, y, 600, 225, N(rowTitle[r]));
        SpliceResultTitle[b + 1] = Label(splice, ArrayName("SpliceResultTitle", b + 1), 690, y, 420, 225, N("Loss("));
        SpliceResultTitle[b + 2] =
            Label(splice, ArrayName("SpliceResultTitle", b + 2), 1110, y, 150, 225, N("*"), kCentre);
        SpliceResultTitle[b + 3] = Label(splice, ArrayName("SpliceResultTitle", b + 3), 1260, y, 90, 225, N(")"));
        SpliceResultTitle[b + 4] = Label(splice, ArrayName("SpliceResultTitle", b + 4), 1350, y, 90, 225, N(":"));
    }
    SpliceResultTitle[2]->setFont(ui::design::MarkFont());
    const char* fiber[] = {"Fiber Loss[x1-x2]", "Fiber Loss[x3-x4]"};
    for (int r = 0; r < 2; ++r) {
        // The fibre loss rows need only a title and a colon. They take elements 10, 11 and 12, 13,
        // which fills the array of 14, and stand at 90 + 240 * 2 = 570 and 810.
        const int b = 10 + 2 * r, y = y0 + dy * (2 + r);
        SpliceResultTitle[b] = Label(splice, ArrayName("SpliceResultTitle", b), 90, y, 1260, 225, N(fiber[r]));
        SpliceResultTitle[b + 1] = Label(splice, ArrayName("SpliceResultTitle", b + 1), 1350, y, 90, 225, N(":"));
    }
    const char* units[] = {"dB", "dB", "dB/km", "dB/km"};
    for (int r = 0; r < 4; ++r) {
        const int y = y0 + dy * r;
        // Values and units run through all four rows in the order ShowSplice expects: splice loss,
        // return loss, then the two fibre losses.
        SpliceResultData[r] = Label(splice, ArrayName("SpliceResultData", r), 1440, y, 1050, 225, {}, kRight);
        SpliceUnit[r] = Label(splice, ArrayName("SpliceUnit", r), 2520, y, 900, 225, N(units[r]));
        ui::SetWidestTexts(SpliceResultData[r], WidestLevelTexts());
    }
    // Qt by default makes radio buttons of one parent exclude each other. Each tab page thus has
    // its own LSA/2PA pair, and the pairs are kept equal only by SetLossMethod.
    OptSpliceLSA = Option(splice, N("OptSpliceLSA"), 3660, 180, 1200, 255, "LSA");
    OptSplice2PA = Option(splice, N("OptSplice2PA"), 3660, 480, 1200, 255, "2PA");

    // Row: title, "(", "*-X", "):", value, unit.
    const char* lossTitle[] = {"Distance", "Loss", "Fiber Loss"};
    const char* lossUnit[] = {"km", "dB", "dB/km"};
    for (int r = 0; r < 3; ++r) {
        // Four elements per row put the row titles at 0, 4 and 8, the ones SetCaptions translates.
        const int b = 4 * r, y = y0 + dy * r;
        LossResultTitle[b] = Label(loss, ArrayName("LossResultTitle", b), 90, y, 1050, 225, N(lossTitle[r]));
        LossResultTitle[b + 1] = Label(loss, ArrayName("LossResultTitle", b + 1), 1140, y, 90, 225, N("("));
        LossResultTitle[b + 2] = Label(loss, ArrayName("LossResultTitle", b + 2), 1230, y, 345, 225, N("*-X"), kCentre);
        LossResultTitle[b + 2]->setFont(ui::design::MarkFont());
        LossResultTitle[b + 3] = Label(loss, ArrayName("LossResultTitle", b + 3), 1575, y, 150, 225, N("):"));
        LossResultData[r] = Label(loss, ArrayName("LossResultData", r), 1830, y, 1050, 225, {}, kRight);
        LossUnit[r] = Label(loss, ArrayName("LossUnit", r), 2895, y, 780, 225, N(lossUnit[r]));
        // Only the first row shows a distance; the other two show levels and are fitted for those.
        ui::SetWidestTexts(LossResultData[r], r == 0 ? WidestDistanceNumbers() : WidestLevelTexts());
    }
    const int y = y0 + dy * 3;
    TRLResultTitle[0] = Label(loss, ArrayName("TRLResultTitle", 0), 90, y, 1275, 225, N("Total Return Loss"));
    TRLResultTitle[1] = Label(loss, ArrayName("TRLResultTitle", 1), 1365, y, 360, 225, N("*-X"), kCentre);
    TRLResultTitle[1]->setFont(ui::design::MarkFont());
    TRLResultTitle[2] = Label(loss, ArrayName("TRLResultTitle", 2), 1725, y, 90, 225, N(":"));
    TRLResultData = Label(loss, N("TRLResultData"), 1830, y, 1050, 225, {}, kRight);
    TRLossUnit = Label(loss, N("TRLossUnit"), 2895, y, 780, 225, N("dB"));
    ui::SetWidestTexts(TRLResultData, WidestLevelTexts());
    OptLossLSA = Option(loss, N("OptLossLSA"), 3780, 180, 1200, 255, "LSA");
    OptLoss2PA = Option(loss, N("OptLoss2PA"), 3780, 480, 1200, 255, "2PA");
}

// Each text is loaded by the language's offset plus a common id, so one list of ids serves all
// languages. Marker names, colons and units are left out: names and colons stay as built, and
// units that vary come with the values.
void MarkerResultPanel::SetCaptions(int langOffset) {
    auto t = [langOffset](int id) { return platform::LoadResString(langOffset + id); };
    SetText(MakPos6, t(4316));
    SetText(MakPos2, t(4316));
    TabManualResult->setTabText(0, t(4444));
    SetText(SpliceResultTitle[0], t(4433));
    SetText(SpliceResultTitle[1], t(4422));
    SetText(SpliceResultTitle[5], t(4421));
    SetText(SpliceResultTitle[6], t(4437));
    // The return loss row reads the reflection height on traces that show heights.
    ui::SetWidestTexts(SpliceResultTitle[5], {t(4421), t(4395)});
    // The bracket with four leading spaces is the one passed in with the height title, so the
    // label has room for either form.
    ui::SetWidestTexts(SpliceResultTitle[6], {t(4437), QStringLiteral("    (")});
    SetText(SpliceResultTitle[10], t(4346));
    SetText(SpliceResultTitle[12], t(4347));
    TabManualResult->setTabText(1, t(4445));
    SetText(LossResultTitle[0], t(4352));
    SetText(LossResultTitle[4], t(4353));
    SetText(LossResultTitle[8], t(4354));
    SetText(TRLResultTitle[0], t(4434));
    for (QRadioButton* lsa : {OptSpliceLSA, OptLossLSA}) SetText(lsa, t(4348));
    for (QRadioButton* twoPoint : {OptSplice2PA, OptLoss2PA}) SetText(twoPoint, t(4349));
    SetText(ZeroPosFrame, t(4436));
    SetText(ZeroPosTitle, t(4436));
    SetText(CmdExecute, t(4423));
    SetText(CmdReturn, t(4424));
    SetText(CmdPrior, t(4337));
    SetText(CmdNext, t(4338));
}

// A count other than 2 selects the six-marker set. The spans point into this object and must not
// be kept beyond its life.
MarkerResultPanel::PositionRows MarkerResultPanel::Rows(int count) {
    if (count == 2) return {MakPosTitle2, MarkPosition2, MakPosUnit2};
    return {MakPosTitle, MarkPosition, MakPosUnit};
}

void MarkerResultPanel::ShowPositions(int count, const std::array<QString, 6>& positions, const QString& unit,
                                      int selected, const QColor& mark, const QColor& fore) {
    // The number of rows comes from the chosen label set and not from the count itself. With two
    // markers, positions 2 to 5 are not read.
    const PositionRows rows = Rows(count);
    for (std::size_t i = 0; i < rows.Values.size(); ++i) {
        rows.Values[i]->setText(positions[i]);
        rows.Units[i]->setText(unit);
        // A selection of -1 matches no row, so all are drawn in the plain colour. With two markers
        // and selection 1, title 1, colon 3, value 1 and unit 1 get the mark colour.
        const QColor& c = static_cast<int>(i) == selected ? mark : fore;
        for (QLabel* l : {rows.Titles[i], rows.Titles[i + rows.Values.size()], rows.Values[i], rows.Units[i]})
            SetColor(l, c);
    }
}

void MarkerResultPanel::ShowZeroPosition(const QString& position, const QString& unit) {
    ZeroPosition->setText(position);
    ZeroPosUnit->setText(unit);
}

// The unit labels of the loss and total return loss rows are not written here; they keep the dB
// given when built.
void MarkerResultPanel::ShowLoss(const LossTexts& texts) {
    LossResultData[0]->setText(texts.Distance);
    LossUnit[0]->setText(texts.DistanceUnit);
    LossResultData[1]->setText(texts.Loss);
    LossResultData[2]->setText(texts.LossPerDist);
    if (!texts.PerDistUnit.isEmpty()) LossUnit[2]->setText(texts.PerDistUnit);
    TRLResultData->setText(texts.Torl);
}

// Only the two fibre loss units follow the distance unit; units 0 and 1 stay dB.
void MarkerResultPanel::ShowSplice(const std::array<QString, 4>& values, const QString& perDistUnit) {
    for (std::size_t r = 0; r < values.size(); ++r) SpliceResultData[r]->setText(values[r]);
    SpliceUnit[2]->setText(perDistUnit);
    SpliceUnit[3]->setText(perDistUnit);
}

// Replaces what SetCaptions wrote into the same two labels. A later SetCaptions call puts the
// return loss wording back until this is called again.
void MarkerResultPanel::SetReturnLossTitle(const QString& title, const QString& open) {
    SpliceResultTitle[5]->setText(title);
    SpliceResultTitle[6]->setText(open);
}

// Qt does not let the checked button of an exclusive pair be unchecked directly. When switching
// from 2PA to LSA, the first two calls therefore change nothing, and checking LSA below is what
// clears 2PA.
void MarkerResultPanel::SetLossMethod(bool twoPoint) {
    OptSplice2PA->setChecked(twoPoint);
    OptLoss2PA->setChecked(twoPoint);
    OptSpliceLSA->setChecked(!twoPoint);
    OptLossLSA->setChecked(!twoPoint);
}

}  // namespace mainwindow
