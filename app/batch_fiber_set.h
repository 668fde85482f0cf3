// The multi-fibre set as the batch side asks for it: the file-set panels'
// fibre set and the "Tag" of their event list's item frame.
#pragma once

#include <QVariant>
#include <QWidget>

#include "batch/core/fiber_set.h"
#include "filesets/file_set_panels.h"

namespace app {

class BatchFiberSet : public batch::FiberSet {
public:
    explicit BatchFiberSet(filesets::FileSetPanels& sets) : sets_(sets) {}
    int CurFiber() override { return sets_.Fibers().CurFiber; }
    void SetCurrentFiber(int f) override { sets_.SetCurrentFiber(f); }
    void SetCurrentFiberUndrawn(int f) override { sets_.SetCurrentFiber(f, false); }
    void StoreFiberData(int f) override { sets_.StoreFiberData(f); }
    QString EventItemTag() override {
        QWidget* item = sets_.EventListControls().EventItem;
        return item ? item->property("Tag").toString() : QString();
    }
    void SetEventItemTag(const QString& tag) override {
        if (QWidget* item = sets_.EventListControls().EventItem) item->setProperty("Tag", tag);
    }
    int ReSearchAllFiber() override { return sets_.ReSearchAllFiber(); }

private:
    filesets::FileSetPanels& sets_;
};

}  // namespace app
