// The arithmetic of the main window's start-up that needs no widget: the
// language choice, the minimum window height, the 5:2 waveform picture, the
// grid row corrections, the checked Screen Size item and the restored window
// position.
#pragma once

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace mainwindow {

// String offset and middle dot of the language code stored in the settings.
// "JA" (exactly, with its letter case) chooses the Japanese texts; every other
// code, the empty one included, the English texts.
struct LanguageChoice {
    std::int32_t LangOffset = 20000;
    QChar MidDot;
};
LanguageChoice ChooseLanguage(const QString& code);

// The main window is never shorter than this at start-up (twips).
int StartupFormHeight(int heightTwips);

// The waveform picture keeps a width to height ratio of 5 to 2 plus one pixel
// each way: a = min(nearest((h - 1) / 2), nearest((w - 1) / 5)) gives
// (5a + 1) x (2a + 1).
QSize FitWavePicture(QSize pixels);

// A grid row height scaled by the vertical size factor (twips, nearest).
int ScaledRowHeight(int twips, double sizeFactorY);
// An event-table row after start-up: scaled, then lowered by 5 (Medium) or
// 60 (Large) twips, and in English by a further 40 (Medium) or 70 (Large).
int EventTblRowHeight(int designedTwips, int sizeMode, double sizeFactorY, int langOffset);

// The Screen Size item checked for a stored window size: 0 Small checks item
// 2, 1 Medium item 1, 2 Large item 0; any other value none (-1).
int CheckedSizeItem(int windowSize);
// The window size a Screen Size item stands for (item 0 Large = 2, ...).
int WindowSizeOfItem(int item);

// The frame of the largest window of a window size, in pixels: as wide as
// the main window, as high as the report wizard's last page with its title
// bar (kTitleBarPixels).
QSize LargestWindowPixels(int windowSize);
// Whether the largest window of the size fits the available screen area
// (pixels); an empty area (no screen to fit) takes every size.
bool WindowSizeFits(int windowSize, QSize available);
// The size the windows take: the stored Medium or Large where it fits the
// area, else the next smaller size that does (Small at least). Any other
// stored value is left as it is.
int FittingWindowSize(int windowSize, QSize available);
// The message that refuses a window size too large for the area.
QString WindowSizeTooLargeText(int windowSize, QSize available, int langOffset);

// Where the main window starts, in pixels. A stored left (top) is used when
// the screen is wider (higher) than it, else 0; a negative one is used as it
// is. When the title bar of a window of the given width at that place would
// lie on no screen at all, the window starts at 0, 0 instead.
inline constexpr int kTitleBarPixels = 24;
QPoint StartupFormPosition(std::int32_t storedLeftTwips, std::int32_t storedTopTwips, QSize primaryScreenPixels,
                           int windowWidthPixels, const std::vector<QRect>& screens);

// Where a floating window that has no stored place opens: its frame (the
// client `size` and `frameExtra` for the title bar and borders) beside the
// main window (right of it, or under its lower left corner), kept on the
// screen that holds the main window's centre (the primary screen when none
// does) and off the main window's title and menu bar (`menuBar`): a frame
// that would cover them moves down below them, and a window that may be
// resized is cut at the screen's bottom there. Returns the frame's top left
// corner (as move() takes it) with the client size (as resize() takes it).
enum class BesideMain { Right, Below };
QRect FloatingWindowFrame(QSize size, QSize frameExtra, BesideMain side, const QRect& mainFrame, const QRect& menuBar,
                          QSize primaryScreen, const std::vector<QRect>& screens, bool resizable);

// The program's build date as the about box shows it ("Apr 1 2002").
QString BuildDateText();
// The same form for a date given as year, month and day.
QString FormatBuildDate(int year, int month, int day);

}  // namespace mainwindow
