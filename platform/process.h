// Starting another program, directly and without a shell. Tests replace the
// start with a script (StartProgramScript) for as long as it lives.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/script_handler.h"

namespace platform {

// Starts the program detached in workingDir; false when it could not start.
bool StartProgram(const QString& program, const QStringList& args, const QString& workingDir);

using StartProgramScript = ScriptHandler<struct StartProgramTag, bool(const QString&, const QStringList&)>;

}  // namespace platform
