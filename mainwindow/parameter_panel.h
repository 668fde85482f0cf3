// The main window's measurement parameters: the parameter frame with the
// title line and the trace's acquisition values, and the fibre chooser of the
// multi-fibre mode that stands where the trace tabs are. The controls stand
// on the window's client area as designed; the window owns the panel.
#pragma once

#include <QObject>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QString;
class QWidget;

namespace model {
struct TraceRecord;
}

namespace mainwindow {

class ParameterPanel : public QObject {
public:
    // Builds the controls on `form`; `owner` deletes the panel.
    ParameterPanel(QWidget* form, QObject* owner);

    // The captions in the language of `langOffset`.
    void SetCaptions(int langOffset);
    // The title, IOR, wavelength, pulse width and averages of a trace with
    // its date text, or all of them cleared.
    void ShowRecord(const model::TraceRecord& rec, const QString& date);
    void ClearRecord();

    // The title line, and the IOR title, colon and value: labels that open a
    // dialog and show their own pointer.
    std::array<QLabel*, 3> TitleLine() const;
    std::array<QLabel*, 3> IorLabels() const;

    QGroupBox* FrmParameter = nullptr;
    QLabel* TitleTitleLabel = nullptr;
    QLabel* TitleColon = nullptr;
    QLabel* TitleLabel = nullptr;
    // Title and colon pairs 0 to 17 of the three columns; 18 the fibre
    // chooser's title.
    std::array<QLabel*, 19> SmpTitleLabel{};
    QLabel* DistRange = nullptr;
    QLabel* PulseWidth = nullptr;
    QLabel* Wavelength = nullptr;
    QLabel* SmpStart = nullptr;
    QLabel* SmpEnd = nullptr;
    QLabel* SmpRes = nullptr;
    QLabel* Iorlabel = nullptr;
    QLabel* AveLabel = nullptr;
    QLabel* DateLabel = nullptr;
    QComboBox* Files100 = nullptr;
};

}  // namespace mainwindow
