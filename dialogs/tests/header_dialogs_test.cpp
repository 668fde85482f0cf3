// The header and title dialogs and the block and sampling information
// windows as a user drives them: shown through the analysis dialogs' link
// over the window's recording roles, answered by a script in place of the
// modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <cstring>
#include <functional>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/block_info_window.h"
#include "dialogs/core/tests/dialog_ws.h"
#include "dialogs/header_dialog.h"
#include "dialogs/modal_dialogs.h"
#include "dialogs/sampling_info_window.h"
#include "dialogs/tests/window_roles.h"
#include "dialogs/title_dlg.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

using namespace dialogs;

// Drives the modal dialogs as a user would: the fixture fills the working trace's record, a call
// through the link opens a dialog, and a ModalDialogScript hands it to the test's callback, which
// reads and clicks its controls. Afterwards the tests look at the result kept in Answer and at the
// record bytes the dialog wrote or left alone. One workspace and one link serve all dialog runs of
// a test, so what one run stores is what the next one loads. Message boxes are recorded for the
// whole test, so their count adds up over the runs.
class HeaderDialogsTest : public ::testing::Test {
protected:
    // The application has to exist before the owner widget is made. The link is made last, when
    // the workspace is filled and the roles already know their parent widget.
    void SetUp() override {
        testing_qt::EnsureApplication();
        ws = testing_dialogs::MakeDialogWorkspace();
        model::TraceRecord& cur = ws->CurWaveRec();
        // The kind decides which boxes can be edited: with 7 in its place, a test below finds two
        // of the header's boxes disabled and empty.
        cur.FileKind = 2;
        // Two bare characters with no terminating zero, which is why the tests read the field back
        // with an explicit length of 2.
        std::memcpy(cur.DataFlag, "BC", 2);
        model::StrToByte(QStringLiteral("Operator One"), cur.Operator);
        model::StrToByte(QStringLiteral("Owner One"), cur.Owner);
        model::StrToByte(QStringLiteral("Customer One"), cur.Customer);
        // The ampersand is here on purpose. It marks a shortcut in Qt labels, and the tests expect
        // the title box and the sampling window's label to hold it single, so doubling it on the
        // way would fail them.
        model::StrToByte(QStringLiteral("Span A&B"), cur.Title);
        owner = std::make_unique<QWidget>();
        owner->resize(900, 700);
        roles.host.Parent = owner.get();
        link = testing_dialogs::NewLink(*ws, look, roles);
    }

    // T must be named at the call, because it cannot be deduced from a lambda passed for a
    // std::function. The flag ran catches a show function that opens no dialog: the callback's
    // expectations would then not run at all, and the test would pass unnoticed.
    template <class T, class Show>
    void Run(Show&& show, const std::function<void(T&)>& user) {
        bool ran = false;
        ModalDialogScript script([&](QDialog& d) {
            auto* t = qobject_cast<T*>(&d);
            // A failed ASSERT returns from this lambda only, not from the test. The flag ran then
            // stays false and the check after show() fails as well.
            ASSERT_NE(t, nullptr);
            ran = true;
            user(*t);
        });
        Answer = show();
        EXPECT_TRUE(ran);
    }
    // What the last dialog run answered through the link (its DlgResult, or
    // the display conditions' change mask).
    int Answer = -1;
    // Sends one key press per character, so that the box accepts or refuses each on its own,
    // whereas setText would replace the whole text at once. The cursor goes to the end without a
    // selection, since typing over a selection would replace it.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->end(false);
        for (QChar c : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &e);
        }
    }

    std::unique_ptr<model::Workspace> ws;
    testing_dialogs::WindowRoles roles;
    // Refers into roles, so it has to stay declared after it.
    model::SettingsBlock& ini = roles.settings.IniData;
    std::unique_ptr<QWidget> owner;
    ui::WindowLook look;
    // Declared after the workspace, roles, owner and look it is built from, so that it is
    // destroyed before them.
    std::unique_ptr<AnalysisDialogs> link;
    platform::MsgBoxScript boxes;
};

