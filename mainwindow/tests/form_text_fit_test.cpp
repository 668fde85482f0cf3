// Every label of the main window shows its whole text in each window size
// and language, its values at their widest; so do the grids' headings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QMenu>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidgetItem>
#include <QLabel>
#include <QStyle>
#include <tuple>

#include "libs/tracedialogs/tracedialogs.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/drawn_text.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "ui/window_look.h"
#include "testsupport/fiber_files.h"

namespace {

struct Widest {
    const char* Name;  // objectName; "(i)" elements listed one by one
    QStringList Texts;
};

QStringList L(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

// The widest values each value label shows.
std::vector<Widest> WidestValues(bool japanese) {
    QStringList dates;
    if (japanese) {
        dates << QStringLiteral("2024-12-30 23:59");
    } else {
        for (const char* m : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
            dates << QStringLiteral("30-%1-2024 23:59").arg(QLatin1String(m))
                  << QStringLiteral("%1-30-2024 23:59").arg(QLatin1String(m));
    }
    const QStringList distance = L({"-888.88888", "-888888.88"});
    const QStringList level = L({"-888.888", "<888.888", " **.***"});
    std::vector<Widest> v = {
        {"DistRange", L({"-888.88888km(A)", "-888888.88ft(A)"})},
        {"SmpStart", L({"-888.88888km", "-888888.88ft"})},
        {"SmpEnd", L({"-888.8888km", "-888888.8ft"})},
        {"SmpRes", L({"-888.88888mi", "-888888.88m"})},
        {"Iorlabel", L({"1.465000"})},
        {"Wavelength", L({"1650nm(SM)", "1310nm(GI)"})},
        {"PulseWidth", L({"20000ns(A)"})},
        {"AveLabel", L({"65535(9999s)"})},
        {"DateLabel", dates},
        {"AutoResultData(1)", L({"8888.8888", "888888.88"})},
        {"AutoResultData(2)", level},
        {"AutoResultData(4)", level},
        {"AutoResultUnit(2)", L({"dB/km", "dB/kf", "dB/mi"})},
        {"ZeroPosition", distance},
        {"LossResultData(0)", distance},
        {"LossResultData(1)", level},
        {"LossResultData(2)", level},
        {"TRLResultData", level},
        // The multi-fibre panels: the current fibre's results and the loss
        // panel's rows.
        {"AutoResultData(6)", L({"8888.8888", "888888.88"})},
        {"AutoResultData(5)", level},
        {"AutoResultData(8)", level},
        {"AutoResultUnit(4)", L({"dB/km", "dB/kf", "dB/mi"})},
    };
    for (const char* row :
         {"Loss(1)", "Loss(2)", "Loss(3)", "Loss(5)", "Loss(6)", "Loss(7)", "FLoss(1)", "FLoss(2)", "FLoss(3)"})
        v.push_back({row, level});
    for (int i = 0; i < 6; ++i) v.push_back({nullptr, distance});  // MarkPosition(i)
    for (int i = 0; i < 2; ++i) v.push_back({nullptr, distance});  // MarkPosition2(i)
    for (int i = 0; i < 4; ++i) v.push_back({nullptr, level});     // SpliceResultData(i)
    return v;
}

QStringList ElementNames() {
    QStringList names;
    for (int i = 0; i < 6; ++i) names << QStringLiteral("MarkPosition(%1)").arg(i);
    for (int i = 0; i < 2; ++i) names << QStringLiteral("MarkPosition2(%1)").arg(i);
    for (int i = 0; i < 4; ++i) names << QStringLiteral("SpliceResultData(%1)").arg(i);
    return names;
}

// A label's full name for a message: its parents' names and its own.
QString Path(const QWidget* w) {
    QString path = w->objectName();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        path = p->objectName() + QLatin1Char('/') + path;
    return path;
}

// Whether w lies on a dispersion panel, which lays out its own labels.
bool OnSubsystemPanel(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->objectName().endsWith(QLatin1String("Host")) && !p->objectName().startsWith(QLatin1String("MultiFiber")))
            return true;
    return false;
}

// The window's labels that show their text: on the form (not parked off
// it), with text.
void ExpectWholeTexts(const QWidget& form, const QString& when) {
    for (const QLabel* l : form.findChildren<QLabel*>()) {
        if (l->text().isEmpty() || l->mapTo(&form, QPoint(0, 0)).x() < 0 || OnSubsystemPanel(l)) continue;
        const int need = QFontMetrics(l->font()).horizontalAdvance(l->text());
        EXPECT_GE(l->width(), need) << qPrintable(when) << ": " << qPrintable(Path(l)) << " \"" << qPrintable(l->text())
                                    << "\"";
    }
}

using Case = std::tuple<int, const char*>;  // window size, language

class FormTextFitTest : public testing_mainwindow::MainFormEnv, public ::testing::WithParamInterface<Case> {
protected:
    // The window loaded at the case's size and in its language.
    void Start() {
        const auto [size, lang] = GetParam();
        ASSERT_NO_FATAL_FAILURE(WriteSizeAndLanguage(size, lang));
        Make().Initialize();
        ASSERT_EQ(ws.LangOffset, QByteArray(lang) == "JA" ? 10000 : 20000);
    }
};

TEST_P(FormTextFitTest, EveryLabelAndHeadingShowsItsWholeText) {
    const bool japanese = QByteArray(std::get<1>(GetParam())) == "JA";
    ASSERT_NO_FATAL_FAILURE(Start());
    mainwindow::MainForm& form = *this->form;

    ExpectWholeTexts(form, QStringLiteral("captions"));

    const QStringList elements = ElementNames();
    int element = 0;
    std::vector<std::pair<QLabel*, QStringList>> values;
    for (const Widest& w : WidestValues(japanese)) {
        const QString name = w.Name ? QString::fromLatin1(w.Name) : elements[element++];
        auto* label = form.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << qPrintable(name);
        values.emplace_back(label, w.Texts);
    }
    const qsizetype rounds = 24;
    for (qsizetype k = 0; k < rounds; ++k) {
        bool any = false;
        for (auto& [label, texts] : values) {
            if (k >= texts.size()) continue;
            label->setText(texts[k]);
            any = true;
        }
        if (!any) break;
        ExpectWholeTexts(form, QStringLiteral("values"));
    }

    // The grids' headings, inside the heading margins, in the heading's font.
    for (const platform::FlexGrid* g : form.findChildren<platform::FlexGrid*>()) {
        const QHeaderView* h = g->horizontalHeader();
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < g->Cols(); ++c) {
            const QTableWidgetItem* item = g->horizontalHeaderItem(c);
            if (!item || item->text().isEmpty()) continue;
            const QVariant font = item->data(Qt::FontRole);
            const QFontMetrics m(font.isValid() ? font.value<QFont>() : h->font());
            EXPECT_GE(g->columnWidth(c), m.horizontalAdvance(item->text()) + 2 * margin)
                << qPrintable(g->objectName()) << " column " << c << " \"" << qPrintable(item->text()) << "\"";
        }
    }
}

// The menu bar and its menus grow from the system's menu size as the
// controls' font grows from Small: Small keeps the system's size.
TEST_P(FormTextFitTest, MenusFollowTheWindowSize) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const double grown = ui::FontSizeForWindowSize(std::get<0>(GetParam())) / ui::FontSizeForWindowSize(0);
    const auto expectGrown = [grown](const QWidget& w) {
        EXPECT_NEAR(w.font().pointSizeF(), QApplication::font(&w).pointSizeF() * grown, 0.01) << qPrintable(Path(&w));
    };
    expectGrown(*form->menuBar());
    const QList<QMenu*> menus = form->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (const QMenu* m : menus) expectGrown(*m);
}

