/*
 * Checks that Qt's own button and file chooser texts change with the Japanese translations and
 * return to their source texts with English. Where the translation file is not installed the test
 * skips itself, as there is nothing to load.
 */
#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

#include "platform/strings.h"
#include "testsupport/qt_app.h"

namespace {

// translate() returns the source text when no installed translator knows it, which is what the
// comparisons below rely on.
QString QtText(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

}  // namespace

TEST(QtTranslationsTest, JapaneseTranslatesQtsButtonsAndEnglishGivesThemBack) {
    testing_qt::EnsureApplication();
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "Qt's Japanese translations are not installed";

    ASSERT_TRUE(ui::UseQtTranslations(platform::kLangJapanese));
    EXPECT_TRUE(ui::UseQtTranslations(platform::kLangJapanese));  // a second call keeps them
    for (const char* text : {"&Yes", "&No", "Cancel"}) {          // "OK" reads "OK" in Japanese too
        const QString shown = QtText("QPlatformTheme", text);
        EXPECT_FALSE(shown.isEmpty()) << text;
        EXPECT_NE(shown, QLatin1String(text)) << text;
    }
    EXPECT_NE(QtText("QFileDialog", "File &name:"), QStringLiteral("File &name:"));

    // False here means that Qt's texts are untranslated, the state wanted for English.
    EXPECT_FALSE(ui::UseQtTranslations(platform::kLangEnglish));
    EXPECT_EQ(QtText("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}
