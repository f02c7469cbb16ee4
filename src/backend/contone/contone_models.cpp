/*
 * Fills the plug-in's print structure, page structure, job data and media options for each printer
 * class, and picks the class for a model number. Most InitPrtStruc methods put their class's
 * constants into a ModelPrtValues and pass it to InitModelPrtStruc, which calls the class's
 * margin, paper size and print area steps in a fixed order and keeps values in members that
 * OpenPage reads later. The OpenPage methods choose colour type and halftone and leave the opening
 * itself to OpenModelPage. The close and cancel blocks are byte strings built from remote commands
 * and sent to the spool under their own tags.
 */
#include "backend/contone/contone_models.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backend/remote/stylus_pro.h"

namespace {

bool Roll(const OPENJOBSTRUCT* ojs) {
    return ojs->mediaSource == 9;
}
bool NoMargin(const OPENJOBSTRUCT* ojs) {
    return ojs->noMargin != 0;
}

// The third value is the borderless extension, not a right margin; callers pass all three by
// position.
void Margins(tagPRTSTRUCT3_11& prt, int32_t left, int32_t top, int32_t extension) {
    prt.leftMargin = left;
    prt.topMargin = top;
    prt.borderlessExtension = extension;
}

// Takes the print area first and the image area second, width before height. The two differ where
// a class lets the plug-in print beyond the image.
void Areas(tagPRTSTRUCT3_11& prt, int32_t printW, int32_t printH, int32_t imageW, int32_t imageH) {
    prt.printAreaWidth = printW;
    prt.printAreaHeight = printH;
    prt.imageAreaWidth = imageW;
    prt.imageAreaHeight = imageH;
}

// The blank margin of the families' cut sheets: 42 at 360 dpi, else 84.
int32_t SheetMargin(int32_t resolution) {
    // Does not grow past 84: 1440 also gives 84, whereas Extension below goes on with the
    // resolution.
    return resolution == 360 ? 42 : 84;
}

// Turns the job's media source into the plug-in's paper source code, with a second code where
// borderless printing has its own. A source without a case gets 259, the same code as source 1
// borderless.
int32_t PaperSource2880(const OPENJOBSTRUCT* ojs) {
    const bool nm = NoMargin(ojs);
    switch (ojs->mediaSource) {
        case 1:
            return nm ? 259 : 7;
        case 9:
            return nm ? 257 : 256;
        case 19:
            return 279;
        case 20:
            return nm ? 274 : 273;
        default:
            return 259;
    }
}

// Not interchangeable with PaperSource2880: 279 belongs to source 32 here and to source 19 there,
// and source 20 has no case here, so it gets 259.
int32_t PaperSourceR3000(const OPENJOBSTRUCT* ojs) {
    const bool nm = NoMargin(ojs);
    switch (ojs->mediaSource) {
        case 1:
            return nm ? 259 : 7;
        case 9:
            return nm ? 257 : 256;
        case 19:
            return nm ? 285 : 284;
        case 32:
            return 279;
        default:
            return 259;
    }
}

// Borderless printing makes no difference to these codes.
int32_t PaperSource48xx(const OPENJOBSTRUCT* ojs) {
    switch (ojs->mediaSource) {
        case 9:
            return 530;
        case 13:
            return 4;
        default:
            return 7;
    }
}

// Also answers for CPro11880 on every source but the roll.
int32_t PaperSource7880(const OPENJOBSTRUCT* ojs) {
    switch (ojs->mediaSource) {
        case 9:
            return 530;
        case 19:
            return 4;
        case 20:
            return 271;
        default:
            return 7;
    }
}

// The roll (source 9) has no case here and is answered like a sheet from source 1.
int32_t PaperSource3800(const OPENJOBSTRUCT* ojs) {
    switch (ojs->mediaSource) {
        case 19:
            return 4;
        case 20:
            return NoMargin(ojs) ? 274 : 273;
        default:
            return NoMargin(ojs) ? 259 : 7;
    }
}

// The photo printers' flag word by roll and borderless; source20or19 is the model's second
// sheet source that, borderless, also gets 0x10000.
uint32_t PhotoFlags(uint32_t flags, const OPENJOBSTRUCT* ojs, int secondSource) {
    const bool nm = NoMargin(ojs);
    // On the roll a borderless job adds to the word it was given, 0x80000010 becoming 0x80000C11,
    // while a job with margins replaces the whole word.
    if (Roll(ojs)) flags = nm ? flags + 0xC01 : 0x80000811u;
    // The roll is source 9 and the callers pass 20 or 19 as second source, so this addition and
    // the roll's do not meet. A borderless sheet from source 1 turns 0x80000010 into 0x80010010.
    if (nm && (ojs->mediaSource == 1 || ojs->mediaSource == secondSource)) flags += 0x10000;
    return flags;
}

int32_t PaperSource11880(const OPENJOBSTRUCT* ojs) {
    // Only the roll has a borderless code of its own here; the roll case inside PaperSource7880 is
    // not reached by this route.
    if (ojs->mediaSource == 9) return NoMargin(ojs) ? 531 : 530;
    return PaperSource7880(ojs);
}

int32_t PaperSource79xx(const OPENJOBSTRUCT* ojs) {
    const bool nm = NoMargin(ojs);
    switch (ojs->mediaSource) {
        case 1:
        case 2:
            return nm ? 258 : 7;
        case 9:
            return nm ? 531 : 530;
        case 13:
            return nm ? 264 : 4;
        default:
            return 530;
    }
}

// Sources 1 and 2, which PaperSource79xx lists, have no case here and get 530, the code of the
// roll with margins.
int32_t PaperSourceX700(const OPENJOBSTRUCT* ojs) {
    const bool nm = NoMargin(ojs);
    switch (ojs->mediaSource) {
        case 9:
            return nm ? 531 : 530;
        case 13:
            return nm ? 264 : 4;
        default:
            return 530;
    }
}

// These two are defined further down, in a reopened unnamed namespace and after the CProx700
// methods that call them, so those calls need the declarations here.
void X700PaperSize(tagPRTSTRUCT3_11& prt, const OPENJOBSTRUCT* ojs);
tagMEDIAOPT* X700MediaOpt(std::unique_ptr<tagMEDIAOPT>& owner, const OPENJOBSTRUCT* ojs);

// The x900 and x700 extension: 42 per 360 dpi of the x resolution.
int32_t Extension(const tagPRTSTRUCT3_11& prt) {
    // The division comes first and is a whole-number one: 720 gives 84, 1440 gives 168, and a
    // resolution below 360 gives 0.
    return prt.xResolution / 360 * 42;
}

// Replaces the block the owner held, so a pointer returned earlier is dead after this call. The
// new pointer is only borrowed from the owner. Every byte starts at zero, which lets callers set
// just the fields they need and build Flags up with OR.
tagMEDIAOPT* NewMediaOpt(std::unique_ptr<tagMEDIAOPT>& owner) {
    owner = std::make_unique<tagMEDIAOPT>();
    std::memset(owner.get(), 0, sizeof(tagMEDIAOPT));
    return owner.get();
}

}  // namespace

