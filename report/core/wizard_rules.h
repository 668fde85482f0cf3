// The rules of the report wizard's first two pages without widgets: the
// operation set-up's option coupling and list reconciliation, and the file
// selection's lookups, adding, references, deleting and count check over the
// report file lists.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "platform/msg_result.h"
#include "report/core/report_files.h"

namespace model {
struct UnitFormatState;
}

namespace report {

class ReportState;

// The answer a wizard page closes with: Cancel ends the wizard, Next and Back
// move to the next or the prior page, Again shows the page once more (the
// output page's Execute that stopped before the job).
enum class PageAnswer { Cancel = 0, Next = 1, Back = 2, Again = 3 };

// How a report job ended, as its wizard acts on it: Done and Failed end the
// wizard; BackToOutputPage (the reference fibre failed, or the user stopped
// the job at a failed file) shows the output page again.
enum class JobOutcome { Done, BackToOutputPage, Failed };

// ---- Operation set-up page ----

// The selected option of each group; -1 where none is selected.
struct SetupChoice {
    int Direction = -1;
    int NumOfWave = -1;
    int ItemUsedId = -1;
};

// The option coupling: both ends cannot go with "any".
// The number of wavelengths after a click on direction `direction`.
int NumWaveAfterDirectionClick(int direction, int numWave);
// The direction after a click on number `numWave`.
int DirectionAfterNumWaveClick(int numWave, int direction);

// Whether leaving "any" with files in a wavelength-1 list must be confirmed
// (message 8141) before ApplySetupChoice.
bool SetupAsksLeaveAny(const ReportState& st, const SetupChoice& choice);

// Brings the lists into line with the choice, stores it and rewrites every
// listed file's ItemName. Call it when SetupAsksLeaveAny is false or the
// user confirmed.
void ApplySetupChoice(ReportState& st, const SetupChoice& choice);

// The header item of the record chosen by `id` (0 none, 1..7); `known` false
// for another id.
QString ItemTextFor(const ReportFileInfo& info, int id, bool* known = nullptr);

// ---- File selection page: list view texts ----

// The list view's columns for ItemUsedId: string numbers of the headers
// (0: empty) and widths in pixels before the size factor. Valid false for
// an id outside 0..7 (the columns stay as they are).
struct ListColumns {
    bool Valid = false;
    std::array<int, 4> Text{};
    std::array<int, 4> Width{};
};
ListColumns ListColumnsFor(int itemUsedId);

// A file's date in the list view by DateFormat (0 D-M-Y, 1 M-D-Y, 2 Y-M-D;
// another value as 0) and language: English texts name the month.
QString ListDateText(const QDateTime& when, int dateFormat, int langOffset);

// The status bar's third panel: "WL:1310nm DR:50.00000km PW:100ns".
QString FileStatusText(int langOffset, const model::UnitFormatState& units, const ReportFileInfo& info);

// ---- File selection page: the lists ----

// The file selection's questions to the user: message n shown, its answer
// (a MsgResult code).
class SelectionQuestions {
public:
    virtual ~SelectionQuestions() = default;
    virtual int Ask(int message) = 0;
};

class FileSelection {
public:
    explicit FileSelection(ReportState& st) : st_(st) {}

    // Who answers the messages; unset, every message is answered with its
    // first button.
    SelectionQuestions* Questions = nullptr;

    int TargetWave = 1;
    std::array<int, 2> SlotTop{1, 1};
    int SelectedSlot = -1;
    int SelectedPos = 0;

    bool BothEnds() const;
    // Wavelength lists in use: 1 for "any" and one wavelength, else 2 or 3.
    int WaveCount() const;
    int DirectionCount() const { return BothEnds() ? 2 : 1; }
    ReportFileList& List(int w, int d);
    int Count(int w, int d);

    bool ReadInfo(const QString& path, ReportFileInfo& info);
    bool GetRefFiberInfo(int w, ReportFileInfo& info);
    bool HasRef(int w);
    int CompareRefWavelength(int w, int wavelength);
    int FindRefWavelength(int wavelength);
    int FindFreeWave();
    bool IsFileNotInList(int w, int d, const QString& path);
    bool CanAddFile(int w, const QString& path);
    bool IsOtherRefFiber(int w, int d, const QString& path);
    // Whether the path is in a list of TargetWave (the list view's red).
    bool IsInShownLists(const QString& path);

    // "1310nm" for a wavelength with a readable reference, else string 6431
    // with the number. The lists are never emptied for a missing reference.
    QString TabCaption(int w, int langOffset);
    bool NextEnabled();

    // Slot 0..9: direction and 1-based position (0 past the list's end).
    void GetSlotPosition(int slot, int& d, int& pos);
    int GetSelectedDirection() const;
    // SelectedSlot := slot, SelectedPos from its position.
    void SelectSlot(int slot);

    // Adds the files (full paths) to direction d of TargetWave at p (p past
    // the end appends); replace puts them in place of as many files from p
    // on. p ends after the last file added to the shown list.
    void AddSelectFiles(int d, int& p, const QStringList& paths, bool replace);
    // Makes the file the reference of list (w, d) when the rules allow.
    bool SetRefFiber(int w, int d, const QString& path);
    // Removes the selected slot's file; the reference stays.
    bool DeleteSelected();
    // Empties both lists of TargetWave with their references.
    void DeleteAll();

    // Next's validation: ok, or the message shown (8145 or 8152) with the
    // wavelength to show, and for 8145 the longest list's direction and
    // length.
    struct CountCheck {
        bool Ok = false;
        int Message = 0;
        int Wave = 1;
        int Direction = 1;
        int Length = 0;
    };
    CountCheck CheckSelectFileCount();

    // Scroll bar maximum for TargetWave (0: hidden).
    int ScrollMax();

private:
    int AskOr(int message, int fallback);

    ReportState& st_;
};

}  // namespace report
