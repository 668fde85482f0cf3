// A link to the workbook component over the report templates made once per
// test binary, with its settings file, templates folder and work-folder root
// in temporary folders of the case, and the message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "excel/core/excel_link.h"
#include "platform/strings.h"
#include "platform/workbook/template_generator.h"
#include "testsupport/qt_app.h"

namespace excel_testing {

// The link's host with a test's scripted answers; unset, as NoExcelHost.
class ScriptedHost : public excel::ExcelHost {
public:
    std::function<int()> LangOffsetStep;
    std::function<int(const QString& text, excel::BoxButtons buttons, excel::BoxIcon icon)> MessageStep;

    int LangOffset() override { return LangOffsetStep ? LangOffsetStep() : 20000; }
    int Message(const QString& text, excel::BoxButtons buttons, excel::BoxIcon icon) override {
        if (MessageStep) return MessageStep(text, buttons, icon);
        return buttons == excel::BoxButtons::OK ? platform::MsgOK : platform::MsgCancel;
    }
};

// The report templates' description.
inline QString TemplateDescription() {
    QFile in(QStringLiteral(QL_SOURCE_DIR "/resources/templates/report_templates.txt"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << in.fileName().toStdString();
    return QString::fromUtf8(in.readAll());
}

// The report templates made in folder from a description text, which is
// kept there as description.txt.
inline bool MakeTemplatesFrom(const QString& folder, const QString& text) {
    const QString description = folder + QStringLiteral("/description.txt");
    QFile out(description);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(text.toUtf8());
    out.close();
    QString error;
    const bool ok = workbook::GenerateTemplates(description, folder, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

// The report templates made from their description, with each line for
// which `drop` holds left out.
inline bool MakeTemplates(const QString& folder, const std::function<bool(const QString&)>& drop = {}) {
    QString text = TemplateDescription();
    if (text.isEmpty()) return false;
    if (drop) {
        QStringList kept;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!drop(line)) kept << line;
        text = kept.join(QLatin1Char('\n'));
    }
    return MakeTemplatesFrom(folder, text);
}

// The address of a cell in columns A to Z: "B7".
inline QString Address(int row, int column) { return QString(QChar('A' + column - 1)) + QString::number(row); }

struct ShownBox {
    QString Text;
    excel::BoxButtons Buttons;
    excel::BoxIcon Icon;
};

// The templates of a test suite, made once before its first test.
class SuiteTemplates {
public:
    static void Make() {
        testing_qt::EnsureApplication();
        templates_ = new QTemporaryDir;
        ASSERT_TRUE(MakeTemplates(templates_->path()));
    }
    static void Remove() {
        delete templates_;
        templates_ = nullptr;
    }
    static QString Folder() { return templates_->path(); }

private:
    static inline QTemporaryDir* templates_ = nullptr;
};

class ExcelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteTemplates::Make(); }
    static void TearDownTestSuite() { SuiteTemplates::Remove(); }

    ExcelTest() {
        services.SettingsPath = dir.filePath(QStringLiteral("QL518300C.INI"));
        services.TemplatesFolder = TemplatesFolder();
        services.TempRoot = root.path();
        host.LangOffsetStep = [this] { return lang; };
        host.MessageStep = [this](const QString& text, excel::BoxButtons b, excel::BoxIcon i) -> int {
            shown.push_back({text, b, i});
            if (answers.empty()) return b == excel::BoxButtons::OK ? platform::MsgOK : platform::MsgCancel;
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        services.Host = &host;
        link = std::make_unique<excel::ExcelLink>(services);
    }

    static QString TemplatesFolder() { return SuiteTemplates::Folder(); }
    static QString Template(bool japanese = false) {
        return SuiteTemplates::Folder() +
               (japanese ? QStringLiteral("/Template_J.xltx") : QStringLiteral("/Template_E.xltx"));
    }
    QString Res(int n) const { return platform::LoadResString(lang + n); }

    QTemporaryDir dir;
    QTemporaryDir root;
    int lang = 20000;
    std::vector<ShownBox> shown;
    std::vector<int> answers;
    ScriptedHost host;
    excel::ExcelServices services;
    std::unique_ptr<excel::ExcelLink> link;
};

}  // namespace excel_testing
