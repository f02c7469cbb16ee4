#include "foundation/raw_buffer.h"

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace {
std::atomic<uint32_t> g_allocationLimit{UINT32_MAX};

uint8_t* Allocate(uint32_t n, bool zeroed) {
    if (n > g_allocationLimit.load()) throw std::bad_alloc();
    return zeroed ? new uint8_t[n]() : new uint8_t[n];
}
}  // namespace

void RawBuffer::SetAllocationLimitForTesting(uint32_t bytes) {
    g_allocationLimit.store(bytes);
}

RawBuffer::~RawBuffer() {
    delete[] m_data;
}

RawBuffer::RawBuffer(RawBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_length(std::exchange(other.m_length, 0)) {}

RawBuffer& RawBuffer::operator=(RawBuffer&& other) noexcept {
    if (this != &other) {
        delete[] m_data;
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_length = std::exchange(other.m_length, 0);
    }
    return *this;
}

void RawBuffer::free() {
    delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
}

void RawBuffer::clear() {
    if (m_data != nullptr && m_length != 0) std::memset(m_data, 0, m_length);
}

void RawBuffer::reallocate(uint32_t n, uint32_t keep) {
    // Allocate first: when that fails the old array is still in place.
    uint8_t* fresh = Allocate(n, true);
    if (keep != 0 && m_data != nullptr) std::memcpy(fresh, m_data, keep);
    delete[] m_data;
    m_data = fresh;
    m_capacity = n;
}

RawBuffer& RawBuffer::assign(const void* source, uint32_t n) {
    if (source == nullptr || n == 0) {
        m_length = 0;
        return *this;
    }
    if (m_capacity < n) {
        uint8_t* fresh = Allocate(n, false);
        std::memcpy(fresh, source, n);  // source may lie in the old array
        delete[] m_data;
        m_data = fresh;
        m_capacity = n;
    } else {
        std::memmove(m_data, source, n);
    }
    m_length = n;
    return *this;
}

void RawBuffer::resize(uint32_t n) {
    if (n == m_length) return;
    if (n > m_length) {
        if (m_capacity < n)
            reallocate(n, m_length);
        else
            std::memset(m_data + m_length, 0, n - m_length);
    }
    m_length = n;
}

RawBuffer& RawBuffer::append(const void* source, uint32_t n) {
    if (source == nullptr || n == 0) return *this;
    if (n > UINT32_MAX - m_length) throw std::length_error("RawBuffer::append: size overflow");
    const uint32_t total = m_length + n;
    if (m_capacity < total) {
        // source may lie in the old array: copy it before that is released.
        uint8_t* fresh = Allocate(total, true);
        if (m_length != 0) std::memcpy(fresh, m_data, m_length);
        std::memcpy(fresh + m_length, source, n);
        delete[] m_data;
        m_data = fresh;
        m_capacity = total;
    } else {
        std::memmove(m_data + m_length, source, n);
    }
    m_length = total;
    return *this;
}