// ---- shared steps (members of the wrapper)

void CECHO::InitModelPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs, const ModelPrtValues& values) {
    m_mediaTypeId = ojs->mediaTypeId;
    // The media table answers any quality with its default rows.
    m_quality = ojs->quality;
    // The top bit is dropped only from the ID used for media table lookups; prt.mediaTypeId below
    // still gets the job's full value.
    if (values.clearMediaTopBit) m_mediaTypeId &= 0x7FFFFFFF;
    prt.version = values.version;
    prt.inputColor = values.inputColor;
    prt.familyCode = values.familyCode;
    prt.familyCode2 = values.familyCode;
    // The order of these four calls matters. The margin and paper size steps read the resolutions
    // in prt, and the print area step reads the paper size as well. SetMargin runs before the
    // paper size is known, so an override of it must not use paperWidth or paperHeight.
    SetResolution(prt, ojs);
    SetMargin(prt, ojs);
    SetPaperSize(prt, ojs);
    SetPrintArea(prt, ojs);
    prt.mediaTypeId = ojs->mediaTypeId;
    // Without a media table both fields keep what the caller's structure held, and the bits below
    // are added to that.
    if (m_media) {
        prt.bitsPerColor = m_media->GetBitsPerColor(m_modelId, m_mediaTypeId, m_quality);
        prt.microWeave = static_cast<uint32_t>(m_media->uiMicroWeave(m_modelId, m_mediaTypeId, m_quality));
    }
    prt.microWeave |= values.microWeaveBits;
    m_printDirection = ojs->printDirection;
    // Print direction 0 is passed on as bit 4 of the micro weave word, on top of the table's value
    // and the class's bits.
    if (m_printDirection == 0) prt.microWeave |= 4;
    // This assigns the whole word. A class that adds flags of its own, as PhotoFlags and the chart
    // mode bit do, has to do so after this method returns.
    prt.flags = NoMargin(ojs) ? values.flagsNoMarginSet : values.flagsNoMarginClear;
    if (values.trimWhenNoMargin)
        InitTrimInfo(prt, !NoMargin(ojs));
    else
        prt.trimInfo = nullptr;
    if (values.baseCut)
        InitCutCommand(prt, ojs);
    else
        prt.cutCommand = nullptr;
    prt.paperSource = values.paperSource;
    prt.paperSizeId = CnvSizeID(ojs->paperSizeId);
    prt.allOnes = 0xFFFF;
    // Kept for the page: OpenModelPage turns the top position into blank lines.
    m_leftPosition = ojs->imageLeft;
    m_topPosition = ojs->imageTop;
}

// Opens a page for all classes here; -42 means no job is open. The structure comes by value, so
// setting its version leaves the caller's copy alone. With stopOnError a failing InitPage returns
// at once with the open-page tag still current; without it the tag moves on to data and the error
// is still returned, but m_pageOpen is not set and no blank line is printed.
int CECHO::OpenModelPage(tagHTSTRUCT3 page, bool clearClosePageSent, bool stopOnError) {
    if (!m_jobOpen) return -42;
    m_linesInBand = 0;
    m_bandTop = 0;
    // Set before InitPage and changed to the data tag only at the end, so the blank lines are
    // printed under the open-page tag too.
    m_spool->currentTag = SPLTAG_OPEN_PAGE;
    if (clearClosePageSent) m_spool->closePageSent = false;
    page.version = 3;
    const int32_t r = m_loader->InitPage(m_jobHandle, &page);
    if (r != 0 && stopOnError) return r;
    if (r == 0) {
        // Has to be set before the blank lines: CContoneX900Form::Print drops every line while no
        // page is open.
        m_pageOpen = true;
        m_scratch = tagOSDEP3{};
        // Blank lines above the image, thinned and counted by the vertical reduction as image
        // lines are (the top position is in lines of the job's resolution).
        if (m_topPosition > 0) {
            // One zeroed line serves every pass. The vector is const, so Print must not write
            // through the pointer it gets. A top position of zero or less prints nothing.
            const std::vector<unsigned char> blank(InputLineBytes(), 0);
            for (int32_t i = 0; i < m_topPosition; ++i) Print(const_cast<unsigned char*>(blank.data()));
        }
    }
    m_spool->currentTag = SPLTAG_DATA;
    return r;
}

// ---- fixed blocks

ByteString ContoneCloseBlockA() {
    // The same sequence as block B with the ink count command added before the defaults are
    // loaded.
    return CSTYLUSPRO::Initialize() + CSTYLUSPRO::StartRemoteMode() + CSTYLUSPRO::SetUsageInkCount(2) +
           CSTYLUSPRO::LoadDefaultValue() + CSTYLUSPRO::EndJob() + CSTYLUSPRO::TerminateRemoteMode();
}

ByteString ContoneCancelBlockA() {
    // The same sequence as ContoneCloseBlockB. The cancel block sends a first remote section
    // without EndJob and then this one, so the job's end appears once, at the very end.
    const ByteString closeB = CSTYLUSPRO::Initialize() + CSTYLUSPRO::StartRemoteMode() +
                              CSTYLUSPRO::LoadDefaultValue() + CSTYLUSPRO::EndJob() +
                              CSTYLUSPRO::TerminateRemoteMode();
    return CSTYLUSPRO::Initialize() + CSTYLUSPRO::StartRemoteMode() + CSTYLUSPRO::SetUsageInkCount(2) +
           CSTYLUSPRO::LoadDefaultValue() + CSTYLUSPRO::TerminateRemoteMode() + closeB;
}

