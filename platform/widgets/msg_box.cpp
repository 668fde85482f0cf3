#include "platform/widgets/msg_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpacerItem>

namespace platform {
namespace {

MsgBoxScript* g_script = nullptr;

int FirstButton(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel: return MsgOK;
    case MsgButtons::AbortRetryIgnore: return MsgAbort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return MsgYes;
    case MsgButtons::RetryCancel: return MsgRetry;
    }
    return MsgOK;
}

QMessageBox::StandardButtons QtButtons(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK: return QMessageBox::Ok;
    case MsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(MsgIcon i) {
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

int ResultOf(QMessageBox::StandardButton b, MsgButtons buttons) {
    switch (b) {
    case QMessageBox::Ok: return MsgOK;
    case QMessageBox::Cancel: return MsgCancel;
    case QMessageBox::Abort: return MsgAbort;
    case QMessageBox::Retry: return MsgRetry;
    case QMessageBox::Ignore: return MsgIgnore;
    case QMessageBox::Yes: return MsgYes;
    case QMessageBox::No: return MsgNo;
    default: break;
    }
    // Closed by the window's close box or Escape without an escape button.
    switch (buttons) {
    case MsgButtons::OK: return MsgOK;
    case MsgButtons::YesNo: return MsgNo;
    case MsgButtons::AbortRetryIgnore: return MsgAbort;
    default: return MsgCancel;
    }
}

// The window a box without an owner is centred on: the active window, else
// the application's main window (shown), so that a box never opens in the
// middle of the screen away from the program.
QWidget* DefaultOwner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

// Room for the whole title: its text and what a window manager puts beside
// it in the title bar (the window's icon and buttons).
constexpr int kTitleBarExtra = 160;

}  // namespace

int MsgBoxTitleWidth(const QString& title) {
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarExtra;
}

MsgBoxScript::MsgBoxScript() : previous_(g_script) { g_script = this; }

MsgBoxScript::~MsgBoxScript() { g_script = previous_; }

int MsgBoxScript::Take(ShownMsgBox box) {
    if (answers_.empty()) {
        ++unanswered_;
        box.Result = FirstButton(box.Buttons);
    } else {
        box.Result = answers_.front();
        answers_.pop_front();
    }
    shown_.push_back(box);
    return box.Result;
}

int MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, QWidget* parent) {
    const QString shownTitle = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    if (g_script) return g_script->Take(ShownMsgBox{text, buttons, icon, shownTitle, 0});

    QString display = text;
    display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    display.replace(u'\r', u'\n');
    if (!parent) parent = DefaultOwner();
    QMessageBox box(QtIcon(icon), shownTitle, display, QtButtons(buttons), parent);
    box.setTextFormat(Qt::PlainText);
    // The box's layout sets its width: a spacer as wide as the title keeps
    // the title bar from cutting it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(MsgBoxTitleWidth(shownTitle), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    switch (FirstButton(buttons)) {
    case MsgAbort: box.setDefaultButton(QMessageBox::Abort); break;
    case MsgYes: box.setDefaultButton(QMessageBox::Yes); break;
    case MsgRetry: box.setDefaultButton(QMessageBox::Retry); break;
    default: box.setDefaultButton(QMessageBox::Ok); break;
    }
    box.exec();
    return ResultOf(box.standardButton(box.clickedButton()), buttons);
}

}  // namespace platform
