// A multi-fibre set for the batch tests: the current fibre and the item
// choice are fields; stores are logged; the search runs OnReSearch (0
// without it).
#pragma once

#include <QStringList>
#include <functional>

#include "batch/core/fiber_set.h"

namespace batchtest {

class ScriptedFiberSet : public batch::FiberSet {
public:
    int CurFiber() override { return Current; }
    void SetCurrentFiber(int f) override { Current = f; }
    void StoreFiberData(int f) override { Log << QStringLiteral("store%1").arg(f); }
    QString EventItemTag() override { return Tag; }
    void SetEventItemTag(const QString& tag) override { Tag = tag; }
    int ReSearchAllFiber() override { return OnReSearch ? OnReSearch() : 0; }
    int Current = 0;
    QString Tag;
    QStringList Log;
    std::function<int()> OnReSearch;
};

}  // namespace batchtest
