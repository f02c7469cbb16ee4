// Linearization files through the stand-in linearization library, as the module reads them: the
// tables through the module's library proxy, the limited-light query, and the calibration grid
// checked and interpolated as the calibration table is built. The first byte picks the colour
// mode; the rest is the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/kln_abi.h"
#include "fuzz_support.h"
#include "halftone/core/lin_proxy.h"
#include "job/calibration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const int kColorModes[] = {4, 6, 7, 8, 3, 5, 9, 12, 16, 19, 0, -1};
    const int colorMode = kColorModes[data[0] % std::size(kColorModes)];
    const std::string path = prnfuzz::WriteInput("lin.kln", data + 1, size - 1);

    KLNProxy proxy(nullptr, PRN_STUB_DIR);
    std::vector<int> limits(16, 10000);
    KLNTableGroup groups[4];
    proxy.BuildLut(1.0, 300, "", 0, 4, limits, 0, 0, path, colorMode, groups[0], groups[1], groups[2],
                   groups[3], data[0] & 0x80 ? 16 : 0);
    KLNInterface* kln = proxy.m_pKLNInterface;
    if (!kln) return 0;

    void* record = nullptr;
    void* handle = nullptr;
    if (kln->MetaPatch && kln->MetaPatch(path.c_str(), kKLNMetaPatchRequest, &record, &handle) == 0 &&
        kln->ReleaseMetaPatch)
        kln->ReleaseMetaPatch(handle);

    auto gui = std::make_unique<LINSTRUCTGUI>();
    InitLinStructGui(gui.get());
    int32_t out1 = 0, out2 = 0, out3 = 0;
    void* buf1 = nullptr;
    void* buf2 = nullptr;
    void* grid = nullptr;
    const int read = kln->ReadMCC(path.c_str(), &out1, &out2, &buf1, &buf2, &out3, &grid);
    const int copied = read >= 0 && kln->CopyMCC ? kln->CopyMCC(gui.get(), grid) : -1;
    if (grid && kln->ReleaseMCC) kln->ReleaseMCC(path.c_str(), grid);
    if (copied < 0) return 0;
    std::vector<uint16_t> words(LINSTRUCTGUI::kGridWords);
    std::memcpy(words.data(), gui->bytes + LINSTRUCTGUI::kGridOffset, words.size() * 2);
    const std::vector<uint16_t> checked = CopyCalibrationGrid(words.data(), words.size());
    if (checked.empty() || IsIdentityGrid(checked)) return 0;
    // The corners and a few colours between them, as the table is filled.
    for (int r : {0, 1, 127, 254, 255})
        for (int g : {0, 128, 255})
            for (int b : {0, 77, 255}) {
                uint8_t rgb[3] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
                MccInterpolateTetra(rgb, checked.data());
            }
    return 0;
}
