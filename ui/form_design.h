// Small helpers that place a form's controls as the form is designed: left,
// top, width and height in twips (15 twips a pixel before the size scaling),
// and element i of a control array named "Name(i)"; and the captions the
// controls take from the string table.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "model/rounding.h"
#include "platform/font_faces.h"
#include "platform/widgets/spin_button.h"

namespace ui::design {

inline int Px(int twips) { return static_cast<int>(model::RoundHalfEven(twips / 15.0)); }

// Alignments the forms' labels use, and an object name from a literal.
inline constexpr Qt::Alignment kRight = Qt::AlignRight;
inline constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
inline QString N(const char* name) { return QString::fromLatin1(name); }

inline QString ArrayName(const char* name, int i) {
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

inline void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

template <typename T>
T* Make(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* w = new T(parent);
    w->setObjectName(name);
    Place(w, left, top, width, height);
    return w;
}

// A plain-text label; captions from the string table go through LabelText.
inline QLabel* Label(QWidget* parent, const QString& name, int left, int top, int width, int height,
                     const QString& text = QString(), Qt::Alignment align = Qt::AlignLeft) {
    auto* l = Make<QLabel>(parent, name, left, top, width, height);
    l->setText(text);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// A label's caption as the label shows it: "&&" shows one "&", a single "&"
// marks the access key and is not shown.
inline QString LabelText(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

inline QGroupBox* Frame(QWidget* parent, const char* name, int l, int t, int w, int h, const char* caption) {
    auto* f = Make<QGroupBox>(parent, QString::fromLatin1(name), l, t, w, h);
    f->setTitle(QString::fromLatin1(caption));
    return f;
}

inline QPushButton* Button(QWidget* parent, const QString& name, int l, int t, int w, int h, const char* caption) {
    auto* b = Make<QPushButton>(parent, name, l, t, w, h);
    b->setText(QString::fromLatin1(caption));
    return b;
}

inline QRadioButton* Option(QWidget* parent, const QString& name, int l, int t, int w, int h, const char* caption) {
    auto* o = Make<QRadioButton>(parent, name, l, t, w, h);
    o->setText(QString::fromLatin1(caption));
    return o;
}

inline platform::SpinButton* Spin(QWidget* parent, const QString& name, Qt::Orientation o, int l, int t, int w, int h) {
    auto* s = new platform::SpinButton(o, parent);
    s->setObjectName(name);
    Place(s, l, t, w, h);
    return s;
}

// A timer control: it fires every `interval` ms, or once after it when
// singleShot; its form starts it.
inline QTimer* Timer(QObject* parent, const QString& name, int interval, bool singleShot = false) {
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setSingleShot(singleShot);
    t->setInterval(interval);
    return t;
}

// A vertical line control over a picture, hidden until the view places it.
inline QFrame* VLine(QWidget* parent, const QString& name, int heightPx) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    line->setGeometry(0, 0, 1, heightPx);
    line->hide();
    return line;
}

// Captions from the string table: a label shows its caption as LabelText
// reads it, a frame takes it as its title, a button as its text.
inline void SetText(QLabel* l, const QString& text) { l->setText(LabelText(text)); }
inline void SetText(QGroupBox* g, const QString& text) { g->setTitle(text); }
inline void SetText(QAbstractButton* b, const QString& text) { b->setText(text); }

// The designed font of the marker and warning labels.
inline QFont MarkFont() {
    QFont f(QString::fromLatin1(platform::kFaceSans));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

}  // namespace ui::design
