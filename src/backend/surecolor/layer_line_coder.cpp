#include "backend/surecolor/layer_line_coder.h"

#include <climits>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int kMaxPacket = 128;

}  // namespace

CCompressCMYK::CCompressCMYK(int width, int type, int lineBytes, int codedMark)
    : m_codedMark(codedMark), m_width(width > 0 ? width : 0), m_type(type) {
    const long long w = m_width;
    long long bytes = 0;
    switch (type) {
        case 1:
            bytes = w;
            break;
        case 2:
            bytes = lineBytes > 0 ? lineBytes : 0;
            // Without a whole pixel there is nothing to split: the line stays one plane.
            if (w > 0 && bytes / w > 0) {
                m_planarize = true;
                m_values = m_planes = static_cast<int>(bytes / w);
                m_tailBytes = static_cast<int>(bytes % w);
            }
            break;
        case 3:
        case 4:
            bytes = type * w;
            m_planarize = true;
            m_values = m_planes = type;
            break;
        case 5:
            bytes = 5 * w;
            m_planarize = true;
            m_values = 4;
            m_planes = 5;
            m_tailBytes = m_width;
            break;
        default:
            bytes = lineBytes > 0 ? lineBytes : 0;
            break;
    }
    if (bytes > (INT_MAX - 1) / 2) throw std::length_error("CCompressCMYK: line too long");
    m_lineBytes = static_cast<int>(bytes);
    m_line = std::make_unique<unsigned char[]>(2 * static_cast<size_t>(m_lineBytes) + 1);
    m_plane = std::make_unique<unsigned char[]>(static_cast<size_t>(m_lineBytes));
}

CCompressCMYK::~CCompressCMYK() = default;

void CCompressCMYK::ToPlanes(const unsigned char* line, unsigned char* planes) const {
    const size_t w = static_cast<size_t>(m_width);
    const size_t k = static_cast<size_t>(m_values);
    for (size_t p = 0; p < k; ++p) {
        unsigned char* to = planes + p * w;
        const unsigned char* from = line + p;
        for (size_t x = 0; x < w; ++x) to[x] = from[x * k];
    }
    if (m_tailBytes > 0) std::memcpy(planes + k * w, line + k * w, static_cast<size_t>(m_tailBytes));
}

void CCompressCMYK::FromPlanes(const unsigned char* planes, unsigned char* line) const {
    const size_t w = static_cast<size_t>(m_width);
    const size_t k = static_cast<size_t>(m_values);
    for (size_t p = 0; p < k; ++p) {
        const unsigned char* from = planes + p * w;
        unsigned char* to = line + p;
        for (size_t x = 0; x < w; ++x) to[x * k] = from[x];
    }
    if (m_tailBytes > 0) std::memcpy(line + k * w, planes + k * w, static_cast<size_t>(m_tailBytes));
}

namespace {

// Calls f(start, length) for every plane of the working layout.
template <class F>
void ForEachPlane(bool planarize, int values, int width, int tailBytes, int lineBytes, F f) {
    if (!planarize) {
        f(0, lineBytes);
        return;
    }
    for (int p = 0; p < values; ++p) f(static_cast<size_t>(p) * static_cast<size_t>(width), width);
    if (tailBytes > 0) f(static_cast<size_t>(values) * static_cast<size_t>(width), tailBytes);
}

}  // namespace

void CCompressCMYK::HorDiffPlanar(unsigned char* planes) const {
    ForEachPlane(m_planarize, m_values, m_width, m_tailBytes, m_lineBytes,
                 [planes](size_t start, int length) {
                     unsigned char* b = planes + start;
                     for (int j = length - 1; j >= 1; --j) b[j] = static_cast<unsigned char>(b[j] - b[j - 1]);
                 });
}

void CCompressCMYK::HorUnDiffPlanar(unsigned char* planes) const {
    if (!planes) return;
    ForEachPlane(m_planarize, m_values, m_width, m_tailBytes, m_lineBytes,
                 [planes](size_t start, int length) {
                     unsigned char* b = planes + start;
                     for (int j = 1; j < length; ++j) b[j] = static_cast<unsigned char>(b[j] + b[j - 1]);
                 });
}

// At most 2 x line bytes: every packet carries at least one byte for its one control byte.
int CCompressCMYK::PackBits(const unsigned char* in, unsigned char* out) const {
    const int n = m_lineBytes;
    int i = 0;
    int o = 0;
    while (i < n) {
        if (i == n - 1) {
            out[o++] = 0;
            out[o++] = in[i++];
        } else if (in[i] == in[i + 1]) {
            int run = 2;
            while (i + run < n && run < kMaxPacket && in[i + run] == in[i]) ++run;
            out[o++] = static_cast<unsigned char>(1 - run);
            out[o++] = in[i];
            i += run;
        } else {
            int count = 1;
            while (i + count < n && count < kMaxPacket) {
                const int j = i + count;
                if (j + 2 < n && in[j] == in[j + 1] && in[j + 1] == in[j + 2]) break;
                ++count;
            }
            out[o++] = static_cast<unsigned char>(count - 1);
            std::memcpy(out + o, in + i, static_cast<size_t>(count));
            o += count;
            i += count;
        }
    }
    return o;
}

int CCompressCMYK::Encode(const unsigned char* line) {
    if (!line) return 0;
    const size_t n = static_cast<size_t>(m_lineBytes);
    unsigned char* work = m_plane.get();
    if (m_planarize)
        ToPlanes(line, work);
    else if (n)
        std::memcpy(work, line, n);
    if (m_difference) HorDiffPlanar(work);
    const int coded = PackBits(work, m_line.get() + 1);
    if (coded < m_lineBytes) {
        m_line[0] = static_cast<unsigned char>(m_codedMark);
        return coded + 1;
    }
    m_line[0] = 0;
    if (n) std::memcpy(m_line.get() + 1, line, n);
    return m_lineBytes + 1;
}

int CCompressCMYK::Decode(const unsigned char* record, int length) {
    if (!record || length < 1) return 0;
    const unsigned char* body = record + 1;
    const int bodyLength = length - 1;
    const int n = m_lineBytes;
    if (record[0] == 0) {
        if (bodyLength != n) return 0;
        if (n) std::memcpy(m_line.get(), body, static_cast<size_t>(n));
        return 1;
    }
    if (record[0] != 1) return 0;

    unsigned char* out = m_planarize ? m_plane.get() : m_line.get();
    int i = 0;
    int o = 0;
    while (i < bodyLength) {
        const int control = static_cast<signed char>(body[i++]);
        if (control >= 0) {
            const int count = control + 1;
            if (count > bodyLength - i || count > n - o) return 0;
            std::memcpy(out + o, body + i, static_cast<size_t>(count));
            i += count;
            o += count;
        } else if (control == -128) {
            // Never written; it and the byte after it are passed over.
            if (i >= bodyLength) return 0;
            ++i;
        } else {
            const int count = 1 - control;
            if (i >= bodyLength || count > n - o) return 0;
            std::memset(out + o, body[i++], static_cast<size_t>(count));
            o += count;
        }
    }
    if (o != n) return 0;
    if (m_difference) HorUnDiffPlanar(out);
    if (m_planarize) FromPlanes(m_plane.get(), m_line.get());
    return 1;
}
