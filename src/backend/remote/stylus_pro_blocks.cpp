// The cancel block that the host holds from job open on, and the close-job block.
#include "abi/plugin_abi.h"
#include "backend/remote/stylus_pro.h"
#include "job/vodra_prn.h"

ByteString CSTYLUSPRO::JobStartCommands() {
    return UniversalExitData() + ExitPacketMode() + Initialize() + Initialize() + StartRemoteMode() +
           StartJob(prn->jobName) + SetUserName(prn->userName) + SetJobHostName(prn->platformName) +
           SetDriverInformation(prn->driverVersion) + SetOSInformation(prn->osVersion);
}

ByteString CSTYLUSPRO::RasterSetupCommands() {
    // One command at a time: the page format is worked out before the page size that reads it.
    ByteString b = TerminateRemoteMode();
    b += SetGraphicMode();
    b += SetUnits();
    b += SetPrintDirection(prn->printDirection);
    b += SetPageLength();
    b += SetPageFormat();
    b += SetPageSize();
    b += SetColorMode();
    b += SetExpandedMicroWeaveMode();
    b += DotControl();
    b += SetRasterResolution();
    return b;
}

ByteString CSTYLUSPRO::CancelBlock() {
    // Ends the job with JE before LD.
    return UniversalExitData() + Initialize() + StartRemoteMode() + SetBlankSkipMode() +
           TerminateRemoteMode() + ByteString(1, '\x0C') + StartRemoteMode() + SetUsageInkCount(2) +
           EndJob() + LoadDefaultValue() + TerminateRemoteMode();
}

ByteString CSTYLUSPRO::CloseJobBlock() {
    // Loads the defaults before it ends the job.
    return Initialize() + StartRemoteMode() + SetUsageInkCount(2) + LoadDefaultValue() + EndJob() +
           TerminateRemoteMode();
}

void CSTYLUSPRO::WriteCancelCode() {
    Write(SPLTAG_CANCEL, CancelBlock());
    prn->Log(3000, "WritePrnData: SPLTAG_CANCEL");
}

int CSTYLUSPRO::CloseJob() {
    Write(SPLTAG_CLOSE_JOB, CloseJobBlock());
    return 0;
}
