/*
 * Takes pictures of the main window and puts them on the clipboard or into a BMP, JPEG, PNG or
 * TIFF file. A whole-window or partial picture is built in the copy canvas's picture, between the
 * canvas's Load and Unload. Saving asks for a name, resolves it to a path and type, encodes the
 * picture in memory and then replaces the target. The name and filter entry live in the main
 * settings, so one save decides where the next dialog starts.
 */
#include "print/window_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QMainWindow>
#include <QPainter>
#include <QPalette>

#include "mainwindow/core/settings.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/window_picture.h"
#include "model/rounding.h"
#include "model/workspace.h"
#include "platform/file_replace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/wait_cursor.h"
#include "print/core/picture_files.h"
#include "print/core/picture_rules.h"
#include "ui/modal_dialog.h"
#include "view/wave_roles.h"

namespace print {

namespace {

// For a main window this is the central widget, which leaves menu, tool and status bars out of the
// picture. Another window, or one without a central widget, is taken whole.
QWidget* ClientArea(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window))
        if (QWidget* central = main->centralWidget()) return central;
    return window;
}

QImage Grab(QWidget* client) { return client->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QColor WindowBackground(const QWidget* w) { return w->palette().color(QPalette::Window); }

// A control's rectangle in the client area; a null one when it is not there.
QRect ControlIn(QWidget* client, const char* name) {
    // The search goes through nested children too, so the position is mapped up to the client area
    // and not taken from the direct parent.
    const auto* w = client->findChild<QWidget*>(QString::fromLatin1(name));
    return w ? QRect(w->mapTo(client, QPoint(0, 0)), w->size()) : QRect();
}

// Gives 0 when the selected state number is negative or past the end, so the layout can be worked
// out without a valid selection.
std::int16_t MeasMode(const model::Workspace& ws) {
    const int n = ws.SelState.MeasStateNo;
    return n >= 0 && n < static_cast<int>(ws.MeasState.size()) ? ws.MeasState[static_cast<std::size_t>(n)].Mode
                                                               : std::int16_t{0};
}

const char* WriterFormat(int type) {
    switch (type) {
    case GraphicBmp: return "bmp";
    case GraphicJpeg: return "jpeg";
    case GraphicPng: return "png";
    case GraphicTiff: return "tiff";
    default: return nullptr;
    }
}

}  // namespace

