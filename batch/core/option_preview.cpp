/*
 * Turns option values into lists of named drawing elements, with every coordinate written in
 * layout twips and scaled as the element is made. Builder collects the elements and hands the
 * finished drawing over through Done. WavePreview and SampleTable settle colours, texts and
 * visibility while they add, and hidden elements stay in the list so that a name can still be
 * found. TLossDiagram works in two passes: it adds all the level lines and arrows hidden, then
 * looks up by name those that TLossColumns calls for, shows them and moves them into place.
 */
#include "batch/core/option_preview.h"

#include <QStringList>

#include "model/rounding.h"

namespace batch {

namespace {

// Gives names such as "Line3(16)". Find compares whole texts, so an element must be looked up
// under exactly the name built here.
QString Indexed(const char* name, int i) {
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

// Builds elements in layout twips, scaled by the size factors.
class Builder {
public:
    explicit Builder(SizeFactors f) : f_(f) {}

    // The reference returned points into the element vector, and the next element added may move
    // that vector's storage. Set Visible, Text or Color through it before adding anything else.
    PreviewElement& Line(const QString& name, double x1, double y1, double x2, double y2, std::uint32_t color,
                         bool dotted = false) {
        PreviewElement e;
        e.Type = dotted ? PreviewElement::DottedLine : PreviewElement::Line;
        e.Name = name;
        e.Segment = QLineF(x1 * f_.X, y1 * f_.Y, x2 * f_.X, y2 * f_.Y);
        e.Color = color;
        return Add(e);
    }
    PreviewElement& Box(PreviewElement::Kind kind, const QString& name, double l, double t, double w, double h) {
        PreviewElement e;
        e.Type = kind;
        e.Name = name;
        e.Box = Rect(l, t, w, h);
        return Add(e);
    }
    PreviewElement& Text(const QString& name, double l, double t, double w, double h, const QString& text, int align) {
        PreviewElement& e = Box(PreviewElement::Label, name, l, t, w, h);
        e.Text = text;
        e.Align = align;
        return e;
    }
    QRectF Rect(double l, double t, double w, double h) const { return QRectF(l * f_.X, t * f_.Y, w * f_.X, h * f_.Y); }
    // Moves the collected elements out, so nothing should be added to this builder afterwards.
    // Rect needs only the factors and stays usable.
    PreviewDrawing Done(QRectF picture, QRectF area) {
        d_.Picture = picture;
        d_.Area = area;
        return std::move(d_);
    }

private:
    PreviewElement& Add(const PreviewElement& e) {
        d_.Elements.push_back(e);
        return d_.Elements.back();
    }

    SizeFactors f_;
    PreviewDrawing d_;
};

constexpr int kLeft = 0x1;      // Qt::AlignLeft
constexpr int kRight = 0x2;     // Qt::AlignRight
constexpr int kHCentre = 0x4;   // Qt::AlignHCenter
constexpr int kVCentre = 0x80;  // Qt::AlignVCenter

// The waveform picture ItemG and the strips around it (layout twips).
constexpr double kWaveW = 3000, kWaveH = 2300;
// The strip under the picture starts 30 twips below its lower edge (2300) and holds either the
// event numbers or the horizontal scale picture.
constexpr double kStripTop = 2330, kStripH = 240;
// Room for what lies outside the picture: the left 540 holds the scale picture starting at -480,
// the top 390 the file name line starting at -330, and the bottom 300 reaches 2600, past the
// strip's end at 2330 + 240 = 2570.
constexpr double kMarginL = 540, kMarginT = 390, kMarginR = 120, kMarginB = 300;
// Seven points give six segments: Line1(k) joins point k to point k + 1.
constexpr double kTraceXY[7][2] = {{0, 840},     {1080, 960},  {1140, 660}, {1140, 1080},
                                   {2640, 1320}, {2700, 1020}, {2820, 2400}};
// Two diagonals in a row make one cross: the first pair is centred on (1060, 940), the second on
// (2620, 1300).
constexpr double kXMarks[4][4] = {
    {960, 840, 1160, 1040}, {960, 1040, 1160, 840}, {2520, 1200, 2720, 1400}, {2520, 1400, 2720, 1200}};

}  // namespace

// The first element of that name wins. The pointer leads into Elements and is void once the vector
// grows.
const PreviewElement* PreviewDrawing::Find(const QString& name) const {
    for (const PreviewElement& e : Elements)
        if (e.Name == name) return &e;
    return nullptr;
}

// Casting the const away is allowed because this object is itself not const here.
PreviewElement* PreviewDrawing::Find(const QString& name) {
    return const_cast<PreviewElement*>(static_cast<const PreviewDrawing*>(this)->Find(name));
}

// Scales its own box, since it does not pass through Builder. The box ends at -60, just above the
// picture.
PreviewElement WaveFileNameLine(SizeFactors f) {
    PreviewElement e;
    e.Type = PreviewElement::Label;
    e.Name = QStringLiteral("fname");
    e.Box = QRectF(0, -330 * f.Y, 3600 * f.X, 270 * f.Y);
    e.Align = kLeft | kVCentre;
    e.Visible = false;
    return e;
}

// Page 1 reads the second slot of the two-element options, any other page the first.
PreviewDrawing WavePreview(int page, const OptionWork& work, const QString& fileWord, const PreviewElement& fnameBefore,
                           SizeFactors f) {
    const int i = page == 1 ? 1 : 0;
    // Mode 0 is black on white throughout. Mode 1 draws in colour on light grey, and any other
    // value in colour on white.
    const int c = work.GraphColor[i];
    const std::uint32_t trace = c != 0 ? kGreen : kBlack;
    const std::uint32_t red = c != 0 ? kRed : kBlack;
    const std::uint32_t yellow = c != 0 ? kYellow : kBlack;

    Builder b(f);
    b.Box(PreviewElement::Fill, QStringLiteral("ItemG"), 0, 0, kWaveW, kWaveH).Color = c == 1 ? kLightGrey : kWhite;
    // The dotted grid, black in every mode.
    for (int k = 0; k < 4; ++k) b.Line(Indexed("Line4", k), 600.0 * (k + 1), 0, 600.0 * (k + 1), 2280, kBlack, true);
    b.Line(Indexed("Line4", 4), 0, 575, 3000, 575, kBlack, true);
    b.Line(Indexed("Line4", 5), 0, 1150, 3000, 1150, kBlack, true);
    b.Line(Indexed("Line4", 6), 60, 1725, 3060, 1725, kBlack, true);
    for (int k = 0; k < 6; ++k)
        b.Line(Indexed("Line1", k), kTraceXY[k][0], kTraceXY[k][1], kTraceXY[k + 1][0], kTraceXY[k + 1][1], trace);
    const bool markers = work.GraphMarker[i] != 0;
    // The markers are added even when switched off, and only Visible differs, so the element list
    // keeps the same names in the same order for every option.
    b.Line(Indexed("Line2", 0), 1080, 0, 1080, 2280, red).Visible = markers;
    b.Line(Indexed("Line2", 1), 2640, 1320, 2640, 2280, yellow).Visible = markers;
    for (int k = 0; k < 4; ++k)
        b.Line(Indexed("Line3", k), kXMarks[k][0], kXMarks[k][1], kXMarks[k][2], kXMarks[k][3], red).Visible =
            work.GraphXMarker[i] != 0;

    // The flag is compared with -1, the form LoadOptionWork gives to every nonzero stored value; a
    // plain 1 would not count as set.
    const bool eventNumbers = page == 0 && work.PrintEventNo == -1;
    const double numberCentres[2] = {1110, 2670};
    for (int k = 0; k < 2; ++k) {
        // Each number sits in a box 300 wide around its centre: 1110 gives 960 to 1260.
        PreviewElement& n = b.Text(Indexed("Label3", k), numberCentres[k] - 150, kStripTop, 300, kStripH,
                                   QString::number(k + 1), kHCentre | kVCentre);
        n.Color = red;
        n.Visible = eventNumbers;
    }
    const bool scaleLabels = page == 1 && work.CopyScaleLabel == -1;
    // Both fields of this element are filled before the next Box call, which may invalidate the
    // reference.
    PreviewElement& h = b.Box(PreviewElement::Picture, QStringLiteral("Image2"), 0, kStripTop, kWaveW, kStripH);
    h.Text = QStringLiteral(":/option_pictures/scale_h.png");
    h.Visible = scaleLabels;
    PreviewElement& v = b.Box(PreviewElement::Picture, QStringLiteral("Image1"), -480, 0, 450, kWaveH);
    v.Text = QStringLiteral(":/option_pictures/scale_v.png");
    v.Visible = scaleLabels;

    PreviewDrawing d = b.Done(b.Rect(0, 0, kWaveW, kWaveH),
                              b.Rect(-kMarginL, -kMarginT, kMarginL + kWaveW + kMarginR, kMarginT + kWaveH + kMarginB));
    // The line is already scaled, so it is appended directly and not through the builder, which
    // would scale it again. It must therefore come with the same factors as this call. Page 1 only
    // hides it and leaves its text alone.
    PreviewElement fname = fnameBefore;
    if (page == 1) {
        fname.Visible = false;
    } else if (work.PrintFileName == 0 || work.PrintFileName == 1) {
        fname.Text = fileWord + (work.PrintFileName == 0 ? QStringLiteral(":  A:\\QW5180\\Velmora.dat")
                                                         : QStringLiteral(":  Velmora.dat"));
        fname.Visible = true;
    } else if (work.PrintFileName == 2) {
        fname.Visible = false;
    }
    d.Elements.push_back(fname);
    return d;
}

// Page 3 reads the second slot of the options, any other page the first. With marks on, the sample
// numbers and two of the return values gain their signs; with marks off the same figures appear
// bare.
PreviewDrawing SampleTable(int page, const OptionWork& work, const QString& heading, SizeFactors f) {
    const int i = page == 3 ? 1 : 0;
    const bool marks = work.EventMark[i] == -1;
    const QStringList numbers = marks ? QStringList{QStringLiteral("*1"), QStringLiteral("*2"), QStringLiteral("?3")}
                                      : QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const QString splice[3] = {QStringLiteral("32.768"),
                               work.SpliceMinus[i] == -1 ? QStringLiteral("-32.768") : QStringLiteral("32.768"),
                               work.FiberEndText[i]};
    const QString ret[3] = {work.CantCalcText[i], marks ? QStringLiteral("[16.500]") : QStringLiteral("16.500"),
                            marks ? QStringLiteral("<32.500") : QStringLiteral("32.500")};

    Builder b(f);
    b.Box(PreviewElement::Fill, QStringLiteral("OptPanel(4)"), 0, 0, 3480, 1500).Color = kWhite;
    b.Text(QStringLiteral("label2(0)"), 60, 60, 3360, 270, heading, kLeft | kVCentre);
    // The cells are numbered by column: label2(1) to (3) the numbers, (4) to (6) the splice
    // values, (7) to (9) the return values. The rows start at y 390, 720 and 1050.
    for (int r = 0; r < 3; ++r) {
        const double y = 60 + 330.0 * (r + 1);
        b.Text(Indexed("label2", 1 + r), 60, y, 420, 270, numbers[r], kRight | kVCentre);
        b.Text(Indexed("label2", 4 + r), 600, y, 1200, 270, splice[r], kRight | kVCentre);
        // The first return cell holds the text for a value that can't be calculated and is
        // centred; the others hold figures and are right-aligned.
        b.Text(Indexed("label2", 7 + r), 1920, y, 1320, 270, ret[r], (r == 0 ? kHCentre : kRight) | kVCentre);
    }
    const QRectF all = b.Rect(0, 0, 3480, 1500);
    return b.Done(all, all);
}

// Start 0 reckons every column from the zero level, 1 from event 1 (so column 1 is dropped), 2
// each from the event before it. The front box moves a starting level before its event, the back
// box an end level after its event and drops the last column. With start 2 and both boxes set,
// column 1 runs LevelZero to LevelAfter1, column 2 LevelBefore1 to LevelAfter2, and column 3 is
// not shown.
std::array<TLossColumn, 3> TLossColumns(int start, bool front, bool back) {
    std::array<TLossColumn, 3> c{};
    c[0] = {start != 1, LevelZero, back ? LevelAfter1 : LevelBefore1};
    const int from2 = start == 0 ? LevelZero : (front ? LevelBefore1 : LevelAfter1);
    c[1] = {true, from2, back ? LevelAfter2 : LevelBefore2};
    const int from3 = start == 2 ? (front ? LevelBefore2 : LevelAfter2) : from2;
    c[2] = {!back, from3, LevelFiberEnd};
    return c;
}

namespace {

struct LevelLayout {
    double Y;
    double StartX;
};
// Indexed by TLossLevel, so the order must match that enum. The "after" levels lie about where the
// dotted extension of the following section meets the event: Line4(8) is near y 1600 at x 1275,
// against 1590 here.
constexpr LevelLayout kLevels[6] = {{915, 0}, {1160, 1275}, {1590, 1275}, {1980, 2490}, {2205, 2490}, {2655, 3690}};

// A "from" arrow hangs above its level and points down; a "to" arrow stands below its level and
// points up.
struct ArrowLayout {
    int FirstStroke;  // Line3 index of the shaft; the head strokes follow
    double ShaftX;
    double TipY;
    double HeadX[2];
    bool From;
};
// A, B (column 1), C, D (column 2), E, F (column 3): the "from" arrow then
// the "to" arrow of each column.
constexpr ArrowLayout kArrows[6] = {{4, 2040, 915, {1905, 2190}, true},  {13, 2025, 1605, {1890, 2160}, false},
                                    {7, 3135, 870, {3000, 3270}, true},  {16, 3120, 1605, {2985, 3255}, false},
                                    {10, 4215, 885, {4080, 4350}, true}, {19, 4215, 2655, {4080, 4350}, false}};
// Where a level line ends for each column, just right of that column's arrows.
constexpr double kColumnRight[3] = {2500, 3500, 4500};

constexpr double kDiagramTrace[][2] = {
    // front reflection
    {0, 3960},
    {150, 495},
    {300, 495},
    {300, 990},
    // first section and event 1
    {300, 975},
    {1275, 1160},
    {1275, 825},
    {1425, 825},
    {1455, 1650},
    // second section, event 2, third section, fibre end and noise
    {1470, 1650},
    {2475, 1980},
    {2475, 1485},
    {2625, 1485},
    {2760, 2310},
    {3690, 2655},
    {3765, 2040},
    {3915, 2040},
    {4005, 3330},
    {4440, 3960}};
// The counts must add up to the 19 points of the trace. They give 3 + 4 + 9 = 16 segments,
// Line1(6) to Line1(21).
constexpr int kDiagramPieces[3] = {4, 5, 10};  // points of each polyline

}  // namespace

PreviewDrawing TLossDiagram(const TLossControls& controls, SizeFactors f) {
    Builder b(f);
    b.Box(PreviewElement::Fill, QStringLiteral("ItemG2(1)"), 0, 0, 4710, 4050).Color = kLightGrey;
    int line = 6;
    int p = 0;
    // The line index runs on across the pieces, while p jumps to the next piece's first point, so
    // no segment joins two pieces.
    for (int piece : kDiagramPieces) {
        for (int k = 0; k + 1 < piece; ++k, ++line)
            b.Line(Indexed("Line1", line), kDiagramTrace[p + k][0], kDiagramTrace[p + k][1],
                   kDiagramTrace[p + k + 1][0], kDiagramTrace[p + k + 1][1], kBlack);
        p += piece;
    }
    b.Line(Indexed("Line4", 7), 0, 915, 315, 990, kRed, true);
    b.Line(Indexed("Line4", 8), 1455, 1650, 990, 1520, kRed, true);
    b.Line(Indexed("Line4", 9), 1275, 1160, 1275, 2010, kRed, true);
    b.Line(Indexed("Line4", 10), 2475, 1980, 2475, 2760, kRed, true);
    b.Line(Indexed("Line4", 11), 2760, 2310, 2325, 2160, kRed, true);
    for (int k = 0; k < 6; ++k)
        b.Line(Indexed("Line2", 2 + k), kLevels[k].StartX, kLevels[k].Y, 4500, kLevels[k].Y, kYellow).Visible = false;
    for (const ArrowLayout& a : kArrows) {
        const double tail = a.From ? -450 : 450;
        const double head = a.From ? -180 : 180;
        b.Line(Indexed("Line3", a.FirstStroke), a.ShaftX, a.TipY, a.ShaftX, a.TipY + tail, kRed).Visible = false;
        for (int h = 0; h < 2; ++h)
            b.Line(Indexed("Line3", a.FirstStroke + 1 + h), a.ShaftX, a.TipY, a.HeadX[h], a.TipY + head, kRed).Visible =
                false;
    }
    const QRectF all = b.Rect(0, 0, 4710, 4050);
    PreviewDrawing d = b.Done(all, all);

    // The preset PresetTotalLoss disables the front box without clearing it, so the check mark
    // alone is not enough.
    const bool front = controls.FrontChecked && controls.FrontEnabled;
    const auto columns = TLossColumns(controls.Start, front, controls.BackChecked);
    for (int col = 0; col < 3; ++col) {
        if (!columns[col].Shown) continue;
        const int levels[2] = {columns[col].From, columns[col].To};
        for (int side = 0; side < 2; ++side) {
            // Every name looked up in this loop was added above, so Find does not return null, and
            // as nothing is added any more the pointers stay valid.
            PreviewElement* level = d.Find(Indexed("Line2", 2 + levels[side]));
            level->Visible = true;
            // Columns are taken left to right, so a level shared by several ends at the last one
            // shown. With start 0 the zero level is set to 2500, 3500 and then 4500 (at factor 1),
            // or stops at 3500 when the back box drops column 3. The factor is applied here
            // because the builder is done.
            level->Segment.setP2(QPointF(f.X * kColumnRight[col], level->Segment.y2()));
            const ArrowLayout& a = kArrows[col * 2 + side];
            for (int s = 0; s < 3; ++s) d.Find(Indexed("Line3", a.FirstStroke + s))->Visible = true;
            if (col == 2 && side == 1) continue;  // arrow F keeps its place on the fibre-end level
            // The layout's tip is only a resting place: arrow C has 870 there but must touch
            // whichever level column 2 starts from. Only y changes, the x values stay.
            const double y = model::RoundHalfEven(level->Segment.y1());
            PreviewElement* shaft = d.Find(Indexed("Line3", a.FirstStroke));
            shaft->Segment = QLineF(shaft->Segment.x1(), y, shaft->Segment.x2(), a.From ? y - 450 : y + 450);
            for (int h = 1; h <= 2; ++h) {
                PreviewElement* s = d.Find(Indexed("Line3", a.FirstStroke + h));
                s->Segment = QLineF(s->Segment.x1(), y, s->Segment.x2(), a.From ? y - 180 : y + 180);
            }
        }
    }
    return d;
}

}  // namespace batch
