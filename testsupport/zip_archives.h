// Zip archives made for tests with libzip: files, folders and link entries
// under any name (unsafe ones included). Users link libzip.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace testsupport {

struct ZipItem {
    std::string Name;
    std::string Content;  // file content, or the target of a link
    enum Kind { File, Folder, Link } Type = File;
};

// Writes the archive; true when it was written.
inline bool MakeZip(const QString& path, const std::vector<ZipItem>& items) {
    int error = 0;
    const QByteArray p = path.toUtf8();
    zip_t* z = zip_open(p.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    for (const ZipItem& item : items) {
        if (item.Type == ZipItem::Folder) {
            if (zip_dir_add(z, item.Name.c_str(), ZIP_FL_ENC_UTF_8) < 0) return zip_discard(z), false;
            continue;
        }
        zip_source_t* s = zip_source_buffer(z, item.Content.data(), item.Content.size(), 0);
        const zip_int64_t index = zip_file_add(z, item.Name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
        if (item.Type == ZipItem::Link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    return zip_close(z) == 0;
}

}  // namespace testsupport
