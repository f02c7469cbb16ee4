// The SureColor SC-T series contone back-end: the job driver's entry and hooks for the SC-T3000,
// T5000 and T7000 printing through the vendor's contone driver plug-in. Built like the
// Pro3800-family back-end, with the SC-T wrapper class and its own log texts.
#pragma once

class CVodraPrn;

// 0; -1 no job driver or the halftoner failed to open; -2 the wrapper could not be created; -3
// plug-in files missing; else the wrapper's OpenJob result.
int SCTSeriesOpenJob(CVodraPrn* prn);
int SCTSeriesOpenPage(CVodraPrn* prn);
int SCTSeriesPrint(CVodraPrn* prn);
int SCTSeriesClosePage(CVodraPrn* prn);
// Closes the wrapper's job and destroys it; the Pro3800 family's close-job result.
int SCTSeriesCloseJob(CVodraPrn* prn);
// 0, or -1 when the halftoner cannot open.
int SCTSeriesInitHalftone(CVodraPrn* prn);
