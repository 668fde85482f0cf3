#include "platform/widgets/flex_grid.h"

#include <algorithm>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/conversions.h"
#include "platform/widgets/colors.h"

namespace platform {
namespace {

constexpr int kBackRole = Qt::UserRole + 1;
constexpr int kForeRole = Qt::UserRole + 2;

int TwipsToWholePixels(int twips) { return static_cast<int>(std::nearbyint(TwipsToPixels(twips))); }

// Entry i of the column widths or row heights (twips), of which n are in
// use; 0 outside them.
int SizeAt(const std::vector<int>& sizes, int n, int i) {
    return i >= 0 && i < n ? sizes[static_cast<std::size_t>(i)] : 0;
}

// Stores entry i, not below 0; false outside the n in use.
bool StoreSize(std::vector<int>& sizes, int n, int i, int twips) {
    if (i < 0 || i >= n) return false;
    sizes[static_cast<std::size_t>(i)] = std::max(0, twips);
    return true;
}

Qt::Alignment QtAlignment(int a, const QString& text) {
    switch (a) {
    case FlexGrid::AlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case FlexGrid::AlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case FlexGrid::AlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case FlexGrid::AlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case FlexGrid::AlignCenterCenter: return Qt::AlignCenter;
    case FlexGrid::AlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case FlexGrid::AlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case FlexGrid::AlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case FlexGrid::AlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: {
        bool number = false;
        text.trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

// The heading row's cells carry the fixed colours, which the header view
// writes into its drawing palette at every paint. The style caches drawn
// sections under the palette's key, and a palette written to takes a new
// key: every paint would add cache entries. With the same colours in the
// header's own palette that write changes nothing and the key stays.
void SetHeadingPalette(QHeaderView& h, std::uint32_t back, std::uint32_t fore) {
    QPalette p = h.palette();
    p.setBrush(QPalette::Button, QBrush(ColorFromBgr(back)));
    p.setBrush(QPalette::Window, QBrush(ColorFromBgr(back)));
    p.setBrush(QPalette::ButtonText, QBrush(ColorFromBgr(fore)));
    h.setPalette(p);
}

// Rows a heading's ink leaves free above the section's bottom rule: the
// row above the rule is the shading's darkest, so ink on it reads as
// touching the rule.
constexpr int kRowsAboveRule = 2;

// The ink rows of a one-line heading, relative to its baseline: its own,
// and at least those of brackets, an ascender and a descender, so that
// every heading of a row takes the same size and baseline.
QRect HeadingInk(const QFont& font, const QString& text) {
    const QFontMetrics m(font);
    return m.tightBoundingRect(text) | m.tightBoundingRect(QStringLiteral("[(pd"));
}

// Whether a one-line heading's ink stands between the section's top line
// and its rule with kRowsAboveRule rows free above the rule.
bool InkFits(const QFont& font, const QString& text, int sectionHeight) {
    return HeadingInk(font, text).height() <= sectionHeight - 2 - kRowsAboveRule;
}

// Draws a one-line heading with its ink, not its font's line, set between
// the section's top line and its rule. A centred line drops the ink, as its
// ascent keeps room for accents above the capitals: descenders of "p", "("
// and "[" came down onto the rule. The ink is centred in the free rows,
// with at least kRowsAboveRule of them below it.
class HeadingStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (element != CE_HeaderLabel || !header || header->text.contains(QLatin1Char('\n')) ||
            header->text.isEmpty() || !header->icon.isNull()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const int margin = pixelMetric(PM_HeaderMargin, option, widget);
        const int top = header->rect.top() - margin;
        const int height = header->rect.height() + 2 * margin;
        const QRect ink = HeadingInk(painter->font(), header->text);
        const int spare = height - 2 - ink.height();  // rows between the top line and the rule
        if (spare < kRowsAboveRule) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const int below = std::max(kRowsAboveRule, (spare + 1) / 2);
        const int baseline = top + height - 1 - below - 1 - ink.bottom();
        const QFontMetrics m(painter->font());
        QStyleOptionHeader o = *header;
        o.rect = QRect(header->rect.left(), baseline - m.ascent(), header->rect.width(), m.height());
        o.textAlignment = (header->textAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        QProxyStyle::drawControl(element, &o, painter, widget);
    }
};

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    const QPalette pal = QApplication::palette();
    backColor_ = BgrFromColor(pal.color(QPalette::Base));
    foreColor_ = BgrFromColor(pal.color(QPalette::Text));
    backColorFixed_ = BgrFromColor(pal.color(QPalette::Button));
    backColorSel_ = BgrFromColor(pal.color(QPalette::Highlight));
    foreColorSel_ = BgrFromColor(pal.color(QPalette::HighlightedText));

    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* h = horizontalHeader();
    h->setMinimumSectionSize(0);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* headingStyle = new HeadingStyle;
    headingStyle->setParent(h);
    h->setStyle(headingStyle);
    h->viewport()->installEventFilter(this);
    connect(h, &QHeaderView::sectionResized, this, [this](int c, int, int px) {
        if (!settingWidth_ && c >= 0 && c < static_cast<int>(colWidth_.size()))
            colWidth_[static_cast<std::size_t>(c)] = static_cast<int>(PixelsToTwips(px));
    });

    QPalette p = palette();
    p.setColor(QPalette::Base, ColorFromBgr(backColor_));
    p.setColor(QPalette::Text, ColorFromBgr(foreColor_));
    setPalette(p);
    SetHeadingPalette(*horizontalHeader(), backColorFixed_, foreColor_);
    Rebuild();
}

void FlexGrid::Rebuild() {
    setColumnCount(cols_);
    setRowCount(rows_ - (HasHeader() ? 1 : 0));
    horizontalHeader()->setVisible(HasHeader());
    colWidth_.resize(static_cast<std::size_t>(cols_), kDefaultColWidth);
    colAlign_.resize(static_cast<std::size_t>(cols_), AlignGeneral);
    rowHeight_.resize(static_cast<std::size_t>(rows_), kDefaultRowHeight);
    for (int c = 0; c < cols_; ++c) ApplyColWidth(c);
    for (int r = 0; r < rows_; ++r) ApplyRowHeight(r);
    ApplyLookAll();
}

void FlexGrid::SetRows(int n) {
    n = std::max(n, fixedRows_);
    if (n == rows_) return;
    rows_ = n;
    Rebuild();
    if (row_ >= rows_) row_ = std::max(0, rows_ - 1);
}

void FlexGrid::SetCols(int n) {
    n = std::max(n, std::max(fixedCols_, 1));
    if (n == cols_) return;
    cols_ = n;
    Rebuild();
    if (col_ >= cols_) col_ = cols_ - 1;
}

void FlexGrid::SetFixedRows(int n) {
    n = std::clamp(n, 0, 1);
    if (n == fixedRows_) return;
    // Row 0 moves between the header and the table: keep its cells.
    std::vector<std::unique_ptr<QTableWidgetItem>> row0(static_cast<std::size_t>(cols_));
    for (int c = 0; c < cols_; ++c)
        if (QTableWidgetItem* it = ItemAt(0, c)) row0[static_cast<std::size_t>(c)].reset(it->clone());
    if (HasHeader()) {
        for (int c = 0; c < cols_; ++c) delete takeHorizontalHeaderItem(c);
        insertRow(0);
    } else {
        removeRow(0);
    }
    fixedRows_ = n;
    rows_ = std::max(rows_, fixedRows_);
    for (int c = 0; c < cols_; ++c) {
        auto& saved = row0[static_cast<std::size_t>(c)];
        if (!saved) continue;
        if (HasHeader())
            setHorizontalHeaderItem(c, saved.release());
        else
            setItem(0, c, saved.release());
    }
    Rebuild();
}

void FlexGrid::SetFixedCols(int n) {
    n = std::clamp(n, 0, cols_);
    if (n == fixedCols_) return;
    fixedCols_ = n;
    ApplyLookAll();
}

void FlexGrid::SetRow(int r) {
    if (r < 0 || r >= rows_) {
        qWarning("FlexGrid %s: row %d out of range", qPrintable(objectName()), r);
        return;
    }
    row_ = r;
}

void FlexGrid::SetCol(int c) {
    if (c < 0 || c >= cols_) {
        qWarning("FlexGrid %s: column %d out of range", qPrintable(objectName()), c);
        return;
    }
    col_ = c;
}

int FlexGrid::TopRow() const { return verticalScrollBar()->value() + fixedRows_; }

void FlexGrid::SetTopRow(int r) {
    updateGeometries();
    verticalScrollBar()->setValue(std::max(0, r - fixedRows_));
}

QTableWidgetItem* FlexGrid::ItemAt(int r, int c) const {
    if (!ValidCell(r, c)) return nullptr;
    if (r == 0 && HasHeader()) return horizontalHeaderItem(c);
    return item(TableRow(r), c);
}

QTableWidgetItem* FlexGrid::EnsureItem(int r, int c) {
    if (!ValidCell(r, c)) return nullptr;
    if (QTableWidgetItem* it = ItemAt(r, c)) return it;
    auto* it = new QTableWidgetItem;
    if (r == 0 && HasHeader()) {
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setHorizontalHeaderItem(c, it);
    } else {
        it->setTextAlignment(r < fixedRows_ ? Qt::AlignLeft | Qt::AlignVCenter
                                            : QtAlignment(colAlign_[static_cast<std::size_t>(c)], {}));
        setItem(TableRow(r), c, it);
    }
    return it;
}

QString FlexGrid::TextMatrix(int r, int c) const {
    const QTableWidgetItem* it = ItemAt(r, c);
    return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int r, int c, const QString& text) {
    QTableWidgetItem* it = EnsureItem(r, c);
    if (!it) {
        qWarning("FlexGrid %s: no cell (%d, %d)", qPrintable(objectName()), r, c);
        return;
    }
    it->setText(text);
    if (r == 0 && HasHeader()) FitHeading(c);
    if (r >= fixedRows_ && colAlign_[static_cast<std::size_t>(c)] == AlignGeneral)
        it->setTextAlignment(QtAlignment(AlignGeneral, text));
    ApplyLook(r, c);
}

int FlexGrid::ColWidth(int c) const { return SizeAt(colWidth_, cols_, c); }

void FlexGrid::SetColWidth(int c, int twips) {
    if (StoreSize(colWidth_, cols_, c, twips)) ApplyColWidth(c);
}

void FlexGrid::ApplyColWidth(int c) {
    settingWidth_ = true;
    setColumnWidth(c, TwipsToWholePixels(colWidth_[static_cast<std::size_t>(c)]));
    settingWidth_ = false;
    FitHeading(c);
}

int FlexGrid::HeadingRoom(int c) const {
    const QHeaderView* h = horizontalHeader();
    return columnWidth(c) - 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
}

void FlexGrid::FitHeading(int c) {
    if (!HasHeader() || c < 0 || c >= cols_) return;
    QTableWidgetItem* it = horizontalHeaderItem(c);
    if (!it) return;
    constexpr int kSmallestPixelSize = 6;
    const QFont base = horizontalHeader()->font();
    const int room = HeadingRoom(c);
    QFont f = base;
    int px = QFontInfo(f).pixelSize();
    // A heading of several lines fits by its widest line. Text is drawn at
    // its fractional width: rounded to whole pixels it could pass as fitting
    // and be cut by a fraction of a pixel.
    const QStringList lines = it->text().split(QLatin1Char('\n'));
    auto widest = [&lines](const QFont& font) {
        const QFontMetricsF m(font);
        qreal w = 0;
        for (const QString& line : lines) w = std::max(w, m.horizontalAdvance(line));
        return w;
    };
    // Its lines must also stand within the heading row's height, descenders
    // included, where a larger window size made the font taller than the row.
    // A one-line heading's ink, drawn by HeadingStyle, keeps clear of the
    // rule.
    const qreal height = TwipsToWholePixels(RowHeight(0));
    auto tall = [&lines, height](const QFont& font) {
        if (lines.size() == 1 && !lines[0].isEmpty())
            return InkFits(font, lines[0], static_cast<int>(height)) ? 0.0 : height + 1;
        return QFontMetricsF(font).height() * lines.size();
    };
    // The same heading in the same font (at its pixel size on its screen),
    // room and row height comes to the same size: a grid fits its headings
    // again at every column width, heading text and font it is given, mostly
    // with nothing changed. Fitted in the GUI thread, as the grids are.
    struct Key {
        QFont Font;
        int PixelSize;
        QString Text;
        int Room;
        qreal Height;
        bool operator==(const Key& o) const {
            return PixelSize == o.PixelSize && Room == o.Room && Height == o.Height && Text == o.Text && Font == o.Font;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return qHash(k.Text, qHash(k.Font, qHash(k.Room, k.PixelSize))); }
    };
    // The pixel size, or 0 for the font as it is. Never destroyed: fonts must
    // not go after the application object.
    static auto* const fitted = new std::unordered_map<Key, int, KeyHash>;
    constexpr std::size_t kMostKept = 1024;
    Key key{base, px, it->text(), room, height};
    if (const auto known = fitted->find(key); known != fitted->end()) {
        if (known->second > 0) f.setPixelSize(known->second);
    } else {
        const int start = px;
        while (px > kSmallestPixelSize && (widest(f) > room || tall(f) > height)) f.setPixelSize(--px);
        if (fitted->size() >= kMostKept) fitted->clear();
        fitted->emplace(std::move(key), px == start ? 0 : px);
    }
    if (QFontInfo(f).pixelSize() == QFontInfo(base).pixelSize())
        it->setData(Qt::FontRole, QVariant());
    else
        it->setFont(f);
}

void FlexGrid::changeEvent(QEvent* e) {
    QTableWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        for (int c = 0; c < cols_; ++c) FitHeading(c);
}

int FlexGrid::RowHeight(int r) const { return SizeAt(rowHeight_, rows_, r); }

void FlexGrid::SetRowHeight(int r, int twips) {
    if (StoreSize(rowHeight_, rows_, r, twips)) ApplyRowHeight(r);
}

void FlexGrid::ApplyRowHeight(int r) {
    const int px = TwipsToWholePixels(rowHeight_[static_cast<std::size_t>(r)]);
    if (r == 0 && HasHeader()) {
        horizontalHeader()->setFixedHeight(px);
        for (int c = 0; c < cols_; ++c) FitHeading(c);
    } else
        setRowHeight(TableRow(r), px);
}

int FlexGrid::ColAlignment(int c) const {
    return c >= 0 && c < cols_ ? colAlign_[static_cast<std::size_t>(c)] : AlignGeneral;
}

void FlexGrid::SetColAlignment(int c, int alignment) {
    if (c < 0 || c >= cols_) return;
    colAlign_[static_cast<std::size_t>(c)] = alignment;
    ApplyAlignment(c);
}

void FlexGrid::ApplyAlignment(int c) {
    for (int r = fixedRows_; r < rows_; ++r)
        if (QTableWidgetItem* it = ItemAt(r, c))
            it->setTextAlignment(QtAlignment(colAlign_[static_cast<std::size_t>(c)], it->text()));
}

std::uint32_t FlexGrid::CellBackColorAt(int r, int c) const { return CellColor(r, c, kBackRole); }

void FlexGrid::SetCellBackColorAt(int r, int c, std::uint32_t bgr) { SetCellColor(r, c, kBackRole, bgr); }

std::uint32_t FlexGrid::CellForeColorAt(int r, int c) const { return CellColor(r, c, kForeRole); }

void FlexGrid::SetCellForeColorAt(int r, int c, std::uint32_t bgr) { SetCellColor(r, c, kForeRole, bgr); }

std::uint32_t FlexGrid::CellColor(int r, int c, int role) const {
    const QTableWidgetItem* it = ItemAt(r, c);
    return it ? it->data(role).toUInt() : 0;
}

void FlexGrid::SetCellColor(int r, int c, int role, std::uint32_t bgr) {
    if (QTableWidgetItem* it = EnsureItem(r, c)) {
        it->setData(role, bgr);
        ApplyLook(r, c);
    }
}

void FlexGrid::SetCellPicture(const QPixmap& picture) {
    if (QTableWidgetItem* it = EnsureItem(row_, col_)) it->setData(Qt::DecorationRole, picture);
}

void FlexGrid::SetBackColor(std::uint32_t bgr) { SetGridColor(backColor_, QPalette::Base, bgr); }

void FlexGrid::SetForeColor(std::uint32_t bgr) { SetGridColor(foreColor_, QPalette::Text, bgr); }

void FlexGrid::SetGridColor(std::uint32_t& field, QPalette::ColorRole role, std::uint32_t bgr) {
    field = bgr;
    QPalette p = palette();
    p.setColor(role, ColorFromBgr(bgr));
    setPalette(p);
    SetHeadingPalette(*horizontalHeader(), backColorFixed_, foreColor_);
    ApplyLookAll();
}

void FlexGrid::SetBackColorFixed(std::uint32_t bgr) {
    backColorFixed_ = bgr;
    SetHeadingPalette(*horizontalHeader(), backColorFixed_, foreColor_);
    ApplyLookAll();
}

void FlexGrid::ApplyLook(int r, int c) {
    QTableWidgetItem* it = IsFixed(r, c) ? EnsureItem(r, c) : ItemAt(r, c);
    if (!it) return;
    const std::uint32_t back = it->data(kBackRole).toUInt();
    const std::uint32_t fore = it->data(kForeRole).toUInt();
    if (back != 0 || IsFixed(r, c))
        it->setBackground(ColorFromBgr(back != 0 ? back : backColorFixed_));
    else
        it->setData(Qt::BackgroundRole, QVariant());
    if (fore != 0)
        it->setForeground(ColorFromBgr(fore));
    else if (IsFixed(r, c))
        it->setForeground(ColorFromBgr(foreColor_));
    else
        it->setData(Qt::ForegroundRole, QVariant());
}

void FlexGrid::ApplyLookAll() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) ApplyLook(r, c);
}

void FlexGrid::SetAllowUserResizing(bool allow) {
    horizontalHeader()->setSectionResizeMode(allow ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void FlexGrid::Clear() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            QTableWidgetItem* it = ItemAt(r, c);
            if (!it) continue;
            it->setText(QString());
            it->setData(Qt::DecorationRole, QVariant());
            it->setData(kBackRole, QVariant());
            it->setData(kForeRole, QVariant());
            ApplyLook(r, c);
        }
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    pressed_ = e->button() == Qt::LeftButton;
    if (idx.isValid()) {
        row_ = idx.row() + (HasHeader() ? 1 : 0);
        col_ = idx.column() < fixedCols_ ? std::min(fixedCols_, cols_ - 1) : idx.column();
    }
    QTableWidget::mousePressEvent(e);
    emit MouseDown(e->button(), e->modifiers(), viewport()->mapTo(this, e->position().toPoint()));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableWidget::mouseReleaseEvent(e);
    emit MouseUp(e->button(), e->modifiers(), viewport()->mapTo(this, e->position().toPoint()));
    if (pressed_ && e->button() == Qt::LeftButton) {
        pressed_ = false;
        emit Click();
    }
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit DblClick();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == horizontalHeader()->viewport() &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint pos = horizontalHeader()->viewport()->mapTo(this, me->position().toPoint());
        if (e->type() == QEvent::MouseButtonPress)
            emit MouseDown(me->button(), me->modifiers(), pos);
        else
            emit MouseUp(me->button(), me->modifiers(), pos);
    }
    return QTableWidget::eventFilter(watched, e);
}

}  // namespace platform
