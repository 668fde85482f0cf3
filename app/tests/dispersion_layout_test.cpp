// The dispersion views of the assembled program in each language: no control
// covers another one the user needs to see, and the result table's captions
// show their whole text beside their boxes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "app/running_program.h"
#include "dispersion/result_table.h"
#include "platform/strings.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"
#include "ui/label_fit.h"
#include "ui/modal_dialog.h"

namespace {

// A window's control in the main window's coordinates.
QRect OnForm(const QWidget& form, const QWidget* w) { return QRect(w->mapTo(&form, QPoint(0, 0)), w->size()); }

class DispersionLayoutTest : public ::testing::TestWithParam<const char*>, public app::RunningProgram {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(WriteSettings(QByteArray("Language=") + GetParam() + "\n"));
        Start();
        const QString path = QString::fromStdString((testsupport::SamplesDir() / "ql__dispersion.cdm").string());
        ASSERT_EQ(form->Opening().FileOpen(path, 0), 0);
        ASSERT_EQ(ws->SelState.DispMode[1], 1);
    }
    QWidget* Control(const char* name) { return form->findChild<QWidget*>(QString::fromLatin1(name)); }
};

TEST_P(DispersionLayoutTest, TheGraphCommandsLeaveTheMarkerFrameFreeInBothViews) {
    // Each command against the controls shown beside it.
    auto check = [&](const char* view, std::initializer_list<const char*> others) {
        for (int i = 0; i < 3; ++i) {
            QWidget* cmd = form->findChild<QWidget*>(QStringLiteral("CmdCD(%1)").arg(i));
            ASSERT_TRUE(cmd && cmd->isVisible()) << view << i;
            for (const char* name : others) {
                QWidget* other = Control(name);
                ASSERT_TRUE(other && other->isVisible()) << view << " " << name;
                EXPECT_FALSE(OnForm(*form, cmd).intersects(OnForm(*form, other)))
                    << view << ": CmdCD(" << i << ") and " << name;
            }
        }
    };
    check("fibre-end view", {"FrmMarker", "FrmFiberEnd"});
    qobject_cast<QPushButton*>(Control("CmdCD(0)"))->click();
    ASSERT_EQ(ws->SelState.DispMode[1], 2);
    check("graph view", {"CmdBackToOTDR", "FrmCDResult"});
}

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
    form->Menus().RunMenuRoutine(QStringLiteral("Menu_ResultTable"));
    EXPECT_TRUE(seen);
}

