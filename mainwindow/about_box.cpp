/*
 * Builds the about box in code and draws its icon and logotype with a painter. The constructor
 * lays out the controls in design units, has the form scaled, and only then sets fonts, position
 * and pictures, because these depend on the final sizes. Its last step picks the mode: the splash
 * closes itself by timer, the about box waits for its button. Either one also closes when another
 * window of the application becomes active, and the object then deletes itself, so callers must
 * not keep a pointer to it.
 */
#include "mainwindow/about_box.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "model/workspace.h"
#include "ui/window_look.h"
#include "ui/form_design.h"
#include "mainwindow/help_window.h"
#include "mainwindow/window_context.h"
#include "platform/widgets/picture_box.h"
#include "platform/strings.h"

namespace mainwindow {

using ui::design::ArrayName;
using ui::design::Make;

namespace {

constexpr int kDesignWidth = 4215;   // twips
constexpr int kDesignHeight = 2535;  // twips
// The logotype's design width of 3360 twips at 15 twips per pixel; DrawLogotype scales its bar
// spacing against it.
constexpr int kTitleDesignWidthPx = 224;

}  // namespace

AboutBox::AboutBox(WindowContext& main, bool splash)
    : QDialog(&main.Window, Qt::Dialog | Qt::FramelessWindowHint), splash_(splash) {
    setObjectName(QStringLiteral("AboutBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window's background is the system's window (text area) colour.
    setAutoFillBackground(true);
    // Starts from the application's palette, so the text colours still match the system and only
    // the background role changes.
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    resize(ui::design::Px(kDesignWidth), ui::design::Px(kDesignHeight));

    IconPic = Make<PictureBox>(this, QStringLiteral("IconPic"), 120, 120, 480, 480);
    Title = Make<PictureBox>(this, QStringLiteral("Title"), 720, 0, 3360, 900);
    IconPic->SetOwnImageAtScreenPixels(true);
    Title->SetOwnImageAtScreenPixels(true);
    // The last two lines, at 1980 and 2220, lie in the same strip as the OK button, which covers
    // 2040 to 2415. Each mode therefore hides one or the other.
    const int tops[] = {960, 1200, 1440, 1680, 1980, 2220};
    for (int i = 0; i < 6; ++i) {
        // One pixel in from each side: the scaled form may lose a pixel.
        const int left = i == 5 ? 60 : 15;
        AboutLabel[i] = ui::design::Label(this, ArrayName("AboutLabel", i), left, tops[i], kDesignWidth - 2 * left, 255,
                                          QString(), Qt::AlignHCenter);
    }
    AboutLabel[4]->setText(QString::fromLatin1(kAboutNotice3));
    AboutLabel[5]->setText(QString::fromLatin1(kAboutNotice4));
    CmdOK = Make<QPushButton>(this, QStringLiteral("CmdOK"), 1800, 2040, 735, 375);
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::close);
    TitleTimer = new QTimer(this);
    TitleTimer->setObjectName(QStringLiteral("TitleTimer"));
    connect(TitleTimer, &QTimer::timeout, this, &QDialog::close);

    // Load.
    const int LangOffset = main.Ws.LangOffset;
    CmdOK->setText(platform::LoadResString(LangOffset + 2001));
    main.Look.SetFormSize(*this, false);
    border_ = new QFrame(this);
    border_->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    // The frame covers the whole box and, as the last child created, lies above the other
    // controls. Without this attribute it would take the clicks meant for the OK button.
    border_->setAttribute(Qt::WA_TransparentForMouseEvents);
    border_->setGeometry(rect());
    SetAboutFonts(main);
    // Centres the box on the main window, frames included: a main window at x 100 and 1000 wide
    // puts a box 280 wide at 100 + 720 / 2 = 460.
    const QRect m = main.Window.frameGeometry();
    const QSize own = frameGeometry().size();
    move(m.x() + (m.width() - own.width()) / 2, m.y() + (m.height() - own.height()) / 2);
    AboutLabel[0]->setText(QString::fromLatin1(kAboutProductLine));
    AboutLabel[1]->setText(main.Flags.BuildDate);
    AboutLabel[2]->setText(QString::fromLatin1(kAboutNotice1));
    AboutLabel[3]->setText(QString::fromLatin1(kAboutNotice2));
    DrawIcon();
    DrawLogotype();
    if (!splash_) {
        SetHelpContextID(this, 210);
        AboutLabel[4]->hide();
        AboutLabel[5]->hide();
    } else {
        SetHelpContextID(this, 0);
        CmdOK->hide();
        // The timer is a child of the box, so it goes away with it when the user closes the splash
        // before the 3 seconds are over.
        TitleTimer->setInterval(3000);
        TitleTimer->start();
    }
}

// Gives the child widgets the dialog font's size but lets them keep their own face, except that
// labels become bold sans. It must run after all controls exist, since it walks the child list.
void AboutBox::SetAboutFonts(WindowContext& main) {
    const QFont& dlg = main.Look.DlgFont;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // The child list also holds objects that are not widgets, such as the timer.
        if (!w) continue;
        QFont f = w->font();
        if (qobject_cast<QLabel*>(w)) {
            f = QFont(QString::fromLatin1(platform::kFaceSans));
            f.setBold(true);
        }
        f.setPointSizeF(dlg.pointSizeF());
        w->setFont(f);
    }
    // Replaces what the loop gave the button: it takes the dialog font whole, face and weight
    // included.
    CmdOK->setFont(dlg);
}

void AboutBox::DrawIcon() {
    QImage& img = IconPic->OwnImage();
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Logical size, not raw pixels, so the drawing keeps its proportions on a scaled screen. The
    // one-pixel inset keeps the outline inside the image.
    const QRectF r = QRectF(QPointF(0, 0), img.deviceIndependentSize()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x20, 0x30, 0x60));
    p.drawRoundedRect(r, 4, 4);
    // A backscatter trace with one reflection.
    const QPointF a(r.left() + r.width() * 0.12, r.top() + r.height() * 0.3);
    // The points are fractions of the inset square. For a 32 pixel icon the trace runs (4.6, 10),
    // (17.5, 17.5), up to the peak (19, 7), back to (20.5, 19) and down to (28, 25).
    const QPointF b(r.left() + r.width() * 0.55, r.top() + r.height() * 0.55);
    const QPointF peak(b.x() + r.width() * 0.05, r.top() + r.height() * 0.2);
    const QPointF c(b.x() + r.width() * 0.1, b.y() + r.height() * 0.05);
    const QPointF d(r.right() - r.width() * 0.1, r.bottom() - r.height() * 0.2);
    p.setPen(QPen(QColor(0x00, 0xFF, 0x00), 2));
    p.drawPolyline(QPolygonF({a, b, peak, c, d}));
    IconPic->update();
}

