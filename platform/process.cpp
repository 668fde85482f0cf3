#include "platform/process.h"

#include <QProcess>

namespace platform {

namespace {
StartProgramScript* g_script = nullptr;
}

bool StartProgram(const QString& program, const QStringList& args, const QString& workingDir) {
    if (g_script) return g_script->handler_(program, args);
    return QProcess::startDetached(program, args, workingDir);
}

StartProgramScript::StartProgramScript(std::function<bool(const QString&, const QStringList&)> handler)
    : handler_(std::move(handler)), previous_(g_script) {
    g_script = this;
}

StartProgramScript::~StartProgramScript() { g_script = previous_; }

}  // namespace platform
