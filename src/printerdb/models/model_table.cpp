// The printer model table: the model records, the printer list and the compatibility groups of
// the capability database. A model whose description is not written yet has a record that carries
// only its ID, so the export offers it with an empty description.
#include "printerdb/models/model_builder.h"
#include "printerdb/vodra_printer.h"

namespace {

// Every model the table builds, in build order (137 twice: its second build is the one that
// stays). Each first gets a record that carries only its ID; the model blocks below replace the
// records of the models they describe.
// clang-format off
constexpr int kBuiltModels[] = {
    3230, 3231, 3210, 3209, 3212, 3213, 3217, 3228, 3229, 3219, 3220, 3221,
    3222, 3223, 3224, 3225, 3226, 3227, 162, 163, 160, 161, 180, 181,
    182, 141, 142, 143, 168, 137, 164, 169, 138, 165, 170, 139,
    166, 184, 185, 186, 189, 135, 191, 136, 192, 183, 193, 194,
    195, 196, 197, 198, 199, 150, 149, 146, 147, 3207, 3201, 3204,
    144, 145, 3200, 3203, 3206, 187, 188, 3208, 3202, 3205, 104, 105,
    106, 107, 155, 156, 159, 1604, 152, 1152, 151, 154, 153, 158,
    1600, 1156, 157, 1601, 1157, 129, 134, 130, 131, 133, 132, 137,
    190, 200, 167, 148};
// clang-format on

}  // namespace

void CVodraPrinter::PrinterInit() {
    for (int id : kBuiltModels) {
        PrinterType record;
        record.prnID = id;
        models[id] = record;
    }

    // The SureColor families first, each with a working record of its own.
    InitEpsonSureColor();
    for (int id = 3219; id <= 3227; ++id) InitEpsonT_Series(id);

    // The inline model blocks share one working record, in the order of the table.
    ModelBuilder blocks(*this);
    BuildK3HalftoneModels(blocks);
    BuildK3ContoneModels(blocks);
    BuildX880RgbModels(blocks);
    BuildPro3800And3880Models(blocks);
    BuildX700Models(blocks);
    BuildWt7900Models(blocks);
    BuildX900HalftoneModels(blocks);
    BuildX900ContoneModels(blocks);
    BuildX900RgbModels(blocks);
    BuildStylusColorAndPro5000Models(blocks);
    BuildPro10000Models(blocks);
    BuildPro7000To9500Models(blocks);
    BuildPro7600And9600Models(blocks);
    BuildPhoto2100And2400Models(blocks);
    BuildPro4000To4400Models(blocks);
    BuildContoneAndRgbModels(blocks);
    BuildGs6000Model(blocks);
}

// The order of the list is the order in which every export writes the models; each entry is
// offered under the host OEM IDs that it names.
void CVodraPrinter::ListInit() {
    addToList(104, {0, 11, 5, -1});
    addToList(105, {0, 11, 5, -1});
    addToList(129, {0, 11, 5, 2, -1});
    addToList(134, {0, 11, -1});
    addToList(190, {0, -1});
    addToList(200, {0, -1});
    addToList(131, {0, 11, 5, 2, 9, -1});
    addToList(135, {0, 11, 5, -1});
    addToList(136, {11, 5, -1});
    addToList(183, {0, 5, -1});
    addToList(191, {0, 5, -1});
    addToList(192, {0, 5, 21, -1});
    addToList(193, {0, 5, 21, -1});
    addToList(132, {0, 11, 5, -1});
    addToList(180, {0, 11, 5, -1});
    addToList(168, {0, 11, 5, -1});
    addToList(133, {0, 11, 5, -1});
    addToList(141, {0, 11, 5, -1});
    addToList(164, {0, 11, 5, -1});
    addToList(184, {0, 5, -1});
    addToList(3207, {0, 11, 12, -1});
    addToList(3206, {0, 11, 5, 12, 21, -1});
    addToList(3208, {0, 5, 21, -1});
    addToList(106, {0, 11, 5, -1});
    addToList(107, {0, 11, 5, -1});
    addToList(152, {0, 11, 5, 7, 2, -1});
    addToList(162, {0, 11, 7, 5, -1});
    addToList(181, {0, 11, 5, 7, -1});
    addToList(169, {0, 11, 5, 7, -1});
    addToList(154, {0, 11, 5, 7, -1});
    addToList(158, {0, 11, 5, 2, -1});
    addToList(198, {0, 11, 5, 7, -1});
    addToList(194, {0, 11, 5, 7, -1});
    addToList(196, {0, 5, 7, -1});
    addToList(163, {0, 11, 7, 5, -1});
    addToList(142, {0, 11, 5, 7, 12, -1});
    addToList(165, {0, 11, 5, 7, 12, -1});
    addToList(185, {0, 5, 7, -1});
    addToList(3201, {0, 11, 5, 12, 7, -1});
    addToList(3200, {0, 11, 5, 12, 21, 7, -1});
    addToList(3202, {0, 5, 12, 21, 7, -1});
    addToList(146, {0, 12, 11, 19, 7, -1});
    addToList(144, {0, 12, 5, 11, 19, 7, -1});
    addToList(187, {0, 12, 5, 7, -1});
    addToList(149, {11, 5, 0, 12, -1});
    addToList(150, {11, 0, 12, -1});
    addToList(151, {0, 11, 5, 7, 2, -1});
    addToList(160, {0, 11, 7, 5, -1});
    addToList(182, {0, 11, 5, 7, -1});
    addToList(170, {0, 11, 5, 7, -1});
    addToList(153, {0, 11, 5, 7, -1});
    addToList(157, {0, 11, 5, 2, -1});
    addToList(199, {0, 11, 5, 7, -1});
    addToList(195, {0, 11, 5, 7, -1});
    addToList(197, {0, 5, 7, -1});
    addToList(161, {0, 11, 7, 5, -1});
    addToList(143, {0, 11, 5, 7, 12, -1});
    addToList(166, {0, 11, 5, 7, 12, -1});
    addToList(186, {0, 5, 7, -1});
    addToList(3204, {0, 11, 5, 12, 7, -1});
    addToList(3203, {0, 11, 5, 12, 21, 7, -1});
    addToList(3205, {0, 5, 12, 21, 7, -1});
    addToList(147, {0, 12, 11, 7, -1});
    addToList(145, {0, 12, 5, 11, 7, -1});
    addToList(188, {0, 5, 12, 7, -1});
    addToList(155, {0, 11, 5, 7, 2, -1});
    addToList(156, {0, 11, 5, 7, 2, -1});
    addToList(159, {0, 11, 5, 2, -1});
    addToList(167, {0, 11, 5, 7, -1});
    addToList(189, {0, 5, 7, -1});
    addToList(1152, {0, 11, 5, 7, -1});
    addToList(1156, {0, 11, 5, 7, -1});
    addToList(1157, {0, 11, 5, 7, -1});
    addToList(148, {0, -1});
    addToList(3210, {0, -1});
    addToList(3209, {0, -1});
    addToList(3212, {0, -1});
    addToList(3213, {0, -1});
    addToList(3217, {0, -1});
    addToList(3222, {0, 11, 5, -1});
    addToList(3223, {0, 11, 5, -1});
    addToList(3224, {0, 11, 5, -1});
    addToList(3225, {0, 5, -1});
    addToList(3226, {0, 5, -1});
    addToList(3227, {0, 5, -1});
}
