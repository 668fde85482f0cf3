#include "ui/label_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

namespace ui {
namespace {

constexpr char kWidestProperty[] = "widestTexts";
constexpr int kSmallestPixelSize = 6;

// The whole pixels the text covers: its exact advance rounded up, which is
// never less than the rounded advance QFontMetrics gives. Each font (at its
// pixel size on its screen) and text is measured once: a window's labels
// repeat the same colons, units and widest values in the same font many
// times over, and each measure shapes the text anew. Measured in the GUI
// thread, as the controls are.
int TextWidth(const QFont& font, const QString& text) {
    if (text.isEmpty()) return 0;
    struct Key {
        QFont Font;
        int PixelSize;
        QString Text;
        bool operator==(const Key& o) const { return PixelSize == o.PixelSize && Text == o.Text && Font == o.Font; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return qHash(k.Text, qHash(k.Font, k.PixelSize)); }
    };
    // Never destroyed: fonts must not go after the application object.
    static auto* const measured = new std::unordered_map<Key, int, KeyHash>;
    constexpr std::size_t kMostKept = 4096;
    Key key{font, QFontInfo(font).pixelSize(), text};
    if (const auto it = measured->find(key); it != measured->end()) return it->second;
    const int width = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    if (measured->size() >= kMostKept) measured->clear();
    measured->emplace(std::move(key), width);
    return width;
}

QStringList Texts(const QLabel& label) {
    QStringList texts = label.property(kWidestProperty).toStringList();
    texts.append(label.text());
    return texts;
}

int NeededWidthIn(const QLabel& label, const QFont& font) {
    int need = 0;
    for (const QString& t : Texts(label)) need = std::max(need, TextWidth(font, t));
    return need;
}

// The right edge a line of labels may reach: the container's inner edge, or
// the nearest other control on the line to the right of its first label.
int LineLimit(const QWidget& container, const std::vector<QLabel*>& line) {
    int limit = container.width();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&container)) limit = frame->contentsRect().right() + 1;
    const QRect first = line.front()->geometry();
    int top = first.top(), bottom = first.bottom();
    for (const QLabel* l : line) bottom = std::max(bottom, l->geometry().bottom());
    for (QObject* o : container.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || qobject_cast<QLabel*>(w)) continue;
        const QRect g = w->geometry();
        if (g.bottom() < top || g.top() > bottom || g.x() <= first.x()) continue;
        limit = std::min(limit, g.x());
    }
    return limit;
}

void FitLine(QWidget& container, std::vector<QLabel*> labels) {
    std::sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) {
        return a->x() != b->x() ? a->x() < b->x() : a->width() < b->width();
    });
    // A label that starts inside the one before it is an alternative to it.
    std::vector<QLabel*> line;
    for (QLabel* l : labels) {
        if (!line.empty() && l->x() <= line.back()->x()) continue;
        line.push_back(l);
    }
    const int limit = LineLimit(container, line);
    std::vector<QRect> boxes;
    std::vector<int> need;
    for (QLabel* l : line) {
        boxes.push_back(l->geometry());
        need.push_back(ui::NeededWidth(*l));
    }
    const int oldEnd = boxes.back().right() + 1;

    // Widen and push the rest right.
    int carry = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i].moveLeft(boxes[i].x() + carry);
        const int grow = std::max(0, need[i] - boxes[i].width());
        boxes[i].setWidth(boxes[i].width() + grow);
        carry += grow;
    }
    // Give back room from the right until the line ends where it may.
    int over = std::min(carry, boxes.back().right() + 1 - std::max(limit, oldEnd));
    for (std::size_t i = boxes.size(); i-- > 0 && over > 0;) {
        const int give = std::min(over, std::max(0, boxes[i].width() - need[i]));
        if (give == 0) continue;
        boxes[i].setWidth(boxes[i].width() - give);
        for (std::size_t j = i + 1; j < boxes.size(); ++j) boxes[j].moveLeft(boxes[j].x() - give);
        over -= give;
    }
    // What is still past the edge: the line keeps its start and the labels
    // that overlap the edge end there, with a font small enough for them.
    const int edge = std::max(limit, oldEnd);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QRect& b = boxes[i];
        if (b.right() + 1 > edge) b.setRight(edge - 1);
        if (b.x() > edge - 1) b.moveLeft(edge - 1);
        line[i]->setGeometry(b);
    }
    // The fonts are unchanged so far: the widths measured above still hold.
    for (std::size_t i = 0; i < line.size(); ++i) {
        QLabel* l = line[i];
        if (need[i] <= l->width()) continue;
        QFont f = l->font();
        int px = QFontInfo(f).pixelSize();
        while (px > kSmallestPixelSize && NeededWidthIn(*l, f) > l->width()) f.setPixelSize(--px);
        l->setFont(f);
    }
}

