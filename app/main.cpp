// Entry point: starts the application and shows the main window.
#include <QApplication>
#include <QMainWindow>

#include "core/model/workspace.h"
#include "libs/tracestore/tracestore.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QL518300C"));

    auto workspace = std::make_unique<model::Workspace>();
    tracestore::d_ini_commem();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("QL518300C"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
