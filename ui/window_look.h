// The look every form shares: the two shared fonts, the per-control font by
// language and window size, and the scaling of a form and its controls to
// the window size chosen at start-up (Small, Medium, Large).
#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

class QWidget;

namespace ui {

// A control parked off its form stands at this left edge (pixels; 75000
// twips left of the form's origin). Scaling keeps parked controls parked.
inline constexpr int kParkLeft = -5000;

// The stored window size as used: 0 Small, 1 Medium, 2 Large; any other
// value (a damaged settings file) counts as Small.
int NormalizeWindowSize(int windowSize);

// Point size of the shared and per-control fonts: 8.999, 10.5 or 13.
double FontSizeForWindowSize(int windowSize);

// Face by language offset: 0 serif, 10000 the Japanese Gothic face, 20000
// sans-serif; empty for any other offset (the face stays as it is).
QString FaceForLanguage(int langOffset);

// Whether the per-control font is bold: only with the English texts.
bool ControlFontBold(int langOffset);

class WindowLook {
public:
    // Creates DlgFont and ListFont once (a second call changes nothing).
    // The list font takes the Japanese Gothic face whenever it is installed
    // (exact name, or the name with a leading "@"), whatever the language.
    // Also fixes the language and window size that SetFormSize's font step
    // follows for the rest of the run.
    void SetCommonFont(int langOffset, int windowSize, const QStringList& installedFaces);
    void SetCommonFont(int langOffset, int windowSize);  // with the system's installed faces

    // Size factors 1.0, 1.25, 1.6 for mode 0, 1, 2.
    void SetSizeMode(int mode);

    // The font a control gets from SetFormSize with bFont: face and bold by
    // language, size by window size, everything else from base.
    QFont ControlFont(const QFont& base) const;
    // DlgFont at the point size of the window size, bold if asked: the
    // message and title lines of the progress and wizard windows.
    QFont DlgFontForWindowSize(bool bold = false) const;

    // A font of a fixed size (the system's menus and standard dialogs, the
    // many-file window's list) grown with the window size as the controls'
    // font grows from Small; at Small it stays as it is.
    QFont GrownForWindowSize(const QFont& system) const;

    // Scales form and its controls by the size factors: outer size, then
    // every control's left, top, width and height (a parked control relative
    // to kParkLeft); labels become transparent. With bFont every control also
    // gets ControlFont. Controls placed by a layout keep their geometry.
    void SetFormSize(QWidget& form, bool bFont) const;
    // SetFormSize's scaling of the controls inside container, without
    // container itself and without fonts: for controls built into a form
    // after the form was scaled.
    void ScaleControls(QWidget& container) const;
    // The same with every quantity rounded to whole pixels (halves to even).
    // Geometry is held in whole pixels anyway, so the two give the same.
    void SetFormSizePixel(QWidget& form, bool bFont) const;

    // The screen area the windows must fit, in pixels: ScreenArea where it
    // is set (a test's screen), else the primary screen's area without its
    // panels; empty on the offscreen platform, which has no screen to fit.
    QSize AvailableArea() const;
    QSize ScreenArea;

    QFont DlgFont;
    QFont ListFont;
    int SizeMode = 0;
    double SizeFactorX = 1.0;
    double SizeFactorY = 1.0;
    int LangOffset = 20000;
    int WindowSize = 0;

private:
    bool fontsCreated_ = false;
};

}  // namespace ui