// The logotype: 131 grey lines, a falling backscatter curve drawn as bars
// with a reflection and the fibre end, over a floor line, and the trace
// itself in green, centred in the picture. The bars spread out when the
// picture is wider than designed.
void AboutBox::DrawLogotype() {
    QImage& img = Title->OwnImage();
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor grey(0xC0, 0xC0, 0xC0);
    const QColor green(0x00, 0xFF, 0x00);
    const QSize size = img.deviceIndependentSize().toSize();
    const int w = size.width(), h = size.height();
    constexpr int kBars = 130;
    // The spacing never falls below 1.5 pixels. At the design width of 224 the bars span 193.5
    // pixels and start at 15.25; at 448 the step is 3, the span 387 and the start 30.5.
    const double step = 1.5 * std::max(1.0, static_cast<double>(w) / kTitleDesignWidthPx);
    const double span = step * (kBars - 1);
    const double x0 = (w - span) / 2.0;
    const double floor = h * 0.85, top = h * 0.15;
    // Height of the curve at bar i; y grows downwards, so a smaller value is a taller bar. With
    // 130 bars the connector is bar 52, the end reflection bar 104, and bars 105 to 129 stay just
    // above the floor. These cases replace the slope value computed first.
    auto level = [&](int i) {
        const double t = static_cast<double>(i) / (kBars - 1);
        double y = top + (floor - top) * (0.15 + 0.55 * t);       // the fibre's slope
        if (i == kBars * 2 / 5) y = top;                          // a connector
        if (i > kBars * 4 / 5) y = floor - (floor - top) * 0.05;  // past the fibre end
        if (i == kBars * 4 / 5) y = top + (floor - top) * 0.05;   // the end reflection
        return y;
    };
    p.setPen(QPen(grey, 1));
    QPolygonF trace;
    for (int i = 0; i < kBars; ++i) {
        const double x = x0 + step * i;
        p.drawLine(QLineF(x, floor, x, level(i)));
        trace << QPointF(x, level(i));
    }
    p.drawLine(QLineF(x0, floor, x0 + span, floor));
    p.setPen(QPen(green, 1));
    p.drawPolyline(trace);
    Title->update();
}

void AboutBox::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The border is created late in the constructor and is null until then. It has no layout, so
    // it must follow each resize here.
    if (border_) border_->setGeometry(rect());
}

// Every way of closing the box unloads it.
void AboutBox::done(int r) {
    QDialog::done(r);
    // Deletion waits for the event loop, so the handler that closed the box can still return
    // through a living object.
    if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

void AboutBox::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Another window of the application became active: the box unloads.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // There is no active window when the user switches to another application; the box then
        // stays open.
        QWidget* active = QApplication::activeWindow();
        if (active && active != this) close();
    }
}

}  // namespace mainwindow
