// A stand-in for the main window toward the pictures and printed pages: the
// captions, graph and line controls, event table and middle dot are what the
// test sets.
#pragma once

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

#include "mainwindow/core/window_picture.h"

namespace testsupport {

// What the stand-in window shows.
struct WindowShot : mainwindow::GraphControls, mainwindow::WaveLines {
    // Captions by name; a name not set reads empty.
    QHash<QString, QString> Captions;
    std::vector<QStringList> EventTable;
};

// Captions kept in a table.
class TableCaptions : public mainwindow::WindowCaptions {
public:
    explicit TableCaptions(QHash<QString, QString> texts) : texts_(std::move(texts)) {}
    QString Caption(const QString& name) const override { return texts_.value(name); }

private:
    QHash<QString, QString> texts_;
};

class RecordingWindowPicture : public mainwindow::WindowPicture {
public:
    explicit RecordingWindowPicture(QStringList& calls) : Calls(calls) {}
    std::unique_ptr<mainwindow::WindowCaptions> Captions() override {
        return std::make_unique<TableCaptions>(Shot.Captions);
    }
    mainwindow::GraphControls Graph() override { return Shot; }
    mainwindow::WaveLines Lines() override { return Shot; }
    std::vector<QStringList> EventTable() override { return Shot.EventTable; }
    QChar MidDotChar() override { return MidDot; }

    QStringList& Calls;
    WindowShot Shot;
    QChar MidDot{0x00B7};
};

}  // namespace testsupport
