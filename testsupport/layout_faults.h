// What a user would find cut or hidden on a shown window: a control that
// passes its parent's visible area, a caption wider or taller than the room
// its control gives it, an elided caption, or a caption another control on
// the same parent covers. Each fault names the control by its objectName
// path, for a test's message.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/widgets/panel3d.h"

namespace testing_qt {

namespace layout_detail {

// The control's objectName after its parents' names below the window.
inline QString Path(const QWidget& w) {
    QString path = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    for (const QWidget* p = w.parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            path = p->objectName() + QLatin1Char('/') + path;
    return path;
}

// Widgets whose children are controls of the window; composite widgets
// (grids, combo boxes, spin boxes, scroll areas ...) arrange their own parts.
inline bool IsContainer(const QWidget& w) {
    const QMetaObject* m = w.metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(&w) ||
           qobject_cast<const platform::Panel3D*>(&w) || qobject_cast<const QTabWidget*>(&w) ||
           qobject_cast<const QStackedWidget*>(&w);
}

// Controls that only decorate (a frame, a rule, a picture without text) and
// may lie under captions.
inline bool Decoration(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) return l->text().isEmpty();
    return w.metaObject() == &QFrame::staticMetaObject;
}

// A control parked far left of its form (ui::kParkLeft) is out of use.
inline bool Parked(const QWidget& w) { return w.x() <= -2000; }

// The caption as drawn: mnemonic markers gone, rich text as plain text.
inline QString Shown(const QString& text, bool mnemonic, bool rich) {
    QString t = text;
    if (rich) {
        QTextDocument d;
        d.setHtml(t);
        t = d.toPlainText();
    }
    if (mnemonic) {
        t.replace(QLatin1String("&&"), QString(QChar(0xE000)));
        t.remove(QLatin1Char('&'));
        t.replace(QChar(0xE000), QLatin1Char('&'));
    }
    return t;
}

// Width and height the caption's lines cover in the font.
inline QSize TextSize(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    return {width, fm.ascent() + fm.descent() + (static_cast<int>(lines.size()) - 1) * fm.lineSpacing()};
}

struct Caption {
    QString Text;
    QRect Room;  // where the control draws it, in the control's coordinates
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
    bool Wraps = false;
};

inline std::optional<Caption> CaptionOf(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->text().isEmpty()) return std::nullopt;
        const bool rich =
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        int margin = l->margin() + (l->indent() > 0 ? l->indent() : 0);
        return Caption{Shown(l->text(), l->buddy() != nullptr, rich), l->contentsRect().adjusted(margin, 0, -margin, 0),
                       l->alignment(), l->wordWrap()};
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        if (b->text().isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle::SubElement room = QStyle::SE_PushButtonContents;
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<const QCheckBox*>(b)) {
            room = QStyle::SE_CheckBoxContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<const QRadioButton*>(b)) {
            room = QStyle::SE_RadioButtonContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (!qobject_cast<const QPushButton*>(b)) {
            return std::nullopt;
        }
        QRect r = b->style()->subElementRect(room, &opt, b);
        if (!b->icon().isNull()) r.setLeft(r.left() + b->iconSize().width() + 4);
        return Caption{Shown(b->text(), true, false), r, align, false};
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        if (g->title().isEmpty()) return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = g->alignment();
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The title may run up to the frame's inner right edge.
        QRect room(label.left(), label.top(), g->width() - label.left() - 4, label.height());
        return Caption{Shown(g->title(), true, false), room, Qt::AlignLeft | Qt::AlignVCenter, false};
    }
    if (const auto* p = qobject_cast<const platform::Panel3D*>(&w)) {
        if (p->Caption().isEmpty()) return std::nullopt;
        const int bevel = p->BevelOuter() == platform::Panel3D::BevelNone ? 0 : p->BevelWidth();
        return Caption{p->Caption(), p->rect().adjusted(bevel, bevel, -bevel, -bevel), p->Alignment(), false};
    }
    return std::nullopt;
}

// Where the caption's text stands inside its control (its room when the text
// needs more).
inline QRect InkRect(const QWidget& w, const Caption& c) {
    if (c.Wraps) return QFontMetrics(w.font()).boundingRect(c.Room, Qt::TextWordWrap | int(c.Align), c.Text) & c.Room;
    const QSize need = TextSize(w.font(), c.Text);
    return QStyle::alignedRect(Qt::LeftToRight, c.Align, need.boundedTo(c.Room.size()), c.Room);
}

inline void CheckCaption(const QWidget& w, const Caption& c, std::vector<QString>& faults) {
    const QString path = Path(w);
    if (c.Text.contains(QChar(0x2026))) faults.push_back(QStringLiteral("%1: elided caption \"%2\"").arg(path, c.Text));
    const QFontMetrics fm(w.font());
    QSize need = TextSize(w.font(), c.Text);
    if (c.Wraps) {
        need = fm.boundingRect(QRect(0, 0, c.Room.width(), 100000), Qt::TextWordWrap | int(c.Align), c.Text).size();
        if (need.height() > c.Room.height())
            faults.push_back(QStringLiteral("%1: \"%2\" needs %3 px of height, has %4")
                                 .arg(path, c.Text)
                                 .arg(need.height())
                                 .arg(c.Room.height()));
        return;
    }
    if (need.width() > c.Room.width())
        faults.push_back(
            QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(path, c.Text).arg(need.width()).arg(c.Room.width()));
    if (need.height() > c.Room.height() + 2)
        faults.push_back(QStringLiteral("%1: \"%2\" needs %3 px of height, has %4")
                             .arg(path, c.Text)
                             .arg(need.height())
                             .arg(c.Room.height()));
}

// The visible controls directly on container, in the order they were made.
inline std::vector<QWidget*> Controls(const QWidget& container) {
    std::vector<QWidget*> out;
    for (QObject* o : container.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && !w->isHidden() && !Parked(*w)) out.push_back(w);
    }
    return out;
}