ByteString ContoneCloseBlockB() {
    return CSTYLUSPRO::Initialize() + CSTYLUSPRO::StartRemoteMode() + CSTYLUSPRO::LoadDefaultValue() +
           CSTYLUSPRO::EndJob() + CSTYLUSPRO::TerminateRemoteMode();
}

ByteString ContoneCloseBlockC() {
    // Block B without EndJob; the x900 form closes its chart mode jobs with it.
    return CSTYLUSPRO::Initialize() + CSTYLUSPRO::StartRemoteMode() + CSTYLUSPRO::LoadDefaultValue() +
           CSTYLUSPRO::TerminateRemoteMode();
}

ByteString ContoneCancelBlock11880() {
    // The first remote section ends with the full exit before the form feed, as every other
    // section does; a shortened exit would leave the printer in remote mode.
    return CSTYLUSPRO::Initialize() + CSTYLUSPRO::StartRemoteMode() + CSTYLUSPRO::SetBlankSkipMode() +
           CSTYLUSPRO::TerminateRemoteMode() + ByteString(1, '\x0C') + CSTYLUSPRO::StartRemoteMode() +
           CSTYLUSPRO::SetUsageInkCount(2) + CSTYLUSPRO::EndJob() + CSTYLUSPRO::LoadDefaultValue() +
           CSTYLUSPRO::TerminateRemoteMode();
}

// ---- CPh2880RGB and CPhR3000RGB

int CPh2880RGB::OpenPage() {
    tagHTSTRUCT3 page{};
    page.colorType = m_outputColorMode == 39 ? 0 : m_outputColorMode == 41 ? 6 : 4;
    page.halftoneMode = 3;
    page.halftoneVersion = 220;
    // The first flag leaves closePageSent untouched, the second makes a failing InitPage end the
    // opening at once.
    return OpenModelPage(page, false, true);
}

void CPh2880RGB::WriteExitCode() {
    m_spool->Send(SPLTAG_CANCEL, ContoneCancelBlockA());
}

void CPh2880RGB::WriteCloseJob() {
    m_spool->Send(SPLTAG_CLOSE_JOB, ContoneCloseBlockA());
}

void CPh2880RGB::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    // Only 720 gives 84 here: 1440 gives 42, unlike SheetMargin, where only 360 gives 42.
    const int32_t t = prt.xResolution == 720 ? 84 : 42;
    Margins(prt, 0, t, NoMargin(ojs) ? 49 : 0);
}

void CPh2880RGB::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t px = prt.paperWidth, py = prt.paperHeight;
    const int32_t l = ojs->marginLeft, r = ojs->marginRight, t = ojs->marginTop, b = ojs->marginBottom;
    if (NoMargin(ojs)) {
        // Borderless, the print area keeps the full paper height while the image area loses the
        // top and bottom margins.
        Areas(prt, px - l - r, py, px - l - r, py - t - b);
    } else {
        // The image height subtracts the left and right margins, as the printer's driver does.
        Areas(prt, px - (l + r), py - (prt.xResolution == 720 ? 650 : 325), px - (l + r), py - (l + r));
    }
}

void CPh2880RGB::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.inputColor = 7;
    values.flagsNoMarginClear = values.flagsNoMarginSet = 0x80000010u;
    values.paperSource = PaperSource2880(ojs);
    InitModelPrtStruc(prt, ojs, values);
    // Must follow the shared step, which assigns the flags word afresh. 20 is this model's second
    // sheet source.
    prt.flags = PhotoFlags(prt.flags, ojs, 20);
    if (NoMargin(ojs)) {
        // The trim record is set up first and its image height replaced after it, so the value
        // here is the one that stays. It builds on the print area height from SetPrintArea: 5000
        // becomes 5226 at 720 and 5113 otherwise.
        InitTrimInfo(prt, false);
        m_trimInfo.imageAreaHeight = prt.printAreaHeight + (prt.xResolution == 720 ? 226 : 113);
    }
}

void CPh2880RGB::InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    // Cleared before the base class fills it; the other way round the base's values would be lost.
    jobData = tagJOBDATA_5{};
    CECHO::InitOpenJobStruct(jobData, ojs);
}

tagMEDIAOPT* CPh2880RGB::InitMediaOpt(OPENJOBSTRUCT*) {
    return nullptr;
}

void CPhR3000RGB::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.inputColor = 7;
    values.flagsNoMarginClear = values.flagsNoMarginSet = 0x80000010u;
    values.paperSource = PaperSourceR3000(ojs);
    InitModelPrtStruc(prt, ojs, values);
    // Differs from CPh2880RGB in its second sheet source: a borderless job from source 19 gets
    // 0x80010010 here.
    prt.flags = PhotoFlags(prt.flags, ojs, 19);
    if (NoMargin(ojs)) {
        InitTrimInfo(prt, false);
        m_trimInfo.imageAreaHeight = prt.printAreaHeight + (prt.xResolution == 720 ? 226 : 113);
    }
}

tagMEDIAOPT* CPhR3000RGB::InitMediaOpt(OPENJOBSTRUCT* ojs) {
    // No colour density means no option block at all, and the caller gets null. Otherwise the
    // block stays owned by m_mediaOption, and Flags names the one field that is filled.
    if (ojs->colorDensity == 0) return nullptr;
    tagMEDIAOPT* opt = NewMediaOpt(m_mediaOption);
    opt->Version = 2;
    opt->Flags = kMediaOptColorDensity;
    opt->ColorDensity = ojs->colorDensity;
    return opt;
}

// ---- CPro48xx44xx and CPro78809880

int CPro48xx44xx::OpenPage() {
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    page.halftoneMode = 1;
    page.halftoneVersion = 180;
    return OpenModelPage(page, false, true);
}

void CPro48xx44xx::WriteExitCode() {
    m_spool->Send(SPLTAG_CANCEL, ContoneCancelBlockA());
}

void CPro48xx44xx::WriteCloseJob() {
    m_spool->Send(SPLTAG_CLOSE_JOB, ContoneCloseBlockA());
}

void CPro48xx44xx::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t l = ojs->marginLeft, r = ojs->marginRight;
    // Borderless, the extension is half the left margin: with its sign turned on the roll, where
    // -84 gives 42, and with its sign kept on sheets, where 84 gives 42.
    if (NoMargin(ojs))
        Roll(ojs) ? Margins(prt, 0, 0, -(l / 2)) : Margins(prt, 0, r, l / 2);
    else
        Roll(ojs) ? Margins(prt, 0, 0, 0) : Margins(prt, 0, r, 0);
}

