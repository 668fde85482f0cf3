// The one off-screen canvas of the pictures (the view's copy picture) with
// the tag that names what the picture is for, and what every composer of a
// picture shares.
#pragma once

#include <QFont>
#include <QString>

#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

namespace mainwindow {
class DialogHost;
class TraceDisplay;
class WindowPicture;
struct MainSettingsState;
}  // namespace mainwindow
namespace view {
class CopyCanvas;
struct Picture;
}  // namespace view

namespace print {

// The canvas's design size in pixels (375 x 255 twips); every composer sets
// the size it needs.
inline constexpr int kCanvasDesignWidth = 25;
inline constexpr int kCanvasDesignHeight = 17;

// A caller loads the canvas, sets the tag where a composer reads it, lets the
// composer draw and take the picture, and unloads it. Every load starts from
// an empty canvas with an empty tag, so no picture or purpose outlives its
// request.
class ClipCanvas {
public:
    void Load(view::CopyCanvas& copy);
    void Unload(view::CopyCanvas& copy);
    bool Loaded() const { return loaded_; }

    QString Tag;

    // The canvas's font: the serif face, bold, at the dialog font's size.
    static QFont Font(const ui::WindowLook& look);

private:
    bool loaded_ = false;
};

// What the picture composers read and write beside the canvas: the main
// window's trace view (its copy picture the canvas is, the drawing onto it,
// its scales and event order) and controls, its dialogs' parent and topmost
// steps, and the overlay refresh.
struct PictureContext {
    model::Workspace& Ws;
    view::CopyCanvas& Copy;
    mainwindow::WindowPicture& Picture;
    mainwindow::DialogHost& Dialogs;
    mainwindow::TraceDisplay& Display;
    mainwindow::MainSettingsState& Settings;  // the settings block and the save dialog's name and type
    const ui::WindowLook& Look;
};

// Puts a picture on the clipboard as a bitmap.
void SetClipboardPicture(const view::Picture& p);

}  // namespace print
