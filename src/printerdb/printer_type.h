// The description of one printer model as the host's dialogs see it, and its element types.
//
// Every type here is a plain value: lists, vectors, maps and strings own their elements, so a
// copy is deep and independent of its source, and destruction frees everything. -1 (-1.0 for
// reals) means "unset". Lists keep insertion order, which is the order of export. Paper margins
// and measure offsets are integers in 1/100 mm.
#pragma once

#include <array>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

// Ordering of the database maps: plain integer less-than on the key.
struct Printer_lt {
    bool operator()(int a, int b) const { return a < b; }
};

struct ResolutionType {
    int x = 0;  // dpi
    int y = 0;
    // The same resolution as reals, for the double-resolution export; the resolution builders
    // leave them 0.0.
    double exactX = 0.0;
    double exactY = 0.0;
    std::vector<int> qualityIndices;
    std::vector<int> validColorModes;
    std::vector<int> validHalftones;  // halftone values
    std::vector<int> validDotSizes;   // dot-size values
};

struct PaperMarginType {
    // Carried for the host; the builders pass eUserDefNone, other values are the host's.
    enum eUserDef : int { eUserDefNone = 0 };

    int id = 0;              // paper-size ID
    std::vector<int> trays;  // tray values taking the paper; -1 entries fill places and are exported
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int borderless = 0;  // 0 or 1
    eUserDef userDef = eUserDefNone;
    int measureLeft = 0;  // offsets of the measuring area
    int measureRight = 0;
};

struct _HALFTONE {
    std::string name;
    int value = 0;  // halftone mode number offered for selection
    int version = 0;
};

// Polymorphic: the media tables of the back-ends hand out their media through this type.
class MEDIATYPE {
public:
    MEDIATYPE() { Reset(); }
    MEDIATYPE(const MEDIATYPE&) = default;
    MEDIATYPE(MEDIATYPE&&) = default;
    MEDIATYPE& operator=(const MEDIATYPE&) = default;
    MEDIATYPE& operator=(MEDIATYPE&&) = default;
    virtual ~MEDIATYPE() = default;

    std::string name;
    int id = -1;                                  // media ID
    std::vector<double> heaterDefaults;           // Celsius per heater of the model, in heater order
    std::vector<int> supportedRes;                // positions in the model's resolutions list
    std::array<std::vector<int>, 16> modeTables;  // written only with exportMediaModes
    bool hasLightInSolid = false;
    std::array<int, 4> lightInSolidMax{};
    std::array<int, 4> lightInSolidDefault{};
    std::array<int, 4> lightInSolidMin{};
    std::vector<int> inkTypes;  // written only with exportMediaModes

private:
    void Reset() {
        lightInSolidMax.fill(-1);
        lightInSolidDefault.fill(-1);
        lightInSolidMin.fill(-1);
    }
};

struct AltMediaType {
    std::string name;
    int id = 0;
};

struct HeaterType {
    std::string name;
    int type = 0;  // heater type code (the host's)
    double celsiusMin = 0.0;
    double celsiusMax = 0.0;
    double celsiusStep = 0.0;
    double celsiusDefault = 0.0;
};

struct DotSizeType {
    std::string name;
    int value = 0;
    bool variableDot = false;  // not exported
};

struct ClcMediaType {
    std::string name;
    int id = 0;
};

struct PaperTrayType {
    std::string name;
    int value = 0;  // tray number offered for selection
    int borderless = 0;
    int roll = 0;
};

struct QualityType {
    std::string name;
    int value = 0;  // quality index
};

struct ColorType {
    std::string name;  // "CMYK", "CMYKcm", ...
    int value = 0;     // colour-mode number
    int linMode = 0;
    std::vector<int> validInks;  // ink-type IDs
    std::vector<int> validHalftoneModes;
};

struct InkPreLimitType {
    int resX = 0;
    int resY = 0;
    std::vector<double> limits;
};

// A choice of a choice list has value1 as its value and -1 in the other three numbers; a range
// option holds one entry with the bounds in value1 and value2.
struct OptionValueType {
    int index = 0;
    std::string name;
    int value1 = 0;
    int value2 = 0;
    int step = 0;
    int factor = 0;
};

