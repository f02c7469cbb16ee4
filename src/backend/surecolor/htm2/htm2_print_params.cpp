// The print parameters and job information of the HTM2 back-end.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "backend/surecolor/htm2/htm2.h"
#include "backend/surecolor/htm2/htm2_media.h"
#include "foundation/logger.h"
#include "job/vodra_prn.h"

namespace {

const char* const kHeaterNames[] = {"Pre heater", "Platen heater", "After heater"};
constexpr EPHR_PARAM_ID kHeaterParams[] = {711, 712, 713};
constexpr int kHeaterMin[] = {30, 30, 30};
constexpr int kHeaterMax[] = {50, 50, 55};

const char* Name(const std::vector<const char*>& names, unsigned v) {
    return v < names.size() ? names[v] : names[0];
}

}  // namespace

EPHR_RESULT CHTM2::SetInt(EPHR_PARAM_ID id, int32_t value) {
    return m_pLibrary->SetValue(id, &value, 1);
}

void CHTM2::SetText(EPHR_PARAM_ID id, const std::string& text, std::size_t field, const char* errorFormat) {
    std::vector<char> buffer(field, '\0');
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), field - 1));
    const EPHR_RESULT r = m_pLibrary->SetValue(id, buffer.data(), static_cast<int32_t>(field));
    if (r != 0) m_pPrn->Log(0, errorFormat, r, strErrorID2String(r).c_str());
}

int CHTM2::GetMinHeater(eSCHEATER heater) {
    return heater >= 0 && heater <= 2 ? kHeaterMin[heater] : 0;
}

int CHTM2::GetMaxHeater(eSCHEATER heater) {
    return heater >= 0 && heater <= 2 ? kHeaterMax[heater] : 0;
}

void CHTM2::SetPrintParam() {
    SetPassParams();
    const int b = m_pPrn->blower >= 0 && m_pPrn->blower <= 2 ? m_pPrn->blower : 0;
    SetInt(714, b);
    m_pPrn->Log(3000, "Blower = %s", Name({"Printer default", "OFF", "ON"}, static_cast<unsigned>(b)));
    SetMediaHandlingParams();
}

void CHTM2::SetPassParams() {
    SetPrintDirection();
    // The count is 0 to 7: a negative dot size is no multi-strike, not the most of it.
    const int dotSize = m_pPrn->dotSize;
    if (dotSize < 0) m_pPrn->Log(1000, "Dot size %d is out of range; no multi-strike is used", dotSize);
    SetMultiStrike(static_cast<unsigned long>(std::max(dotSize, 0)));
    SetFeedAfterPrint();
}

void CHTM2::SetMediaHandlingParams() {
    SetCarriageMovement();
    SetHeater(kPreHeater);
    SetHeater(kPlatenHeater);
    SetHeater(kAfterHeater);
    SetVacuumIntensity();
    SetDryTime();
    SetFeedAjust();
}

void CHTM2::SetPrintDirection() {
    const int d = std::clamp(m_pPrn->printDirection, 0, 1);
    // The ticket's 0 is the library's bidirectional 1, and the other way round.
    SetInt(306, d == 0 ? 1 : 0);
    m_pPrn->Log(3000, "Print direction = %s", d == 0 ? "Bidi" : "Uni");
}

void CHTM2::SetMultiStrike(unsigned long count) {
    if (count == 0) {
        m_pPrn->Log(3000, "Multi-Strike OFF");
        return;
    }
    const int32_t n = count < 8 ? static_cast<int32_t>(count) : 7;
    SetInt(419, n);
    m_pPrn->Log(3000, "Multi-Strike = %d", n);
}

void CHTM2::SetFeedAfterPrint() {
    const unsigned v = static_cast<unsigned>(m_pPrn->feedAfterPrint) <= 3
                           ? static_cast<unsigned>(m_pPrn->feedAfterPrint)
                           : 0;
    if (v != 0) SetInt(716, static_cast<int32_t>(v));
    m_pPrn->Log(3000, "Feed after print = %s",
                Name({"Use printer settings", "Off", "On ( not return media )", "On ( return media )"}, v));
}

void CHTM2::SetCarriageMovement() {
    const unsigned v = static_cast<unsigned>(m_pPrn->carriageMovement) <= 2
                           ? static_cast<unsigned>(m_pPrn->carriageMovement)
                           : 0;
    if (v != 0) SetInt(715, static_cast<int32_t>(v));
    m_pPrn->Log(3000, "Carriage movement = %s", Name({"Printer default", "Data width", "Printer width"}, v));
}

