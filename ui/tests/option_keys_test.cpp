#include "ui/option_keys.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <memory>

#include "testsupport/input_events.h"
#include "testsupport/qt_app.h"

namespace {

// Three options placed by `at(i)` in a shown, active window; with `grouped`
// in a button group, else auto-exclusive siblings.
struct Options {
    template <typename At>
    Options(At at, bool grouped) {
        for (int i = 0; i < 3; ++i) {
            Option[i] = new QRadioButton(QStringLiteral("Option %1").arg(i), &Window);
            Option[i]->setGeometry(at(i));
            if (grouped) Group.addButton(Option[i]);
        }
        Option[0]->setChecked(true);
        Window.resize(400, 200);
        Window.show();
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        Option[0]->setFocus(Qt::TabFocusReason);
    }
    int Current() const {
        for (int i = 0; i < 3; ++i)
            if (Option[i]->isChecked() && Option[i]->hasFocus()) return i;
        return -1;
    }
    QWidget Window;
    QButtonGroup Group;
    std::array<QRadioButton*, 3> Option{};
};

class OptionKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_qt::EnsureApplication();
        ui::InstallOptionArrowKeys(*qApp);
    }
};

// The last option narrower: its centre lies left of the others'.
QRect InColumn(int i) { return {10, 10 + 30 * i, i == 2 ? 80 : 160, 22}; }
QRect InRow(int i) { return {10 + 130 * i, 10, 120, 22}; }

// Every arrow moves along a column or a row, checking and focusing the option
// it reaches; at the group's ends nothing moves, whatever the options' widths.
TEST_F(OptionKeysTest, AllFourArrowsMoveAlongAColumnOrARow) {
    struct Step {
        int Key;
        int Then;
    };
    const std::array<Step, 8> steps{{{Qt::Key_Right, 1},
                                     {Qt::Key_Down, 2},
                                     {Qt::Key_Right, 2},
                                     {Qt::Key_Left, 1},
                                     {Qt::Key_Up, 0},
                                     {Qt::Key_Left, 0},
                                     {Qt::Key_Down, 1},
                                     {Qt::Key_Up, 0}}};
    for (const bool grouped : {false, true})
        for (const bool column : {true, false}) {
            SCOPED_TRACE(std::string(column ? "column" : "row") + (grouped ? ", grouped" : ""));
            Options o(column ? InColumn : InRow, grouped);
            ASSERT_EQ(o.Current(), 0);
            for (const Step& s : steps) {
                testing_qt::Key(o.Option[static_cast<std::size_t>(o.Current())], s.Key);
                ASSERT_EQ(o.Current(), s.Then) << "key " << s.Key;
            }
        }
}

// A grid keeps each arrow on its own axis: Right goes to the option beside,
// Down to the one below.
TEST_F(OptionKeysTest, AGridKeepsTheArrowsOnTheirAxes) {
    Options o([](int i) { return QRect(10 + 130 * (i % 2), 10 + 30 * (i / 2), 120, 22); }, false);
    testing_qt::Key(o.Option[0], Qt::Key_Right);
    EXPECT_EQ(o.Current(), 1);
    testing_qt::Key(o.Option[1], Qt::Key_Left);
    testing_qt::Key(o.Option[0], Qt::Key_Down);
    EXPECT_EQ(o.Current(), 2);
}

}  // namespace
