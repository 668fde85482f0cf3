// What the picture composers decide without drawing: the canvas purpose
// tags and what each asks of the waveform picture, the texts of its scale
// captions, and the regions of the main window that make up a picture of
// part of it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/model_fwd.h"

namespace print {

// The purpose of a picture on the canvas, read by the composers.
inline constexpr char kTagClip[] = "Clip";                  // the clipboard
inline constexpr char kTagPrint[] = "Print";                // a printer with colours or greys
inline constexpr char kTagMonoPrint[] = "MonoPrint";        // a printer with one bit per pixel
inline constexpr char kTagSaveTextFile[] = "SaveTextFile";  // the form serves as the "Save as Text" dialog

inline constexpr std::uint32_t kGreyBackground = 0xC0C0C0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// How the waveform picture is drawn for a tag: settings entry 1 for the
// clipboard and 0 for anything else (an unknown tag counts as "Print").
struct WavePictureRules {
    int SettingsIndex = 0;
    bool Colour = true;                 // traces, symbols and lines in their colours; else black
    bool Captions = false;              // the scale captions in a white margin
    bool ToClipboard = false;           // the bitmap goes to the clipboard and the canvas is emptied
    bool EventSymbols = false;          // GraphXMarker of the entry
    bool MarkerLines = false;           // GraphMarker of the entry
    std::uint32_t Background = kWhite;  // 0x00BBGGRR
};
WavePictureRules WavePictureRulesFor(const QString& tag, const model::SettingsBlock& ini);

// The five scale captions of a copied waveform.
struct ScaleCaptionTexts {
    QString Vertical;    // "[5.00dB/div]"
    QString Horizontal;  // "[0.50000km/div]"
    QString Left;        // the view's left end from the zero offset
    QString Middle;      // its middle
    QString Right;       // its right end
};
ScaleCaptionTexts ScaleCaptions(const model::Workspace& ws, std::int32_t dispLeft, std::int32_t dispRight);

// The middle of the view, a whole position with halves to the even one.
std::int32_t MiddlePosition(std::int32_t dispLeft, std::int32_t dispRight);

// A number in a digit pattern as the captions write it: no padding.
QString FormatPlain(double value, const QString& format);

// The places, in the main window's client coordinates (pixels), of the
// controls a picture of part of the window copies.
struct PartOfWindowControls {
    QSize Client;
    QRect HBar, Wave, PosMarker, FrmScaleShift;
    QRect FrmFiberEnd, LossResult100, TabManualResult, EventTbl;
    QRect EventZoom, ZoomResult, ZoomCmtLabel0;
    int Border = 0;  // the window's side border, B
};

// One copied region: its rectangle in the client area and where its
// top-left corner lands in the picture.
struct PartRegion {
    QRect Source;
    QPoint Dest;
};

struct PartOfWindowLayout {
    QSize Canvas;
    std::vector<PartRegion> Regions;  // in order; later ones cover earlier ones
};

// The picture of part of the main window: from the top of the position bar
// to the bottom of the client area, holding the waveform area, the scale
// frame moved up to the top, and the result panel of the mode in effect:
// the fibre-end frame in the fibre-end view of a dispersion set, the
// multi-fibre loss frame or the marker result tabs in the marker
// measurement, the event table, the auto-zoom grids; nothing in the other
// modes.
PartOfWindowLayout PartOfWindowRegions(const PartOfWindowControls& c, std::int16_t dispMode0, std::int16_t dispMode1,
                                       std::int16_t measMode);

}  // namespace print
