// Small helpers that place a form's controls as the form is designed: left,
// top, width and height in twips (15 twips a pixel before the size scaling),
// and element i of a control array named "Name(i)".
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "model/rounding.h"
#include "platform/font_faces.h"

namespace mainwindow::design {

inline int Px(int twips) { return static_cast<int>(model::RoundHalfEven(twips / 15.0)); }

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

// The designed font of the marker and warning labels.
inline QFont MarkFont() {
    QFont f(QString::fromLatin1(platform::kFaceSans));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

}  // namespace mainwindow::design
