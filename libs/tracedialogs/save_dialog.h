// The save dialog: the names of the traces to write, the folder and the
// file type.
#pragma once

#include <QDialog>
#include <array>

#include "libs/tracedialogs/dialog_tables.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tracedialogs {

class SaveFileDialog : public QDialog {
    Q_OBJECT
public:
    SaveFileDialog(int count, const WavelengthList& wavelengths, const FolderTable& folders, const NameTable& names,
                   std::int32_t saveType, const OfferList& offered, const QString& initialFolder,
                   const DialogOptions& options);

    // Browses for the folder.
    void BrowseFolder();
    // Chooses a type (ignored when it is not offered); the names take the
    // type's extension.
    void SetSaveType(std::int32_t type);
    std::int32_t SaveType() const { return type_; }
    bool IsOffered(std::int32_t type) const;

    void Result(FolderTable& folders, NameTable& names, std::int32_t& saveType) const;
    QString LastFolder() const { return lastFolder_; }

    int Count() const { return count_; }
    std::array<QLabel*, kSlots> WaveLabel{};
    std::array<QLineEdit*, kSlots> FileName{};
    QLineEdit* Folder = nullptr;
    QPushButton* CmdBrowse = nullptr;
    QComboBox* CboType = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

private:
    void TryAccept();
    void ApplyExtension();

    int count_ = 1;
    WavelengthList wavelengths_{};
    OfferList offered_{};
    std::int32_t type_ = 0;
    QString lastFolder_;
    bool japanese_ = false;
};

}  // namespace tracedialogs