// The Open dialog's font grows as the menus' does; its layout follows it.
TEST_P(FormTextFitTest, TheOpenDialogFollowsTheWindowSize) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const double grown = ui::FontSizeForWindowSize(std::get<0>(GetParam())) / ui::FontSizeForWindowSize(0);
    double points = 0;
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        points = d.font().pointSizeF();
        return int(QDialog::Rejected);
    });
    form->Opening().Menu_Open();
    tracedialogs::SetDialogRunner({});
    EXPECT_NEAR(points, QApplication::font().pointSizeF() * grown, 0.01);
}

// The trace's event table: every number shows whole, a hand-added event's
// "*" before two digits included, and the table keeps its width.
TEST_P(FormTextFitTest, EveryEventNumberShowsWholeWithItsMark) {
    ASSERT_NO_FATAL_FAILURE(Start());
    testsupport::SynthSpec spec;
    spec.fiberEndKm = 11.5;
    for (int k = 1; k <= 11; ++k) spec.events.push_back({0.9 * k, 0.3, 0.0});
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, dir.path(), QStringLiteral("twelve.sor")), 0);
    ASSERT_EQ(form->Opening().FileOpen(dir.filePath(QStringLiteral("twelve.sor")), 0), 0);
    platform::FlexGrid& grid = *form->Context().Trace->EventGrids().EventTbl;
    auto tableWidth = [&grid] {
        int w = 0;
        for (int c = 0; c < grid.Cols(); ++c) w += grid.columnWidth(c);
        return w;
    };
    const int width = tableWidth();

    model::TraceRecord& cur = ws.CurWaveRec();
    ASSERT_GE(cur.EventCount, 10);
    for (int k = 0; k < cur.EventCount; ++k) cur.Events[k].EditMark = 1;
    form->Panels().DispEventTable();
    ASSERT_EQ(grid.TextMatrix(10, 0), QStringLiteral("*10"));
    // The loss per length column gives up what the numbers take.
    for (int r = 1; r < grid.Rows() && !grid.TextMatrix(r, 0).isEmpty(); ++r)
        for (const int c : {0, 5})
            EXPECT_EQ(testing_mainwindow::DrawnText(grid, r, c).toStdString(), grid.TextMatrix(r, c).toStdString())
                << "row " << r << " column " << c;
    EXPECT_EQ(tableWidth(), width);
}

