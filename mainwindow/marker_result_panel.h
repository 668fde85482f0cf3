// The main window's marker results in the lower half: the marker positions
// of the six-marker (MakPos6: *, X1 to X4, V) and the two-marker (MakPos2:
// *, X) measurements, the manual results on two tabs (0 splice and return
// loss, 1 loss and total return loss) with their LSA/2PA choice, the
// horizontal offset, and the Execute, Return, Prior and Next buttons. The
// display state shows one set at a time. The window owns the panel.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <span>

class QColor;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace mainwindow {

class MarkerResultPanel : public QObject {
public:
    // Builds the controls on `form`; `owner` deletes the panel.
    MarkerResultPanel(QWidget* form, QObject* owner);

    void SetCaptions(int langOffset);

    // The labels of the position panel of `count` markers (6: MakPos6, 2:
    // MakPos2): `count` titles followed by their colons, the values and the
    // units.
    struct PositionRows {
        std::span<QLabel*> Titles;
        std::span<QLabel*> Values;
        std::span<QLabel*> Units;
    };
    PositionRows Rows(int count);
    // The positions of the first `count` markers with the unit; the row of
    // marker `selected` is drawn in `mark`, the others in `fore`.
    void ShowPositions(int count, const std::array<QString, 6>& positions, const QString& unit, int selected,
                       const QColor& mark, const QColor& fore);
    void ShowZeroPosition(const QString& position, const QString& unit);

    // The loss tab's values.
    struct LossTexts {
        QString Distance;
        QString DistanceUnit;
        QString Loss;
        QString LossPerDist;
        QString Torl;
        QString PerDistUnit;  // empty: the unit stays as it is
    };
    void ShowLoss(const LossTexts& texts);
    // The splice tab's values (splice loss, return loss, fibre loss X1-X2 and
    // X3-X4) with the fibre losses' unit, and the return loss row's title.
    void ShowSplice(const std::array<QString, 4>& values, const QString& perDistUnit);
    void SetReturnLossTitle(const QString& title, const QString& open);
    // LSA or 2PA on both tabs.
    void SetLossMethod(bool twoPoint);

    QGroupBox* MakPos6 = nullptr;
    // Titles 0 to 5 and their colons 6 to 11.
    std::array<QLabel*, 12> MakPosTitle{};
    std::array<QLabel*, 6> MarkPosition{};
    std::array<QLabel*, 6> MakPosUnit{};
    QGroupBox* MakPos2 = nullptr;
    std::array<QLabel*, 4> MakPosTitle2{};
    std::array<QLabel*, 2> MarkPosition2{};
    std::array<QLabel*, 2> MakPosUnit2{};
    QTabWidget* TabManualResult = nullptr;
    std::array<QLabel*, 14> SpliceResultTitle{};
    std::array<QLabel*, 4> SpliceResultData{};
    std::array<QLabel*, 4> SpliceUnit{};
    QRadioButton* OptSpliceLSA = nullptr;
    QRadioButton* OptSplice2PA = nullptr;
    std::array<QLabel*, 12> LossResultTitle{};
    std::array<QLabel*, 3> LossResultData{};
    std::array<QLabel*, 3> LossUnit{};
    std::array<QLabel*, 3> TRLResultTitle{};
    QLabel* TRLResultData = nullptr;
    QLabel* TRLossUnit = nullptr;
    QRadioButton* OptLossLSA = nullptr;
    QRadioButton* OptLoss2PA = nullptr;
    QGroupBox* ZeroPosFrame = nullptr;
    QLabel* ZeroPosTitle = nullptr;
    QLabel* ZeroPosition = nullptr;
    QLabel* ZeroPosUnit = nullptr;
    QPushButton* CmdExecute = nullptr;
    QPushButton* CmdReturn = nullptr;
    QPushButton* CmdPrior = nullptr;
    QPushButton* CmdNext = nullptr;

private:
    void BuildManualResults(QWidget* form);
};

}  // namespace mainwindow
