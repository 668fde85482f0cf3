// Synthetic traces written as trace files, for tests and benchmarks that
// read sets of files: each carries the events the analysis library finds on
// it. Users link the trace libraries (tracefile, tracestore, analysis).
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>

#include "filesets/core/many_file_source.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "libs/analysis/analysis.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/synthetic_trace.h"

namespace testsupport {

// The many-file open window's answers given directly: the chosen names of
// one folder. The progress label's texts are kept in order; OnFirstLabel
// runs when the first is written.
class FolderSource : public filesets::ManyFileSource {
public:
    QString FolderText() const override { return Folder; }
    QStringList SelectedNames() const override { return Names; }
    int ReadMax() const override { return 200; }
    int GaugeValue() const override { return std::min<int>(static_cast<int>(Names.size()), ReadMax()); }
    QString DirPath() const override { return Folder; }
    QString Drive() const override { return Folder.left(2); }
    void SetReadLabel(const QString& text) override {
        if (Labels.isEmpty() && OnFirstLabel) OnFirstLabel();
        Labels << text;
    }

    QString Folder;
    QStringList Names;
    QStringList Labels;
    std::function<void()> OnFirstLabel;
};

// Writes the trace of `spec` as folder/name, a ".sor" (kind 5) or a ".dat"
// (kind 4), after the event search; `edit` may change the record before it
// is written. The work slot 203 is borrowed meanwhile and given back as it
// was. Returns the file library's result (0 = written).
inline int WriteSyntheticFile(const SynthSpec& spec, const QString& folder, const QString& name, int kind = 5,
                              const std::function<void(model::TraceRecord&)>& edit = {}) {
    constexpr int kSlot = model::kSlotWork;
    const tracestore::Registration* was = tracestore::Registered(kSlot);
    const tracestore::Registration kept = was ? *was : tracestore::Registration{};
    auto slot = std::make_unique<model::TraceSlot>();
    BuildSyntheticTrace(spec, *slot);
    tracestore::d_SetAddr5183(kSlot, &slot->Rec, slot->Data16.data(), slot->Data32.data());
    analysis::a_SearchRecallIni({1, kSlot});
    analysis::a_ReSearchExec(kSlot, {1, kSlot});
    if (edit) edit(slot->Rec);
    model::StrToByte(QDir(folder).absolutePath() + QLatin1Char('/'), slot->Rec.FileDir);
    model::SetFileName(slot->Rec, name);
    const int result = tracefile::DataFileWrite(slot->Rec, kind);
    tracestore::d_SetAddr5183(kSlot, kept.Rec, kept.Data16, kept.Data32);
    return result;
}

}  // namespace testsupport
