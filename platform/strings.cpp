#include "platform/strings.h"

#include <QFile>
#include <QLoggingCategory>
#include <map>

namespace platform {
namespace {

bool Unescape(const QString& in, QString& out) {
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
        for (auto& e : list) t.entries.emplace(e.Number, std::move(e));
        return t;
    }();
    return table;
}

}  // namespace

bool ParseStringTable(const QByteArray& data, std::vector<StringEntry>& out, QString* error) {
    out.clear();
    std::map<int, int> seen;
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        if (raw.endsWith('\r')) raw.chop(1);
        if (raw.isEmpty() || raw.startsWith('#')) continue;
        const int lineNo = static_cast<int>(i) + 1;
        auto fail = [&](const QString& why) {
            if (error) *error = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
            return false;
        };
        const QList<QByteArray> fields = raw.split('\t');
        if (fields.size() != 3) return fail(QStringLiteral("expected 3 tab-separated fields"));
        bool ok = false;
        const int n = fields[0].toInt(&ok);
        if (!ok || n < 0 || n >= 10000) return fail(QStringLiteral("bad string number"));
        if (seen.count(n)) return fail(QStringLiteral("number %1 repeated").arg(n));
        seen[n] = lineNo;
        StringEntry e;
        e.Number = n;
        if (!Unescape(QString::fromUtf8(fields[1]), e.English) || !Unescape(QString::fromUtf8(fields[2]), e.Japanese))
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
