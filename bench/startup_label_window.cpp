// The start-up benchmark's third yardstick: the bare window with one label
// in the program's font. It shows what the first text of any window costs
// here (the font configuration read, the font opened, its glyphs laid out)
// over a window with none.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "bench/first_shown.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    bench::FirstShown shown([&window] { return window.windowHandle(); });
    window.setFont(QFont(QStringLiteral("IPAGothic"), 9));
    (new QLabel(QStringLiteral("Trace Viewer"), &window))->move(10, 30);
    window.resize(760, 481);
    window.show();
    return QApplication::exec();
}
