// The fixed paper and tray sets of the K3-family models (and the later Epson models that share
// them): which trays a model has, which paper sizes each tray takes with which margins, the
// default paper of each tray and the default tray. CVodraPrinter::SetPaperEpsonK3 builds a
// record's trays and papers from them.
#pragma once

#include <span>

#include "printerdb/data/k3_paper_lists.h"

// A fixed list of paper-size IDs.
struct K3PaperList {
    K3List list;
    const char* name;
    std::span<const int> ids;
};

// The tray values that take a paper, with -1 entries filling places (exported as they are).
struct K3TrayUse {
    int values[4];
    int count;
};

// One entry of a set: every ID of a list (or a single ID) with the same trays and margins.
struct K3PaperEntry {
    K3List list = K3List::kNone;
    int singleID = 0;  // used when list is kNone
    K3TrayUse trays;
    int left;  // margins in 1/100 mm, negative for borderless papers
    int right;
    int top;
    int bottom;
    bool borderless;
};

struct K3Tray {
    const char* name;
    int value;
    int defaultPaperID;
    bool roll;
    bool borderless;
};

// The default form of a set; the OEM variants are applied by SetPaperEpsonK3.
struct K3PaperSet {
    char name;  // 'A' to 'P'
    std::span<const int> modelIDs;
    std::span<const K3PaperEntry> entries;
    std::span<const K3Tray> trays;
    int defaultTray;
};

std::span<const K3PaperList> K3PaperLists();  // in K3List order
std::span<const K3PaperSet> K3PaperSets();