inline void CheckContainer(const QWidget& container, std::vector<QString>& faults) {
    const std::vector<QWidget*> controls = Controls(container);
    const QRect area = container.rect();
    for (QWidget* w : controls) {
        // A frame that folds its lower part away (a drop-down panel) hides
        // what lies wholly below its edge.
        if (!container.isWindow() && w->y() >= area.height()) continue;
        if (!area.contains(w->geometry()))
            faults.push_back(
                QStringLiteral("%1: at %2,%3 %4x%5 passes %6's %7x%8")
                    .arg(Path(*w))
                    .arg(w->x())
                    .arg(w->y())
                    .arg(w->width())
                    .arg(w->height())
                    .arg(container.objectName().isEmpty() ? QStringLiteral("the window") : container.objectName())
                    .arg(area.width())
                    .arg(area.height()));
        const std::optional<Caption> c = CaptionOf(*w);
        if (c) {
            CheckCaption(*w, *c, faults);
            // Another control on the same parent over the caption's text.
            const QRect ink = InkRect(*w, *c).translated(w->pos());
            const auto at = [&controls](const QWidget* c) { return std::find(controls.begin(), controls.end(), c); };
            for (QWidget* other : controls) {
                if (other == w || IsContainer(*other) || Decoration(*other)) continue;
                QRect cover = other->geometry();
                if (const std::optional<Caption> oc = CaptionOf(*other)) {
                    // A caption over a caption: where their texts cross.
                    cover = InkRect(*other, *oc).translated(other->pos());
                    if (!ink.intersects(cover)) continue;
                    if (w < other) continue;  // each pair once
                } else if (!ink.intersects(cover) || at(other) < at(w)) {
                    continue;  // apart, or under the caption (made or raised before it)
                }
                faults.push_back(QStringLiteral("%1: \"%2\" is covered by %3").arg(Path(*w), c->Text, Path(*other)));
            }
        }
        if (IsContainer(*w)) CheckContainer(*w, faults);
    }
}

}  // namespace layout_detail

// The faults of the shown window: every visible control inside its parent's
// area, every caption whole in its control's font and uncovered. A tab
// widget is checked on the page it shows; LayoutFaultsOnEveryPage turns
// through its pages.
inline std::vector<QString> LayoutFaults(const QWidget& window) {
    std::vector<QString> faults;
    layout_detail::CheckContainer(window, faults);
    return faults;
}

// LayoutFaults with every page of each tab widget shown in turn; each fault
// of a page also says which page. The tab widgets are left on their pages.
inline std::vector<QString> LayoutFaultsOnEveryPage(QWidget& window) {
    const std::vector<QString> first = LayoutFaults(window);
    std::vector<QString> faults = first;
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&window)) continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown || !tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString& f : LayoutFaults(window))
                if (std::find(first.begin(), first.end(), f) == first.end())
                    faults.push_back(QStringLiteral("page %1: %2").arg(tabs->tabText(i), f));
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}

}  // namespace testing_qt
