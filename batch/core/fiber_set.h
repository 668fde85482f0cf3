// What the batch side asks of the multi-fibre set: the current fibre, a fibre
// made current, the current state stored into a fibre, the event list's item
// choice (the "Tag" of its item frame) and the search of every fibre. The
// program's set answers through an adapter the assembly makes.
#pragma once

#include <QString>

namespace batch {

class FiberSet {
public:
    virtual ~FiberSet() = default;
    virtual int CurFiber() = 0;
    virtual void SetCurrentFiber(int f) = 0;
    // The same without redrawing the window, for a caller that redraws it
    // at once (a page printed for each fibre).
    virtual void SetCurrentFiberUndrawn(int f) { SetCurrentFiber(f); }
    virtual void StoreFiberData(int f) = 0;
    virtual QString EventItemTag() = 0;
    virtual void SetEventItemTag(const QString& tag) = 0;
    // 0 = success.
    virtual int ReSearchAllFiber() = 0;
};

}  // namespace batch