// Encodes the whole picture into memory before the target is touched, so an unknown type, an empty
// image or an encoder failure returns false and leaves an existing file as it was.
bool WritePictureFile(const QImage& image, const QString& path, int type) {
    const char* format = WriterFormat(type);
    if (!format || image.isNull()) return false;
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    // The resolution is set on the copy, not on the caller's picture.
    out.setDotsPerMeterX(kGraphicDotsPerMetre);
    out.setDotsPerMeterY(kGraphicDotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (type == GraphicJpeg) writer.setQuality(kJpegQuality);
    if (!writer.write(out)) return false;
    buffer.close();
    return platform::ReplaceFileContents(QFile::encodeName(path).toStdString(), bytes.constData(),
                                         static_cast<std::size_t>(bytes.size())) == 0;
}

void SaveGraphicFile(PictureContext& ctx, const view::Picture& p) {
    mainwindow::MainSettingsState& st = ctx.Settings;
    const int lang = ctx.Ws.LangOffset;
    const QStringList filters = GraphicNameFilters(platform::LoadResString(lang + 4471));

    QFileDialog dialog(ctx.Dialogs.DialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // The stored index counts from 1. A value outside the list, such as 0, leaves the dialog on
    // its own first choice.
    if (st.GraphFilterIndex >= 1 && st.GraphFilterIndex <= filters.size())
        dialog.selectNameFilter(filters[st.GraphFilterIndex - 1]);
    if (!st.GraphFileName.isEmpty()) dialog.selectFile(st.GraphFileName);

    ctx.Dialogs.ChildWinNoTopMost();
    ui::RunModal(dialog);
    // Stands before the early return, so the topmost state comes back after Cancel as well.
    ctx.Dialogs.ChildWinTopMost();
    const QStringList chosen = dialog.selectedFiles();
    if (dialog.result() != QDialog::Accepted || chosen.isEmpty() || chosen.first().isEmpty()) return;

    // Turns the list position into the entry number: the third filter is at 2 and gives 3. A
    // filter not found gives -1 and so 0.
    const int chosenEntry = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    const GraphicTarget target = ResolveGraphicTarget(chosen.first(), chosenEntry);
    // The dialog asked about the name as typed; a file under the name with
    // the extension added is not replaced without the same question.
    if (target.Path != chosen.first() && QFileInfo::exists(target.Path) &&
        platform::MsgBox(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                             .arg(QFileInfo(target.Path).fileName()),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Warning) != platform::MsgYes)
        return;

    platform::WaitCursor wait;
    // The dialog keeps the entry chosen; a written file makes its type the
    // entry for next time.
    st.GraphFilterIndex = static_cast<std::int16_t>(chosenEntry);
    // Stays false for a type outside the four, so the general failure message follows the one
    // about the extension.
    bool written = false;
    if (target.Type < GraphicBmp || target.Type > GraphicTiff)
        platform::MsgBox(QStringLiteral("規定外の拡張子です。"), platform::MsgButtons::OK);
    else
        written = WritePictureFile(p.Image, target.Path, target.Type);
    // Remembered even if the write failed, so the next dialog offers the same name again. Cancel
    // and a refused replacement have returned before this.
    st.GraphFileName = RememberedGraphicName(target.Path);
    if (written)
        st.GraphFilterIndex = static_cast<std::int16_t>(target.Type);
    else
        platform::MsgBox(platform::LoadResString(lang + 8156), platform::MsgButtons::OK);
}

void ClipWindow(PictureContext& ctx, ClipCanvas& canvas, QWidget* window, int destination) {
    if (!window) return;
    QWidget* client = ClientArea(window);
    // Load must come before the picture is filled, because it replaces whatever the copy picture
    // holds with an empty one.
    canvas.Load(ctx.Copy);
    view::Picture& p = ctx.Copy.CopyPicture();
    p.BackColor = WindowBackground(client);
    p.Image = Grab(client);
    if (destination == 0)
        SetClipboardPicture(p);
    else
        SaveGraphicFile(ctx, p);
    canvas.Unload(ctx.Copy);
}

// Builds a new picture from selected regions of the window. The controls' rectangles, the display
// modes and the measurement mode decide the layout; the regions are then copied from a single
// grab, so they show the same moment.
void ClipPartOfWindow(PictureContext& ctx, ClipCanvas& canvas) {
    QWidget* window = ctx.Dialogs.DialogParent();
    if (!window) return;
    QWidget* client = ClientArea(window);
    PartOfWindowControls c;
    // Controls are looked up by object name. One that is missing gives a null rectangle instead of
    // an error, so a renamed widget would silently count as absent.
    c.Client = client->size();
    c.HBar = ControlIn(client, "HBar");
    c.Wave = ControlIn(client, "Wave");
    c.PosMarker = ControlIn(client, "PosMarker");
    c.FrmScaleShift = ControlIn(client, "FrmScaleShift");
    c.FrmFiberEnd = ControlIn(client, "FrmFiberEnd");
    c.LossResult100 = ControlIn(client, "LossResult100");
    c.TabManualResult = ControlIn(client, "TabManualResult");
    c.EventTbl = ControlIn(client, "EventTbl");
    c.EventZoom = ControlIn(client, "EventZoom");
    c.ZoomResult = ControlIn(client, "ZoomResult");
    c.ZoomCmtLabel0 = ControlIn(client, "ZoomCmtLabel(0)");
    // Half of what the frame adds to the width, which is one side: a frame of 1016 around 1000
    // gives 8.
    c.Border = model::RoundToInt32((window->frameGeometry().width() - window->geometry().width()) / 2.0);
    const model::SelStateBlock& sel = ctx.Ws.SelState;
    const PartOfWindowLayout layout = PartOfWindowRegions(c, sel.DispMode[0], sel.DispMode[1], MeasMode(ctx.Ws));

    canvas.Load(ctx.Copy);
    view::Picture& p = ctx.Copy.CopyPicture();
    p.BackColor = WindowBackground(client);
    // At least one pixel each way, since an image of zero size is null and can't be painted on.
    p.Image = QImage(layout.Canvas.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The pixels of a new QImage are undefined, so the clear has to come after the image is made
    // and before the regions are drawn.
    p.Cls();
    const QImage screen = Grab(client);
    {
        // The inner block ends the painter before the image is saved.
        QPainter dc(&p.Image);
        for (const PartRegion& r : layout.Regions) dc.drawImage(r.Dest, screen, r.Source);
    }
    SaveGraphicFile(ctx, p);
    canvas.Unload(ctx.Copy);
}

}  // namespace print
