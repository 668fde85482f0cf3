#include "platform/strings.h"

#include <QFile>
#include <QLoggingCategory>
#include <map>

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

struct Table {
    std::map<int, StringEntry> entries;
    QString error;
};

const Table& TheTable() {
    static const Table table = [] {
        Table t;
        QFile f(QStringLiteral(":/strings.tsv"));
        if (!f.open(QIODevice::ReadOnly)) {
            t.error = QStringLiteral("the embedded string table cannot be opened");
            return t;
        }
        std::vector<StringEntry> list;
        ParseStringTable(f.readAll(), list, &t.error);
        for (auto& e : list) t.entries.emplace_hint(t.entries.end(), e.Number, std::move(e));
        return t;
    }();
    return table;
}

}  // namespace

bool ParseStringTable(const QByteArray& data, std::vector<StringEntry>& out, QString* error) {
    out.clear();
    out.reserve(static_cast<std::size_t>(data.count('\n')) + 1);
    std::vector<bool> seen(10000);
    const QByteArrayView all(data);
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
        StringEntry e;
        e.Number = n;
        if (!Unescape(QString::fromUtf8(raw.sliced(tab1 + 1, tab2 - tab1 - 1)), e.English) ||
            !Unescape(QString::fromUtf8(raw.sliced(tab2 + 1)), e.Japanese))
            return fail(QStringLiteral("bad escape"));
        out.push_back(std::move(e));
    }
    if (error) error->clear();
    return true;
}

QString LoadResString(int id) {
    const Table& t = TheTable();
    const int n = id % 10000;
    const int lang = id - n;
    if (lang == kLangJapanese || lang == kLangEnglish) {
        auto it = t.entries.find(n);
        if (it != t.entries.end()) return lang == kLangJapanese ? it->second.Japanese : it->second.English;
    }
    qWarning("LoadResString: no string %d", id);
    return {};
}

bool HasResString(int n) { return TheTable().entries.count(n) != 0; }

std::vector<int> ResStringNumbers() {
    std::vector<int> v;
    for (const auto& [n, e] : TheTable().entries) v.push_back(n);
    return v;
}

QString StringTableError() { return TheTable().error; }

}  // namespace platform