void CHTM2::SetMediaJamDetection() {
    const unsigned v = static_cast<unsigned>(m_pPrn->mediaJamDetection) <= 5
                           ? static_cast<unsigned>(m_pPrn->mediaJamDetection)
                           : 0;
    if (v != 0) SetInt(720, static_cast<int32_t>(v));
    m_pPrn->Log(3000, "Media jam detection = %s",
                Name({"Use printer settings", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}, v));
}

void CHTM2::SetTensionCheck() {
    const unsigned v = static_cast<unsigned>(m_pPrn->rollPaperTensionCheck) <= 3
                           ? static_cast<unsigned>(m_pPrn->rollPaperTensionCheck)
                           : 0;
    if (v != 0) SetInt(718, static_cast<int32_t>(v));
    m_pPrn->Log(3000, "Tension check = %s",
                Name({"Use printer settings", "On (Standard)", "Off", "On (Each page)"}, v));
}

void CHTM2::SetFeedSpeed() {
    const unsigned v = static_cast<unsigned>(m_pPrn->paperFeedSpeed) <= 2
                           ? static_cast<unsigned>(m_pPrn->paperFeedSpeed)
                           : 0;
    if (v != 0) SetInt(717, static_cast<int32_t>(v));
    m_pPrn->Log(3000, "Feed speed = %s", Name({"Use printer settings", "Standard", "Low"}, v));
}

void CHTM2::SetBottomMargin() {
    const unsigned v = static_cast<unsigned>(m_pPrn->mediaBottomMargin) <= 11
                           ? static_cast<unsigned>(m_pPrn->mediaBottomMargin)
                           : 0;
    if (v != 0) SetInt(719, static_cast<int32_t>(v));
    m_pPrn->Log(3000, "Bottom margin = %s",
                Name({"default", "  5mm", " 50mm", "100mm", "150mm", "200mm", "250mm", "300mm", "350mm",
                      "400mm", "450mm", "500mm"},
                     v));
}

void CHTM2::SetTopMargin() {
    const unsigned v = static_cast<unsigned>(m_pPrn->mediaTopMargin) <= 255
                           ? static_cast<unsigned>(m_pPrn->mediaTopMargin)
                           : 0;
    if (v != 0) SetInt(707, static_cast<int32_t>(v));
    m_pPrn->Log(3000, "Top margin = %d", static_cast<int>(v));
}

void CHTM2::SetRollTension() {
    const unsigned v = static_cast<unsigned>(m_pPrn->rollPaperTension) <= 168
                           ? static_cast<unsigned>(m_pPrn->rollPaperTension)
                           : 0;
    if (v != 0) SetInt(710, static_cast<int32_t>(v));
    m_pPrn->Log(3000, "Tension = %d", static_cast<int>(v) - 128);
}

void CHTM2::SetSaveMedia() {
    const int v = m_pPrn->saveMedia == 1 ? 1 : 0;
    SetInt(411, v);
    m_pPrn->Log(3000, "Save media = %s", v ? "On" : "Off");
}

void CHTM2::SetVacuumIntensity() {
    int v = m_pPrn->vacuumPower;
    if (v == 0) return;
    v = std::clamp(v, 0, 85);
    SetInt(706, v);
    m_pPrn->Log(3000, "Vacuum Intensity = %d %%", 2 * v - 2);
}

void CHTM2::SetDryTime() {
    // The library takes seconds in 32 bits: minutes past that, or below none, are held to the
    // range.
    constexpr int kMaxMinutes = INT32_MAX / 60;
    const int asked = m_pPrn->dryTime;
    const int m = std::clamp(asked, 0, kMaxMinutes);
    if (m != asked)
        m_pPrn->Log(1000, "Dry time of %d minutes is out of range; %d minutes are used", asked, m);
    if (m == 0) return;
    SetInt(701, 60 * m);
    m_pPrn->Log(3000, "Dry time = %d minutes", m);
}

void CHTM2::SetFeedAjust() {
    const double f = m_pPrn->paperFeedAdjustTicket;
    if (f == 1.0) {
        SetInt(708, 0);
        m_pPrn->Log(3000, "Feed adjust = default");
        return;
    }
    const double p = f * 100.0 - 100.0;
    const double raw = (1.01 - p) / 0.01 + 0.5;
    int32_t code = 0;
    if (!(raw > 0.0))
        code = 1;
    else if (raw >= 255.0)
        code = 254;
    else
        code = std::max(1, static_cast<int32_t>(raw));
    SetInt(705, code);
    m_pPrn->Log(3000, "Feed adjust = %4.2f %%", code * 0.01 - 1.01);
}

bool CHTM2::SetUseWhite(long on) {
    m_pPrn->Log(0, "CHTM2::SetUseWhite: %s", on ? "on" : "off");
    return SetInt(422, static_cast<int32_t>(on)) == 0;
}

