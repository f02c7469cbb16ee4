// The SC-S50600 in its direct model (3212): cyan, magenta, yellow, black and white, five planes
// halftoned by the planar halftoner. White is printed not at all, in the same pass as the colour,
// or as a second layer of the same page: the plane printed second is kept in the page's layer
// files while the first layer prints and is replayed after a backfeed at page end. The open-job
// block carries only the job's identification; settings and page set-up go with every page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/surecolor/surecolor_direct.h"

class CTempFile;

// The printer's print-mode resource blocks, sent unchanged. They are printer data that the user
// installs beside the plug-in: <plug-in folder>SC_S50600/<name>.bin.
enum class SC50600PM { Normal, Surface, Reverse };
struct SC50600PMFile {
    const char* name;  // file name without ".bin"
    int bytes;         // its exact size
};
SC50600PMFile SC50600PMFileOf(SC50600PM block);
// Every block begins with these bytes.
inline constexpr unsigned char kSC50600PMHead[6] = {0x02, 0x00, 0x00, 0x00, 0x01, 0x00};

class CSC_S506x0HT : public CSureColor {
public:
    explicit CSC_S506x0HT(CVodraPrn* prn);
    ~CSC_S506x0HT() override;

    int OpenJob() override;
    int CloseJob() override;
    int OpenPage() override;
    int ClosePage() override;
    int InitHalftone() override;
    int Print(const unsigned char* line) override;
    ByteString SetExpandedMicroWeaveMode() override;

    // Layer mode from the white order: 2 for the multi-layer orders 7, 8, 9, else 1.
    void GetWhiteLayerMode();
    void PrinterMechanismSettings(ByteString& out);
    ByteString NextLayer();
    static int PlaybackCallBackHT(void* context, const void* line, unsigned long length);

    // The block the job's white settings call for.
    SC50600PM PMRBlock() const;
    // Reads that block from the plug-in folder into m_PMR: false (logged, in the ticket's error
    // message) when the file is missing, unreadable, of another size or not such a block.
    bool LoadPMR();
    // The file of a block in the plug-in folder (empty without a plug-in folder).
    std::string PMRPath(SC50600PM block) const;

    std::unique_ptr<CTempFile> m_pTempFile;  // the page's layer files (multi-layer pages only)
    bool m_bWhiteOnColor = false;
    bool m_bMirror = false;  // only logged: the halftoner mirrors
    bool m_bWhite = false;
    int m_nLayerMode = -1;  // 1 one-pass white, 2 multi-layer white, -1 no white
    int m_nMultiLayer = 0;
    CSC_S506x0HT* m_pSelf = nullptr;
    std::vector<unsigned char> m_PMR;  // the print-mode resource block of the job
    bool m_bPageFailed = false;        // the page did not open: none of it is sent

private:
    ByteString LayerSetup(bool withLayering);
};
