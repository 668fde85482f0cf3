// What the link to the workbook component needs of the program and shares
// among its parts: the 16-bit truth values, the host's language, message
// boxes and file copy, the settings and folders, and the count of the boxes
// shown.
//
// Flags and results are 16-bit: -1 true or success, 0 false or failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/msg_result.h"
#include "platform/strings.h"

namespace excel {

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// The prefix of every work folder's name.
inline constexpr char kWorkFolderPrefix[] = "~QL518300C";

// Message boxes the link shows; the answers are platform::MsgResult codes.
enum class BoxButtons { OK, RetryCancel };
enum class BoxIcon { None, Warning };

// What the link asks of the program while it runs.
class ExcelHost {
public:
    virtual ~ExcelHost() = default;
    // The language offset (10000 Japanese, 20000 English).
    virtual int LangOffset() = 0;
    // Shows a message box and gives the button's result code.
    virtual int Message(const QString& text, BoxButtons buttons, BoxIcon icon) = 0;
};

// No program: English, no box shown (answered OK, or Cancel for
// Retry/Cancel).
class NoExcelHost : public ExcelHost {
public:
    int LangOffset() override { return 20000; }
    int Message(const QString&, BoxButtons buttons, BoxIcon) override {
        return buttons == BoxButtons::OK ? platform::MsgOK : platform::MsgCancel;
    }
    static NoExcelHost& Instance() {
        static NoExcelHost none;
        return none;
    }
};

// How the link copies one file whole, replacing the target: 0 or an errno
// value.
class FileCopier {
public:
    virtual ~FileCopier() = default;
    virtual int CopyFile(const QString& source, const QString& target) = 0;
    // Flushes the folder the copies went to, for copies made while
    // FolderFlushLater was set: 0 or an errno value.
    virtual int FlushFolder(const QString&) { return 0; }
    // Set while a run of copies into one folder is made: the copier may
    // leave that folder's flush to FlushFolder at the run's end.
    bool FolderFlushLater = false;
    // Set while a run of copies is made: sources kept in memory in place of
    // their files, by path; a source found there is copied from its bytes.
    const std::map<QString, QByteArray>* KeptSources = nullptr;
};

// The file's bytes through a temporary file in the target's folder, which
// is renamed over the target at the end (work_folder.cpp); the file is
// flushed to disk, and its folder too, unless FolderFlushLater is set: then
// a new file and the folder are flushed together by FlushFolder.
// Where the folder may be written but not read, its flush goes through one
// of the copies left to it.
class WholeFileCopier : public FileCopier {
public:
    int CopyFile(const QString& source, const QString& target) override;
    int FlushFolder(const QString& folder) override;
    static WholeFileCopier& Instance() {
        static WholeFileCopier copier;
        return copier;
    }

private:
    std::vector<std::string> unflushed_;  // copies whose folder is not flushed yet, as reached
};

// Where the report template lies; a job asks once, at the template's first
// open.
class TemplateLocation {
public:
    virtual ~TemplateLocation() = default;
    virtual QString GetTemplatePath() const = 0;
};

// What the link needs of the program, set by its owner.
struct ExcelServices {
    // The settings file (section "Template").
    QString SettingsPath;
    // The folder a relative template name counts from.
    QString TemplatesFolder;
    // The folder the work folders are made in; empty: $XDG_RUNTIME_DIR when
    // it names a folder, else /tmp.
    QString TempRoot;
    // The language and the message boxes.
    ExcelHost* Host = &NoExcelHost::Instance();
    // The copy of the result workbooks (tests give one that fails).
    FileCopier* Copier = &WholeFileCopier::Instance();
    // Whether a job keeps its work workbooks, and its report workbooks until
    // they are copied out, in memory (the program does) instead of writing
    // them as files of its work folder.
    bool WorkBooksInMemory = false;
    // Whether a job reads its template once and opens copies of it (the
    // program does) instead of reading the template file at every open.
    bool TemplateReadOnce = true;
};

// The link's texts in the host's language and its message boxes, counted so
// that a caller knows whether it still has to tell the user about a failure.
class LinkMessages {
public:
    // The services (and the host they name) outlive the messages.
    explicit LinkMessages(const ExcelServices& services) : services_(services) {}

    QString Res(int n) const { return platform::LoadResString(services_.Host->LangOffset() + n); }
    int Show(const QString& text, BoxButtons buttons, BoxIcon icon) {
        ++Shown;
        return services_.Host->Message(text, buttons, icon);
    }

    // Message boxes shown so far.
    int Shown = 0;

private:
    const ExcelServices& services_;
};

}  // namespace excel
