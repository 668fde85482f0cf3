// make_templates <description> <folder>: writes the report templates of both
// languages from their description.
#include <QCoreApplication>
#include <cstdio>

#include "platform/workbook/template_generator.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_templates <description> <folder>\n");
        return 2;
    }
    QString error;
    if (!workbook::GenerateTemplates(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
        std::fprintf(stderr, "make_templates: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
