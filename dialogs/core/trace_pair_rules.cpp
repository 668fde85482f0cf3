/*
 * Keeps a pair of checked boxes in the order they were checked, and fits the caption of a box into
 * two lines. Text widths come from the caller's measuring function, so no font or widget is needed
 * here.
 */
#include "dialogs/core/trace_pair_rules.h"

namespace dialogs {

namespace {

// The box's text width: its width less the check mark and margins
// (390 twips).
int TextWidth(int boxWidth) { return boxWidth - 26; }

}  // namespace

// Checking 3, 5 and then 7 gives (3, 5), then (5, 7) with 3 returned to be unchecked. Unchecking a
// box outside the pair changes nothing.
int ChkWaveClicked(PairChoice& p, int index, bool checked) {
    const auto i = static_cast<std::int16_t>(index);
    int uncheck = -1;
    if (!checked) {
        if (i == p.SelNo1) {
            // The second moves up, so SelNo2 is never set without SelNo1.
            p.SelNo1 = p.SelNo2;
            p.SelNo2 = -1;
        } else if (i == p.SelNo2) {
            p.SelNo2 = -1;
        }
        return uncheck;
    }
    if (p.SelNo1 == -1) {
        p.SelNo1 = i;
        return uncheck;
    }
    if (p.SelNo2 != -1) {
        uncheck = p.SelNo1;
        p.SelNo1 = p.SelNo2;
    }
    p.SelNo2 = i;
    return uncheck;
}

QString SelWaveCaption(int slot, bool loaded, const QString& fileName, int boxWidth,
                       const std::function<int(const QString&)>& textWidth) {
    QString caption = QString::number(slot + 1) + QLatin1Char('.');
    if (!loaded) return caption;
    caption += fileName;
    const int limit = 2 * TextWidth(boxWidth);
    while (caption.size() > 2 && textWidth(caption) >= limit) caption.chop(1);
    return caption;
}

QString SelWaveCaptionLines(const QString& caption, int boxWidth, const std::function<int(const QString&)>& textWidth) {
    const int line = TextWidth(boxWidth);
    if (textWidth(caption) < line) return caption;
    // The first line takes one character even if that alone is too wide.
    qsizetype n = 1;
    while (n < caption.size() && textWidth(caption.left(n + 1)) < line) ++n;
    return caption.left(n) + QLatin1Char('\n') + caption.mid(n);
}

}  // namespace dialogs
