// The dispersion content of the printed trace page: the members' conditions
// in the fibre-end view; the delays, reference wavelength, formula,
// coefficients and cursor results in the graph views; and the rows above and
// below the printed graph (axis unit, graph name, axis values).
#pragma once

#include <QChar>
#include <QString>

#include "model/model_fwd.h"
#include "print/core/print_engine.h"

namespace dispersion {
struct DispersionState;
}

namespace print {

class PageTexts;

// " 0.00000E+00;-0.00000E+00": five decimals, a signed exponent of at least
// two digits, a blank in front of a positive value.
QString ScientificText(double value);

class CDPageBlocks {
public:
    CDPageBlocks(PrintEngine& engine, const model::Workspace& ws, const PageTexts& texts,
                 const dispersion::DispersionState& state)
        : engine_(engine), ws_(ws), texts_(texts), state_(state) {}

    // The conditions of every loaded member, at least four lines.
    void PrintCDCondBlock();
    // The delay table, the fit and the results at the graph cursor (the
    // cursor itself is left as it is).
    void PrintCDResultBlock();
    // From row 0, printed at once: the rows above and below the graph.
    void PrintCDGraphTop();
    void PrintCDGraphBottom();

    // The language's middle dot of the dispersion units.
    QChar MidDot = QChar(0x00B7);

private:
    void Row(int column, const QString& text, int align = 0, int feeds = 0);
    QString S(int n) const;
    QString Caption(const QString& name) const;

    PrintEngine& engine_;
    const model::Workspace& ws_;
    const PageTexts& texts_;
    const dispersion::DispersionState& state_;
};

}  // namespace print
