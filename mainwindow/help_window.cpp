/*
 * Shows the help page of a context number in one window shared by the whole program. An
 * application-wide event filter turns a plain F1 into ShowHelp, with the number found by walking
 * up from the widget that got the key. Closing the window deletes it, the guarded pointer in
 * TheWindow then reads null, and the next ShowHelp makes a new window.
 */
#include "mainwindow/help_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "mainwindow/core/help_topics.h"
#include "ui/help_context.h"

namespace mainwindow {

namespace {

QPointer<HelpWindow>& TheWindow() {
    static QPointer<HelpWindow> w;
    return w;
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
            static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
            ShowHelp(HelpContextFor(static_cast<QWidget*>(watched)));
            // Ends the key's way here, so the focused widget does not act on the same F1.
            return true;
        }
        return false;
    }
};

}  // namespace

void SetHelpContextID(QWidget* w, int id) { ui::SetHelpContextID(w, id); }

int HelpContextID(const QWidget* w) { return ui::HelpContextID(w); }

int HelpContextFor(const QWidget* w) {
    // The walk ends at the window itself, so a dialog without a number gives 0 and not its owner's
    // number.
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const int id = HelpContextID(w)) return id;
    return 0;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenLinks(true);
    resize(560, 420);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });
}

void HelpWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void HelpWindow::ShowTopic(int context) {
    context_ = context;
    browser_->setSource(QUrl(HelpPageUrl(context)));
    // Set here too, as asking for the page already shown may bring no sourceChanged.
    setWindowTitle(browser_->documentTitle());
}

void ShowHelp(int context) {
    QPointer<HelpWindow>& w = TheWindow();
    if (!w) w = new HelpWindow;
    w->ShowTopic(context);
    w->show();
    w->raise();
}

void ShowHelpForActiveWindow() {
    QWidget* focus = QApplication::focusWidget();
    // With neither a focused control nor an active window, HelpContextFor gets null and gives 0.
    if (!focus) focus = QApplication::activeWindow();
    ShowHelp(HelpContextFor(focus));
}

void CloseHelp() {
    if (HelpWindow* w = TheWindow()) w->close();
}

HelpWindow* OpenHelpWindow() { return TheWindow(); }

void InstallHelpKey(QApplication& app) { app.installEventFilter(new HelpKeyFilter(&app)); }

}  // namespace mainwindow
