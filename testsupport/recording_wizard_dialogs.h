// The report wizard's dialogs for the tests: each printer dialog records the
// printer it was shown over and answers in turn from PrinterAnswers (the
// last answer again once they run out; no printer chosen when there are
// none); each save dialog records its folder and filter and answers
// SavePath (empty: cancelled).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "report/wizard_pages.h"

namespace testsupport {

class RecordingWizardDialogs : public report::WizardDialogs {
public:
    bool ChoosePrinter(QPrinter* printer, QWidget*) override {
        PrintersShown << printer;
        if (PrinterAnswers.isEmpty()) return false;
        return PrinterAnswers.value(PrintersShown.size() - 1, PrinterAnswers.last());
    }
    QString SaveFileName(const QString& folder, const QString& filter, QWidget*, const QFont&) override {
        SaveFolders << folder;
        SaveFilters << filter;
        return SavePath;
    }

    QList<bool> PrinterAnswers;
    QString SavePath;
    QList<QPrinter*> PrintersShown;
    QStringList SaveFolders;
    QStringList SaveFilters;
};

}  // namespace testsupport
