/*
 * Hands a program start to the innermost living test script, without the folder, or else to Qt.
 */
#include "platform/process.h"

#include <QProcess>

namespace platform {

bool StartProgram(const QString& program, const QStringList& args, const QString& workingDir) {
    if (const StartProgramScript* script = StartProgramScript::Current()) return (*script)(program, args);
    return QProcess::startDetached(program, args, workingDir);
}

}  // namespace platform
