/*
 * Lets the user choose a file for each trace slot and hands the choices back as fixed-size tables.
 * The constructor copies the tables into the line edits. After that, typing goes through Typed,
 * and browsing goes through BrowseSlot to PlaceFile. OK runs the typed names of files with several
 * traces through the same PlaceFile before it accepts. Result then turns the widgets back into
 * tables, so it belongs after an accepted dialog. The group numbers in groups_, the marks in
 * typed_ and the group labels change together in SetGroup.
 */
#include "libs/tracedialogs/open_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "model/text_fields.h"
#include "libs/tracedialogs/dialog_runner.h"
#include "libs/tracedialogs/dialog_texts.h"
#include "libs/tracefile/tracefile.h"
#include "platform/widgets/msg_box.h"

namespace tracedialogs {

using detail::Indexed;
using detail::Text;
using detail::Tr;

OpenFileDialog::OpenFileDialog(const FolderTable& folders, const NameTable& names, const GroupTable& groups,
                               const QString& initialFolder, const DialogOptions& options)
    : QDialog(options.Owner), lastFolder_(initialFolder), japanese_(options.Japanese) {
    setObjectName(QStringLiteral("OpenFileDialog"));
    // The font the program gives grows with the window size; the controls
    // and the layout follow it.
    if (options.Font) setFont(*options.Font);
    setWindowTitle(Tr(Text::OpenTitle, japanese_));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr(Text::Trace, japanese_)), 0, 0);
    grid->addWidget(new QLabel(Tr(Text::Folder, japanese_)), 0, 1);
    grid->addWidget(new QLabel(Tr(Text::FileName, japanese_)), 0, 2);
    grid->addWidget(new QLabel(Tr(Text::Group, japanese_)), 0, 3);
    for (int i = 0; i < kSlots; ++i) {
        SlotLabel[i] = new QLabel(QString::number(i + 1));
        Folder[i] = new QLineEdit(model::ByteToStr2(folders[i].data(), kFolderRow));
        FileName[i] = new QLineEdit(model::ByteToStr2(names[i].data(), kNameRow));
        Group[i] = new QLabel;
        Browse[i] = new QPushButton(Tr(Text::Browse, japanese_));
        Folder[i]->setObjectName(Indexed("Folder", i));
        FileName[i]->setObjectName(Indexed("FileName", i));
        Group[i]->setObjectName(Indexed("Group", i));
        Browse[i]->setObjectName(Indexed("Browse", i));
        // Named for assistive tools by the column heading and the slot number.
        Folder[i]->setAccessibleName(Tr(Text::Folder, japanese_) + QLatin1Char(' ') + SlotLabel[i]->text());
        FileName[i]->setAccessibleName(Tr(Text::FileName, japanese_) + QLatin1Char(' ') + SlotLabel[i]->text());
        Folder[i]->setMinimumWidth(260);
        FileName[i]->setMinimumWidth(160);
        // A slot without a name gets group 0, whatever the table says. SetGroup also clears the
        // typed mark, so OK leaves rows the dialog was given as they are.
        SetGroup(i, FileName[i]->text().isEmpty() ? 0 : groups[i]);
        grid->addWidget(SlotLabel[i], i + 1, 0);
        grid->addWidget(Folder[i], i + 1, 1);
        grid->addWidget(FileName[i], i + 1, 2);
        grid->addWidget(Group[i], i + 1, 3);
        grid->addWidget(Browse[i], i + 1, 4);
        // textEdited fires for the user's typing but not for setText, so the texts PlaceFile
        // writes do not mark a slot as typed.
        connect(Folder[i], &QLineEdit::textEdited, this, [this, i] {
            Typed(i);
            typedFolderSlot_ = i;
        });
        connect(FileName[i], &QLineEdit::textEdited, this, [this, i] { Typed(i); });
        connect(Browse[i], &QPushButton::clicked, this, [this, i] { BrowseSlot(i); });
    }

    ChkReadAgain = new QCheckBox(Tr(Text::ReadAgain, japanese_));
    ChkReadAgain->setObjectName(QStringLiteral("ChkReadAgain"));
    detail::PlaceButtons(this, grid, ChkReadAgain, japanese_, CmdOK, CmdCancel);
    // Placing comes first because it can refuse. In that case the handler returns before the typed
    // folder is kept, and the dialog stays open.
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        if (!PlaceTypedGroups()) return;
        KeepTypedFolder();
        accept();
    });
}

bool OpenFileDialog::PlaceTypedGroups() {
    for (int i = 0; i < kSlots; ++i) {
        const QString name = FileName[i]->text();
        // Only slots typed since they were last placed are looked at. PlaceFile clears the mark of
        // each slot it fills, so three traces typed into slot index 1 fill 1 to 3, and the loop
        // then passes over 2 and 3.
        if (name.isEmpty() || !typed_[static_cast<std::size_t>(i)]) continue;
        const QString folder = Folder[i]->text().isEmpty() ? lastFolder_ : detail::WithSeparator(Folder[i]->text());
        const QString path = folder + name;
        if (tracefile::DataFileTraceCount(path.toUtf8().constData()) <= 1) continue;
        // Groups placed earlier in the loop stay placed when a later one is refused. Their marks
        // are cleared, so the next OK does not place them again.
        if (!PlaceFile(i, path)) return false;
        // Where the traces did not fit from the typed slot, they went to the
        // first free run, as from Browse, and the slot is left empty.
        if (typed_[static_cast<std::size_t>(i)]) {
            Folder[i]->clear();
            FileName[i]->clear();
            SetGroup(i, 0);
        }
    }
    return true;
}

