/*
 * Copies a settings block to and from one section of an INI file, driven by a single table that
 * gives a key, a byte offset and a kind for the stored fields. Reading and writing both walk that
 * table, so a field added there is handled in both directions. The block itself carries the path
 * of its file, which must be set before either call. Numbers pass as decimal text, and texts go
 * through StoredText on the way out so that the reader's trimming does not change them.
 */
#include "libs/settingsfile/settingsfile.h"

#include <QList>
#include <QString>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "model/text_fields.h"
#include "platform/ini_file.h"

namespace settingsfile {

namespace {

using model::SettingsBlock;

const QString kSection = QStringLiteral("Settings");

enum class Kind { Int16, Int32, Text };

// Describes where a value lies in the block and how to convert it. The offset is applied to the
// raw bytes of the block, so kind and width must agree with the member really found there.
struct Field {
    QString key;
    std::size_t offset;
    Kind kind;
    int width;  // bytes of a text field
};

// Every field of the block but IniPath and the reserved stretches, in the
// order of the block.
const std::vector<Field>& Fields() {
    // Built on the first call and shared by later ones; C++ makes this initialisation happen once
    // even when threads race for it.
    static const std::vector<Field> fields = [] {
        std::vector<Field> f;
        auto add = [&f](const char* name, std::size_t offset, Kind kind, int width = 0) {
            f.push_back({QString::fromLatin1(name), offset, kind, width});
        };
        // Adds one entry per element, with the index in the key. Two Int16 elements of GraphColor
        // give GraphColor(0) at the member's offset and GraphColor(1) two bytes further on.
        auto addArray = [&f](const char* name, std::size_t offset, Kind kind, int count, int stride, int width = 0) {
            for (int i = 0; i < count; ++i)
                f.push_back({QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i),
                             offset + static_cast<std::size_t>(i * stride), kind, width});
        };
// The member name itself becomes the key. Renaming a member of the block therefore changes the
// key, and values stored under the old name are read as 0.
#define QL_I16(name) add(#name, offsetof(SettingsBlock, name), Kind::Int16)
#define QL_I32(name) add(#name, offsetof(SettingsBlock, name), Kind::Int32)
#define QL_TEXT(name) \
    add(#name, offsetof(SettingsBlock, name), Kind::Text, static_cast<int>(sizeof(SettingsBlock::name)))
// The stride is fixed by the macro and the count is given by hand, so neither follows a change of
// the array in the block. A count that is too large would reach into the next member.
#define QL_I16S(name, n) addArray(#name, offsetof(SettingsBlock, name), Kind::Int16, n, 2)
#define QL_I32S(name, n) addArray(#name, offsetof(SettingsBlock, name), Kind::Int32, n, 4)
// w serves both as the distance between rows and as the width of a row, since the rows of a
// two-dimensional char array lie without gaps.
#define QL_TEXTS(name, n, w) addArray(#name, offsetof(SettingsBlock, name), Kind::Text, n, w, w)
        QL_I16(DistUnit);
        QL_I16(LevelResolution);
        QL_I16(CursorMode);
        QL_I16(DateFormat);
        QL_TEXT(DataDrive);
        QL_TEXT(DataFolder);
        QL_I16(TextHeader);
        QL_I16(TextEventData);
        QL_I16(TextWaveform);
        QL_I16(PrintFormat);
        QL_I16(PrintNotes);
        QL_I16(PrintHeader);
        QL_I16(PrintEventComments);
        QL_I16(PrintLandmark);
        QL_TEXTS(Notes, model::kNotesLines, model::kNotesLineLength);
        QL_I32(MainFormLeft);
        QL_I32(MainFormTop);
        QL_I32(FullWaveLeft);
        QL_I32(FullWaveTop);
        QL_I32(FullWaveWidth);
        QL_I32(FullWaveHeight);
        QL_I32(DiffWaveLeft);
        QL_I32(DiffWaveTop);
        QL_I32(DiffWaveWidth);
        QL_I32(DiffWaveHeight);
        QL_I32(EventWinLeft);
        QL_I32(EventWinTop);
        QL_I32(LMinfoLeft);
        QL_I32(LMinfoTop);
        QL_I16S(GraphColor, 2);
        QL_I16S(GraphMarker, 2);
        QL_I16S(GraphXMarker, 2);
        QL_I16(PrintEventNo);
        QL_I16(CopyScaleLabel);
        QL_I16S(SpliceMinus, 2);
        QL_TEXTS(CantCalcText, 2, 10);
        QL_TEXTS(FiberEndText, 2, 10);
        QL_I16S(EventMark, 2);
        QL_I16(PrintFileName);
        QL_I16(TLossStart);
        QL_I16(TLossConnection);
        QL_TEXT(TLossName);
        QL_I16(ShortCutAction);
        QL_I16(AdjustWidth);
        QL_I16(AverageLossItem);
        QL_I16(SpliceErrorOut);
        QL_I32S(Limit100, model::kLimitCount);
        QL_I16(LimitOn);
        QL_I16(WindowSize);
        QL_TEXT(Language);
        QL_TEXT(TitleIcon);
        QL_TEXT(CondIcon);
#undef QL_I16
#undef QL_I32
#undef QL_TEXT
#undef QL_I16S
#undef QL_I32S
#undef QL_TEXTS
        return f;
    }();
    return fields;
}

QString FilePath(const SettingsBlock& block) { return model::ByteToStr(block.IniPath); }

// A text as the file keeps it: a value holds no line break, so a carriage
// return or line feed (read from a lone one in the file) is saved as a
// blank, and the blanks then ending it go, as a field drops them when read
// back. A text that reads back differently when written bare goes inside
// quotes: the reader trims blanks at both ends and removes one pair of
// enclosing quotes.
QString StoredText(QString text) {
    // Breaks must become blanks before the end is cut: "abc" followed by two carriage returns
    // turns into "abc" and two blanks, and then into "abc".
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) --n;
    text.truncate(n);
    // trimmed() strips tabs as well as blanks, so a text ending in a tab is quoted too. A text
    // that begins with a quote gets a second pair around it, and the reader removes just the outer
    // one.
    if (text != text.trimmed() || text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('\'')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

}  // namespace

int InitFileRead(SettingsBlock& block) {
    // The path is set aside because the block is cleared as a whole. The clearing also zeroes the
    // reserved stretches, which have no entry in the table, and it comes before the checks so that
    // a failed read leaves no old values behind.
    char iniPath[sizeof block.IniPath];
    std::memcpy(iniPath, block.IniPath, sizeof iniPath);
    std::memset(&block, 0, sizeof block);
    std::memcpy(block.IniPath, iniPath, sizeof iniPath);

    const QString path = FilePath(block);
    if (path.isEmpty()) return -1;
    const platform::IniFile ini(path);
    if (!ini.ReadOk()) return -1;

    auto* base = reinterpret_cast<char*>(&block);
    for (const Field& f : Fields()) {
        char* at = base + f.offset;
        switch (f.kind) {
        case Kind::Int16: {
            const std::int16_t v = ini.ReadInt16(kSection, f.key, 0);
            // Copied as bytes because at is a plain char pointer; this needs no assumption about
            // alignment or the type stored there.
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case Kind::Int32: {
            const std::int32_t v = ini.ReadInt(kSection, f.key, 0);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case Kind::Text: {
            // A text ends at a zero byte, as in its field.
            QString text = ini.ReadString(kSection, f.key, QString(), f.width + 1);
            // Cut before the conversion, so that characters after the zero cannot reach the field:
            // "ab", a zero and "hidden" leave "ab".
            if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0) text.truncate(nul);
            model::StrToByte(text, at, f.width);
            break;
        }
        }
    }
    return 0;
}

int InitFileWrite(const SettingsBlock& block) {
    const QString path = FilePath(block);
    if (path.isEmpty()) return -1;

    const auto* base = reinterpret_cast<const char*>(&block);
    // The values are collected first and handed over in a single call, so one result covers the
    // whole section.
    QList<std::pair<QString, QString>> entries;
    entries.reserve(static_cast<qsizetype>(Fields().size()));
    for (const Field& f : Fields()) {
        const char* at = base + f.offset;
        QString value;
        switch (f.kind) {
        case Kind::Int16: {
            std::int16_t v;
            std::memcpy(&v, at, sizeof v);
            value = QString::number(v);
            break;
        }
        case Kind::Int32: {
            std::int32_t v;
            std::memcpy(&v, at, sizeof v);
            value = QString::number(v);
            break;
        }
        // The width is passed because a text may fill its field and then has no zero byte to end
        // it.
        case Kind::Text: value = StoredText(model::ByteToStr(at, f.width)); break;
        }
        entries.append({f.key, value});
    }
    platform::IniFile ini(path);
    return ini.WriteStrings(kSection, entries) ? 0 : -1;
}

}  // namespace settingsfile