// Whole pixels an option or check button needs for its caption.
int ButtonNeed(const QAbstractButton& b) {
    QStyleOptionButton opt;
    opt.initFrom(&b);
    const bool radio = qobject_cast<const QRadioButton*>(&b) != nullptr;
    const QRect room =
        b.style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, &b);
    QString text = b.text();
    text.replace(QLatin1String("&&"), QString(QChar(0xE000))).remove(QLatin1Char('&'));
    return b.width() - room.width() + TextWidth(b.font(), text);
}

// Widens the labels, option and check buttons of container that need more
// room for their captions, each to the right as far as the container and the
// next control on its line allow.
void FitCaptionsIn(QWidget& container) {
    int right = container.width();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&container)) right = frame->contentsRect().right() + 1;
    for (QObject* o : container.children()) {
        auto* b = qobject_cast<QWidget*>(o);
        auto* label = qobject_cast<QLabel*>(o);
        const bool button = qobject_cast<QRadioButton*>(o) || qobject_cast<QCheckBox*>(o);
        if (!b || (!label && !button) || b->x() < 0 || b->isHidden()) continue;
        if (label && (label->wordWrap() || label->text().contains(QLatin1Char('\n')))) continue;
        const int need = label ? NeededWidth(*label) + 2 * label->frameWidth() + label->margin()
                               : ButtonNeed(*static_cast<QAbstractButton*>(b));
        if (need <= b->width()) continue;
        int limit = right;
        const QRect g = b->geometry();
        for (QObject* other : container.children()) {
            auto* w = qobject_cast<QWidget*>(other);
            if (!w || w == b || w->isWindow() || w->isHidden()) continue;
            const QRect r = w->geometry();
            if (r.bottom() >= g.top() && r.top() <= g.bottom() && r.x() > g.x()) limit = std::min(limit, r.x());
        }
        b->resize(std::max(b->width(), std::min(need, limit - b->x())), b->height());
    }
}

}  // namespace

void FitFormCaptions(QWidget& form) {
    FitCaptionsIn(form);
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const QMetaObject* m = w->metaObject();
        if (w->isWindow() ||
            !(m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || qobject_cast<QGroupBox*>(w)))
            continue;
        FitCaptionsIn(*w);
    }
}

void SetWidestTexts(QLabel* label, const QStringList& texts) { label->setProperty(kWidestProperty, texts); }

int NeededWidth(const QLabel& label) { return NeededWidthIn(label, label.font()); }

void FitLabelRows(QWidget& container) {
    std::map<int, std::vector<QLabel*>> lines;
    for (QObject* o : container.children()) {
        auto* l = qobject_cast<QLabel*>(o);
        if (!l || l->isWindow() || l->x() < 0) continue;  // parked controls stay parked
        lines[l->y()].push_back(l);
    }
    for (auto& [top, labels] : lines) FitLine(container, labels);
}

void FitLabelLine(QWidget& container, const std::vector<QLabel*>& labels) {
    if (!labels.empty()) FitLine(container, labels);
}

int CaptionLineWidth(const QFont& font, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, TextWidth(font, line));
    return widest;
}

int CaptionLineWidth(const QWidget& control, const QString& text) { return CaptionLineWidth(control.font(), text); }

void FitButtonRow(const std::vector<QPushButton*>& row, RowAnchor anchor) {
    if (row.empty()) return;
    const int margin = std::max(4, static_cast<int>(std::ceil(QFontMetricsF(row.front()->font()).averageCharWidth())));
    const bool right = anchor == RowAnchor::Right;
    int shift = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
        QPushButton* b = row[right ? row.size() - 1 - k : k];
        const int need = CaptionLineWidth(*b, b->text()) + 2 * margin;
        QRect g = b->geometry();
        g.moveLeft(g.x() + (right ? -shift : shift));
        if (need > g.width()) {
            shift += need - g.width();
            if (right)
                g.setLeft(g.right() + 1 - need);
            else
                g.setWidth(need);
        }
        b->setGeometry(g);
    }
}

}  // namespace ui
