// The wizard's page loop over scripted pages: which pages show in which
// order for the pages' answers and the job's endings, and where the page
// counter is left.
#include "report/report_wizard.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/widgets/msg_box.h"
#include "report/core/tests/report_fixture.h"
#include "testsupport/qt_app.h"

namespace report {
namespace {

// Pages that answer from a script of steps such as "2<": the page shown
// (4 the job) and what it does: '>' Next, '<' Back, 'x' Cancel, '=' Again;
// the job '.' finishes or '!' stops early.
class ScriptedWizard : public ReportWizard {
public:
    using ReportWizard::ReportWizard;

    QStringList Script;
    QStringList Shown;

    PageAnswer SetupOperationDlg() override { return Answer(1); }
    PageAnswer FileSelectDlg() override { return Answer(2); }
    PageAnswer ReportOutputParamDlg() override { return Answer(3); }
    JobOutcome ReportPrOutDlg() override {
        return Answer(4) == PageAnswer::Again ? JobOutcome::BackToOutputPage : JobOutcome::Done;
    }

private:
    PageAnswer Answer(int page) {
        // Past the script the page answers nothing, shown as "?"; the wizard
        // is ended as by Cancel.
        const QString step = Shown.size() < Script.size() ? Script[Shown.size()] : QStringLiteral("??");
        Shown << QString::number(page) + step.at(1);
        switch (step.at(1).toLatin1()) {
        case '>': return PageAnswer::Next;
        case '<': return PageAnswer::Back;
        case '=':
        case '!': return PageAnswer::Again;
        default: return PageAnswer::Cancel;
        }
    }
};

class ReportWizardTest : public report_testing::ReportTest {
protected:
    ReportWizardTest() { testing_qt::EnsureApplication(); }
};

TEST_F(ReportWizardTest, ThePagesFollowTheirAnswersAndTheJobsEnding) {
    struct Case {
        const char* name;
        const char* script;  // the steps, which must show in this order
        int pageAfter;
    };
    const Case cases[] = {
        {"Next to the job, which finishes", "1> 2> 3> 4.", 4},
        {"Cancel on the first page", "1x", 1},
        {"Cancel on the file page", "1> 2x", 2},
        {"Cancel on the output page", "1> 2> 3x", 3},
        {"back and forth", "1> 2< 1> 2> 3< 2> 3x", 3},
        {"an Execute that stops shows the output page again", "1> 2> 3= 3> 4.", 4},
        {"a job that stops shows the output page again", "1> 2> 3> 4! 3< 2< 1x", 1},
        {"a job that stops and then finishes", "1> 2> 3> 4! 3> 4.", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWizard wizard(*ws, settings);
        wizard.Script = QString::fromLatin1(c.script).split(QLatin1Char(' '));
        platform::MsgBoxScript boxes;
        wizard.Run();
        EXPECT_EQ(wizard.Shown, wizard.Script);
        EXPECT_EQ(wizard.WizardPage(), c.pageAfter);
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

// Back on the first page leaves no page to show: "DB_ERR" ends the wizard.
TEST_F(ReportWizardTest, APageOutsideThePagesEndsTheWizardWithAMessage) {
    ScriptedWizard wizard(*ws, settings);
    wizard.Script = QStringList{QStringLiteral("1<")};
    platform::MsgBoxScript boxes;
    wizard.Run();
    EXPECT_EQ(wizard.Shown, wizard.Script);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("DB_ERR"));
}

}  // namespace
}  // namespace report
