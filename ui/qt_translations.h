// Qt's own texts (the file chooser, the standard buttons of message boxes)
// in the program's language: the Japanese texts load Qt's Japanese
// translations, the English texts need none.
#pragma once

namespace ui {

// Installs Qt's translations for `langOffset` on the application, or takes
// them away when the language needs none; a second call with the same
// language changes nothing. Returns whether Qt's texts are now translated
// (false also where the translations are not installed on the machine).
bool UseQtTranslations(int langOffset);

}  // namespace ui
