// The traces of samples/ that the project makes itself, to show what the
// public traces there lack: one fibre measured from both ends, a ".dat"
// holding the same fibre at two wavelengths, and a fibre whose end does not
// reflect. The levels follow testsupport::BuildSyntheticTrace with receiver
// noise added; the event tables are the events the levels were built from.
//
// Everything is computed from fixed values (seeds and measurement dates
// included), so that the files come out the same byte for byte every time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The names of the files WriteSyntheticSamples writes, in that order.
const std::vector<std::string>& SyntheticSampleNames();

// Writes every synthetic sample into `folder` (which must exist), replacing
// files of the same names. Works through the data library's slots 0 and 1:
// its table is emptied before and after. 0 = written, else the file
// library's error code.
int WriteSyntheticSamples(const std::filesystem::path& folder);

}  // namespace testsupport
