#include "ui/option_keys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

namespace ui {

namespace {

// The options a key moves among from `b`: its button group's, else the
// auto-exclusive radio buttons beside it; those Qt would move to (shown,
// enabled, in the same window).
QList<QRadioButton*> OptionsOf(QRadioButton& b) {
    QList<QAbstractButton*> all;
    if (QButtonGroup* g = b.group())
        all = g->buttons();
    else if (b.autoExclusive() && b.parentWidget())
        all = b.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    QList<QRadioButton*> options;
    for (QAbstractButton* a : all) {
        auto* r = qobject_cast<QRadioButton*>(a);
        if (r && r->group() == b.group() && (r->group() || r->autoExclusive()) && r->window() == b.window() &&
            r->isEnabled() && !r->isHidden())
            options.push_back(r);
    }
    return options;
}

QRect InWindow(const QWidget& w) { return QRect(w.mapTo(w.window(), QPoint(0, 0)), w.size()); }

// The key along the options' column or row for an arrow across it; 0 for
// any other key and for options that stand in a grid.
int Along(int key, const QList<QRadioButton*>& options) {
    bool sideBySide = false, stacked = false;
    for (qsizetype i = 0; i < options.size(); ++i)
        for (qsizetype j = i + 1; j < options.size(); ++j) {
            const QRect a = InWindow(*options[i]), b = InWindow(*options[j]);
            sideBySide |= a.top() <= b.bottom() && b.top() <= a.bottom();
            stacked |= a.left() <= b.right() && b.left() <= a.right();
        }
    if (stacked && !sideBySide) return key == Qt::Key_Left ? Qt::Key_Up : key == Qt::Key_Right ? Qt::Key_Down : 0;
    if (sideBySide && !stacked) return key == Qt::Key_Up ? Qt::Key_Left : key == Qt::Key_Down ? Qt::Key_Right : 0;
    return 0;
}

// Whether an option lies beyond `from` in the direction of `key`.
bool OptionBeyond(const QRadioButton& from, int key, const QList<QRadioButton*>& options) {
    const QPoint c = InWindow(from).center();
    for (const QRadioButton* o : options) {
        const QPoint p = InWindow(*o).center();
        if ((key == Qt::Key_Up && p.y() < c.y()) || (key == Qt::Key_Down && p.y() > c.y()) ||
            (key == Qt::Key_Left && p.x() < c.x()) || (key == Qt::Key_Right && p.x() > c.x()))
            return true;
    }
    return false;
}

class OptionArrowKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        const int key = k->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
        auto* b = qobject_cast<QRadioButton*>(watched);
        if (!b || !b->hasFocus()) return false;
        const QList<QRadioButton*> options = OptionsOf(*b);
        const int along = Along(key, options);
        if (along == 0) return false;
        // At the group's end nothing moves and the key goes on to the
        // parents, as Qt's own arrows do there (left to the button, an
        // arrow across a column of unequal widths would jump to a narrower
        // option).
        if (!OptionBeyond(*b, along, options)) {
            k->ignore();
            return true;
        }
        QKeyEvent turned(QEvent::KeyPress, along, k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
        QCoreApplication::sendEvent(b, &turned);
        k->setAccepted(turned.isAccepted());
        return true;
    }
};

}  // namespace

void InstallOptionArrowKeys(QCoreApplication& app) { app.installEventFilter(new OptionArrowKeys(&app)); }

}  // namespace ui
