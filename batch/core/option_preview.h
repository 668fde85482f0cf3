// The previews of the options dialog as lists of drawing elements: the
// waveform graph of the "Print" and "ClipBoard/Graph" pages, the sample
// event table of the two text pages and the total-loss diagram of the
// "T.Loss" page. Each list is built from the options by a pure function; a
// widget paints it. Coordinates are the dialog's twips after the size
// scaling (the layout's twips times the size factors), relative to the
// picture the preview draws in; the elements the layout places outside the
// picture (scale labels, event numbers, the file name line) have
// coordinates outside it.
#pragma once

#include <QLineF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

#include "batch/core/option_rules.h"

namespace batch {

// Colours as 0x00BBGGRR.
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kLightGrey = 0xC0C0C0;
inline constexpr std::uint32_t kGreen = 0x008000;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kYellow = 0x00FFFF;

struct PreviewElement {
    enum Kind { Fill, Line, DottedLine, Label, Picture };
    Kind Type = Line;
    QString Name;  // the control it stands for, "Line1(3)", "label2(5)"
    // Line: the segment. Fill, Label and Picture: the rectangle Box.
    QLineF Segment;
    QRectF Box;
    std::uint32_t Color = kBlack;
    bool Visible = true;
    // Label: the text and its alignment (Qt::Alignment flags); Picture: the
    // resource path of the picture.
    QString Text;
    int Align = 0;
};

struct PreviewDrawing {
    // The picture's size; elements outside it lie in the margins around it.
    QRectF Picture;
    // The area the preview widget shows, holding the picture and its margins.
    QRectF Area;
    std::vector<PreviewElement> Elements;

    // The element of that name; nullptr when there is none.
    const PreviewElement* Find(const QString& name) const;
    PreviewElement* Find(const QString& name);
};

// Size factors of the dialog (1.0, 1.25 or 1.6 each).
struct SizeFactors {
    double X = 1.0;
    double Y = 1.0;
};

// The waveform preview of page 0 ("Print") or 1 ("ClipBoard/Graph") from the
// working copy. fileWord is the "File" text of the language; fnameBefore is
// the file name line as shown before, kept for a file name mode outside 0 to 2.
PreviewDrawing WavePreview(int page, const OptionWork& work, const QString& fileWord, const PreviewElement& fnameBefore,
                           SizeFactors f);
// The file name line as the layout has it (hidden, no text).
PreviewElement WaveFileNameLine(SizeFactors f);

// The sample event table of page 2 ("ClipBoard/Text") or 3 ("Text Output");
// heading is the table's heading line (label2(0)).
PreviewDrawing SampleTable(int page, const OptionWork& work, const QString& heading, SizeFactors f);

// The total-loss diagram from the T.Loss page's controls: start 0, 1 or 2,
// the front box's value counting only while it is enabled, the back box.
PreviewDrawing TLossDiagram(const TLossControls& controls, SizeFactors f);

// The levels of the diagram (level lines Line2(2) to Line2(7)).
enum TLossLevel : int { LevelZero = 0, LevelBefore1, LevelAfter1, LevelBefore2, LevelAfter2, LevelFiberEnd };
// One column of arrows: drawn or not, the level reckoned from and to.
struct TLossColumn {
    bool Shown = false;
    int From = LevelZero;
    int To = LevelZero;
    bool operator==(const TLossColumn&) const = default;
};
// The three columns (event 1, event 2, fibre end) for a start and the two
// boxes as they count.
std::array<TLossColumn, 3> TLossColumns(int start, bool front, bool back);

}  // namespace batch
