#include "platform/widgets/qt_printer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPrinter>
#include <QTemporaryDir>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "testsupport/qt_app.h"

namespace {

struct Measure {
    const char* face;
    double size;
    bool bold;
    const char* text;
};

// A printer set to a PDF file in a temporary folder.
struct PdfPrinter {
    bool app = (testing_qt::EnsureApplication(), true);
    QTemporaryDir dir;
    QPrinter printer;
    PdfPrinter() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    }
};

// Widths asked again and in any order answer as a first measure of the text
// on a new printer does, for each face, size and weight.
TEST(QtPrinterBackendTest, RepeatedWidthsAnswerAsAFirstMeasure) {
    PdfPrinter pdf;
    QPrinter& printer = pdf.printer;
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

#if defined(__GLIBC__)
// The heap Qt's writer takes for compressing pages (two 16 MiB arrays a
// page) is not kept once the document is done and the event loop has run,
// whether the document was ended or dropped.
TEST(QtPrinterBackendTest, APdfsPageBuffersAreGivenBackOnceTheLoopRuns) {
    PdfPrinter pdf;
    QPrinter& printer = pdf.printer;
    for (const bool end : {true, false}) {
        platform::QtPrinterBackend backend(&printer);
        ASSERT_TRUE(backend.Start());
        for (int page = 0; page < 3; ++page) {
            if (page > 0) backend.NewPage();
            backend.Text(1440, 1440, QStringLiteral("Event  Distance  Loss"), QStringLiteral("Arial"), 10, 0);
        }
        if (end)
            backend.EndDoc();
        else
            backend.KillDoc();
        QCoreApplication::processEvents();
        EXPECT_LT(mallinfo2().fordblks, std::size_t{8} << 20) << (end ? "ended" : "dropped");
    }
}
#endif

}  // namespace
