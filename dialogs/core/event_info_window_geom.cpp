/*
 * Measures the event information window at load, adding the line width to the converted header
 * height before rounding, so that the row pitch is rounded only once.
 */
#include "dialogs/core/event_info_window_geom.h"

#include "model/rounding.h"
#include "platform/conversions.h"

namespace dialogs {

EventWinGeomValues EventWinGeometry(int headerRowTwips, int lineWidthPixels, double outerHeightTwips,
                                    double clientHeightPixels) {
    return {model::RoundToInt16(platform::TwipsToPixels(headerRowTwips) + lineWidthPixels),
            model::RoundToInt16(outerHeightTwips), model::RoundToInt16(clientHeightPixels)};
}

}  // namespace dialogs
