#include "platform/ini_file.h"

#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray TrimBlanks(const QByteArray& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// The section name of a "[name]" line.
std::optional<QByteArray> SectionName(const QByteArray& line) {
    const QByteArray t = TrimBlanks(line);
    if (!t.startsWith('[')) return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0) return std::nullopt;
    return TrimBlanks(t.mid(1, close - 1));
}

// The key and raw value of a "key=value" line; comments and other lines give none.
std::optional<std::pair<QByteArray, QByteArray>> KeyValue(const QByteArray& line) {
    const QByteArray t = TrimBlanks(line);
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('[')) return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0) return std::nullopt;
    return std::make_pair(TrimBlanks(t.left(eq)), TrimBlanks(t.mid(eq + 1)));
}

bool SameName(const QByteArray& stored, const QString& wanted) {
    return QString::fromUtf8(stored).compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

QByteArray StripQuotes(const QByteArray& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// The longest prefix of text whose UTF-8 form fits in maxBytes bytes without
// splitting a character.
QByteArray Utf8Prefix(const QString& text, int maxBytes) {
    QByteArray u = text.toUtf8();
    if (maxBytes <= 0) return {};
    if (u.size() <= maxBytes) return u;
    qsizetype n = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(u[n]) & 0xC0) == 0x80) --n;
    u.truncate(n);
    return u;
}

bool ValidName(const QString& name, bool isKey) {
    const QString t = name.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'))) return false;
    if (isKey)
        return !t.contains(QLatin1Char('=')) && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('['));
    return !t.contains(QLatin1Char(']'));
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile f(path_);
    // A link that names nothing (dangling or a loop) reads as a missing file;
    // a save replaces it with a plain file.
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0 &&
        (errno == ENOENT || errno == ELOOP || errno == ENOTDIR))
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        readOk_ = false;
        return;
    }
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF")) {
        bom_ = true;
        data.remove(0, 3);
    }
    const qsizetype firstLf = data.indexOf('\n');
    if (firstLf > 0 && data[firstLf - 1] == '\r') eol_ = "\r\n";
    // Every carriage return before a line feed belongs to the line break
    // (a file converted twice ends its lines "\r\r\n"): a line kept ending in
    // one would be saved as a line break of its own and read back without it.
    for (QByteArray line : data.split('\n')) {
        while (line.endsWith('\r')) line.chop(1);
        lines_.push_back(std::move(line));
    }
    // The text after the last line break is an empty last element.
    if (!lines_.empty() && lines_.back().isEmpty() && data.endsWith('\n')) lines_.pop_back();
}

std::optional<QByteArray> IniFile::Find(const QString& section, const QString& key) const {
    bool inSection = false;
    for (const QByteArray& line : lines_) {
        if (const auto name = SectionName(line)) {
            // Only the first section of that name is searched.
            if (inSection) return std::nullopt;
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto kv = KeyValue(line); kv && SameName(kv->first, key)) return kv->second;
    }
    return std::nullopt;
}

int IniFile::ReadInt(const QString& section, const QString& key, int defaultValue) const {
    const auto v = Find(section, key);
    if (!v) return defaultValue;
    bool ok = false;
    const qlonglong n = v->toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

std::int16_t IniFile::ReadInt16(const QString& section, const QString& key, std::int16_t defaultValue) const {
    const int n = ReadInt(section, key, defaultValue);
    if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
        return defaultValue;
    return static_cast<std::int16_t>(n);
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue,
                            int bufferSize) const {
    const auto v = Find(section, key);
    const QString text = v ? QString::fromUtf8(StripQuotes(*v)) : defaultValue;
    return QString::fromUtf8(Utf8Prefix(text, bufferSize - 1));
}

int IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue, char* buffer,
                        int bufferSize) const {
    if (buffer == nullptr || bufferSize <= 0) return 0;
    const QByteArray u = ReadString(section, key, defaultValue, bufferSize).toUtf8();
    std::memcpy(buffer, u.constData(), static_cast<std::size_t>(u.size()));
    buffer[u.size()] = '\0';
    return static_cast<int>(u.size());
}

bool IniFile::Set(const QString& section, const QString& key, const QString& value) {
    if (!ValidName(section, false) || !ValidName(key, true)) return false;
    QByteArray v = value.toUtf8();
    v.replace('\r', ' ').replace('\n', ' ');

    // Find the first section of that name and, inside it, the key.
    qsizetype header = -1;
    qsizetype lastEntry = -1;
    const qsizetype count = static_cast<qsizetype>(lines_.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray& line = lines_[static_cast<std::size_t>(i)];
        if (const auto name = SectionName(line)) {
            if (header >= 0) break;
            if (SameName(*name, section)) header = lastEntry = i;
            continue;
        }
        if (header < 0) continue;
        if (const auto kv = KeyValue(line)) {
            if (SameName(kv->first, key)) {
                lines_[static_cast<std::size_t>(i)] = kv->first + '=' + v;
                return true;
            }
            lastEntry = i;
        }
    }
    const QByteArray entry = key.trimmed().toUtf8() + '=' + v;
    if (header >= 0) {
        lines_.insert(lines_.begin() + lastEntry + 1, entry);
        return true;
    }
    if (!lines_.empty() && !TrimBlanks(lines_.back()).isEmpty()) lines_.emplace_back();
    lines_.push_back('[' + section.trimmed().toUtf8() + ']');
    lines_.push_back(entry);
    return true;
}

bool IniFile::Save() const {
    // The file names programs the program runs, so only its user may change
    // or read it: a new folder is 0700 and a new file 0600 whatever the umask;
    // an existing file keeps its mode.
    const QFileInfo info(path_);
    if (MakeFolders(QFile::encodeName(info.absolutePath()).toStdString(), 0700) != 0) return false;
    QByteArray data;
    if (bom_) data += "\xEF\xBB\xBF";
    for (const QByteArray& line : lines_) data += line + eol_;
    const std::string path = QFile::encodeName(path_).toStdString();
    return ReplaceFileContents(path, data.constData(), static_cast<std::size_t>(data.size()), 0600) == 0;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    return WriteStrings(section, {{key, value}});
}

bool IniFile::WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& entries) {
    // A file that exists but could not be read is never replaced by a partial one.
    if (!readOk_) return false;
    const std::vector<QByteArray> before = lines_;
    for (const auto& [key, value] : entries) {
        if (!Set(section, key, value)) {
            lines_ = before;
            return false;
        }
    }
    if (!Save()) {
        lines_ = before;
        return false;
    }
    return true;
}

}  // namespace platform
