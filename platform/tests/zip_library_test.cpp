// libzip opened at its first use: a library that is missing or is not libzip
// is refused with a sentence that names it, libzip itself loads whole.
#include <gtest/gtest.h>

#include "platform/zip_library.h"

namespace {

TEST(ZipLibraryTest, AMissingOrForeignLibraryIsRefusedByName) {
    struct Case {
        const char* Soname;
        const char* Says;
    } cases[] = {
        {"libql-no-such-zip.so.9", "cannot be loaded"},
        {"libz.so.1", "has no function zip_close"},  // a library, but not libzip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Soname);
        platform::ZipLibrary functions;
        QString error;
        EXPECT_FALSE(platform::OpenZipLibrary(c.Soname, functions, error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("The zip library %1 ").arg(QLatin1String(c.Soname))))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.Says))) << error.toStdString();
    }
    QString error;
    const platform::ZipLibrary* zip = platform::LoadZipLibrary(&error);
    ASSERT_NE(zip, nullptr) << error.toStdString();
    EXPECT_EQ(zip, platform::LoadZipLibrary());  // loaded once
    zip_stat_t st;
    zip->zip_stat_init(&st);
    EXPECT_EQ(st.valid, 0u);
}

}  // namespace
