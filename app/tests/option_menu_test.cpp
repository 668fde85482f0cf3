// The options dialog in the assembled program: chosen from the Option menu,
// its OK changes the settings the shut-down writes and the event table's
// T.Loss column at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "app/tests/program_fixture.h"
#include "batch/option_dlg.h"
#include "model/text_fields.h"
#include "platform/widgets/flex_grid.h"
#include "ui/modal_dialog.h"

namespace {

class OptionMenuTest : public testing_app::ProgramTest {
protected:
    // Chooses Option from the menu; `user` answers the dialog.
    void ChooseOption(const std::function<void(batch::OptionDlg&)>& user) {
        bool ran = false;
        ui::ModalDialogScript script([&](QDialog& d) {
            auto* o = qobject_cast<batch::OptionDlg*>(&d);
            ASSERT_NE(o, nullptr);
            ran = true;
            user(*o);
        });
        ASSERT_TRUE(form->Menus().Items().MenuTopItem[6]->isEnabled());
        form->Menus().Items().MenuTopItem[6]->trigger();
        EXPECT_TRUE(ran);
    }
};

TEST_F(OptionMenuTest, OkChangesTheSettingsTheShutDownWrites) {
    OpenSample();
    platform::FlexGrid& table = *form->Context().Trace->EventGrids().EventTbl;
    const QString firstTLoss = table.TextMatrix(2, 6);
    ChooseOption([](batch::OptionDlg& d) {
        d.OptionTab->setCurrentIndex(4);
        d.Optst[1]->click();
        d.Check1[1]->click();
        d.OptTLossName->setText(QStringLiteral("Sum(dB)"));
        d.OptionTab->setCurrentIndex(5);
        d.OptClick[1]->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(settings->IniData.TLossStart, 1);
    EXPECT_EQ(settings->IniData.TLossConnection, 2);
    EXPECT_EQ(settings->IniData.ShortCutAction, 0);
    EXPECT_EQ(table.TextMatrix(0, 6), QStringLiteral("Sum(dB)"));
    EXPECT_NE(table.TextMatrix(2, 6), firstTLoss);

    form->Unload();  // the shut-down writes the settings file
    Stop();
    Start();
    EXPECT_EQ(settings->IniData.TLossStart, 1);
    EXPECT_EQ(settings->IniData.TLossConnection, 2);
    EXPECT_EQ(model::ByteToStr(settings->IniData.TLossName), QStringLiteral("Sum(dB)"));
    EXPECT_EQ(settings->IniData.ShortCutAction, 0);
}

}  // namespace
