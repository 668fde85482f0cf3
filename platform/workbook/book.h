// The workbook model behind the object model of workbook.h: the package's
// parts, the parsed workbook, styles and worksheets.
#pragma once

#include <pugixml.hpp>

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace workbook::detail {

struct StoredParts;  // zip_parts.h

inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxColumn = 16384;

// A worksheet with no cells, as a new sheet starts.
inline constexpr char kEmptyWorksheetXml[] =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</worksheet>";

struct Cell {
    enum class Kind : unsigned char { Empty, Number, Text, Other };
    Kind kind = Kind::Empty;
    int style = 0;
    double number = 0;
    QString text;
    // A rich text kept as its <si> element; a cell of another kind (formula,
    // error, boolean) kept as its <c> element's type attribute and children.
    std::string raw;
    std::string rawType;
};

struct Row {
    std::map<int, Cell> cells;
    double height = -1;  // points; -1: the sheet's default
    bool customHeight = false;
    int style = -1;  // the row's own format, -1 when none
    bool hidden = false;
};

struct Rect {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
};

// One <col> element: columns min..max.
struct ColumnFormat {
    int min = 1, max = 1;
    double width = -1;
    int style = -1;
    std::vector<std::pair<std::string, std::string>> otherAttributes;
};

struct PictureData {
    double left = 0, top = 0, width = 0, height = 0;  // points
    QByteArray png;
    QString name;
};

struct Sheet {
    QString name;
    std::string part;   // "xl/worksheets/sheet1.xml"
    std::string relId;  // its id in the workbook's relationships
    pugi::xml_document doc;
    pugi::xml_document rels;  // its own relationships (may be empty)
    std::map<int, Row> rows;
    std::vector<Rect> merges;
    std::set<int> rowBreaks;  // rows above which a manual break stands
    std::vector<ColumnFormat> columns;
    double defaultRowHeight = 15;
    double defaultColumnWidth = 8.43;
    std::vector<PictureData> pictures;
    bool foreignDrawing = false;  // a drawing the component does not model, kept as it is
    std::string drawingPart;
    int selectedRow = 1, selectedColumn = 1;
};

// A deduplicated list of style elements (fonts, fills, borders, cell formats).
struct StyleList {
    pugi::xml_node parent;
    std::vector<pugi::xml_node> items;
    std::unordered_map<std::string, int> index;  // serialised element -> position
};

// Cell formats derived (a border edge, bold) in books whose style lists
// share a history: copies of one book start from equal lists, so a
// derivation made in one of them from the same point gives the same result
// and adds the same entries in every other. A point of the history is a
// state; each derivation's outcome at a state is kept to be replayed.
struct DerivedStyles {
    using Key = std::tuple<int, int, int, std::string, std::string>;  // kind, format, edge/bold, style, colour
    struct Added {
        int list;  // 0 fonts, 1 fills, 2 borders, 3 cell formats
        std::string key;
        pugi::xml_node node;  // a copy in `nodes`
    };
    struct Outcome {
        int result = 0;
        int next = 0;  // the state after it
        std::vector<Added> added;
    };
    std::mutex mutex;
    pugi::xml_document nodes;
    std::vector<std::array<std::size_t, 4>> sizes;  // the lists' lengths at each state
    std::map<std::pair<int, Key>, Outcome> outcomes;
};

struct Book {
    Book();
    // Tells this book apart from every other one made in the process, and
    // counts the changes of its style lists that are not additions.
    std::uint64_t id;
    std::uint64_t stylesVersion = 0;
    std::weak_ptr<struct App> app;
    QString path;
    bool open = true;
    std::vector<std::string> partOrder;
    std::map<std::string, QByteArray> parts;  // parts kept as bytes
    // The package the book was read from, whose entries a save copies for
    // parts still as read; shared with the book's copies.
    std::shared_ptr<const StoredParts> stored;
    pugi::xml_document contentTypes;
    pugi::xml_document workbookDoc;
    pugi::xml_document workbookRels;
    pugi::xml_document styles;
    std::string workbookPart = "xl/workbook.xml";
    std::vector<std::unique_ptr<Sheet>> sheets;
    int activeSheet = 0;
    StyleList fonts, fills, borders, xfs;
    bool stylesIndexed = false;
    std::vector<std::string> generated;  // parts the last save made (drawings, media)
    // Derived cell formats by (format, change); formats are only ever added.
    std::map<std::tuple<int, int, std::string, std::string>, int> edgeCache;
    std::map<std::pair<int, bool>, int> boldCache;
    // The history shared with the books copied from the same one (none once
    // the lists changed otherwise than by derivations through it), and this
    // book's state in it. Set on a copied book's source too.
    std::shared_ptr<DerivedStyles> derived;
    int derivedState = 0;
    // Formats imported from other books by (book id, its styles version,
    // its format).
    std::map<std::tuple<std::uint64_t, std::uint64_t, int>, int> importCache;

    Sheet& At(int sheet);
    int FindSheet(const QString& name) const;
    void IndexStyles();
};

// What Copy took: a block of cells with their styles and merges.
struct Clip {
    std::shared_ptr<Book> book;
    int rows = 0, columns = 0;
    std::vector<std::vector<Cell>> cells;  // [row][column], styles of `book`
    std::vector<Rect> merges;              // relative, from 0
};

struct App {
    std::vector<std::shared_ptr<Book>> books;
    bool displayAlerts = true;
    bool screenUpdating = true;
    std::unique_ptr<Clip> clip;
};

// XML elements (styles.cpp): the child `name` of parent, created when missing
// before the first child that comes after it in `order`, the schema's order
// of parent's children (which holds name); and an attribute set, added when
// missing.
pugi::xml_node ChildInOrder(pugi::xml_node parent, const char* name, std::span<const char* const> order);
void SetAttr(pugi::xml_node node, const char* name, const char* value);

// Package reading and writing (package.cpp).
void LoadPackage(Book& book, const QByteArray& file);
// The bytes this thread has inflated from packages' entries so far: a read
// inflates no entry beyond the size it states and one byte.
std::uint64_t InflatedBytes();
// The node's markup as written, without indentation: a style entry's key.
std::string RawNode(pugi::xml_node node);
QByteArray SavePackage(Book& book, bool asTemplate);
std::shared_ptr<Book> NewBook();

// Styles (styles.cpp).
int WithBold(Book& book, int xf, bool bold);
struct EdgeLine {
    std::string style;  // "" none, "hair", "thin", ...
    std::string color;  // "" automatic, else an indexed colour number
};
EdgeLine GetEdge(Book& book, int xf, int edge);
int WithEdge(Book& book, int xf, int edge, const EdgeLine& line);
// Lets `to`, a copy of `from` with equal style lists, replay the derivations
// made in `from` and its other copies.
void ShareDerivedStyles(const Book& from, Book& to);
bool IsBold(Book& book, int xf);
int ImportStyle(Book& to, Book& from, int xf);
// The font of a cell format: face, size in points, bold; and whether the
// format wraps text.
struct FontInfo {
    QString face;
    double size = 11;
    bool bold = false;
    bool wrap = false;
};
FontInfo FontOf(Book& book, int xf);
int AppendXf(Book& book, pugi::xml_node xf);
int AppendFont(Book& book, pugi::xml_node font);
int AppendBorder(Book& book, pugi::xml_node border);
int AppendFill(Book& book, pugi::xml_node fill);
int NumberFormatId(Book& book, const QString& code);
// The number format code of style xf: "General" for the default; empty for
// another built-in format.
QString NumberFormatCode(Book& book, int xf);

// Addresses (address.cpp).
QString ColumnName(int column);
bool ParseArea(const QString& text, Rect& area, bool& wholeRows, bool& wholeColumns);
QString FormatArea(const Rect& area, bool absolute);
// Rewrites every area of a reference text that lies on the sheet through
// fn; an area fn refuses becomes "#REF!". Returns whether anything changed.
// fn gets the area and whether it is whole rows / whole columns.
using AreaFn = std::function<bool(Rect& area, bool wholeRows, bool wholeColumns)>;
bool RewriteReference(std::string& reference, const QString& sheetName, const AreaFn& fn);
bool ReferenceSheetArea(const std::string& reference, QString& sheet, Rect& area);
QString QuoteSheetName(const QString& name);

}  // namespace workbook::detail
