// The picture layouts of the report sheet and the placement of the trace
// graphs in the slots of its pages.
#pragma once

#include <QString>
#include <cstdint>

#include "excel/core/divide_state.h"
#include "excel/core/job_progress.h"

namespace excel {

class DividePages;

class DividePictures {
public:
    // Everything given outlives the pictures.
    DividePictures(JobProgress& progress, DivideState& d, DividePages& pages);

    void SetDividePictureLayout(std::int16_t n);
    // Places the graph at slot s (from 1) of the current page; false when
    // cancelled.
    bool PlaceDividePicture(const QString& path, int slot);
    void PlaceAllPictures(bool graphPageState);
    void PlaceWavePictures(std::int16_t wave);
    void PlaceGroupPictures(std::int16_t group);

private:
    // Places the pictures first..last (from 1, those beyond the list left
    // out) in the picture slots of the pages from the current one, a new
    // page after each full page. Gives the slot the last picture left, 1
    // when it closed a page, or 0 when cancelled or nothing was placed.
    int PlacePictureRun(int first, int last, bool graphPageState);
    // After a run of pictures whose last one left its page partly filled, a
    // page break when BreakAfterGraphs asks for one.
    void ClosePictureRun(int slot);

    JobProgress& progress_;
    DivideState& D;
    DividePages& pages_;
};

}  // namespace excel
