// The picture layouts of the report sheet and the placement of the trace
// graphs on its pages.
#include "excel/core/report_divide.h"

namespace excel {

// filled by the pictures/chunks code
void ReportDivide::SetDividePictureLayout(std::int16_t) {}
// filled by the pictures/chunks code
bool ReportDivide::PlaceDividePicture(const QString&, int) { return true; }
// filled by the pictures/chunks code
void ReportDivide::PlaceAllPictures(bool) {}
// filled by the pictures/chunks code
void ReportDivide::PlaceWavePictures(std::int16_t) {}
// filled by the pictures/chunks code
void ReportDivide::PlaceGroupPictures(std::int16_t) {}

}  // namespace excel
