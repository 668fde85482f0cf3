// The dispersion text file: the results of a four-member set as
// comma-separated text for a spreadsheet, in the graph layout or, from the
// fibre-end view, the fibre-end layout.
#pragma once

#include <QByteArray>
#include <QString>

#include "dispersion/core/dispersion_state.h"
#include "model/model_fwd.h"

namespace dispersion {

// The graph layout: the current trace's header, the centre and reference
// wavelengths, delays and distances per member, the formula and its
// coefficients, the results at the cursor and a table over the whole axis.
// Reads the dispersion library's current fit. Lines end in CR LF.
QString CDGraphText(const model::Workspace& ws, const DispersionState& state, const QString& dateCaption);

// The fibre-end layout: file name, date and conditions of slot 0, one line
// per quantity for the four members, then their waveforms point by point
// along segment 0 of slot 0. Lines end in CR LF.
QString WriteCDFiberEndText(const model::Workspace& ws, const QString& dateCaption);

// A text taken from a trace, written unquoted: an apostrophe in front when it
// starts with "=", "+", "-" or "@", so that a spreadsheet does not read it as
// a formula.
QString GuardTraceText(const QString& text);

// The name the save dialog proposes for the text file of a trace file: its
// last three characters replaced by "CSV" ("ABC.CDM" gives "ABC.CSV"); a
// name shorter than three characters gets ".CSV" appended.
QString ProposedCsvName(const QString& fileName);

// Replaces the file with the text as UTF-8 without a byte-order mark, as
// every writer of user files does: a link is written through, a new file
// takes its mode from the umask, and a failed write leaves the file as it
// was. 0 = written, otherwise the errno.
int WriteTextFile(const QString& path, const QString& text);

// Writes the set as UTF-8 without a byte-order mark: the fibre-end layout
// when DispMode(1) is 1, else the graph layout. 0 = written, otherwise the
// errno of the failure (nothing is shown).
int WriteCDTextFile(const QString& path, const model::Workspace& ws, const DispersionState& state,
                    const QString& dateCaption);

}  // namespace dispersion
