/*
 * Resets the shared copy picture to an empty white canvas before and after its use, and gives the
 * composers their caption font and the way to the clipboard. Load and Unload do the same reset and
 * differ only in the state Loaded reports.
 */
#include "print/clip_canvas.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/font_faces.h"
#include "ui/window_look.h"
#include "view/wave_roles.h"

namespace print {

namespace {

void Reset(view::Picture& p) {
    p.Image = QImage(kCanvasDesignWidth, kCanvasDesignHeight, QImage::Format_RGB32);
    p.UserScale = QSizeF();
    p.BackColor = Qt::white;
    p.ForeColor = Qt::black;
    p.Cls();
}

}  // namespace

void ClipCanvas::Load(view::CopyCanvas& copy) {
    Tag.clear();
    Reset(copy.CopyPicture());
    loaded_ = true;
}

void ClipCanvas::Unload(view::CopyCanvas& copy) {
    Tag.clear();
    Reset(copy.CopyPicture());
    loaded_ = false;
}

QFont ClipCanvas::Font(const ui::WindowLook& look) {
    QFont f(QString::fromLatin1(platform::kFaceSerif));
    f.setBold(true);
    // A font sized in pixels reports a point size of -1, which cannot be set, so 9 points is used
    // then.
    f.setPointSizeF(look.DlgFont.pointSizeF() > 0 ? look.DlgFont.pointSizeF() : 9.0);
    // Crisp glyphs in exactly the text colour, as on a plain device context.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void SetClipboardPicture(const view::Picture& p) {
    QClipboard* board = QGuiApplication::clipboard();
    if (!board) return;
    board->clear();
    board->setImage(p.Image);
}

}  // namespace print
