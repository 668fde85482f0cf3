/*
 * Checks the text-output dialog by itself, with no workspace attached and no button pressed. One
 * test builds it with either batch choice and reads back the captions, the other checks font,
 * size, centring and what an unload does. The fixture sets the look and the owner's geometry
 * first, since the expected sizes and positions follow from them.
 */
#include "print/text_clip.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

class TextClipTest : public ::testing::Test {
protected:
    // Stands before the widget members because members are initialised in declaration order, and a
    // QWidget can't be constructed without an application.
    const bool app = (testing_qt::EnsureApplication(), true);
    ui::WindowLook look;
    QWidget owner;
    TextClipTest() {
        look.SetCommonFont(20000, 1);
        look.SetSizeMode(1);
        owner.setGeometry(100, 100, 900, 700);
    }
};

TEST_F(TextClipTest, CaptionsByTheBatchChoiceAtEveryLoad) {
    const struct {
        bool batch;
        const char* title;
        const char* ok;
    } cases[] = {{true, "Batch Output", "Output"}, {false, "Save as Text", "OK"}, {true, "Batch Output", "Output"}};
    for (const auto& c : cases) {
        print::TextClip form(20000, c.batch, look, &owner);
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(form.CmdOk->text(), QString::fromLatin1(c.ok));
        EXPECT_EQ(form.CmdCancel->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(form.ChkHead->text(), QStringLiteral("Header"));
        EXPECT_EQ(form.ChkData->text(), QStringLiteral("Event Data"));
        EXPECT_EQ(form.ChkWave->text(), QStringLiteral("Waveform"));
    }
}

TEST_F(TextClipTest, LoadSizesFontsAndCentresUnloadHidesAndDisables) {
    print::TextClip form(20000, false, look, &owner);
    EXPECT_FALSE(form.isEnabled());
    EXPECT_EQ(form.ChkWave->font(), look.DlgFont);
    EXPECT_EQ(form.CmdOk->font(), look.DlgFont);
    // 2655 twips at 15 to the pixel are 177, and 177 times 1.25 is 221.25, so the width must be
    // 221.
    EXPECT_EQ(form.width(), qRound(2655 / 15.0 * 1.25));  // scaled by the Medium size
    const QRect o = owner.frameGeometry();
    EXPECT_EQ(form.x(), o.left() + (o.width() - form.width()) / 2);
    EXPECT_EQ(form.y(), o.top() + (o.height() - form.height()) / 2);
    form.setEnabled(true);
    form.show();
    form.Form_Unload();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isEnabled());
}

}  // namespace
