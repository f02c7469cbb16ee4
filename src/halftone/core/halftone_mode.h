// Halftone modes: the numbers the job ticket, the back-ends and the registry use for a halftone
// routine. A mode is named after the routine that serves most of its jobs; where the registry picks
// another routine for some models, resolutions, colour modes or plane counts, the row says so.
// The halftoner's field `halftoneMode` keeps the bare number (ModeNumber converts).
#pragma once

enum class HalftoneMode : int {
    NotSet = -1,

    // First-generation error diffusion (SE) and its variable-dot forms (VDS).
    SE1_CMYK = 1,
    SuperEnhCMYK2x1 = 2,
    SuperEnhCMYKcm1x1 = 3,
    SuperEnhCMYKcm2x1 = 4,
    SuperEnhCMYKcmk2x1 = 5,
    SuperEnhCMYKcmkk2x1 = 6,
    SuperEnhVDSCMYKcm1x1 = 14,
    SuperEnhVDSCMYKcm2x1 = 15,
    SuperEnhVDSCMYKcmk1x1 = 16,
    SuperEnhVDSCMYKcmk2x1 = 17,
    Pro4000_VDS_CMYK = 18,
    SuperEnhVDSCMYKcmkk1x1 = 19,
    SuperEnhVDSCMYKcmkk2x1 = 20,
    SuperEnhVDSCMYKcmkk1x1L2 = 21,
    R2400SuperEnhVDSCMYKcmkk1x1 = 23,  // 1440 dpi across only

    // Second-generation screening (SE2) and its variable-dot forms.
    EpsonSuperEnh2Fixed = 26,
    SuperEnh2CMYK = 27,  // SE2_CMYK for models 198 and 199
    SuperEnh2FixedCMYKcmkk = 32,
    EpsonPro10600VDS_CMYKcm = 35,
    EpsonProxx600VDS_CMYKcmk = 36,
    SuperEnh2VDS_CMYKcmk = 37,
    SuperEnh2VDS_CMYKcmk2x1 = 38,
    SuperEnh2VDS_CMYKcm = 39,
    EpsonVDS_CMYKcm2x1 = 41,  // served by the routine of mode 39
    EpsonUltraChromeVDS_CMYK = 42,
    EpsonVDS_CMYKcmkk = 43,                  // EpsonVDS_CMYKcmkk3 for colour mode 18
    EpsonR2400_1440x1440_VDS_CMYKcmkk = 44,  // 1440 dpi across only

    // Spot-file screening.
    Screening = 51,

    // Contone output.
    Epson_CMYKContone = 74,  // Epson_CMYKWContone with 5 planes, Epson_CMYKWMContone with 6

    // K3, x880 and GS6000 ink sets.
    EpsonSE1VDS_K3 = 75,  // EpsonSE1VDS_CMKcmK3 for model 191
    EpsonSE1VDS_x880K3 = 76,
    EpsonSE1VDS_x880_CMYK = 77,  // SE1VDS_CMYK for models 198, 199, 3228 and 3229
    EpsonSE2VDS_x880K3 = 78,     // SE2VDS_CMYK for models 198 and 199
    EpsonSE1VDS_CMYK = 79,
    EpsonSE1_K3 = 80,  // EpsonSE1_CMYcmK3 for model 191
    EpsonSE1_x880K3 = 81,
    EpsonSE2_x880K3 = 82,
    EpsonSE1_CMYK = 83,  // SE1_CMYK for models 198 and 199
    EpsonSE1VDS_CMYKOGcm = 84,
    EpsonSE2VDS_CMYKOGcm = 85,

    // Contone and planar halftoning.
    Epson_RGBContone = 116,
    PlanarHalf = 117,
    Epson_CMYK_WhiteContone = 118,

    // CMYcmK3, CMYK, white and orange/green ink sets.
    EpsonSE1_CMYcmK3 = 119,
    EpsonSE1VDS_CMKcmK3 = 120,
    SE2_CMYcmK3 = 121,
    SE2VDS_CMYcmK3 = 122,
    EpsonSE1VDS_CMYKcm = 123,
    EpsonSE1VDS_CMYKcmWhite = 124,
    EpsonSE1VDS_CMYKOGcmWhite = 127,
    EpsonSE1VDS_CMYK3OGcm = 128,
};

// The number of a mode, as the halftoner's `halftoneMode` and the ticket hold it.
constexpr int ModeNumber(HalftoneMode mode) {
    return static_cast<int>(mode);
}
