// The title, header, block information and sampling information commands
// over the real dialogs on a public trace: the dialogs are answered by
// script as a user would, then the command shows what changed; edited texts
// survive saving as ".sor" and opening again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/block_info_window.h"
#include "dialogs/sampling_info_window.h"
#include "dialogs/modal_dialogs.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "mainwindow/main_form.h"
#include "mainwindow/parameter_panel.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"

namespace {

class HeaderCommandsTest : public testing_mainwindow::MainFormFixture {
protected:
    void Started() override {
        real = testing_mainwindow::MakeAnalysisDialogs(*form, noFibers);
        links->OnGenPara = [this] { return real->GenPara(); };
        links->OnTitleDlg = [this] { return real->TitleDlg(); };
        links->OnGenInfo = [this] { return real->GenInfo(); };
        links->OnInfoDlg = [this] { return real->InfoDlg(); };
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(data));
        const QString sample = testing_mainwindow::SamplePath("JamesHarrison__example1-noyes-ofl280.sor");
        ASSERT_EQ(form->FileOpen(QDir(sample).canonicalPath(), 0), 0);
        form->WaveDisplay();
    }
    // Answers the next dialog: `user` gets it, then its OK button is pressed.
    void Answer(const std::function<void(QDialog&)>& user) {
        script.reset();
        script = std::make_unique<dialogs::ModalDialogScript>([user](QDialog& d) {
            user(d);
            QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("CmdOk"));
            if (!ok) ok = d.findChild<QPushButton*>(QStringLiteral("CmdOK"));
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
    }
    static QLineEdit* Box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QString::fromLatin1(name)); }

    std::shared_ptr<dialogs::AnalysisDialogs> real;
    std::unique_ptr<dialogs::ModalDialogScript> script;
    platform::MsgBoxScript boxes;
    QString data;
};

TEST_F(HeaderCommandsTest, TitleAndOperatorSurviveSavingAndOpeningAgain) {
    Answer([](QDialog& d) { Box(d, "TitleText")->setText(QStringLiteral("R&D span 7")); });
    form->DialogCmds().Menu_Title();
    EXPECT_EQ(form->Parts().Parameters->TitleLabel->text(), QStringLiteral("R&D span 7"));
    // The file's data flag "NC" is none of the four: the dialog says so and
    // OK stores "CC".
    Answer([](QDialog& d) { Box(d, "Param(0)")->setText(QStringLiteral("Ada Lovelace")); });
    form->DialogCmds().Menu_Header();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Error: Invalid Value.\rGeneral.Gdatflg...NC"));

    // Saved as ".sor" with the program's state, which keeps the title.
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        auto& s = dynamic_cast<tracedialogs::SaveFileDialog&>(d);
        s.CboType->setCurrentIndex(tracedialogs::SaveTypeSorState);
        s.Folder->setText(data);
        s.FileName[0]->setText(QStringLiteral("edited.sor"));
        s.CmdOK->click();
        return s.result();
    });
    form->Saving().Menu_Saveas();
    tracedialogs::SetDialogRunner({});
    ASSERT_TRUE(QFile::exists(data + QStringLiteral("edited.sor")));

    ASSERT_EQ(form->FileOpen(data + QStringLiteral("edited.sor"), 1), 0);
    const model::TraceRecord& back = ws.WaveRec(1);
    EXPECT_EQ(model::ByteToStr(back.Title, 33), QStringLiteral("R&D span 7"));
    EXPECT_EQ(model::ByteToStr(back.Operator, 60), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(QByteArray(back.DataFlag, 2), QByteArray("CC"));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

// The file's values: 30 ns pulses, 2704 averages over 30 s at 1550 nm,
// taken 30 September 2019 09:27.
TEST_F(HeaderCommandsTest, InformationWindowsShowTheFilesValues) {
    form->Parts().Settings.DateFormat = 0;
    script.reset();
    script = std::make_unique<dialogs::ModalDialogScript>([](QDialog& d) {
        auto& g = dynamic_cast<dialogs::GenInfo&>(d);
        g.infoTab->setCurrentIndex(2);
        EXPECT_EQ(g.info[0]->text(), QStringLiteral("30-Sep-2019"));
        EXPECT_EQ(g.info[1]->text(), QStringLiteral(" 09:27"));
        EXPECT_EQ(g.info[3]->text(), QStringLiteral("1550.000 nm"));
        EXPECT_EQ(g.info[5]->text(), QStringLiteral("1"));
        EXPECT_EQ(g.info[6]->text(), QStringLiteral("30ns"));
        // 10,000 points take 100000 x 100 ps: 0.2043 m a point.
        EXPECT_EQ(g.info[7]->text(), QStringLiteral("0.00020km"));
        EXPECT_EQ(g.info[8]->text(), QStringLiteral("30000"));
        g.infoTab->setCurrentIndex(3);
        EXPECT_EQ(g.info[0]->text(), QStringLiteral("1.467500"));
        EXPECT_EQ(g.info[2]->text(), QStringLiteral("2704"));
        g.CmdOK->click();
    });
    form->DialogCmds().Menu_BlockInfo();

    script.reset();
    script = std::make_unique<dialogs::ModalDialogScript>([](QDialog& d) {
        auto& s = dynamic_cast<dialogs::InfoDlg&>(d);
        EXPECT_EQ(s.InfoLabel[1]->text().left(6), QStringLiteral("1550nm"));
        EXPECT_EQ(s.InfoLabel[3]->text(), QStringLiteral("30ns"));
        EXPECT_EQ(s.InfoLabel[8]->text(), QStringLiteral("2704 times"));
        EXPECT_EQ(s.InfoLabel[9]->text(), QStringLiteral("30 seconds"));
        EXPECT_EQ(s.InfoLabel[11]->text(), QStringLiteral("30-Sep-2019 09:27"));
        s.CmdOk->click();
    });
    form->DialogCmds().Menu_SamplingInfo();
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