TEST_F(HeaderDialogsTest, GenParaLoadsEditsAndStores) {
    Run<GenPara>([&] { return link->GenPara(); },
                 [&](GenPara& d) {
                     EXPECT_EQ(d.windowTitle(), QStringLiteral("Header"));
                     EXPECT_EQ(d.DatFlag->count(), 4);
                     EXPECT_EQ(d.DatFlag->currentText(), QStringLiteral("BC: as-built condition"));
                     EXPECT_EQ(d.Param[0]->text(), QStringLiteral("Operator One"));
                     EXPECT_EQ(d.mess[1]->text(), QStringLiteral("Operator"));
                     EXPECT_EQ(d.Param[0]->objectName(), QStringLiteral("Param(0)"));
                     EXPECT_EQ(d.Answer(), model::DlgCancelled);
                     // Index 2 is the entry stored as RC, as the bytes read after the run show.
                     // The record began with BC, so a dialog that ignored the choice would be
                     // noticed.
                     d.DatFlag->setCurrentIndex(2);
                     d.Param[4]->setText(QStringLiteral("Osaka"));
                     d.CmdOK->click();
                     EXPECT_FALSE(d.isVisible());
                 });
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Answer, model::DlgChanged);
    EXPECT_EQ(QByteArray(ws->CurWaveRec().DataFlag, 2), QByteArray("RC"));
    EXPECT_EQ(model::ByteToStr(ws->CurWaveRec().TermLocation, 60), QStringLiteral("Osaka"));

    // OK without a change still answers 1; Cancel answers 2.
    const QByteArray before(reinterpret_cast<const char*>(&ws->CurWaveRec()), sizeof(model::TraceRecord));
    Run<GenPara>([&] { return link->GenPara(); }, [](GenPara& d) { d.CmdOK->click(); });
    EXPECT_EQ(Answer, model::DlgChanged);
    Run<GenPara>([&] { return link->GenPara(); },
                 [](GenPara& d) {
                     d.Param[0]->setText(QStringLiteral("not kept"));
                     d.CmdCancel->click();
                 });
    EXPECT_EQ(Answer, model::DlgCancelled);
    // One comparison covers both runs since the copy was taken: OK without an edit has to write
    // back the very same bytes, including those behind the end of each text, and Cancel has to
    // write nothing.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&ws->CurWaveRec()), sizeof(model::TraceRecord)), before);
}

TEST_F(HeaderDialogsTest, GenParaInvalidFlagIsCorrectedOnlyByOk) {
    std::memcpy(ws->CurWaveRec().DataFlag, "XY", 2);
    Run<GenPara>([&] { return link->GenPara(); },
                 [&](GenPara& d) {
                     // The message came up while the dialog was loading, before this callback got
                     // it. It quotes the two stored characters, and the list falls back to its
                     // first entry without touching the record yet.
                     ASSERT_EQ(boxes.Shown().size(), 1u);
                     EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Error: Invalid Value.\rGeneral.Gdatflg...XY"));
                     EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::None);
                     EXPECT_EQ(boxes.Shown()[0].Title, QGuiApplication::applicationDisplayName());
                     EXPECT_EQ(d.DatFlag->currentIndex(), 0);
                     d.CmdCancel->click();
                 });
    EXPECT_EQ(QByteArray(ws->CurWaveRec().DataFlag, 2), QByteArray("XY"));
    Run<GenPara>([&] { return link->GenPara(); }, [](GenPara& d) { d.CmdOK->click(); });
    // Cancel left XY in the record, so the second run complains again. Its OK then stores the
    // entry the list had fallen back to, which is CC.
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(QByteArray(ws->CurWaveRec().DataFlag, 2), QByteArray("CC"));
}

