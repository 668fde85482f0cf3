// Starting another program, directly and without a shell. Tests replace the
// start with a script (a handler) for as long as the script object lives.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Starts the program detached in workingDir; false when it could not start.
bool StartProgram(const QString& program, const QStringList& args, const QString& workingDir);

class StartProgramScript {
public:
    explicit StartProgramScript(std::function<bool(const QString&, const QStringList&)> handler);
    ~StartProgramScript();
    StartProgramScript(const StartProgramScript&) = delete;
    StartProgramScript& operator=(const StartProgramScript&) = delete;

private:
    friend bool StartProgram(const QString&, const QStringList&, const QString&);
    std::function<bool(const QString&, const QStringList&)> handler_;
    StartProgramScript* previous_ = nullptr;
};

}  // namespace platform
