// libzip, loaded at its first use instead of at the program's start. The
// program reads zip archives (workbooks, extracted archives) only on a
// user's request, while linking libzip would load it and its own
// libraries (the crypto library among them) into every start. The library is
// opened by its soname, so it is searched for exactly as the dynamic linker
// searched for it when it was linked; its functions keep the types of
// <zip.h>.
#pragma once

#include <zip.h>

#include <QString>

namespace platform {

// The functions of libzip the project calls (the program to read archives,
// its tests also to write them), as members of the same names.
#define QL_ZIP_FUNCTIONS(X)             \
    X(zip_close)                        \
    X(zip_dir_add)                      \
    X(zip_discard)                      \
    X(zip_error_fini)                   \
    X(zip_error_init)                   \
    X(zip_fclose)                       \
    X(zip_file_add)                     \
    X(zip_file_get_external_attributes) \
    X(zip_file_set_external_attributes) \
    X(zip_fopen)                        \
    X(zip_fopen_index)                  \
    X(zip_fread)                        \
    X(zip_get_name)                     \
    X(zip_get_num_entries)              \
    X(zip_open)                         \
    X(zip_open_from_source)             \
    X(zip_set_file_compression)         \
    X(zip_source_buffer)                \
    X(zip_source_buffer_create)         \
    X(zip_source_free)                  \
    X(zip_source_function)              \
    X(zip_source_make_command_bitmap)   \
    X(zip_stat)                         \
    X(zip_stat_index)                   \
    X(zip_stat_init)

struct ZipLibrary {
#define QL_ZIP_MEMBER(name) decltype(&::name) name = nullptr;
    QL_ZIP_FUNCTIONS(QL_ZIP_MEMBER)
#undef QL_ZIP_MEMBER
};

// The library, loaded on the first call (from any thread); nullptr when it
// cannot be loaded or lacks a function, with `error` (when given) set to a
// sentence that names the library and the reason.
const ZipLibrary* LoadZipLibrary(QString* error = nullptr);

// Opens the library of the given soname into `functions`; false with `error`
// set as LoadZipLibrary sets it when it cannot. LoadZipLibrary opens libzip's
// own soname once through it.
bool OpenZipLibrary(const char* soname, ZipLibrary& functions, QString& error);

// The library where a caller has loaded it already (LoadZipLibrary gave
// non-null).
inline const ZipLibrary& LoadedZipLibrary() { return *LoadZipLibrary(); }

}  // namespace platform
