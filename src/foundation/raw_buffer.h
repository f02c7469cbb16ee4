// A growable byte buffer with exact growth (no spare capacity). When an
// allocation fails the error propagates and the buffer keeps its old contents.
#pragma once

#include <cstdint>

class RawBuffer {
public:
    RawBuffer() = default;
    ~RawBuffer();
    RawBuffer(const RawBuffer&) = delete;
    RawBuffer& operator=(const RawBuffer&) = delete;
    RawBuffer(RawBuffer&& other) noexcept;
    RawBuffer& operator=(RawBuffer&& other) noexcept;

    // Releases the array: data null, capacity and length 0.
    void free();
    // Zeroes the bytes in use; length and capacity stay.
    void clear();
    // A null source or n 0 only sets length 0 (the array stays).
    RawBuffer& assign(const void* source, uint32_t n);
    // Shrinking lowers length only; growing zero-fills the new bytes.
    void resize(uint32_t n);
    RawBuffer& append(const void* source, uint32_t n);

    uint8_t* data() const { return m_data; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t length() const { return m_length; }

    // Test seam: allocations of more than this many bytes fail with
    // std::bad_alloc (UINT32_MAX restores normal allocation).
    static void SetAllocationLimitForTesting(uint32_t bytes);

private:
    // Replaces the array by one of exactly n zeroed bytes holding the first
    // keep bytes of the old one.
    void reallocate(uint32_t n, uint32_t keep);

    uint8_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
};