// The sample set opened again after the delay graph was switched to THz:
// the graph comes back in nm with its nm captions, and its units carry the
// language's middle dot.
TEST_P(DispersionLayoutTest, OpeningAgainAfterThzShowsTheNmCaptions) {
    auto label = [&](const char* name) { return qobject_cast<QLabel*>(Control(name))->text(); };
    qobject_cast<QPushButton*>(Control("CmdCD(0)"))->click();
    qobject_cast<QRadioButton*>(Control("OptCDUnit(1)"))->click();
    ASSERT_TRUE(label("LblCDGraphCaptionH").endsWith(QStringLiteral("[THz]")));

    const QString path = QString::fromStdString((testsupport::SamplesDir() / "ql__dispersion.cdm").string());
    ASSERT_EQ(form->Opening().FileOpen(path, 0), 0);
    qobject_cast<QPushButton*>(Control("CmdCD(1)"))->click();
    ASSERT_EQ(ws->SelState.DispMode[1], 3);
    EXPECT_EQ(label("LblCDWavelentghTitle"), platform::LoadResString(ws->LangOffset + 4455));
    EXPECT_EQ(label("LblCDGraphCaptionH"), label("LblCDWavelentghTitle") + QStringLiteral("[nm]"));
    EXPECT_TRUE(label("LblCDWavelength").endsWith(QStringLiteral(" nm")));
    const QChar dot = QLatin1String(GetParam()) == QLatin1String("JA") ? QChar(0xFF65) : QChar(0x00B7);
    EXPECT_EQ(label("LblCDGraphUnit"), QStringLiteral("[ps/(nm") + dot + QStringLiteral("km)]"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DispersionLayoutTest, ::testing::Values("EN", "JA"));

// The fibre-end view's file name line, then the graph view's cursor value
// and back button at each window size in each language: the name clear of
// its title, the value whole in its box, the back caption whole in the graph
// commands' font.
class DispersionGraphSizesTest : public ::testing::TestWithParam<std::tuple<int, const char*>>,
                                 public app::RunningProgram {
protected:
    // The program started at the parameter's size and language, with the
    // dispersion sample open.
    void StartWithTheSample() {
        testing_qt::EnsureApplication();
        const auto [size, lang] = GetParam();
        ASSERT_TRUE(WriteSettings(QByteArray("Language=") + lang + "\nWindowSize=" + QByteArray::number(size) + "\n"));
        Start();
        const QString path = QString::fromStdString((testsupport::SamplesDir() / "ql__dispersion.cdm").string());
        ASSERT_EQ(form->Opening().FileOpen(path, 0), 0);
    }
};

TEST_P(DispersionGraphSizesTest, FileNameCursorValueAndBackCaptionStandWhole) {
    StartWithTheSample();
    if (HasFatalFailure()) return;
    // The fibre-end view's file name stands a blank clear of its title.
    auto* title = form->findChild<QLabel*>(QStringLiteral("LblCDfilename"));
    auto* name = form->findChild<QLabel*>(QStringLiteral("LblWdmFileName"));
    ASSERT_TRUE(title && name && title->isVisible());
    EXPECT_GE(
        OnForm(*form, name).left(),
        OnForm(*form, title).left() + QFontMetrics(title->font()).horizontalAdvance(title->text() + QLatin1Char(' ')));

    auto* command = form->findChild<QPushButton*>(QStringLiteral("CmdCD(0)"));
    ASSERT_NE(command, nullptr);
    command->click();
    ASSERT_EQ(ws->SelState.DispMode[1], 2);

    for (const char* unit : {"OptCDUnit(1)", "OptCDUnit(0)"}) {
        auto* value = form->findChild<QLabel*>(QStringLiteral("lvlCDwavemarker"));
        ASSERT_TRUE(value && value->isVisible());
        EXPECT_LE(ui::NeededWidth(*value), value->contentsRect().width()) << qPrintable(value->text());
        qobject_cast<QRadioButton*>(form->findChild<QWidget*>(QLatin1String(unit)))->click();
    }
    for (QLabel* label : form->findChild<QWidget*>(QStringLiteral("FrmCDResult"))->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            EXPECT_LE(ui::NeededWidth(*label), label->contentsRect().width())
                << qPrintable(label->objectName()) << " \"" << qPrintable(label->text()) << "\"";
        }
    }
    auto* back = form->findChild<QPushButton*>(QStringLiteral("CmdBackToOTDR"));
    ASSERT_TRUE(back && back->isVisible());
    EXPECT_EQ(QFontInfo(back->font()).pixelSize(), QFontInfo(command->font()).pixelSize());
    EXPECT_LE(QFontMetrics(back->font()).horizontalAdvance(back->text()), back->width() - 8);
    Stop();
}

// The approximation formula box shows each formula whole in its text field,
// and stands clear of the controls shown beside it.
TEST_P(DispersionGraphSizesTest, TheFormulaBoxShowsEachFormulaWhole) {
    StartWithTheSample();
    if (HasFatalFailure()) return;
    qobject_cast<QPushButton*>(form->findChild<QWidget*>(QStringLiteral("CmdCD(0)")))->click();
    ASSERT_EQ(ws->SelState.DispMode[1], 2);

    auto* box = form->findChild<QComboBox*>(QStringLiteral("CboAproxFormula"));
    ASSERT_TRUE(box && box->isVisible());
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    ASSERT_EQ(box->count(), 3);
    for (int i = 0; i < box->count(); ++i)
        EXPECT_LE(ui::CaptionLineWidth(*box, box->itemText(i)) + 2, field.width()) << qPrintable(box->itemText(i));
    // Whole on the window, and over no other control shown.
    EXPECT_TRUE(QRect(QPoint(0, 0), form->size()).contains(OnForm(*form, box)));
    for (QWidget* other : form->findChildren<QWidget*>()) {
        if (other == box || !other->isVisible() || other->isAncestorOf(box) || box->isAncestorOf(other)) continue;
        if (other->isWindow() || other->children().isEmpty() == false) continue;
        EXPECT_FALSE(OnForm(*form, box).intersects(OnForm(*form, other))) << qPrintable(other->objectName());
    }
    Stop();
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, DispersionGraphSizesTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values("EN", "JA")));

}  // namespace
