#include "excel/core/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/file_replace.h"

namespace excel {

namespace {

QByteArray Bytes(const QString& path) { return QFile::encodeName(path); }

QString WithSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString CutSlash(QString folder) {
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

// The entry names of a folder, "." and ".." left out; false when it cannot
// be read through.
bool ListFolder(const QByteArray& folder, std::vector<QByteArray>& names) {
    DIR* dir = opendir(folder.constData());
    if (!dir) return false;
    errno = 0;
    while (const dirent* e = readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    const bool ok = errno == 0;
    closedir(dir);
    return ok;
}

// The hidden file in a work folder that its job holds locked while it runs:
// it names the folder (device and inode numbers) and is written only once it
// is locked, so a folder holding it whole whose lock is free is a dead job's.
// A deletion of work files leaves it.
constexpr char kJobLock[] = ".QL518300C-job";

QByteArray JobMarkText(const struct stat& folder) {
    return QByteArray::number(static_cast<qulonglong>(folder.st_dev)) + ":" +
           QByteArray::number(static_cast<qulonglong>(folder.st_ino)) + "\n";
}

// A work folder's name: the prefix and the six characters mkdtemp gives.
bool IsWorkFolderName(const QByteArray& name) {
    const qsizetype prefix = static_cast<qsizetype>(sizeof kWorkFolderPrefix - 1);
    if (name.size() != prefix + 6 || !name.startsWith(kWorkFolderPrefix)) return false;
    for (qsizetype i = prefix; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Locks the new work folder for its job and marks it; the lock's descriptor,
// or -1.
int LockWorkFolder(const QByteArray& folder) {
    const int dir = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    struct stat st {};
    const int fd =
        fstat(dir, &st) == 0 ? openat(dir, kJobLock, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
    close(dir);
    if (fd < 0) return -1;
    const QByteArray mark = JobMarkText(st);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        platform::WriteAll(fd, mark.constData(), static_cast<std::size_t>(mark.size())) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What a work folder's lock file tells of its job (the folder an open
// descriptor of a real folder): Unmarked without a lock file naming the
// folder (an earlier version's folder, or one whose job was killed before it
// marked it), Live while the lock is held, Dead when it was free: then it is
// held through `lock` for the removal.
enum class JobState { Unmarked, Live, Dead };
JobState WorkFolderJob(int dir, int& lock) {
    struct stat st {};
    if (fstat(dir, &st) != 0) return JobState::Unmarked;
    lock = openat(dir, kJobLock, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lock < 0) return JobState::Unmarked;
    struct stat ls {};
    const QByteArray want = JobMarkText(st);
    char text[64];
    const ssize_t n =
        fstat(lock, &ls) == 0 && S_ISREG(ls.st_mode) && ls.st_uid == st.st_uid ? read(lock, text, sizeof text) : -1;
    if (n != want.size() || want != QByteArray(text, static_cast<qsizetype>(n))) return JobState::Unmarked;
    return flock(lock, LOCK_EX | LOCK_NB) == 0 ? JobState::Dead : JobState::Live;
}

}  // namespace

int WholeFileCopier::CopyFile(const QString& source, const QString& target) {
    QByteArray data;
    if (const auto kept = KeptSources ? KeptSources->find(source) : std::map<QString, QByteArray>::const_iterator();
        KeptSources && kept != KeptSources->end()) {
        data = kept->second;
    } else {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) return errno != 0 ? errno : EIO;
        data = in.readAll();
        if (in.error() != QFileDevice::NoError) return EIO;
    }
    const std::string path = Bytes(target).toStdString();
    const int rc = platform::ReplaceFileContents(path, data.constData(), static_cast<std::size_t>(data.size()),
                                                 platform::kModeFromUmask, !FolderFlushLater);
    std::string reached;
    if (rc == 0 && FolderFlushLater && platform::ResolveSaveTarget(path, reached) == 0)
        unflushed_.push_back(std::move(reached));
    return rc;
}

int WholeFileCopier::FlushFolder(const QString& folder) {
    // The copies in that folder; they are kept until a flush succeeds, for
    // the retry of one that failed.
    const std::string path = Bytes(folder).toStdString();
    std::string reached;
    std::vector<std::string> there;
    if (platform::ResolveSaveTarget(path, reached) == 0)
        for (const std::string& file : unflushed_)
            if (platform::FolderOf(file) == reached) there.push_back(file);
    // New copies are not flushed one by one: the file system's flush takes
    // them all with the folder.
    const int rc = platform::FlushFolder(path, there, !there.empty());
    if (rc == 0) unflushed_.clear();
    return rc;
}

WorkFolder::WorkFolder(const ExcelServices& services, LinkMessages& messages)
    : services_(services), messages_(messages) {}

WorkFolder::~WorkFolder() { Unlock(); }

void WorkFolder::Unlock() {
    if (lock_ >= 0) close(lock_);
    lock_ = -1;
}

bool WorkFolder::Begin() {
    WorkFileNo = 1;
    keptResults_.clear();
    keptBytes_ = 0;
    resultFileWritten_ = false;
    TempFolder = TempRootFolder();
    WorkFolderName.clear();
    Unlock();
    SweepDeadJobFolders();
    WorkFolderName = MakeWorkFolderName();
    return !WorkFolderName.isEmpty() && QFileInfo(GetWorkFolder()).isDir();
}

void WorkFolder::Remove() {
    keptResults_.clear();
    keptBytes_ = 0;
    if (WorkFolderName.isEmpty()) return;
    const QString folder = GetWorkFolder();
    DeleteFolderTree(folder, false);
    platform::RemoveScratchFolder(Bytes(folder).toStdString());
    Unlock();
}

QString WorkFolder::GetWorkFileName(std::int16_t fiber, std::int16_t number) {
    const QString folder = GetWorkFolder();
    if (folder.isEmpty()) return {};
    return folder + QStringLiteral("WorkFile%1_%2.tmp")
                        .arg(static_cast<int>(fiber))
                        .arg(static_cast<int>(number), 4, 10, QLatin1Char('0'));
}

QString WorkFolder::TempRootFolder() const {
    if (!services_.TempRoot.isEmpty()) return CutSlash(services_.TempRoot);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return CutSlash(runtime);
    return QStringLiteral("/tmp");
}

// A new folder of this user only (mode 0700), made with exclusive creation:
// a folder that is already there is never taken over. Its files go with it
// at the job's end, so they are saved without flushes to disk.
QString WorkFolder::MakeWorkFolderName() {
    if (!WorkFolderName.isEmpty()) return WorkFolderName;
    if (TempFolder.isEmpty()) TempFolder = TempRootFolder();
    QByteArray pattern = Bytes(WithSlash(TempFolder) + QLatin1String(kWorkFolderPrefix) + QStringLiteral("XXXXXX"));
    if (!mkdtemp(pattern.data())) return {};
    Unlock();
    lock_ = LockWorkFolder(pattern);
    if (lock_ < 0) {
        rmdir(pattern.constData());
        return {};
    }
    platform::AddScratchFolder(pattern.toStdString());
    return QFileInfo(QFile::decodeName(pattern)).fileName();
}

QString WorkFolder::GetWorkFolder() {
    if (TempFolder.isEmpty()) TempFolder = TempRootFolder();
    const QString path = WithSlash(TempFolder);
    if (WorkFolderName.isEmpty()) WorkFolderName = MakeWorkFolderName();
    if (WorkFolderName.isEmpty()) return {};
    return WithSlash(path + WorkFolderName);
}

std::int16_t WorkFolder::DeleteFiles(const QString& folder, const QString& extension) const {
    if (folder.isEmpty() || !folder.contains(QLatin1Char('/'))) return kFalse;
    const QByteArray dir = Bytes(CutSlash(folder));
    std::vector<QByteArray> names;
    ListFolder(dir, names);
    const QByteArray suffix = "." + Bytes(extension);
    bool matched = false;
    for (const QByteArray& name : names) {
        if (!extension.isEmpty() && !name.endsWith(suffix)) continue;
        if (extension.isEmpty() && !name.contains('.')) continue;
        if (name == kJobLock) continue;
        const QByteArray path = dir + "/" + name;
        struct stat st {};
        if (lstat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        matched = true;
        unlink(path.constData());
    }
    return matched ? kTrue : kFalse;
}

// ---- Result copy

// The result workbooks of the work folder: "<work folder name>_<output
// name>.xlsx", regular files, in byte order of their names.
std::vector<QByteArray> WorkFolder::ResultBooks(const QString& source) const {
    const QByteArray prefix = Bytes(WorkFolderName) + "_";
    const auto isResult = [&](const QByteArray& name) {
        return name.startsWith(prefix) && name.endsWith(".xlsx") && name.size() > prefix.size() + 5;
    };
    std::vector<QByteArray> results;
    for (const auto& [path, bytes] : keptResults_) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QByteArray name = Bytes(path.mid(slash + 1));
        if (slash > 0 && path.left(slash) == source && isResult(name)) results.push_back(name);
    }
    std::vector<QByteArray> names;
    ListFolder(Bytes(source), names);
    for (const QByteArray& name : names) {
        if (!isResult(name)) continue;
        struct stat st {};
        if (lstat((Bytes(source) + "/" + name).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        results.push_back(name);
    }
    std::sort(results.begin(), results.end());
    results.erase(std::unique(results.begin(), results.end()), results.end());
    return results;
}

bool WorkFolder::KeepResultBook(const QString& path, const QByteArray& bytes) {
    if (!KeepResultBooks || WorkFolderName.isEmpty()) return false;
    const QString folder = GetWorkFolder();
    const auto it = keptResults_.find(path);
    const qsizetype before = it == keptResults_.end() ? 0 : it->second.size();
    if (folder.isEmpty() || !path.startsWith(folder) || path.indexOf(QLatin1Char('/'), folder.size()) >= 0 ||
        keptBytes_ - before + bytes.size() > KeptResultLimit) {
        // Written as a file: a kept one of the same name goes.
        if (it != keptResults_.end()) {
            keptBytes_ -= before;
            keptResults_.erase(it);
        }
        resultFileWritten_ = true;
        return false;
    }
    // A file of the same name written before is replaced by the kept bytes.
    if (resultFileWritten_) unlink(Bytes(path).constData());
    keptResults_[path] = bytes;
    keptBytes_ += bytes.size() - before;
    return true;
}

bool WorkFolder::HasResultFiles() const {
    if (WorkFolderName.isEmpty()) return false;
    const QString temp = TempFolder.isEmpty() ? TempRootFolder() : TempFolder;
    return !ResultBooks(WithSlash(temp) + WorkFolderName).empty();
}

std::int16_t WorkFolder::CopyResultFiles(const QString& outFile) {
    const qsizetype slash = outFile.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return kFalse;
    const QString outFolder = slash == 0 ? QStringLiteral("/") : WithSlash(outFile.left(slash));
    if (WorkFolderName.isEmpty()) return kFalse;
    const QString source = CutSlash(GetWorkFolder());
    if (source.isEmpty()) return kFalse;

    const QByteArray prefix = Bytes(WorkFolderName) + "_";
    const std::vector<QByteArray> results = ResultBooks(source);
    if (results.empty()) return kFalse;

    // A copy replacing a file is flushed as it is made; new copies and the
    // folder they all went to, together at the end.
    FileCopier& copier = *services_.Copier;
    copier.FolderFlushLater = true;
    copier.KeptSources = &keptResults_;
    struct KeptSourcesReset {
        FileCopier& c;
        ~KeptSourcesReset() { c.KeptSources = nullptr; }
    } keptReset{copier};
    for (const QByteArray& name : results) {
        QByteArray target = name.mid(prefix.size());
        // The first workbook of a divided series is numbered "_0001" when its
        // follower "_0002" is there.
        const QByteArray stem = target.left(target.size() - 5);
        if (std::binary_search(results.begin(), results.end(), prefix + stem + "_0002.xlsx"))
            target = stem + "_0001.xlsx";
        if (CopyFileWithRetry(source + QLatin1Char('/') + QFile::decodeName(name),
                              outFolder + QFile::decodeName(target)) != kTrue) {
            copier.FolderFlushLater = false;
            // What was copied before stays, and reaches the disk.
            copier.FlushFolder(outFolder);
            return kFalse;
        }
    }
    copier.FolderFlushLater = false;
    for (;;) {
        const int error = copier.FlushFolder(outFolder);
        if (error == 0) return kTrue;
        if (ShowCopyError(error, outFolder) != platform::MsgRetry) return kFalse;
    }
}

std::int16_t WorkFolder::CopyFileWithRetry(const QString& source, const QString& target) {
    for (;;) {
        const int error = services_.Copier->CopyFile(source, target);
        if (error == 0) return kTrue;
        if (ShowCopyError(error, target) != platform::MsgRetry) return kFalse;
    }
}

int WorkFolder::ShowCopyError(int error, const QString& target) {
    int n = 8113;
    BoxButtons buttons = BoxButtons::OK;
    switch (error) {
    case ENAMETOOLONG:
    case EILSEQ: n = 8019; break;
    case ENOSPC:
    case EDQUOT:
        n = 8020;
        buttons = BoxButtons::RetryCancel;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        n = 8030;
        buttons = BoxButtons::RetryCancel;
        break;
    case ENOENT:
    case ENOTDIR: n = 8046; break;
    default: break;
    }
    return messages_.Show(messages_.Res(n) + QStringLiteral("\r\n\r\n   ") + target, buttons, BoxIcon::Warning);
}

// ---- Removal

std::int16_t WorkFolder::DeleteFolderTree(const QString& folder, bool showMessage) {
    bool warned = false;
    return DeleteTree(CutSlash(folder), folder, showMessage, warned);
}

std::int16_t WorkFolder::DeleteTree(const QString& folder, const QString& shown, bool showMessage, bool& warned) {
    const QByteArray path = Bytes(folder);
    struct stat st {};
    if (lstat(path.constData(), &st) != 0) return errno == ENOENT ? kTrue : kFalse;
    const auto fail = [&] {
        if (showMessage && !warned) {
            warned = true;
            messages_.Show(messages_.Res(6915) + shown + messages_.Res(6916), BoxButtons::OK, BoxIcon::Warning);
        }
        return kFalse;
    };
    // A link is removed itself; what it names is never touched.
    if (!S_ISDIR(st.st_mode)) return unlink(path.constData()) == 0 || errno == ENOENT ? kTrue : fail();
    std::vector<QByteArray> names;
    if (!ListFolder(path, names)) return fail();
    for (const QByteArray& name : names) {
        const QByteArray entry = path + "/" + name;
        struct stat es {};
        if (lstat(entry.constData(), &es) != 0) {
            if (errno == ENOENT) continue;
            return fail();
        }
        if (S_ISDIR(es.st_mode)) {
            const QString sub = QFile::decodeName(entry);
            if (DeleteTree(sub, sub, showMessage, warned) != kTrue) {
                fail();
                return kFalse;
            }
        } else if (unlink(entry.constData()) != 0 && errno != ENOENT) {
            return fail();
        }
    }
    if (rmdir(path.constData()) != 0 && errno != ENOENT) return fail();
    return kTrue;
}

std::int16_t WorkFolder::DeleteOldWorkFolders(bool showMessage) {
    const QString root = TempRootFolder();
    std::vector<QByteArray> names;
    if (!ListFolder(Bytes(root), names)) return kFalse;
    std::sort(names.begin(), names.end());
    const QByteArray prefix(kWorkFolderPrefix);
    for (const QByteArray& name : names) {
        if (!name.startsWith(prefix)) continue;
        const QByteArray path = Bytes(WithSlash(root)) + name;
        struct stat st {};
        if (lstat(path.constData(), &st) != 0) continue;
        // Only this user's folders, and links, which are removed themselves.
        if (st.st_uid != geteuid()) continue;
        if (S_ISLNK(st.st_mode)) {
            unlink(path.constData());
            continue;
        }
        if (!S_ISDIR(st.st_mode)) continue;
        // A job running in another process keeps its folder.
        const int dir = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int lock = -1;
        const JobState job = dir >= 0 ? WorkFolderJob(dir, lock) : JobState::Unmarked;
        if (dir >= 0) close(dir);
        const std::int16_t removed =
            job == JobState::Live ? kTrue : DeleteFolderTree(QFile::decodeName(path), showMessage);
        if (lock >= 0) close(lock);
        if (removed != kTrue) return kFalse;
    }
    return kTrue;
}

// Removes the work folders that jobs killed midway left in the temporary
// root: this user's real folders of a work folder's name (never a link)
// whose lock file names them and is no longer held. Of those without it, an
// earlier version's among them, only an empty one goes here (a job killed
// between making its folder and locking it), once it is older than a job
// takes to lock a new folder; the rest wait for the clean-up at start-up.
void WorkFolder::SweepDeadJobFolders() {
    constexpr time_t kUnmarkedAge = 60;
    const QByteArray root = Bytes(TempFolder.isEmpty() ? TempRootFolder() : TempFolder);
    std::vector<QByteArray> names;
    ListFolder(root, names);
    for (const QByteArray& name : names) {
        if (!IsWorkFolderName(name)) continue;
        const QByteArray path = root + "/" + name;
        const int dir = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0) continue;
        struct stat st {};
        int lock = -1;
        if (fstat(dir, &st) == 0 && st.st_uid == geteuid()) {
            const JobState job = WorkFolderJob(dir, lock);
            if (job == JobState::Dead)
                DeleteFolderTree(QFile::decodeName(path), false);
            else if (job == JobState::Unmarked && time(nullptr) - st.st_mtime >= kUnmarkedAge)
                rmdir(path.constData());  // removes no content
        }
        if (lock >= 0) close(lock);
        close(dir);
    }
}

}  // namespace excel
