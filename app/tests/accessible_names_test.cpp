// Every input control of the main window, the Open dialog, the measurement
// parameters and the report wizard's pages has a name for assistive tools
// from its label (a buddy label or an accessible name), in both languages,
// found by walking the windows' accessibility trees as a screen reader does.
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <set>

#include "app/tests/program_fixture.h"
#include "dialogs/modal_dialogs.h"
#include "libs/tracedialogs/dialog_runner.h"
#include "mainwindow/main_form.h"
#include "report/output_param_page.h"
#include "report/report_wizard.h"
#include "report/wizard_pages.h"
#include "testsupport/recording_wizard_dialogs.h"

namespace {

bool IsInput(QAccessible::Role role) {
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ScrollBar:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree: return true;
    default: return false;
    }
}

// The name a screen reader reads for the control: its accessible name, else
// the label whose buddy it is, else a box's own text. A frame's title around
// the control names the frame, not the control. On Linux a combo box's
// accessible name is its current text and its label comes as a relation;
// every other control's accessible name is the name found here.
QString NameOf(QAccessibleInterface& a, QWidget& w) {
    QString name = w.accessibleName();
    for (const auto& [label, relation] : a.relations(QAccessible::Label))
        if (name.isEmpty() && qobject_cast<QLabel*>(label->object())) name = label->text(QAccessible::Name);
    if (name.isEmpty() && (a.role() == QAccessible::CheckBox || a.role() == QAccessible::RadioButton))
        name = a.text(QAccessible::Name);
    if (!name.isEmpty() && a.role() != QAccessible::ComboBox) {
        EXPECT_EQ(a.text(QAccessible::Name), name);
    }
    return name;
}

// A control's place for the messages: its object names up to the window.
QString PathOf(const QWidget& w) {
    QString path = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    for (const QWidget* p = w.parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty()) path = p->objectName() + QLatin1Char('/') + path;
    return path;
}

struct Walk {
    QStringList Unnamed;
    std::map<QString, QString> Names;  // control path -> name
};

// The scroll bars of a scroll area belong to it, not to the form.
bool OfScrollArea(const QWidget& w) {
    for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return qobject_cast<const QScrollBar*>(&w) != nullptr;
    return false;
}

void Visit(QAccessibleInterface* a, Walk& walk) {
    if (!a || !a->isValid()) return;
    auto* w = qobject_cast<QWidget*>(a->object());
    if (w && IsInput(a->role())) {
        // A control hidden by its form stays hidden when the window shows.
        if (!OfScrollArea(*w) && !w->isHidden()) {
            const QString name = NameOf(*a, *w);
            if (name.trimmed().isEmpty()) walk.Unnamed << PathOf(*w);
            walk.Names[PathOf(*w)] = name;
        }
        return;  // a list's, a table's or a box's parts are its own
    }
    for (int i = 0; i < a->childCount(); ++i) Visit(a->child(i), walk);
}

Walk WalkWindow(QWidget& window) {
    Walk walk;
    Visit(QAccessible::queryAccessibleInterface(&window), walk);
    return walk;
}

class AccessibleNamesTest : public ::testing::TestWithParam<const char*>, public app::RunningProgram {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(WriteSettings(QByteArray("Language=") + GetParam() + "\n"));
        Start();
        const QString path =
            QString::fromStdString((testsupport::SamplesDir() / "sid5432__M200_Sample_005_S13.sor").string());
        ASSERT_EQ(form->Opening().FileOpen(path, 0), 0);
    }

    // The names of the window's inputs, none missing.
    std::map<QString, QString> ExpectAllNamed(QWidget& window) {
        const Walk walk = WalkWindow(window);
        EXPECT_FALSE(walk.Names.empty()) << window.objectName().toStdString();
        EXPECT_TRUE(walk.Unnamed.isEmpty())
            << window.objectName().toStdString()
            << " has unnamed inputs: " << walk.Unnamed.join(QStringLiteral(", ")).toStdString();
        return walk.Names;
    }
};

