// The droplet tables of the planar thread tests: two levels on every channel, the second a third
// of the first, so that both levels print.
#pragma once

#include <vector>

namespace planartest {

inline const std::vector<std::vector<unsigned short>>& TwoLevelTables() {
    static const std::vector<std::vector<unsigned short>> tables = [] {
        std::vector<std::vector<unsigned short>> t(2, std::vector<unsigned short>(65536));
        for (int v = 0; v < 65536; ++v) {
            t[0][size_t(v)] = (unsigned short)v;
            t[1][size_t(v)] = (unsigned short)(v / 3);
        }
        return t;
    }();
    return tables;
}

}  // namespace planartest