TEST_F(HeaderDialogsTest, GenParaBoxesRefuseMoreCharactersOrBytesThanTheyHold) {
    ws->CurWaveRec().FileKind = 7;
    // A stored text longer than a box takes is shown whole.
    const QString sixty = QStringLiteral("0123456789").repeated(6);
    model::StrToByte(sixty, ws->CurWaveRec().CableID, 60);
    Run<GenPara>([&] { return link->GenPara(); },
                 [&](GenPara& d) {
                     // Captions lie one index above their boxes: mess[1] belongs to Param[0], so
                     // boxes 1 and 2 go with mess[2] and mess[3].
                     for (int i : {1, 2}) {
                         EXPECT_FALSE(d.Param[i]->isEnabled());
                         EXPECT_TRUE(d.Param[i]->text().isEmpty());
                         EXPECT_FALSE(d.mess[i + 1]->isEnabled());
                     }
                     EXPECT_TRUE(d.Param[0]->isEnabled());
                     EXPECT_EQ(d.Param[5]->text(), sixty);
                     Type(d.Param[5], QStringLiteral("x"));
                     EXPECT_EQ(d.Param[5]->text(), sixty);

                     d.Param[0]->clear();
                     Type(d.Param[0], QString(45, QLatin1Char('a')));
                     // The limit counts characters here: of the 45 typed, the last three are
                     // refused.
                     EXPECT_EQ(d.Param[0]->text(), QString(42, QLatin1Char('a')));

                     // 20 three-byte characters fill the 60 bytes.
                     const QString jp(20, QChar(0x6E2C));
                     d.Param[8]->clear();
                     // Here the bytes set the limit. The box holds 20 * 3 = 60 bytes, so a further
                     // three-byte character would make 63 and even the single-byte letter 61; both
                     // are refused.
                     Type(d.Param[8], jp + QChar(0x6E2C) + QLatin1Char('a'));
                     EXPECT_EQ(d.Param[8]->text(), jp);
                     d.CmdOK->click();
                 });
    const model::TraceRecord& cur = ws->CurWaveRec();
    EXPECT_EQ(model::ByteToStr(cur.Operator, 60), QString(42, QLatin1Char('a')));
    // The two disabled boxes were empty when OK was clicked, yet the stored texts survive. An
    // empty disabled box must not be written back over them.
    EXPECT_EQ(model::ByteToStr(cur.Owner), QStringLiteral("Owner One"));
    EXPECT_EQ(model::ByteToStr(cur.Customer), QStringLiteral("Customer One"));
    // The comment line keeps its whole characters: 19 of them and a zero.
    EXPECT_EQ(model::ByteToStr(cur.Comment, 60), QString(19, QChar(0x6E2C)));
}

TEST_F(HeaderDialogsTest, TitleDlgStoresTheTitle) {
    Run<TitleDlg>([&] { return link->TitleDlg(); },
                  [&](TitleDlg& d) {
                      EXPECT_EQ(d.windowTitle(), QStringLiteral("Title"));
                      EXPECT_EQ(d.TitleLabel[0]->text(), QStringLiteral("Title"));
                      EXPECT_EQ(d.TitleText->text(), QStringLiteral("Span A&B"));
                      EXPECT_EQ(d.Answer(), model::DlgCancelled);
                      d.TitleText->clear();
                      Type(d.TitleText, QString(34, QLatin1Char('T')));
                      EXPECT_EQ(d.TitleText->text(), QString(32, QLatin1Char('T')));
                      d.CmdOk->click();
                  });
    EXPECT_EQ(Answer, model::DlgChanged);
    // Of the 34 letters typed, 32 are kept, which leaves the last of the 33 bytes for the zero.
    EXPECT_EQ(QByteArray(ws->CurWaveRec().Title, 33), QByteArray(32, 'T') + QByteArray(1, '\0'));

    // Eleven three-byte characters fill the 33 bytes; a twelfth is refused.
    const QString jp = QString::fromUtf8("日本語のタイトルです。");
    Run<TitleDlg>([&] { return link->TitleDlg(); },
                  [&](TitleDlg& d) {
                      d.TitleText->clear();
                      Type(d.TitleText, jp + QString::fromUtf8("長"));
                      EXPECT_EQ(d.TitleText->text(), jp);
                      d.CmdOk->click();
                  });
    // This title takes all 33 bytes and leaves no room for a zero, unlike the header's comment
    // line. Reading it back in the next run therefore has to stop at the field's length.
    EXPECT_EQ(QByteArray(ws->CurWaveRec().Title, 33), jp.toUtf8());
    Run<TitleDlg>([&] { return link->TitleDlg(); },
                  [&](TitleDlg& d) {
                      EXPECT_EQ(d.TitleText->text(), jp);
                      d.CmdCancel->click();
                  });
    EXPECT_EQ(Answer, model::DlgCancelled);
}