TEST_P(AccessibleNamesTest, TheMainWindowNamesEveryInput) { ExpectAllNamed(*form); }

TEST_P(AccessibleNamesTest, TheOpenDialogNamesEachSlotsFolderAndFileName) {
    std::map<QString, QString> names;
    QStringList labels;
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        names = ExpectAllNamed(d);
        for (const QLabel* l : d.findChildren<QLabel*>()) labels << l->text();
        return static_cast<int>(QDialog::Rejected);
    });
    form->Opening().Menu_Open();
    tracedialogs::SetDialogRunner({});
    ASSERT_TRUE(names.count(QStringLiteral("Folder(7)")));
    // Named by the column headings the dialog shows, in its language.
    for (const char* box : {"Folder(0)", "FileName(0)"}) {
        const QString name = names[QString::fromLatin1(box)];
        EXPECT_TRUE(name.endsWith(QLatin1String(" 1")) && labels.contains(name.chopped(2))) << name.toStdString();
    }
    // Sixteen boxes, sixteen names.
    std::set<QString> distinct;
    for (int i = 0; i < 8; ++i) {
        distinct.insert(names[QStringLiteral("Folder(%1)").arg(i)]);
        distinct.insert(names[QStringLiteral("FileName(%1)").arg(i)]);
    }
    EXPECT_EQ(distinct.size(), 16u);
}

TEST_P(AccessibleNamesTest, TheThresholdBoxesAreNamedByTheirOwnLabels) {
    std::map<QString, QString> names;
    QString frame;
    QStringList labels;
    dialogs::ModalDialogScript script([&](QDialog& d) {
        names = ExpectAllNamed(d);
        if (auto* f = d.findChild<QGroupBox*>(QStringLiteral("ThrFrame"))) frame = f->title();
        for (int i = 0; i < 3; ++i)
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("ThrLabel(%1)").arg(i))) labels << l->text();
        d.reject();
    });
    form->MeasCommands().Menu_MeasParameter();
    ASSERT_FALSE(frame.isEmpty());
    ASSERT_EQ(labels.size(), 3);
    // Each box reads as the label beside it, in the program's language, and
    // not as the frame around the three.
    const QStringList read = {names[QStringLiteral("ThrFrame/SlossText")], names[QStringLiteral("ThrFrame/RlossText")],
                              names[QStringLiteral("ThrFrame/FiberText")]};
    EXPECT_EQ(read, labels);
    EXPECT_FALSE(read.contains(frame));
}

TEST_P(AccessibleNamesTest, EveryPageOfTheReportWizardNamesEveryInput) {
    testsupport::RecordingWizardDialogs dialogs;
    parts->Report->Host.Dialogs = &dialogs;
    QStringList seen;
    std::map<QString, QString> output;
    ui::ModalDialogScript script([&](QDialog& page) {
        seen << page.objectName();
        const std::map<QString, QString> names = ExpectAllNamed(page);
        if (auto* setup = qobject_cast<report::SetupOperationDlg*>(&page)) {
            setup->NextButton->click();
        } else if (auto* files = qobject_cast<report::FileSelectDlg*>(&page)) {
            files->Answer = report::PageAnswer::Next;
        } else if (auto* out = qobject_cast<report::ReportOutputParamDlg*>(&page)) {
            output = names;
            out->Answer = report::PageAnswer::Cancel;
        }
    });
    form->Batch().Menu_ReportOutput();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("SetupOperationDlg"), QStringLiteral("FileSelectDlg"),
                                 QStringLiteral("ReportOutputParamDlg")}));
    // The output page's thresholds and warning limits each read as their own.
    std::set<QString> distinct;
    int boxes = 0;
    for (const auto& [path, name] : output) {
        if (!path.contains(QLatin1String("ET"))) continue;
        ++boxes;
        distinct.insert(name);
    }
    EXPECT_GT(boxes, 0);
    EXPECT_EQ(static_cast<int>(distinct.size()), boxes);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNamesTest, ::testing::Values("EN", "JA"));

}  // namespace
