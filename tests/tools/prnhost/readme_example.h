// The example ticket of the stand-in host's README: the indented block after "Example:".
#pragma once

#include <fstream>
#include <string>

inline std::string ReadmeExampleTicket() {
    std::ifstream readme(std::string(PRN_SOURCE_DIR) + "/tools/prnhost/README.md");
    std::string line, example;
    bool in = false;
    while (std::getline(readme, line)) {
        if (line == "Example:") {
            in = true;
            continue;
        }
        if (!in) continue;
        if (line.rfind("    ", 0) == 0)
            example += line.substr(4) + "\n";
        else if (!line.empty() && !example.empty())
            break;
    }
    return example;
}
