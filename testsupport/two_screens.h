// The test application on two screens side by side of the offscreen
// platform: at (0, 0) one at two screen pixels a window pixel, at (1920, 0)
// one at one. For a test program of its own: the platform reads its screens
// once, when the application is made.
#pragma once

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "testsupport/qt_app.h"

namespace testing_qt {

// The test application on the offscreen platform's screens as described
// (its configuration file's "screens" list), with QT_SCREEN_SCALE_FACTORS set
// to scaleFactors where one is given.
inline void EnsureScreensApplication(const char* screensJson, const char* scaleFactors = nullptr) {
    if (QApplication::instance()) return;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(screensJson);
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
    if (scaleFactors) qputenv("QT_SCREEN_SCALE_FACTORS", scaleFactors);
    EnsureApplication();
}

inline void EnsureTwoScreenApplication() {
    EnsureScreensApplication(R"({"screens": [
            {"name": "ratio2", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "dpr": 2},
            {"name": "ratio1", "x": 1920, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "dpr": 1}]})");
}

// The screen of that pixel ratio; nullptr if there is none.
inline QScreen* ScreenAtRatio(double ratio) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->devicePixelRatio() == ratio) return s;
    return nullptr;
}

}  // namespace testing_qt
