// The small "Save as Text" dialog that chooses the sections of a trace text
// file: its captions (the batch variant's when a batch text output is being
// prepared), its size, fonts and place over the main window. Its OK writes
// one text file per entry, or in batch mode only records the choice.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "model/dialog_answer.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

class QCheckBox;
class QPushButton;

namespace mainwindow {
class TraceOutputHost;
struct MainSettingsState;
}  // namespace mainwindow
namespace view {
struct EventOrderState;
}

namespace print {

class TextClip : public QDialog {
    Q_OBJECT
public:
    // Loads the form: captions, size, fonts, centred over owner. The form
    // stays disabled until its caller enables it.
    TextClip(int langOffset, bool batchText, const ui::WindowLook& look, QWidget* owner);

    // The captions by the language and the batch choice; set at the load
    // and again at every showing.
    void SetCaptions(bool batchText);
    // Hides and disables the form; nothing else.
    void Form_Unload();

    // The traces, the settings, the view's event order and the window's
    // bBatchText the buttons use.
    void Attach(model::Workspace& ws, mainwindow::MainSettingsState& settings, const view::EventOrderState& events,
                mainwindow::TraceOutputHost& host) {
        ws_ = &ws;
        settings_ = &settings;
        events_ = &events;
        host_ = &host;
    }
    // Entry n (0 to 7): output path and trace slot (0 to 7); std::out_of_range
    // for another n.
    void SetTextFileName(int n, const QString& path, int slot);
    void SetTextSaveNum(int count) { TextSaveNum = count; }
    // The answer "cancelled"; the boxes from the settings, "Event Data" and
    // "Waveform" disabled and cleared where the current trace has nothing
    // to write (all enabled in batch mode).
    void Form_Activate();
    // Writes the files (or records the batch choice), stores the settings
    // and closes; answers DlgChanged, or DlgCancelled after a write error.
    void CmdOK_Click();
    // Answers DlgCancelled; closes without writing or storing anything.
    void cmdCancel_Click();

    // The answer once the dialog is closed.
    model::DlgResult Answer() const { return answer_; }

    std::array<QString, 8> TextFileName;
    std::array<int, 8> TextWaveNo{};
    int TextSaveNum = 0;

    QCheckBox* ChkHead = nullptr;
    QCheckBox* ChkData = nullptr;
    QCheckBox* ChkWave = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool Batch() const;
    void Close();
    int lang_;
    model::Workspace* ws_ = nullptr;
    mainwindow::MainSettingsState* settings_ = nullptr;
    const view::EventOrderState* events_ = nullptr;
    mainwindow::TraceOutputHost* host_ = nullptr;
    model::DlgResult answer_ = model::DlgCancelled;
};

}  // namespace print
