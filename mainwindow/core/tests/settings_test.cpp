/*
 * Checks how the main window's settings travel between the state in memory and an INI file,
 * through ReadIniData, CheckOptionDefault and WriteIniData. The fixture points XDG_CONFIG_HOME at
 * a temporary folder for each test, so the user's real settings stay untouched. Tests write a file
 * by hand and read it, or change a state, write it and read it back into fresh state. Units live
 * in the workspace ws and the rest in MainSettingsState, so a read or write takes both.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "mainwindow/core/settings.h"
#include "platform/ini_file.h"

using mainwindow::MainSettingsState;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The old value is taken before it is replaced, since TearDown puts it back for later
        // tests in the same process.
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        path = dir.filePath("QL518300C/QL518300C.INI");
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

    void WriteFile(const QByteArray& data) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // One start-up read into fresh state.
    std::unique_ptr<MainSettingsState> Read(bool expectOk = true) {
        auto st = std::make_unique<MainSettingsState>();
        // A nonzero fill shows up any field that the read leaves alone; with zeros such a field
        // would pass as a default.
        std::memset(&st->IniData, 0x5A, sizeof st->IniData);
        QString error;
        EXPECT_EQ(mainwindow::ReadIniData(*st, ws, &error), expectOk) << error.toStdString();
        return st;
    }

    QTemporaryDir dir;
    QByteArray saved;
    QString path;
    model::Workspace ws;
};

}  // namespace

TEST_F(SettingsTest, PathIsInTheUserConfigurationFolder) {
    EXPECT_EQ(mainwindow::SettingsFilePath(), path);
    // A slash at the end of the variable must not be doubled in the path, and a relative value is
    // ignored in favour of .config in the home folder.
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/").toUtf8());
    EXPECT_EQ(mainwindow::SettingsFilePath(), path);
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(mainwindow::SettingsFilePath(), QDir::homePath() + "/.config/QL518300C/QL518300C.INI");
}

TEST_F(SettingsTest, NoFileGivesDefaultsAndLoadCorrections) {
    auto st = Read();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(model::ByteToStr(st->IniData.IniPath), path);
    EXPECT_EQ(st->GraphFilterIndex, 1);
    EXPECT_EQ(st->GraphFileName, "");
    EXPECT_EQ(st->GazoFlag, 0);
    EXPECT_EQ(ws.Units.IorMode, 4);
    EXPECT_EQ(ws.Units.DistUnit, 0);
    EXPECT_EQ(ws.Units.LevelResolution, 0);
    EXPECT_EQ(st->CursorMode, 0);
    EXPECT_EQ(st->DateFormat, 0);
    EXPECT_EQ(st->FilePattern[0], "*.dat");
    EXPECT_EQ(st->FilePattern[1], "*.dat");
    // Every field but IniPath is 0.
    model::SettingsBlock zeros{};
    // IniPath is copied across so that the byte comparison tests only the other fields, including
    // the bytes behind each string's end.
    std::memcpy(zeros.IniPath, st->IniData.IniPath, sizeof zeros.IniPath);
    EXPECT_EQ(std::memcmp(&zeros, &st->IniData, sizeof zeros), 0);

    mainwindow::CheckOptionDefault(st->IniData);
    EXPECT_EQ(model::ByteToStr(st->IniData.TLossName), "T.Loss(dB)");
    EXPECT_EQ(st->IniData.AdjustWidth, 8);
}

TEST_F(SettingsTest, LoadCorrections) {
    struct Case {
        const char* name;
        std::int16_t width;
        const char* nameAfter;
        std::int16_t widthAfter;
    };
    // Widths 1 to 99 stay and 0, 100 and -1 become 8; a blank or empty name is replaced, each
    // field on its own.
    const Case cases[] = {{"   ", 0, "T.Loss(dB)", 8},
                          {"Loss", 1, "Loss", 1},
                          {"Loss", 99, "Loss", 99},
                          {"Loss", 100, "Loss", 8},
                          {"", -1, "T.Loss(dB)", 8}};
    for (const Case& c : cases) {
        model::SettingsBlock b{};
        std::memcpy(b.TLossName, c.name, std::strlen(c.name));  // blanks kept as stored
        b.AdjustWidth = c.width;
        mainwindow::CheckOptionDefault(b);
        EXPECT_EQ(model::ByteToStr(b.TLossName), c.nameAfter) << c.name << c.width;
        EXPECT_EQ(b.AdjustWidth, c.widthAfter) << c.name << c.width;
    }
}

TEST_F(SettingsTest, WriteStoresBlockAndGraphOutputButNeverMode) {
    auto st = Read();
    ws.Units.DistUnit = 3;
    ws.Units.LevelResolution = 1;
    ws.Units.IorMode = 2;
    st->CursorMode = 1;
    st->DateFormat = 2;
    st->GazoFlag = 1;
    st->GraphFilterIndex = 3;
    // An equals sign, a semicolon and a blank inside the value must survive, although INI syntax
    // gives the first two a meaning.
    st->GraphFileName = "/pictures/a=b; c.png";
    st->IniData.WindowSize = 2;
    model::StrToByte(QString("JA"), st->IniData.Language);
    ASSERT_TRUE(mainwindow::WriteIniData(*st, ws));

    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.contains("[Settings]")) << text.constData();
    EXPECT_TRUE(text.contains("[GraphOutput]")) << text.constData();
    EXPECT_FALSE(text.contains("[Mode]")) << text.constData();
    EXPECT_FALSE(text.contains("GAZO")) << text.constData();
    EXPECT_FALSE(text.contains("IOR")) << text.constData();

    // A second workspace keeps the changed units of ws from hiding a value that was not stored;
    // IorMode 2 therefore comes back as the default 4.
    model::Workspace ws2;
    auto back = std::make_unique<MainSettingsState>();
    ASSERT_TRUE(mainwindow::ReadIniData(*back, ws2));
    EXPECT_EQ(ws2.Units.DistUnit, 3);
    EXPECT_EQ(ws2.Units.LevelResolution, 1);
    EXPECT_EQ(ws2.Units.IorMode, 4);
    EXPECT_EQ(back->CursorMode, 1);
    EXPECT_EQ(back->DateFormat, 2);
    EXPECT_EQ(back->GazoFlag, 0);
    EXPECT_EQ(back->GraphFilterIndex, 3);
    EXPECT_EQ(back->GraphFileName, "/pictures/a=b; c.png");
    EXPECT_EQ(std::memcmp(&back->IniData, &st->IniData, sizeof back->IniData), 0);
}

TEST_F(SettingsTest, ExistingFileKeepsItsOtherLinesAndModeIsRead) {
    const QByteArray report =
        "; written by hand\n"
        "[report]\n"
        "Title=Acceptance ; site A\n"
        "\n";
    // Section and key names are in other letter cases and one has blanks round the equals sign;
    // the read must still find them.
    const QByteArray mode =
        "[MODE]\n"
        "gazo = 1\n"
        "Ior=2\n"
        "\n";
    const QByteArray tail =
        "; templates follow\n"
        "[Template]\n"
        "File=/t/x.xlsx\n";
    WriteFile(report +
              "[graphoutput]\n"
              "TYPE=70000\n"
              "path=\"/p/last.png   \"\n"
              "\n" +
              mode + tail);
    auto st = Read();
    EXPECT_EQ(st->GazoFlag, 1);
    EXPECT_EQ(ws.Units.IorMode, 2);
    EXPECT_EQ(st->GraphFilterIndex, 1);  // outside 16 bits: the default
    EXPECT_EQ(st->GraphFileName, "/p/last.png");

    st->GraphFileName = "";
    ASSERT_TRUE(mainwindow::WriteIniData(*st, ws));
    const QByteArray text = ReadAll(path);
    // The write changes values where they stand, under the file's own spelling: TYPE becomes the 1
    // taken as default and path becomes empty. The new [Settings] section can only come after the
    // old text.
    EXPECT_TRUE(text.startsWith(report + "[graphoutput]\nTYPE=1\npath=\n\n" + mode + tail)) << text.constData();
    EXPECT_EQ(text.count("[Settings]"), 1);
    EXPECT_EQ(text.count("[GraphOutput]") + text.count("[graphoutput]"), 1);

    // "Path" present but empty.
    auto again = Read();
    EXPECT_EQ(again->GraphFileName, "");
}

TEST_F(SettingsTest, DataFolderAndDriveKeepTheirTerminatingZero) {
    auto st = Read();
    // The slash and 258 letters make 259 characters, the longest folder that leaves byte 259 of
    // the field for the 0.
    const QString folder259 = "/" + QString(258, 'f');
    model::StrToByte(folder259, st->IniData.DataFolder);
    std::memcpy(st->IniData.DataDrive, "/dxy", 4);  // no 0 byte
    ASSERT_TRUE(mainwindow::WriteIniData(*st, ws));
    // The write ends the strings in the caller's own block too, so DataDrive, filled with four
    // characters, now reads /dx.
    EXPECT_EQ(st->IniData.DataFolder[259], 0);
    EXPECT_EQ(model::ByteToStr(st->IniData.DataDrive), "/dx");

    auto back = Read();
    EXPECT_EQ(model::ByteToStr(back->IniData.DataFolder), folder259);
    EXPECT_EQ(back->IniData.DataFolder[259], 0);
    EXPECT_EQ(model::ByteToStr(back->IniData.DataDrive), "/dx");

    // A folder that filled the whole field is cut by one character so that
    // the 0 byte fits.
    std::memset(st->IniData.DataFolder, 'g', sizeof st->IniData.DataFolder);
    ASSERT_TRUE(mainwindow::WriteIniData(*st, ws));
    EXPECT_EQ(model::ByteToStr(st->IniData.DataFolder), QString(259, 'g'));
}

TEST_F(SettingsTest, TooLongPathIsRefusedNotCut) {
    // The 240 letters and the 24 characters of /QL518300C/QL518300C.INI make 264 even before the
    // temporary folder's own path is added.
    const QString deep = dir.filePath(QString(240, 'd'));
    qputenv("XDG_CONFIG_HOME", deep.toUtf8());
    auto st = std::make_unique<MainSettingsState>();
    QString error;
    EXPECT_FALSE(mainwindow::ReadIniData(*st, ws, &error));
    EXPECT_TRUE(error.contains(deep)) << error.toStdString();
    // A refused path leaves IniPath empty, while the defaults hold all the same.
    EXPECT_EQ(st->IniData.IniPath[0], 0);
    EXPECT_EQ(ws.Units.IorMode, 4);
    EXPECT_EQ(st->FilePattern[0], "*.dat");

    // With no usable path the write fails too, and it must not leave a folder behind.
    EXPECT_FALSE(mainwindow::WriteIniData(*st, ws));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
