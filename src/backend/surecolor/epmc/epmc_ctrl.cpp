#include "backend/surecolor/epmc/epmc_ctrl.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <type_traits>

std::string EPMCCustomText(const _EPMC_ST_MODEBASEINFO& info) {
    const char* text = info.customText;
    const void* end = std::memchr(text, '\0', kEPMCCustomTextBytes);
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text)
                                              : kEPMCCustomTextBytes;
    return std::string(text, length);
}

CEPMCCtrl::CEPMCCtrl() : m_loader(CurrentBundleLoader()) {}

CEPMCCtrl::~CEPMCCtrl() = default;

bool CEPMCCtrl::LoadLibrary(std::string path) {
    const auto cached = m_BundleMap.find(path);
    if (cached != m_BundleMap.end()) {
        m_hBundle = cached->second;
    } else {
        m_hBundle = m_loader.Open(path);
        if (m_hBundle == nullptr) return false;
        m_BundleMap.emplace(path, m_hBundle);
    }
    auto table = std::make_unique<EPMC_FUNCTION_TABLE>();
    std::size_t next = 0;  // names are resolved in table order; the first missing one stops
    auto resolve = [&](auto& slot) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
            m_loader.Symbol(m_hBundle, kEPMCNames[next++]));
        return slot != nullptr;
    };
    EPMC_FUNCTION_TABLE& t = *table;
    const bool complete =
        resolve(t.createInstance) && resolve(t.deleteInstance) && resolve(t.importPrintMode) &&
        resolve(t.exportPrintMode) && resolve(t.copyPrintMode) && resolve(t.deletePrintMode) &&
        resolve(t.getPrintModeInfo) && resolve(t.updatePrintModeInfoValue) &&
        resolve(t.getPrintModeInfoValue) && resolve(t.getPrintModeDate) && resolve(t.enumPrintModeIndex) &&
        resolve(t.enumPrintModeInfoID) && resolve(t.getMediaParaArrayIndex) && resolve(t.resetPrintMode) &&
        resolve(t.getSDKInfo) && resolve(t.updatePrintModeName);
    if (!complete) {
        m_pEPMC.reset();
        return false;  // the bundle stays loaded until FreeLibrary
    }
    m_pEPMC = std::move(table);
    return true;
}

long CEPMCCtrl::CreateInstance(std::string printModeFolder, std::string moduleIni) {
    if (!m_pEPMC) return kEPMCBindingFailure;
    if (m_hEPMC != 0) m_pEPMC->deleteInstance(&m_hEPMC);
    return m_pEPMC->createInstance(&m_hEPMC, printModeFolder.c_str(), moduleIni.c_str());
}

long CEPMCCtrl::DeleteInstance() {
    if (!m_pEPMC) return kEPMCBindingFailure;
    return m_pEPMC->deleteInstance(&m_hEPMC);
}

long CEPMCCtrl::GetPrintModeInfoList(std::vector<_EPMC_ST_PRINTMODEINFO>& out) {
    if (!m_pEPMC) return kEPMCBindingFailure;
    try {
        return ReadList(out);
    } catch (const std::exception&) {
        return kEPMCBindingFailure;
    } catch (...) {
        return kEPMCOtherException;
    }
}

long CEPMCCtrl::ReadList(std::vector<_EPMC_ST_PRINTMODEINFO>& out) {
    int32_t count = 0;
    const EPMC_RESULT sized = m_pEPMC->enumPrintModeIndex(m_hEPMC, kEPMCEnumKind, nullptr, &count);
    if (sized != kEPMCSizeAnswered) return sized;
    if (count < 0) return kEPMCBindingFailure;
    // Never a null buffer, which would be a second size query, even for no print modes.
    std::vector<int32_t> indices(static_cast<std::size_t>(std::max(count, 1)));
    const int32_t allocated = count;
    const EPMC_RESULT filled = m_pEPMC->enumPrintModeIndex(m_hEPMC, kEPMCEnumKind, indices.data(), &count);
    if (filled != 0) return filled;
    // The library may answer another count than it sized: read no index past the buffer.
    const int32_t valid = std::clamp(count, 0, allocated);
    out.clear();
    for (int32_t i = 0; i < valid; ++i) {
        _EPMC_ST_PRINTMODEINFO record;
        std::memset(&record, 0, sizeof record);
        const EPMC_RESULT read =
            m_pEPMC->getPrintModeInfo(m_hEPMC, indices[static_cast<std::size_t>(i)], &record, 0);
        if (read != 0) return read;
        out.push_back(record);
    }
    return 0;
}

bool CEPMCCtrl::FreeLibrary() {
    if (m_hEPMC != 0 && m_pEPMC) m_pEPMC->deleteInstance(&m_hEPMC);
    m_hEPMC = 0;  // an instance cannot outlive its library
    m_pEPMC.reset();
    if (m_hBundle == nullptr) return false;
    const bool released = m_loader.Close(m_hBundle);
    // Released: neither the handle nor the map may hand it out again.
    for (auto it = m_BundleMap.begin(); it != m_BundleMap.end();) {
        if (it->second == m_hBundle)
            it = m_BundleMap.erase(it);
        else
            ++it;
    }
    m_hBundle = nullptr;
    return released;
}
