// The main window's automatic results: the event count, the fibre length
// (or "Out of Range"), the total loss and a fifth line that shows the total
// return loss or the average loss. The control arrays share their numbering
// with the multi-fibre results of the file sets' panel, which hold the higher
// indexes: those are nullptr here. The window owns the panel.
#pragma once

#include <QObject>
#include <array>

class QGroupBox;
class QLabel;
class QString;
class QWidget;

namespace mainwindow {

class AutoResultPanel : public QObject {
public:
    // Builds the controls on `form`; `owner` deletes the panel.
    AutoResultPanel(QWidget* form, QObject* owner);

    void SetCaptions(int langOffset);
    // The fibre length with its unit, or the out-of-range text in its place.
    void ShowFiberLength(const QString& length, const QString& unit);
    void ShowOutOfRange(const QString& text);
    // The fifth line's caption and unit: the total return loss takes the
    // total loss's width, the average loss reaches up to its wider unit.
    void SetFifthLine(bool totalReturnLoss, int langOffset, const QString& baseUnitText);
    // The fifth line's value. A masked average (no value to show) is wider
    // than a value: its label grows past the layout width.
    void ShowTotalReturnLoss(const QString& text);
    void ShowAverageLoss(const QString& text, const QString& unit, bool masked);

    QGroupBox* AutoResult = nullptr;
    std::array<QLabel*, 15> AutoResultTitle{};
    std::array<QLabel*, 9> AutoResultData{};
    std::array<QLabel*, 6> AutoResultUnit{};

private:
    // From the value column to the fifth line's unit.
    int FifthLineWidth() const;
};

}  // namespace mainwindow
