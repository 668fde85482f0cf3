// The report job's progress window: the activity text, the file names of
// the fibre being read and the file counter. Its one-shot timer starts the
// job 500 ms after it loads; Cancel (and Esc) only set CancelFlag, which the
// job tests at its next check point. The job unloads the window at its end.
#pragma once

#include <QDialog>
#include <array>

#include "reportrun/core/report_progress.h"

class QLabel;
class QPushButton;
class QTimer;

namespace ui {
class WindowLook;
}

namespace reportrun {

class ReportJob;

class ReportPrOutDlg : public QDialog, public ReportProgress {
    Q_OBJECT
public:
    // Loading sets CancelFlag to 0 and shows the first fibre.
    ReportPrOutDlg(ReportJob& job, const ui::WindowLook& look, QWidget* owner);
    ~ReportPrOutDlg() override;

    QLabel* lblMessage = nullptr;
    // lblWave1AB, lblWave1BA, lblWave2AB, lblWave2BA, lblWave3AB, lblWave3BA.
    std::array<QLabel*, 6> lblWave{};
    QLabel* lblProgress = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* timStart = nullptr;

    void timStart_Timer();
    void cmdCancel_Click();

    void HideWindow() override;
    void Close() override;

protected:
    void Changed() override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    ReportJob& job_;
    bool closing_ = false;
};

}  // namespace reportrun
