/*
 * Words a printing failure as one message and asks before an existing file is replaced. Each
 * string number is added to langOffset, which selects the language. PrinterErrorMsg shows what
 * PrinterErrorText composes: a first string, the target's name if it has one, the cause, and a
 * last string for the specific faults.
 */
#include "ui/print_messages.h"

#include <QFileInfo>
#include <cerrno>

#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "ui/file_messages.h"

namespace ui {

using platform::LoadResString;

QString PrinterErrorText(const std::exception& e, const platform::PrinterTarget& target, int langOffset) {
    const QString nl = QStringLiteral("\r\n");
    QString text = LoadResString(langOffset + 8004) + nl;
    if (!target.Name.isEmpty())
        text += nl + LoadResString(langOffset + (target.Pdf ? 9541 : 9540)) + QLatin1Char(' ') + target.Name;
    const auto* printerError = dynamic_cast<const platform::PrinterError*>(&e);
    // An exception that is no PrinterError counts as Other, so printerError is never null in the
    // NotWritten case below.
    const platform::PrinterFault fault = printerError ? printerError->Fault() : platform::PrinterFault::Other;
    switch (fault) {
    case platform::PrinterFault::NotReady: text += nl + LoadResString(langOffset + 9542); break;
    case platform::PrinterFault::NoFile: text += nl + LoadResString(langOffset + 9543); break;
    case platform::PrinterFault::NotWritten: {
        const int error = printerError->Error();
        const bool noFolder = error == ENOENT || error == ENOTDIR;
        text += nl + LoadResString(langOffset + 9544) + QLatin1Char(' ') +
                (noFolder ? LoadResString(langOffset + 9550) : TextFileErrorText(error, langOffset));
        break;
    }
    case platform::PrinterFault::Other:
        // Returns at once, so the exception's own text ends the message and string 9546 is left
        // out.
        return text + nl + LoadResString(langOffset + 9545) + QLatin1Char(' ') + QString::fromUtf8(e.what());
    }
    return text + nl + nl + LoadResString(langOffset + 9546);
}

void PrinterErrorMsg(const std::exception& e, const platform::PrinterTarget& target, int langOffset, QWidget* parent) {
    platform::MsgBox(PrinterErrorText(e, target, langOffset), platform::MsgButtons::OK, platform::MsgIcon::Warning,
                     QString(), parent);
}

bool MayReplaceFile(const QString& file, int langOffset, QWidget* parent) {
    // A missing file or a folder also gives true here, without a question.
    if (file.isEmpty() || !QFileInfo(file).isFile()) return true;
    const QString text = file + QStringLiteral("\r\n\r\n") + LoadResString(langOffset + 2302) + QStringLiteral("\r\n") +
                         LoadResString(langOffset + 2303);
    // Any answer but Yes, such as No, keeps the existing file.
    return platform::MsgBox(text, platform::MsgButtons::YesNo, platform::MsgIcon::Question, QString(), parent) ==
           platform::MsgYes;
}

}  // namespace ui