TEST_F(HeaderDialogsTest, GenInfoPagesByTab) {
    model::TraceRecord& cur = ws->CurWaveRec();
    std::memcpy(cur.LanguageCode, "JA", 2);
    model::StrToByte(QStringLiteral("Cable 7"), cur.CableID, 60);
    model::StrToByte(QStringLiteral("Maker"), cur.SupplierName, 30);
    // The refractive index is stored in millionths: 1468000 is shown as 1.468000 on the last page.
    cur.IOR = 1468000;
    cur.PulseWidthCount = 1;
    cur.PulseWidths[0].PulseWidth = 100;
    // Large stored, Medium in effect (the screen could not hold Large): the
    // tab strip takes the size in effect, as the dialog's other controls do.
    ini.WindowSize = 2;
    look.SetCommonFont(ws->LangOffset, 1, {});
    roles.settings.DateFormat = 1;
    // The order is day, month, year, an entry left at 0, hour, minute. With the date format set
    // above, 8, 4, 2002 reads Apr-08-2002, and 13, 5 reads 13:05 with the minute padded to two
    // digits.
    const std::int16_t dt[6] = {8, 4, 2002, 0, 13, 5};
    std::memcpy(cur.DateTime, dt, sizeof dt);
    Run<GenInfo>([&] { return link->GenInfo(); },
                 [&](GenInfo& d) {
                     // Unlike the header and title dialogs, this window answers Changed from the
                     // moment it opens.
                     EXPECT_EQ(d.Answer(), model::DlgChanged);
                     EXPECT_EQ(d.windowTitle(), QStringLiteral("Block Information"));
                     EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
                     EXPECT_EQ(d.infoTab->count(), 4);
                     EXPECT_EQ(d.infoTab->font().pointSizeF(), 10.5);
                     EXPECT_FALSE(d.infoTab->font().bold());
                     // A child widget is visible in Qt's sense only while its window is shown, so
                     // the dialog has to be up before the labels are checked.
                     d.show();
                     EXPECT_EQ(d.info[0]->text(), QStringLiteral("JA: Japanese"));
                     EXPECT_EQ(d.info[1]->text(), QStringLiteral("Cable 7"));
                     // The heading "Location" has no colon and no value.
                     EXPECT_TRUE(d.mess[4]->isVisible());
                     EXPECT_FALSE(d.koron[4]->isVisible());
                     EXPECT_FALSE(d.info[4]->isVisible());
                     EXPECT_TRUE(d.info[12]->isVisible());

                     // Each tab rebuilds its page; nothing of another page stays visible.
                     const QStringList pages[] = {
                         {QStringLiteral("Maker")},
                         {QStringLiteral("Apr-08-2002"), QStringLiteral(" 13:05"), QStringLiteral("100ns")},
                         {QStringLiteral("1.468000")},
                     };
                     for (int tab = 1; tab <= 3; ++tab) {
                         d.infoTab->setCurrentIndex(tab);
                         QStringList shown;
                         // The same labels serve all four pages, so only the visible ones tell
                         // what the current page shows.
                         for (QLabel* l : d.info)
                             if (l->isVisible()) shown << l->text();
                         for (const QString& v : pages[tab - 1])
                             EXPECT_TRUE(shown.contains(v)) << tab << " " << v.toStdString();
                         EXPECT_FALSE(shown.contains(QStringLiteral("Cable 7"))) << tab;
                         EXPECT_FALSE(d.info[12]->isVisible());
                     }
                     EXPECT_FALSE(d.koron[8]->isVisible()) << "Threshold is a heading";
                     d.infoTab->setCurrentIndex(0);
                     EXPECT_EQ(d.info[1]->text(), QStringLiteral("Cable 7"));
                     EXPECT_TRUE(d.info[12]->isVisible());

                     // The tabs give the pages 0 to 3. Any other number, such as 5, brings the
                     // message and closes the dialog, and the link still answers Changed.
                     d.ShowBlockPage(5);
                     ASSERT_EQ(boxes.Shown().size(), 1u);
                     EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("page error."));
                     EXPECT_FALSE(d.isVisible());
                 });
    EXPECT_EQ(Answer, model::DlgChanged);
}

