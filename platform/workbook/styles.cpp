// Cell formats: a changed cell format (bold, one border edge) is derived from
// the cell's own and an equal existing one is reused.
#include <atomic>
#include <cstring>
#include <string>

#include "platform/workbook/book.h"
#include "platform/workbook/workbook.h"

namespace workbook::detail {

// An existing child is returned as it is. A missing one goes before the first sibling that ranks
// later in order; names not in order rank last. With fonts and cellXfs present, asking for fills
// (rank 2) skips fonts (1) and inserts before cellXfs (5). The name must itself be in order, as
// the search for its rank has no other end.
pugi::xml_node ChildInOrder(pugi::xml_node parent, const char* name, std::span<const char* const> order) {
    if (pugi::xml_node c = parent.child(name)) return c;
    std::size_t mine = 0;
    while (std::strcmp(order[mine], name) != 0) ++mine;
    for (pugi::xml_node n : parent.children()) {
        std::size_t k = 0;
        while (k < order.size() && std::strcmp(order[k], n.name()) != 0) ++k;
        if (k > mine) return parent.insert_child_before(name, n);
    }
    return parent.append_child(name);
}

// An attribute already there keeps its place and only its value changes; a new one goes last.
void SetAttr(pugi::xml_node node, const char* name, const char* value) {
    if (!node.attribute(name)) node.append_attribute(name);
    node.attribute(name).set_value(value);
}

namespace {

pugi::xml_node Collection(pugi::xml_node sheet, const char* name) {
    // Schema order of the style sheet's children.
    static const char* const order[] = {"numFmts",    "fonts", "fills",       "borders", "cellStyleXfs", "cellXfs",
                                        "cellStyles", "dxfs",  "tableStyles", "colors",  "extLst"};
    return ChildInOrder(sheet, name, order);
}

// Positions in items are the ids that formats refer to, so every entry is pushed, even a
// duplicate. The index keeps the first of equal entries, because emplace leaves an existing key
// alone.
void IndexList(StyleList& list, pugi::xml_node parent, const char* item) {
    list.parent = parent;
    list.items.clear();
    list.index.clear();
    for (pugi::xml_node n : parent.children(item)) {
        list.index.emplace(RawNode(n), static_cast<int>(list.items.size()));
        list.items.push_back(n);
    }
}

// Adds a copy of node, whose markup is key, at the end of the list.
int Append(StyleList& list, const std::string& key, pugi::xml_node node) {
    pugi::xml_node added = list.parent.append_copy(node);
    // The size before the push is the new entry's id, and the count attribute then becomes one
    // more than it.
    const int n = static_cast<int>(list.items.size());
    list.items.push_back(added);
    list.index.emplace(key, n);
    if (pugi::xml_attribute count = list.parent.attribute("count"))
        count.set_value(n + 1);
    else
        list.parent.append_attribute("count") = n + 1;
    return n;
}

// Equality is equality of markup: two entries that mean the same but are written differently stay
// separate. The node may belong to another document, since Append stores a copy.
int FindOrAppend(StyleList& list, pugi::xml_node node) {
    const std::string key = RawNode(node);
    if (auto it = list.index.find(key); it != list.index.end()) return it->second;
    return Append(list, key, node);
}

// An id out of range falls back to entry 0. Only an empty list gives a null node, on which pugixml
// lookups yield empty values.
pugi::xml_node Item(const StyleList& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.items.size())) return list.items.empty() ? pugi::xml_node() : list.items[0];
    return list.items[i];
}

// The cell format x with its reference `idName` to entry `id` (of the fonts
// or borders) and its flag `applyName` set; an equal existing format is
// reused.
int XfWith(Book& book, pugi::xml_node x, const char* idName, const char* applyName, int id) {
    pugi::xml_document d;
    // The change is made on a scratch copy, because other cells may use x too.
    pugi::xml_node nx = d.append_copy(x);
    SetAttr(nx, idName, std::to_string(id).c_str());
    SetAttr(nx, applyName, "1");
    return FindOrAppend(book.xfs, nx);
}

