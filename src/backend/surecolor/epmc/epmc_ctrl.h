// Binding to the printer vendor's print-mode library. One object loads the bundle, creates
// one library instance for a model's print-mode folder and reads its whole print-mode list;
// its owner deletes the instance and releases the library before destroying it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "abi/epmc_abi.h"
#include "backend/surecolor/bundle_loader.h"

inline constexpr long kEPMCBindingFailure = 65537;  // no entry table, memory, a standard exception
inline constexpr long kEPMCOtherException = 2147483646;

struct EPMC_FUNCTION_TABLE {
    PFN_EPMC_CreateInstance createInstance;
    PFN_EPMC_DeleteInstance deleteInstance;
    PFN_EPMC_Unused importPrintMode;
    PFN_EPMC_Unused exportPrintMode;
    PFN_EPMC_Unused copyPrintMode;
    PFN_EPMC_Unused deletePrintMode;
    PFN_EPMC_GetPrintModeInfo getPrintModeInfo;
    PFN_EPMC_Unused updatePrintModeInfoValue;
    PFN_EPMC_Unused getPrintModeInfoValue;
    PFN_EPMC_Unused getPrintModeDate;
    PFN_EPMC_EnumPrintModeIndex enumPrintModeIndex;
    PFN_EPMC_Unused enumPrintModeInfoID;
    PFN_EPMC_Unused getMediaParaArrayIndex;
    PFN_EPMC_Unused resetPrintMode;
    PFN_EPMC_Unused getSDKInfo;
    PFN_EPMC_Unused updatePrintModeName;
};

// The custom-media text of a record, read within its field even when the library left it
// without a terminator.
std::string EPMCCustomText(const _EPMC_ST_MODEBASEINFO& info);

class CEPMCCtrl {
public:
    CEPMCCtrl();
    ~CEPMCCtrl();
    CEPMCCtrl(const CEPMCCtrl&) = delete;
    CEPMCCtrl& operator=(const CEPMCCtrl&) = delete;

    // True when the bundle at path is loaded and all sixteen entry points are found.
    bool LoadLibrary(std::string path);
    // Deletes an earlier instance first. 0 on success.
    long CreateInstance(std::string printModeFolder, std::string moduleIni);
    long DeleteInstance();
    // Replaces out with every print mode of the instance, in the library's index order; on a
    // library failure out keeps the records read so far.
    long GetPrintModeInfoList(std::vector<_EPMC_ST_PRINTMODEINFO>& out);
    // Deletes the instance, frees the entry table and releases the library; the object is
    // then empty again and a later LoadLibrary loads the bundle anew.
    bool FreeLibrary();

    bool IsResolved() const { return m_pEPMC != nullptr; }
    EPMC_HANDLE Instance() const { return m_hEPMC; }
    void* Bundle() const { return m_hBundle; }

private:
    long ReadList(std::vector<_EPMC_ST_PRINTMODEINFO>& out);

    void* m_hBundle = nullptr;
    std::map<std::string, void*> m_BundleMap;
    std::unique_ptr<EPMC_FUNCTION_TABLE> m_pEPMC;
    EPMC_HANDLE m_hEPMC = 0;
    BundleLoader& m_loader;
};