// Auto Zoom: the number of an edited event in the fixed mode whose return
// loss is at or below the threshold, "!!02", shows whole, so does every
// other cell, and the grid keeps its width with every column inside it.
TEST_P(FormTextFitTest, TheAutoZoomNumberShowsWholeWithBothMarks) {
    ASSERT_NO_FATAL_FAILURE(Start());
    testsupport::SynthSpec spec;
    spec.fiberEndKm = 5.0;
    for (int k = 1; k <= 3; ++k) spec.events.push_back({1.2 * k, 0.3, 0.0});
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, dir.path(), QStringLiteral("three.sor")), 0);
    ASSERT_EQ(form->Opening().FileOpen(dir.filePath(QStringLiteral("three.sor")), 0), 0);
    platform::FlexGrid& grid = *form->Context().Trace->EventGrids().EventZoom;
    model::TraceRecord& cur = ws.CurWaveRec();
    ASSERT_GE(cur.EventCount, 2);
    cur.FixedEvents = 1;
    cur.MeasMethod = 0;
    cur.CurEvent = 2;
    form->Context().Trace->DispZoomResult();
    const int width = grid.width();

    model::EventEntry& e = cur.Events[1];
    e.EditMark = 1;
    e.EventType = 1;
    e.ReturnLoss = cur.ReflThreshold;
    form->Context().Trace->DispZoomResult();
    ASSERT_EQ(grid.TextMatrix(1, 0), QStringLiteral("!!02"));
    int columns = 0;
    for (int c = 0; c < grid.Cols(); ++c) {
        columns += grid.columnWidth(c);
        EXPECT_EQ(testing_mainwindow::DrawnText(grid, 1, c).toStdString(), grid.TextMatrix(1, c).toStdString())
            << "column " << c;
    }
    EXPECT_EQ(grid.width(), width);
    EXPECT_LE(columns + 2 * grid.frameWidth(), grid.width());
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const sizes[] = {"Small", "Medium", "Large"};
    return std::string(sizes[std::get<0>(info.param)]) + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, FormTextFitTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values("EN", "JA")), CaseName);

}  // namespace
