/*
 * Keeps one translator for the application and installs or removes it as the language asks; a
 * static flag remembers the state, so a repeated call returns early.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "platform/strings.h"

namespace ui {

bool UseQtTranslations(int langOffset) {
    // Owned by the application, so it goes with it.
    static QPointer<QTranslator> translator;
    static bool installed = false;
    if (!QCoreApplication::instance()) return false;
    if (!translator) {
        translator = new QTranslator(QCoreApplication::instance());
        // A new translator is not installed yet, whatever the flag said of one destroyed with an
        // earlier application.
        installed = false;
    }

    const bool wanted = langOffset == platform::kLangJapanese;
    if (wanted == installed) return installed;
    if (!wanted) {
        QCoreApplication::removeTranslator(translator);
        installed = false;
        return false;
    }
    // Removal leaves the loaded texts in the translator, so a switch back to Japanese skips the
    // load.
    if (translator->isEmpty() &&
        !translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = QCoreApplication::installTranslator(translator);
    return installed;
}

}  // namespace ui
