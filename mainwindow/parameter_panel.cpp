/*
 * Lays out the parameter frame and the fibre chooser, then fills their texts in separate steps.
 * The constructor creates each label with an English caption and a fixed place in twips;
 * SetCaptions replaces the captions from the string table, and ShowRecord and ClearRecord change
 * only the values that come from a trace record. The panel keeps plain pointers to the controls
 * and deletes none of them itself.
 */
#include "mainwindow/parameter_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "model/text_fields.h"
#include "model/trace_record.h"
#include "mainwindow/core/result_texts.h"
#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "platform/strings.h"

namespace mainwindow {

using ui::design::ArrayName;
using ui::design::Frame;
using ui::design::Label;
using ui::design::Make;
using ui::design::SetText;

using ui::design::N;

ParameterPanel::ParameterPanel(QWidget* form, QObject* owner) : QObject(owner) {
    FrmParameter = Frame(form, "FrmParameter", 60, 0, 5985, 1050, "Measurement Parameter");
    QWidget* p = FrmParameter;
    TitleTitleLabel = Label(p, N("TitleTitleLabel"), 90, 165, 480, 225, N("Title"));
    TitleColon = Label(p, N("TitleColon"), 570, 165, 90, 225, N(":"));
    TitleLabel = Label(p, N("TitleLabel"), 675, 165, 5220, 225);
    // TitleLine reads the three fields just assigned, so it cannot run earlier: they start as
    // null.
    for (QLabel* l : TitleLine()) l->setCursor(Qt::PointingHandCursor);

    // Three columns of title, colon and value; rows at 405, 615, 825.
    struct Cell {
        int Title;
        const char* Text;
        // Address of the panel's own field, through which the loop stores the value label it
        // creates.
        QLabel** Value;
        const char* ValueName;
        int Column;
        int Row;
    };
    // Title is the even index in SmpTitleLabel; the colon takes the odd one after it. SetCaptions
    // and IorLabels use these same numbers.
    const Cell cells[] = {
        {0, "DR", &DistRange, "DistRange", 0, 0},    {2, "PW", &PulseWidth, "PulseWidth", 0, 1},
        {10, "WL", &Wavelength, "Wavelength", 0, 2}, {4, "SS", &SmpStart, "SmpStart", 1, 0},
        {6, "SE", &SmpEnd, "SmpEnd", 1, 1},          {8, "SR", &SmpRes, "SmpRes", 1, 2},
        {12, "IOR", &Iorlabel, "Iorlabel", 2, 0},    {14, "Average", &AveLabel, "AveLabel", 2, 1},
        {16, "Date", &DateLabel, "DateLabel", 2, 2},
    };
    static constexpr int kColTitle[] = {90, 1830, 3570};
    static constexpr int kColTitleWidth[] = {330, 330, 825};
    static constexpr int kColValueWidth[] = {1275, 1275, 1455};
    // For SmpEnd (column 1, row 1): y = 405 + 210 = 615, the colon stands at 1830 + 330 = 2160 and
    // the value at 2235. The value ends at 3510, short of column 2 at 3570.
    for (const Cell& c : cells) {
        const int y = 405 + 210 * c.Row;
        const int colon = kColTitle[c.Column] + kColTitleWidth[c.Column];
        SmpTitleLabel[c.Title] = Label(p, ArrayName("SmpTitleLabel", c.Title), kColTitle[c.Column], y,
                                       kColTitleWidth[c.Column], 210, N(c.Text));
        SmpTitleLabel[c.Title + 1] = Label(p, ArrayName("SmpTitleLabel", c.Title + 1), colon, y, 75, 210, N(":"));
        *c.Value = Label(p, N(c.ValueName), colon + 75, y, kColValueWidth[c.Column], 210);
    }
    // Only after the loop, which sets entries 12 and 13 and Iorlabel.
    for (QLabel* l : IorLabels()) l->setCursor(Qt::PointingHandCursor);

    // The fibre chooser of the multi-fibre mode stands where the trace tabs are.
    SmpTitleLabel[18] = Label(form, ArrayName("SmpTitleLabel", 18), 300, 1095, 1200, 225, N("Current File  :"));
    // A child of the form, not of the frame, whose height of 1050 ends where the chooser begins.
    Files100 = Make<QComboBox>(form, N("Files100"), 1515, 1050, 3600, 300);
    SmpTitleLabel[18]->setBuddy(Files100);

    // Sample texts for the widest values each label has to hold. DateLabel is missing here because
    // its samples depend on the language; SetCaptions supplies them.
    ui::SetWidestTexts(DistRange, WidestDistanceTexts(N("(A)")));
    for (QLabel* l : {SmpStart, SmpEnd, SmpRes}) ui::SetWidestTexts(l, WidestDistanceTexts());
    ui::SetWidestTexts(Iorlabel, {N("8.888888")});
    ui::SetWidestTexts(Wavelength, {N("8888nm(SM)"), N("8888nm(GI)")});
    ui::SetWidestTexts(PulseWidth, {N("88888ns(A)"), N("*****")});
    ui::SetWidestTexts(AveLabel, {N("88888(8888s)")});
}

std::array<QLabel*, 3> ParameterPanel::TitleLine() const { return {TitleTitleLabel, TitleColon, TitleLabel}; }

std::array<QLabel*, 3> ParameterPanel::IorLabels() const { return {SmpTitleLabel[12], SmpTitleLabel[13], Iorlabel}; }

// Adds langOffset to each string id. The colons and the value labels keep their texts.
void ParameterPanel::SetCaptions(int langOffset) {
    auto t = [langOffset](int id) { return platform::LoadResString(langOffset + id); };
    SetText(FrmParameter, t(4441));
    SetText(TitleTitleLabel, t(4447));
    SetText(SmpTitleLabel[0], t(4301));
    SetText(SmpTitleLabel[2], t(4302));
    if (langOffset == platform::kLangJapanese) {
        // The longer Japanese titles: three labels start one pixel (15 twips)
        // further left, their right edges stay.
        for (int i : {4, 6, 8}) {
            // Column 0 ends at 1770 and these titles start at 1830, so the 60 twips between them
            // leave room for the extra pixel.
            QLabel* l = SmpTitleLabel[i];
            l->setGeometry(l->x() - 1, l->y(), l->width() + 1, l->height());
        }
    }
    SetText(SmpTitleLabel[4], t(4303));
    SetText(SmpTitleLabel[6], t(4304));
    SetText(SmpTitleLabel[8], t(4305));
    SetText(SmpTitleLabel[12], t(4308));
    SetText(SmpTitleLabel[14], t(4309));
    SetText(SmpTitleLabel[16], t(4310));
    SetText(SmpTitleLabel[18], t(4432));
    ui::SetWidestTexts(DateLabel, WidestDateTexts(langOffset));
}

// DistRange, SmpStart, SmpEnd and SmpRes are not touched here, so a new record alone does not
// refresh them.
void ParameterPanel::ShowRecord(const model::TraceRecord& rec, const QString& date) {
    TitleLabel->setText(model::ByteToStr(rec.Title, 33));  // the first 33 bytes are the title
    Iorlabel->setText(IorText(rec.IOR));
    Wavelength->setText(WavelengthText(rec));
    PulseWidth->setText(PulseWidthText(rec));
    AveLabel->setText(AveragesText(rec));
    DateLabel->setText(date);
}

// Empties the same six labels that ShowRecord fills; a label added to one belongs in the other, or
// an old value stays on screen.
void ParameterPanel::ClearRecord() {
    for (QLabel* l : {TitleLabel, Iorlabel, Wavelength, PulseWidth, AveLabel, DateLabel}) l->clear();
}

}  // namespace mainwindow
