#include "platform/strings.h"

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {
namespace {

bool Unescape(const QString& in, QString& out) {
    if (!in.contains(u'\\')) {  // most texts: shared, not copied
        out = in;
        return true;
    }
    out.clear();
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= in.size()) return false;
        switch (in[i].unicode()) {
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'\\': out += u'\\'; break;
        default: return false;
        }
    }
    return true;
}

// One line of the table: its number and its two texts as written (still
// escaped), or why it is malformed.
struct RawLine {
    int Number = 0;
    QByteArrayView English, Japanese;
};

// Walks the table's lines, handing each text line to `line`; false, with the
// line number and reason in *error, at the first malformed line.
template <class Line>
bool ScanStringTable(QByteArrayView all, QString* error, Line line) {
    std::vector<bool> seen(10000);
    int lineNo = 0;
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) end = all.size();
        QByteArrayView raw = all.sliced(start, end - start);
        start = end + 1;
        ++lineNo;
        if (raw.endsWith('\r')) raw.chop(1);
        if (raw.isEmpty() || raw.startsWith('#')) continue;
        auto fail = [&](const QString& why) {
            if (error) *error = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
            return false;
        };
        const qsizetype tab1 = raw.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : raw.indexOf('\t', tab1 + 1);
        if (tab2 < 0 || raw.indexOf('\t', tab2 + 1) >= 0)
            return fail(QStringLiteral("expected 3 tab-separated fields"));
        bool ok = false;
        const int n = raw.first(tab1).toInt(&ok);
        if (!ok || n < 0 || n >= 10000) return fail(QStringLiteral("bad string number"));
        if (seen[static_cast<std::size_t>(n)]) return fail(QStringLiteral("number %1 repeated").arg(n));
        seen[static_cast<std::size_t>(n)] = true;
        if (!line(RawLine{n, raw.sliced(tab1 + 1, tab2 - tab1 - 1), raw.sliced(tab2 + 1)}))
            return fail(QStringLiteral("bad escape"));
    }
    if (error) error->clear();
    return true;
}

// Whether every backslash of a text starts one of the escapes.
bool EscapesValid(QByteArrayView text) {
    for (qsizetype i = text.indexOf('\\'); i >= 0; i = text.indexOf('\\', i + 2)) {
        if (i + 1 >= text.size()) return false;
        const char c = text[i + 1];
        if (c != 'n' && c != 'r' && c != 't' && c != '\\') return false;
    }
    return true;
}

QString Decode(QByteArrayView text) {
    QString out;
    Unescape(QString::fromUtf8(text), out);
    return out;
}

// The embedded table: its bytes, and each number's texts within them, by
// ascending number. A text is decoded at its first request, once: most are
// never shown, and the report's rows ask for theirs over and over, from
// worker threads too.
struct Table {
    struct Entry {
        int Number;
        std::uint32_t English, EnglishSize, Japanese, JapaneseSize;  // byte offsets and sizes
    };
    QByteArray data;
    std::vector<Entry> entries;
    // The decoded texts, English then Japanese for each entry, each set once.
    std::unique_ptr<QString[]> texts;
    std::unique_ptr<std::once_flag[]> decoded;
    QString error;

    const Entry* Find(int n) const {
        const auto it = std::lower_bound(entries.begin(), entries.end(), n,
                                         [](const Entry& e, int number) { return e.Number < number; });
        return it != entries.end() && it->Number == n ? &*it : nullptr;
    }
};

const Table& TheTable() {
    static const Table table = [] {
        Table t;
        QFile f(QStringLiteral(":/strings.tsv"));
        if (!f.open(QIODevice::ReadOnly)) {
            t.error = QStringLiteral("the embedded string table cannot be opened");
            return t;
        }
        t.data = f.readAll();
        const char* base = t.data.constData();
        const auto offset = [base](QByteArrayView v) { return static_cast<std::uint32_t>(v.data() - base); };
        const auto size = [](QByteArrayView v) { return static_cast<std::uint32_t>(v.size()); };
        t.entries.reserve(static_cast<std::size_t>(t.data.count('\n')) + 1);
        // A malformed line ends the table there, as the lines before it.
        ScanStringTable(t.data, &t.error, [&](const RawLine& l) {
            if (!EscapesValid(l.English) || !EscapesValid(l.Japanese)) return false;
            t.entries.push_back({l.Number, offset(l.English), size(l.English), offset(l.Japanese), size(l.Japanese)});
            return true;
        });
        std::stable_sort(t.entries.begin(), t.entries.end(),
                         [](const Table::Entry& a, const Table::Entry& b) { return a.Number < b.Number; });
        t.texts = std::make_unique<QString[]>(2 * t.entries.size());
        t.decoded = std::make_unique<std::once_flag[]>(2 * t.entries.size());
        return t;
    }();
    return table;
}

}  // namespace

bool ParseStringTable(const QByteArray& data, std::vector<StringEntry>& out, QString* error) {
    out.clear();
    out.reserve(static_cast<std::size_t>(data.count('\n')) + 1);
    return ScanStringTable(data, error, [&out](const RawLine& l) {
        StringEntry e;
        e.Number = l.Number;
        if (!Unescape(QString::fromUtf8(l.English), e.English) || !Unescape(QString::fromUtf8(l.Japanese), e.Japanese))
            return false;
        out.push_back(std::move(e));
        return true;
    });
}

QString LoadResString(int id) {
    const Table& t = TheTable();
    const int n = id % 10000;
    const int lang = id - n;
    if (lang == kLangJapanese || lang == kLangEnglish) {
        if (const Table::Entry* e = t.Find(n)) {
            const bool japanese = lang == kLangJapanese;
            const std::size_t at = 2 * static_cast<std::size_t>(e - t.entries.data()) + (japanese ? 1 : 0);
            std::call_once(t.decoded[at], [&] {
                const char* base = t.data.constData();
                t.texts[at] = japanese ? Decode(QByteArrayView(base + e->Japanese, e->JapaneseSize))
                                       : Decode(QByteArrayView(base + e->English, e->EnglishSize));
            });
            return t.texts[at];
        }
    }
    qWarning("LoadResString: no string %d", id);
    return {};
}

bool HasResString(int n) { return TheTable().Find(n) != nullptr; }

std::vector<int> ResStringNumbers() {
    std::vector<int> v;
    for (const Table::Entry& e : TheTable().entries) v.push_back(e.Number);
    return v;
}

QString StringTableError() { return TheTable().error; }

}  // namespace platform
