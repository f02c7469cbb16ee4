// The vocabulary of the model table's inline blocks.
//
// One ModelBuilder holds the table's working record and its scratch option and option value.
// A block either starts afresh (Fresh: the record is cleared) or continues with the record the
// block before it stored (Reuse: an OEM alias or a sister model of another width), sets what it
// changes and stores. Store copies the record into the database and leaves the working record as
// it is, so that a reusing block starts from exactly the model stored before it; every block that
// does not reuse clears the record itself.
//
// Every verb appends at the end of its list, so the order of the calls is the order of export.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "printerdb/surecolor_dialogs.h"  // OptionChoice: one value of a pick-list option
#include "printerdb/vodra_printer.h"

// Margins of a paper in 1/100 mm (negative for a borderless paper's overspray).
struct PaperMargins {
    int left;
    int right;
    int top;
    int bottom;
};

class ModelBuilder {
public:
    explicit ModelBuilder(CVodraPrinter& db);
    ModelBuilder(const ModelBuilder&) = delete;
    ModelBuilder& operator=(const ModelBuilder&) = delete;

    int Oem() const { return db_.oemID; }
    bool AltNames() const { return db_.altNames; }
    bool OemIs(std::initializer_list<int> oemIDs) const;
    PrinterType& Record() { return record_; }
    // The empty option value, a copy of which the placeholder options carry.
    const OptionValueType& EmptyOptionValue() const { return emptyValue_; }

    // ---- start of a block ----
    ModelBuilder& Fresh(int modelID);  // cleared record with prnID set
    ModelBuilder& Reuse(int modelID);  // the record as the block before left it, new prnID

    // ---- identity ----
    ModelBuilder& Maker(int manufacturerID, const char* manufacturerName);
    ModelBuilder& Epson() { return Maker(6, "EPSON"); }
    ModelBuilder& Xerox() { return Maker(17, "Xerox"); }
    ModelBuilder& Agfa() { return Maker(1, "Agfa"); }
    // Display and short name and width class (2 up to 17", 3 for 24", 4 for 44" and wider).
    ModelBuilder& Names(const char* name, const char* shortName);
    ModelBuilder& WidthClass(int prnType);
    ModelBuilder& ExportMediaModes();

    // ---- resolutions and qualities ----
    // The quality indices are stored as given, -1 entries included.
    ModelBuilder& Resolution(int x, int y, std::initializer_list<int> qualityIndices);
    ModelBuilder& ResolutionDots(int x, int y, const std::vector<int>& qualityIndices,
                                 const std::vector<int>& validDotSizes);
    ModelBuilder& DefaultResolution(int x, int y);
    ModelBuilder& Quality(const char* name, int index);
    ModelBuilder& DotSize(const char* name, int value, bool variableDot);
    // The nine qualities whose names give the printed resolution, 360 x 360 dpi/Normal (index 0)
    // to 2880 x 1440 dpi/Super (index 8), each at its own index, from index `first` on.
    ModelBuilder& NineQualities(int first = 0);
    // 360 and 720 dpi (default 720 x 720 dpi) with the five qualities from 360 x 720 dpi/Normal
    // to 720 x 1440 dpi/Super, as the printer-halftoned 7700 and T-series models list them.
    ModelBuilder& FiveQualities720();
    // The resolutions of the Normal/Super printers from 1440 x 720 dpi down: 1440 x 720 dpi with
    // both qualities, 720 x 720, 720 x 360, 360 x 720 and 360 x 360 dpi with the first only.
    ModelBuilder& NormalSuperResolutions();

    // ---- papers and trays ----
    // One setPaper call per ID, each with a copy of the tray list (-1 entries kept).
    ModelBuilder& Papers(std::span<const int> paperSizeIDs, const std::vector<int>& trays,
                         PaperMargins margins, bool borderless = false);
    ModelBuilder& Papers(std::initializer_list<int> paperSizeIDs, const std::vector<int>& trays,
                         PaperMargins margins, bool borderless = false);
    ModelBuilder& Tray(const char* name, int value, int defaultPaperID, bool roll, bool borderless);
    ModelBuilder& DefaultTray(int value);
    // Empties papers, PPD papers, trays and the tray default papers before a reusing block adds
    // its own.
    ModelBuilder& DropPapersAndTrays();
    ModelBuilder& K3Papers();  // the fixed paper and tray set of the record's model ID

    // ---- media ----
    ModelBuilder& Media(const char* name, int mediaID);
    ModelBuilder& ContoneMedia();  // the media table of the record's model ID
    // The K3 halftone media of the record's model ID.
    ModelBuilder& K3HalftoneMedia();

    // ---- colour modes, inks, halftones ----
    ModelBuilder& ColorMode(const char* name, int value, int linMode, const std::vector<int>& validInks = {},
                            const std::vector<int>& validHalftones = {});
    ModelBuilder& ValidInks(std::initializer_list<int> inkIDs);  // appended one by one
    ModelBuilder& Halftone(const char* name, int value, int version);
    ModelBuilder& DefaultHalftone(int value);
    // The plug-in's error diffusion (SE1), stochastic screening (SE2) where asked for, and
    // screening.
    ModelBuilder& PlugInHalftones(bool stochastic);

