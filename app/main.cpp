// Entry point: the application object, then Main shows the main window; the
// event loop runs until the main window has shut the program down.
#include <QApplication>

#include "model/text_fields.h"
#include "mainwindow/help_window.h"
#include "app/main_entry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QL518300C"));
    model::SetBeepHandler([] { QApplication::beep(); });
    mainwindow::InstallHelpKey(app);

    mainwindow::Application program;
    mainwindow::Main(program);
    return QApplication::exec();
}