const char* EdgeName(int edge) {
    switch (edge) {
    case kEdgeLeft: return "left";
    case kEdgeRight: return "right";
    case kEdgeTop: return "top";
    case kEdgeBottom: return "bottom";
    default: throw Error(QString("Border edge %1 is not supported.").arg(edge));
    }
}

// A border element with its four edges and diagonal in schema order.
void NormaliseBorder(pugi::xml_node border) {
    static const char* const order[] = {"left", "right", "top", "bottom", "diagonal"};
    pugi::xml_node prev;
    for (const char* name : order) {
        pugi::xml_node n = border.child(name);
        if (!n) {
            // Older files may say start/end for left/right.
            if (std::strcmp(name, "left") == 0) n = border.child("start");
            if (std::strcmp(name, "right") == 0) n = border.child("end");
            if (n) n.set_name(name);
        }
        // Without a previous element, which happens only for left, the new one goes to the front.
        if (!n) n = prev ? border.insert_child_after(name, prev) : border.prepend_child(name);
        prev = n;
    }
}

}  // namespace

Book::Book() {
    // The atomic counter gives books made on different threads different ids. ImportStyle uses the
    // id in its cache key to tell source books apart.
    static std::atomic<std::uint64_t> next{1};
    id = next++;
}

void Book::IndexStyles() {
    // Other books key their cached imports by this version, so raising it makes them import anew
    // from the reloaded lists. This book's own import cache and history hold ids into the old
    // lists and are dropped.
    ++stylesVersion;
    importCache.clear();
    derived.reset();
    pugi::xml_node sheet = styles.child("styleSheet");
    IndexList(fonts, Collection(sheet, "fonts"), "font");
    IndexList(fills, Collection(sheet, "fills"), "fill");
    IndexList(borders, Collection(sheet, "borders"), "border");
    IndexList(xfs, Collection(sheet, "cellXfs"), "xf");
    // From here on each empty list gets a default, so that entry 0, the fallback of Item, exists.
    if (fonts.items.empty()) {
        pugi::xml_document d;
        pugi::xml_node f = d.append_child("font");
        f.append_child("sz").append_attribute("val") = "11";
        f.append_child("name").append_attribute("val") = "Liberation Sans";
        FindOrAppend(fonts, f);
    }
    // The file format reserves the first two fills for these patterns, so their order matters.
    if (fills.items.empty()) {
        for (const char* pattern : {"none", "gray125"}) {
            pugi::xml_document d;
            d.append_child("fill").append_child("patternFill").append_attribute("patternType") = pattern;
            FindOrAppend(fills, d.first_child());
        }
    }
    if (borders.items.empty()) {
        pugi::xml_document d;
        pugi::xml_node b = d.append_child("border");
        // This gives the default border the five empty children that DeriveEdge also produces, so
        // clearing an edge of it finds entry 0 again instead of adding another.
        NormaliseBorder(b);
        FindOrAppend(borders, b);
    }
    if (xfs.items.empty()) {
        pugi::xml_document d;
        pugi::xml_node x = d.append_child("xf");
        x.append_attribute("numFmtId") = 0;
        x.append_attribute("fontId") = 0;
        x.append_attribute("fillId") = 0;
        x.append_attribute("borderId") = 0;
        FindOrAppend(xfs, x);
    }
    stylesIndexed = true;
}

namespace {
int DeriveBold(Book& book, int xf, bool bold);
int DeriveEdge(Book& book, int xf, int edge, const EdgeLine& line);
}  // namespace

int AppendXf(Book& book, pugi::xml_node xf) { return FindOrAppend(book.xfs, xf); }
int AppendFont(Book& book, pugi::xml_node font) { return FindOrAppend(book.fonts, font); }
int AppendBorder(Book& book, pugi::xml_node border) { return FindOrAppend(book.borders, border); }
int AppendFill(Book& book, pugi::xml_node fill) { return FindOrAppend(book.fills, fill); }

bool IsBold(Book& book, int xf) {
    pugi::xml_node font = Item(book.fonts, Item(book.xfs, xf).attribute("fontId").as_int());
    pugi::xml_node b = font.child("b");
    // An element b without val means bold; with val 0 it means not bold.
    return b && (!b.attribute("val") || b.attribute("val").as_bool());
}

