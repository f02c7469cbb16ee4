// The Pro3800-family contone back-end: the job driver's entry and hooks for the Stylus Pro
// 3800/3880, 4880/4450, 7880/9880/7450/9450 and the Stylus Photo R2880 and R3000 printing
// through the vendor's contone driver plug-in. The open-job entry creates the model's wrapper
// class, opens its job and creates the halftoner with a contone routine (mode 74 or 116), whose
// converted line the print hook hands to the wrapper.
#pragma once

#include <memory>

#include "backend/contone/contone_open_job.h"
#include "backend/contone/contone_wrapper.h"
#include "job/vodra_prn.h"

class CVodraPrn;

// 0; -1 no job driver, no plug-in for the model, or the halftoner failed to open; -2 the wrapper
// could not be created; -3 plug-in files missing; else the wrapper's OpenJob result.
int Pro3800OpenJob(CVodraPrn* prn);
int Pro3800OpenPage(CVodraPrn* prn);
int Pro3800Print(CVodraPrn* prn);
int Pro3800ClosePage(CVodraPrn* prn);
// Closes the wrapper's job and destroys it; 0, or kContoneCloseJobFailed when the plug-in's
// DestroyJob failed (logged, and in the ticket's error message).
int Pro3800CloseJob(CVodraPrn* prn);
// 0, or -1 when the halftoner cannot open.
int InitHalftone(CVodraPrn* prn);

// What the contone back-ends' job opens share once their wrapper exists: -3 (logged, and in the
// ticket's error message) when its plug-in files are missing; kContoneJobRefused for a raster or
// a resolution the job cannot be printed with; else the job driver holds the wrapper, the hooks
// are installed, the wrapper opens the job (its result when that fails, logged as "<name> return
// error code %d", with the wrapper's reason for a refusal) and the halftoner is set up.
int StartContoneJob(CVodraPrn* prn, std::unique_ptr<CECHO> echo, const char* name, PrnHook openPage,
                    PrnHook closeJob, int (*initHalftone)(CVodraPrn*));
// The open-page hook they share: installs print and closePage, opens the wrapper's page and logs
// under name.
int OpenContonePage(CVodraPrn* prn, const char* name, PrnHook print, PrnHook closePage);

// The open-job record of the job (names, texts, white and density conversions).
void FillPro3800OpenJobStruct(const CVodraPrn& prn, OPENJOBSTRUCT& ojs);
// The colour density the plug-in takes: trunc(d x 10.24 + 1024.5), held to 205..1536, which the
// job's values kColorDensityLowest to kColorDensityHighest span.
int ContoneColorDensity(int density);
inline constexpr int kColorDensityLowest = -80;
inline constexpr int kColorDensityHighest = 50;
