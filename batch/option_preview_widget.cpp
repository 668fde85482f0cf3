#include "batch/option_preview_widget.h"

#include <QPainter>
#include <QPixmap>

#include "platform/conversions.h"
#include "platform/widgets/colors.h"

namespace batch {

void OptionPreview::SetDrawing(PreviewDrawing drawing) {
    drawing_ = std::move(drawing);
    update();
}

void OptionPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Twips of the drawing to the widget's pixels, the area's corner at (0, 0).
    const double scale = 1.0 / platform::kTwipsPerPixel;
    p.scale(scale, scale);
    p.translate(-drawing_.Area.topLeft());
    const QPen cosmetic = [] {
        QPen pen;
        pen.setCosmetic(true);
        pen.setWidth(1);
        return pen;
    }();
    for (const PreviewElement& e : drawing_.Elements) {
        if (!e.Visible) continue;
        const QColor color = platform::ColorFromBgr(e.Color);
        switch (e.Type) {
        case PreviewElement::Fill: p.fillRect(e.Box, color); break;
        case PreviewElement::Line:
        case PreviewElement::DottedLine: {
            QPen pen = cosmetic;
            pen.setColor(color);
            pen.setStyle(e.Type == PreviewElement::DottedLine ? Qt::DotLine : Qt::SolidLine);
            p.setPen(pen);
            // Lines stay inside the picture, as line controls inside a picture box.
            p.save();
            p.setClipRect(drawing_.Picture);
            p.drawLine(e.Segment);
            p.restore();
            break;
        }
        case PreviewElement::Label: {
            // Text is drawn in pixels so the font keeps its size.
            p.save();
            const QRectF box = p.transform().mapRect(e.Box);
            p.resetTransform();
            p.setPen(color);
            p.setFont(font());
            p.drawText(box, e.Align, e.Text);
            p.restore();
            break;
        }
        case PreviewElement::Picture: {
            const QPixmap pix(e.Text);
            if (!pix.isNull()) p.drawPixmap(e.Box, pix, QRectF(pix.rect()));
            break;
        }
        }
    }
}

}  // namespace batch
