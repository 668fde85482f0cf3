// The fibre-end view's rules without widgets: the member panel's texts, which
// row a slot takes, when the graph commands are available, and where each
// member's fibre-end line, glyph and number go.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"
#include "view/core/markers.h"

namespace dispersion {

inline constexpr int kSetMembers = 4;

// "1310nm" for 1310.
QString WavelengthCaption(std::int32_t nm);
// IOR x 1,000,000 as "#.000000".
QString IorText(std::int32_t ior);
// The fibre-end distance (from the zero offset, in the display unit) with the
// distance format.
QString FiberEndText(const model::UnitFormatState& units, std::int32_t fiberEnd, std::int32_t zeroOffset,
                     std::int32_t ior);

// Which valid members (slots 0..3, DispOn 1, with points) have a fibre end
// apart from the set's: farther from the median of the valid members' fibre
// ends (counted from each member's zero offset) than 1 % of it or four of
// the member's data points, whichever is more. The wavelengths' delays move
// a fibre end by far less (under 0.3 % across 1250 to 1700 nm even for a
// strongly dispersive fibre); a member this far out has an event or a
// stray marker for its end, and the fit over it is meaningless. Fewer than
// two valid members: none.
std::array<bool, kSetMembers> FiberEndsApart(const model::Workspace& ws);

// The row of a slot: the number of loaded slots below it.
int RowOfSlot(const model::Workspace& ws, int slot);
// The slot of the r-th loaded slot; -1 when fewer are loaded.
int SlotOfRow(const model::Workspace& ws, int row);

// The graph commands need at least two valid members: fewer than three boxes
// ticked.
inline bool GraphCommandsAvailable(int ticked) { return ticked < 3; }

// Where one member's fibre end is drawn.
struct MemberMark {
    std::int16_t Where = view::WavePointLeft;  // PosToWavePointOf's answer
    std::int32_t X = 0;                        // pixel in Wave (Where 0)
    std::int32_t Y = 0;
    bool LineShown = false;  // blue line from Y down (all-markers mode, valid member)
    bool Glyph = false;      // event glyph at X, Y (valid member inside the view)
    int NumberX = 0;         // left of its number on the marker strip
    bool Grey = false;       // number of an invalid member
    bool Loaded = false;     // nothing at all is drawn for a slot without a trace
};

struct FiberEndMarks {
    std::array<MemberMark, kSetMembers> Members;
    // The current member's line over the whole height in the selected
    // marker's colour, with the star when the member is valid.
    bool CurrentShown = false;
    int CurrentSlot = 0;
    std::int32_t CurrentX = 0;
    std::int32_t CurrentY = 0;
    bool Star = false;
};

// Whether the view shows a point of any member of the set (slots 0..3).
bool ViewShowsAMember(const model::Workspace& ws, const view::ScaleStateBlock& s);

// The fibre-end markers of slots 0..3 in the current view; stripWidth is the
// marker strip's width in pixels. Reads each member's Markers(0) from its
// record (the current member's from the working copy).
FiberEndMarks PlanFiberEndMarkers(const model::Workspace& ws, const view::ScaleStateBlock& s,
                                  const view::WaveGeometry& g, std::int16_t cursorMode, int stripWidth);

}  // namespace dispersion
