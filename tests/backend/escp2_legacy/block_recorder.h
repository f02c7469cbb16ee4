// A host write callback for the legacy back-end tests that records every block (tag, bytes)
// and can refuse blocks of one tag or the block at one index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "abi/plugin_abi.h"
#include "job/vodra_prn.h"
#include "prndecode/prndecode.h"

namespace legacytest {

struct Recorder {
    std::vector<prndecode::Block> blocks;
    uint32_t refuseTag = 0;  // the callback answers -1 for blocks of this tag (0: none)
    int failAt = -1;         // ... and for the block with this index (-1: none)

    static int Write(void* context, int tag, const void* data, int length) {
        auto* self = static_cast<Recorder*>(context);
        if (!self || length < 0 || (length > 0 && !data)) return -1;
        if (self->refuseTag != 0 && static_cast<uint32_t>(tag) == self->refuseTag) return -1;
        if (self->failAt >= 0 && static_cast<int>(self->blocks.size()) == self->failAt) return -1;
        prndecode::Block b;
        b.tag = static_cast<uint32_t>(tag);
        const auto* p = static_cast<const uint8_t*>(data);
        if (length > 0) b.bytes.assign(p, p + length);
        self->blocks.push_back(std::move(b));
        return 0;
    }
    std::vector<uint32_t> Tags() const {
        std::vector<uint32_t> tags;
        for (const auto& b : blocks) tags.push_back(b.tag);
        return tags;
    }
    size_t Count(uint32_t tag) const {
        size_t n = 0;
        for (const auto& b : blocks) n += b.tag == tag;
        return n;
    }
    std::vector<const prndecode::Block*> OfTag(uint32_t tag) const {
        std::vector<const prndecode::Block*> out;
        for (const auto& b : blocks)
            if (b.tag == tag) out.push_back(&b);
        return out;
    }
    // Concatenated SPLTAG_DATA bytes.
    std::vector<uint8_t> Data() const {
        std::vector<uint8_t> all;
        for (const auto& b : blocks)
            if (b.tag == SPLTAG_DATA) all.insert(all.end(), b.bytes.begin(), b.bytes.end());
        return all;
    }
    void Attach(CVodraPrn& prn) {
        prn.pfnWritePrnData = &Recorder::Write;
        prn.writePrnContext = this;
    }
};

}  // namespace legacytest
