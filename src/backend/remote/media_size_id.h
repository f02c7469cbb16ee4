// Host paper-size ID ("Output/Prn/Media/Size/ID") to the printer's paper-size ID. The halftone
// table serves the size byte of the remote-mode media commands, the contone table the vendor
// contone back-ends. One instance is built where it is needed.
#pragma once

#include <map>

class CQOR2EpsonMediaSizeID {
public:
    // Printer IDs of a host ID that the table does not list.
    static constexpr int kUnknownHalftone = 99;
    static constexpr int kUnknownContone = 256;

    // true: the halftone table; false: the contone table.
    explicit CQOR2EpsonMediaSizeID(bool halftone);

    // The printer's size ID of hostId; the unknown value of the table for an unlisted ID.
    int CnvSizeID(int hostId) const;

    bool IsHalftone() const { return halftone_; }
    const std::map<int, int>& Map() const { return map_; }

private:
    void InitQor2EpsonHTSizeID();
    void InitQor2EpsonSizeID();

    std::map<int, int> map_;
    bool halftone_;
};
