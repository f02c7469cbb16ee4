// Borderless pages of the 4000/4800 and 7600/9600 families: the roll-saving byte of the remote
// packet's "SN" 09 command, 01 when roll media is to be saved, else 03; 00 without borderless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/escp2_legacy/pro4000.h"
#include "backend/escp2_legacy/pro7600.h"
#include "lfp_header_rig.h"

TEST(RollSavingPins, SnNineByBorderlessAndRollSaving) {
    struct Case {
        PrnHook open;
        int model;
        int borderless, saveRoll;
        const char* sn09;  // parameters of the remote "SN" with function 09
    } cases[] = {
        {&OpenPagePro4000, 131, 1, 1, "00 09 01"}, {&OpenPagePro4000, 131, 1, 0, "00 09 03"},
        {&OpenPagePro4000, 161, 0, 1, "00 09 00"}, {&OpenPagePro7696, 157, 1, 1, "00 09 01"},
        {&OpenPagePro7696, 158, 1, 0, "00 09 03"}, {&OpenPagePro7696, 157, 0, 1, "00 09 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " borderless " + std::to_string(c.borderless) + " save " +
                     std::to_string(c.saveRoll));
        lfptest::Rig rig;
        CVodraPrn& p = *rig.prn;
        p.modelID = c.model;
        p.mediaSource = 9;
        p.mediaTypeID = 12;
        p.inkType = 49;
        p.jobName = "j";
        p.userName = "u";
        p.bBorderless = c.borderless;
        p.bSaveRollMedia = c.saveRoll;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(c.open));
        std::vector<std::string> sn09;
        for (const std::string& sn : lfptest::Params(r, "remote SN"))
            if (sn.rfind(lfptest::H("00 09"), 0) == 0) sn09.push_back(sn);
        EXPECT_EQ(sn09, std::vector<std::string>{lfptest::H(c.sn09)});
    }
}