void CPro48xx44xx::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t px = prt.paperWidth, py = prt.paperHeight;
    const int32_t l = ojs->marginLeft, r = ojs->marginRight, t = ojs->marginTop, b = ojs->marginBottom;
    if (NoMargin(ojs)) {
        if (Roll(ojs)) {
            Areas(prt, px - l - r, py, px - l - r, py - t - b);
        } else {
            // A borderless sheet is wider than the paper by SheetMargin of the vertical
            // resolution: 6000 becomes 6084 at 720.
            const int32_t w = px + SheetMargin(prt.yResolution);
            Areas(prt, w, py - t - b, w, py - t - b);
        }
    } else if (Roll(ojs)) {
        // On the roll with margins both areas are the image itself; paper size and margins play no
        // part.
        Areas(prt, ojs->imageWidth, ojs->imageHeight, ojs->imageWidth, ojs->imageHeight);
    } else {
        // 17 mm in lines, rounded to the nearest: 241 at 360 and 482 at 720. Only the print area
        // height loses it; the image area height loses the job's top and bottom margins.
        const auto cut = static_cast<int32_t>(std::trunc(prt.yResolution * 17 / 25.4 + 0.5));
        Areas(prt, px - l - r, py - cut, px - l - r, py - t - b);
    }
}

void CPro48xx44xx::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.inputColor = m_modelId == 184 ? 7 : 4;
    // Model 168 stands apart twice: here by its family code and in InitOpenJobStruct by option 11
    // whatever the ink type.
    values.familyCode = m_modelId == 168 ? 1 : 9;
    values.flagsNoMarginClear = 0x80000800u;
    values.flagsNoMarginSet = 0x80000C10u;
    values.baseCut = true;
    values.paperSource = PaperSource48xx(ojs);
    InitModelPrtStruc(prt, ojs, values);
}

void CPro48xx44xx::InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    CECHO::InitOpenJobStruct(jobData, ojs);
    jobData.version = 3;
    m_option = (m_modelId == 168 || ojs->inkType == 59) ? 11 : 1;
    // Points at a member, not a local, so the option outlives this call; it is valid only as long
    // as this wrapper is.
    jobData.options = &m_option;
    jobData.optionCount = 1;
}

tagMEDIAOPT* CPro48xx44xx::InitMediaOpt(OPENJOBSTRUCT* ojs) {
    // A dry time of zero asks for no option block, so the caller gets null.
    if (ojs->dryTime == 0) return nullptr;
    tagMEDIAOPT* opt = NewMediaOpt(m_mediaOption);
    opt->Version = 2;
    opt->Flags = kMediaOptDryTime;
    opt->DryTime = static_cast<uint16_t>(ojs->dryTime);
    return opt;
}

void CPro78809880::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t r = SheetMargin(prt.xResolution);
    // The roll keeps the extension even with margins, while a sheet gets it only borderless.
    if (NoMargin(ojs))
        Margins(prt, 0, 0, r);
    else
        Margins(prt, 0, ojs->marginBottom, Roll(ojs) ? r : 0);
}

void CPro78809880::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t px = prt.paperWidth, py = prt.paperHeight;
    const int32_t l = ojs->marginLeft, r = ojs->marginRight, t = ojs->marginTop, b = ojs->marginBottom;
    if (NoMargin(ojs)) {
        // On the borderless roll the print width loses twice the left margin and the image width
        // the left plus the right, so the two are equal only when the side margins are.
        if (Roll(ojs))
            Areas(prt, px - 2 * l, py, px - l - r, py);
        else
            Areas(prt, px - 2 * l, py - b - t, px - 2 * l, py - b - t);
    } else {
        // The width is rounded up to a multiple of 8: an image of 1000 with margins of 42 and 42
        // makes 1084, which becomes 1088.
        const int32_t w = (ojs->imageWidth + l + r + 7) / 8 * 8;
        const int32_t h = ojs->imageHeight + t + b;
        Areas(prt, w, h, w, h);
    }
}

void CPro78809880::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.inputColor = (m_modelId == 185 || m_modelId == 186) ? 7 : 4;
    values.familyCode = (m_modelId == 169 || m_modelId == 170) ? 1 : 9;
    values.flagsNoMarginClear = 0x80000800u;
    values.flagsNoMarginSet = 0x80000C00u;
    values.trimWhenNoMargin = true;
    values.baseCut = true;
    values.paperSource = PaperSource7880(ojs);
    InitModelPrtStruc(prt, ojs, values);
}

void CPro78809880::InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    CECHO::InitOpenJobStruct(jobData, ojs);
    jobData.version = 3;
    m_option = (m_modelId == 169 || m_modelId == 170 || ojs->inkType == 59) ? 11 : 1;
    jobData.options = &m_option;
    jobData.optionCount = 1;
}

// ---- CPro11880

int CPro11880::OpenPage() {
    // Tested here as well as in OpenModelPage, because the page link below would otherwise go out
    // for a job that is not open.
    if (!m_jobOpen) return -42;
    // The first page is opened by the plug-in's ESC p; later pages open here, their opening
    // carrying what the plug-in gave for it.
    if (m_spool->pageCount > 0) m_spool->Send(SPLTAG_PAGE_LINK, nullptr, 0);
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    page.halftoneMode = m_media->GetHalftoneMode(m_modelId, m_mediaTypeId, m_quality, m_printDirection);
    page.halftoneVersion = 220;
    const int r = OpenModelPage(page, true, false);
    // Runs even when InitPage failed, as OpenModelPage was told not to stop on errors. A later
    // page's link is thus still followed by its open-page output unless that was already sent.
    FlushOpenPage();
    return r;
}

void CPro11880::FlushOpenPage() {
    // The first page's opening leaves with the job set-up at the plug-in's ESC p.
    ContoneSpoolState& s = *m_spool;
    if (s.pageCount == 0 || s.openPageSent) return;
    s.Send(SPLTAG_OPEN_PAGE, s.openPage);
    // Emptied once sent, so that this page's opening is not repeated with the next page's.
    s.openPage.clear();
    s.openPageSent = true;
}

void CPro11880::FlushCloseJob() {
    // With no close-job bytes stored there is nothing to send, and the base class is not called.
    if (!m_spool->closeJob.empty()) CECHO::FlushCloseJob();
}

