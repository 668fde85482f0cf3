// The display order of the current trace's events and the mix event table:
// which events the event table shows and in which order, the section bounds
// that turn a position on the waveform into an event, and the merged table
// of the events of a group of traces. The event list builder fills it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/trace_record.h"

namespace model {
class Workspace;
}

namespace view {

struct EventOrderState {
    // (0) events hidden at or before the zero offset, (1) events shown.
    std::array<std::int16_t, 2> EventDispRange{};
    // Display row (0-based) -> event index; entries from EventDispRange(1)
    // on carry no meaning.
    std::array<std::int16_t, 100> EventDispOrder{};
    // Event index -> shown number (1-based); 0 for a hidden event.
    std::array<std::int16_t, 100> EventDispNo{};
    // Section bounds in position units: event i owns the positions above
    // EventBounds(i) up to EventBounds(i + 1).
    std::array<std::int32_t, 101> EventBounds{};
    // Lowest and highest event index whose symbol the view drew last
    // (100 and -1 when none); written by the waveform overlay.
    std::array<std::int16_t, 2> ViewEventRange{100, -1};

    // Rows of the mix event table shown; 0 when it is empty.
    std::int16_t MixDispCount = 0;
    // Index of the first mix row beyond the zero offset.
    std::int16_t MixDispStart = 0;
    // Subtracted from MixNo when mix numbers are shown; -1 when none.
    std::int16_t MixNoBase = 0;
    // The mix event table, one event a row, its mix number and the
    // wavelength of its trace (rows 0 .. the last row read).
    std::vector<model::EventEntry> MixEvents;
    std::vector<std::int16_t> MixNo;
    std::vector<std::int32_t> MixWavelength;
    // Slot of the trace each row of the data library's mix table comes from,
    // in the library's row order (all rows).
    std::vector<std::int16_t> MixTrace;

    // (1) the event-table row that carries the current-event highlight;
    // (0) belongs to the markers (marker out of range).
    std::array<std::int16_t, 2> MarkerOutFlag{};
    // Cell backgrounds of columns 1 .. 8 of the highlighted row before it
    // was highlighted (0x00BBGGRR).
    std::array<std::uint32_t, 8> SelRowBackColors{};
};

// The data and analysis library routines that build and read the mix event
// table, and the loss from the zero offset that the mix table shows. The
// program uses the libraries; tests give a table of their own.
class MixTableLibrary {
public:
    virtual ~MixTableLibrary() = default;
    // Builds the mix event table of the traces of the given slots (at most 8).
    virtual int MixTable(const std::vector<std::int16_t>& members) = 0;
    // Rows of the mix event table; 0 = none.
    virtual int Mixeventnum() = 0;
    // Of row k (0-based): the slot of its trace, its event number (1-based)
    // in that trace, its mix number.
    virtual int mixtracenum(int k) = 0;
    virtual int mixeventnum(int k) = 0;
    virtual int mixmixno(int k) = 0;
    // Rows 0 .. count - 1: event, mix number and wavelength.
    virtual void GetEventTable2(int count, model::EventEntry* events, std::int16_t* mixNo,
                                std::int32_t* wavelength) = 0;
    // Loss in 0.001 dB of the slot's trace from zeroOffset to position;
    // 2147483647 when it cannot be known.
    virtual std::int32_t ZeroTloss(int slot, std::int32_t zeroOffset, std::int32_t position) = 0;
};

// The libraries' mix table and loss routines.
MixTableLibrary& DefaultMixTableLibrary();

// Rebuilds the display order, the hidden events, the section bounds and,
// for a trace of a group in the normal mode, the mix event table of the
// current trace (slot 200). sortFlag 1 orders by descending splice loss.
// May move CurEvent onto a shown event.
void MakeEventList(model::Workspace& ws, EventOrderState& ev, std::int16_t sortFlag, MixTableLibrary& lib);

// First and last mix row (0-based) to show: 0, or -1 when the table is
// empty or has no row beyond the zero offset. Refreshes MixTrace; in the
// Mix Event Table state moves CurEvent onto a shown row.
int GetMixRange(model::Workspace& ws, EventOrderState& ev, MixTableLibrary& lib, std::int16_t& first,
                std::int16_t& last);

// Mix number of the first row beyond the zero offset, minus 1; -1 when none.
std::int16_t GetMixNoBase(const model::Workspace& ws, MixTableLibrary& lib);

// Mix row number (1-based) of the eventNo-th row that belongs to the current
// slot CurWave(0); rows + 1 when there is none.
int GetMixRow(const model::Workspace& ws, const EventOrderState& ev, int eventNo);

// Event number, within its own trace, of mix row number rowNo (1-based), at
// most the number of events of the current trace; 0 for a row that does
// not exist.
int MixRowToEvent(const EventOrderState& ev, int rowNo);

// The event index that owns a position among the events the view drew
// (ViewEventRange): the first whose upper bound reaches the position, else
// the last drawn one; -1 when none was drawn.
int EventAtPosition(const EventOrderState& ev, std::int32_t position);

// Kind number 1..6 of an event (1 group, 2 ghost, 3 non-reflective, 4 and 5
// reflective, 6 fibre end), 0 for none: the event table's picture and the
// reports' type code.
int EventPictureNo(const model::EventEntry& e);

}  // namespace view
