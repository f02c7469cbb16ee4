// The exported names of the stand-in library. A variant leaves one out: it is built with
// EPMC_STUB_OMIT_<name without prefix> defined (CMakeLists.txt).
#include "abi/library_abi.h"
#include "epmc_stub.h"

extern "C" EPMC_API epmcstub::Library* EPMCStub_Library() {
    return &epmcstub::Stub();
}

// The family export, of the type its one declaration gives.
extern "C" EPMC_API int DeinitialiseLib(void) {
    return epmcstub::Stub().DeinitialiseLib();
}

EPMC_RESULT EPMC_CreateInstance(EPMC_HANDLE* instance, const char* printModeFolder, const char* moduleIni) {
    return epmcstub::Stub().CreateInstance(instance, printModeFolder, moduleIni);
}
EPMC_RESULT EPMC_DeleteInstance(EPMC_HANDLE* instance) {
    return epmcstub::Stub().DeleteInstance(instance);
}
EPMC_RESULT EPMC_EnumPrintModeIndex(EPMC_HANDLE instance, int32_t kind, int32_t* indices, int32_t* count) {
    return epmcstub::Stub().EnumPrintModeIndex(instance, kind, indices, count);
}
EPMC_RESULT EPMC_GetPrintModeInfo(EPMC_HANDLE instance, int32_t index, _EPMC_ST_PRINTMODEINFO* record,
                                  int32_t reserved) {
    return epmcstub::Stub().GetPrintModeInfo(instance, index, record, reserved);
}

// Never called by the module; they answer an error.
#define EPMC_STUB_UNUSED(name)  \
    EPMC_RESULT EPMC_##name() { \
        return 0x00010005;      \
    }
EPMC_STUB_UNUSED(ImportPrintMode)
EPMC_STUB_UNUSED(ExportPrintMode)
EPMC_STUB_UNUSED(CopyPrintMode)
EPMC_STUB_UNUSED(DeletePrintMode)
EPMC_STUB_UNUSED(UpdatePrintModeInfoValue)
EPMC_STUB_UNUSED(GetPrintModeInfoValue)
EPMC_STUB_UNUSED(GetPrintModeDate)
EPMC_STUB_UNUSED(EnumPrintModeInfoID)
EPMC_STUB_UNUSED(GetMediaParaArrayIndex)
EPMC_STUB_UNUSED(ResetPrintMode)
#ifndef EPMC_STUB_OMIT_GetSDKInfo
EPMC_STUB_UNUSED(GetSDKInfo)
#endif
EPMC_STUB_UNUSED(UpdatePrintModeName)
