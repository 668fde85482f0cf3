// A private-profile settings file: "[Section]" headers followed by
// "key=value" lines, ";" comment lines and blank lines.
//
// Section and key names are compared without letter case. Values are stored as
// written, without escaping; a read trims blanks around a value and removes one
// pair of matching quotes ("..." or '...') that encloses it. A line break in a
// value is written as a blank, so a value can never add lines or sections.
// Writing one key changes only that key's line (or adds it at the end of its
// section, or adds the section at the end of the file) and keeps every other
// section, key, comment and blank line as it was.
//
// An IniFile holds the file as it was when constructed; each write saves the
// whole file at once through a temporary file renamed over the old one, and
// creates the file (mode 0600) and its folder (0700) when they are missing,
// whatever the umask. An existing file keeps its mode; one without any write
// bit is never replaced. The file and its folder are flushed to disk before
// a write returns.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& Path() const { return path_; }
    // False when the file exists but could not be read; a missing file is empty.
    bool ReadOk() const { return readOk_; }

    // The key's value as a decimal integer; the default when the key is
    // missing or its value is not a whole number within 32 bits.
    int ReadInt(const QString& section, const QString& key, int defaultValue) const;
    // As ReadInt, and the default also for a number outside the 16-bit range.
    std::int16_t ReadInt16(const QString& section, const QString& key, std::int16_t defaultValue) const;

    // The key's value, or the default when the key is missing, cut to fit a
    // buffer of bufferSize bytes with its terminating 0 (at most
    // bufferSize - 1 UTF-8 bytes, cut at a character boundary).
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue, int bufferSize) const;
    // The same into a caller's buffer, 0-terminated; returns the bytes copied
    // without the 0.
    int ReadString(const QString& section, const QString& key, const QString& defaultValue, char* buffer,
                   int bufferSize) const;

    // Stores one key and saves the file. False when the names cannot be
    // stored (empty, a line break, "=" in a key, "]" in a section), the
    // file could not be read at construction or cannot be written; the file
    // on disk is then unchanged.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // Several keys of one section, saved once.
    bool WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& entries);

private:
    std::optional<QByteArray> Find(const QString& section, const QString& key) const;
    bool Set(const QString& section, const QString& key, const QString& value);
    bool Save() const;

    QString path_;
    bool readOk_ = true;
    bool bom_ = false;
    QByteArray eol_ = "\n";
    std::vector<QByteArray> lines_;
};

}  // namespace platform