namespace {

// These list numbers match the positions in Sizes and are stored in the history's entries, so the
// three must change together.
StyleList& ListAt(Book& book, int list) {
    switch (list) {
    case 0: return book.fonts;
    case 1: return book.fills;
    case 2: return book.borders;
    default: return book.xfs;
    }
}

std::array<std::size_t, 4> Sizes(Book& book) {
    return {book.fonts.items.size(), book.fills.items.size(), book.borders.items.size(), book.xfs.items.size()};
}

// The history the book is at a state of, or none. Entries are only ever
// added to the lists, so lists that changed otherwise than through the
// history are longer than its state says; the book then leaves it. The
// history's states are read under its lock: the copies of one book that
// share it add to it from their own threads.
DerivedStyles* History(Book& book) {
    DerivedStyles* h = book.derived.get();
    if (!h) return nullptr;
    bool atState;
    {
        // The lock ends with this block, before the reset below: that may release the last
        // reference and destroy the mutex with the history.
        std::lock_guard<std::mutex> lock(h->mutex);
        atState = h->sizes[static_cast<std::size_t>(book.derivedState)] == Sizes(book);
    }
    if (atState) return h;
    // Only this book lets go; copies that share the history keep it.
    book.derived.reset();
    return nullptr;
}

// The derivation `derive` under key: replayed from the shared history where
// it was made before at this book's state, else made and kept there.
template <typename Derive>
int DeriveShared(Book& book, const DerivedStyles::Key& key, Derive derive) {
    // Without a history the change is simply derived, and nothing is recorded.
    DerivedStyles* h = History(book);
    if (!h) return derive();
    // The lock is held while derive runs, so derive must not come back here or call History: the
    // mutex is not recursive. Another copy at the same state waits and then replays the outcome
    // instead of recording a second one.
    std::lock_guard<std::mutex> lock(h->mutex);
    const auto at = std::make_pair(book.derivedState, key);
    if (auto it = h->outcomes.find(at); it != h->outcomes.end()) {
        // Append is used without a lookup so that each entry lands on the id it had when recorded.
        // Say a first copy at sizes 1, 2, 1, 1 made its format bold, adding font 1 and format 1. A
        // second copy at that state appends the same two, moves to the same next state and returns
        // 1.
        for (const DerivedStyles::Added& a : it->second.added) Append(ListAt(book, a.list), a.key, a.node);
        book.derivedState = it->second.next;
        return it->second.result;
    }
    const std::array<std::size_t, 4> before = Sizes(book);
    DerivedStyles::Outcome outcome;
    outcome.result = derive();
    // A derivation that only reuses entries leaves the book at its state.
    outcome.next = book.derivedState;
    for (int l = 0; l < 4; ++l) {
        const StyleList& list = ListAt(book, l);
        // Whatever lies beyond the old size was added by derive. The order within each list is
        // kept, as it decides the ids on replay. The nodes are copied into the history's own
        // document, so they don't depend on this book's.
        for (std::size_t i = before[l]; i < list.items.size(); ++i)
            outcome.added.push_back({l, RawNode(list.items[i]), h->nodes.append_copy(list.items[i])});
    }
    if (!outcome.added.empty()) {
        // The new state's number is its position in sizes, where History looks it up.
        outcome.next = static_cast<int>(h->sizes.size());
        h->sizes.push_back(Sizes(book));
    }
    book.derivedState = outcome.next;
    const int result = outcome.result;
    h->outcomes.emplace(at, std::move(outcome));
    return result;
}

}  // namespace

// The two books must hold the same style entries in the same order, since later checks compare
// only list sizes. A source not yet indexed has no lists to share.
void ShareDerivedStyles(const Book& from, Book& to) {
    if (!from.stylesIndexed) return;
    // Copies of one book may be made on several threads at once.
    static std::mutex sharing;
    std::lock_guard<std::mutex> lock(sharing);
    Book& source = const_cast<Book&>(from);
    // A source without a usable history starts one, with its present sizes as state 0.
    if (!History(source)) {
        source.derived = std::make_shared<DerivedStyles>();
        source.derived->sizes.push_back(Sizes(source));
        source.derivedState = 0;
    }
    to.derived = source.derived;
    to.derivedState = source.derivedState;
}

