// What the file fuzz targets share: one scratch folder per process, removed at its end, and a
// file in it that holds the input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace prnfuzz {

inline const std::string& Folder() {
    static const std::string folder = [] {
        // In memory where the machine has it: every run writes its file afresh.
        std::string pattern =
            (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/prn_fuzz_XXXXXX");
        if (!mkdtemp(pattern.data())) abort();
        // Removed when the process ends: a fork-mode run starts a process per job, and each
        // would leave its folder (with the files the target installs) in memory otherwise.
        static const std::string* removed = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*removed, ignored);
        });
        return pattern;
    }();
    return folder;
}

// Writes the bytes to <folder>/name and returns its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);
    return path;
}

}  // namespace prnfuzz