void CPro11880::WriteExitCode() {
    m_spool->Send(SPLTAG_CANCEL, ContoneCancelBlock11880());
}

void CPro11880::WriteCloseJob() {
    m_spool->Send(SPLTAG_CLOSE_JOB, ContoneCloseBlockA());
}

void CPro11880::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t r = SheetMargin(prt.xResolution);
    // The reverse of CPro78809880 for jobs with margins: here the sheet gets the extension and the
    // roll gets none.
    if (NoMargin(ojs))
        Margins(prt, 0, 0, r);
    else if (Roll(ojs))
        Margins(prt, 0, 0, 0);
    else
        Margins(prt, 0, ojs->marginBottom, r);
}

void CPro11880::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t px = prt.paperWidth, py = prt.paperHeight;
    const int32_t l = ojs->marginLeft, r = ojs->marginRight;
    if (NoMargin(ojs)) {
        Areas(prt, px - 2 * l, py, px - l - r, py);
    } else {
        // Twice SheetMargin and taken off both sides alike: at 720 a width of 6000 becomes 5832.
        // The job's own margins are not used in this branch.
        const int32_t m = prt.yResolution == 360 ? 84 : 168;
        Areas(prt, px - m, py - m, px - m, py - m);
    }
}

void CPro11880::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.version = 10;
    values.inputColor = m_modelId == 189 ? 7 : 4;
    // Joined by OR to the micro weave word from the media table, not put in its place.
    values.microWeaveBits = 0x800;
    values.flagsNoMarginClear = 0x80000810u;
    values.flagsNoMarginSet = 0x80010010u;
    values.trimWhenNoMargin = true;
    values.baseCut = true;
    values.paperSource = PaperSource11880(ojs);
    InitModelPrtStruc(prt, ojs, values);
}

void CPro11880::InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    CECHO::InitOpenJobStruct(jobData, ojs);
    jobData.version = 3;
}

tagMEDIAOPT* CPro11880::InitMediaOpt(OPENJOBSTRUCT* ojs) {
    if (ojs->dryTime == 0) return nullptr;
    tagMEDIAOPT* opt = NewMediaOpt(m_mediaOption);
    opt->Version = 2;
    opt->Flags = kMediaOptDryTime;
    opt->DryTime = static_cast<uint16_t>(ojs->dryTime);
    return opt;
}

// ---- the x900 form

int CContoneX900Form::Print(unsigned char* line) {
    // A line that arrives while no page is open is dropped and answered with 0, not with an error.
    if (!m_pageOpen) return 0;
    // Under page-split routing the first page's opening leaves with the plug-in's ESC p.
    return PrintLine(line, !m_spool->pageSplit || m_spool->pageCount > 0);
}

void CContoneX900Form::FlushOpenJob() {
    // Under page-split routing nothing leaves from here; otherwise openJobSent keeps the job's
    // opening from being sent twice.
    if (m_spool->pageSplit || m_spool->openJobSent) return;
    CECHO::FlushOpenJob();
}

void CContoneX900Form::FlushOpenPage() {
    ContoneSpoolState& s = *m_spool;
    // Makes repeated calls harmless: one page gets one page link and one opening. The link goes
    // first, then the stored opening if there is one, the nine-byte text (its closing zero
    // included) in chart mode, or an empty opening.
    if (s.openPageSent) return;
    s.Send(SPLTAG_PAGE_LINK, nullptr, 0);
    static const char kOpenPage[9] = {'O', 'P', 'E', 'N', 'P', 'A', 'G', 'E', '\0'};
    if (!s.openPage.empty()) {
        s.Send(SPLTAG_OPEN_PAGE, s.openPage);
        // Only page-split routing empties the stored opening; otherwise it stays in place after
        // being sent.
        if (s.pageSplit) s.openPage.clear();
    } else if (m_chartMode) {
        s.Send(SPLTAG_OPEN_PAGE, kOpenPage, sizeof kOpenPage);
    } else {
        s.Send(SPLTAG_OPEN_PAGE, nullptr, 0);
    }
    s.openPageSent = true;
    // A new page is open now, so its closing has yet to be sent.
    s.closePageSent = false;
}

void CContoneX900Form::FlushCloseJob() {
    if (!m_spool->closeJob.empty()) CECHO::FlushCloseJob();
}

void CContoneX900Form::WriteExitCode() {
    m_spool->Send(SPLTAG_CANCEL, ContoneCancelBlockA());
}

void CContoneX900Form::WriteCloseJob() {
    // Chart mode jobs are closed without EndJob, which is all that separates block C from block B.
    m_spool->Send(SPLTAG_CLOSE_JOB, m_chartMode ? ContoneCloseBlockC() : ContoneCloseBlockB());
}

void CContoneX900Form::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t px = prt.paperWidth, py = prt.paperHeight;
    const int32_t l = ojs->marginLeft, r = ojs->marginRight, t = ojs->marginTop, b = ojs->marginBottom;
    if (NoMargin(ojs)) {
        Areas(prt, px - 2 * l, py, px - l - r, py);
        return;
    }
    // Whole-number division first: 84 at 360, 168 at 720, 336 at 1440.
    const int32_t d = prt.yResolution / 360 * 84;
    // 14 mm in lines, cut off instead of rounded: 198 at 360 and 396 at 720.
    const auto c = static_cast<int32_t>(std::trunc(prt.yResolution * 14 / 25.4));
    const int32_t w = px - d;
    switch (ojs->mediaSource) {
        // For this source the two areas differ in height: the print area loses the 14 mm strip,
        // the image area the job's bottom margin.
        case 2:
            Areas(prt, w, py - t - c, w, py - b - t);
            break;
        case 1:
        case 13:
            Areas(prt, w, py - t - c, w, py - t - c);
            break;
        case 9:
            Areas(prt, w, py - d, w, py - d);
            break;
        default:
            // Other sources have no height of their own here.
            prt.printAreaWidth = prt.imageAreaWidth = w;
            break;
    }
}

void CContoneX900Form::InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    CECHO::InitOpenJobStruct(jobData, ojs);
    jobData.version = 3;
    // Either the wrapper's own chart mode or the job's drops the names. This has to follow the
    // base call, so that nothing sets them again.
    if (m_chartMode || ojs->chartMode != 0) {
        jobData.userName = nullptr;
        jobData.userNameLength = 0;
        jobData.jobName = nullptr;
        jobData.jobNameLength = 0;
    }
}

