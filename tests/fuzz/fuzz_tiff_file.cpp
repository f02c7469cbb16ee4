// The stand-in host's TIFF reader: the file's pages from their tags, then their rows as a job
// asks for them. A refused file or row is the reader's answer; anything else (a crash, an
// allocation the file cannot account for) is a finding.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = prnfuzz::WriteInput("input.tif", data, size);
    try {
        const std::vector<std::unique_ptr<prnhost::RasterPage>> pages = prnhost::ReadTiffPages(path);
        for (const auto& page : pages) {
            const uint64_t rowBytes = static_cast<uint64_t>(page->Width()) * page->Channels();
            std::vector<uint8_t> row(rowBytes);
            // Every row of a small page; the first and last of a large one, which still sizes
            // the strips they lie in.
            const bool small = rowBytes * static_cast<uint64_t>(page->Height()) <= (uint64_t{16} << 20);
            for (int y = 0; y < page->Height(); y += small ? 1 : page->Height() - 1) {
                page->Row(y, row.data());
                if (page->Height() == 1) break;
            }
        }
    } catch (const prnhost::RasterError&) {
        // A refusal with its reason.
    }
    return 0;
}
