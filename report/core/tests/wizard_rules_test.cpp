// The wizard's first two pages' rules over the report file lists: set-up
// reconciliation, adding with references and wavelengths, deleting, and the
// count check.
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "model/units.h"
#include "report/core/tests/report_fixture.h"
#include "report/core/wizard_rules.h"

namespace report {
namespace {

using report_testing::ReportTest;

// The fixture answers its own questions: Sel() returns a FileSelection over the shared state whose
// Questions point back here. Tests set options and lists straight in state, make a call, then
// check the lists and what landed in asked.
class WizardRulesTest : public ReportTest, public SelectionQuestions {
protected:
    // A list of `n` made-up files (no header read needed) with `ref`.
    void Fill(int w, int d, int n, const QString& prefix) {
        ReportFileList& list = state->FileLists(w, d);
        for (int i = 1; i <= n; ++i) {
            std::int16_t at = 0;
            // Position 0 appends, and the returned place is 1-based, hence at - 1 below. A second
            // Fill adds to the list: 4 files after 3 make 7.
            at = InsertReportFile(list, at);
            list.FileNames[static_cast<std::size_t>(at - 1)] = QStringLiteral("/m/%1%2.dat").arg(prefix).arg(i);
            list.FileInfo[static_cast<std::size_t>(at - 1)].FiberIDNo = QString::number(i);
            list.FileInfo[static_cast<std::size_t>(at - 1)].ItemName = QString::number(i);
        }
        if (n > 0) list.RefFile = list.FileNames.front();
    }
    FileSelection Sel() {
        FileSelection s(*state);
        s.Questions = this;
        return s;
    }
    // Answers are used up in order. When none are left the reply is OK, so an unexpected question
    // shows up in asked without cancelling a batch.
    int Ask(int n) override {
        asked.push_back(n);
        if (answers.empty()) return platform::MsgOK;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<int> asked;
    std::vector<int> answers;
};

// Both ends (1) and any wavelength (0) exclude each other. The option just clicked wins: choosing
// both ends raises a count of 0 to 1, and choosing 0 drops the direction to 0.
TEST_F(WizardRulesTest, OptionCouplingKeepsBothEndsAwayFromAny) {
    EXPECT_EQ(NumWaveAfterDirectionClick(1, 0), 1);
    EXPECT_EQ(NumWaveAfterDirectionClick(1, 2), 2);
    EXPECT_EQ(NumWaveAfterDirectionClick(0, 0), 0);
    EXPECT_EQ(DirectionAfterNumWaveClick(0, 1), 0);
    EXPECT_EQ(DirectionAfterNumWaveClick(2, 1), 1);
}

TEST_F(WizardRulesTest, SetupReconcilesTheListsByStoredAndChosenOptions) {
    struct Case {
        int storedDir, storedNum, dir, num;
        std::array<int, 6> counts;  // (1,1) (1,2) (2,1) (2,2) (3,1) (3,2) after
    };
    // In the last case (1,1) ends with its own 2 files and 2 from wavelength 2. Wavelength 3 lies
    // beyond the stored count, so its A->B files are not merged, yet that list is emptied too.
    const Case cases[] = {
        {1, 3, 1, 2, {2, 2, 2, 2, 0, 0}},                                    // only wavelength 3 emptied
        {1, 3, 1, 1, {2, 2, 0, 0, 0, 0}}, {1, 2, 1, 1, {2, 2, 0, 0, 2, 2}},  // wavelength 3 is not in use: kept
        {1, 2, 1, 3, {2, 2, 2, 2, 2, 2}},                                    // raised: nothing changes
        {1, 2, 0, 2, {2, 0, 2, 0, 2, 0}},                                    // one way: every B->A list emptied
        {0, 2, 0, 0, {4, 2, 0, 2, 0, 2}},                                    // any, one way: A->B merged
    };
    for (const Case& c : cases) {
        for (int w = 1; w <= 3; ++w)
            for (int d = 1; d <= 2; ++d) {
                // The lists outlive a case and Fill appends, so they are emptied first to start at
                // 2 files.
                ClearReportFileList(state->FileLists(w, d));
                Fill(w, d, 2, QStringLiteral("w%1d%2_").arg(w).arg(d));
            }
        state->ReportOutputParam.Direction = c.storedDir;
        state->ReportOutputParam.NumOfWave = c.storedNum;
        const SetupChoice choice{c.dir, c.num, 2};
        EXPECT_FALSE(SetupAsksLeaveAny(*state, choice));
        ApplySetupChoice(*state, choice);
        // Index i runs by wavelength, then direction: i = 3 is wavelength 3 / 2 + 1 = 2 and
        // direction 3 % 2 + 1 = 2.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(state->FileLists(i / 2 + 1, i % 2 + 1).Count, c.counts[static_cast<std::size_t>(i)])
                << c.storedNum << "->" << c.num << " list " << i;
        EXPECT_EQ(state->ReportOutputParam.NumOfWave, c.num);
        EXPECT_EQ(state->ReportOutputParam.Direction, c.dir);
    }
}

TEST_F(WizardRulesTest, MergingIntoAnyAppendsAndSetsAMissingReference) {
    state->ReportOutputParam.NumOfWave = 2;
    Fill(1, 1, 1, QStringLiteral("a"));
    // Fill has just made a1 the reference, so it is cleared to get files without one. The merge
    // then picks a1, the first file of the joined list, although wavelength 2 has b1 as its
    // reference.
    state->FileLists(1, 1).RefFile.clear();
    Fill(2, 1, 2, QStringLiteral("b"));
    ApplySetupChoice(*state, SetupChoice{0, 0, 0});
    const ReportFileList& l = state->FileLists(1, 1);
    ASSERT_EQ(l.Count, 3);
    EXPECT_EQ(l.FileNames[2], QStringLiteral("/m/b2.dat"));
    EXPECT_EQ(l.RefFile, QStringLiteral("/m/a1.dat"));
}

// Asking and changing are separate calls: ApplySetupChoice empties the lists without a question,
// so the caller has to ask first.
TEST_F(WizardRulesTest, LeavingAnyWithFilesAsksAndThenEmptiesWavelengthOne) {
    state->ReportOutputParam.NumOfWave = 0;
    EXPECT_FALSE(SetupAsksLeaveAny(*state, SetupChoice{0, 2, 0}));  // lists empty: no question
    Fill(1, 1, 3, QStringLiteral("a"));
    EXPECT_FALSE(SetupAsksLeaveAny(*state, SetupChoice{0, 0, 0}));
    ASSERT_TRUE(SetupAsksLeaveAny(*state, SetupChoice{0, 2, 0}));
    ApplySetupChoice(*state, SetupChoice{0, 2, 0});
    EXPECT_EQ(state->FileLists(1, 1).Count, 0);
    EXPECT_TRUE(state->FileLists(1, 1).RefFile.isEmpty());
}

// Item 0 is a known item with an empty text, so it wipes the names. Item 2 brings them back from
// FiberIDNo, which Fill set to the file's number.
TEST_F(WizardRulesTest, TheIdItemIsRewrittenForEveryListedFile) {
    state->ReportOutputParam.NumOfWave = 3;
    state->ReportOutputParam.ItemUsedId = 2;
    Fill(1, 1, 2, QStringLiteral("a"));
    Fill(3, 2, 1, QStringLiteral("b"));
    ApplySetupChoice(*state, SetupChoice{1, 3, 0});
    EXPECT_TRUE(state->FileLists(1, 1).FileInfo[1].ItemName.isEmpty());
    EXPECT_TRUE(state->FileLists(3, 2).FileInfo[0].ItemName.isEmpty());
    ApplySetupChoice(*state, SetupChoice{1, 3, 2});
    EXPECT_EQ(state->FileLists(1, 1).FileInfo[1].ItemName, QStringLiteral("2"));
}

TEST_F(WizardRulesTest, ListTextsByItemDateFormatAndUnits) {
    const ListColumns none = ListColumnsFor(0);
    // The widths add up to 365 with or without the item column: 180 + 135 + 0 + 50 and 100 + 115 +
    // 100 + 50.
    EXPECT_EQ(none.Width, (std::array<int, 4>{180, 135, 0, 50}));
    EXPECT_EQ(none.Text[2], 0);
    EXPECT_EQ(ListColumnsFor(5).Text[2], 6425);
    EXPECT_EQ(ListColumnsFor(5).Width, (std::array<int, 4>{100, 115, 100, 50}));
    EXPECT_FALSE(ListColumnsFor(8).Valid);

    const QDateTime when(QDate(2002, 4, 8), QTime(14, 5, 30));
    EXPECT_EQ(ListDateText(when, 1, 20000), QStringLiteral("Apr-08-2002 14:05"));
    EXPECT_EQ(ListDateText(when, 0, 20000), QStringLiteral("08-Apr-2002 14:05"));
    EXPECT_EQ(ListDateText(when, 2, 10000), QStringLiteral("2002-04-08 14:05"));
}

TEST_F(WizardRulesTest, AddingMakesTheFirstFileTheReferenceAndRefusesOtherReferences) {
    state->ReportOutputParam.Direction = 1;
    state->ReportOutputParam.NumOfWave = 0;
    const QString a = WriteTrace(QStringLiteral("a.dat"), {}, 1310);
    const QString b = WriteTrace(QStringLiteral("b.dat"), {}, 1550);
    FileSelection s = Sel();
    int p = 1;
    // p goes in as the 1-based place for the first file and comes back one past the last one
    // inserted: two files from 1 leave 3.
    s.AddSelectFiles(1, p, {a, b}, true);
    EXPECT_EQ(state->FileLists(1, 1).Count, 2);
    EXPECT_EQ(state->FileLists(1, 1).RefFile, a);
    EXPECT_EQ(p, 3);
    // The same files in the other direction: skipped silently.
    p = 1;
    // b is used because it is not a reference; a would meet the reference check first and raise
    // 8153 instead of being skipped silently.
    s.AddSelectFiles(2, p, {b}, true);
    EXPECT_EQ(state->FileLists(1, 2).Count, 0);
    EXPECT_TRUE(asked.empty());
    // A removed file stays out; the reference of A->B is refused for B->A.
    ClearReportFileList(state->FileLists(1, 1));
    // Clearing the list drops its reference too, so a is set again by hand.
    state->FileLists(1, 1).RefFile = a;
    answers = {platform::MsgOK};
    p = 1;
    s.AddSelectFiles(2, p, {a}, true);
    EXPECT_EQ(asked, std::vector<int>{8153});
    EXPECT_EQ(state->FileLists(1, 2).Count, 0);
}

// With one wavelength 8143 is not asked. a matches the reference and goes in; b finds neither a
// list with 1550 nor a free one, which raises 8154, and the default OK passes over it.
TEST_F(WizardRulesTest, OneWavelengthRefusesAnotherWavelengthWith8154) {
    state->ReportOutputParam.NumOfWave = 1;
    const QString r = WriteTrace(QStringLiteral("r.dat"), {}, 1310);
    const QString a = WriteTrace(QStringLiteral("a.dat"), {}, 1310);
    const QString b = WriteTrace(QStringLiteral("b.dat"), {}, 1550);
    state->FileLists(1, 1).RefFile = r;
    FileSelection s = Sel();
    int p = 1;
    s.AddSelectFiles(1, p, {a, b}, true);
    EXPECT_EQ(asked, std::vector<int>{8154});
    ASSERT_EQ(state->FileLists(1, 1).Count, 1);
    EXPECT_EQ(state->FileLists(1, 1).FileNames[0], a);
}

TEST_F(WizardRulesTest, TwoWavelengthsSendAnotherWavelengthToAFreeListOnYes) {
    state->ReportOutputParam.NumOfWave = 2;
    const QString r = WriteTrace(QStringLiteral("r.dat"), {}, 1310);
    const QString a = WriteTrace(QStringLiteral("a.dat"), {}, 1310);
    const QString b = WriteTrace(QStringLiteral("b.dat"), {}, 1550);
    // Both answers start from the same lists. Yes sends b to wavelength 2, where as the first file
    // it becomes the reference and names the tab; No drops b but still adds a.
    for (int answer : {platform::MsgYes, platform::MsgNo}) {
        ClearWaveFileLists(state->FileLists);
        state->FileLists(1, 1).RefFile = r;
        asked.clear();
        answers = {answer};
        FileSelection s = Sel();
        int p = 1;
        s.AddSelectFiles(1, p, {a, b}, true);
        EXPECT_EQ(asked, std::vector<int>{8143});
        EXPECT_EQ(state->FileLists(1, 1).Count, 1);
        if (answer == platform::MsgYes) {
            ASSERT_EQ(state->FileLists(2, 1).Count, 1);
            EXPECT_EQ(state->FileLists(2, 1).RefFile, b);
            EXPECT_EQ(s.TabCaption(2, 20000), QStringLiteral("1550nm"));
        } else {
            EXPECT_EQ(state->FileLists(2, 1).Count, 0);
        }
    }
}

TEST_F(WizardRulesTest, ReplacingAtAPositionTakesThePlacesOfTheFilesThatFollow) {
    state->ReportOutputParam.NumOfWave = 0;
    Fill(1, 1, 6, QStringLiteral("old"));
    const QStringList fresh{WriteTrace(QStringLiteral("n1.dat")), WriteTrace(QStringLiteral("n2.dat")),
                            WriteTrace(QStringLiteral("n3.dat")), WriteTrace(QStringLiteral("n4.dat"))};
    FileSelection s = Sel();
    int p = 4;
    // The new files go in at 4 to 6 and push old4 to old6 to 7 to 9. p is then 7, and three
    // deletions there bring the count back to 6.
    s.AddSelectFiles(1, p, fresh.mid(0, 3), true);
    const ReportFileList& l = state->FileLists(1, 1);
    ASSERT_EQ(l.Count, 6);
    EXPECT_EQ(l.FileNames[2], QStringLiteral("/m/old3.dat"));
    EXPECT_EQ(l.FileNames[3], fresh[0]);
    EXPECT_EQ(l.FileNames[5], fresh[2]);
    // More files than follow position 6: only the one there is replaced.
    p = 6;
    // fresh[0] is already listed at position 4 and is passed over, so one insertion is matched by
    // one deletion: fresh[2] slides to 7 and is removed.
    s.AddSelectFiles(1, p, {fresh[3], fresh[0]}, true);
    EXPECT_EQ(l.Count, 6);
    EXPECT_EQ(l.FileNames[5], fresh[3]);
}

TEST_F(WizardRulesTest, DeleteKeepsTheReferenceAndDeleteAllEmptiesIt) {
    state->ReportOutputParam.NumOfWave = 0;
    Fill(1, 1, 3, QStringLiteral("a"));
    FileSelection s = Sel();
    EXPECT_TRUE(s.NextEnabled());
    // Slot 0 shows a1, the reference file itself. Deleting its entry leaves RefFile set, and that
    // name is what NextEnabled looks at.
    s.SelectSlot(0);
    EXPECT_TRUE(s.DeleteSelected());
    EXPECT_EQ(state->FileLists(1, 1).Count, 2);
    EXPECT_EQ(state->FileLists(1, 1).RefFile, QStringLiteral("/m/a1.dat"));
    s.DeleteAll();
    EXPECT_TRUE(state->FileLists(1, 1).RefFile.isEmpty());
    EXPECT_FALSE(s.NextEnabled());
}

TEST_F(WizardRulesTest, CountCheckNamesTheLongestListOrTheEmptyLists) {
    state->ReportOutputParam.NumOfWave = 3;
    FileSelection s = Sel();
    EXPECT_EQ(s.CheckSelectFileCount().Message, 8152);
    Fill(1, 1, 3, QStringLiteral("a"));
    Fill(2, 1, 3, QStringLiteral("b"));
    Fill(3, 1, 2, QStringLiteral("c"));
    FileSelection::CountCheck c = s.CheckSelectFileCount();
    EXPECT_FALSE(c.Ok);
    EXPECT_EQ(c.Message, 8145);
    // Wavelengths 1 and 2 tie at 3 files; the earlier one is named because a later list has to be
    // strictly longer.
    EXPECT_EQ(c.Wave, 1);
    EXPECT_EQ(c.Length, 3);
    Fill(2, 1, 4, QStringLiteral("d"));
    c = s.CheckSelectFileCount();
    EXPECT_EQ(c.Wave, 2);
    EXPECT_EQ(c.Length, 7);
    ClearReportFileList(state->FileLists(2, 1));
    Fill(2, 1, 3, QStringLiteral("b"));
    Fill(3, 1, 1, QStringLiteral("e"));
    EXPECT_TRUE(s.CheckSelectFileCount().Ok);
}

TEST_F(WizardRulesTest, AMissingReferenceRenamesTheTabAndKeepsTheFiles) {
    state->ReportOutputParam.NumOfWave = 2;
    const QString r = WriteTrace(QStringLiteral("r.dat"), {}, 1310);
    Fill(1, 1, 2, QStringLiteral("a"));
    state->FileLists(1, 1).RefFile = r;
    Fill(2, 1, 2, QStringLiteral("b"));  // its reference does not exist
    FileSelection s = Sel();
    EXPECT_EQ(s.TabCaption(1, 20000), QStringLiteral("1310nm"));
    EXPECT_EQ(s.TabCaption(2, 20000), QStringLiteral("Wave 2"));
    EXPECT_EQ(state->FileLists(2, 1).Count, 2);
    ASSERT_TRUE(QFile::remove(r));
    // The caption is worked out from the reference's header on each call, so removing the trace
    // changes it at once.
    EXPECT_EQ(s.TabCaption(1, 20000), QStringLiteral("Wave 1"));
    EXPECT_EQ(state->FileLists(1, 1).Count, 2);
}

}  // namespace
}  // namespace report
