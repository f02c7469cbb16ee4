// The settings-file reader and writer: read, query and change a file of any content.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ini_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = prnfuzz::WriteInput("settings.ini", data, size);
    std::vector<CIniFile::Record> records;
    if (!CIniFile::Load(path, records)) return 0;
    // Query what the file holds and a few names it may not hold, then change one value.
    for (size_t i = 0; i < records.size() && i < 4; ++i) {
        (void)CIniFile::GetValue(records[i].key, records[i].section, path);
        (void)CIniFile::SectionExists(records[i].section, path);
    }
    (void)CIniFile::RecordExists("HalftoneThreadCount", "Halftone", path);
    (void)CIniFile::GetRecord("WriteInputTiff", "DebugTif", path);
    const std::string section = records.empty() ? "Fuzz" : records.back().section;
    CIniFile::SetValue("FuzzKey", "1", section, path);
    CIniFile::SetSectionComments("; fuzz\n", section, path);
    std::vector<CIniFile::Record> again;
    CIniFile::Load(path, again);
    return 0;
}
