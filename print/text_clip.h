// The small "Save as Text" dialog that chooses the sections of a trace text
// file: its captions (the batch variant's when a batch text output is being
// prepared), its size, fonts and place over the main window. What its
// buttons do is the text output's.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace ui {
class WindowLook;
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

    QCheckBox* ChkHead = nullptr;
    QCheckBox* ChkData = nullptr;
    QCheckBox* ChkWave = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int lang_;
};

}  // namespace print
