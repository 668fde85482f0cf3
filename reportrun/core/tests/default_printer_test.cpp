#include <gtest/gtest.h>

#include <vector>

#include "reportrun/core/default_printer.h"

using reportrun::DefaultPrinter;
using reportrun::PrinterChoice;

namespace {

// The program's printer as a plain choice, with every change recorded.
struct ProgramPrinter : reportrun::PrinterAccess {
    PrinterChoice Now;
    QStringList Names{QStringLiteral("Lab"), QStringLiteral("Office"), QStringLiteral("Office")};
    std::vector<PrinterChoice> Applied;

    PrinterChoice Read() override { return Now; }
    QStringList Installed() override { return Names; }
    void Apply(const PrinterChoice& c) override {
        Applied.push_back(c);
        Now = c;
    }
};

PrinterChoice Printer(const char* name, int orientation = 0) {
    PrinterChoice c;
    c.Name = QString::fromLatin1(name);
    c.Orientation = orientation;
    return c;
}

}  // namespace

TEST(DefaultPrinter, OpeningAndClosingTheWizardChangesNothing) {
    ProgramPrinter p;
    p.Now = Printer("Office");
    DefaultPrinter d(p);
    d.SaveDefaultPrinter();
    EXPECT_EQ(d.SavedPrinterDevice, "Office");
    d.RestoreDefaultPrinter();
    EXPECT_TRUE(p.Applied.empty());
}

TEST(DefaultPrinter, APrinterChosenForAReportIsReplacedByThePreviousChoice) {
    ProgramPrinter p;
    p.Now = Printer("Office");
    DefaultPrinter d(p);
    d.SaveDefaultPrinter();
    p.Now = Printer("Lab", 1);  // chosen in the wizard
    d.RestoreDefaultPrinter();
    ASSERT_EQ(p.Applied.size(), 1u);
    EXPECT_EQ(p.Now, Printer("Office"));

    // A page set-up changed on the same printer is put back too.
    p.Now = Printer("Office", 1);
    d.RestoreDefaultPrinter();
    EXPECT_EQ(p.Now, Printer("Office"));

    // PDF output needs no installed printer.
    PrinterChoice pdf;
    pdf.Pdf = true;
    pdf.File = QStringLiteral("report.pdf");
    p.Now = pdf;
    d.SaveDefaultPrinter();
    EXPECT_TRUE(d.SavedPrinterDevice.isEmpty());
    p.Names.clear();
    p.Now = Printer("Lab");
    d.RestoreDefaultPrinter();
    EXPECT_EQ(p.Now, pdf);
}

TEST(DefaultPrinter, ARemovedPrinterOrNoneRememberedIsNotRestored) {
    ProgramPrinter p;
    DefaultPrinter d(p);
    p.Now = Printer("");  // no printer at all: nothing remembered
    d.SaveDefaultPrinter();
    p.Now = Printer("Lab");
    d.RestoreDefaultPrinter();
    EXPECT_TRUE(p.Applied.empty());

    d.SaveDefaultPrinter();
    p.Now = Printer("");  // a later opening without a printer keeps "Lab"
    d.SaveDefaultPrinter();
    EXPECT_EQ(d.SavedPrinterDevice, "Lab");
    p.Names = {QStringLiteral("Office")};  // "Lab" was removed
    d.RestoreDefaultPrinter();
    EXPECT_TRUE(p.Applied.empty());
}
