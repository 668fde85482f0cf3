#include "platform/widgets/qt_printer.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "testsupport/qt_app.h"

namespace {

struct Measure {
    const char* face;
    double size;
    bool bold;
    const char* text;
};

// Widths asked again and in any order answer as a first measure of the text
// on a new printer does, for each face, size and weight.
TEST(QtPrinterBackendTest, RepeatedWidthsAnswerAsAFirstMeasure) {
    testing_qt::EnsureApplication();
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    const Measure cases[] = {
        {"Arial", 10, false, "Event  Distance  Loss"},
        {"Arial", 10, true, "Event  Distance  Loss"},
        {"Arial", 10.5, false, "Event  Distance  Loss"},
        {"Courier New", 10, false, "Event  Distance  Loss"},
        {"Arial", 10, false, "12.345"},
        {"Arial", 10, false, ""},
    };
    platform::QtPrinterBackend backend(&printer);
    for (int pass = 0; pass < 3; ++pass) {
        // Before the last pass, more sizes than the memo keeps, each with
        // the cases' texts: the memo starts again and every text's place in
        // the width table is taken by others.
        if (pass == 2) {
            for (int tenth = 40; tenth <= 400; ++tenth)
                for (const Measure& m : cases) backend.TextWidth(QStringLiteral("Arial"), tenth / 10.0, m.text);
        }
        for (const Measure& m : cases) {
            SCOPED_TRACE(testing::Message() << m.face << ' ' << m.size << (m.bold ? " bold " : " ") << m.text);
            const QString face = QString::fromLatin1(m.face), text = QString::fromLatin1(m.text);
            const platform::QtPrinterBackend first(&printer);
            EXPECT_EQ(backend.StyledTextWidth(face, m.size, m.bold, text),
                      first.StyledTextWidth(face, m.size, m.bold, text));
            if (!m.bold) {
                EXPECT_EQ(backend.TextWidth(face, m.size, text), first.TextWidth(face, m.size, text));
            }
            EXPECT_EQ(backend.TextHeight(face, m.size), first.TextHeight(face, m.size));
        }
    }
    const QString text = QString::fromLatin1(cases[0].text);
    EXPECT_NE(backend.StyledTextWidth(QStringLiteral("Arial"), 10, true, text),
              backend.StyledTextWidth(QStringLiteral("Arial"), 10, false, text));
    EXPECT_NE(backend.TextWidth(QStringLiteral("Arial"), 10.5, text),
              backend.TextWidth(QStringLiteral("Arial"), 10, text));
}

}  // namespace