// The book's own cache answers repeated calls without taking the history's lock. The leading 0 in
// the shared key marks bold changes; WithEdge uses 1, so the two kinds can't collide.
int WithBold(Book& book, int xf, bool bold) {
    const auto key = std::make_pair(xf, bold);
    if (auto it = book.boldCache.find(key); it != book.boldCache.end()) return it->second;
    const int derived =
        DeriveShared(book, DerivedStyles::Key(0, xf, bold ? 1 : 0, {}, {}), [&] { return DeriveBold(book, xf, bold); });
    book.boldCache.emplace(key, derived);
    return derived;
}

int WithEdge(Book& book, int xf, int edge, const EdgeLine& line) {
    const auto key = std::make_tuple(xf, edge, line.style, line.color);
    if (auto it = book.edgeCache.find(key); it != book.edgeCache.end()) return it->second;
    const int derived = DeriveShared(book, DerivedStyles::Key(1, xf, edge, line.style, line.color),
                                     [&] { return DeriveEdge(book, xf, edge, line); });
    book.edgeCache.emplace(key, derived);
    return derived;
}

namespace {

int DeriveBold(Book& book, int xf, bool bold) {
    // Nothing to change, so the format keeps its id and no entry is added.
    if (IsBold(book, xf) == bold) return xf;
    pugi::xml_node x = Item(book.xfs, xf);
    pugi::xml_document d;
    pugi::xml_node font = d.append_copy(Item(book.fonts, x.attribute("fontId").as_int()));
    // The old element is removed even when bold is wanted, as its place may differ. Putting b
    // first each time gives fonts that are otherwise equal the same markup, so they are found
    // again.
    font.remove_child("b");
    if (bold) font.prepend_child("b");
    return XfWith(book, x, "fontId", "applyFont", FindOrAppend(book.fonts, font));
}

}  // namespace

EdgeLine GetEdge(Book& book, int xf, int edge) {
    pugi::xml_node border = Item(book.borders, Item(book.xfs, xf).attribute("borderId").as_int());
    pugi::xml_node e = border.child(EdgeName(edge));
    EdgeLine line;
    line.style = e.attribute("style").value();
    // No line has one form here, an empty style, whether the file says none or leaves the edge
    // out.
    if (line.style == "none") line.style.clear();
    // Only an indexed colour is reported; an automatic, RGB or theme colour is not.
    if (pugi::xml_attribute i = e.child("color").attribute("indexed")) line.color = i.value();
    return line;
}

namespace {

int DeriveEdge(Book& book, int xf, int edge, const EdgeLine& line) {
    pugi::xml_node x = Item(book.xfs, xf);
    pugi::xml_document d;
    pugi::xml_node border = d.append_copy(Item(book.borders, x.attribute("borderId").as_int()));
    // This makes sure the edge looked up next exists. An unsupported edge makes EdgeName throw
    // before anything has been added to the lists.
    NormaliseBorder(border);
    pugi::xml_node e = border.child(EdgeName(edge));
    e.remove_attribute("style");
    while (e.first_child()) e.remove_child(e.first_child());
    // An empty style leaves the edge as a bare element, which means no line. With style thin and
    // colour 10 it gets that style and a color child with indexed 10; without a colour the child
    // says auto.
    if (!line.style.empty()) {
        e.append_attribute("style") = line.style.c_str();
        pugi::xml_node c = e.append_child("color");
        if (line.color.empty())
            c.append_attribute("auto") = "1";
        else
            c.append_attribute("indexed") = line.color.c_str();
    }
    return XfWith(book, x, "borderId", "applyBorder", FindOrAppend(book.borders, border));
}

}  // namespace

FontInfo FontOf(Book& book, int xf) {
    pugi::xml_node x = Item(book.xfs, xf);
    pugi::xml_node font = Item(book.fonts, x.attribute("fontId").as_int());
    FontInfo info;
    info.face = QString::fromUtf8(font.child("name").attribute("val").value());
    // A font without a size counts as 11 points.
    info.size = font.child("sz").attribute("val").as_double(11);
    info.bold = IsBold(book, xf);
    info.wrap = x.child("alignment").attribute("wrapText").as_bool();
    return info;
}

