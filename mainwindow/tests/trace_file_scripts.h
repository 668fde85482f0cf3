// The sample traces, and the trace files' dialogs answered by script with
// the samples the opening and saving tests copy into their data folder.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstring>
#include <functional>
#include <map>

#include "model/workspace.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "testsupport/sample_files.h"

namespace testing_mainwindow {

using tracedialogs::OpenFileDialog;
using tracedialogs::SaveFileDialog;

// The path of a trace in samples/.
inline QString SamplePath(const char* name) {
    return QString::fromStdString((testsupport::SamplesDir() / name).string());
}

const char* const kSamples[] = {"otdrparser_example.sor", "otdrparser_otdr7.sor", "pyotdr_demo_ab.sor",
                                "small_trace.dat"};

// The record without the two words that belong to its slot.
inline bool SameTrace(const model::TraceRecord& a, const model::TraceRecord& b) {
    model::TraceRecord x = a;
    model::TraceRecord y = b;
    std::memset(x.SlotWords, 0, sizeof x.SlotWords);
    std::memset(y.SlotWords, 0, sizeof y.SlotWords);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// The working copy holds the slot's trace; its view fields (the markers,
// which the refresh takes from the current event) follow the screen.
inline bool IsCopyOf(const model::TraceRecord& cur, const model::TraceRecord& slot) {
    return std::memcmp(cur.FileDir, slot.FileDir, sizeof cur.FileDir) == 0 &&
           std::memcmp(cur.FileName, slot.FileName, sizeof cur.FileName) == 0 && cur.EventCount == slot.EventCount &&
           cur.PointCount == slot.PointCount;
}

// The sample traces copied into `data`.
inline void CopySamples(const QString& data) {
    ASSERT_TRUE(QDir().mkpath(data));
    for (const char* name : kSamples)
        ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/") + QLatin1String(name),
                                data + QLatin1String(name)));
}

// File > Open run by `menuOpen` with the dialog answered: `edit` changes the
// dialog, then OK (or Cancel when it returns false).
inline void OpenWithDialog(const std::function<void()>& menuOpen, const std::function<bool(OpenFileDialog&)>& edit) {
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        return edit(dynamic_cast<OpenFileDialog&>(d)) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    menuOpen();
    tracedialogs::SetDialogRunner({});
}

// The open dialog with these files in these slots; every other slot emptied
// unless keep is set.
inline bool ChooseFiles(OpenFileDialog& d, const std::map<int, QString>& files, bool readAll, bool keep) {
    for (int i = 0; i < 8; ++i) {
        const auto it = files.find(i);
        if (it == files.end()) {
            if (!keep) d.FileName[i]->clear();
            continue;
        }
        const QFileInfo fi(it->second);
        d.Folder[i]->setText(fi.path() + QLatin1Char('/'));
        d.FileName[i]->setText(fi.fileName());
        emit d.FileName[i]->textEdited(fi.fileName());
    }
    d.ChkReadAgain->setChecked(readAll);
    return true;
}

// Save As run by `menuSaveAs` with the dialog answered by `edit` and then OK.
inline void SaveAsWithDialog(const std::function<void()>& menuSaveAs,
                             const std::function<void(SaveFileDialog&)>& edit) {
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        auto& s = dynamic_cast<SaveFileDialog&>(d);
        edit(s);
        s.CmdOK->click();
        return s.result();
    });
    menuSaveAs();
    tracedialogs::SetDialogRunner({});
}

}  // namespace testing_mainwindow
