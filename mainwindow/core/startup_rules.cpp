/*
 * Turns stored settings and screen measurements into the sizes, positions and texts that windows
 * open with. Fractions go through one shared rounding. The size check works in layers: the fitting
 * size steps down until the fit test passes, and that test, like the refusal message, asks for the
 * largest window of the size. The two placement functions work on plain rectangles and keep no
 * state.
 */
#include "mainwindow/core/startup_rules.h"

#include <algorithm>

#include "model/rounding.h"
#include "platform/conversions.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

int Nearest(double x) { return static_cast<int>(model::RoundHalfEven(x)); }

}  // namespace

LanguageChoice ChooseLanguage(const QString& code) {
    // The Japanese texts use the half-width middle dot of their code page,
    // the English ones the Latin middle dot.
    if (code == QLatin1String("JA")) return {platform::kLangJapanese, QChar(0xFF65)};
    return {platform::kLangEnglish, QChar(0x00B7)};
}

// The limit and the replacement differ: 6999 becomes 7215, while 7000 stays 7000.
int StartupFormHeight(int heightTwips) { return heightTwips < 7000 ? 7215 : heightTwips; }

QSize FitWavePicture(QSize pixels) {
    // The tighter side decides: 500 x 131 gives min(65, 100) = 65, so 326 x 131. Rounding goes to
    // the nearest, so a limiting width of 500 gives a = 100 and a picture 501 wide.
    const int a = std::min(Nearest((pixels.height() - 1) / 2.0), Nearest((pixels.width() - 1) / 5.0));
    return {5 * a + 1, 2 * a + 1};
}

int ScaledRowHeight(int twips, double sizeFactorY) { return Nearest(twips * sizeFactorY); }

int EventTblRowHeight(int designedTwips, int sizeMode, double sizeFactorY, int langOffset) {
    int h = ScaledRowHeight(designedTwips, sizeFactorY);
    // The corrections come after the scaling and are not scaled themselves; a Large English row
    // loses 60 + 70 = 130 twips.
    if (sizeMode == 1) h -= 5;
    if (sizeMode == 2) h -= 60;
    if (langOffset == platform::kLangEnglish) {
        if (sizeMode == 1) h -= 40;
        if (sizeMode == 2) h -= 70;
    }
    return h;
}

int CheckedSizeItem(int windowSize) { return windowSize >= 0 && windowSize <= 2 ? 2 - windowSize : -1; }

// Undoes CheckedSizeItem for 0 to 2; an item outside that range, such as its -1, falls back to
// Small.
int WindowSizeOfItem(int item) { return item >= 0 && item <= 2 ? 2 - item : 0; }

namespace {
// The main window's frame and the report wizard's last page, as designed
// (twips): the widest and the highest window.
constexpr int kMainWidthTwips = 11400;
constexpr int kTallestClientTwips = 7215;
}  // namespace

QSize LargestWindowPixels(int windowSize) {
    static constexpr double kFactors[] = {1.0, 1.25, 1.6};
    const double f = kFactors[windowSize >= 0 && windowSize <= 2 ? windowSize : 0];
    // The title bar is added after scaling, so it keeps its height at every size. At 15 twips to
    // the pixel, Large needs 1216 x (770 + 24).
    return {Nearest(platform::TwipsToPixels(kMainWidthTwips) * f),
            Nearest(platform::TwipsToPixels(kTallestClientTwips) * f) + kTitleBarPixels};
}

bool WindowSizeFits(int windowSize, QSize available) {
    if (available.isEmpty()) return true;
    const QSize need = LargestWindowPixels(windowSize);
    return need.width() <= available.width() && need.height() <= available.height();
}

int FittingWindowSize(int windowSize, QSize available) {
    if (windowSize < 1 || windowSize > 2) return windowSize;
    // The loop ends at 0 without asking whether Small fits, so there is always a size to use.
    int size = windowSize;
    while (size > 0 && !WindowSizeFits(size, available)) --size;
    return size;
}

QString WindowSizeTooLargeText(int windowSize, QSize available, int langOffset) {
    // The name is looked up by menu item, not by size: Large is item 0 and takes string 1078,
    // Small takes 1080.
    const QString name = platform::LoadResString(langOffset + 1078 + CheckedSizeItem(windowSize));
    const QSize need = LargestWindowPixels(windowSize);
    const auto pixels = [](QSize s) { return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()); };
    if (langOffset == platform::kLangJapanese)
        return QStringLiteral(
                   "「%1」のウィンドウは画面に入りません（%2 ピクセル必要、画面は %3）。サイズは変わりません。")
            .arg(name, pixels(need), pixels(available));
    return QStringLiteral(
               "\"%1\" does not fit this screen: its windows need %2 pixels, the screen has %3. The size "
               "stays as it is.")
        .arg(name, pixels(need), pixels(available));
}

QPoint StartupFormPosition(std::int32_t storedLeftTwips, std::int32_t storedTopTwips, QSize primaryScreenPixels,
                           int windowWidthPixels, const std::vector<QRect>& screens) {
    const double screenW = platform::PixelsToTwips(primaryScreenPixels.width());
    const double screenH = platform::PixelsToTwips(primaryScreenPixels.height());
    const double left = screenW > storedLeftTwips ? storedLeftTwips : 0;
    const double top = screenH > storedTopTwips ? storedTopTwips : 0;
    const QPoint pos(Nearest(platform::TwipsToPixels(left)), Nearest(platform::TwipsToPixels(top)));
    // A rectangle of width 0 intersects nothing, so an unknown width counts as one pixel.
    const QRect titleBar(pos, QSize(std::max(windowWidthPixels, 1), kTitleBarPixels));
    const bool onScreen =
        std::any_of(screens.begin(), screens.end(), [&](const QRect& s) { return s.intersects(titleBar); });
    return onScreen ? pos : QPoint(0, 0);
}

QRect FloatingWindowFrame(QSize size, QSize frameExtra, BesideMain side, const QRect& mainFrame, const QRect& menuBar,
                          QSize primaryScreen, const std::vector<QRect>& screens, bool resizable) {
    QRect screen(QPoint(0, 0), primaryScreen);
    // If several screens hold the centre, the last one in the list wins.
    for (const QRect& s : screens)
        if (s.contains(mainFrame.center())) screen = s;
    QRect frame(side == BesideMain::Right ? QPoint(mainFrame.right() + 1, mainFrame.top())
                                          : QPoint(mainFrame.left(), mainFrame.bottom() + 1),
                size + frameExtra);
    auto client = [&frameExtra](const QRect& f) { return QRect(f.topLeft(), f.size() - frameExtra); };
    if (screen.isEmpty()) return client(frame);
    // The left edge is applied last, so a frame wider than the screen starts at its left and runs
    // over on the right.
    frame.moveLeft(std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - frame.width())));
    frame.moveTop(std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - frame.height())));
    // Tested after the clamping, which may itself have pushed the frame over the menu bar.
    if (frame.intersects(menuBar)) {
        frame.moveTop(menuBar.bottom() + 1);
        // The lower bound leaves a client height of one pixel when the menu bar ends near the
        // screen's bottom.
        if (resizable && frame.bottom() > screen.bottom())
            frame.setBottom(std::max(frame.top() + frameExtra.height(), screen.bottom()));
    }
    return client(frame);
}

QString FormatBuildDate(int year, int month, int day) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString name = month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
    return QStringLiteral("%1 %2 %3").arg(name).arg(day).arg(year);
}

}  // namespace mainwindow
