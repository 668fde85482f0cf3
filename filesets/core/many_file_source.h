// What reading a set of fibres takes from the many-file open window: the
// folder, the chosen names in list order, the read limit and the progress
// label. The window implements it; the fibre-set engine reads through it, so
// tests can feed the engine without a window.
#pragma once

#include <QString>
#include <QStringList>

namespace filesets {

class ManyFileSource {
public:
    virtual ~ManyFileSource() = default;
    // The folder of the listed files as typed in the path box (DirText).
    virtual QString FolderText() const = 0;
    // The names of the selected items in list order (OpenFileName through
    // OpenSortIndex), every selected item, also beyond the read limit.
    virtual QStringList SelectedNames() const = 0;
    // The most files read into the set (ReadMax100, 200).
    virtual int ReadMax() const = 0;
    // The gauge value: min(selected, ReadMax).
    virtual int GaugeValue() const = 0;
    // The folder list's path and the drive list's drive, remembered as the
    // data folder and drive after a successful read.
    virtual QString DirPath() const = 0;
    virtual QString Drive() const = 0;
    // Writes the progress label (LblReadNum) and repaints it at once.
    virtual void SetReadLabel(const QString& text) = 0;
};

}  // namespace filesets
