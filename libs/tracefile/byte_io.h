// Little-endian reading within a bounded span and appending to a byte buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tracefile::detail {

// Reads little-endian values from [data, data + size). A read past the end
// yields zeros and marks the reader as overrun; it never touches a byte
// outside the span.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Pos() const { return pos_; }
    std::size_t Size() const { return size_; }
    std::size_t Left() const { return size_ - pos_; }
    bool Overrun() const { return overrun_; }

    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return data_[pos_++];
    }
    std::uint16_t U16() {
        if (!Need(2)) return 0;
        const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        if (!Need(4)) return 0;
        const std::uint32_t v =
            static_cast<std::uint32_t>(data_[pos_]) | (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
            (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) | (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // n bytes, or what is left when fewer remain (then the reader is overrun).
    std::string_view Fixed(std::size_t n) {
        const std::size_t take = n <= Left() ? n : Left();
        if (take < n) overrun_ = true;
        std::string_view s(reinterpret_cast<const char*>(data_ + pos_), take);
        pos_ += take;
        return s;
    }

    // Bytes up to the next NUL, which is consumed. Without a NUL the rest of
    // the span is taken and the reader is overrun.
    std::string_view CStr() {
        const void* nul = Left() ? std::memchr(data_ + pos_, 0, Left()) : nullptr;
        if (!nul) {
            std::string_view s(reinterpret_cast<const char*>(data_ + pos_), Left());
            pos_ = size_;
            overrun_ = true;
            return s;
        }
        const std::size_t len = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - (data_ + pos_));
        std::string_view s(reinterpret_cast<const char*>(data_ + pos_), len);
        pos_ += len + 1;
        return s;
    }

    void Skip(std::size_t n) {
        if (!Need(n)) return;
        pos_ += n;
    }

    const std::uint8_t* Here() const { return data_ + pos_; }

private:
    bool Need(std::size_t n) {
        if (n > Left()) {
            pos_ = size_;
            overrun_ = true;
            return false;
        }
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool overrun_ = false;
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) {
        out_.push_back(static_cast<std::uint8_t>(v));
        out_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    // Exactly n bytes: the text cut or padded with blanks.
    void Fixed(std::string_view s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out_.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : ' ');
    }
    // The text up to any NUL it holds, then a NUL.
    void CStr(std::string_view s) {
        const std::size_t nul = s.find('\0');
        if (nul != std::string_view::npos) s = s.substr(0, nul);
        Bytes(s.data(), s.size());
        out_.push_back(0);
    }
    std::size_t Size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
};

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace tracefile::detail
