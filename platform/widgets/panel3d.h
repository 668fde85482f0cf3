// A 3-D panel: a caption on a panel whose outer bevel is none, inset or
// raised; used as the trace tabs. Colours are written 0x00BBGGRR.
#pragma once

#include <QFrame>
#include <cstdint>

namespace platform {

class Panel3D : public QFrame {
    Q_OBJECT
public:
    enum Bevel : int { BevelNone = 0, BevelInset = 1, BevelRaised = 2 };

    explicit Panel3D(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(int bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    std::uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(std::uint32_t bgr);
    std::uint32_t BackColor() const { return backColor_; }
    void SetBackColor(std::uint32_t bgr);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment a);

    // The system's button-face colour, the panel's colour when not set.
    static std::uint32_t ButtonFaceColor();

signals:
    void Click();
    void DblClick();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void ApplyFrame();
    void ApplyPalette();

    QString caption_;
    int bevelOuter_ = BevelRaised;
    int bevelWidth_ = 1;
    std::uint32_t foreColor_;
    std::uint32_t backColor_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    bool pressed_ = false;
};

}  // namespace platform
