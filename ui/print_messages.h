// The messages of printing: a failed print job names its printer or PDF
// file, the cause and the way out; a PDF file that exists is replaced only
// when the user agrees, as a saved file is.
#pragma once

#include <QString>
#include <exception>

#include "platform/printer.h"

class QWidget;

namespace ui {

// "Printer error.", the printer or the PDF file, the cause (from a
// platform::PrinterError, else the fault's own words) and, for a printer that
// cannot print, where to choose another.
QString PrinterErrorText(const std::exception& e, const platform::PrinterTarget& target, int langOffset);
// Warning box with PrinterErrorText.
void PrinterErrorMsg(const std::exception& e, const platform::PrinterTarget& target, int langOffset, QWidget* parent);

// Whether output may go to `file`: true when it names no existing file, else
// the question "This file already exists" / "Replace existing File?" with Yes
// and No, true for Yes.
bool MayReplaceFile(const QString& file, int langOffset, QWidget* parent);

}  // namespace ui
