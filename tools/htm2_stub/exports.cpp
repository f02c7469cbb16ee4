// The exported names of the stand-in library. A variant leaves one out: it is built with
// EPHR_STUB_OMIT_<name without prefix> defined (CMakeLists.txt).
#include "htm2_stub.h"

extern "C" EPHR_API htm2stub::Library* EPHRStub_Library() {
    return &htm2stub::Stub();
}

#ifndef EPHR_STUB_OMIT_CreateInstance
EPHR_RESULT EPHR_CreateInstance(EPHR_HANDLE* instance, const char* moduleIniPath,
                                EPHR_SPOOL_CALLBACK callback, void* context) {
    return htm2stub::Stub().CreateInstance(instance, moduleIniPath, callback, context);
}
#endif
#ifndef EPHR_STUB_OMIT_DeleteInstance
EPHR_RESULT EPHR_DeleteInstance(EPHR_HANDLE h) {
    return htm2stub::Stub().DeleteInstance(h);
}
#endif
#ifndef EPHR_STUB_OMIT_StartJob
EPHR_RESULT EPHR_StartJob(EPHR_HANDLE h) {
    return htm2stub::Stub().StartJob(h);
}
#endif
#ifndef EPHR_STUB_OMIT_EndJob
EPHR_RESULT EPHR_EndJob(EPHR_HANDLE h) {
    return htm2stub::Stub().EndJob(h);
}
#endif
#ifndef EPHR_STUB_OMIT_StartPage
EPHR_RESULT EPHR_StartPage(EPHR_HANDLE h, tagEPHR_BASE_INFO* base, int32_t imageCount,
                           tagEPHR_IMAGE_INFO* images, int32_t convertCount, tagEPHR_CONVERT_INFO* converts) {
    return htm2stub::Stub().StartPage(h, base, imageCount, images, convertCount, converts);
}
#endif
#ifndef EPHR_STUB_OMIT_EndPage
EPHR_RESULT EPHR_EndPage(EPHR_HANDLE h, int32_t flag) {
    return htm2stub::Stub().EndPage(h, flag);
}
#endif
#ifndef EPHR_STUB_OMIT_BandOut
EPHR_RESULT EPHR_BandOut(EPHR_HANDLE h, int32_t mode, tagEPHR_AREA_INFO** areas, int32_t bandCount,
                         tagEPHR_BANDBMP_INFO** bands) {
    return htm2stub::Stub().BandOut(h, mode, areas, bandCount, bands);
}
#endif
#ifndef EPHR_STUB_OMIT_SetValue
EPHR_RESULT EPHR_SetValue(EPHR_HANDLE h, EPHR_PARAM_ID id, void* value, int32_t count) {
    return htm2stub::Stub().SetValue(h, id, value, count);
}
#endif
#ifndef EPHR_STUB_OMIT_GetValue
EPHR_RESULT EPHR_GetValue(EPHR_HANDLE h, EPHR_PARAM_ID id, int32_t* value, int32_t* count) {
    return htm2stub::Stub().GetValue(h, id, value, count);
}
#endif
#ifndef EPHR_STUB_OMIT_EnumPmIndex
EPHR_RESULT EPHR_EnumPmIndex(EPHR_HANDLE h, int32_t* indices, int32_t* count) {
    return htm2stub::Stub().EnumPmIndex(h, indices, count);
}
#endif
#ifndef EPHR_STUB_OMIT_EnumPmInfoID
EPHR_RESULT EPHR_EnumPmInfoID(EPHR_HANDLE h, int32_t pmIndex, int32_t* ids, int32_t* count) {
    return htm2stub::Stub().EnumPmInfoID(h, pmIndex, ids, count);
}
#endif
#ifndef EPHR_STUB_OMIT_GetPmInfoValue
EPHR_RESULT EPHR_GetPmInfoValue(EPHR_HANDLE h, int32_t pmIndex, EPHR_PARAM_ID id, void* value,
                                int32_t* count) {
    return htm2stub::Stub().GetPmInfoValue(h, pmIndex, id, value, count);
}
#endif
#ifndef EPHR_STUB_OMIT_StartRepeatMode
EPHR_RESULT EPHR_StartRepeatMode(EPHR_HANDLE h) {
    return htm2stub::Stub().StartRepeatMode(h);
}
#endif
#ifndef EPHR_STUB_OMIT_DoRepeat
EPHR_RESULT EPHR_DoRepeat(EPHR_HANDLE h) {
    return htm2stub::Stub().DoRepeat(h);
}
#endif
#ifndef EPHR_STUB_OMIT_EndRepeatMode
EPHR_RESULT EPHR_EndRepeatMode(EPHR_HANDLE h) {
    return htm2stub::Stub().EndRepeatMode(h);
}
#endif
