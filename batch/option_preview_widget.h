// A preview of the options dialog: paints a list of drawing elements (lines,
// texts, pictures) given in the dialog's twips, at 15 twips a pixel.
#pragma once

#include <QWidget>

#include "batch/core/option_preview.h"

namespace batch {

class OptionPreview : public QWidget {
    Q_OBJECT
public:
    explicit OptionPreview(QWidget* parent = nullptr) : QWidget(parent) {}

    void SetDrawing(PreviewDrawing drawing);
    const PreviewDrawing& Drawing() const { return drawing_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    PreviewDrawing drawing_;
};

}  // namespace batch
