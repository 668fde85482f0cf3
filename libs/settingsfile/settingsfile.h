// The settings library: the whole settings block to and from the settings
// file named in its IniPath field. Every field is kept under its own name in
// the section "Settings" ("DistUnit=1", "Notes(2)=...", "Limit100(7)=..."),
// numbers in decimal, texts as they stand; a text with blanks at either end or
// beginning with a quote is written inside double quotes so it reads back the
// same; a line break inside a text is written as a blank. The reserved
// stretches of the block are not stored and read as 0.
#pragma once

#include "model/settings_block.h"

namespace settingsfile {

// Fills every field of the block except IniPath from the file: a missing file,
// a missing key, a value that is not a number or a number outside the field's
// range gives 0 (a text gives the empty text); a text ends at a zero byte. Returns 0, or -1 when IniPath
// is empty or the file exists but cannot be read (the block is then all 0).
int InitFileRead(model::SettingsBlock& block);

// Stores every field into the file named in IniPath, keeping the file's other
// sections and lines. Returns 0, or -1 when IniPath is empty or the file
// cannot be written (the file is then unchanged).
int InitFileWrite(const model::SettingsBlock& block);

}  // namespace settingsfile
