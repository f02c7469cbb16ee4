/*
 * Classifies how a print stream opens and checks its whole tag sequence against that opening.
 * TagRulesOf takes the rules from the blocks, by way of JobBlockOrderOf, and CheckTagOrder then
 * walks the tags with one cursor under those rules. An empty result means the order holds;
 * otherwise the text names the first block out of place. Apart from this, a scan of raw bytes
 * looks for known marker texts.
 */
#include <cstdio>
#include <string_view>

#include "prndecode/prndecode.h"

namespace prndecode {
namespace {

std::string TagName(uint32_t tag) {
    switch (tag) {
        case kTagData:
            return "DATA";
        case kTagCancel:
            return "CANCEL";
        case kTagOpenJob:
            return "OPEN_JOB";
        case kTagCloseJob:
            return "CLOSE_JOB";
        case kTagOpenPage:
            return "OPEN_PAGE";
        case kTagClosePage:
            return "CLOSE_PAGE";
        case kTagPageLink:
            return "PAGE_LINK";
        case kTagEof:
            return "EOF";
        default: {
            char text[24];
            std::snprintf(text, sizeof text, "0x%08X", tag);
            return text;
        }
    }
}

}  // namespace

JobBlockOrder JobBlockOrderOf(const std::vector<uint32_t>& tags) {
    if (tags.size() < 2 || tags[0] != kTagOpenJob) return JobBlockOrder::kLegacy;
    if (tags[1] == kTagCloseJob) return JobBlockOrder::kCloseJobThenCancel;
    // The openings overlap, so the longer one is tested first: OPEN_JOB, CANCEL, CLOSE_JOB gives
    // kCancelThenCloseJob, while OPEN_JOB, CANCEL, PAGE_LINK falls through to kOpenThenCancel.
    if (tags[1] == kTagCancel && tags.size() >= 3 && tags[2] == kTagCloseJob)
        return JobBlockOrder::kCancelThenCloseJob;
    if (tags[1] == kTagCancel) return JobBlockOrder::kOpenThenCancel;
    return JobBlockOrder::kLegacy;
}

TagRules TagRulesOf(const std::vector<Block>& blocks) {
    std::vector<uint32_t> tags;
    for (const Block& b : blocks) tags.push_back(b.tag);
    TagRules rules;
    // JobBlockOrderOf gives kCloseJobThenCancel only for two tags or more, so blocks[1] exists
    // below; blocks[2] needs its own size test.
    rules.order = JobBlockOrderOf(tags);
    // The contone classes hand over the 34-byte close-job sequence and then their cancel
    // sequence of 35 bytes (the 3800 classes) or 57 (the 2880, R3000, 4880 and 7880/9880 ones).
    if (rules.order == JobBlockOrder::kCloseJobThenCancel && blocks[1].bytes.size() == 34 &&
        blocks.size() > 2 && blocks[2].tag == kTagCancel &&
        (blocks[2].bytes.size() == 35 || blocks[2].bytes.size() == 57))
        rules.pluginCloseJobAtEnd = true;
    return rules;
}

const char* StandInLibraryOf(const uint8_t* data, size_t size) {
    static const struct {
        std::string_view marker;
        const char* library;
    } kMarkers[] = {
        {"@CSTUB ", "the stand-in contone driver plug-in (its call reports)"},
        {"[EPHR_", "the stand-in HTM2 library (its call markers and band bytes)"},
    };
    // Null data becomes an empty view whatever the size says, so no marker is found and the result
    // is null.
    const std::string_view bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    for (const auto& m : kMarkers)
        if (bytes.find(m.marker) != std::string_view::npos) return m.library;
    return nullptr;
}

std::string CheckTagOrder(const std::vector<uint32_t>& tags, const TagRules& rules) {
    size_t i = 0;
    auto at = [&](uint32_t tag) { return i < tags.size() && tags[i] == tag; };
    auto found = [&]() { return i < tags.size() ? TagName(tags[i]) : std::string("the end"); };
    // Moves the cursor only on a match, so a failure reports the block still under it, counted
    // from zero: a kLegacy stream that starts with PAGE_LINK, with no cancel required, gives
    // "block 0: PAGE_LINK where OPEN_JOB belongs".
    auto expect = [&](uint32_t tag, const std::string& where) -> std::string {
        if (at(tag)) {
            ++i;
            return "";
        }
        return "block " + std::to_string(i) + where + ": " + found() + " where " + TagName(tag) + " belongs";
    };

    std::string e;
    switch (rules.order) {
        case JobBlockOrder::kLegacy:
            // A leading CANCEL is optional here unless the rules require it; when present it must
            // be consumed before OPEN_JOB.
            if (rules.requireCancel || at(kTagCancel)) {
                if (!(e = expect(kTagCancel, "")).empty()) return e;
            }
            if (!(e = expect(kTagOpenJob, "")).empty()) return e;
            break;
        case JobBlockOrder::kOpenThenCancel:
            if (!(e = expect(kTagOpenJob, "")).empty() || !(e = expect(kTagCancel, "")).empty()) return e;
            break;
        case JobBlockOrder::kCancelThenCloseJob:
            if (!(e = expect(kTagOpenJob, "")).empty() || !(e = expect(kTagCancel, "")).empty() ||
                !(e = expect(kTagCloseJob, "")).empty())
                return e;
            break;
        case JobBlockOrder::kCloseJobThenCancel:
            if (!(e = expect(kTagOpenJob, "")).empty() || !(e = expect(kTagCloseJob, "")).empty() ||
                !(e = expect(kTagCancel, "")).empty())
                return e;
            break;
    }
    int page = 0;
    while (at(kTagPageLink)) {
        ++i;
        ++page;
        const std::string where = " (page " + std::to_string(page) + ")";
        if (!(e = expect(kTagOpenPage, where)).empty()) return e;
        while (at(kTagData)) ++i;
        if (at(kTagClosePage)) {
            ++i;
            while (rules.allowRepeatedClosePage) {
                // Data counts as part of another round only if CLOSE_PAGE follows it. For
                // CLOSE_PAGE, DATA, EOF the cursor goes back to DATA, which the checks after the
                // page loop then report.
                const size_t mark = i;
                while (at(kTagData)) ++i;
                if (!at(kTagClosePage)) {
                    i = mark;
                    break;
                }
                ++i;
            }
        } else if (!rules.allowMissingClosePage) {
            return "block " + std::to_string(i) + where + ": " + found() + " where CLOSE_PAGE belongs";
        }
    }
    // The other two orders have already taken their CLOSE_JOB in the opening; a second is expected
    // only with pluginCloseJobAtEnd.
    const bool closeJobLast =
        rules.order == JobBlockOrder::kLegacy || rules.order == JobBlockOrder::kOpenThenCancel;
    if (closeJobLast && !(e = expect(kTagCloseJob, "")).empty()) return e;
    if (rules.pluginCloseJobAtEnd && rules.order == JobBlockOrder::kCloseJobThenCancel &&
        !(e = expect(kTagCloseJob, "")).empty())
        return e;
    if (!(e = expect(kTagEof, "")).empty()) return e;
    if (i != tags.size()) return "block " + std::to_string(i) + ": " + found() + " after EOF";
    return "";
}

}  // namespace prndecode
