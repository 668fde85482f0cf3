// A picture box: a control that shows a picture and reports the mouse. It
// shows either an image kept elsewhere (the waveform view's pictures) or its
// own persistent image, over its background colour.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace platform {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The image drawn at the top-left corner; nullptr shows the own image.
    void SetSource(const QImage* image);
    const QImage* Source() const { return source_; }
    // The own image, sized to the control on first use and after a resize;
    // at the screen's pixels once asked for, its device pixel ratio the
    // control's, so code draws on it in the control's pixels.
    QImage& OwnImage();
    void SetOwnImageAtScreenPixels(bool on) { screenPixels_ = on; }
    // Has draw paint the own image when it is first painted or asked for,
    // instead of now, and as if now: drawn at the control's size of now,
    // then brought through the sizes the control took since.
    void DrawOwnImageAtFirstUse(std::function<void(QImage&)> draw);
    bool OwnImageWaits() const { return static_cast<bool>(pendingDraw_); }
    // The own image's width and height in the control's pixels.
    QSizeF OwnImageSize() { return OwnImage().deviceIndependentSize(); }

    std::uint32_t BackColor() const { return backColor_; }
    void SetBackColor(std::uint32_t bgr);
    // Shows the back colour and the picture's black, white and greys in the
    // palette's text and base colours (InColors), as an input field's text
    // and ground: the same under a light palette, not a white box under a
    // dark one.
    void SetInPaletteColors(bool on);

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage& OwnImageAt(QSize shown);
    void DrawPendingImage();

    const QImage* source_ = nullptr;
    std::function<void(QImage&)> pendingDraw_;
    QSize pendingSize_, pendingSmallest_;  // the size when asked, the smallest since
    QImage own_;
    std::uint32_t backColor_;
    bool screenPixels_ = false;
    bool paletteColors_ = false;
};

}  // namespace platform
