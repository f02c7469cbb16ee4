// Media lists of the SureColor SC-S50600, SC-S70600 and SC-R70600, made from the print-mode
// list of the vendor's print-mode library: display names and media IDs (with the layer
// variants and the user's custom media), the quality of every print mode, and the reverse
// lookup from a media ID to its print modes. Each list is a local object of one call.
//
// Media IDs: plain = printModeID / 10; + 100000 a multi-pass layer variant; + 200000 a
// split-head layer variant; custom media = the number after the ';' of the custom text
// + 10100000 (+ 10200000 split head).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "abi/epmc_abi.h"
#include "backend/surecolor/epmc/epmc_ctrl.h"

// The print-mode folder and module description file of a model, under the plug-in folder
// (which ends with a slash), so that neither depends on the process's current folder.
struct SureColorPrintModeFiles {
    std::string printModeFolder;
    std::string moduleIni;
};
SureColorPrintModeFiles SureColorFilesS50(const std::string& pluginFolder);
SureColorPrintModeFiles SureColorFilesS70(const std::string& pluginFolder);
SureColorPrintModeFiles SureColorFilesR70(const std::string& pluginFolder);

// The print-mode library's bundle under the plug-in folder, one slash between the parts.
std::string SureColorEPMCBundlePath(const std::string& pluginFolder);

class CSureColorMediaList {
public:
    // folder: the plug-in folder, under which the library bundle lies.
    CSureColorMediaList(const char* folder, const char* printModeFolder, const char* moduleIni, int modelID);
    // Deletes the instance and releases the library, whether or not Init succeeded.
    ~CSureColorMediaList();
    CSureColorMediaList(const CSureColorMediaList&) = delete;
    CSureColorMediaList& operator=(const CSureColorMediaList&) = delete;

    bool Init();
    bool GetPrintModeInfoList();
    virtual void BuildMediaNameList();
    virtual void GetQuality(int resX, int resY, int passCode, std::string& name, int& index);
    // Appends the pass codes that quality index accepts at that resolution; out is not cleared.
    virtual void QualityIndex2Quality(int resX, int resY, int index, std::vector<int>& passCodes);
    virtual std::string strGetQualityName(int resX, int resY, int passCode);

    // Indexes into m_PrintModes of the print modes of a medium (all its layer variants).
    void BuildQualityList(int mediaID, std::vector<long>& indexes);
    // The number after the ';' (of the whole text without one) + 10000000; -1 when not custom.
    int CreateCustomMediaID(const _EPMC_ST_MODEBASEINFO& mode);
    // Name and media ID of a custom mode; false (both untouched) when the mode is not custom.
    bool CreateCustomMediaID(_EPMC_ST_MODEBASEINFO& mode, std::string& name, int& mediaID);
    bool bCustomMedia(int value) const { return value / 1000000 >= 100; }

    std::multimap<std::string, _EPMC_ST_MODEBASEINFO> m_MediaByName;
    std::vector<int> m_MediaIDs;
    std::vector<_EPMC_ST_PRINTMODEINFO> m_PrintModes;
    std::string m_strFolder;
    std::map<int, std::string> m_MediaTypeNames;
    std::map<int, std::string> m_LayerNames;
    std::multimap<int, _EPMC_ST_MODEBASEINFO> m_ModesByType;
    CEPMCCtrl m_EPMC;
    bool m_bInstance = false;
    // Why Init failed: the library file and folder it was looked for in, or the files its
    // instance refused; empty after a successful Init.
    std::string m_strInitProblem;
    std::string m_strPrintModeFolder;
    std::string m_strModuleIni;
    int m_nModelID = 0;

protected:
    // The custom path of BuildMediaNameList: the name and media ID times 10 of a mode with a
    // custom text.
    void FileCustomMode(_EPMC_ST_MODEBASEINFO& mode, std::string& name);
    // Fills m_MediaIDs from m_MediaByName: the first entry's media ID of every name.
    void CollectMediaIDs();
};

class CSureColorMediaListS50 final : public CSureColorMediaList {
public:
    using CSureColorMediaList::CSureColorMediaList;
    void GetQuality(int resX, int resY, int passCode, std::string& name, int& index) override;
    void QualityIndex2Quality(int resX, int resY, int index, std::vector<int>& passCodes) override;
    std::string strGetQualityName(int resX, int resY, int passCode) override;
};

class CSureColorMediaListR70 final : public CSureColorMediaList {
public:
    using CSureColorMediaList::CSureColorMediaList;
    // Leaves out white modes for the model without white ink (3231); names built-in media by
    // their layer method alone.
    void BuildMediaNameList() override;
    void GetQuality(int resX, int resY, int passCode, std::string& name, int& index) override;
    void QualityIndex2Quality(int resX, int resY, int index, std::vector<int>& passCodes) override;
    std::string strGetQualityName(int resX, int resY, int passCode) override;
};
