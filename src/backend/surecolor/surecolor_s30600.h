// The SC-S30600 in its direct model (3209): four planes (cyan, magenta, yellow, black) halftoned
// by the planar halftoner. The whole printer set-up travels in the open-job block; a page is the
// page-start marker, its lines (four data blocks each) and a form feed.
#pragma once

#include "backend/surecolor/surecolor_direct.h"

class CVodraPrn;

// Entry functions of the job driver's model dispatch and the hooks they install.
int OpenJobSureColor(CVodraPrn* prn);
int OpenPageSureColor(CVodraPrn* prn);
int PrintSureColor(CVodraPrn* prn);
int ClosePageSureColor(CVodraPrn* prn);
int CloseJobSureColor(CVodraPrn* prn);

// The back-end object of the job driver (null when none is installed).
CSureColor* SureColorOf(CVodraPrn* prn);

class CSC_S306x0HT : public CSureColor {
public:
    using CSureColor::CSureColor;
    int OpenJob() override;
    int CloseJob() override;
    int OpenPage() override;
    int ClosePage() override;
    int InitHalftone() override;
    int Print(const unsigned char* line) override;

    // The open-job block, as OpenJob sends it.
    ByteString OpenJobBlock();
};
