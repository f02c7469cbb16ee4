// Raster transfer: every plane of every halftoned line goes out as one ESC i command, placed by
// ESC ( v and ESC ( $, in its own SPLTAG_DATA write.
#include <algorithm>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/rle.h"
#include "backend/remote/stylus_pro.h"
#include "job/vodra_prn.h"

void CSTYLUSPRO::SetRelVerPosEx(unsigned long v) {
    outBuf += FrameBytes(9, [&](Escp2Writer& w) { w.BeginParen('v').Le32(static_cast<uint32_t>(v)).End(); });
}

void CSTYLUSPRO::SetAbsHorPosEx(unsigned long h) {
    const unsigned long rounded = (h + 7) / 8 * 8;
    outBuf +=
        FrameBytes(9, [&](Escp2Writer& w) { w.BeginParen('$').Le32(static_cast<uint32_t>(rounded)).End(); });
}

int CSTYLUSPRO::TransferRasterImage(int colour, unsigned char* data, int length) {
    if (bitsPerDot != 1 && bitsPerDot != 2) return 0;
    if (length < 0 || (length > 0 && !data)) return 0;
    const size_t raw = static_cast<size_t>(length);
    // Twice the plane line, made once per job; a line longer than that (or a one-byte line, whose
    // run-length form can exceed it) gets room for the encoder's worst case.
    const size_t needed = std::max<size_t>(2 * static_cast<size_t>(std::max(prn->planeLineBytes, 0)),
                                           EncodeRLEBound(static_cast<unsigned long>(raw)));
    if (rleBuf.size() < needed) rleBuf.resize(needed, 0);

    size_t packed = raw;
    if (raw != 0) packed = EncodeRLE(data, rleBuf.data(), static_cast<unsigned long>(raw));
    const bool compressed = raw != 0 && packed < raw;

    outBuf += FrameBytes(9, [&](Escp2Writer& w) {
        w.Bytes({0x1B, 0x69, static_cast<uint8_t>(colour), static_cast<uint8_t>(compressed ? 1 : 0),
                 static_cast<uint8_t>(bitsPerDot)})
            .Le16(static_cast<uint32_t>(raw))
            .Bytes({0x01, 0x00});
    });
    if (compressed)
        outBuf.append(reinterpret_cast<const char*>(rleBuf.data()), packed);
    else if (raw != 0)
        outBuf.append(reinterpret_cast<const char*>(data), raw);
    outBuf += '\x0D';
    Write(SPLTAG_DATA, outBuf);
    outBuf.clear();
    return 1;
}

int CSTYLUSPRO::Print() {
    return SendLine(true);
}

int CSTYLUSPRO::SendLine(bool positionAtZero) {
    if (firstLine) {
        firstLine = false;
        pageFirstLine = false;
        horStartPos += static_cast<uint32_t>(std::max(prn->imageLeft, 0));
        verAdvance = prn->imageTop;
    } else if (pageFirstLine) {
        // The form feed has brought the head to the next page's top: the image starts at its top
        // offset there as on the first page, not one line below the top.
        pageFirstLine = false;
        verAdvance = prn->imageTop;
    } else {
        verAdvance = 1;
    }
    SetRelVerPosEx(static_cast<unsigned long>(static_cast<uint32_t>(verAdvance)));

    const int planes = prn->planeCount;
    if (planes > kMaxStylusProPlanes || (planes > 0 && (!prn->pPlanes || prn->planeLineBytes < 0))) {
        prn->Log(0, "CSTYLUSPRO::Print: cannot send %d planes of %d bytes", planes, prn->planeLineBytes);
        outBuf.clear();
        return -1;
    }
    for (int i = 0; i < planes; ++i) {
        if (positionAtZero || horStartPos != 0) SetAbsHorPosEx(horStartPos);
        unsigned char* plane =
            prn->pPlanes + static_cast<size_t>(i) * static_cast<size_t>(prn->planeLineBytes);
        if (TransferRasterImage(planeColor[i], plane, prn->planeLineBytes) == 0) {
            outBuf.clear();
            return -1;
        }
    }
    ++lineCount;
    return 0;
}
