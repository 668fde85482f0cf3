/*
 * Asks for the file names of one or more traces, their common folder and a file type, and returns
 * them in the caller's tables. The index in the type box is the type number itself, and type_
 * holds the last accepted choice. Choosing another type runs SetSaveType, which rewrites the names
 * through ApplyExtension. OK goes through TryAccept, which keeps the dialog open until names and
 * folder are complete. Result copies the widgets back and is meant to follow an accepted dialog.
 */
#include "libs/tracedialogs/save_dialog.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <algorithm>

#include "model/text_fields.h"
#include "libs/tracedialogs/dialog_runner.h"
#include "libs/tracedialogs/dialog_texts.h"
#include "platform/widgets/msg_box.h"

namespace tracedialogs {

using detail::Indexed;
using detail::Text;
using detail::Tr;

namespace {

// The extension a type gives a name; empty for the types whose names stay as
// they are (text output and dispersion sets).
QString ExtensionOf(std::int32_t type) {
    switch (type) {
    case SaveTypeDat:
    case SaveTypeDatPrint: return QStringLiteral("dat");
    case SaveTypeSor:
    case SaveTypeSorState: return QStringLiteral("sor");
    default: return {};
    }
}

// Types that write every trace of a group into a file of its own.
bool OneFilePerTrace(std::int32_t type) { return type == SaveTypeSor || type == SaveTypeSorState; }

// The name without a trace-file extension.
QString BaseName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Without a dot, or with the only dot at the front, the whole name is the base.
    if (dot <= 0) return name;
    static const QStringList known = {QStringLiteral("dat"), QStringLiteral("sor"), QStringLiteral("txt"),
                                      QStringLiteral("cdm")};
    // Only known extensions are cut, in upper or lower case: "set.DAT" gives "set", while "run.5"
    // stays whole because "5" is not in the list.
    return known.contains(name.mid(dot + 1), Qt::CaseInsensitive) ? name.left(dot) : name;
}

// The set drops repeated entries, so a smaller size means that a name occurs twice. The comparison
// is case-sensitive, and two empty names count as equal.
bool AllDistinct(const QStringList& names) { return QSet<QString>(names.begin(), names.end()).size() == names.size(); }

}  // namespace

// The count is held between 1 and kSlots, so loops up to count_ stay inside the tables. Only that
// many entries of WaveLabel and FileName are created; the later ones stay null and must not be
// used.
SaveFileDialog::SaveFileDialog(int count, const WavelengthList& wavelengths, const FolderTable& folders,
                               const NameTable& names, std::int32_t saveType, const OfferList& offered,
                               const QString& initialFolder, const DialogOptions& options)
    : QDialog(options.Owner),
      count_(std::clamp(count, 1, kSlots)),
      wavelengths_(wavelengths),
      offered_(offered),
      lastFolder_(initialFolder),
      japanese_(options.Japanese) {
    setObjectName(QStringLiteral("SaveFileDialog"));
    // The dialog takes the program's dialog font, as its other dialogs do, so
    // it grows with the window size; its controls inherit it.
    if (options.Font) setFont(*options.Font);
    setWindowTitle(Tr(Text::SaveTitle, japanese_));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr(Text::FileName, japanese_)), 0, 1);
    for (int i = 0; i < count_; ++i) {
        const std::int32_t nm = wavelengths_[static_cast<std::size_t>(i)];
        // A single trace, or one with wavelength 0, gets an empty label.
        WaveLabel[i] = new QLabel(count_ > 1 && nm != 0 ? QStringLiteral("%1 nm").arg(nm) : QString());
        FileName[i] = new QLineEdit(model::ByteToStr2(names[static_cast<std::size_t>(i)].data(), kNameRow));
        WaveLabel[i]->setObjectName(Indexed("WaveLabel", i));
        FileName[i]->setObjectName(Indexed("FileName", i));
        FileName[i]->setMinimumWidth(260);
        grid->addWidget(WaveLabel[i], i + 1, 0);
        grid->addWidget(FileName[i], i + 1, 1, 1, 2);
    }
    const int row = count_ + 1;
    // All traces share one folder, which travels in row 0 of the folder table.
    QString folder = model::ByteToStr2(folders[0].data(), kFolderRow);
    if (folder.isEmpty()) folder = initialFolder;
    Folder = new QLineEdit(folder);
    Folder->setObjectName(QStringLiteral("Folder"));
    CmdBrowse = new QPushButton(Tr(Text::Browse, japanese_));
    CmdBrowse->setObjectName(QStringLiteral("CmdBrowse"));
    grid->addWidget(new QLabel(Tr(Text::Folder, japanese_)), row, 0);
    grid->addWidget(Folder, row, 1);
    grid->addWidget(CmdBrowse, row, 2);

    CboType = new QComboBox;
    CboType->setObjectName(QStringLiteral("CboType"));
    // The captions must stay in the order of the type numbers, because the box's index is used as
    // the type.
    const Text captions[kSaveTypes] = {Text::Type0, Text::Type1, Text::Type2, Text::Type3, Text::Type4, Text::Type5};
    for (const Text t : captions) CboType->addItem(Tr(t, japanese_));
    auto* model = qobject_cast<QStandardItemModel*>(CboType->model());
    // Types not offered are disabled rather than left out, which keeps index and type number
    // equal.
    for (int t = 0; t < kSaveTypes; ++t)
        if (model) model->item(t)->setEnabled(IsOffered(t));
    grid->addWidget(new QLabel(Tr(Text::FileType, japanese_)), row + 1, 0);
    grid->addWidget(CboType, row + 1, 1, 1, 2);

    type_ = saveType;
    // A type not on offer is replaced by the first one that is: type 3 with the offers {1, 1, 1,
    // 0, 0, 1} becomes 0. With nothing on offer the type is 0 too.
    if (!IsOffered(type_)) {
        const auto first = std::find(offered_.begin(), offered_.end(), 1);
        type_ = first == offered_.end() ? 0 : static_cast<std::int32_t>(first - offered_.begin());
    }
    // The index is set before the signal is connected, so opening the dialog does not run
    // ApplyExtension and the given names keep their extensions.
    CboType->setCurrentIndex(type_);
    connect(CboType, &QComboBox::currentIndexChanged, this, [this](int index) { SetSaveType(index); });
    connect(CmdBrowse, &QPushButton::clicked, this, [this] { BrowseFolder(); });

    detail::PlaceButtons(this, grid, nullptr, japanese_, CmdOK, CmdCancel);
    connect(CmdOK, &QPushButton::clicked, this, [this] { TryAccept(); });
}

