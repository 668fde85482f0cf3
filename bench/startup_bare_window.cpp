// The start-up benchmark's yardstick: a bare Qt main window of the program's
// size, linked against Qt Widgets only, shown once.
#include <QApplication>
#include <QMainWindow>

#include "bench/first_shown.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    bench::FirstShown shown([&window] { return window.windowHandle(); });
    window.resize(760, 481);
    window.show();
    return QApplication::exec();
}
