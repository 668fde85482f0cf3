// The kernel's protected-symlinks setting at 0 while the guard lives, put
// back after: a test of the program's own refusal of a link another user
// planted in a shared folder must not lean on the kernel's. A folder link is
// refused by the kernel too where the setting is on, so a test of one needs
// the setting off; where it cannot be changed (no superuser, a read-only
// /proc), Active() is false.
#pragma once

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace testsupport {

class SymlinkProtectionOff {
public:
    SymlinkProtectionOff() {
        was_ = Read();
        if (!was_.empty() && was_ != "0" && !Write("0")) was_.clear();
    }
    ~SymlinkProtectionOff() {
        if (!was_.empty() && was_ != "0") Write(was_);
    }
    SymlinkProtectionOff(const SymlinkProtectionOff&) = delete;
    SymlinkProtectionOff& operator=(const SymlinkProtectionOff&) = delete;
    bool Active() const { return !was_.empty(); }

private:
    static constexpr char kSetting[] = "/proc/sys/fs/protected_symlinks";
    static std::string Read() {
        const int fd = ::open(kSetting, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return {};
        char buf[16];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        ::close(fd);
        std::string v(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }
    static bool Write(const std::string& v) {
        const int fd = ::open(kSetting, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::write(fd, v.data(), v.size()) == static_cast<ssize_t>(v.size());
        ::close(fd);
        return ok && Read() == v;
    }
    std::string was_;
};

}  // namespace testsupport