void CHTM2::SetHeater(eSCHEATER h) {
    if (h < 0 || h > 2) return;
    const std::vector<double>& list = m_pPrn->heaterCelsius;
    const double v = static_cast<std::size_t>(h) < list.size() ? list[static_cast<std::size_t>(h)] : -1.0;
    const EPHR_PARAM_ID id = kHeaterParams[h];
    if (v == -1.0) {
        SetInt(id, 1);
        m_pPrn->Log(3000, "%s = use printer default", kHeaterNames[h]);
        return;
    }
    if (v == 0.0) {
        SetInt(id, 0);
        m_pPrn->Log(3000, "%s = off", kHeaterNames[h]);
        return;
    }
    double c = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 4294967295.0);
    uint32_t t = static_cast<uint32_t>(c);
    const int lo = GetMinHeater(h);
    const int hi = GetMaxHeater(h);
    if (t < static_cast<uint32_t>(lo)) t = static_cast<uint32_t>(lo);
    if (t > static_cast<uint32_t>(hi)) t = static_cast<uint32_t>(hi);
    const EPHR_RESULT r = SetInt(id, static_cast<int32_t>(t));
    if (r != 0)
        m_pPrn->Log(0, "Set_Heater return error %d (%s)", r, strErrorID2String(r).c_str());
    else
        m_pPrn->Log(3000,
                    "%s = %d \xB0"
                    "C",
                    kHeaterNames[h], static_cast<int>(t));
}

bool CHTM2::GetPrintModeID() {
    CHTM2Media media(m_pPrn->pluginFolder, m_pLibrary.get(), m_pPrn->modelID);
    // The job's folder gets the print-mode table; the job's log hears of "Media.ini".
    media.SetDiagnostics(m_pPrn->tempFolder, m_pPrn->logger);
    const int type = m_pPrn->mediaTypeID;
    const bool outdoor = type < -9999 || type > 9999;
    return media.GetPrintModeID(type, m_pPrn->printQuality, false, false, outdoor) != -1;
}

bool CHTM2::SetPrintModeID() {
    auto media = std::make_unique<CHTM2Media>(m_pPrn->pluginFolder, m_pLibrary.get(), m_pPrn->modelID);
    media->SetDiagnostics(m_pPrn->tempFolder, m_pPrn->logger);
    const int type = m_pPrn->mediaTypeID;
    const bool outdoor = type < -9999 || type > 9999;
    const int id = media->GetPrintModeID(type, m_pPrn->printQuality, false, false, outdoor);
    media.reset();
    if (id == -1) return false;
    // Kept so that every page sends the mode chosen here.
    m_nPrintModeID = id;
    return SetInt(102, id) == 0;
}

void CHTM2::SetEPMCPath(std::string pluginFolder) {
    const int model = m_pPrn->modelID;
    std::string path = pluginFolder + (model == 3213   ? "HTM2\\EPMCS50600"
                                       : model == 3217 ? "HTM2\\EPMCS70600"
                                                       : "HTM2\\EPMC");
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() + 1 > kHTM2EPMCPathField) {
        // A cut path would name another folder.
        m_pPrn->Log(0, "CHTM2::SetEPMCPath: path too long (%zu bytes): %s", path.size(),
                    LogText(path).c_str());
        return;
    }
    char buffer[kHTM2EPMCPathField] = {};
    std::memcpy(buffer, path.data(), path.size());
    m_pLibrary->SetValue(418, buffer, static_cast<int32_t>(path.size() + 1));
}

void CHTM2::Set_J_DOC_NAME() {
    SetText(500, m_pPrn->jobName, 126, "Set_J_DOC_NAME return error %d (%s)");
}

void CHTM2::Set_J_OWNER_NAME() {
    SetText(501, m_pPrn->userName, 62, "Set_J_OWNER_NAME return error %d (%s)");
}

void CHTM2::Set_J_VENDER_INFO() {
    SetText(502, "Qor Tervo " + m_pPrn->driverVersion, 40, "Set_J_VENDER_INFO return error %d (%s)");
}

void CHTM2::Set_J_OS_INFO() {
    SetText(503, m_pPrn->osVersion, 10, "EPIDSTR_J_OS_INFO return error %d (%s)");
}

void CHTM2::Set_J_HOST_NAME() {
    SetText(505, m_pPrn->platformName, 32, "Set_J_HOST_NAME return error %d (%s)");
}

void CHTM2::AnalyzeMediaName(bool& white, bool& metallic, bool& multiPass) {
    const std::string& name = m_pPrn->mediaTypeName;
    white = name.find("White") != std::string::npos;
    metallic = name.find("Metallic") != std::string::npos;
    multiPass = name.find("Multi pass") != std::string::npos;
}
