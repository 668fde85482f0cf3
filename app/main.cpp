// Entry point: the application object, then Main shows the main window; the
// event loop runs until the main window has shut the program down.
#include <QApplication>

#include "app/main_entry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mainwindow::PrepareApplication(app);
    mainwindow::Application program;
    mainwindow::Main(program);
    return QApplication::exec();
}
