// The stream decoder: the input is either a printer file's bytes or, with a first byte of 1, a
// list of (tag, length, bytes) blocks as the host's write callback hands them over, which the
// remote-mode checker reads as well (its second byte picks the order of blocks it expects; the
// class the blocks show for themselves is tried too).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "abi/plugin_abi.h"
#include "prndecode/prndecode.h"
#include "prndecode/remote_mode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prndecode::Options options;
    // A small page cap keeps each run short; the caps themselves are what is under test.
    options.maxPageDots = 1 << 22;
    if (size > 0 && data[0] == 1) {
        FuzzedDataProvider in(data + 1, size - 1);
        static const uint32_t kTags[] = {
            SPLTAG_DATA,      SPLTAG_CANCEL,     SPLTAG_OPEN_JOB,  SPLTAG_CLOSE_JOB,
            SPLTAG_OPEN_PAGE, SPLTAG_CLOSE_PAGE, SPLTAG_PAGE_LINK, 0u,
            0xFFFFFFFFu,      SPLTAG_EOF};
        static const prndecode::RemoteTagOrder kOrders[] = {prndecode::RemoteTagOrder::kRoot,
                                                            prndecode::RemoteTagOrder::kCancelThenCloseJob,
                                                            prndecode::RemoteTagOrder::kCloseJobThenCancel};
        prndecode::RemoteExpect expect;
        expect.order = in.PickValueInArray(kOrders);
        std::vector<prndecode::Block> blocks;
        while (in.remaining_bytes() > 0 && blocks.size() < 64) {
            prndecode::Block b;
            b.tag = in.PickValueInArray(kTags);
            b.bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 32767));
            blocks.push_back(std::move(b));
        }
        const prndecode::Result r = prndecode::DecodeBlocks(blocks, options);
        std::vector<uint32_t> tags;
        for (const auto& b : blocks) tags.push_back(b.tag);
        (void)prndecode::CheckTagOrder(tags);
        (void)prndecode::CheckTagOrder(tags, prndecode::TagRulesOf(blocks));
        (void)r;
        (void)prndecode::CheckRemoteMode(blocks, expect);
        // As the command reads a capture: the class its first blocks show (page set-up, sizes).
        (void)prndecode::CheckRemoteMode(blocks, prndecode::RemoteExpectOf(blocks));
        for (const auto& b : blocks) (void)prndecode::StandInLibraryOf(b.bytes.data(), b.bytes.size());
        return 0;
    }
    if (size > 0 && data[0] == 2) {
        options.resX = 720;
        options.resY = 720;
    }
    const prndecode::Result r = prndecode::DecodeStream(data, size, options);
    (void)r;
    return 0;
}
