/*
 * Runs MsgBox along two paths: while a MsgBoxScript is alive, calls are answered from its queue
 * and recorded, and without one a real modal box opens. Tests of the real box queue a zero-delay
 * timer before the call, because MsgBox blocks until the box is answered and only code run from
 * the box's own event loop can reach it. What the timer's lambda sees is copied to locals and
 * checked after MsgBox returns. The fixture sets the application's display name, which is the
 * title expected where a call gives none.
 */
#include "platform/widgets/msg_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include "testsupport/qt_app.h"

using namespace platform;

class MsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        QApplication::setApplicationDisplayName(QStringLiteral("Trace Viewer"));
    }
};

TEST_F(MsgBoxTest, ScriptAnswersInOrderAndRecordsWhatWasShown) {
    MsgBoxScript script;
    // Two answers for three calls, so the third call finds the queue empty.
    script.Answer(MsgRetry).Answer(MsgCancel);
    EXPECT_EQ(MsgBox(QStringLiteral("first"), MsgButtons::RetryCancel, MsgIcon::Warning), MsgRetry);
    EXPECT_EQ(MsgBox(QStringLiteral("second"), MsgButtons::RetryCancel, MsgIcon::Warning, QStringLiteral("T")),
              MsgCancel);
    // Queue empty: the first button, counted as unanswered.
    EXPECT_EQ(MsgBox(QStringLiteral("third"), MsgButtons::YesNo, MsgIcon::Question), MsgYes);

    ASSERT_EQ(script.Shown().size(), 3u);
    EXPECT_EQ(script.Shown()[0].Text, QStringLiteral("first"));
    EXPECT_EQ(script.Shown()[0].Icon, MsgIcon::Warning);
    EXPECT_EQ(script.Shown()[0].Title, QStringLiteral("Trace Viewer"));  // empty title: the application's
    EXPECT_EQ(script.Shown()[1].Title, QStringLiteral("T"));
    EXPECT_EQ(script.Shown()[2].Buttons, MsgButtons::YesNo);
    EXPECT_EQ(script.Unanswered(), 1);
}

TEST_F(MsgBoxTest, InnerScriptHidesOuterUntilItEnds) {
    MsgBoxScript outer;
    outer.Answer(MsgNo);
    {
        MsgBoxScript inner;
        inner.Answer(MsgOK);
        EXPECT_EQ(MsgBox(QStringLiteral("x"), MsgButtons::OKCancel), MsgOK);
        EXPECT_TRUE(outer.Shown().empty());
    }
    // MsgNo can only come from the outer script's queue: with an empty queue, YesNo would answer
    // with its first button, MsgYes.
    EXPECT_EQ(MsgBox(QStringLiteral("y"), MsgButtons::YesNo), MsgNo);
}

// The real box: the button pressed maps to the result codes, the icon and
// title reach the box and CR LF line breaks are shown as line breaks.
TEST_F(MsgBoxTest, RealBoxMapsButtonsToResultCodes) {
    struct Case {
        MsgButtons buttons;
        QMessageBox::StandardButton press;
        int expected;
    };
    const Case cases[] = {
        {MsgButtons::OK, QMessageBox::Ok, MsgOK},
        {MsgButtons::OKCancel, QMessageBox::Cancel, MsgCancel},
        {MsgButtons::AbortRetryIgnore, QMessageBox::Abort, MsgAbort},
        {MsgButtons::AbortRetryIgnore, QMessageBox::Ignore, MsgIgnore},
        {MsgButtons::YesNoCancel, QMessageBox::No, MsgNo},
        {MsgButtons::YesNo, QMessageBox::Yes, MsgYes},
        {MsgButtons::RetryCancel, QMessageBox::Retry, MsgRetry},
    };
    for (const Case& c : cases) {
        QString seenText, seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // Fires inside MsgBox's event loop, while the locals captured by reference still exist;
        // the click at its end closes the box and lets MsgBox return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            box->button(c.press)->click();
        });
        // Each CR LF pair must become one break, not two, and a lone CR counts as a break too: two
        // pairs and one CR give three line feeds.
        EXPECT_EQ(MsgBox(QStringLiteral("a\r\n\r\nb\rc"), c.buttons, MsgIcon::Error), c.expected);
        EXPECT_EQ(seenText, QStringLiteral("a\n\nb\nc"));
        EXPECT_EQ(seenTitle, QStringLiteral("Trace Viewer"));
        EXPECT_EQ(seenIcon, QMessageBox::Critical);
    }
}

// A box without an owner, with the main window at the screen's top-left
// corner and elsewhere: centred on the main window, and wide enough for its
// whole title.
TEST_F(MsgBoxTest, BoxWithoutOwnerIsCentredOnTheMainWindowAndHoldsItsTitle) {
    QMainWindow main;
    main.resize(300, 250);
    main.show();
    const QString title = QStringLiteral("QL518300C Trace Viewer");
    for (const QPoint at : {QPoint(0, 0), QPoint(480, 330)}) {
        main.move(at);
        // No window active (as on a display without a window manager).
        QApplication::setActiveWindow(nullptr);
        QRect shown;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            shown = box->frameGeometry();
            // Qt takes the only button of a message box as its escape button, so close() is
            // accepted and ends the loop.
            box->close();
        });
        MsgBox(QStringLiteral("Printer error."), MsgButtons::OK, MsgIcon::Warning, title);
        // Asks only that the box's centre lies within the main window's frame, so small
        // differences from frame sizes do not matter.
        EXPECT_TRUE(main.frameGeometry().contains(shown.center())) << at.x() << " " << shown.x() << "," << shown.y();
        EXPECT_GE(shown.width(), MsgBoxTitleWidth(title));
        EXPECT_GT(MsgBoxTitleWidth(title), QFontMetrics(QApplication::font()).horizontalAdvance(title));
    }
}
