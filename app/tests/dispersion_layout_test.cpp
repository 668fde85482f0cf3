// The dispersion views of the assembled program in each language: the result
// table's captions show their whole text beside their boxes.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/running_program.h"
#include "dispersion/result_table.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"
#include "ui/label_fit.h"
#include "ui/modal_dialog.h"

namespace {

class DispersionLayoutTest : public ::testing::TestWithParam<const char*>, public app::RunningProgram {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(WriteSettings(QByteArray("Language=") + GetParam() + "\n"));
        Start();
        const QString path = QString::fromStdString((testsupport::SamplesDir() / "ql__dispersion.cdm").string());
        ASSERT_EQ(form->FileOpen(path, 0), 0);
        ASSERT_EQ(ws->SelState.DispMode[1], 1);
    }
    QWidget* Control(const char* name) { return form->findChild<QWidget*>(QString::fromLatin1(name)); }
};

TEST_P(DispersionLayoutTest, TheUserGridCaptionsShowTheirWholeTextBesideTheirBoxes) {
    qobject_cast<QPushButton*>(Control("CmdCD(0)"))->click();
    bool seen = false;
    ui::ModalDialogScript inspect{[&](QDialog& d) {
        seen = true;
        for (const char* row : {"Interval", "Start", "End"}) {
            auto* label = d.findChild<QLabel*>(QStringLiteral("LblFreq%1").arg(QLatin1String(row)));
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("TxtFreq%1").arg(QLatin1String(row)));
            ASSERT_TRUE(label && box) << row;
            EXPECT_FALSE(label->geometry().intersects(box->geometry())) << row;
            EXPECT_LE(ui::NeededWidth(*label), label->width()) << row << " \"" << qPrintable(label->text()) << "\"";
        }
        d.done(QDialog::Accepted);
    }};
    form->RunMenuRoutine(QStringLiteral("Menu_ResultTable"));
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Languages, DispersionLayoutTest, ::testing::Values("EN", "JA"));

}  // namespace
