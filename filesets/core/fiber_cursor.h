// What a run that steps through the fibres of the set asks of the file
// sets (the batch print of every fibre, an event edit that reaches every
// fibre): the current fibre, switching to another, storing the working
// record's view and analysis state into a fibre, and the item the
// multi-fibre event list shows. The file sets' link implements it.
#pragma once

#include <QString>

namespace filesets {

class FiberCursor {
public:
    virtual ~FiberCursor() = default;
    // Index of the current fibre.
    virtual int CurFiber() const = 0;
    // Makes fibre `index` current (the window redraws); another index
    // changes nothing.
    virtual void SetCurrentFiber(int index) = 0;
    // Copies the working record's view and analysis state into fibre `index`.
    virtual void StoreFiberData(int index) = 0;
    // The multi-fibre event list's item choice (the "Tag" of its item
    // options' frame); empty while the panels are not placed.
    virtual QString EventItemTag() const = 0;
    virtual void SetEventItemTag(const QString& tag) = 0;
};

}  // namespace filesets
