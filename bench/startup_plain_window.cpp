// The start-up benchmark's second yardstick: what the program shows at first,
// built straight from Qt widgets with no program behind it. A main window of
// the program's size and font with a menu bar of the same menus and items,
// its visible frames, group boxes, labels and trace picture, and, once the
// window is active, a frameless start-up box with its labels and pictures.
// Linked against Qt Widgets only. It shows how much of the program's start
// is what any window with this content costs on this machine.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <iterator>

#include "bench/first_shown.h"

namespace {

// A picture that paints an image filled once, as the program's picture boxes do.
class Picture : public QWidget {
public:
    Picture(QWidget* parent, int w, int h) : QWidget(parent), image_(w, h, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        resize(w, h);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

private:
    QImage image_;
};

// The texts of the labels the program's window shows at first (empty ones are
// value fields that fill once a trace is open).
const char* const kMainLabels[] = {
    "V-SHIFT", "km", "Date",     ":", "dB",      "SE",     "",  "V-SCALE", "",        ":", "km/div",
    "IOR",     "SR", "WL",       "",  ":",       "",       "",  "",        "Average", "",  "",
    "dB",      "SS", "V-Offset", "",  "H-SCALE", "PW",     ":", ":",       "",        "",  ":",
    ":",       "",   ":",        "",  ":",       "dB/div", "",  "DR",      "H-SHIFT", ""};
const char* const kBoxLabels[] = {"Starting...", "Trace Viewer", "Dec 15 2026", "Reads and writes trace files",
                                  "Copyright (C) 2026 the authors"};
// Items a menu of the menu bar holds, in order.
const int kMenuItems[] = {15, 9, 4, 27, 7, 9, 0, 4, 3, 2, 10};

class Window : public QMainWindow {
public:
    Window() {
        setFont(QFont(QStringLiteral("IPAGothic"), 9));
        for (int m = 0; m < static_cast<int>(std::size(kMenuItems)); ++m) {
            QMenu* menu = menuBar()->addMenu(QStringLiteral("&Menu %1").arg(m));
            for (int i = 0; i < kMenuItems[m]; ++i) menu->addAction(QStringLiteral("Menu item %1").arg(i));
        }
        auto* central = new QWidget(this);
        setCentralWidget(central);
        new Picture(central, 501, 201);
        for (int i = 0; i < 2; ++i)
            (new QGroupBox(QStringLiteral("Group"), central))->setGeometry(510, 10 + 200 * i, 240, 190);
        for (int i = 0; i < 8; ++i) {
            auto* frame = new QFrame(central);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setGeometry(10 + 60 * i, 220, 56, 20);
        }
        for (int i = 0; i < 2; ++i) {
            auto* line = new QFrame(central);
            line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            line->setGeometry(10, 250 + 10 * i, 480, 2);
        }
        int i = 0;
        for (const char* text : kMainLabels) {
            auto* label = new QLabel(QString::fromLatin1(text), central);
            label->setGeometry(10 + (i % 8) * 60, 270 + (i / 8) * 18, 56, 15);
            ++i;
        }
        resize(760, 481);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate && !boxShown_) {
            boxShown_ = true;
            auto* box = new QDialog(this, Qt::Dialog | Qt::FramelessWindowHint);
            box->resize(281, 169);
            new Picture(box, 32, 32);
            (new Picture(box, 224, 60))->move(48, 0);
            int i = 0;
            for (const char* text : kBoxLabels) {
                auto* label = new QLabel(QString::fromLatin1(text), box);
                label->setAlignment(Qt::AlignHCenter);
                label->setGeometry(0, 64 + 17 * i++, 281, 17);
            }
            box->show();
            box->repaint();
        }
        return QMainWindow::event(e);
    }

private:
    bool boxShown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    bench::FirstShown shown([&window] { return window.windowHandle(); });
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