struct OptionListType {
    int id = 0;
    std::string name;
    int defaultValue = 0;
    std::list<OptionValueType> values;
};

struct CustomGuiValueType {
    std::string id;
    std::string label;
    std::string value;
};

struct CustomGuiListType {
    int guiType = 0;  // item kind
    std::string id;
    std::string label;
    std::string defaultValue;
    std::string ticketKey;  // the job-ticket key the item sets
    std::list<CustomGuiValueType> values;
};

struct CustomGuiConstraintRule {
    std::string key;
    std::set<int> values;
};

class PrinterType {
public:
    PrinterType() = default;  // the defaults below are those PTclear restores
    PrinterType(const PrinterType&) = default;
    PrinterType(PrinterType&&) = default;
    PrinterType& operator=(const PrinterType&) = default;
    PrinterType& operator=(PrinterType&&) = default;
    ~PrinterType() = default;

    // Back to the defaults, except the alternative media types and the head heights, which a
    // working record reused for the next model carries over unless that model sets them again.
    void PTclear();

    std::string prnName;
    std::string prnShortname;
    int prnID = 0;  // key of the model map
    int manufacturerID = 0;
    std::string manufacturerName;
    std::string metaInfo;
    int prnType = 0;          // width class
    std::vector<int> oemIDs;  // in the order addToList appended them
    std::list<ResolutionType> resolutions;
    std::list<PaperMarginType> papers;
    std::list<PaperMarginType> ppdPapers;
    std::list<_HALFTONE> halftones;
    std::list<MEDIATYPE> mediaTypes;
    std::list<AltMediaType> altMediaTypes;  // kept by PTclear
    std::list<HeaterType> heaters;
    std::vector<std::string> guiPluginIDs;
    std::vector<std::string> jeGuiPluginIDs;
    std::string xamlDialogLayout;
    double headHeightMin = 0.0;  // mm; the four head-height members are kept by PTclear
    double headHeightMax = 0.0;
    double headHeightMinMediaAlarm = 0.0;
    std::vector<double> headHeightSteps;
    std::list<DotSizeType> dotSizes;
    std::list<ClcMediaType> clcMediaTypes;
    std::list<PaperTrayType> trays;
    std::list<QualityType> qualities;
    std::list<ColorType> colorModes;
    std::vector<std::string> spotColorInks;
    std::list<int> inkIDs;  // ink-type IDs of the ink-type table
    std::list<InkPreLimitType> inkPreLimits;
    std::list<OptionListType> options;
    std::list<CustomGuiListType> customGuiItems;  // in dialog order
    std::vector<std::string> constraintGUIDs;
    std::map<std::string, std::list<CustomGuiConstraintRule>> constraintRules;  // by ticket key
    std::map<std::string, std::vector<std::string>> constraintFilters;
    std::array<int, 2> portType{-1, -1};
    std::array<int, 2> portIpProtocol{-1, -1};
    std::string portPluginName;
    int portSpecialType = 0;
    int defaultResX = 0;
    int defaultResY = 0;
    double defaultResXExact = 0.0;
    double defaultResYExact = 0.0;
    bool doubleRes = false;
    bool exportMediaModes = false;
    double resNameFactor = 1.0;
    int defaultTray = 0;
    std::vector<int> defaultPaperIDs;  // one per tray, in tray order
    int defaultHalftone = 0;
    int processNoise = -1;
    bool skipInkLimit = false;
    bool skipLinearization = false;
    bool skipTIL = false;
    int headSpeedMin = -1;
    int headSpeedMax = -1;
    int headSpeedDefault = -1;
    int pageSpaceMin = -1;
    int pageSpaceMax = -1;
    int pageSpaceDefault = -1;
    int cutterForceMin = -1;
    int cutterForceMax = -1;
    int cutterForceDefault = -1;
    int cutterVelocityMin = -1;
    int cutterVelocityMax = -1;
    int cutterVelocityDefault = -1;
    double cutterOffsetMin = -1.0;
    double cutterOffsetMax = -1.0;
    double cutterOffsetDefault = -1.0;
    int cutterRepetitionsMin = -1;
    int cutterRepetitionsMax = -1;
    int cutterRepetitionsDefault = -1;
};