bool SaveFileDialog::IsOffered(std::int32_t type) const {
    // The range test has to come before the table access, because the box can report -1 for no
    // selection.
    return type >= 0 && type < kSaveTypes && offered_[static_cast<std::size_t>(type)] == 1;
}

void SaveFileDialog::BrowseFolder() {
    const QString chosen =
        detail::ChooseFolder(this, Folder->text().isEmpty() ? lastFolder_ : Folder->text(), japanese_);
    if (chosen.isEmpty()) return;
    lastFolder_ = detail::WithSeparator(chosen);
    Folder->setText(lastFolder_);
}

void SaveFileDialog::SetSaveType(std::int32_t type) {
    if (!IsOffered(type)) {
        // Puts the box back on the accepted type. If that moves the index, the signal calls
        // SetSaveType again with type_; if it does not, no signal follows, so the calls come to an
        // end.
        CboType->setCurrentIndex(type_);
        return;
    }
    // type_ is set before the box is moved, so the call made by the box's signal finds type and
    // index already equal and does not move it again.
    type_ = type;
    if (CboType->currentIndex() != type) CboType->setCurrentIndex(type);
    ApplyExtension();
}

void SaveFileDialog::ApplyExtension() {
    const QString ext = ExtensionOf(type_);
    if (ext.isEmpty()) return;
    QStringList names;
    for (int i = 0; i < count_; ++i) {
        // The old extension is taken off before the new one is added, so "trace.sor" becomes
        // "trace.dat" and not "trace.sor.dat". An empty name stays empty and is left for TryAccept
        // to refuse.
        const QString base = BaseName(FileName[i]->text());
        names << (base.isEmpty() ? QString() : base + QLatin1Char('.') + ext);
    }
    // Traces written one file each must not overwrite one another: names
    // they share get the wavelength (or the trace's number) added.
    if (OneFilePerTrace(type_) && !AllDistinct(names)) {
        // One shared name is enough for every non-empty name to get a suffix. Two traces called
        // "set.dat" at 1310 and 1550 become "set_1310.sor" and "set_1550.sor"; a wavelength of 0
        // gives the trace's number, counted from 1.
        for (int i = 0; i < count_; ++i) {
            if (names[i].isEmpty()) continue;
            const std::int32_t nm = wavelengths_[static_cast<std::size_t>(i)];
            names[i] =
                BaseName(names[i]) + QLatin1Char('_') + QString::number(nm != 0 ? nm : i + 1) + QLatin1Char('.') + ext;
        }
    }
    for (int i = 0; i < count_; ++i) FileName[i]->setText(names[i]);
}

// Reports the first problem found and returns without accepting, so the user can correct it and
// press OK again.
void SaveFileDialog::TryAccept() {
    auto refuse = [this](Text t) {
        platform::MsgBox(Tr(t, japanese_), platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), this);
    };
    QStringList names;
    for (int i = 0; i < count_; ++i) {
        if (FileName[i]->text().isEmpty()) return refuse(Text::NameMissing);
        names << FileName[i]->text();
    }
    if (Folder->text().isEmpty()) return refuse(Text::FolderMissing);
    // Names are checked again here because the user can edit them after ApplyExtension made them
    // distinct. Other types may give several traces the same name.
    if (OneFilePerTrace(type_) && !AllDistinct(names)) return refuse(Text::NamesNotDistinct);
    accept();
}

void SaveFileDialog::Result(FolderTable& folders, NameTable& names, std::int32_t& saveType) const {
    folders[0].fill(0);
    model::StrToByte2(detail::WithSeparator(Folder->text()), folders[0].data(), kFolderRow);
    // Rows from count_ on are not touched and keep what the caller had in them.
    for (int i = 0; i < count_; ++i) {
        auto& row = names[static_cast<std::size_t>(i)];
        row.fill(0);
        model::StrToByte2(FileName[i]->text(), row.data(), kNameRow);
    }
    saveType = type_;
}

}  // namespace tracedialogs