// A folder typed after the last Browse, when it is one, is the folder the
// dialog returns as the one the user went to last.
void OpenFileDialog::KeepTypedFolder() {
    if (typedFolderSlot_ < 0) return;
    const QString typed = Folder[typedFolderSlot_]->text();
    // A relative path is turned down first, since QFileInfo would resolve it against the current
    // directory. A text that fails either test leaves typedFolder_ unchanged, and LastFolder falls
    // back to lastFolder_ while that is empty.
    if (QDir::isAbsolutePath(typed) && QFileInfo(typed).isDir()) typedFolder_ = detail::WithSeparator(typed);
}

void OpenFileDialog::Typed(int slot) {
    // SetGroup clears the typed mark, so the mark has to be set after it.
    SetGroup(slot, 0);
    typed_[static_cast<std::size_t>(slot)] = true;
}

void OpenFileDialog::SetGroup(int slot, std::int16_t group) {
    typed_[static_cast<std::size_t>(slot)] = false;
    groups_[static_cast<std::size_t>(slot)] = group;
    Group[slot]->setText(group != 0 ? QString::number(group) : QString());
}

bool OpenFileDialog::IsFreeFor(int slot, int browsed) const {
    if (slot == browsed || FileName[slot]->text().isEmpty()) return true;
    // The other members of the group the browsed slot belonged to are replaced with it.
    const std::int16_t g = groups_[static_cast<std::size_t>(browsed)];
    // Slots outside a group hold 0 as well. Without the test for 0, browsing from an ungrouped
    // slot would make every other ungrouped slot count as free.
    return g != 0 && groups_[static_cast<std::size_t>(slot)] == g;
}

void OpenFileDialog::BrowseSlot(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    const QString start = Folder[slot]->text().isEmpty() ? lastFolder_ : Folder[slot]->text();
    const QString path = detail::ChooseFile(this, start, japanese_);
    if (path.isEmpty()) return;
    // The folder is remembered before the file is placed, so it counts even when the traces find
    // no room or the dialog is cancelled. A folder typed earlier gives way to it.
    lastFolder_ = detail::WithSeparator(QFileInfo(path).absolutePath());
    typedFolderSlot_ = -1;
    PlaceFile(slot, path);
}

bool OpenFileDialog::PlaceFile(int slot, const QString& path) {
    if (slot < 0 || slot >= kSlots) return false;
    const QFileInfo info(path);
    const QString folder = detail::WithSeparator(info.absolutePath());
    const QString name = info.fileName();
    const QByteArray bytes = path.toUtf8();
    // A count below 1 is handled as a single trace. The upper bound of kSlots + 1 is already too
    // long for any run, so larger counts take the same refusal path.
    const int traces = std::clamp(tracefile::DataFileTraceCount(bytes.constData()), 1, kSlots + 1);
    if (traces == 1) {
        Folder[slot]->setText(folder);
        FileName[slot]->setText(name);
        SetGroup(slot, 0);
        return true;
    }

    auto runFits = [&](int start) {
        if (start + traces > kSlots) return false;
        for (int k = start; k < start + traces; ++k)
            if (!IsFreeFor(k, slot)) return false;
        return true;
    };
    int start = runFits(slot) ? slot : -1;
    // The search starts at slot 0 and stops at the first run that fits. With slots 2 and 7 taken
    // and three traces browsed from slot 1, the starts 1, 0, 1 and 2 all meet slot 2, and start 3
    // gives slots 3 to 5.
    for (int s = 0; start < 0 && s + traces <= kSlots; ++s)
        if (runFits(s)) start = s;
    // No slot has been changed up to here, so a refusal leaves the dialog as it was.
    if (start < 0) {
        platform::MsgBox(Tr(Text::NoRoom, japanese_).arg(traces), platform::MsgButtons::OK, platform::MsgIcon::Warning,
                         QString(), this);
        return false;
    }
    // One more than the highest number in use, so the new group cannot be mixed up with one still
    // shown: with 2 as the highest it becomes 3, and without groups it is 1.
    const std::int16_t group = static_cast<std::int16_t>(*std::max_element(groups_.begin(), groups_.end()) + 1);
    for (int k = start; k < start + traces; ++k) {
        Folder[k]->setText(folder);
        FileName[k]->setText(name);
        SetGroup(k, group);
    }
    return true;
}

void OpenFileDialog::Result(FolderTable& folders, NameTable& names, GroupTable& groups, std::int16_t& flag) const {
    for (int i = 0; i < kSlots; ++i) {
        auto& folderRow = folders[static_cast<std::size_t>(i)];
        auto& nameRow = names[static_cast<std::size_t>(i)];
        folderRow.fill(0);
        nameRow.fill(0);
        const QString name = FileName[i]->text();
        // The name decides whether a slot is in use. A folder left beside an empty name is
        // dropped, and the row goes back zeroed with group 0.
        if (name.isEmpty()) {
            groups[static_cast<std::size_t>(i)] = 0;
            continue;
        }
        const QString folder = Folder[i]->text().isEmpty() ? lastFolder_ : Folder[i]->text();
        model::StrToByte2(folder, folderRow.data(), kFolderRow);
        model::StrToByte2(name, nameRow.data(), kNameRow);
        groups[static_cast<std::size_t>(i)] = groups_[static_cast<std::size_t>(i)];
    }
    flag = ChkReadAgain->isChecked() ? 1 : 0;
}

}  // namespace tracedialogs
