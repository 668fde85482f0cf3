/*
 * Runs the assembled program in a temporary folder by pointing two XDG variables of the whole
 * process at it. Start builds the shared state, then the window over it, and Stop takes them down
 * in reverse. The folder outlives Stop, so files written there await the next Start.
 */
#include "app/running_program.h"

#include <QDir>
#include <QFile>

#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/instance_lock.h"
#include "platform/file_replace.h"

namespace app {

RunningProgram::RunningProgram()
    : savedConfig_(qgetenv("XDG_CONFIG_HOME")),
      savedRuntime_(qgetenv("XDG_RUNTIME_DIR")),
      hadRuntime_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", config.path().toUtf8());
}

RunningProgram::~RunningProgram() {
    // Members are destroyed only after this body, so without this call the window would close with
    // the variables already changed.
    Stop();
    qputenv("XDG_CONFIG_HOME", savedConfig_);
    // An unset variable and an empty one both read as empty bytes; the flag tells them apart.
    if (hadRuntime_)
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

bool RunningProgram::WriteSettings(const QByteArray& lines) {
    if (!QDir().mkpath(config.filePath(QStringLiteral("QL518300C")))) return false;
    const QByteArray text = "[Settings]\n" + lines;
    const QString ini = config.filePath(QStringLiteral("QL518300C/QL518300C.INI"));
    return platform::ReplaceFileContents(QFile::encodeName(ini).toStdString(), text.constData(),
                                         static_cast<std::size_t>(text.size())) == 0;
}

// Needs a Stop before a second call: replacing ws would destroy the workspace the old window was
// built on.
void RunningProgram::Start() {
    tracestore::d_ini_commem();
    ws = std::make_unique<model::Workspace>();
    settings = std::make_unique<mainwindow::MainSettingsState>();
    parts = std::make_unique<Subsystems>();
    form = MakeMainWindow(*ws, *settings, look, *parts);
    form->SetInstanceLock(std::make_unique<mainwindow::InstanceLock>(config.filePath(QStringLiteral("lock"))));
    form->Initialize();
    form->SetTitleFlag(1);  // no splash
    form->show();
}

void RunningProgram::Stop() {
    form.reset();
    parts.reset();
    settings.reset();
    ws.reset();
    tracestore::d_ini_commem();
}

}  // namespace app
