/*
 * Fixes the shared fonts once and scales forms by factors held in the object. SetCommonFont and
 * SetSizeMode store the language, window size and factors that the font helpers and SetFormSize
 * read later, so both must run before the first form is sized, or the defaults apply. SetFormSize
 * resizes the form, then has ForEachControl visit its controls, once for geometry and once for
 * fonts. WindowSize steers point sizes while SizeMode steers geometry, and neither setter updates
 * the other's value.
 */
#include "ui/window_look.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QTabWidget>
#include <QWidget>

#include "model/rounding.h"
#include "platform/font_faces.h"
#include "platform/widgets/panel3d.h"
#include "platform/strings.h"

namespace ui {
namespace {

// The product is rounded, halves to even: 10 at 1.25 is 12.5 and becomes 12, while 14 at 1.25 is
// 17.5 and becomes 18.
int Scale(int v, double f) { return static_cast<int>(model::RoundHalfEven(v * f)); }

// Widgets whose children are controls of the form. Composite widgets (grids,
// spin buttons, combo boxes, ...) arrange their own parts and are left whole.
bool IsContainer(const QWidget* w) {
    // The first two tests want the exact class, since a cast to QWidget would succeed for every
    // control and have composite widgets taken apart; a subclass such as QLabel therefore fails
    // them.
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const platform::Panel3D*>(w);
}

bool PlacedByLayout(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    return p && p->layout() && p->layout()->indexOf(w) >= 0;
}

// Calls f(control, placedByLayout) for every control of container, in the
// order the controls were made, descending into containers.
template <typename F>
void ForEachControl(QWidget& container, const F& f) {
    for (QObject* o : container.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Dialogs and other top-level children are left out, as they have a size of their own.
        if (!w || w->isWindow()) continue;
        f(*w, PlacedByLayout(w));
        if (IsContainer(w)) {
            ForEachControl(*w, f);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            // Tab pages sit inside the tab widget's own inner stack, so they are fetched by index;
            // the page itself is not passed to f, only its controls.
            for (int i = 0; i < tabs->count(); ++i)
                if (QWidget* page = tabs->widget(i)) ForEachControl(*page, f);
        }
    }
}

}  // namespace

int NormalizeWindowSize(int windowSize) { return windowSize >= 0 && windowSize <= 2 ? windowSize : 0; }

double FontSizeForWindowSize(int windowSize) {
    switch (NormalizeWindowSize(windowSize)) {
    case 1: return 10.5;
    case 2: return 13.0;
    default: return 8.999;
    }
}

QString FaceForLanguage(int langOffset) {
    switch (langOffset) {
    case 0: return QString::fromLatin1(platform::kFaceSerif);
    case platform::kLangJapanese: return QString::fromLatin1(platform::kFaceGothic);
    case platform::kLangEnglish: return QString::fromLatin1(platform::kFaceSans);
    default: return {};
    }
}

bool ControlFontBold(int langOffset) { return langOffset == platform::kLangEnglish; }

void WindowLook::SetCommonFont(int langOffset, int windowSize, const QStringList& installedFaces) {
    if (fontsCreated_) return;
    fontsCreated_ = true;
    LangOffset = langOffset;
    WindowSize = windowSize;
    const QString face = FaceForLanguage(langOffset);
    const double size = FontSizeForWindowSize(windowSize);
    for (QFont* f : {&DlgFont, &ListFont}) {
        if (!face.isEmpty()) f->setFamily(face);
        f->setPointSizeF(size);
        f->setBold(false);
    }
    const QString gothic = QString::fromLatin1(platform::kFaceGothic);
    for (const QString& name : installedFaces) {
        if (name == gothic || name == QLatin1Char('@') + gothic) {
            ListFont.setFamily(gothic);
            ListFont.setPointSizeF(size);
            break;
        }
    }
}

void WindowLook::SetCommonFont(int langOffset, int windowSize) {
    SetCommonFont(langOffset, windowSize, QFontDatabase::families());
}

void WindowLook::SetSizeMode(int mode) {
    SizeMode = NormalizeWindowSize(mode);
    static constexpr double kFactors[] = {1.0, 1.25, 1.6};
    SizeFactorX = SizeFactorY = kFactors[SizeMode];
}

QSize WindowLook::AvailableArea() const {
    // A default QSize is -1 by -1 and thus invalid, so an unset ScreenArea falls through to the
    // platform's screen.
    if (ScreenArea.isValid()) return ScreenArea;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

QFont WindowLook::ControlFont(const QFont& base) const {
    QFont f = base;
    const QString face = FaceForLanguage(LangOffset);
    if (!face.isEmpty()) f.setFamily(face);
    f.setBold(ControlFontBold(LangOffset));
    f.setPointSizeF(FontSizeForWindowSize(WindowSize));
    return f;
}

QFont WindowLook::DlgFontForWindowSize(bool bold) const {
    QFont f = DlgFont;
    if (bold) f.setBold(true);
    f.setPointSizeF(FontSizeForWindowSize(WindowSize));
    return f;
}

QFont WindowLook::GrownForWindowSize(const QFont& system) const {
    const int size = NormalizeWindowSize(WindowSize);
    if (size == 0) return system;
    // Medium gives 10.5 / 8.999, about 1.167, so a 9 point font becomes about 10.5. A font set in
    // pixels reports a point size of -1 and is grown by its pixel size.
    const double ratio = FontSizeForWindowSize(size) / FontSizeForWindowSize(0);
    QFont f = system;
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * ratio);
    else if (f.pixelSize() > 0)
        f.setPixelSize(static_cast<int>(model::RoundHalfEven(f.pixelSize() * ratio)));
    return f;
}

// Sizes are taken from the present geometry, so each further call at a factor above 1 enlarges the
// form again.
void WindowLook::SetFormSize(QWidget& form, bool bFont) const {
    const double fx = SizeFactorX, fy = SizeFactorY;
    // The outer size, frame included, is what scales.
    const QSize extra = form.isWindow() ? form.frameGeometry().size() - form.size() : QSize(0, 0);
    // With a width of 400, 16 pixels of frame and factor 1.25, the outer 416 becomes 520 and the
    // new width is 504.
    form.resize(Scale(form.width() + extra.width(), fx) - extra.width(),
                Scale(form.height() + extra.height(), fy) - extra.height());

    ScaleControls(form);
    if (!bFont) return;
    ForEachControl(form, [&](QWidget& w, bool) {
        if (!qobject_cast<QMenuBar*>(&w)) w.setFont(ControlFont(w.font()));
    });
}

void WindowLook::ScaleControls(QWidget& container) const {
    const double fx = SizeFactorX, fy = SizeFactorY;
    ForEachControl(container, [&](QWidget& w, bool placedByLayout) {
        if (auto* label = qobject_cast<QLabel*>(&w)) label->setAutoFillBackground(false);
        if (placedByLayout) return;
        const QRect g = w.geometry();
        // Parked at -4900, a control stands 100 from kParkLeft; at 1.25 that distance becomes 125
        // and the left edge -4875.
        const int left = g.x() < 0 ? Scale(g.x() - kParkLeft, fx) + kParkLeft : Scale(g.x(), fx);
        w.setGeometry(left, Scale(g.y(), fy), Scale(g.width(), fx), Scale(g.height(), fy));
    });
}

void WindowLook::SetFormSizePixel(QWidget& form, bool bFont) const { SetFormSize(form, bFont); }

}  // namespace ui
