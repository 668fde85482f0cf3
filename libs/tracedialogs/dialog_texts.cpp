/*
 * Supplies what the trace dialogs have in common: their texts in English and Japanese, folder and
 * control names in a uniform form, and the row of buttons at the bottom. The language is passed in
 * with the call and not stored, so a dialog must hand the same flag to each call to stay in one
 * language.
 */
#include "libs/tracedialogs/dialog_texts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tracedialogs::detail {

// Picks both wordings in the switch and converts the one asked for at the end. A value without a
// case leaves both empty and gives an empty string; with no default branch, compilers can warn
// when a new enumerator is left out.
QString Tr(Text t, bool japanese) {
    const char* en = "";
    const char* ja = "";
    switch (t) {
    case Text::OpenTitle:
        en = "Open";
        ja = "開く";
        break;
    case Text::SaveTitle:
        en = "Save As";
        ja = "名前を付けて保存";
        break;
    case Text::Trace:
        en = "Trace";
        ja = "トレース";
        break;
    case Text::Folder:
        en = "Folder";
        ja = "フォルダ";
        break;
    case Text::FileName:
        en = "File name";
        ja = "ファイル名";
        break;
    case Text::Group:
        en = "Group";
        ja = "グループ";
        break;
    case Text::Browse:
        en = "Browse...";
        ja = "参照...";
        break;
    case Text::ReadAgain:
        en = "Read every chosen file again";
        ja = "選択したすべてのファイルを読み直す";
        break;
    case Text::OK:
        en = "OK";
        ja = "OK";
        break;
    case Text::Cancel:
        en = "Cancel";
        ja = "キャンセル";
        break;
    case Text::FileType:
        en = "File type";
        ja = "ファイルの種類";
        break;
    case Text::NoRoom:
        // The caller fills in the number. QString::arg replaces both occurrences of %1 at once, so
        // arg(4) gives "The 4 traces of this file need 4 free trace numbers in a row."
        en = "The %1 traces of this file need %1 free trace numbers in a row.";
        ja = "このファイルの %1 本のトレースには、連続した %1 個の空きトレース番号が必要です。";
        break;
    case Text::TraceFiles:
        en = "Trace files";
        ja = "トレースファイル";
        break;
    case Text::AllFiles:
        en = "All files";
        ja = "すべてのファイル";
        break;
    case Text::NameMissing:
        en = "Enter a file name.";
        ja = "ファイル名を入力してください。";
        break;
    case Text::FolderMissing:
        en = "Enter a folder.";
        ja = "フォルダを入力してください。";
        break;
    case Text::NamesNotDistinct:
        en = "Each trace needs a file name of its own.";
        ja = "トレースごとに別のファイル名が必要です。";
        break;
    // Type0 to Type5 follow the values of SaveTypeIndex, from 0 for the ".dat" trace file to 5 for
    // ".sor" with analysis; a change of order in one must be made in the other.
    case Text::Type0:
        en = "Trace file (*.dat)";
        ja = "トレースファイル (*.dat)";
        break;
    case Text::Type1:
        en = "Standard trace file (*.sor)";
        ja = "標準トレースファイル (*.sor)";
        break;
    case Text::Type2:
        en = "Text file (*.txt)";
        ja = "テキストファイル (*.txt)";
        break;
    case Text::Type3:
        en = "Print-mode trace file (*.dat)";
        ja = "印刷モードトレースファイル (*.dat)";
        break;
    case Text::Type4:
        en = "Dispersion file (*.cdm)";
        ja = "波長分散ファイル (*.cdm)";
        break;
    case Text::Type5:
        en = "Standard trace file with analysis (*.sor)";
        ja = "解析結果付き標準トレースファイル (*.sor)";
        break;
    }
    // The literals must reach the compiler as UTF-8, or the Japanese texts come out garbled.
    return QString::fromUtf8(japanese ? ja : en);
}

}  // namespace tracedialogs::detail

namespace tracedialogs::detail {

QString WithSeparator(const QString& folder) {
    // An empty folder stays empty, since adding the separator would turn it into the root "/".
    // "/data" becomes "/data/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

QString Indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

void PlaceButtons(QDialog* dialog, QLayout* grid, QWidget* lead, bool japanese, QPushButton*& ok,
                  QPushButton*& cancel) {
    // The buttons are created without a parent; they become children of the dialog when their row
    // joins its layout below. The dialog then deletes them, and the caller's pointers are for
    // access only.
    ok = new QPushButton(Tr(Text::OK, japanese));
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    cancel = new QPushButton(Tr(Text::Cancel, japanese));
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    if (lead) buttons->addWidget(lead);
    // The stretch takes up the spare width, which keeps lead at the left and the buttons at the
    // right.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Makes this the dialog's top-level layout, so the dialog must not have one already. The grid
    // must likewise not belong to another layout, as addLayout takes it over.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

}  // namespace tracedialogs::detail
