/*
 * Each channel is a separate ring of slotCount slots: SaveLine advances writeIndex, DeleteLines
 * advances readIndex, and freeSlots and heldLines always add up to slotCount. Lines are addressed
 * by age from readIndex, so a line's number drops as older ones are deleted. GetLine only reads;
 * the caller frees the slots with DeleteLines. scratchLine is shared by all channels and is
 * overwritten when a line with data is read.
 */
#include "halftone/core/ring_buffer.h"

#include <algorithm>
#include <cstring>

CRingBuffer::CRingBuffer(int bytes, int slotsPerChannel, int channels)
    : channelCount(std::clamp(channels, 0, kMaxChannels)),
      lineBytes(std::max(bytes, 0)),
      scratchLine(static_cast<size_t>(std::max(bytes, 0)), 0),
      slotCount(std::max(slotsPerChannel, 0)) {
    for (int c = 0; c < channelCount; ++c) {
        readIndex[c] = 0;
        // SaveLine advances before it writes, so -1 makes slot 0 the first one used.
        writeIndex[c] = -1;
        freeSlots[c] = slotCount;
        heldLines[c] = 0;
        lines[c].assign(static_cast<size_t>(slotCount), std::string());
        lineLengths[c].assign(static_cast<size_t>(slotCount), 0);
    }
}

int CRingBuffer::SlotOf(int channel, int lineNumber) const {
    return (readIndex[channel] + lineNumber - 1) % slotCount;
}

int CRingBuffer::SaveLine(const uint8_t* line, int channel, int count) {
    if (count <= 0) return kBadCount;
    if (!ValidChannel(channel)) return kBadChannelSave;
    if (count > slotCount || count > freeSlots[channel]) return kBadCount;
    if (line == nullptr && lineBytes > 0) return kBadCount;

    // Only the zeros at the end go: 5 0 7 0 0 is stored as 3 bytes, and a blank line as 0 bytes
    // that still takes a slot.
    int length = lineBytes;
    while (length > 0 && line[length - 1] == 0) --length;
    for (int i = 0; i < count; ++i) {
        int& w = writeIndex[channel];
        w = (w + 1 >= slotCount) ? 0 : w + 1;
        lineLengths[channel][w] = length;
        lines[channel][w].assign(reinterpret_cast<const char*>(line), static_cast<size_t>(length));
    }
    freeSlots[channel] -= count;
    heldLines[channel] += count;
    return kOk;
}

int CRingBuffer::GetLine(uint8_t* buffer, int channel, int lineNumber, int divisor, int half) {
    if (!ValidChannel(channel)) return kBadChannel;
    if (lineNumber <= 0 || lineNumber > slotCount || lineNumber > heldLines[channel]) return kBadCount;
    // The thinning writes up to half a line; a divisor above 2 would write past the cleared region and
    // the caller's buffer, and 0 has no meaning.
    if (divisor != 1 && divisor != 2) return kBadCount;

    const int cleared = lineBytes / divisor;
    if (buffer != nullptr) std::memset(buffer, 0, static_cast<size_t>(cleared));
    const int slot = SlotOf(channel, lineNumber);
    const int length = lineLengths[channel][slot];
    // A blank line is complete here, as the buffer has just been cleared.
    if (length == 0) return kOk;

    std::fill(scratchLine.begin(), scratchLine.end(), uint8_t{0});
    std::memcpy(scratchLine.data(), lines[channel][slot].data(), static_cast<size_t>(length));
    if (buffer == nullptr || half < 0 || half > 1) return kOk;

    // Each tested pair is a two-bit dot (its value the dot size): the pair moves with its value,
    // so small and medium dots stay small and medium.
    const int firstShift = half == 0 ? 6 : 4;
    const int secondShift = half == 0 ? 2 : 0;
    for (int i = 0; i < lineBytes; ++i) {
        const uint8_t b = scratchLine[static_cast<size_t>(i)];
        if (b == 0) continue;
        const int out = i / 2;
        if (out >= cleared) break;  // an odd last byte of an odd-length line has no room
        const bool even = (i % 2) == 0;
        const unsigned first = (b >> firstShift) & 0x3u;
        const unsigned second = (b >> secondShift) & 0x3u;
        // Two input bytes share an output byte, the even one in the high nibble: 0xE4 0xE4 with
        // half 0 gives 0xDD. The OR relies on the buffer having been cleared.
        buffer[out] |= static_cast<uint8_t>((first << (even ? 6 : 2)) | (second << (even ? 4 : 0)));
    }
    return kOk;
}

int CRingBuffer::DeleteLines(int count, int channel) {
    if (count == 0) return kOk;
    if (!ValidChannel(channel)) return kBadChannel;
    if (count < 0 || count > slotCount || count > heldLines[channel]) return kBadDeleteCount;
    try {
        for (int i = 0; i < count; ++i) {
            const int slot = (readIndex[channel] + i) % slotCount;
            lines[channel][slot].clear();
            lines[channel][slot].shrink_to_fit();
            lineLengths[channel][slot] = 0;
        }
    } catch (...) {
        return kClearFailed;
    }
    // The indices move only after all slots are cleared, since the loop computes its slots from
    // the old readIndex.
    readIndex[channel] = (readIndex[channel] + count) % slotCount;
    freeSlots[channel] += count;
    heldLines[channel] -= count;
    return kOk;
}

// A bad channel gives a negative code, so test the sign before using the result as a count.
int CRingBuffer::GetNumLines(int channel) const {
    if (!ValidChannel(channel)) return kBadChannel;
    return heldLines[channel];
}

// 0 means a held blank line, unlike -1.
int CRingBuffer::StoredLength(int channel, int lineNumber) const {
    if (!ValidChannel(channel) || lineNumber <= 0 || lineNumber > heldLines[channel]) return -1;
    return lineLengths[channel][SlotOf(channel, lineNumber)];
}
