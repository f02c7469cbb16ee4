// Shared pieces of the remote-mode tests: a job driver without ticket whose fields a test sets,
// with the recording host callback and a printer object of the root class.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/remote/stylus_pro.h"
#include "job/vodra_prn.h"

namespace remotetest {

using legacytest::Hex;
using legacytest::ToHex;

inline std::string HexOf(const ByteString& bytes) {
    return ToHex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
inline std::string HexOf(const std::vector<uint8_t>& bytes) {
    return ToHex(bytes);
}
// The hex form of the byte description `text` ("1B 40 \"REMOTE1\"").
inline std::string Want(const std::string& text) {
    return ToHex(Hex(text));
}

// A 3800 job at 720 x 720 dpi on an A4 sheet, set field by field.
struct Rig {
    legacytest::Log log;
    std::unique_ptr<CVodraPrn> prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
    legacytest::Recorder rec;
    std::unique_ptr<CSTYLUSPRO> object;

    explicit Rig(int model = 135, int resX = 720, int resY = 720, int colorMode = 4) {
        rec.Attach(*prn);
        prn->modelID = model;
        prn->printerResX = resX;
        prn->printerResY = resY;
        prn->resolutionX = resX;
        prn->resolutionY = resY;
        prn->colorMode = colorMode;
        prn->channelsPerPixel = 4;  // the CMYK raster a ticket gives
        prn->mediaHeight = 2970;
        prn->mediaWidth = 2100;
        prn->mediaSource = 1;
        prn->paperFeedAdjust = 1.0;
        prn->paperFeedAdjustTicket = 1.0;
        prn->printDirection = 1;
        prn->jobName = "job";
        prn->userName = "user";
        object = std::make_unique<CSTYLUSPRO>(prn.get());
    }
    // A fresh object for changed fields (the constructor reads model, resolution, image type).
    CSTYLUSPRO& Renew() {
        object = std::make_unique<CSTYLUSPRO>(prn.get());
        return *object;
    }
};

}  // namespace remotetest