// Returns the id of an equal code already in the book, else adds one.
int NumberFormatId(Book& book, const QString& code) {
    pugi::xml_node sheet = book.styles.child("styleSheet");
    pugi::xml_node formats = Collection(sheet, "numFmts");
    const QByteArray utf8 = code.toUtf8();
    // Ids below 164 are reserved for built-in formats. A new id is one above the highest in use:
    // with 164 and 170 present it is 171.
    int next = 164;
    for (pugi::xml_node f : formats.children("numFmt")) {
        if (utf8 == f.attribute("formatCode").value()) return f.attribute("numFmtId").as_int();
        next = std::max(next, f.attribute("numFmtId").as_int() + 1);
    }
    pugi::xml_node f = formats.append_child("numFmt");
    f.append_attribute("numFmtId") = next;
    f.append_attribute("formatCode") = utf8.constData();
    int count = 0;
    for (pugi::xml_node n : formats.children("numFmt")) (void)n, ++count;
    if (!formats.attribute("count")) formats.append_attribute("count");
    formats.attribute("count").set_value(count);
    return next;
}

QString NumberFormatCode(Book& book, int xf) {
    const int id = Item(book.xfs, xf).attribute("numFmtId").as_int();
    pugi::xml_node formats = book.styles.child("styleSheet").child("numFmts");
    for (pugi::xml_node f : formats.children("numFmt"))
        if (f.attribute("numFmtId").as_int() == id) return QString::fromUtf8(f.attribute("formatCode").value());
    // Built-in formats have no entry in the file; of these only id 0 is named, the others give an
    // empty string.
    return id == 0 ? QStringLiteral("General") : QString();
}

static int ImportNewStyle(Book& to, Book& from, int xf);

int ImportStyle(Book& to, Book& from, int xf) {
    if (&to == &from) return xf;
    // A format once imported is found again: formats are only ever added to
    // both books, so the same one gives the same result.
    const auto key = std::make_tuple(from.id, from.stylesVersion, xf);
    if (auto it = to.importCache.find(key); it != to.importCache.end()) return it->second;
    const int imported = ImportNewStyle(to, from, xf);
    to.importCache.emplace(key, imported);
    return imported;
}

static int ImportNewStyle(Book& to, Book& from, int xf) {
    pugi::xml_node x = Item(from.xfs, xf);
    pugi::xml_document d;
    // The ids are rewritten on the copy while x still supplies the source's own. If font 5 there
    // equals font 2 in the target, the copy gets fontId 2.
    pugi::xml_node nx = d.append_copy(x);
    auto set = [&](const char* attr, int value) {
        if (!nx.attribute(attr)) nx.append_attribute(attr);
        nx.attribute(attr).set_value(value);
    };
    set("fontId", FindOrAppend(to.fonts, Item(from.fonts, x.attribute("fontId").as_int())));
    set("fillId", FindOrAppend(to.fills, Item(from.fills, x.attribute("fillId").as_int())));
    set("borderId", FindOrAppend(to.borders, Item(from.borders, x.attribute("borderId").as_int())));
    const int fmt = x.attribute("numFmtId").as_int();
    // Custom ids are numbered per book, so they are carried over by their code; built-in ids mean
    // the same everywhere. A custom id without a code becomes 0, the general format.
    if (fmt >= 164) {
        QString code;
        for (pugi::xml_node f : from.styles.child("styleSheet").child("numFmts").children("numFmt"))
            if (f.attribute("numFmtId").as_int() == fmt) code = QString::fromUtf8(f.attribute("formatCode").value());
        set("numFmtId", code.isEmpty() ? 0 : NumberFormatId(to, code));
    }
    set("xfId", 0);
    // The lookup has to come last, since the markup can only match the target's formats once all
    // ids are the target's.
    return FindOrAppend(to.xfs, nx);
}

}  // namespace workbook::detail
