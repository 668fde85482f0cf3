/*
 * Fills a table of zip function pointers at run time by looking up each name in a shared library.
 * LoadZipLibrary does this once through OpenZipLibrary and then gives callers the same table, or
 * nullptr and the same stored error.
 */
#include "platform/zip_library.h"

#include <dlfcn.h>

namespace platform {

bool OpenZipLibrary(const char* soname, ZipLibrary& functions, QString& error) {
    const QString name = QString::fromLocal8Bit(soname);
    // Never closed: the functions are used until the process ends.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = QStringLiteral("The zip library %1 cannot be loaded: %2.").arg(name, QString::fromLocal8Bit(dlerror()));
        return false;
    }
// A missing name returns from OpenZipLibrary itself, with the members before it already set, so
// the table may be used only after true.
#define QL_ZIP_LOOKUP(fn)                                                                                \
    functions.fn = reinterpret_cast<decltype(&::fn)>(dlsym(handle, #fn));                                \
    if (functions.fn == nullptr) {                                                                       \
        error = QStringLiteral("The zip library %1 has no function %2.").arg(name, QStringLiteral(#fn)); \
        return false;                                                                                    \
    }
    QL_ZIP_FUNCTIONS(QL_ZIP_LOOKUP)
#undef QL_ZIP_LOOKUP
    return true;
}

const ZipLibrary* LoadZipLibrary(QString* error) {
    struct Loaded {
        ZipLibrary Functions;
        QString Error;
        // Stays last: members are initialised in order of declaration, and this call writes into
        // the two above.
        bool Ok = OpenZipLibrary(QL_LIBZIP_SONAME, Functions, Error);
    };
    static const Loaded loaded;
    if (!loaded.Ok) {
        if (error) *error = loaded.Error;
        return nullptr;
    }
    return &loaded.Functions;
}

}  // namespace platform
