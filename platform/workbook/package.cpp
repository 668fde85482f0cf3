// The package of a workbook: zip entries read through libzip and written by
// ZipParts, the parts the model knows parsed with pugixml, every other part
// kept as bytes.

#include <zip.h>

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/workbook/book.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/zip_parts.h"
#include "platform/zip_extract.h"

namespace workbook::detail {

namespace {

// Limits for a package read into memory.
constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t{256} << 20;
// 1 GiB, for the stated sizes of all entries added up; the limit above, 256 MiB, is for a single
// entry.
constexpr zip_uint64_t kMaxPackageBytes = zip_uint64_t{1} << 30;
// The parts that are not parsed (pictures, other binary parts) and are
// carried, together: only they and the XML parts are read into memory.
constexpr zip_uint64_t kMaxCarriedBytes = zip_uint64_t{256} << 20;
// Compared with the archive's own count before the entries are walked, so folder entries count
// here although they are skipped later.
constexpr zip_int64_t kMaxEntries = 10000;
// What parsing may cost: the XML text of the parts parsed and their markup
// (tags and attributes, counted before parsing, each a node of the parsed
// document), of one part and of all together; the shared strings; the sheets,
// and the rows and cells of all sheets together.
constexpr zip_uint64_t kMaxParsedBytes = zip_uint64_t{64} << 20;
// Serves for one part and for the whole package. As every counted item takes at least one byte, a
// part of up to 2,000,000 bytes cannot exceed it, which spares OverMarkup the counting.
constexpr std::size_t kMaxParsedItems = 2000000;
constexpr std::size_t kMaxSharedStrings = 200000;
constexpr std::size_t kMaxSheets = 255;
// Counts row elements found, not row numbers: a sheet whose one row is number 50000 spends one.
constexpr std::size_t kMaxRows = 200000;
constexpr std::size_t kMaxCells = 1000000;
// How deep a parsed part's nodes may nest: pugixml frees a removed node's
// descendants recursively, one stack frame a level, so a part nested deeper
// could overflow the stack when an element of it is dropped or replaced.
// Workbook parts nest a few tens of levels at most.
constexpr std::size_t kMaxDepth = 1000;

// These names are written into new parts or compared character by character, so a changed letter
// would make the reader miss parts that are there.
const char kNsMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kNsRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kNsPkgRel[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kRelOffice[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char kRelWorksheet[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char kRelStyles[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char kRelStrings[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
const char kRelCalcChain[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
const char kRelDrawing[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const char kRelImage[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char kRelExternalLink[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLink";
const char kRelVba[] = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
// Both describe the same workbook part; SavePackage chooses between them, and that choice is what
// makes the result a workbook or a template.
const char kTypeWorkbook[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char kTypeTemplate[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
const char kTypeStyles[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
const char kTypeStrings[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const char kTypeDrawing[] = "application/vnd.openxmlformats-officedocument.drawing+xml";

// Drawings measure in EMU, 914400 to the inch; with 72 points to the inch that is 12700 to the
// point.
constexpr double kEmuPerPoint = 12700;

// A running total for the calling thread. Nothing here sets it back, so the cost of one load is
// the difference between two values of InflatedBytes.
thread_local std::uint64_t inflated = 0;

// Inflates up to `size` bytes of the open entry into `into`; what zip_fread
// gives.
zip_int64_t Inflate(zip_file_t* f, void* into, zip_uint64_t size) {
    const zip_int64_t got = zip_fread(f, into, size);
    // A failed read gives a negative number, which would turn into a huge one if it were added
    // unsigned.
    if (got > 0) inflated += static_cast<std::uint64_t>(got);
    return got;
}

// Closes the archive on every way out of LoadPackage, exceptions included. Discarding rather than
// closing means nothing is written back.
struct ZipHandle {
    zip_t* z = nullptr;
    ~ZipHandle() {
        if (z) zip_discard(z);
    }
};

// Keeps the trailing slash, so a file name can be added directly: "xl/workbook.xml" gives "xl/",
// and a part at the root gives an empty string.
std::string Folder(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Relationships lie in a _rels folder beside their source: "xl/worksheets/sheet1.xml" gives
// "xl/worksheets/_rels/sheet1.xml.rels".
std::string RelsPathOf(const std::string& part) {
    const auto slash = part.rfind('/');
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// A relationship target resolved against the source part's folder, inside
// the package; empty when it would leave the package.
std::string ResolveTarget(const std::string& source, const std::string& target) {
    // A target with a leading slash counts from the package root, any other from the source's
    // folder. From "xl/worksheets/sheet1.xml", the target "../drawings/drawing1.xml" is joined to
    // "xl/worksheets/../drawings/drawing1.xml" and comes out as "xl/drawings/drawing1.xml".
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : Folder(source) + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const auto slash = joined.find('/', start);
        const std::string segment =
            joined.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment == "..") {
            // A step up with no folder left would climb out of the package. The empty result
            // matches no ordinary part, so callers treat the target as missing.
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!segment.empty() && segment != ".") {
            // Empty segments and single dots are passed over, so "a//./b" and "a/b" name the same
            // part.
            parts.push_back(segment);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// The target of a relationship from source to part, relative to source's folder.
std::string RelativeTarget(const std::string& source, const std::string& part) {
    // Cuts a path at its slashes; the last piece, the file name, is always pushed, even when the
    // path has no slash.
    auto split = [](const std::string& p) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t slash; (slash = p.find('/', start)) != std::string::npos; start = slash + 1)
            out.push_back(p.substr(start, slash - start));
        out.push_back(p.substr(start));
        return out;
    };
    std::vector<std::string> from = split(source), to = split(part);
    from.pop_back();  // the source's own name
    // Counts the leading folders both paths share, keeping the target's file name out of the
    // comparison. From "xl/worksheets/sheet1.xml" to "xl/drawings/drawing1.xml" one folder is
    // shared, so one "../" is written and the result is "../drawings/drawing1.xml".
    std::size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common]) ++common;
    std::string out;
    for (std::size_t i = common; i < from.size(); ++i) out += "../";
    for (std::size_t i = common; i < to.size(); ++i) out += to[i] + (i + 1 < to.size() ? "/" : "");
    return out;
}

QString PartName(const std::string& part) { return QString::fromStdString(part); }

// Goes by the name alone, and decides whether LoadPackage reads the part at once or defers it. A
// part with another name can still be parsed, if a relationship leads to it; Parsed judges its
// size then.
bool IsXmlName(const std::string& part) {
    const QString name = PartName(part);
    return name.endsWith(".xml", Qt::CaseInsensitive) || name.endsWith(".rels", Qt::CaseInsensitive);
}

// What reading a package has cost so far: the parts charged to the parse
// budget (each once, however often it is parsed), their bytes and markup, and
// the rows and cells of the sheets read.
struct ReadBudget {
    // Names, not bytes, so parsing a part again after its content was cut down costs nothing more.
    std::set<std::string> Charged;
    zip_uint64_t Bytes = 0;
    std::size_t Items = 0;
    std::size_t Rows = 0;
    std::size_t Cells = 0;

    // Refuses a part of this size whose parsing would bring the package over
    // the budget: judged by the size a package states, before it is read.
    void Afford(zip_uint64_t size, const std::string& part) const {
        if (Charged.count(part)) return;
        // The part's own limit comes first, for the clearer message. It also keeps the sum below
        // from overflowing, as size is at most 64 MiB by then.
        if (size > kMaxParsedBytes)
            throw Error(QString("The part %1 is larger than %2 bytes, the most a part may have to be read.")
                            .arg(PartName(part))
                            .arg(kMaxParsedBytes));
        if (Bytes + size > kMaxParsedBytes) OverBytes(part);
    }

    // Refuses the part when its parsing would bring the package over the
    // budget; a part is charged the first time only.
    void Charge(const QByteArray& bytes, const std::string& part) {
        const auto size = static_cast<zip_uint64_t>(bytes.size());
        // Judged again by the bytes at hand, so parts that did not pass through Afford before
        // being read are held to the same limit.
        Afford(size, part);
        // Marked as charged before the markup is counted. If a limit is then exceeded the
        // exception ends the load, so a half-charged part is not met again.
        if (!Charged.insert(part).second) return;
        const std::size_t items = MarkupIn(bytes.constData(), bytes.size());
        if (items > kMaxParsedItems) RefuseMarkup(part);
        Bytes += size;
        // The part alone was held to the same limit just above, so the sum stays under twice the
        // limit and cannot overflow.
        if ((Items += items) > kMaxParsedItems)
            throw Error(QString("The part %1 brings the workbook to more than %2 tags and attributes, the most it "
                                "may have.")
                            .arg(PartName(part))
                            .arg(kMaxParsedItems));
    }

    // The tags and attributes in XML text, as the budget counts them.
    static std::size_t MarkupIn(const char* text, qsizetype size) {
        // A cheap upper estimate, made without parsing. The text <c r="A1"><v>5</v></c> counts
        // five: four "<", closing tags included, and one "=". An equals sign inside text counts as
        // well, so the real number of nodes can be lower.
        return static_cast<std::size_t>(std::count(text, text + size, '<') + std::count(text, text + size, '='));
    }

    // Refuses a part with more tags and attributes than any part may have.
    [[noreturn]] static void RefuseMarkup(const std::string& part) {
        throw Error(QString("The part %1 holds more than %2 tags and attributes, the most a part may have to be read.")
                        .arg(PartName(part))
                        .arg(kMaxParsedItems));
    }

private:
    [[noreturn]] static void OverBytes(const std::string& part) {
        throw Error(QString("The part %1 brings the workbook to more than %2 bytes to be read, the most it may have.")
                        .arg(PartName(part))
                        .arg(kMaxParsedBytes));
    }
};

// The parts of an opened package that are read only when needed: a part to
// be parsed is judged by its stated size against the parse budget before it
// is read, whatever its name; a carried part (a picture, any other part the
// workbook keeps) is read as it is, once the sheets are parsed, but for the
// pictures the sheets model.
class PartReader {
public:
    // Keeps the archive and the book by reference and owns neither, so both must outlive the
    // reader. The book's parts must hold an entry for each name handed to ReadXml or Defer, since
    // a lookup starts there.
    PartReader(zip_t* z, Book& book) : z_(z), book_(book) {}

    // Reads the part's entry now; what is read is kept with the entry's
    // index, for a save to copy the entry where the part is still as read.
    QByteArray Read(const std::string& part, zip_uint64_t index, zip_uint64_t size) {
        QByteArray bytes = ReadEntry(index, size);
        // The byte array is implicitly shared, so the stored copy takes no second buffer until one
        // of the two is changed. That stored copy is what shows later whether the part is still as
        // read.
        stored_.Entries[part] = {index, bytes};
        return bytes;
    }
    QByteArray ReadEntry(zip_uint64_t index, zip_uint64_t size) const {
        // The buffer may stay uninitialised because it is either filled to the last byte or given
        // up with an exception.
        QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z_, index, 0);
        if (!f) throw Error("The workbook package is damaged.");
        const zip_int64_t got = size ? Inflate(f, bytes.data(), size) : 0;
        // Asks for one byte past the stated size. Zero means the entry ends where it should; one
        // means it is longer than stated, and a negative result means libzip found an error, such
        // as a checksum that does not match at the end.
        char extra = 0;
        const zip_int64_t more = Inflate(f, &extra, 1);
        // Closed before the check, so the entry is not left open when it throws.
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(size) || more != 0) throw Error("The workbook package is damaged.");
        return bytes;
    }
    // Reads an XML part now, unless it holds more tags and attributes than
    // any part may have to be parsed: such a part is left as a placeholder,
    // refused if it is ever parsed and read only if it is carried. So a part
    // refused for its markup costs no buffer of its size, only a count.
    void ReadXml(const std::string& part, zip_uint64_t index, zip_uint64_t size) {
        // A large part that passes is inflated twice, once for the count and once to keep it.
        // Small parts skip the count.
        if (OverMarkup(index, size))
            overMarkup_[part] = {index, size};
        else
            book_.parts[part] = Read(part, index, size);
    }
    // Leaves the part as an empty placeholder until it is needed.
    void Defer(const std::string& part, zip_uint64_t index, zip_uint64_t size) { unread_[part] = {index, size}; }

    // A part to be parsed, which the package must hold.
    const QByteArray& Parsed(const std::string& part, const ReadBudget& budget) {
        // The placeholder in the book's parts says whether the package holds the part at all; the
        // pending lists only say whether its bytes have been read.
        auto it = book_.parts.find(part);
        if (it == book_.parts.end())
            throw Error(QString("The workbook package lacks the part %1.").arg(QString::fromStdString(part)));
        if (auto o = overMarkup_.find(part); o != overMarkup_.end()) {
            // As the budget would judge the part's bytes: first by their size.
            budget.Afford(o->second.Size, part);
            // The part was counted when the package was opened, so it is refused here without
            // being read.
            ReadBudget::RefuseMarkup(part);
        }
        if (auto u = unread_.find(part); u != unread_.end()) {
            // The size is judged before the buffer is made. Taking the part off the list
            // afterwards keeps it from being read again, and from being counted among the carried
            // parts.
            budget.Afford(u->second.Size, part);
            it->second = Read(part, u->second.Index, u->second.Size);
            unread_.erase(u);
        }
        return it->second;
    }
    // A carried part the package holds, or null.
    const QByteArray* Carried(const std::string& part) {
        auto it = book_.parts.find(part);
        if (it == book_.parts.end()) return nullptr;
        // Either list can hold the part: a picture waits in the first, XML with too much markup in
        // the second. The latter may be carried, as it is not parsed on this path.
        for (auto* pending : {&unread_, &overMarkup_})
            if (auto u = pending->find(part); u != pending->end()) {
                it->second = Read(part, u->second.Index, u->second.Size);
                pending->erase(u);
            }
        return &it->second;
    }
    // The carried parts not yet read, judged together before any is read.
    void CheckCarried() const {
        // Counts just the parts the book still has, so what was dropped before this call does not
        // weigh. Parts held back for their markup are left out, since LoadPackage has already
        // limited all XML together. The sum cannot overflow, as the whole package is limited to 1
        // GiB.
        zip_uint64_t carried = 0;
        for (const auto& [name, e] : unread_)
            if (book_.parts.count(name) && (carried += e.Size) > kMaxCarriedBytes)
                throw Error(QString("The workbook package holds more than %1 bytes of parts other than XML, the "
                                    "most it may have to be read.")
                                .arg(kMaxCarriedBytes));
    }
    // Reads every carried part the workbook still keeps.
    void ReadCarried() {
        // Names no longer in the book are passed over unread: macros, for example, or pictures
        // that have moved into a sheet's model.
        for (auto* pending : {&unread_, &overMarkup_}) {
            for (const auto& [name, e] : *pending)
                if (auto it = book_.parts.find(name); it != book_.parts.end()) it->second = Read(name, e.Index, e.Size);
            pending->clear();
        }
    }
    // The parts read, with the package they were read from.
    std::shared_ptr<const StoredParts> Stored(const QByteArray& package) {
        // Moves the collected entries out, so this must be the reader's last use. The package
        // bytes go along because the entry indexes mean something in that very package alone.
        stored_.Package = package;
        return std::make_shared<const StoredParts>(std::move(stored_));
    }

private:
    struct Entry {
        zip_uint64_t Index, Size;
    };

    // Whether the entry holds more tags and attributes than a part may
    // have, counted through a small buffer as it is inflated and stopped
    // as soon as it is over. A part of fewer bytes than that cannot be.
    // Inflated no further than its stated size and one byte: an entry that
    // holds more is damaged, whatever more it holds.
    bool OverMarkup(zip_uint64_t index, zip_uint64_t size) const {
        // Each byte can be one item at most, so a part this small cannot be over.
        if (size <= kMaxParsedItems) return false;
        zip_file_t* f = zip_fopen_index(z_, index, 0);
        if (!f) throw Error("The workbook package is damaged.");
        // 64 KiB, used again for each piece, so that counting a large part takes no buffer of its
        // size.
        std::vector<char> buffer(std::size_t{64} << 10);
        std::size_t items = 0;
        zip_uint64_t total = 0;
        while (items <= kMaxParsedItems && total <= size) {
            // One byte more than stated is allowed for. With a stated size of 3,000,000 and all of
            // it read, one more byte is asked for; if it comes, total is 3,000,001, the loop ends
            // and the entry is refused below.
            const zip_int64_t got = Inflate(f, buffer.data(), std::min<zip_uint64_t>(buffer.size(), size + 1 - total));
            // Stops at the end and on an error alike.
            if (got <= 0) break;
            total += static_cast<zip_uint64_t>(got);
            items += ReadBudget::MarkupIn(buffer.data(), static_cast<qsizetype>(got));
        }
        zip_fclose(f);
        if (total > size) throw Error("The workbook package is damaged.");
        // Another damage is found by the reading that follows.
        return items > kMaxParsedItems;
    }

    // Belongs to the ZipHandle in LoadPackage, not to the reader.
    zip_t* z_;
    Book& book_;
    std::map<std::string, Entry> unread_;
    // XML parts over the markup a part may have, not read (ReadXml).
    std::map<std::string, Entry> overMarkup_;
    // Filled by Read as parts come in and handed over by Stored.
    StoredParts stored_;
};

void ParseXml(pugi::xml_document& doc, const QByteArray& bytes, const std::string& part, ReadBudget& budget) {
    // Charged before parsing, so a part over the budget builds no document. For a part charged
    // earlier this does nothing more than look it up.
    budget.Charge(bytes, part);
    // The whitespace option keeps blank text where it is an element's sole content, so a string
    // that is just a space survives, while indentation between elements is dropped. pugixml parses
    // its own copy of the buffer, so the caller may replace the bytes afterwards.
    const pugi::xml_parse_result r = doc.load_buffer(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                                     pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (r.status == pugi::status_out_of_memory)
        throw Error(QString("The part %1 is too large to be read.").arg(PartName(part)));
    if (!r) throw Error(QString("The part %1 is not well-formed XML.").arg(PartName(part)));
    // The nesting, walked without recursion.
    std::size_t depth = 0;
    // Goes down to the first child while there is one, then on to the next sibling, climbing as
    // far as needed to find one. Depth follows each step, and back at the top level a missing
    // sibling gives a null node, which ends the loop.
    for (pugi::xml_node n = doc.first_child(); n;) {
        if (pugi::xml_node child = n.first_child()) {
            if (++depth > kMaxDepth)
                throw Error(QString("The part %1 nests its elements more than %2 deep, the most a part may have to "
                                    "be read.")
                                .arg(PartName(part))
                                .arg(kMaxDepth));
            n = child;
            continue;
        }
        while (depth > 0 && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        n = n.next_sibling();
    }
}

// Printed markup straight into bytes: a stream set up for each part or node
// costs more than printing a small one.
struct BytesWriter : pugi::xml_writer {
    // pugixml hands over its output in pieces, so each call appends.
    QByteArray bytes;
    void write(const void* data, std::size_t size) override {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

QByteArray Serialize(const pugi::xml_document& doc) {
    BytesWriter out;
    // Raw output adds no line breaks or indentation, which could otherwise become part of the
    // content. The XML declaration, which parsing leaves out, is put back by save.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.bytes;
}

// The relationship of a given type in a relationships document.
pugi::xml_node FindRel(const pugi::xml_document& rels, const char* type) {
    // Takes the first match and compares the type exactly. A document without relationships simply
    // gives no match, as pugixml lets a null node be searched; the null result tests as false.
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
        if (std::strcmp(r.attribute("Type").value(), type) == 0) return r;
    return {};
}

pugi::xml_node FindRelById(const pugi::xml_document& rels, const std::string& id) {
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
        if (id == r.attribute("Id").value()) return r;
    return {};
}

std::string NewRelId(const pugi::xml_document& rels) {
    // Finds the lowest free number: with rId1 and rId3 taken it gives rId2. It comes to an end
    // because a document holds finitely many ids.
    for (int n = 1;; ++n) {
        const std::string id = "rId" + std::to_string(n);
        if (!FindRelById(rels, id)) return id;
    }
}

pugi::xml_node AddRel(pugi::xml_document& rels, const std::string& id, const char* type, const std::string& target) {
    pugi::xml_node root = rels.child("Relationships");
    // A sheet that had no relationships part has an empty document here, so the root is made on
    // first use. The id must be free; NewRelId finds one.
    if (!root) {
        root = rels.append_child("Relationships");
        root.append_attribute("xmlns") = kNsPkgRel;
    }
    pugi::xml_node r = root.append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type;
    r.append_attribute("Target") = target.c_str();
    return r;
}

void SetOverride(pugi::xml_document& types, const std::string& part, const char* type) {
    pugi::xml_node root = types.child("Types");
    // Content types name parts from the package root with a leading slash, which the part names
    // used elsewhere lack.
    const std::string name = "/" + part;
    for (pugi::xml_node o : root.children("Override"))
        if (name == o.attribute("PartName").value()) {
            // Changed in place, so a part is not listed twice when a workbook is saved again.
            o.attribute("ContentType").set_value(type);
            return;
        }
    pugi::xml_node o = root.append_child("Override");
    o.append_attribute("PartName") = name.c_str();
    o.append_attribute("ContentType") = type;
}

void RemoveOverride(pugi::xml_document& types, const std::string& part) {
    pugi::xml_node root = types.child("Types");
    const std::string name = "/" + part;
    for (pugi::xml_node o : root.children("Override"))
        if (name == o.attribute("PartName").value()) {
            // Returns right after the removal, since the loop could not go on from a removed node.
            root.remove_child(o);
            return;
        }
}

void EnsureDefault(pugi::xml_document& types, const char* extension, const char* type) {
    pugi::xml_node root = types.child("Types");
    // An extension that is already listed keeps its type, and case does not matter: "PNG" serves
    // for "png".
    for (pugi::xml_node d : root.children("Default"))
        if (QString(d.attribute("Extension").value()).compare(extension, Qt::CaseInsensitive) == 0) return;
    pugi::xml_node d = root.prepend_child("Default");
    d.append_attribute("Extension") = extension;
    d.append_attribute("ContentType") = type;
}

// Takes away the part and its content type but not the relationship that leads to it, which the
// caller removes. The name may stay in partOrder, as SavePackage passes over names without a part.
// Dropping a part twice does no harm.
void DropPart(Book& book, const std::string& part) {
    book.parts.erase(part);
    RemoveOverride(book.contentTypes, part);
}

QString TextOf(pugi::xml_node si) {
    // A plain <t>, or the runs' <t> of a rich text; phonetic runs are not text.
    QString s;
    // A direct text element wins and the runs are not looked at. Otherwise the runs are joined in
    // order: "Ab" and "c" give "Abc".
    if (pugi::xml_node t = si.child("t")) return QString::fromUtf8(t.text().get());
    for (pugi::xml_node r : si.children("r")) s += QString::fromUtf8(r.child("t").text().get());
    return s;
}

bool ParseCellRef(const char* ref, int& row, int& column) {
    Rect a;
    bool rows = false, columns = false;
    // Takes a single cell and nothing else: "B3" gives row 3 and column 2, while "A1:B2", a whole
    // row or a whole column is refused. On refusal row and column keep the values the caller gave
    // them.
    if (!ParseArea(QString::fromLatin1(ref), a, rows, columns) || rows || columns) return false;
    if (a.r1 != a.r2 || a.c1 != a.c2) return false;
    row = a.r1;
    column = a.c1;
    return true;
}

// Prints what is inside the node without its own tag, so a formula cell gives its f and v elements
// side by side. WriteSheet wraps such text in an element of its own before parsing it.
std::string RawChildren(pugi::xml_node node) {
    StringWriter out;
    for (pugi::xml_node c : node.children()) c.print(out, "", pugi::format_raw);
    return std::move(out.text);
}

void ParseSheet(Book& book, Sheet& sheet, const std::vector<std::pair<QString, std::string>>& strings,
                ReadBudget& budget, PartReader& reader) {
    // Turns the parsed worksheet into the model. Rows, cells, columns, merges and breaks are
    // copied out, and whatever is not modelled stays in the sheet's document and is saved from
    // there.
    pugi::xml_node ws = sheet.doc.child("worksheet");
    if (!ws) throw Error("A worksheet part has no worksheet element.");
    if (pugi::xml_node f = ws.child("sheetFormatPr")) {
        sheet.defaultRowHeight = f.attribute("defaultRowHeight").as_double(15);
        if (pugi::xml_attribute w = f.attribute("defaultColWidth")) sheet.defaultColumnWidth = w.as_double();
    }
    for (pugi::xml_node c : ws.child("cols").children("col")) {
        ColumnFormat column;
        // Values outside the sheet are pulled in rather than refused. A missing max means a single
        // column, and a max below min becomes min, so a range is never empty.
        column.min = std::clamp(c.attribute("min").as_int(1), 1, kMaxColumn);
        column.max = std::clamp(c.attribute("max").as_int(column.min), column.min, kMaxColumn);
        // An absent width or style leaves the model's own default, so the file's silence is not
        // turned into a value.
        if (pugi::xml_attribute w = c.attribute("width")) column.width = w.as_double();
        if (pugi::xml_attribute s = c.attribute("style")) column.style = s.as_int();
        // The attributes the model does not know are kept as text and written back by WriteSheet.
        for (pugi::xml_attribute a : c.attributes()) {
            const std::string n = a.name();
            if (n != "min" && n != "max" && n != "width" && n != "style")
                column.otherAttributes.emplace_back(n, a.value());
        }
        sheet.columns.push_back(std::move(column));
    }
    int lastRow = 0;
    for (pugi::xml_node r : ws.child("sheetData").children("row")) {
        // A row without a number follows the one before it: after row 5 it is row 6.
        const int rowNo = r.attribute("r") ? r.attribute("r").as_int() : lastRow + 1;
        if (rowNo < 1 || rowNo > kMaxRow) throw Error("A row number is out of range.");
        if (++budget.Rows > kMaxRows)
            throw Error(QString("The part %1 brings the workbook to more than %2 rows, the most it may have.")
                            .arg(PartName(sheet.part))
                            .arg(kMaxRows));
        lastRow = rowNo;
        // Should a number come twice, both elements fill the same Row and the later cells replace
        // the earlier ones.
        Row& row = sheet.rows[rowNo];
        if (pugi::xml_attribute h = r.attribute("ht")) row.height = h.as_double();
        row.customHeight = r.attribute("customHeight").as_bool();
        // The style index has a meaning for the row only together with customFormat; without that
        // flag it is ignored.
        if (r.attribute("customFormat").as_bool()) row.style = r.attribute("s").as_int();
        row.hidden = r.attribute("hidden").as_bool();
        int lastColumn = 0;
        for (pugi::xml_node c : r.children("c")) {
            // Without a reference the cell stands right of the previous one. With a reference it
            // must lie in its row: in row 4, "C4" is accepted and "C5" is refused.
            int cr = rowNo, cc = lastColumn + 1;
            if (pugi::xml_attribute ref = c.attribute("r"))
                if (!ParseCellRef(ref.value(), cr, cc) || cr != rowNo) throw Error("A cell reference is not valid.");
            if (cc > kMaxColumn) throw Error("A column number is out of range.");
            if (++budget.Cells > kMaxCells)
                throw Error(QString("The part %1 brings the workbook to more than %2 cells, the most it may have.")
                                .arg(PartName(sheet.part))
                                .arg(kMaxCells));
            lastColumn = cc;
            Cell cell;
            cell.style = c.attribute("s").as_int();
            const std::string t = c.attribute("t").value();
            pugi::xml_node v = c.child("v");
            // Looked for before the type, because a formula's cached result can have any type. The
            // formula and its result are kept as markup together with the type, so they are saved
            // as they came.
            if (c.child("f")) {
                cell.kind = Cell::Kind::Other;
                cell.rawType = t;
                cell.raw = RawChildren(c);
            } else if (t == "s") {
                // A missing or unreadable index becomes -1 and is refused with those past the end.
                const int k = v.text().as_int(-1);
                if (k < 0 || k >= static_cast<int>(strings.size()))
                    throw Error("A shared string index is out of range.");
                cell.kind = Cell::Kind::Text;
                cell.text = strings[k].first;
                // Empty for a plain string, the whole si element for a rich one. StringTable uses
                // this to tell them apart when the sheet is written.
                cell.raw = strings[k].second;
            } else if (t == "inlineStr") {
                // Becomes ordinary text without markup, and so is saved as a shared string from
                // then on.
                cell.kind = Cell::Kind::Text;
                cell.text = TextOf(c.child("is"));
            } else if (t == "str") {
                cell.kind = Cell::Kind::Text;
                cell.text = QString::fromUtf8(v.text().get());
            } else if (t == "b" || t == "e") {
                // The stored value of a boolean or an error is kept with its type rather than
                // converted.
                cell.kind = Cell::Kind::Other;
                cell.rawType = t;
                cell.raw = RawChildren(c);
            } else if (v) {
                cell.number = v.text().as_double();
                cell.kind = Cell::Kind::Number;
                if (!std::isfinite(cell.number)) {  // kept as it stands, never written as a number
                    cell.kind = Cell::Kind::Other;
                    cell.rawType = t;
                    cell.raw = RawChildren(c);
                }
            }
            // A cell without a value is kept as well, since it may carry a style.
            row.cells[cc] = std::move(cell);
        }
    }
    for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell")) {
        Rect a;
        bool rows = false, columns = false;
        // A merge whose reference cannot be read is passed over instead of failing the load.
        if (ParseArea(QString::fromLatin1(m.attribute("ref").value()), a, rows, columns)) sheet.merges.push_back(a);
    }
    for (pugi::xml_node b : ws.child("rowBreaks").children("brk"))
        if (b.attribute("man").as_bool() || !b.attribute("man")) {
            // The file names the row above the break, the model the row below it: id 10 becomes
            // 11, and WriteSheet takes the one off again. The upper bound keeps the row below
            // within the sheet.
            const int id = b.attribute("id").as_int();
            if (id >= 1 && id < kMaxRow) sheet.rowBreaks.insert(id + 1);
        }
    if (pugi::xml_node sel = ws.child("sheetViews").child("sheetView").child("selection")) {
        // Kept at the first cell when the reference is missing or names more than one cell.
        int r = 1, c = 1;
        if (ParseCellRef(sel.attribute("activeCell").value(), r, c)) {
            sheet.selectedRow = r;
            sheet.selectedColumn = c;
        }
    }
    // A drawing of absolutely placed pictures is modelled; any other is kept.
    if (pugi::xml_node d = ws.child("drawing")) {
        pugi::xml_node rel = FindRelById(sheet.rels, d.attribute("r:id").value());
        const std::string part = rel ? ResolveTarget(sheet.part, rel.attribute("Target").value()) : std::string();
        // The drawing element and its relationship are removed together when the part is missing,
        // so the saved sheet does not point at nothing.
        if (!book.parts.count(part)) {
            ws.remove_child(d);
            if (rel) rel.parent().remove_child(rel);
            return;
        }
        pugi::xml_document drawing, drawingRels;
        ParseXml(drawing, reader.Parsed(part, budget), part, budget);
        const std::string relsPath = RelsPathOf(part);
        if (book.parts.count(relsPath)) ParseXml(drawingRels, reader.Parsed(relsPath, budget), relsPath, budget);
        std::vector<PictureData> pictures;
        std::vector<std::string> media;
        bool modelled = true;
        // Elements are matched with their usual prefixes, such as "xdr:", as written in the text.
        // A drawing that uses other prefixes, or holds even one anchor of another kind, counts as
        // not modelled and is kept whole.
        for (pugi::xml_node anchor : drawing.first_child().children()) {
            const std::string name = anchor.name();
            pugi::xml_node pic = anchor.child("xdr:pic");
            if (name != "xdr:absoluteAnchor" || !pic) {
                modelled = false;
                break;
            }
            PictureData p;
            // From EMU to points: 1,270,000 becomes 100.
            p.left = anchor.child("xdr:pos").attribute("x").as_double() / kEmuPerPoint;
            p.top = anchor.child("xdr:pos").attribute("y").as_double() / kEmuPerPoint;
            p.width = anchor.child("xdr:ext").attribute("cx").as_double() / kEmuPerPoint;
            p.height = anchor.child("xdr:ext").attribute("cy").as_double() / kEmuPerPoint;
            p.name = QString::fromUtf8(pic.child("xdr:nvPicPr").child("xdr:cNvPr").attribute("name").value());
            const std::string embed = pic.child("xdr:blipFill").child("a:blip").attribute("r:embed").value();
            pugi::xml_node imageRel = FindRelById(drawingRels, embed);
            const std::string image = imageRel ? ResolveTarget(part, imageRel.attribute("Target").value()) : "";
            // Reads the picture if it has not been read yet. A picture without an image in the
            // package makes the whole drawing one that is kept rather than modelled.
            const QByteArray* png = image.empty() ? nullptr : reader.Carried(image);
            if (!png) {
                modelled = false;
                break;
            }
            p.png = *png;
            media.push_back(image);
            pictures.push_back(std::move(p));
        }
        // Nothing in the book has been dropped up to here, so a drawing that turns out to be
        // foreign still has all its parts. The flag tells WriteSheet to leave it alone.
        if (!modelled) {
            sheet.foreignDrawing = true;
            return;
        }
        sheet.pictures = std::move(pictures);
        // The pictures now hold the image bytes themselves, so the parts can go. Two pictures may
        // have named the same image; the second drop then finds nothing to do.
        for (const auto& m : media) DropPart(book, m);
        DropPart(book, part);
        DropPart(book, relsPath);
        // WriteSheet makes a new drawing element and relationship from the pictures, so the old
        // ones must not stay beside them.
        ws.remove_child(d);
        rel.parent().remove_child(rel);
    }
}

// Position of a child element in the worksheet's schema order.
int WorksheetOrder(const char* name) {
    // Must follow the schema's sequence, since PlaceChild compares positions in this list and
    // spreadsheet programs may reject a sheet whose elements are out of order.
    static const char* const order[] = {"sheetPr",
                                        "dimension",
                                        "sheetViews",
                                        "sheetFormatPr",
                                        "cols",
                                        "sheetData",
                                        "sheetCalcPr",
                                        "sheetProtection",
                                        "protectedRanges",
                                        "scenarios",
                                        "autoFilter",
                                        "sortState",
                                        "dataConsolidate",
                                        "customSheetViews",
                                        "mergeCells",
                                        "phoneticPr",
                                        "conditionalFormatting",
                                        "dataValidations",
                                        "hyperlinks",
                                        "printOptions",
                                        "pageMargins",
                                        "pageSetup",
                                        "headerFooter",
                                        "rowBreaks",
                                        "colBreaks",
                                        "customProperties",
                                        "cellWatches",
                                        "ignoredErrors",
                                        "smartTags",
                                        "drawing",
                                        "legacyDrawing",
                                        "legacyDrawingHF",
                                        "drawingHF",
                                        "picture",
                                        "oleObjects",
                                        "controls",
                                        "webPublishItems",
                                        "tableParts",
                                        "extLst"};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
        if (std::strcmp(order[i], name) == 0) return i;
    // An unknown name sorts behind all known ones, so known elements are placed in front of it.
    return 1000;
}

// Gives back a new, empty element in the right place; attributes and children of an old one are
// gone. For mergeCells, position 14, the search passes sheetData at 5 and inserts before
// pageMargins at 20.
pugi::xml_node PlaceChild(pugi::xml_node ws, const char* name) {
    if (pugi::xml_node old = ws.child(name)) ws.remove_child(old);
    const int mine = WorksheetOrder(name);
    for (pugi::xml_node c : ws.children())
        if (c.type() == pugi::node_element && WorksheetOrder(c.name()) > mine) return ws.insert_child_before(name, c);
    return ws.append_child(name);
}

// The shortest text that reads back as the same double, so 0.1 stays "0.1" and repeated saving
// does not shift a value. QString::number writes a decimal point whatever the locale.
std::string NumberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest).toStdString(); }

// Collects the strings of all sheets during a save and gives out their indexes. Plain texts are
// shared through the hash: adding "A", "A" and "B" gives 0, 0 and 1, with count 3 and two items.
// Rich strings are appended each time without a search.
struct StringTable {
    std::vector<std::pair<QString, std::string>> items;
    QHash<QString, int> plain;
    int count = 0;
    int Add(const QString& text, const std::string& rich) {
        ++count;
        if (rich.empty()) {
            auto it = plain.find(text);
            if (it != plain.end()) return it.value();
            // The size before the item is appended is the index it will have.
            plain.insert(text, static_cast<int>(items.size()));
        }
        items.emplace_back(text, rich);
        return static_cast<int>(items.size()) - 1;
    }
};

// Writes the model back into the sheet's document and then into the book's parts. The string table
// and both counters run on through all sheets of one save, which keeps string indexes and part
// names distinct between them. Modelled elements are replaced rather than added to, so a sheet can
// be written again.
void WriteSheet(Book& book, Sheet& sheet, StringTable& strings, int& drawingNo, int& imageNo) {
    pugi::xml_node ws = sheet.doc.child("worksheet");
    // Dimension.
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    // Finds the smallest area holding all cells, zero meaning that none has been seen. Rows
    // without cells do not widen it, and a sheet without cells is given as "A1".
    for (const auto& [r, row] : sheet.rows)
        for (const auto& [c, cell] : row.cells) {
            if (!minR || r < minR) minR = r;
            maxR = std::max(maxR, r);
            if (!minC || c < minC) minC = c;
            maxC = std::max(maxC, c);
        }
    pugi::xml_node dim = PlaceChild(ws, "dimension");
    dim.append_attribute("ref") =
        (minR ? FormatArea({minR, minC, maxR, maxC}, false) : QString("A1")).toStdString().c_str();
    // Columns.
    if (sheet.columns.empty()) {
        // The schema does not allow an empty cols element, so it is left out altogether.
        if (pugi::xml_node old = ws.child("cols")) ws.remove_child(old);
    } else {
        pugi::xml_node cols = PlaceChild(ws, "cols");
        // A sorted copy, which leaves the model's own order alone.
        std::vector<ColumnFormat> sorted = sheet.columns;
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.min < b.min; });
        for (const ColumnFormat& s : sorted) {
            pugi::xml_node c = cols.append_child("col");
            c.append_attribute("min") = s.min;
            c.append_attribute("max") = s.max;
            // Negative stands for not given, and zero is a real width.
            if (s.width >= 0) c.append_attribute("width") = NumberText(s.width).c_str();
            if (s.style >= 0) c.append_attribute("style") = s.style;
            for (const auto& [n, v] : s.otherAttributes) c.append_attribute(n.c_str()) = v.c_str();
        }
    }
    // Cells.
    pugi::xml_node data = PlaceChild(ws, "sheetData");
    for (const auto& [r, row] : sheet.rows) {
        // A row that has neither cells nor a height, a style or the hidden flag says nothing and
        // is left out.
        if (row.cells.empty() && row.height < 0 && row.style < 0 && !row.hidden) continue;
        pugi::xml_node x = data.append_child("row");
        x.append_attribute("r") = r;
        // The flag goes with the style, as ParseSheet and spreadsheet programs ignore a row's
        // style without it.
        if (row.style >= 0) {
            x.append_attribute("s") = row.style;
            x.append_attribute("customFormat") = "1";
        }
        if (row.height >= 0) {
            x.append_attribute("ht") = NumberText(row.height).c_str();
            if (row.customHeight) x.append_attribute("customHeight") = "1";
        }
        if (row.hidden) x.append_attribute("hidden") = "1";
        for (const auto& [c, cell] : row.cells) {
            pugi::xml_node xc = x.append_child("c");
            xc.append_attribute("r") = (ColumnName(c) + QString::number(r)).toStdString().c_str();
            // Format 0 is the default and need not be written.
            if (cell.style) xc.append_attribute("s") = cell.style;
            switch (cell.kind) {
            case Cell::Kind::Empty: break;
            case Cell::Kind::Number: xc.append_child("v").text() = NumberText(cell.number).c_str(); break;
            case Cell::Kind::Text:
                xc.append_attribute("t") = "s";
                // The cell holds the string's index, not its text. Add also counts the use, so it
                // is called once for each text cell.
                xc.append_child("v").text() = strings.Add(cell.text, cell.raw);
                break;
            case Cell::Kind::Other: {
                if (!cell.rawType.empty()) xc.append_attribute("t") = cell.rawType.c_str();
                pugi::xml_document frag;
                // The markup can hold several elements side by side, which is not a document by
                // itself. The wrapping element makes it one, and its children are then copied into
                // the cell.
                const std::string wrapped = "<x>" + cell.raw + "</x>";
                if (frag.load_buffer(wrapped.data(), wrapped.size()))
                    for (pugi::xml_node n : frag.first_child().children()) xc.append_copy(n);
                break;
            }
            }
        }
    }
    // Merges.
    if (sheet.merges.empty()) {
        // As with cols, the schema does not allow the element to be empty.
        if (pugi::xml_node old = ws.child("mergeCells")) ws.remove_child(old);
    } else {
        pugi::xml_node m = PlaceChild(ws, "mergeCells");
        m.append_attribute("count") = static_cast<unsigned>(sheet.merges.size());
        for (const Rect& a : sheet.merges)
            m.append_child("mergeCell").append_attribute("ref") = FormatArea(a, false).toStdString().c_str();
    }
    // Manual row breaks.
    if (sheet.rowBreaks.empty()) {
        if (pugi::xml_node old = ws.child("rowBreaks")) ws.remove_child(old);
    } else {
        pugi::xml_node b = PlaceChild(ws, "rowBreaks");
        // The model holds manual breaks and no others, so both counts are the same.
        b.append_attribute("count") = static_cast<unsigned>(sheet.rowBreaks.size());
        b.append_attribute("manualBreakCount") = static_cast<unsigned>(sheet.rowBreaks.size());
        for (int row : sheet.rowBreaks) {
            pugi::xml_node k = b.append_child("brk");
            // Back to the row above the break: a break before row 11 is written as 10. The last
            // column is counted from zero as well.
            k.append_attribute("id") = row - 1;
            k.append_attribute("max") = kMaxColumn - 1;
            k.append_attribute("man") = "1";
        }
    }
    // Pictures.
    if (!sheet.foreignDrawing) {
        if (pugi::xml_node old = ws.child("drawing")) ws.remove_child(old);
        // Searched anew after each removal, since the node found before no longer exists.
        for (pugi::xml_node r = FindRel(sheet.rels, kRelDrawing); r; r = FindRel(sheet.rels, kRelDrawing))
            r.parent().remove_child(r);
        if (!sheet.pictures.empty()) {
            std::string part;
            // The counter goes on from the previous sheet, and names already in the book, such as
            // those of kept drawings, are stepped over.
            do part = "xl/drawings/drawing" + std::to_string(++drawingNo) + ".xml";
            while (book.parts.count(part));
            pugi::xml_document d, dRels;
            pugi::xml_node root = d.append_child("xdr:wsDr");
            root.append_attribute("xmlns:xdr") = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
            root.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
            root.append_attribute("xmlns:r") = kNsRel;
            int id = 1;
            for (const PictureData& p : sheet.pictures) {
                std::string media;
                do media = "xl/media/image" + std::to_string(++imageNo) + ".png";
                while (book.parts.count(media));
                book.parts[media] = p.png;
                book.partOrder.push_back(media);
                // Noted so that the next save can drop the part first; without this every save
                // would leave another set of pictures behind.
                book.generated.push_back(media);
                // The drawing has its own relationships document, so ids can start at rId1 for
                // each sheet. The shape id below is one higher, so the first picture has rId1 and
                // shape id 2.
                const std::string rid = "rId" + std::to_string(id);
                AddRel(dRels, rid, kRelImage, RelativeTarget(part, media));
                pugi::xml_node a = root.append_child("xdr:absoluteAnchor");
                pugi::xml_node pos = a.append_child("xdr:pos");
                // Whole EMU are written, so points are rounded to the nearest: 100.5 becomes
                // 1,276,350.
                pos.append_attribute("x") = static_cast<long long>(std::llround(p.left * kEmuPerPoint));
                pos.append_attribute("y") = static_cast<long long>(std::llround(p.top * kEmuPerPoint));
                pugi::xml_node ext = a.append_child("xdr:ext");
                ext.append_attribute("cx") = static_cast<long long>(std::llround(p.width * kEmuPerPoint));
                ext.append_attribute("cy") = static_cast<long long>(std::llround(p.height * kEmuPerPoint));
                pugi::xml_node pic = a.append_child("xdr:pic");
                pugi::xml_node nv = pic.append_child("xdr:nvPicPr");
                pugi::xml_node cnv = nv.append_child("xdr:cNvPr");
                cnv.append_attribute("id") = id + 1;
                cnv.append_attribute("name") =
                    (p.name.isEmpty() ? QString("Picture %1").arg(id) : p.name).toUtf8().constData();
                nv.append_child("xdr:cNvPicPr").append_child("a:picLocks").append_attribute("noChangeAspect") = "1";
                pugi::xml_node fill = pic.append_child("xdr:blipFill");
                fill.append_child("a:blip").append_attribute("r:embed") = rid.c_str();
                fill.append_child("a:stretch").append_child("a:fillRect");
                pugi::xml_node sp = pic.append_child("xdr:spPr");
                // The shape repeats the anchor's place and size, taken from the attributes just
                // written so that both agree exactly.
                pugi::xml_node xfrm = sp.append_child("a:xfrm");
                pugi::xml_node off = xfrm.append_child("a:off");
                off.append_attribute("x") = pos.attribute("x").value();
                off.append_attribute("y") = pos.attribute("y").value();
                pugi::xml_node ex = xfrm.append_child("a:ext");
                ex.append_attribute("cx") = ext.attribute("cx").value();
                ex.append_attribute("cy") = ext.attribute("cy").value();
                pugi::xml_node geom = sp.append_child("a:prstGeom");
                geom.append_attribute("prst") = "rect";
                geom.append_child("a:avLst");
                a.append_child("xdr:clientData");
                ++id;
            }
            book.parts[part] = Serialize(d);
            book.partOrder.push_back(part);
            book.parts[RelsPathOf(part)] = Serialize(dRels);
            book.partOrder.push_back(RelsPathOf(part));
            book.generated.push_back(part);
            book.generated.push_back(RelsPathOf(part));
            // The drawing needs a content type of its own, while the images are covered by the
            // default for their extension.
            SetOverride(book.contentTypes, part, kTypeDrawing);
            EnsureDefault(book.contentTypes, "png", "image/png");
            // The sheet may have other relationships, so the first free id is taken, not a fixed
            // one.
            const std::string rid = NewRelId(sheet.rels);
            AddRel(sheet.rels, rid, kRelDrawing, RelativeTarget(sheet.part, part));
            pugi::xml_node dr = PlaceChild(ws, "drawing");
            // The prefix must be declared on the sheet before r:id is used, or the saved XML would
            // not be valid with namespaces.
            if (!ws.attribute("xmlns:r")) ws.append_attribute("xmlns:r") = kNsRel;
            dr.append_attribute("r:id") = rid.c_str();
        }
    }
    book.parts[sheet.part] = Serialize(sheet.doc);
    const std::string relsPath = RelsPathOf(sheet.part);
    // A relationships part is written just when there is something in it. When the last
    // relationship has gone, an older part is erased, so it cannot bring the old targets back.
    if (sheet.rels.child("Relationships").first_child()) {
        if (!book.parts.count(relsPath)) book.partOrder.push_back(relsPath);
        book.parts[relsPath] = Serialize(sheet.rels);
    } else {
        book.parts.erase(relsPath);
    }
}

// Drops the relationship targets of one kind from a relationships document,
// with their parts; used for macros and the calculation chain.
void DropRelated(Book& book, pugi::xml_document& rels, const std::string& source, const char* type) {
    // Removes one relationship at a time and searches again, as several can have the same type. A
    // target outside the package gives an empty name; then there is no part to drop and the
    // relationship alone goes.
    for (pugi::xml_node r = FindRel(rels, type); r; r = FindRel(rels, type)) {
        const std::string part = ResolveTarget(source, r.attribute("Target").value());
        if (!part.empty()) {
            DropPart(book, part);
            DropPart(book, RelsPathOf(part));
        }
        r.parent().remove_child(r);
    }
}

// Drops every relationship to outside the package (a file, a share, a web
// page) with the elements of its source part that use it.
void DropExternalRelationships(Book& book, PartReader& reader, ReadBudget& budget) {
    // Changes the bytes of parts but adds and erases none, so the loop over the map stays valid.
    for (auto& [name, bytes] : book.parts) {
        const std::string marker = "_rels/";
        const auto at = name.rfind(marker);
        if (at == std::string::npos || !QString::fromStdString(name).endsWith(".rels", Qt::CaseInsensitive)) continue;
        pugi::xml_document rels;
        ParseXml(rels, reader.Parsed(name, budget), name, budget);
        std::set<std::string> ids;
        for (pugi::xml_node r = rels.child("Relationships").first_child(); r;) {
            // Fetched first, because a removed node has no next sibling to go to.
            const pugi::xml_node next = r.next_sibling();
            if (QString(r.attribute("TargetMode").value()).compare("External", Qt::CaseInsensitive) == 0) {
                ids.insert(r.attribute("Id").value());
                r.parent().remove_child(r);
            }
            r = next;
        }
        // Parts without such relationships keep their bytes, so a save can still copy their
        // entries as they are.
        if (ids.empty()) continue;
        bytes = Serialize(rels);
        // The source of "xl/_rels/workbook.xml.rels" is "xl/workbook.xml".
        const std::string source = name.substr(0, at) + name.substr(at + marker.size(), name.size() - at - 11);
        // The 11 above is the length of "_rels/" and ".rels" together, which leaves "workbook.xml"
        // of the example. The package's own "_rels/.rels" gives an empty source, normally no part,
        // so there is nothing more to cut.
        auto it = book.parts.find(source);
        if (it == book.parts.end() || !IsXmlName(source)) continue;
        pugi::xml_document doc;
        ParseXml(doc, reader.Parsed(source, budget), source, budget);
        // An element using a dropped relationship goes, and a list it leaves
        // empty with it.
        std::vector<pugi::xml_node> users;
        // A stack of our own replaces recursion, so deep nesting does not use up the call stack.
        std::vector<pugi::xml_node> stack{doc.document_element()};
        while (!stack.empty()) {
            const pugi::xml_node n = stack.back();
            stack.pop_back();
            bool uses = false;
            // Only prefixed attributes such as r:id refer to relationships; a plain attribute
            // whose value happens to be "rId3" does not count.
            for (pugi::xml_attribute a : n.attributes())
                uses = uses || (std::strchr(a.name(), ':') && ids.count(a.value()));
            if (uses) {
                users.push_back(n);
                // Its children go with it. Listing them as well would lead to removing nodes that
                // no longer exist.
                continue;
            }
            for (pugi::xml_node c : n.children())
                if (c.type() == pugi::node_element) stack.push_back(c);
        }
        // With two hyperlinks both leading outside, the first removal leaves the list in place and
        // the second empties it, so the list goes too. The document element is spared even when it
        // is left empty.
        for (pugi::xml_node n : users) {
            pugi::xml_node parent = n.parent();
            parent.remove_child(n);
            if (parent != doc.document_element() &&
                !parent.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; }))
                parent.parent().remove_child(parent);
        }
        it->second = Serialize(doc);
    }
}

}  // namespace

// Prints the node with its own tag, unlike RawChildren; rich strings are kept in this form so that
// they can be parsed again by themselves.
std::string RawNode(pugi::xml_node node) {
    StringWriter out;
    node.print(out, "", pugi::format_raw);
    return std::move(out.text);
}

std::uint64_t InflatedBytes() { return inflated; }

void LoadPackage(Book& book, const QByteArray& file) {
    zip_error_t error;
    zip_error_init(&error);
    // libzip reads from the caller's bytes without copying or freeing them, so file must stay
    // alive as long as the archive, which is closed when this function ends.
    zip_source_t* source =
        zip_source_buffer_create(file.constData(), static_cast<zip_uint64_t>(file.size()), 0, &error);
    if (!source) throw Error("The workbook cannot be read.");
    ZipHandle za;
    za.z = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za.z) {
        // The archive takes over the source only when opening succeeds, so on failure it is freed
        // here.
        zip_source_free(source);
        zip_error_fini(&error);
        throw Error("The file is not a workbook package.");
    }
    zip_error_fini(&error);
    const zip_int64_t count = zip_get_num_entries(za.z, 0);
    if (count < 0 || count > kMaxEntries) throw Error("The workbook package has too many entries.");
    // Every entry is judged before any is read, so that a package over the
    // limits costs no reading.
    struct Entry {
        zip_uint64_t Index, Size;
        std::string Name;
    };
    std::vector<Entry> entries;
    std::set<std::string> names;
    zip_uint64_t total = 0, xmlTotal = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Both name and size must be stated, since all limits below are judged by them before
        // anything is inflated.
        if (zip_stat_index(za.z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            throw Error("The workbook package is damaged.");
        const std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;  // a folder entry
        if (!platform::IsSafeZipEntryName(QString::fromUtf8(name.c_str())))
            throw Error("The workbook package holds an entry name that is not allowed.");
        // The single size is tested first, so the sum grows by at most 256 MiB a step and cannot
        // overflow before it is refused.
        if (st.size > kMaxPartBytes || (total += st.size) > kMaxPackageBytes)
            throw Error("The workbook package holds an entry that is too large.");
        if (IsXmlName(name) && st.size > kMaxParsedBytes)
            throw Error(QString("The part %1 is larger than %2 bytes, the most a part may have to be read.")
                            .arg(PartName(name))
                            .arg(kMaxParsedBytes));
        // The XML parts together, as the parse budget would judge them.
        if (IsXmlName(name) && (xmlTotal += st.size) > kMaxParsedBytes)
            throw Error(QString("The workbook package holds more than %1 bytes of XML, the most it may have to be "
                                "read.")
                            .arg(kMaxParsedBytes));
        // The parts are kept in a map by name, where a second entry would otherwise be lost
        // without notice.
        if (!names.insert(name).second) throw Error("The workbook package holds an entry twice.");
        entries.push_back({static_cast<zip_uint64_t>(i), st.size, name});
    }
    // The XML parts are read now; every other part stands as an empty
    // placeholder until the parts dropped are known, and only those still
    // carried once the sheets are parsed are read then.
    PartReader reader(za.z, book);
    for (const Entry& e : entries) {
        if (IsXmlName(e.Name))
            reader.ReadXml(e.Name, e.Index, e.Size);
        else
            reader.Defer(e.Name, e.Index, e.Size);
        // Comes after reading and does not replace bytes already there. For a part that was not
        // read it makes the empty placeholder that Parsed and Carried look for.
        book.parts.try_emplace(e.Name);
        book.partOrder.push_back(e.Name);
    }

    // No saved workbook refers to anything outside it.
    ReadBudget budget;
    // Must come before the documents below are parsed, as it changes the bytes they are parsed
    // from.
    DropExternalRelationships(book, reader, budget);

    auto need = [&](const std::string& part) -> const QByteArray& { return reader.Parsed(part, budget); };
    ParseXml(book.contentTypes, need("[Content_Types].xml"), "[Content_Types].xml", budget);
    pugi::xml_document rootRels;
    ParseXml(rootRels, need("_rels/.rels"), "_rels/.rels", budget);
    pugi::xml_node office = FindRel(rootRels, kRelOffice);
    // Without an office relationship the name is empty, and the lookup in the next step then
    // reports the missing part.
    book.workbookPart = office ? ResolveTarget("", office.attribute("Target").value()) : "";
    ParseXml(book.workbookDoc, need(book.workbookPart), book.workbookPart, budget);
    const std::string wbRels = RelsPathOf(book.workbookPart);
    ParseXml(book.workbookRels, need(wbRels), wbRels, budget);

    // Macros are not carried, nor the calculation chain, which the next
    // spreadsheet program rebuilds, nor links to other workbooks.
    DropRelated(book, book.workbookRels, book.workbookPart, kRelVba);
    DropRelated(book, book.workbookRels, book.workbookPart, kRelCalcChain);
    DropRelated(book, book.workbookRels, book.workbookPart, kRelExternalLink);
    // Its entries refer to the relationships just dropped and would point at nothing.
    book.workbookDoc.child("workbook").remove_child("externalReferences");
    // Goes by the content type as well as the extension, because other parts that are not macros
    // may also end in "bin".
    for (pugi::xml_node d : book.contentTypes.child("Types").children("Default"))
        if (QString(d.attribute("Extension").value()).compare("bin", Qt::CaseInsensitive) == 0 &&
            std::strstr(d.attribute("ContentType").value(), "vbaProject")) {
            d.parent().remove_child(d);
            break;
        }

    // The other parts still carried, judged together before any is read.
    reader.CheckCarried();

    // The sheets and the parts they need are charged to the parse budget
    // before any is parsed, so that a package over it costs no parsing; a
    // part is one sheet's only.
    std::string stylesPart, stringsPart;
    if (pugi::xml_node s = FindRel(book.workbookRels, kRelStyles)) {
        stylesPart = ResolveTarget(book.workbookPart, s.attribute("Target").value());
        // Reads the part and counts it, but does not parse it yet; the later ParseXml finds it
        // already charged.
        budget.Charge(need(stylesPart), stylesPart);
    }
    if (pugi::xml_node s = FindRel(book.workbookRels, kRelStrings)) {
        stringsPart = ResolveTarget(book.workbookPart, s.attribute("Target").value());
        budget.Charge(need(stringsPart), stringsPart);
    }
    std::vector<std::unique_ptr<Sheet>> sheets;
    std::set<std::string> sheetParts;
    for (pugi::xml_node s : book.workbookDoc.child("workbook").child("sheets").children("sheet")) {
        if (sheets.size() == kMaxSheets)
            throw Error(QString("The workbook holds more than %1 sheets, the most it may have.").arg(kMaxSheets));
        auto sheet = std::make_unique<Sheet>();
        sheet->name = QString::fromUtf8(s.attribute("name").value());
        sheet->relId = s.attribute("r:id").value();
        pugi::xml_node rel = FindRelById(book.workbookRels, sheet->relId);
        // Chart sheets and other kinds have their own relationship types and cannot be held by the
        // Sheet model, so the workbook is refused rather than loaded without them.
        if (!rel || std::strcmp(rel.attribute("Type").value(), kRelWorksheet) != 0)
            throw Error(QString("The sheet %1 is not a worksheet.").arg(sheet->name));
        sheet->part = ResolveTarget(book.workbookPart, rel.attribute("Target").value());
        // Two sheets on one part would be charged once but parsed twice, and on saving the second
        // would overwrite the first.
        if (!sheetParts.insert(sheet->part).second)
            throw Error(
                QString("The sheet %1 names the part %2 of another sheet.").arg(sheet->name, PartName(sheet->part)));
        budget.Charge(need(sheet->part), sheet->part);
        const std::string relsPath = RelsPathOf(sheet->part);
        if (book.parts.count(relsPath)) budget.Charge(need(relsPath), relsPath);
        sheets.push_back(std::move(sheet));
    }

    if (!stylesPart.empty()) ParseXml(book.styles, need(stylesPart), stylesPart, budget);
    std::vector<std::pair<QString, std::string>> strings;
    if (!stringsPart.empty()) {
        pugi::xml_document sst;
        ParseXml(sst, need(stringsPart), stringsPart, budget);
        // Counted before any text is taken out, so a table over the limit is refused before
        // strings are built from it.
        const auto items = sst.child("sst").children("si");
        const auto count = static_cast<std::size_t>(std::distance(items.begin(), items.end()));
        if (count > kMaxSharedStrings)
            throw Error(QString("The part %1 holds more than %2 shared strings, the most a workbook may have.")
                            .arg(PartName(stringsPart))
                            .arg(kMaxSharedStrings));
        strings.reserve(count);
        // Each item pairs the text with its markup, which is empty for a plain string. ParseSheet
        // copies both into the cells.
        for (pugi::xml_node si : sst.child("sst").children("si"))
            strings.emplace_back(TextOf(si), si.child("t") ? std::string() : RawNode(si));
    }

    for (auto& sheet : sheets) {
        ParseXml(sheet->doc, need(sheet->part), sheet->part, budget);
        const std::string relsPath = RelsPathOf(sheet->part);
        if (book.parts.count(relsPath)) ParseXml(sheet->rels, need(relsPath), relsPath, budget);
        ParseSheet(book, *sheet, strings, budget, reader);
        // What WriteSheet writes anew from the model in any case is dropped
        // from the parsed sheet, so that copies of the book do not carry it.
        pugi::xml_node ws = sheet->doc.child("worksheet");
        for (const char* name : {"dimension", "cols", "sheetData", "mergeCells", "rowBreaks"})
            if (pugi::xml_node n = ws.child(name)) ws.remove_child(n);
        book.sheets.push_back(std::move(sheet));
    }
    if (book.sheets.empty()) throw Error("The workbook holds no worksheet.");
    // Comes after the sheets, because their modelled drawings and pictures have left the book by
    // now and need no reading here.
    reader.ReadCarried();
    // Hands over the entries read so far, so no part may be read through the reader after this.
    book.stored = reader.Stored(file);
    // Pulled into range: a stored tab of 5 in a book of three sheets gives 2, and a missing one
    // gives 0.
    book.activeSheet = std::clamp(
        book.workbookDoc.child("workbook").child("bookViews").child("workbookView").attribute("activeTab").as_int(), 0,
        static_cast<int>(book.sheets.size()) - 1);
    if (!book.styles.child("styleSheet")) {
        // A package without styles gets an empty style sheet of its own.
        const std::string part = Folder(book.workbookPart) + "styles.xml";
        // A styles part that no relationship leads to would be overwritten by the new one, so the
        // package is refused.
        if (book.parts.count(part)) throw Error("The workbook's styles part is not linked.");
        book.styles.load_string("<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
        // Stands empty until SavePackage writes the style sheet into it.
        book.parts[part] = QByteArray();
        book.partOrder.push_back(part);
        AddRel(book.workbookRels, NewRelId(book.workbookRels), kRelStyles, "styles.xml");
        SetOverride(book.contentTypes, part, kTypeStyles);
    }
    // Fills the list of formats from the style sheet, so it must run before the number of formats
    // is taken.
    book.IndexStyles();
    // Format indexes outside the style sheet fall back to the default format.
    const int formats = static_cast<int>(book.xfs.items.size());
    // With 12 formats the indexes 0 to 11 are valid. A cell with 12 falls back to format 0, while
    // a row or column falls back to -1, which stands for no style.
    auto valid = [&](int& style, int fallback) {
        if (style < 0 || style >= formats) style = fallback;
    };
    for (auto& sheet : book.sheets) {
        for (auto& [r, row] : sheet->rows) {
            if (row.style != -1) valid(row.style, -1);
            for (auto& [c, cell] : row.cells) valid(cell.style, 0);
        }
        for (ColumnFormat& col : sheet->columns)
            if (col.style != -1) valid(col.style, -1);
    }
}

QByteArray SavePackage(Book& book, bool asTemplate) {
    // Drops the drawings and pictures of the previous save, with their content types. WriteSheet
    // makes them anew, and their names must be free again by then.
    for (const std::string& part : book.generated) DropPart(book, part);
    book.generated.clear();
    StringTable strings;
    int drawingNo = 0, imageNo = 0;
    // Must run before the shared strings are written, since writing the sheets fills the table.
    for (auto& sheet : book.sheets) WriteSheet(book, *sheet, strings, drawingNo, imageNo);

    // Shared strings.
    std::string sstPart;
    // An existing link is used again, so the table keeps its part name; otherwise a new part is
    // linked beside the workbook.
    if (pugi::xml_node s = FindRel(book.workbookRels, kRelStrings)) {
        sstPart = ResolveTarget(book.workbookPart, s.attribute("Target").value());
    } else {
        sstPart = Folder(book.workbookPart) + "sharedStrings.xml";
        AddRel(book.workbookRels, NewRelId(book.workbookRels), kRelStrings, "sharedStrings.xml");
    }
    pugi::xml_document sst;
    pugi::xml_node root = sst.append_child("sst");
    root.append_attribute("xmlns") = kNsMain;
    // Counts every use in a cell, while uniqueCount is the number of items.
    root.append_attribute("count") = strings.count;
    root.append_attribute("uniqueCount") = static_cast<unsigned>(strings.items.size());
    for (const auto& [text, rich] : strings.items) {
        if (!rich.empty()) {
            pugi::xml_document frag;
            // The markup is a complete si element and is copied as it is. If it does not parse,
            // the string is written as plain text below.
            if (frag.load_buffer(rich.data(), rich.size())) {
                root.append_copy(frag.first_child());
                continue;
            }
        }
        pugi::xml_node t = root.append_child("si").append_child("t");
        const QByteArray utf8 = text.toUtf8();
        // Readers may strip blanks at the ends of a text unless it is marked this way.
        if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
            t.append_attribute("xml:space") = "preserve";
        t.text() = utf8.constData();
    }
    if (!book.parts.count(sstPart)) book.partOrder.push_back(sstPart);
    book.parts[sstPart] = Serialize(sst);
    SetOverride(book.contentTypes, sstPart, kTypeStrings);

    if (pugi::xml_node s = FindRel(book.workbookRels, kRelStyles)) {
        book.parts[ResolveTarget(book.workbookPart, s.attribute("Target").value())] = Serialize(book.styles);
    }
    book.parts[book.workbookPart] = Serialize(book.workbookDoc);
    book.parts[RelsPathOf(book.workbookPart)] = Serialize(book.workbookRels);
    // Decides whether the result opens as a workbook or as a template, and overwrites what the
    // package said when it was loaded.
    SetOverride(book.contentTypes, book.workbookPart, asTemplate ? kTypeTemplate : kTypeWorkbook);
    // Written last of the parsed documents, because the steps before it, from the drawings to the
    // line above, still change it.
    book.parts["[Content_Types].xml"] = Serialize(book.contentTypes);

    std::vector<std::string> order;
    std::set<std::string> seen;
    // The content types go first and the other parts follow in the order they were met. Dropped
    // parts are left out, and seen passes over names listed twice, as pictures are after a second
    // save.
    order.push_back("[Content_Types].xml");
    seen.insert(order.back());
    for (const auto& p : book.partOrder)
        if (book.parts.count(p) && seen.insert(p).second) order.push_back(p);
    // Picks up the parts that are in no order list, so nothing is left out of the file.
    for (const auto& [p, bytes] : book.parts)
        if (seen.insert(p).second) order.push_back(p);
    // The parts as they were read go along, so an unchanged one can be copied from the old
    // package.
    return ZipParts(order, book.parts, book.stored.get());
}

// Writes the smallest package with one empty sheet as text and then loads it, so a new book is set
// up by the same path as an opened one. Parts, relationships and content types must therefore
// agree with each other, or LoadPackage refuses them.
std::shared_ptr<Book> NewBook() {
    std::map<std::string, QByteArray> parts;
    std::vector<std::string> order;
    auto put = [&](const std::string& name, const std::string& text) {
        parts[name] = QByteArray::fromStdString(text);
        order.push_back(name);
    };
    // Shared strings are not listed, as a new book has none; SavePackage adds the part, its link
    // and its content type.
    put("[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "</Types>");
    put("_rels/.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>");
    put("xl/workbook.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<bookViews><workbookView activeTab=\"0\"/></bookViews>"
        "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    // The ids must match the workbook's sheet entry, which uses rId1; the styles take rId2.
    put("xl/_rels/workbook.xml.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>");
    put("xl/worksheets/sheet1.xml",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + kEmptyWorksheetXml);
    // Formats refer to fonts, fills and borders by position, so each list needs at least its entry
    // 0. Font 0 is the one SetDefaultFont changes, and the one cell format here is what cells with
    // style 0 use.
    put("xl/styles.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Liberation Sans\"/><family val=\"2\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>");
    auto book = std::make_shared<Book>();
    // The zipped bytes are a temporary, but the book's stored parts share them, so they last as
    // long as the book needs them.
    LoadPackage(*book, ZipParts(order, parts));
    return book;
}

}  // namespace workbook::detail