TEST_F(HeaderDialogsTest, InfoDlgOneColumnInTheNormalMode) {
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.Wavelength = 1550;
    cur.SingleModeFiber = 1;
    cur.Averages = 16;
    Run<InfoDlg>([&] { return link->InfoDlg(); },
                 [&](InfoDlg& d) {
                     d.show();
                     EXPECT_EQ(d.windowTitle(), QStringLiteral("Sampling Information"));
                     EXPECT_EQ(d.TitleLabel[0]->text(), QStringLiteral("Emulation Waveform"));
                     EXPECT_EQ(d.TitleLabel[1]->text(), QStringLiteral("Optical Unit"));
                     EXPECT_EQ(d.InfoLabel[1]->text(), QStringLiteral("1550nm(SM)"));
                     EXPECT_EQ(d.InfoLabel[8]->text(), QStringLiteral("16 times"));
                     EXPECT_EQ(d.InfoLabel[12]->text(), QStringLiteral("Span A&B"));
                     EXPECT_FALSE(d.TitleLabel[27]->isVisible());
                     EXPECT_FALSE(d.InfoLabel[13]->isVisible());
                     EXPECT_FALSE(d.TitleLine[1]->isVisible());
                     // In one column the window ends exactly where the second column's heading
                     // would begin.
                     EXPECT_EQ(d.width(), d.TitleLabel[27]->x());
                     // Halving whole pixels may lose one, hence the tolerance of 1.
                     EXPECT_LE(std::abs(d.CmdOk->x() + d.CmdOk->width() / 2 - d.width() / 2), 1);
                     d.CmdOk->click();
                 });
}

TEST_F(HeaderDialogsTest, InfoDlgBothEndsColumns) {
    ws->SelState.DispMode[0] = model::ModeBothEnds;
    ws->SelState.WaveNoA = 1;
    ws->SelState.WaveNoB = 3;
    ws->WaveRec(1).IOR = ws->WaveRec(3).IOR = 1500000;
    // Mode 2 adds "(Auto)" to the attenuation and mode 3 does not, while the same 12500 reads
    // 12.5dB in both columns. For the range set below it is 0 that adds the word.
    ws->WaveRec(1).AttenuatorMode = 2;
    ws->WaveRec(1).Attenuator = 12500;
    ws->WaveRec(3).AttenuatorMode = 3;
    ws->WaveRec(3).Attenuator = 12500;
    ws->WaveRec(1).AcqRangeMode = 0;
    ws->WaveRec(3).AcqRangeMode = 1;
    ws->WaveRec(3).FileKind = 7;
    ws->WaveRec(1).Averages = ws->WaveRec(3).Averages = 1;
    Run<InfoDlg>([&] { return link->InfoDlg(); },
                 [&](InfoDlg& d) {
                     d.show();
                     EXPECT_EQ(d.TitleLabel[0]->text(), QStringLiteral("Object waveform A"));
                     EXPECT_EQ(d.TitleLabel[27]->text(), QStringLiteral("Object waveform B"));
                     // The second column repeats the first 13 labels further on: InfoLabel[10] has
                     // its partner at 23, InfoLabel[2] at 15 and InfoLabel[8] at 21.
                     EXPECT_TRUE(d.InfoLabel[13]->isVisible());
                     EXPECT_EQ(d.InfoLabel[10]->text(), QStringLiteral("12.5dB(Auto)"));
                     EXPECT_EQ(d.InfoLabel[23]->text(), QStringLiteral("12.5dB"));
                     EXPECT_TRUE(d.InfoLabel[2]->text().endsWith(QStringLiteral("(Auto)")));
                     EXPECT_FALSE(d.InfoLabel[15]->text().endsWith(QStringLiteral("(Auto)")));
                     EXPECT_EQ(d.InfoLabel[8]->text(), QStringLiteral("1 time"));
                     // Both traces have one average, but the kind 7 of trace 3 leaves its entry
                     // empty. Trace 1 shows the singular "1 time", where 16 gives "16 times".
                     EXPECT_EQ(d.InfoLabel[21]->text(), QString());
                     EXPECT_GT(d.width(), d.TitleLabel[27]->x() + d.TitleLabel[27]->width() / 2);
                     d.CmdOk->click();
                 });
}

}  // namespace
