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
// written; elements added by a resize are zeros as well. An element type
// with its own copy (a trace record, which carries its whole file name) is
// copied, emptied and ended element by element; its making writes nothing.
template <class T>
class ZeroPageArray {
    static constexpr bool kPlain = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;

public:
    explicit ZeroPageArray(std::size_t count = 0) { Allocate(count); }
    ZeroPageArray(const ZeroPageArray& other) : ZeroPageArray(other.size_) { CopyFrom(other); }
    ZeroPageArray& operator=(const ZeroPageArray& other) {
        if (this == &other) return *this;
        if (other.size_ > capacity_) {
            Release();
            Allocate(other.size_);
        }
        size_ = other.size_;
        CopyFrom(other);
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
            if (count > size_) EmptyRange(size_, count);
            size_ = count;
            return;
        }
        ZeroPageArray grown(count);
        if constexpr (kPlain) {
            if (size_ > 0) std::memcpy(static_cast<void*>(grown.data_), data_, size_ * sizeof(T));
        } else {
            for (std::size_t i = 0; i < size_; ++i) grown.data_[i] = data_[i];
        }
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
        // Made without a value: the fresh zeros stay unwritten.
        if constexpr (!kPlain)
            for (std::size_t i = 0; i < count; ++i) new (data_ + i) T;
    }
    void Release() {
        if (!data_) return;
        if constexpr (!kPlain)
            for (std::size_t i = 0; i < capacity_; ++i) data_[i].~T();
        UnmapFreshPages(data_, capacity_ * sizeof(T));
        data_ = nullptr;
        size_ = capacity_ = 0;
    }
    // The first size_ elements from other (of the same size).
    void CopyFrom(const ZeroPageArray& other) {
        if constexpr (kPlain) {
            if (size_ > 0) std::memcpy(static_cast<void*>(data_), other.data_, size_ * sizeof(T));
        } else {
            for (std::size_t i = 0; i < size_; ++i) data_[i] = other.data_[i];
        }
    }
    void EmptyRange(std::size_t first, std::size_t end) {
        if constexpr (kPlain) {
            std::memset(static_cast<void*>(data_ + first), 0, (end - first) * sizeof(T));
        } else {
            for (std::size_t i = first; i < end; ++i) data_[i] = T{};
        }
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
