// A file's whole content for comparing written files; empty when it cannot be read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace testsupport
