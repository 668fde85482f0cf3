#include "app/main_entry.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QPrinterInfo>

#include "app/after_first_paint.h"
#include "automation/automation_service.h"
#include "mainwindow/help_window.h"
#include "model/text_fields.h"
#include "platform/widgets/qt_printer.h"
#include "ui/fixed_size_screens.h"
#include "ui/option_keys.h"

namespace mainwindow {

void PrepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("QL518300C"));
    // The menu entry's name and icon: the desktop matches the windows to the
    // entry by its id, and every window shows the icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ql518300c.QL518300C"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/org.ql518300c.QL518300C.svg")));
    model::SetBeepHandler([] { QApplication::beep(); });
    InstallHelpKey(app);
    ui::InstallOptionArrowKeys(app);
    ui::InstallFixedSizeOnScreenChange(app);
}

void Main(Application& program) {
    // Without a system printer the program prints to a PDF file from the
    // first use of its printer on.
    PrintCommands::SetUpProgramPrinterAtFirstUse([](QPrinter& printer) {
        platform::PdfWhereNoPrinter(printer, QPrinterInfo::availablePrinterNames(), platform::DefaultPdfFile());
    });
    program.Form = app::MakeMainWindow(program.Ws, program.Settings, program.Look, program.Parts);
    program.Form->Initialize();
    program.Form->show();
    program.Form->activateWindow();
    // ---- Automation interface: the program serves clients on the user's
    // session bus (without one, or with another instance serving, it runs
    // without). Connecting to the bus takes a thread and round trips to the
    // bus, so it waits until the window has been painted. ----
    app::AfterFirstPaint(*program.Form,
                         [&program] { program.Parts.Automation->Register(QDBusConnection::sessionBus()); });
    // ---- end of the automation interface ----
}

}  // namespace mainwindow
