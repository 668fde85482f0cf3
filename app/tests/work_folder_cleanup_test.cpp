// The start-up of the assembled program removes the report work folders an
// earlier run left in the user's runtime folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/running_program.h"
#include "testsupport/qt_app.h"

namespace {

// Plants prefixed folders, a prefixed plain file and a prefixed link in the runtime folder, starts
// the program and checks which of them remain.
void Write(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

TEST(WorkFolderCleanUp, StartUpRemovesPrefixedFoldersAndLinksOnly) {
    testing_qt::EnsureApplication();
    app::RunningProgram program;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Stops the test before it creates anything if the runtime folder is not the one the program
    // object set up.
    ASSERT_EQ(runtime, program.config.path());
    const QString r = runtime + "/";
    ASSERT_TRUE(QDir().mkpath(r + "~QL518300Cab12cd/sub"));
    Write(r + "~QL518300Cab12cd/sub/WorkFile1_0001.tmp");
    ASSERT_TRUE(QDir().mkpath(r + "~QL518300Cef34gh"));
    Write(r + "~QL518300Cef34gh/x_plant.xlsx");
    Write(r + "~QL518300Cplain");
    ASSERT_TRUE(QDir().mkpath(r + "target"));
    Write(r + "target/keep.txt");
    ASSERT_EQ(symlink(QFile::encodeName(r + "target").constData(), QFile::encodeName(r + "~QL518300Clink").constData()),
              0);

    program.Start();
    EXPECT_FALSE(QFileInfo::exists(r + "~QL518300Cab12cd"));
    EXPECT_FALSE(QFileInfo::exists(r + "~QL518300Cef34gh"));
    EXPECT_TRUE(QFileInfo(r + "~QL518300Cplain").isFile());
    // isSymLink looks at the link itself, whereas exists would follow it to the target.
    EXPECT_FALSE(QFileInfo(r + "~QL518300Clink").isSymLink());
    // The file behind the link shows that the link was removed without emptying the folder it
    // points to.
    EXPECT_TRUE(QFileInfo(r + "target/keep.txt").isFile());
}

}  // namespace
