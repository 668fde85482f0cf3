/*
 * Checks the string rules for saving a graphic: telling the type from a name's ending, completing
 * a typed name from the chosen filter entry, cutting the extension off the remembered name and
 * splitting a filter string. Types and entries share the numbers 1 to 4, in the order bmp, jpg,
 * png, tif, and 0 means none.
 */
#include <gtest/gtest.h>

#include "print/core/picture_files.h"

namespace {

using print::GraphicFileType;
using print::ResolveGraphicTarget;

// Letter case is ignored and only the end of the name counts, so a.png.txt has no type.
TEST(GraphicFileTypeTest, KnownExtensionsOnlyAfterMoreThanFourCharacters) {
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"a.bmp", 1}, {"a.JPG", 2},  {"trace.Png", 3}, {"x.tif", 4},     {".png", 0},
        {"png", 0},   {"a.jpeg", 0}, {"a.tiff", 0},    {"a.png.txt", 0}, {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GraphicFileType(QString::fromUtf8(c.name)), c.type) << c.name;
}

// The type returned belongs to the finished path, not to the entry: trace.JPG with entry 1 gives
// type 2.
TEST(GraphicFileTypeTest, TheSavedNameFollowsTheTypedExtensionElseTheChosenEntry) {
    const struct {
        const char* typed;
        int entry;
        const char* path;
        int type;
    } cases[] = {
        {"/pic/trace", 3, "/pic/trace.png", 3},
        {"/pic/trace.JPG", 1, "/pic/trace.JPG", 2},        // the name's extension wins
        {"/pic/trace.jpeg", 2, "/pic/trace.jpeg.jpg", 2},  // not recognised: the entry's added
        {"/pic/.png", 4, "/pic/.png.tif", 4},              // four characters are no extension
        {"/pic.png/a", 1, "/pic.png/a.bmp", 1},            // only the name counts, not the folder
        {"/pic/a", 0, "/pic/a", 0},                        // no entry: no type
    };
    for (const auto& c : cases) {
        const print::GraphicTarget t = ResolveGraphicTarget(QString::fromUtf8(c.typed), c.entry);
        EXPECT_EQ(t.Path, QString::fromUtf8(c.path)) << c.typed;
        EXPECT_EQ(t.Type, c.type) << c.typed;
    }
}

// A name too short to hold an extension is remembered as an empty string.
TEST(GraphicFileTypeTest, TheRememberedNameLosesTheExtension) {
    EXPECT_EQ(print::RememberedGraphicName(QStringLiteral("/pic/a.png")), QStringLiteral("/pic/a"));
    EXPECT_EQ(print::RememberedGraphicName(QStringLiteral("abc")), QString());
}

TEST(GraphicFileTypeTest, FilterEntriesInTypeOrder) {
    const QStringList f = print::GraphicNameFilters(
        QStringLiteral("BITMAP(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg|PNG(*.png)|*.png|TIFF(*.tif)|*.tif"));
    EXPECT_EQ(f, (QStringList{QStringLiteral("BITMAP(*.bmp)"), QStringLiteral("JPEG(*.jpg)"),
                              QStringLiteral("PNG(*.png)"), QStringLiteral("TIFF(*.tif)")}));
    // A caption without its pattern gets it added in brackets, the form Qt name filters need.
    EXPECT_EQ(print::GraphicNameFilters(QStringLiteral("Pictures|*.png")),
              QStringList{QStringLiteral("Pictures (*.png)")});
}

}  // namespace
