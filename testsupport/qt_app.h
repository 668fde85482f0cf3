// One QApplication for a test binary (offscreen platform under CTest).
#pragma once

#include <QApplication>

namespace testing_qt {

inline void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "ql_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// A fixture base that makes the application before the fixture's widgets.
struct WithApplication {
    WithApplication() { EnsureApplication(); }
};

}  // namespace testing_qt
