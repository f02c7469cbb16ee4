// Per-channel ring of raster lines, stored without their trailing zero bytes. The Photo R2400 back-end
// holds its halftoned lines here until the microweave passes take them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CRingBuffer {
public:
    static constexpr int kMaxChannels = 8;

    // Result codes.
    static constexpr int kOk = 0;
    static constexpr int kBadChannelSave = -95;
    static constexpr int kBadDeleteCount = -96;
    static constexpr int kBadCount = -99;  // SaveLine: count or room; GetLine: line number or divisor
    static constexpr int kBadChannel = -100;
    static constexpr int kClearFailed = -99;  // DeleteLines: an exception while clearing

    // channels above 8 are cut to 8 (the per-channel arrays hold 8).
    CRingBuffer(int lineBytes, int slotsPerChannel, int channels);
    virtual ~CRingBuffer() = default;

    // Stores the same line count times (one slot each).
    int SaveLine(const uint8_t* line, int channel, int count);
    // Reads held line lineNumber (1 = oldest). With a buffer and half 0 or 1 the line is thinned into
    // the buffer at half width (two-bit dots 0 and 2, or 1 and 3, of each byte, keeping their
    // values); divisor (1 or 2) sets how many buffer bytes are cleared first.
    int GetLine(uint8_t* buffer, int channel, int lineNumber, int divisor, int half);
    // Drops the count oldest lines of a channel.
    int DeleteLines(int count, int channel);
    int GetNumLines(int channel) const;

    // Bytes stored for a held line (1 = oldest); -1 when there is no such line. For tests and dumps.
    int StoredLength(int channel, int lineNumber) const;
    const std::vector<uint8_t>& ScratchLine() const { return scratchLine; }

private:
    bool ValidChannel(int channel) const { return channel >= 0 && channel < channelCount; }
    int SlotOf(int channel, int lineNumber) const;

    std::deque<std::string> lines[kMaxChannels];
    std::vector<int> lineLengths[kMaxChannels];
    int readIndex[kMaxChannels] = {};
    int writeIndex[kMaxChannels] = {};
    int channelCount = 0;
    int lineBytes = 0;
    std::vector<uint8_t> scratchLine;
    int slotCount = 0;
    int freeSlots[kMaxChannels] = {};
    int heldLines[kMaxChannels] = {};
};
