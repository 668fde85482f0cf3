// Arrays in memory straight from the system. Such memory reads as zeros and
// takes none until a page of it is written, so a large array made long
// before its first use costs nothing until then.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace model {

// Zero-filled pages from the system for `bytes`; nullptr when there are none.
void* MapFreshPages(std::size_t bytes);
void UnmapFreshPages(void* p, std::size_t bytes);

// A resizable array of values whose zero bytes are their empty value
// (numbers, records of numbers and characters). Every element is zero until
// written; elements added by a resize are zeros as well.
template <class T>
class ZeroPageArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

public:
    explicit ZeroPageArray(std::size_t count = 0) { Allocate(count); }
    ZeroPageArray(const ZeroPageArray& other) : ZeroPageArray(other.size_) {
        if (size_ > 0) std::memcpy(data_, other.data_, size_ * sizeof(T));
    }
    ZeroPageArray& operator=(const ZeroPageArray& other) {
        if (this == &other) return *this;
        if (other.size_ > capacity_) {
            Release();
            Allocate(other.size_);
        }
        size_ = other.size_;
        if (size_ > 0) std::memcpy(data_, other.data_, size_ * sizeof(T));
        return *this;
    }
    ~ZeroPageArray() { Release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& at(std::size_t i) {
        if (i >= size_) throw std::out_of_range("ZeroPageArray::at");
        return data_[i];
    }
    const T& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("ZeroPageArray::at");
        return data_[i];
    }

    // Kept elements keep their values; new ones are zeros.
    void resize(std::size_t count) {
        if (count <= capacity_) {
            if (count > size_) std::memset(static_cast<void*>(data_ + size_), 0, (count - size_) * sizeof(T));
            size_ = count;
            return;
        }
        ZeroPageArray grown(count);
        if (size_ > 0) std::memcpy(static_cast<void*>(grown.data_), data_, size_ * sizeof(T));
        Swap(grown);
    }

private:
    void Allocate(std::size_t count) {
        data_ = nullptr;
        size_ = capacity_ = 0;
        if (count == 0) return;
        void* p = MapFreshPages(count * sizeof(T));
        if (!p) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        size_ = capacity_ = count;
    }
    void Release() {
        if (data_) UnmapFreshPages(data_, capacity_ * sizeof(T));
        data_ = nullptr;
        size_ = capacity_ = 0;
    }
    void Swap(ZeroPageArray& other) {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace model
