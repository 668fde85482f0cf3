// The start-up benchmark's program: the program's own start (as its main
// does it) up to the main window first shown.
#include <QApplication>

#include "app/main_entry.h"
#include "bench/first_shown.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mainwindow::PrepareApplication(app);
    mainwindow::Application program;
    bench::FirstShown shown([&program] { return program.Form ? program.Form->windowHandle() : nullptr; });
    mainwindow::Main(program);
    return QApplication::exec();
}
