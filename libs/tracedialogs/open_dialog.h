// The open dialog for the eight trace slots: per slot its folder and file
// name, the group of a multi-wavelength file and a browse button; a switch
// to read every chosen file again.
#pragma once

#include <QDialog>
#include <array>

#include "libs/tracedialogs/dialog_tables.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tracedialogs {

class OpenFileDialog : public QDialog {
    Q_OBJECT
public:
    OpenFileDialog(const FolderTable& folders, const NameTable& names, const GroupTable& groups,
                   const QString& initialFolder, const DialogOptions& options);

    // Browses for a file for the slot and places it there (see PlaceFile).
    void BrowseSlot(int slot);
    // Places the file in the slot. A file with several traces takes as many
    // slots in a row, from the slot when they are free there, else from the
    // first free run; its traces share a new group number. False, after a
    // message, when there is no such run.
    bool PlaceFile(int slot, const QString& path);

    // OK's check: a name typed in this dialog of a file with several traces
    // takes their slots as a browsed one does (PlaceFile). False, after
    // PlaceFile's message, when they do not fit; the dialog then stays open.
    bool PlaceTypedGroups();

    // The slots as the user left them (the tables' form of the OK answer):
    // a slot with a name but no folder takes the last browsed folder.
    void Result(FolderTable& folders, NameTable& names, GroupTable& groups, std::int16_t& flag) const;
    // The folder the user last browsed to, or typed after that when OK took
    // the slots; the start folder until then.
    QString LastFolder() const { return typedFolder_.isEmpty() ? lastFolder_ : typedFolder_; }

    std::array<QLabel*, kSlots> SlotLabel{};
    std::array<QLineEdit*, kSlots> Folder{};
    std::array<QLineEdit*, kSlots> FileName{};
    std::array<QLabel*, kSlots> Group{};
    std::array<QPushButton*, kSlots> Browse{};
    QCheckBox* ChkReadAgain = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

private:
    // A slot typed by hand no longer stands for a member of a group.
    void Typed(int slot);
    void SetGroup(int slot, std::int16_t group);
    bool IsFreeFor(int slot, int browsed) const;
    void KeepTypedFolder();

    std::array<std::int16_t, kSlots> groups_{};
    std::array<bool, kSlots> typed_{};  // folder or name typed since last placed
    QString lastFolder_;
    int typedFolderSlot_ = -1;  // the slot whose folder was typed after the last Browse
    QString typedFolder_;       // that folder, when OK took it
    bool japanese_ = false;
};

}  // namespace tracedialogs
