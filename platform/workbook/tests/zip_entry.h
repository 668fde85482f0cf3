// One entry of a zip file, read with libzip; empty when missing.
#pragma once

#include <zip.h>

#include <QByteArray>
#include <QString>

inline QByteArray ZipEntry(const QString& path, const char* name) {
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        out.resize(static_cast<qsizetype>(st.size));
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return out;
}