// ---- CPro79xx99xx

int CPro79xx99xx::OpenPage() {
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    // Colour type 6 is withheld only when both printer resolutions are 1440; 1440 by 720 still
    // gets it. Both come from InitPrtStruc, which therefore has to run before a page is opened.
    if ((m_modelId == 187 || m_modelId == 188 || m_modelId == 3208) && m_outputColorMode == 41 &&
        !(m_printerXResolution == 1440 && m_printerYResolution == 1440))
        page.colorType = 6;
    page.halftoneMode = 3;
    page.halftoneVersion = 220;
    return OpenModelPage(page, true, false);
}

void CPro79xx99xx::SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    // Paper sizes are in tenths of a millimetre, 254 to the inch, and the width is rounded to the
    // nearest: 2100 at 720 gives 5953.
    prt.paperWidth = static_cast<int32_t>(std::trunc(ojs->paperWidth / 254.0 * prt.xResolution + 0.5));
    const int s = ojs->mediaSource;
    // Borderless, the page is as long as the image. Sheets from sources 1, 2 and 13 use the
    // paper's height rounded up, 2970 at 720 giving 8419. Other sources add the margins to the
    // image, and a negative margin still adds length: -50 and 50 around 1000 lines make 1100.
    if (NoMargin(ojs))
        prt.paperHeight = ojs->imageHeight;
    else if (s == 1 || s == 2 || s == 13)
        prt.paperHeight = static_cast<int32_t>(std::ceil(ojs->paperHeight / 254.0 * prt.yResolution));
    else
        prt.paperHeight = std::abs(ojs->marginTop) + std::abs(ojs->marginBottom) + ojs->imageHeight;
}

void CPro79xx99xx::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t v = Extension(prt);
    if (NoMargin(ojs))
        Margins(prt, 0, 0, v);
    else if (Roll(ojs))
        Margins(prt, 0, ojs->marginBottom, v);
    else
        Margins(prt, 0, ojs->marginTop, 0);
}

void CPro79xx99xx::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int m = m_modelId;
    ModelPrtValues values;
    values.inputColor = (m == 187 || m == 188 || m == 3202 || m == 3205 || m == 3208) ? 7 : 4;
    values.familyCode = 16;
    // Both job resolutions have to be below 1440: a job of 1440 by 720 does not get this bit.
    if (ojs->xResolution < 1440 && ojs->yResolution < 1440 && m != 3206 && m != 3208)
        values.microWeaveBits = 0x800;
    values.flagsNoMarginClear = 0x80000810u;
    values.flagsNoMarginSet = 0x80000410u;
    values.trimWhenNoMargin = true;
    values.baseCut = true;
    values.paperSource = PaperSource79xx(ojs);
    InitModelPrtStruc(prt, ojs, values);
    // Kept for OpenPage, and read after the shared step has filled the structure.
    m_printerXResolution = prt.printerXResolution;
    m_printerYResolution = prt.printerYResolution;
    // Added after the shared step, which would overwrite it.
    if (ojs->chartMode != 0) prt.flags |= 0x800000;
}

tagMEDIAOPT* CPro79xx99xx::InitMediaOpt(OPENJOBSTRUCT* ojs) {
    // Unlike the other classes, this one returns an option block for every job, with vacuum power
    // flagged even when it is zero.
    tagMEDIAOPT* opt = NewMediaOpt(m_mediaOption);
    opt->Version = 3;
    opt->DryTime = static_cast<uint16_t>(ojs->dryTime);
    opt->VacuumPower = static_cast<uint16_t>(ojs->vacuumPower);
    // Dry time is copied above in any case but flagged only for a positive value outside chart
    // mode, so the field can be filled without its flag.
    opt->Flags = (ojs->chartMode == 0 && ojs->dryTime > 0) ? kMediaOptVacuumPower | kMediaOptDryTime
                                                           : kMediaOptVacuumPower;
    if (ojs->colorDensity != 0) {
        opt->Flags |= kMediaOptColorDensity;
        opt->ColorDensity = ojs->colorDensity;
    }
    return opt;
}

// ---- CProx700

int CProx700::OpenPage() {
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    // Only models 196 and 197 look at the output colour mode: 40 gives 12, 41 gives 6, anything
    // else 4. The remaining models stay at 4.
    if (m_modelId == 196 || m_modelId == 197)
        page.colorType = m_outputColorMode == 40 ? 12 : m_outputColorMode == 41 ? 6 : 4;
    page.halftoneMode = 3;
    page.halftoneVersion = 220;
    return OpenModelPage(page, true, false);
}

void CProx700::SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    X700PaperSize(prt, ojs);
}

namespace {

void X700PaperSize(tagPRTSTRUCT3_11& prt, const OPENJOBSTRUCT* ojs) {
    // Cut off, not rounded: 2100 at 720 gives 5952, where CPro79xx99xx gets 5953.
    prt.paperWidth = static_cast<int32_t>(std::trunc(ojs->paperWidth / 254.0 * prt.xResolution));
    // A sheet keeps the paper's own height even when borderless; only on the roll does the length
    // follow the image.
    if (!Roll(ojs))
        prt.paperHeight = static_cast<int32_t>(std::trunc(ojs->paperHeight / 254.0 * prt.yResolution));
    else if (NoMargin(ojs))
        prt.paperHeight = ojs->imageHeight;
    else
        prt.paperHeight = std::abs(ojs->marginTop) + std::abs(ojs->marginBottom) + ojs->imageHeight;
}

}  // namespace

void CProx700::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t v = Extension(prt);
    // A sheet's top margin is the fixed value from Extension, where CPro79xx99xx takes the job's
    // own top margin.
    if (NoMargin(ojs))
        Margins(prt, 0, 0, v);
    else if (Roll(ojs))
        Margins(prt, 0, ojs->marginBottom, v);
    else
        Margins(prt, 0, v, 0);
}

void CProx700::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.inputColor = (m_modelId == 196 || m_modelId == 197) ? 7 : 4;
    values.familyCode = 1;
    values.flagsNoMarginClear = 0x80000810u;
    values.flagsNoMarginSet = 0x80000410u;
    values.trimWhenNoMargin = true;
    values.baseCut = true;
    values.paperSource = PaperSourceX700(ojs);
    InitModelPrtStruc(prt, ojs, values);
    if (ojs->chartMode != 0) prt.flags |= 0x800000;
}

