/*
 * Turns result codes into string-table texts and warning boxes, and builds the write retry and the
 * path check on them. Two kinds of number stay apart: the file library's negative results go
 * through FileErrorText, errno values through TextFileErrorText. WriteWithRetry picks the box for
 * a failed write, while FileExistCheck sorts a path by the errno of a look-up, ProbePath unless
 * the caller hands in another. langOffset is added to each string id before loading.
 */
#include "ui/file_messages.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace ui {

using platform::LoadResString;

// Codes -1 to -13 load id 8112 minus the code, so -4 at offset 0 gives 8116. Code -16 takes the
// next id, 8126, while -17 leaves the run and shares 8017 with the permission errors of
// TextFileErrorText.
QString FileErrorText(int code, int langOffset) {
    switch (code) {
    case -1: return LoadResString(langOffset + 8113);
    case -2: return LoadResString(langOffset + 8114);
    case -3: return LoadResString(langOffset + 8115);
    case -4: return LoadResString(langOffset + 8116);
    case -5: return LoadResString(langOffset + 8117);
    case -6: return LoadResString(langOffset + 8118);
    case -7: return LoadResString(langOffset + 8119);
    case -8: return LoadResString(langOffset + 8120);
    case -9: return LoadResString(langOffset + 8121);
    case -10: return LoadResString(langOffset + 8122);
    case -11: return LoadResString(langOffset + 8123);
    case -12: return LoadResString(langOffset + 8124);
    case -13: return LoadResString(langOffset + 8125);
    case -16: return LoadResString(langOffset + 8126);
    case -17: return LoadResString(langOffset + 8017);
    default: return {};
    }
}

void FileErrorMsg(int code, const QString& name, int langOffset) {
    platform::MsgBox(FileErrorText(code, langOffset) + QStringLiteral("\r\n\r\n   ") + name, platform::MsgButtons::OK,
                     platform::MsgIcon::Warning);
}

QString TextFileErrorText(int error, int langOffset) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return LoadResString(langOffset + 8017);
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return LoadResString(langOffset + 8018);
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case EINVAL:
    case ENAMETOOLONG:
    case EEXIST: return LoadResString(langOffset + 8019);
    case ENOSPC:
    case EDQUOT: return LoadResString(langOffset + 8020);
    case EMFILE:
    case ENFILE: return LoadResString(langOffset + 8021);
    default:
        return LoadResString(langOffset + 8023) + QLatin1Char(' ') + QString::number(error) +
               LoadResString(langOffset + 8024);
    }
}

void TextFileErrorMsg(int error, int langOffset) {
    platform::MsgBox(TextFileErrorText(error, langOffset), platform::MsgButtons::OK, platform::MsgIcon::Warning);
}

bool WriteProtectMsg(int langOffset) {
    return platform::MsgBox(LoadResString(langOffset + 8030), platform::MsgButtons::RetryCancel,
                            platform::MsgIcon::Warning) == platform::MsgCancel;
}

int WriteWithRetry(const std::function<int()>& write, const QString& name, int langOffset) {
    for (;;) {
        const int result = write();
        if (result == 0) return 0;
        if (result == kFileWriteProtected) {
            // Cancel returns kFileWriteProtected without FileErrorMsg, as the user has already
            // answered a box. Retry calls write again from its start, so write must be able to run
            // more than once.
            if (WriteProtectMsg(langOffset)) return result;
            continue;
        }
        FileErrorMsg(result, name, langOffset);
        return result;
    }
}

PathProbe ProbePath(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {errno, false};
    return {0, S_ISDIR(st.st_mode)};
}

int FileExistCheck(const QString& path, int langOffset) { return FileExistCheck(path, langOffset, ProbePath); }

int FileExistCheck(const QString& path, int langOffset, const PathProber& probe) {
    // ProbePath hands stat a C string, which ends at the first NUL: "a", NUL, "b" would be looked
    // up as "a", so such a path is refused beforehand.
    if (path.isEmpty() || path.contains(QChar(0))) return 2;
    for (;;) {
        const PathProbe p = probe(path);
        switch (p.Error) {
        case 0: return p.IsDir ? 0 : 1;
        case ENOMEDIUM:
            // The medium is not there (yet): the user may insert it and retry.
            if (platform::MsgBox(LoadResString(langOffset + 8018), platform::MsgButtons::RetryCancel,
                                 platform::MsgIcon::Warning) == platform::MsgRetry)
                continue;
            return 4;
        case ENOENT: {
            // Not found: the file, or already the folder it would be in.
            const QString dir = QFileInfo(path).path();
            // A missing "out/a.txt" gives 0 when "out" is a folder, otherwise 3. If this second
            // look-up fails, its errno is not examined: the result is 3, with no box.
            const PathProbe d = probe(dir);
            return d.Error == 0 && d.IsDir ? 0 : 3;
        }
        case ENOTDIR:
        case ENODEV:
        case ENXIO: return 3;
        case ENAMETOOLONG:
        case EILSEQ:
        case EINVAL: return 2;
        // Permission errors such as EACCES land here too, shown by number.
        default:
            platform::MsgBox(
                LoadResString(langOffset + 8043) + QString::number(p.Error) + LoadResString(langOffset + 8044),
                platform::MsgButtons::OK, platform::MsgIcon::None);
            return 4;
        }
    }
}

}  // namespace ui
