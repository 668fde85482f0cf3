// The program's windows carry its menu icon, and the icon draws what the
// About box draws.
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/main_entry.h"
#include "app/tests/program_fixture.h"
#include "mainwindow/about_box.h"
#include "platform/widgets/picture_box.h"

namespace {

using testing_app::ProgramTest;

// Compares the application icon with the picture the About box paints, after checking that the
// main window shares that icon. The box is modal, so a queued call grabs its image and closes it
// before the pixels are compared.
TEST_F(ProgramTest, TheWindowsShowTheIconTheAboutBoxDraws) {
    mainwindow::PrepareApplication(*qApp);
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(form->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.ql518300c.QL518300C"));

    QImage drawn;
    // Runs inside the box's event loop. A failed ASSERT leaves only this lambda, so drawn stays
    // null and is checked again afterwards.
    QTimer::singleShot(0, [&] {
        auto* box = form->findChild<mainwindow::AboutBox*>();
        ASSERT_NE(box, nullptr);
        drawn = box->IconPic->OwnImage().convertToFormat(QImage::Format_ARGB32);
        box->close();
    });
    form->ShowAboutBox();
    ASSERT_FALSE(drawn.isNull());
    const QImage icon =
        QApplication::windowIcon().pixmap(drawn.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), drawn.size());
    // Alike but for the smoothing of edges.
    int differing = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            // A difference of 30 in each of the four channels sums to 120 and counts; 20 in each
            // sums to 80 and does not.
            const QColor a = icon.pixelColor(x, y), b = drawn.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) +
                    std::abs(a.alpha() - b.alpha()) >
                96)
                ++differing;
        }
    EXPECT_LT(differing, icon.width() * icon.height() / 50) << differing << " pixels differ";
}

}  // namespace