tagMEDIAOPT* CProx700::InitMediaOpt(OPENJOBSTRUCT* ojs) {
    return X700MediaOpt(m_mediaOption, ojs);
}

namespace {

tagMEDIAOPT* X700MediaOpt(std::unique_ptr<tagMEDIAOPT>& owner, const OPENJOBSTRUCT* ojs) {
    // Chart mode gives null even when a dry time or a colour density is set; otherwise one of the
    // two is enough to get a block.
    if (ojs->chartMode != 0 || (ojs->dryTime == 0 && ojs->colorDensity == 0)) return nullptr;
    tagMEDIAOPT* opt = NewMediaOpt(owner);
    opt->Version = 3;
    if (ojs->dryTime != 0) {
        opt->DryTime = static_cast<uint16_t>(ojs->dryTime);
        opt->Flags = kMediaOptDryTime;
    }
    if (ojs->colorDensity != 0) {
        // Joined by OR, so a dry time flag set just above survives; without one the word is still
        // zero from NewMediaOpt.
        opt->Flags |= kMediaOptColorDensity;
        opt->ColorDensity = ojs->colorDensity;
    }
    return opt;
}

}  // namespace

// ---- CTSeries

int CTSeries::OpenPage() {
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    if (m_rgb) page.colorType = m_outputColorMode == 40 ? 12 : m_outputColorMode == 41 ? 6 : 4;
    page.halftoneMode = 16;
    page.halftoneVersion = 220;
    return OpenModelPage(page, true, false);
}

void CTSeries::SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    X700PaperSize(prt, ojs);
}

void CTSeries::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t v = Extension(prt);
    // The top margin depends only on roll or sheet, the extension only on borderless, so all four
    // combinations differ in nothing else.
    Margins(prt, 0, Roll(ojs) ? 0 : v, NoMargin(ojs) ? v : 0);
}

void CTSeries::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t px = prt.paperWidth, py = prt.paperHeight;
    const int32_t l = ojs->marginLeft, r = ojs->marginRight, t = ojs->marginTop;
    if (NoMargin(ojs)) {
        Areas(prt, px - 2 * l, py, px - l - r, py);
        return;
    }
    const int32_t d = prt.yResolution / 360 * 84;
    const int32_t w = px - d;
    switch (ojs->mediaSource) {
        case 1:
        case 13: {
            // Both areas lose the job's top margin and a 14 mm strip: at 720, a height of 8418
            // with a top margin of 100 leaves 8418 - 100 - 396 = 7922.
            const int32_t h = py - t - static_cast<int32_t>(std::trunc(prt.yResolution * 14 / 25.4));
            Areas(prt, w, h, w, h);
            break;
        }
        case 9:
            Areas(prt, w, py - d, w, py - d);
            break;
        default:
            // Other sources have no height of their own here.
            prt.printAreaWidth = prt.imageAreaWidth = w;
            break;
    }
}

void CTSeries::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.inputColor = m_rgb ? 7 : 4;
    values.familyCode = 1;
    values.flagsNoMarginClear = 0x80000000u;
    values.flagsNoMarginSet = 0x80000410u;
    values.trimWhenNoMargin = true;
    values.baseCut = true;
    const bool nm = NoMargin(ojs);
    // Source 1 has its own print area in SetPrintArea but no case here, so it gets 530 like any
    // unlisted source. Source 19 gives 279 whether borderless or not.
    switch (ojs->mediaSource) {
        case 13:
            values.paperSource = nm ? 264 : 4;
            break;
        case 19:
            values.paperSource = 279;
            break;
        case 9:
            values.paperSource = nm ? 531 : 530;
            break;
        default:
            values.paperSource = 530;
            break;
    }
    InitModelPrtStruc(prt, ojs, values);
}

void CTSeries::InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    CECHO::InitOpenJobStruct(jobData, ojs);
    jobData.version = 3;
}

tagMEDIAOPT* CTSeries::InitMediaOpt(OPENJOBSTRUCT* ojs) {
    return X700MediaOpt(m_mediaOption, ojs);
}

// ---- the 3800 classes

int CPro38xx::OpenPage() {
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    // Uses the quality that InitModelPrtStruc kept, so InitPrtStruc has to run before the first
    // page.
    page.halftoneMode = m_quality == 0 ? 3 : 1;
    page.halftoneVersion = 180;
    return OpenModelPage(page, true, false);
}

void CPro38xx::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    // Borderless, the top margin doubles from 71 to 142 above 360 while the extension stays at 71.
    if (NoMargin(ojs))
        Margins(prt, 0, prt.xResolution == 360 ? 71 : 142, 71);
    else
        Margins(prt, 0, SheetMargin(prt.xResolution), 0);
}

void CPro38xx::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t px = prt.paperWidth, py = prt.paperHeight;
    const int32_t l = ojs->marginLeft, r = ojs->marginRight, t = ojs->marginTop, b = ojs->marginBottom;
    if (NoMargin(ojs))
        // The image height subtracts the left and right margins, as the printer's driver does.
        Areas(prt, px - 2 * l, py, px - r - l, py - r - l);
    else
        Areas(prt, px - r - l, py - (prt.xResolution == 360 ? 283 : 566), px - r - l, py - b - t);
}

void CPro38xx::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.flagsNoMarginClear = 0x80000010u;
    values.flagsNoMarginSet = 0x80010010u;
    values.clearMediaTopBit = true;
    values.paperSource = PaperSource3800(ojs);
    InitModelPrtStruc(prt, ojs, values);
}

int CPro3800RGB::OpenPage() {
    // Comes ahead of the media table lookup below, so no lookup is made for a job that is not
    // open.
    if (!m_jobOpen) return -42;
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    page.halftoneMode = m_media->GetHalftoneMode(m_modelId, m_mediaTypeId, m_quality, m_printDirection);
    // The border lies between 200 and 201: 200 still gives 180, 201 gives 220. InitPrtStruc stores
    // the version this reads.
    page.halftoneVersion = m_halftoneVersion < 201 ? 180 : 220;
    return OpenModelPage(page, true, false);
}

void CPro3800RGB::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    ModelPrtValues values;
    values.inputColor = 7;
    values.flagsNoMarginClear = 0x80000010u;
    values.flagsNoMarginSet = 0x80010010u;
    values.clearMediaTopBit = true;
    values.paperSource = PaperSource3800(ojs);
    InitModelPrtStruc(prt, ojs, values);
    m_halftoneVersion = ojs->halftoneVersion;
}

