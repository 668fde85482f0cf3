// A picture or caption drawn of another slot borrows the current trace's
// record and puts it back: File > Save afterwards writes the current trace
// to its own file, also where the two names share the record's 47-byte cut
// or the other trace has a short name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "app/tests/program_fixture.h"
#include "automation/automation_service.h"
#include "libs/tracefile/tracefile.h"
#include "model/file_name_field.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "testsupport/file_bytes.h"
#include "testsupport/input_events.h"

namespace {

const QString k004 = QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号004.sor");
const QString k005 = QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号005.sor");

class OtherSlotPictureSaveTest : public testing_app::ProgramTest {
protected:
    // The sample copied into the folder under the name and opened into the slot.
    void OpenAs(const char* sample, const QString& name, int slot) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(QFile::copy(QString::fromStdString((testsupport::SamplesDir() / sample).string()), path));
        ASSERT_EQ(form->Opening().FileOpen(path, slot), 0) << sample;
    }

    QTemporaryDir folder;
};

TEST_F(OtherSlotPictureSaveTest, SaveWritesTheCurrentTracesOwnFile) {
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* what;
        std::function<void()> draw;
    } pictures[] = {
        {"report caption of slot 1",
         [&] {
             automation::WaveCaption lines;
             automation::WaveNames names;
             parts->Automation->Graph().Caption(1, lines, names);
         }},
        {"report graph of slot 1",
         [&] {
             automation::WaveCaption lines;
             automation::WaveNames names;
             parts->Automation->Graph().Caption(1, lines, names);
             ASSERT_EQ(parts->Automation->Graph().Write(folder.filePath(QStringLiteral("g.svg")), 1, 5, lines, names),
                       0);
             QFile::remove(folder.filePath(QStringLiteral("g.svg")));
         }},
    };
    int round = 0;
    for (const auto& picture : pictures) {
        for (const QString& other : {k005, QStringLiteral("other.sor")}) {
            SCOPED_TRACE(std::string(picture.what) + ", slot 1 " + other.toStdString());
            const QString sub = QString::number(round++);
            ASSERT_TRUE(QDir(folder.path()).mkpath(sub));
            const QString own = sub + QLatin1Char('/') + k004;
            const QString theirs = sub + QLatin1Char('/') + other;
            // Two traces of other wavelengths: 1550 nm current, 1310 nm in slot 1.
            OpenAs("ql__pair_A_to_B_1550.sor", own, 0);
            OpenAs("sid5432__M200_Sample_005_S13.sor", theirs, 1);
            testing_qt::Click(form->Tabs().TabPanels()[0], QPoint(5, 5));
            ASSERT_EQ(ws->SelState.CurWave[0], 0);
            ASSERT_EQ(model::FileNameOf(ws->CurWaveRec()), k004);
            const QByteArray theirsBefore = testsupport::FileBytes(folder.filePath(theirs));
            const QStringList files = QDir(folder.filePath(sub)).entryList(QDir::Files);

            picture.draw();
            EXPECT_EQ(model::FileNameOf(ws->CurWaveRec()), k004);
            EXPECT_EQ(model::FileNameOf(ws->WaveRec(1)), other);

            // The file read is gone from the disc: only the Save writes it anew.
            {
                QFile f(folder.filePath(own));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("stale");
            }
            platform::MsgBoxScript boxes;
            boxes.Answer(platform::MsgOK);
            form->Menus().RunMenuRoutine(QStringLiteral("Menu_Save"));
            EXPECT_EQ(QDir(folder.filePath(sub)).entryList(QDir::Files), files);
            EXPECT_EQ(testsupport::FileBytes(folder.filePath(theirs)), theirsBefore);
            // The current trace's file holds it again, of 1550 nm.
            model::TraceRecord saved{};
            ASSERT_EQ(tracefile::c_preview(QFile::encodeName(folder.filePath(own)).constData(), saved), 0);
            EXPECT_EQ(saved.Wavelength, 1550);
            form->Traces().AllWaveClear(1);
        }
    }
}

}  // namespace
