// The about box, which also serves as the start-up splash: the program's
// icon, a drawn logotype, the product line, the build date and the authors'
// notice. Loaded in splash mode (while the main window's TitleFlag is 0): no OK
// button, two further notice lines and a timer that closes it after 3
// seconds. Any other time it is the about box with an OK button. Every way of
// closing it unloads it.
#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace platform {
class PictureBox;
}

namespace mainwindow {

struct WindowContext;
using platform::PictureBox;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // splash: loaded as the start-up splash.
    AboutBox(WindowContext& main, bool splash);

    bool IsSplash() const { return splash_; }

    PictureBox* IconPic = nullptr;
    PictureBox* Title = nullptr;
    std::array<QLabel*, 6> AboutLabel{};
    QPushButton* CmdOK = nullptr;
    QTimer* TitleTimer = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void SetAboutFonts(WindowContext& main);
    void DrawLogotype();
    void DrawIcon();

    bool splash_ = false;
    QFrame* border_ = nullptr;  // the fixed dialog border, over the controls
};

// The notice lines of the about box.
inline constexpr char kAboutProductLine[] = "QL518300C Trace Viewer";
inline constexpr char kAboutNotice1[] = "OTDR trace viewer and analyser";
inline constexpr char kAboutNotice2[] = "Copyright (C) 2026 the QL518300C authors";
inline constexpr char kAboutNotice3[] = "Reads and writes .sor and .dat trace files";
inline constexpr char kAboutNotice4[] = "Starting...";

}  // namespace mainwindow