tagMEDIAOPT* CPro3800RGB::InitMediaOpt(OPENJOBSTRUCT* ojs) {
    if (ojs->colorDensity == 0) return nullptr;
    tagMEDIAOPT* opt = NewMediaOpt(m_mediaOption);
    opt->Version = 2;
    opt->Flags = kMediaOptColorDensity;
    opt->ColorDensity = ojs->colorDensity;
    return opt;
}

int CPro3800Old::OpenPage() {
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    // Goes by the printer resolution picked in InitPrtStruc, not by the job's resolution or its
    // quality.
    page.halftoneMode = (m_printerXResolution == 360 && m_printerYResolution == 360) ? 3 : 1;
    page.halftoneVersion = 180;
    return OpenModelPage(page, true, false);
}

void CPro3800Old::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    // Does the shared steps itself instead of calling InitModelPrtStruc, as its resolutions come
    // from a row of the media record. A change to the shared method does not reach this class.
    m_mediaTypeId = ojs->mediaTypeId;
    // A quality above 2 falls back to 0; a negative one passes and is kept away from the record's
    // rows by the test further down.
    m_quality = ojs->quality > 2 ? 0 : ojs->quality;
    // Print modes are entry positions: a media with at most two printer resolutions has no
    // third mode, so the qualities move down by one.
    const EPSONVALIDPRINTMODESSTRUCT* record = m_media ? m_media->FindRecord(m_mediaTypeId) : nullptr;
    // A missing record is treated like a short one: quality 2 becomes 1, and 1 becomes 0.
    if (record == nullptr || record->prnResX.size() <= 2) {
        if (m_quality == 1)
            m_quality = 0;
        else if (m_quality == 2)
            m_quality = 1;
    }
    // The record was searched with the full ID; the table lookups below get it without the top
    // bit.
    m_mediaTypeId &= 0x7FFFFFFF;
    prt.version = 8;
    prt.inputColor = 4;
    prt.familyCode = prt.familyCode2 = 9;

    // The row of the quality; a record without that row answers as the media table does.
    const auto q = static_cast<size_t>(m_quality);
    int32_t x = 0, y = 0;
    // Both columns need the row, since they are read together. With neither a record row nor a
    // media table both resolutions stay 0, and the reductions below come out as 1.
    if (record != nullptr && m_quality >= 0 && q < record->prnResX.size() && q < record->prnResY.size()) {
        x = record->prnResX[q];
        y = record->prnResY[q];
    } else if (m_media) {
        x = m_media->GetPrnResX(m_modelId, m_mediaTypeId, m_quality);
        y = m_media->GetPrnResY(m_modelId, m_mediaTypeId, m_quality);
    }
    m_printerXResolution = x;
    m_printerYResolution = y;
    prt.printerXResolution = x;
    prt.printerYResolution = y;
    // A job of 1440 on a printer resolution of 720 gives a reduction of 2 and a plug-in resolution
    // of 720. The test for x above zero prevents a division by zero here, and as the result is at
    // least 1, the division below cannot meet a zero either.
    m_horizontalReduction = (x > 0 && ojs->xResolution > x) ? ojs->xResolution / x : 1;
    m_verticalReduction = (y > 0 && ojs->yResolution > y) ? ojs->yResolution / y : 1;
    prt.xResolution = ojs->xResolution / m_horizontalReduction;
    prt.yResolution = ojs->yResolution / m_verticalReduction;

    // The same order as in InitModelPrtStruc and for the same reason: the print area is worked out
    // from the paper size, and all three steps come after the resolutions.
    SetMargin(prt, ojs);
    SetPaperSize(prt, ojs);
    SetPrintArea(prt, ojs);
    prt.mediaTypeId = ojs->mediaTypeId;
    prt.bitsPerColor = (x == 360 || x == 2880) ? 1 : 2;
    // Off only when both printer resolutions are 360. Print direction 0 then adds 4, so a printer
    // resolution of 720 by 720 ends up with 5.
    prt.microWeave = (x == 360 && y == 360) ? 0 : 1;
    m_printDirection = ojs->printDirection;
    if (m_printDirection == 0) prt.microWeave |= 4;
    prt.flags = NoMargin(ojs) ? 0x80010010u : 0x80000010u;
    prt.trimInfo = nullptr;
    prt.cutCommand = nullptr;
    prt.paperSource = PaperSource3800(ojs);
    prt.paperSizeId = CnvSizeID(ojs->paperSizeId);
    prt.allOnes = 0xFFFF;
    m_leftPosition = ojs->imageLeft;
    m_topPosition = ojs->imageTop;
}

// ---- creation by model

std::unique_ptr<CECHO> CreatePro3800Wrapper(int modelId, int halftoneVersion, const std::string& pluginFolder,
                                            int inkType) {
    // Answers null for a model number without a case, so the caller has to test the result. Only
    // models 190 and 200 are given the ink type; the others get -1 in its place.
    switch (modelId) {
        case 136:
            // Model 136 is split by halftone version: 200 and above gives CPro38xx, 199 and below
            // CPro3800Old.
            if (halftoneVersion >= 200) return std::make_unique<CPro38xx>(pluginFolder, modelId, -1);
            return std::make_unique<CPro3800Old>(pluginFolder, modelId, -1);
        case 164:
        case 168:
        case 184:
            return std::make_unique<CPro48xx44xx>(pluginFolder, modelId, -1);
        case 165:
        case 166:
        case 169:
        case 170:
        case 185:
        case 186:
            return std::make_unique<CPro78809880>(pluginFolder, modelId, -1);
        case 183:
        case 193:
            return std::make_unique<CPro3800RGB>(pluginFolder, modelId, -1);
        case 190:
            return std::make_unique<CPh2880RGB>(pluginFolder, modelId, inkType);
        case 192:
            return std::make_unique<CPro38xx>(pluginFolder, modelId, -1);
        case 200:
            return std::make_unique<CPhR3000RGB>(pluginFolder, modelId, inkType);
        case 167:
        case 189:
            return std::make_unique<CPro11880>(pluginFolder, modelId, -1);
        case 194:
        case 195:
        case 196:
        case 197:
            return std::make_unique<CProx700>(pluginFolder, modelId, -1);
        default:
            return nullptr;
    }
}
