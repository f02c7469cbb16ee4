// Separation table of the job driver: for every separation to print, the
// channel (dot creator) it is printed with. Repairs the ticket's channel and
// separation lists when they are missing or do not fit.
#include <cctype>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "foundation/ticket_access.h"
#include "job/vodra_prn.h"

namespace {

constexpr const char* kDotCreatorKey = "Process/ColorsforDotcreatorID";
constexpr const char* kSeparationNamesKey = "Process/SeparationNames";

// Process colours of the name search, in channel order.
constexpr const char* kProcessColours[] = {"CYAN", "MAGENTA", "YELLOW", "BLACK"};
constexpr int kBlackChannel = 3;

void UpperCase(std::string& text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// One channel per separation, cycling through the four process channels.
std::vector<int> GeneratedChannels(size_t separations) {
    std::vector<int> channels;
    channels.reserve(separations);
    for (size_t i = 0; i < separations; ++i) channels.push_back(static_cast<int>(i % 4));
    return channels;
}

}  // namespace

void CVodraPrnBase::GetSeparations() {
    int printSeparations = 0;
    if (!ReadJobInt("Process/PrintSeparations", printSeparations)) {
        bPrintSeparations = false;
        return;
    }
    bPrintSeparations = printSeparations != 0;
    if (!bPrintSeparations) return;

    int separationsBlack = 0;
    bSeparationsBlack = ReadJobInt("Workflow/SeparationsBlack", separationsBlack) && separationsBlack != 0;

    const auto* read = static_cast<const MTICKET_READ*>(ticket);
    const auto* modify = static_cast<const MTICKET_MODIFY*>(ticket);
    std::vector<std::string> inputColours, spotColours;
    read->GetVectorParameter(kScopeJob, jobHandle, "Input/Colors", inputColours);
    read->GetVectorParameter(kScopeJob, jobHandle, kSeparationNamesKey, separationNames);
    read->GetVectorParameter(kScopeJob, jobHandle, "Input/SpotColors", spotColours);
    const bool haveChannels = read->GetVectorParameter(kScopeJob, jobHandle, kDotCreatorKey, dotCreatorIDs);

    if (!haveChannels) {
        dotCreatorIDs = GeneratedChannels(separationNames.size());
        // An empty list removes the key.
        modify->SetVectorParameter(kScopeJob, jobHandle, kDotCreatorKey, dotCreatorIDs);
    }

    if (separationNames.empty() || (inputColours.size() < separationNames.size() &&
                                    inputColours.size() == dotCreatorIDs.size() && !inputColours.empty())) {
        separationNames = inputColours;
        modify->SetVectorParameter(kScopeJob, jobHandle, kSeparationNamesKey, separationNames);
    }

    // Every comparison below is on upper-cased names.
    Log(3000, "\tInput->Colors");
    for (std::string& c : inputColours) {
        UpperCase(c);
        Log(3000, "\t\t%s", LogText(c).c_str());
    }
    Log(3000, "\tProcess->PrintSeparations");
    for (std::string& s : separationNames) {
        UpperCase(s);
        Log(3000, "\t\t%s", LogText(s).c_str());
    }
    Log(3000, "\tInput->Spotcolors");
    for (std::string& s : spotColours) {
        UpperCase(s);
        Log(3000, "\t\t%s", LogText(s).c_str());
    }

    if (!dotCreatorIDs.empty()) {
        if (dotCreatorIDs.size() < separationNames.size()) {
            // Too short a channel list is not used; the ticket loses it.
            dotCreatorIDs.clear();
            modify->SetVectorParameter(kScopeJob, jobHandle, kDotCreatorKey, dotCreatorIDs);
            dotCreatorIDs = GeneratedChannels(separationNames.size());
        }
        Log(3000, "Process->PrintSeparations 2.6 mode");
        // The separations must appear among the input colours in their order: a
        // name that does not match where the cursor stands holds the cursor.
        size_t k = 0;
        for (const std::string& colour : inputColours) {
            if (k >= separationNames.size()) break;
            if (colour == separationNames[k]) {
                separationIndex.push_back(dotCreatorIDs[k]);
                Log(3000, "%s->%d", LogText(separationNames[k]).c_str(), dotCreatorIDs[k]);
                ++k;
            }
        }
    } else {
        for (const std::string& colour : inputColours) {
            bool found = false;
            for (int channel = 0; channel < 4; ++channel) {
                if (colour.find(kProcessColours[channel]) != std::string::npos) {
                    separationIndex.push_back(channel);
                    found = true;
                }
            }
            if (!found) separationIndex.push_back(kBlackChannel);
        }
    }

    if (separationIndex.empty()) {
        separationIndex = {0, 1, 2, 3};
        for (size_t i = 4; i < separationNames.size(); ++i) separationIndex.push_back(kBlackChannel);
    }

    Log(3000, "\tSeparation Index");
    for (int channel : separationIndex) Log(3000, "\t\t%d", channel);
}