    // ---- options ----
    ModelBuilder& PrintDirection();
    ModelBuilder& Borderless();
    ModelBuilder& AutoCut(bool withHorizontalLine);
    ModelBuilder& DryTime(int value1, int value2, int factor, int step);
    ModelBuilder& ColorDensity(int value1, int value2, int factor, int step);
    ModelBuilder& K3Options();  // the eight options of the K3 halftone printers
    // The options of the printer-halftoned models: print direction, borderless, the cutting
    // option (roll printers only) and dry time.
    ModelBuilder& ContoneOptions(bool cutting);
    // An option built in the scratch option: each value is set in the scratch option value and
    // appended as a copy. No choices gives an option without values.
    ModelBuilder& Option(const char* name, int optionID, int defaultValue,
                         std::initializer_list<OptionChoice> choices = {});
    // An option with one ranged value (index and name of the value, its bounds, factor and step).
    ModelBuilder& RangeOption(const char* name, int optionID, int defaultValue, int valueIndex,
                              const char* valueName, int value1, int value2, int factor, int step);
    // An option whose single value is the empty option value (index 0, empty name, all zeros).
    ModelBuilder& OptionWithEmptyValue(const char* name, int optionID, int defaultValue);

    // ---- device ----
    // Empties the spot-colour inks, then adds these.
    ModelBuilder& SpotColorInks(std::initializer_list<const char*> names);
    ModelBuilder& Heater(const char* name, int type, double celsiusMin, double celsiusMax, double celsiusStep,
                         double celsiusDefault);
    ModelBuilder& SkipLinSteps(bool skipInkLimit, bool skipLinearization, bool skipTIL);
    ModelBuilder& PortType(int mask, int type);
    // The whole port record: type mask and type, both IP protocol numbers, the port plug-in and the
    // special port type.
    ModelBuilder& Port(int mask, int type, int ipProtocol1, int ipProtocol2, const char* pluginName,
                       int specialType);
    ModelBuilder& ProcessNoise(int noise);
    // The measurement dialog items; they appear only when the settings file is in the current folder.
    ModelBuilder& MeasurementSettings();

    // Copies the record into the model map under its prnID (replacing an earlier record of that
    // ID as a whole); the working record stays as it is.
    ModelBuilder& Store();

private:
    CVodraPrinter& db_;
    PrinterType record_;
    OptionListType scratchOption_;
    OptionValueType scratchValue_;
    OptionValueType emptyValue_;
};

// The inline model blocks, each family in its own function, in the order of the model table.
void BuildWt7900Models(ModelBuilder& b);                 // 150, 149
void BuildX900HalftoneModels(ModelBuilder& b);           // 146, 147, 3207, 3201, 3204
void BuildX900ContoneModels(ModelBuilder& b);            // 144, 145, 3200, 3203, 3206
void BuildX900RgbModels(ModelBuilder& b);                // 187, 188, 3208, 3202, 3205
void BuildStylusColorAndPro5000Models(ModelBuilder& b);  // 104, 105, 106, 107
void BuildPro10000Models(ModelBuilder& b);               // 155, 156, 159, 1604
void BuildPro7000To9500Models(ModelBuilder& b);          // 152, 1152, 151, 154, 153
void BuildPro7600And9600Models(ModelBuilder& b);         // 158, 1600, 1156, 157, 1601, 1157
void BuildPhoto2100And2400Models(ModelBuilder& b);       // 129, 134, 130
void BuildPro4000To4400Models(ModelBuilder& b);          // 131, 133, 132
void BuildContoneAndRgbModels(ModelBuilder& b);          // 137, 190, 200, 167
void BuildGs6000Model(ModelBuilder& b);                  // 148

// The family builders, which run before the inline blocks. The per-model ones store nothing for
// an ID outside their family.
void BuildK3HalftoneModel(ModelBuilder& b, int modelID);  // 160-163, 180-182, 141-143
void BuildK3HalftoneModels(ModelBuilder& b);              // 162, 163, 160, 161, 180, 181, 182, 141, 142, 143
void BuildK3ContoneModel(ModelBuilder& b, int modelID);   // 137-139, 164-166, 168-170
void BuildK3ContoneModels(ModelBuilder& b);               // 168, 137, 164, 169, 138, 165, 170, 139, 166
void BuildX880RgbModel(ModelBuilder& b, int modelID);     // 184, 185, 186, 189
void BuildX880RgbModels(ModelBuilder& b);                 // 184, 185, 186, 189
void BuildPro3800And3880Models(ModelBuilder& b);          // 135, 191, 136, 192, 183, 193
void BuildX700Models(ModelBuilder& b);                    // 194, 195, 196, 197, 198, 199
