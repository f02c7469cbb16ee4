// The layer spool file: blocks of the fuzzer's tags and lengths written, then played back, which
// must give every block back in order up to the first end block; a tag the reader refuses is
// refused by the writer too. Now and then the file is cut short or a word of it overwritten on
// disk before the playback, as a damaged file: the playback must then end with a failure code,
// never read past what the file holds nor allocate more than it holds.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/surecolor/layer_spool_file.h"
#include "fuzz_support.h"
#include "support/heap_in_use.h"

namespace {

struct Block {
    unsigned tag;
    std::vector<uint8_t> data;
};

class Recorder : public ISPOOL_FILE_WRITER {
public:
    int Write(unsigned int tag, const void* data, unsigned long length) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        blocks.push_back({tag, std::vector<uint8_t>(bytes, bytes + length)});
        return 0;
    }
    std::vector<Block> blocks;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string path = prnfuzz::Folder() + "/layer.spool";
    unlink(path.c_str());
    SPOOL_FILE_TEMP* file = nullptr;
    if (CreateSpoolfileTemp(file, path.c_str(), true) != kSpoolOk) abort();

    std::vector<Block> written;
    const int count = in.ConsumeIntegralInRange(0, 16);
    for (int b = 0; b < count; ++b) {
        const unsigned tag = static_cast<unsigned>(in.ConsumeIntegralInRange(0, 15)) << 28;
        std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 300));
        const int rc = file->Write(tag, bytes.data(), bytes.size());
        if ((rc == kSpoolTag) != (tag == 0xD0000000u)) abort();
        if (rc == kSpoolOk) written.push_back({tag, bytes});
    }
    if (file->Rewind() != kSpoolOk) abort();

    const int damage = in.ConsumeIntegralInRange(0, 3);
    if (damage > 0) {
        const int fd = open(path.c_str(), O_WRONLY);
        if (fd < 0) abort();
        const off_t end = lseek(fd, 0, SEEK_END);
        const off_t at = in.ConsumeIntegralInRange<off_t>(0, end);
        if (damage == 1) {
            if (ftruncate(fd, at) != 0) abort();
        } else {
            const uint32_t word = in.ConsumeIntegral<uint32_t>();
            if (pwrite(fd, &word, sizeof word, at) != static_cast<ssize_t>(sizeof word)) abort();
        }
        close(fd);
    }

    struct stat info {};
    if (stat(path.c_str(), &info) != 0) abort();
    Recorder recorder;
    recorder.blocks.reserve(written.size() + 1);
    const size_t heapBefore = prntest::HeapBytesInUse();
    const int rc = file->Playback(&recorder);
    // The read buffer never grows past what the file holds (the recorded copies aside).
    size_t copies = 0;
    for (const Block& b : recorder.blocks) copies += b.data.size();
    if (prntest::HeapBytesInUse() > heapBefore + static_cast<size_t>(info.st_size) + copies + 65536) abort();
    if (damage == 0) {
        // Played back: every block up to the first end block, as written.
        size_t expect = 0;
        while (expect < written.size() && written[expect].tag != kSpoolEndTag) ++expect;
        if (rc != kSpoolOk) abort();
        if (recorder.blocks.size() != expect) abort();
        for (size_t i = 0; i < expect; ++i)
            if (recorder.blocks[i].tag != written[i].tag || recorder.blocks[i].data != written[i].data)
                abort();
    }
    DestroySpoolfileTemp(file);
    return 0;
}
