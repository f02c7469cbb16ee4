// The print structure of every contone model class at 720 x 720 dpi, and of most at 360 x 360:
// margins, paper size in pixels and the print and image areas by media source and borderless
// flag; the codes, flag words, microweave bits, media option and trim records by class; and the
// old 3800 class's printer resolution, bits per colour and microweave word by media and quality.
// The expected values are worked out by hand from the margins L 11, R 13, T 17, B 19, an image
// of 8 x 1000 pixels and an A4 sheet (2100 x 2970 tenths of a millimetre).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "backend/contone/contone_models.h"
#include "backend/contone/media/media_tables.h"
#include "contone_stub/contone_report.h"
#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

// A rig whose wrapper is the model's class: the Pro3800 family's creator picks it, the
// 7900/9900 class is made directly (the Stylus Pro contone back-end creates it).
struct ClassGeometryRig : WrapperRig {
    // The base rig comes first because the folder and model it provides feed everything below. The
    // wrapper is made next, then the job settings get defaults that a test may overwrite before it
    // opens the job. Changing a setting after OpenAndReport has no effect on the report already
    // returned.
    ClassGeometryRig(int model, int halftoneVersion) : WrapperRig(model) {
        if (X900(model)) {
            // The halftone version plays no part in this branch or the SC-T one; it matters to the
            // creator in the last branch alone.
            echo = std::make_unique<CPro79xx99xx>(folder.folder(), model, -1);
        } else if (model >= 3222 && model <= 3227) {
            // The typed pointer is kept until the colour flag is set, and then ownership moves to
            // the rig. Model 3222 gets m_rgb false and 3225 gets true, which the code tests below
            // see as input colours 4 and 7.
            auto t = std::make_unique<CTSeries>(folder.folder(), model, -1);
            t->m_rgb = model >= 3225;
            echo = std::move(t);
        } else {
            // The version helps to pick the class: the tests pass 100 with model 136 to get the
            // old 3800 class, which is the one made below version 200.
            echo = CreatePro3800Wrapper(model, halftoneVersion, folder.folder(), -1);
        }
        // These sizes give the small numbers in the geometry table. Where a class sizes the paper
        // by the image, the width is 8 + 11 + 13 = 32 pixels and the height is 1000 + 17 + 19 =
        // 1036.
        ojs.xResolution = 720;
        ojs.yResolution = 720;
        ojs.imageWidth = 8;
        ojs.imageHeight = 1000;
        ojs.marginLeft = 11;
        ojs.marginRight = 13;
        ojs.marginTop = 17;
        ojs.marginBottom = 19;
        // A density other than zero makes some classes send a media option record, so the test of
        // that record sets its own density in each case.
        ojs.colorDensity = 1024;
        // Media 352 has one print mode, 2880 x 1440, so the old class gets a known record here.
        // The other models search their own table for a suitable media and quality.
        if (model == 136) {  // the old class reads its printer resolution from the media record
            ojs.mediaTypeId = 352;
            ojs.quality = 0;
        } else {
            PrintAtTheJobResolution();
        }
    }

    // Used twice: the constructor picks the wrapper class by it, and OpenAndReport decides by it
    // whether a page must be printed before the job's report can be read. A model added here
    // changes both.
    static bool X900(int model) {
        for (int m : {144, 145, 187, 188, 3200, 3202, 3203, 3205, 3206, 3208})
            if (model == m) return true;
        return false;
    }

    // Opens the job; the stand-in's report of the print structure. The 11880 and the 7900 class
    // split the job by page: their open-job bytes go out with the first page's data.
    contone_stub::Report OpenAndReport() {
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a report. After a failed open the code still runs on to InitJob.
        EXPECT_EQ(Open(), 0);
        // A test that later prints its own page must allow for this one: on these models the job
        // already holds a page when the report comes back. PageRecordByClass avoids the extra page
        // by calling Open and Page itself.
        if (model == 167 || model == 189 || X900(model)) {
            EXPECT_EQ(Page(2), 0);
        }
        return InitJob();
    }

    // A media and quality that the model's media table prints at 720 x 720 dpi or finer, so that
    // the wrapper does not reduce the job's 720 x 720.
    void PrintAtTheJobResolution() {
        // The table is built for the job's use from the rig's own folder and model, so the search
        // sees the records that belong to this model. Without a table the media and quality stay
        // as the base rig left them.
        const auto table = CreateMediaTableFor(MediaTableUser::kJob, folder.folder(), model, "");
        if (!table) return;
        // The first match in table order wins, with qualities 0 to 5 tried for each media before
        // the next one. Both directions must reach 720: a 1440 x 720 mode is accepted and a 720 x
        // 360 mode is passed over. With no match the job's media and quality are left alone.
        for (const auto& [id, record] : table->Records())
            for (int q = 0; q < 6; ++q)
                if (table->GetPrnResX(model, id, q) >= 720 && table->GetPrnResY(model, id, q) >= 720) {
                    // The media and the quality are stored as a pair, because the resolution was
                    // looked up for the two together. A test that replaces one of them may get a
                    // coarser print mode.
                    ojs.mediaTypeId = id;
                    ojs.quality = q;
                    return;
                }
    }
};

// One row is one job: the resolution for both directions, the model, the media source and the
// borderless flag, followed by what the print structure must hold. The values are signed because
// some expected results fall below zero.
struct GeometryCase {
    int dpi, model, source, noMargin;
    // Expected margins in pixels of the row's resolution. Not every value scales with it: the
    // borderless 3800 rows have a top margin of 142 at 720 dpi and 71 at 360, but an extension of
    // 71 at both. On the 4880's borderless roll the extension is -5.
    struct {
        int left, top, extension;
    } margins;
    // Sheets are converted from tenths of a millimetre: 2100 x 720 / 254 = 5952.8 and 2970 x 720 /
    // 254 = 8418.9, which most classes cut to 5952 and 8418, while the 7900 rows expect 5953 and
    // 8419. On the roll the 7900, 7700 and SC-T rows keep the sheet's width and take the height
    // from the image, 1036 with margins and 1000 without.
    struct {
        int width, height;
    } paper;
    // The print and image areas can differ in either direction. On the R2880's roll with margins
    // at 720 dpi the print height is 1036 - 650 = 386 and the image height is 1036 - 24 = 1012.
    // The 11880's roll takes 168 off both sides of a 32 x 1036 paper, which gives -136 x 868, so a
    // negative width is an expected result here.
    struct {
        int printWidth, printHeight, imageWidth, imageHeight;
    } areas;
};

// Models: 190 R2880 RGB, 200 R3000 RGB, 164 4880, 165 7880, 167 11880, 144 7900, 194 7700,
// 183 3800 RGB, 192 3880, 136 3800 below halftone version 200, 3222 SC-T3000. Sources: 9 the roll, 1, 2 and
// 13 the sheet sources the 7900, 7700 and SC-T size by the sheet, 5 any other.
// clang-format off
const GeometryCase kGeometry[] = {
    {720, 190, 9, 0, {0, 84, 0}, {32, 1036}, {8, 386, 8, 1012}},
    {720, 190, 9, 1, {0, 84, 49}, {32, 1036}, {8, 1036, 8, 1000}},
    {720, 190, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7768, 5928, 8394}},
    {720, 190, 1, 1, {0, 84, 49}, {5952, 8418}, {5928, 8418, 5928, 8382}},
    {720, 190, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7768, 5928, 8394}},
    {720, 190, 5, 1, {0, 84, 49}, {5952, 8418}, {5928, 8418, 5928, 8382}},
    {720, 200, 9, 0, {0, 84, 0}, {32, 1036}, {8, 386, 8, 1012}},
    {720, 200, 9, 1, {0, 84, 49}, {32, 1036}, {8, 1036, 8, 1000}},
    {720, 200, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7768, 5928, 8394}},
    {720, 200, 1, 1, {0, 84, 49}, {5952, 8418}, {5928, 8418, 5928, 8382}},
    {720, 200, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7768, 5928, 8394}},
    {720, 200, 5, 1, {0, 84, 49}, {5952, 8418}, {5928, 8418, 5928, 8382}},
    {720, 164, 9, 0, {0, 0, 0}, {32, 1036}, {8, 1000, 8, 1000}},
    {720, 164, 9, 1, {0, 0, -5}, {32, 1036}, {8, 1036, 8, 1000}},
    {720, 164, 1, 0, {0, 13, 0}, {5952, 8418}, {5928, 7936, 5928, 8382}},
    {720, 164, 1, 1, {0, 13, 5}, {5952, 8418}, {6036, 8382, 6036, 8382}},
    {720, 164, 5, 0, {0, 13, 0}, {5952, 8418}, {5928, 7936, 5928, 8382}},
    {720, 164, 5, 1, {0, 13, 5}, {5952, 8418}, {6036, 8382, 6036, 8382}},
    {720, 165, 9, 0, {0, 19, 84}, {32, 1036}, {32, 1036, 32, 1036}},
    {720, 165, 9, 1, {0, 0, 84}, {32, 1036}, {10, 1036, 8, 1036}},
    {720, 165, 1, 0, {0, 19, 0}, {5952, 8418}, {32, 1036, 32, 1036}},
    {720, 165, 1, 1, {0, 0, 84}, {5952, 8418}, {5930, 8382, 5930, 8382}},
    {720, 165, 5, 0, {0, 19, 0}, {5952, 8418}, {32, 1036, 32, 1036}},
    {720, 165, 5, 1, {0, 0, 84}, {5952, 8418}, {5930, 8382, 5930, 8382}},
    {720, 167, 9, 0, {0, 0, 0}, {32, 1036}, {-136, 868, -136, 868}},
    {720, 167, 9, 1, {0, 0, 84}, {32, 1036}, {10, 1036, 8, 1036}},
    {720, 167, 1, 0, {0, 19, 84}, {5952, 8418}, {5784, 8250, 5784, 8250}},
    {720, 167, 1, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 167, 5, 0, {0, 19, 84}, {5952, 8418}, {5784, 8250, 5784, 8250}},
    {720, 167, 5, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 144, 9, 0, {0, 19, 84}, {5953, 1036}, {5785, 868, 5785, 868}},
    {720, 144, 9, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {720, 144, 1, 0, {0, 17, 0}, {5953, 8419}, {5785, 8006, 5785, 8006}},
    {720, 144, 1, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {720, 144, 5, 0, {0, 17, 0}, {5953, 1036}, {5785, 0, 5785, 0}},
    {720, 144, 5, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {720, 144, 2, 0, {0, 17, 0}, {5953, 8419}, {5785, 8006, 5785, 8383}},
    {720, 144, 2, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {720, 144, 13, 0, {0, 17, 0}, {5953, 8419}, {5785, 8006, 5785, 8006}},
    {720, 144, 13, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {720, 194, 9, 0, {0, 19, 84}, {5952, 1036}, {5784, 868, 5784, 868}},
    {720, 194, 9, 1, {0, 0, 84}, {5952, 1000}, {5930, 1000, 5928, 1000}},
    {720, 194, 1, 0, {0, 84, 0}, {5952, 8418}, {5784, 8005, 5784, 8005}},
    {720, 194, 1, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 194, 5, 0, {0, 84, 0}, {5952, 8418}, {5784, 0, 5784, 0}},
    {720, 194, 5, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 194, 2, 0, {0, 84, 0}, {5952, 8418}, {5784, 8005, 5784, 8382}},
    {720, 194, 2, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 194, 13, 0, {0, 84, 0}, {5952, 8418}, {5784, 8005, 5784, 8005}},
    {720, 194, 13, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 183, 9, 0, {0, 84, 0}, {32, 1036}, {8, 470, 8, 1000}},
    {720, 183, 9, 1, {0, 142, 71}, {32, 1036}, {10, 1036, 8, 1012}},
    {720, 183, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {720, 183, 1, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {720, 183, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {720, 183, 5, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {720, 192, 9, 0, {0, 84, 0}, {32, 1036}, {8, 470, 8, 1000}},
    {720, 192, 9, 1, {0, 142, 71}, {32, 1036}, {10, 1036, 8, 1012}},
    {720, 192, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {720, 192, 1, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {720, 192, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {720, 192, 5, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {720, 136, 9, 0, {0, 84, 0}, {32, 1036}, {8, 470, 8, 1000}},
    {720, 136, 9, 1, {0, 142, 71}, {32, 1036}, {10, 1036, 8, 1012}},
    {720, 136, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {720, 136, 1, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {720, 136, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {720, 136, 5, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {360, 190, 9, 0, {0, 42, 0}, {32, 1036}, {8, 711, 8, 1012}},
    {360, 190, 9, 1, {0, 42, 49}, {32, 1036}, {8, 1036, 8, 1000}},
    {360, 190, 1, 0, {0, 42, 0}, {2976, 4209}, {2952, 3884, 2952, 4185}},
    {360, 190, 1, 1, {0, 42, 49}, {2976, 4209}, {2952, 4209, 2952, 4173}},
    {360, 190, 5, 0, {0, 42, 0}, {2976, 4209}, {2952, 3884, 2952, 4185}},
    {360, 190, 5, 1, {0, 42, 49}, {2976, 4209}, {2952, 4209, 2952, 4173}},
    {360, 164, 9, 0, {0, 0, 0}, {32, 1036}, {8, 1000, 8, 1000}},
    {360, 164, 9, 1, {0, 0, -5}, {32, 1036}, {8, 1036, 8, 1000}},
    {360, 164, 1, 0, {0, 13, 0}, {2976, 4209}, {2952, 3968, 2952, 4173}},
    {360, 164, 1, 1, {0, 13, 5}, {2976, 4209}, {3018, 4173, 3018, 4173}},
    {360, 164, 5, 0, {0, 13, 0}, {2976, 4209}, {2952, 3968, 2952, 4173}},
    {360, 164, 5, 1, {0, 13, 5}, {2976, 4209}, {3018, 4173, 3018, 4173}},
    {360, 165, 9, 0, {0, 19, 42}, {32, 1036}, {32, 1036, 32, 1036}},
    {360, 165, 9, 1, {0, 0, 42}, {32, 1036}, {10, 1036, 8, 1036}},
    {360, 165, 1, 0, {0, 19, 0}, {2976, 4209}, {32, 1036, 32, 1036}},
    {360, 165, 1, 1, {0, 0, 42}, {2976, 4209}, {2954, 4173, 2954, 4173}},
    {360, 165, 5, 0, {0, 19, 0}, {2976, 4209}, {32, 1036, 32, 1036}},
    {360, 165, 5, 1, {0, 0, 42}, {2976, 4209}, {2954, 4173, 2954, 4173}},
    {360, 167, 9, 0, {0, 0, 0}, {32, 1036}, {-52, 952, -52, 952}},
    {360, 167, 9, 1, {0, 0, 42}, {32, 1036}, {10, 1036, 8, 1036}},
    {360, 167, 1, 0, {0, 19, 42}, {2976, 4209}, {2892, 4125, 2892, 4125}},
    {360, 167, 1, 1, {0, 0, 42}, {2976, 4209}, {2954, 4209, 2952, 4209}},
    {360, 167, 5, 0, {0, 19, 42}, {2976, 4209}, {2892, 4125, 2892, 4125}},
    {360, 167, 5, 1, {0, 0, 42}, {2976, 4209}, {2954, 4209, 2952, 4209}},
    {360, 144, 9, 0, {0, 19, 42}, {2976, 1036}, {2892, 952, 2892, 952}},
    {360, 144, 9, 1, {0, 0, 42}, {2976, 1000}, {2954, 1000, 2952, 1000}},
    {360, 144, 1, 0, {0, 17, 0}, {2976, 4210}, {2892, 3995, 2892, 3995}},
    {360, 144, 1, 1, {0, 0, 42}, {2976, 1000}, {2954, 1000, 2952, 1000}},
    {360, 144, 5, 0, {0, 17, 0}, {2976, 1036}, {2892, 0, 2892, 0}},
    {360, 144, 5, 1, {0, 0, 42}, {2976, 1000}, {2954, 1000, 2952, 1000}},
    {360, 194, 9, 0, {0, 19, 42}, {2976, 1036}, {2892, 952, 2892, 952}},
    {360, 194, 9, 1, {0, 0, 42}, {2976, 1000}, {2954, 1000, 2952, 1000}},
    {360, 194, 1, 0, {0, 42, 0}, {2976, 4209}, {2892, 3994, 2892, 3994}},
    {360, 194, 1, 1, {0, 0, 42}, {2976, 4209}, {2954, 4209, 2952, 4209}},
    {360, 194, 5, 0, {0, 42, 0}, {2976, 4209}, {2892, 0, 2892, 0}},
    {360, 194, 5, 1, {0, 0, 42}, {2976, 4209}, {2954, 4209, 2952, 4209}},
    {360, 183, 9, 0, {0, 42, 0}, {32, 1036}, {8, 753, 8, 1000}},
    {360, 183, 9, 1, {0, 71, 71}, {32, 1036}, {10, 1036, 8, 1012}},
    {360, 183, 1, 0, {0, 42, 0}, {2976, 4209}, {2952, 3926, 2952, 4173}},
    {360, 183, 1, 1, {0, 71, 71}, {2976, 4209}, {2954, 4209, 2952, 4185}},
    {360, 183, 5, 0, {0, 42, 0}, {2976, 4209}, {2952, 3926, 2952, 4173}},
    {360, 183, 5, 1, {0, 71, 71}, {2976, 4209}, {2954, 4209, 2952, 4185}},
    {360, 136, 9, 0, {0, 42, 0}, {32, 1036}, {8, 753, 8, 1000}},
    {360, 136, 9, 1, {0, 71, 71}, {32, 1036}, {10, 1036, 8, 1012}},
    {360, 136, 1, 0, {0, 42, 0}, {2976, 4209}, {2952, 3926, 2952, 4173}},
    {360, 136, 1, 1, {0, 71, 71}, {2976, 4209}, {2954, 4209, 2952, 4185}},
    {360, 136, 5, 0, {0, 42, 0}, {2976, 4209}, {2952, 3926, 2952, 4173}},
    {360, 136, 5, 1, {0, 71, 71}, {2976, 4209}, {2954, 4209, 2952, 4185}},
    {720, 3222, 9, 0, {0, 0, 0}, {5952, 1036}, {5784, 868, 5784, 868}},
    {720, 3222, 9, 1, {0, 0, 84}, {5952, 1000}, {5930, 1000, 5928, 1000}},
    {720, 3222, 1, 0, {0, 84, 0}, {5952, 8418}, {5784, 8005, 5784, 8005}},
    {720, 3222, 1, 1, {0, 84, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 3222, 5, 0, {0, 84, 0}, {5952, 8418}, {5784, 0, 5784, 0}},
    {720, 3222, 5, 1, {0, 84, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 3222, 2, 0, {0, 84, 0}, {5952, 8418}, {5784, 0, 5784, 0}},
    {720, 3222, 2, 1, {0, 84, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {720, 3222, 13, 0, {0, 84, 0}, {5952, 8418}, {5784, 8005, 5784, 8005}},
    {720, 3222, 13, 1, {0, 84, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {360, 3222, 9, 0, {0, 0, 0}, {2976, 1036}, {2892, 952, 2892, 952}},
    {360, 3222, 9, 1, {0, 0, 42}, {2976, 1000}, {2954, 1000, 2952, 1000}},
    {360, 3222, 1, 0, {0, 42, 0}, {2976, 4209}, {2892, 3994, 2892, 3994}},
    {360, 3222, 1, 1, {0, 42, 42}, {2976, 4209}, {2954, 4209, 2952, 4209}},
    {360, 3222, 5, 0, {0, 42, 0}, {2976, 4209}, {2892, 0, 2892, 0}},
    {360, 3222, 5, 1, {0, 42, 42}, {2976, 4209}, {2954, 4209, 2952, 4209}},
};
// clang-format on

TEST(ContoneModelClassGeometry, MarginsPaperSizeAndAreasByClassAndResolution) {
    // Each row builds a new rig, so no open job, page or changed setting carries over from the row
    // before.
    for (const GeometryCase& c : kGeometry) {
        // The trace names the row in any failure message; without it, a failed comparison in this
        // long table could not be tied to its job.
        SCOPED_TRACE(testing::Message()
                     << c.dpi << " dpi, model " << c.model << " source " << c.source << " NM " << c.noMargin);
        // Version 100 is below 200, so the rows for model 136 run the old 3800 class.
        ClassGeometryRig rig(c.model, 100);
        // A model without a wrapper cannot run a job, so the test stops here instead of going on
        // with a null pointer.
        ASSERT_NE(rig.echo, nullptr);
        // This replaces the constructor's 720 in both directions. The media chosen there prints at
        // 720 or finer, so it suits the 360 dpi rows as well.
        rig.ojs.xResolution = rig.ojs.yResolution = c.dpi;
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        const contone_stub::Report r = rig.OpenAndReport();
        // The expected pixel values hold for this resolution alone. If the wrapper had reduced the
        // job, every comparison below would mislead, so a mismatch ends the test.
        ASSERT_EQ(r.Int("prt.xResolution"), c.dpi);
        ASSERT_EQ(r.Int("prt.yResolution"), c.dpi);
        // From here on a mismatch is recorded and the checks go on, so one run shows all the wrong
        // fields of a row and of the rows after it.
        EXPECT_EQ(r.Int("prt.leftMargin"), c.margins.left);
        EXPECT_EQ(r.Int("prt.topMargin"), c.margins.top);
        EXPECT_EQ(r.Int("prt.borderlessExtension"), c.margins.extension);
        EXPECT_EQ(r.Int("prt.paperWidth"), c.paper.width);
        EXPECT_EQ(r.Int("prt.paperHeight"), c.paper.height);
        EXPECT_EQ(r.Int("prt.printAreaWidth"), c.areas.printWidth);
        EXPECT_EQ(r.Int("prt.printAreaHeight"), c.areas.printHeight);
        EXPECT_EQ(r.Int("prt.imageAreaWidth"), c.areas.imageWidth);
        EXPECT_EQ(r.Int("prt.imageAreaHeight"), c.areas.imageHeight);
    }
}

// The old 3800 class prints 1 bit a colour at 360 and 2880 dpi across and 2 bits otherwise; its
// microweave word is 0 only at 360 x 360. The 3800 media table's print modes: 0 is 360 x 360,
// 2 is 720 x 360, 4 is 720 x 720, 6 is 1440 x 720 and 8 is 2880 x 1440; media 352 has mode 8
// alone, 358 modes 0 and 2, 331 modes 6 and 8, 274 modes 4 and 6 (two rows each, so qualities
// 1 and 2 move down a row).
TEST(ContoneModelClassGeometry, OldPro3800BitsPerColourAndMicroweaveByPrinterResolution) {
    // The first two fields choose the media record and the other four are what the print structure
    // must then show.
    struct Case {
        int media, quality, printerX, printerY, bits, microWeave;
    };
    // The resolution across decides the bits: media 331 gives 1440 x 720 with 2 bits at quality 0,
    // and 2880 x 1440 with 1 bit at quality 2. Media 358 at quality 2 is the edge case for the
    // microweave word: 720 x 360 already gives 1, although one direction is still 360. Media 352
    // has a single mode, so quality 5 gives the same result as quality 0.
    const Case cases[] = {
        {352, 0, 2880, 1440, 1, 1}, {358, 0, 360, 360, 1, 0},  {358, 1, 360, 360, 1, 0},
        {358, 2, 720, 360, 2, 1},   {331, 0, 1440, 720, 2, 1}, {331, 2, 2880, 1440, 1, 1},
        {274, 0, 720, 720, 2, 1},   {274, 2, 1440, 720, 2, 1}, {352, 5, 2880, 1440, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "media " << c.media << " quality " << c.quality);
        // The constructor's media 352 at quality 0 is replaced in the next lines by the pair under
        // test.
        ClassGeometryRig rig(136, 100);
        rig.ojs.mediaTypeId = c.media;
        rig.ojs.quality = c.quality;
        // The job asks for the same 2880 x 1440 in every case, so a difference in the reported
        // printer resolution comes from the media and quality and not from the job.
        rig.ojs.xResolution = 2880;
        rig.ojs.yResolution = 1440;
        const contone_stub::Report r = rig.OpenAndReport();
        // The printer resolution is checked before the two values that follow from it, so that a
        // failure shows whether the record or the rule was wrong.
        EXPECT_EQ(r.Int("prt.printerXResolution"), c.printerX);
        EXPECT_EQ(r.Int("prt.printerYResolution"), c.printerY);
        EXPECT_EQ(r.Int("prt.bitsPerColor"), c.bits);
        EXPECT_EQ(r.Int("prt.microWeave"), c.microWeave);  // print direction 1: no bit 0x4
    }
}

// Version, input colour, both family codes and the flag word by model, with the borderless flag
// clear and set, on a sheet source (5) that no class treats apart.
TEST(ContoneModelClassCodes, VersionInputColourFamilyAndFlagsByModel) {
    // A single family code is expected in two fields of the print structure. The flag words are
    // unsigned because bit 31 is set in all of them. Borderless can both add and remove bits: the
    // 4880 gains 0x410, from 0x80000800 to 0x80000C10, while the 11880 goes from 0x80000810 to
    // 0x80010010, losing 0x800 and gaining 0x10000.
    struct Case {
        int model, version, inputColor, familyCode;
        uint32_t flagsClear, flagsSet;
    };
    // clang-format off
    const Case cases[] = {
    {190, 8, 7, 9, 0x80000010u, 0x80000010u},
    {200, 8, 7, 9, 0x80000010u, 0x80000010u},
    {164, 8, 4, 9, 0x80000800u, 0x80000C10u},
    {168, 8, 4, 1, 0x80000800u, 0x80000C10u},
    {184, 8, 7, 9, 0x80000800u, 0x80000C10u},
    {165, 8, 4, 9, 0x80000800u, 0x80000C00u},
    {166, 8, 4, 9, 0x80000800u, 0x80000C00u},
    {169, 8, 4, 1, 0x80000800u, 0x80000C00u},
    {170, 8, 4, 1, 0x80000800u, 0x80000C00u},
    {185, 8, 7, 9, 0x80000800u, 0x80000C00u},
    {186, 8, 7, 9, 0x80000800u, 0x80000C00u},
    {167, 10, 4, 9, 0x80000810u, 0x80010010u},
    {189, 10, 7, 9, 0x80000810u, 0x80010010u},
    {144, 8, 4, 16, 0x80000810u, 0x80000410u},
    {145, 8, 4, 16, 0x80000810u, 0x80000410u},
    {187, 8, 7, 16, 0x80000810u, 0x80000410u},
    {188, 8, 7, 16, 0x80000810u, 0x80000410u},
    {3200, 8, 4, 16, 0x80000810u, 0x80000410u},
    {3202, 8, 7, 16, 0x80000810u, 0x80000410u},
    {3203, 8, 4, 16, 0x80000810u, 0x80000410u},
    {3205, 8, 7, 16, 0x80000810u, 0x80000410u},
    {3206, 8, 4, 16, 0x80000810u, 0x80000410u},
    {3208, 8, 7, 16, 0x80000810u, 0x80000410u},
    {194, 8, 4, 1, 0x80000810u, 0x80000410u},
    {195, 8, 4, 1, 0x80000810u, 0x80000410u},
    {196, 8, 7, 1, 0x80000810u, 0x80000410u},
    {197, 8, 7, 1, 0x80000810u, 0x80000410u},
    {183, 8, 7, 9, 0x80000010u, 0x80010010u},
    {193, 8, 7, 9, 0x80000010u, 0x80010010u},
    {3222, 8, 4, 1, 0x80000000u, 0x80000410u},
    {3225, 8, 7, 1, 0x80000000u, 0x80000410u},
    {192, 8, 4, 9, 0x80000010u, 0x80010010u},
    {136, 8, 4, 9, 0x80000010u, 0x80010010u},
    };
    // clang-format on
    for (const Case& c : cases)
        for (int nm : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "model " << c.model << " NM " << nm);
            // The rig is made inside the inner loop because the borderless flag has to be set
            // before the job opens; one open job cannot serve both values.
            ClassGeometryRig rig(c.model, 100);
            ASSERT_NE(rig.echo, nullptr);
            rig.ojs.mediaSource = 5;
            rig.ojs.noMargin = nm;
            const contone_stub::Report r = rig.OpenAndReport();
            EXPECT_EQ(r.Int("prt.version"), c.version);
            EXPECT_EQ(r.Int("prt.inputColor"), c.inputColor);
            EXPECT_EQ(r.Int("prt.familyCode"), c.familyCode);
            EXPECT_EQ(r.Int("prt.familyCode2"), c.familyCode);
            // The cast compares the 32-bit pattern, so the result is the same if the report gives
            // the word as a negative number: -2147483632 becomes 0x80000010.
            EXPECT_EQ(static_cast<uint32_t>(r.Int("prt.flags")), nm ? c.flagsSet : c.flagsClear);
        }
}

// Paper-source codes of every class for the media sources 1, 2, 5, 9 (roll), 13, 19, 20 and 32.
TEST(ContoneModelClassCodes, PaperSourceByClassSourceAndBorderless) {
    // The order here is the column order of both arrays in each case, so a source added or moved
    // must be added or moved in every row as well.
    const int sources[8] = {1, 2, 5, 9, 13, 19, 20, 32};
    struct Case {
        int model;
        // Codes with the borderless flag clear and set, matched to the sources by index. For model
        // 190, index 3 is source 9, the roll, with 256 clear and 257 set; index 6 is source 20,
        // with 273 and 274. Some codes ignore the flag, such as the 4880's 530 for the roll.
        int clear[8], set[8];
    };
    // clang-format off
    const Case cases[] = {
    {190, {7, 259, 259, 256, 259, 279, 273, 259}, {259, 259, 259, 257, 259, 279, 274, 259}},
    {200, {7, 259, 259, 256, 259, 284, 259, 279}, {259, 259, 259, 257, 259, 285, 259, 279}},
    {164, {7, 7, 7, 530, 4, 7, 7, 7}, {7, 7, 7, 530, 4, 7, 7, 7}},
    {165, {7, 7, 7, 530, 7, 4, 271, 7}, {7, 7, 7, 530, 7, 4, 271, 7}},
    {167, {7, 7, 7, 530, 7, 4, 271, 7}, {7, 7, 7, 531, 7, 4, 271, 7}},
    {144, {7, 7, 530, 530, 4, 530, 530, 530}, {258, 258, 530, 531, 264, 530, 530, 530}},
    {194, {530, 530, 530, 530, 4, 530, 530, 530}, {530, 530, 530, 531, 264, 530, 530, 530}},
    {183, {7, 7, 7, 7, 7, 4, 273, 7}, {259, 259, 259, 259, 259, 4, 274, 259}},
    {192, {7, 7, 7, 7, 7, 4, 273, 7}, {259, 259, 259, 259, 259, 4, 274, 259}},
    {136, {7, 7, 7, 7, 7, 4, 273, 7}, {259, 259, 259, 259, 259, 4, 274, 259}},
    {3222, {530, 530, 530, 530, 4, 279, 530, 530}, {530, 530, 530, 531, 264, 279, 530, 530}},
    };
    // clang-format on
    for (const Case& c : cases)
        for (int i = 0; i < 8; ++i)
            for (int nm : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << "model " << c.model << " source " << sources[i] << " NM " << nm);
                // Each combination of class, source and flag is a job of its own: 11 classes x 8
                // sources x 2 flags make 176 jobs.
                ClassGeometryRig rig(c.model, 100);
                ASSERT_NE(rig.echo, nullptr);
                rig.ojs.mediaSource = sources[i];
                rig.ojs.noMargin = nm;
                // The loop's flag value chooses the array, so the setting sent to the job and the
                // expected code cannot get out of step.
                EXPECT_EQ(rig.OpenAndReport().Int("prt.paperSource"), nm ? c.set[i] : c.clear[i]);
            }
}

// The photo printers' flag word: the roll replaces it (borderless clear) or adds 0xC01
// (borderless set); borderless on source 1 or the model's second sheet source (20 on the R2880,
// 19 on the R3000) adds 0x10000.
TEST(ContoneModelClassCodes, PhotoPrinterFlagsByRollAndSheetSource) {
    // For both models the starting word is 0x80000010. On the borderless roll 0xC01 is added,
    // giving 0x80000C11, and on borderless source 1 0x10000 is added, giving 0x80010010. Source 32
    // is the control: its word is the same with the flag clear and set.
    struct Case {
        int model, source, noMargin;
        uint32_t flags;
    };
    // clang-format off
    const Case cases[] = {
    {190, 1, 0, 0x80000010u},
    {190, 1, 1, 0x80010010u},
    {190, 9, 0, 0x80000811u},
    {190, 9, 1, 0x80000C11u},
    {190, 19, 0, 0x80000010u},
    {190, 19, 1, 0x80000010u},
    {190, 20, 0, 0x80000010u},
    {190, 20, 1, 0x80010010u},
    {190, 32, 0, 0x80000010u},
    {190, 32, 1, 0x80000010u},
    {200, 1, 0, 0x80000010u},
    {200, 1, 1, 0x80010010u},
    {200, 9, 0, 0x80000811u},
    {200, 9, 1, 0x80000C11u},
    {200, 19, 0, 0x80000010u},
    {200, 19, 1, 0x80010010u},
    {200, 20, 0, 0x80000010u},
    {200, 20, 1, 0x80000010u},
    {200, 32, 0, 0x80000010u},
    {200, 32, 1, 0x80000010u},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "model " << c.model << " source " << c.source << " NM " << c.noMargin);
        ClassGeometryRig rig(c.model, 100);
        // Source and flag are set together before the job opens, since the word depends on the
        // pair: neither the source nor the flag alone brings in 0x10000.
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        EXPECT_EQ(static_cast<uint32_t>(rig.OpenAndReport().Int("prt.flags")), c.flags);
    }
}

// Microweave bit 0x800: always on the 11880; on the 7900 class below 1440 dpi in both directions,
// except on the 4900 models 3206 and 3208; never on the others. Chart mode adds flag 0x800000 on
// the 7900 and 7700 classes only.
TEST(ContoneModelClassCodes, MicroweaveBitAndChartFlag) {
    // The resolution is that of the job, and bit800 says whether the class must add the bit to the
    // word from the media table.
    struct Case {
        int model, x, y;
        bool bit800;
    };
    // The 7900 is tried with 1440 in one direction at a time, 720 x 1440 and 1440 x 720, and loses
    // the bit in both. This shows that both directions must stay below 1440. The 11880 keeps the
    // bit even at 1440 x 1440.
    const Case cases[] = {
        {167, 720, 720, true},   {167, 1440, 1440, true}, {144, 720, 720, true},   {144, 720, 1440, false},
        {144, 1440, 720, false}, {187, 360, 360, true},   {3206, 720, 720, false}, {3208, 720, 720, false},
        {194, 720, 720, false},  {164, 720, 720, false},  {190, 720, 720, false},  {192, 720, 720, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " at " << c.x << " x " << c.y);
        ClassGeometryRig rig(c.model, 100);
        rig.ojs.xResolution = c.x;
        rig.ojs.yResolution = c.y;
        // The media table's word with the class's bit added (print direction 1 adds nothing).
        const auto table = CreateMediaTableFor(MediaTableUser::kJob, rig.folder.folder(), c.model, "");
        // The table is used right below to work out the expected word, so the test cannot go on
        // without it.
        ASSERT_TRUE(table);
        // The base word is read from the table for the job's own media and quality instead of
        // being written down as a number. The test therefore checks what the class adds and does
        // not depend on the table's contents.
        const auto word =
            static_cast<uint32_t>(table->uiMicroWeave(c.model, rig.ojs.mediaTypeId, rig.ojs.quality));
        // The bit is joined with OR, so the other bits of the table's word must come through
        // unchanged too.
        EXPECT_EQ(static_cast<uint32_t>(rig.OpenAndReport().Int("prt.microWeave")),
                  word | (c.bit800 ? 0x800u : 0u));
    }
    // The first two words are the usual ones with the chart flag joined in: 0x80000810 | 0x800000
    // = 0x80800810. The other three models are there to show that chart mode leaves their words as
    // they were.
    const std::pair<int, uint32_t> chartFlags[] = {
        {144, 0x80800810u}, {194, 0x80800810u}, {164, 0x80000800u}, {167, 0x80000810u}, {192, 0x80000010u}};
    for (const auto& [model, flags] : chartFlags) {
        SCOPED_TRACE(model);
        ClassGeometryRig rig(model, 100);
        // Chart mode is the one setting changed from the rig's defaults, so a different flag word
        // can be put down to it.
        rig.ojs.chartMode = 1;
        EXPECT_EQ(static_cast<uint32_t>(rig.OpenAndReport().Int("prt.flags")), flags);
    }
}

// Print direction 0 adds microweave bit 0x4 in every class; offset 92 of the print structure is
// 0xFFFF; a page cannot open before the job (-42).
TEST(ContoneModelClassCodes, PrintDirectionBitOffset92AndNoPageBeforeTheJob) {
    // One model stands for each class here, including both photo printers, the old 3800 and the
    // SC-T.
    for (int model : {190, 200, 164, 165, 167, 144, 194, 183, 192, 136, 3222}) {
        SCOPED_TRACE(model);
        // Indexed by print direction, so that the words of two separate jobs can be compared once
        // the inner loop is done.
        long long word[2] = {0, 0};
        for (int direction : {0, 1}) {
            ClassGeometryRig rig(model, 100);
            rig.ojs.printDirection = direction;
            const contone_stub::Report r = rig.OpenAndReport();
            word[direction] = r.Int("prt.microWeave");
            EXPECT_EQ(r.Int("prt.allOnes"), 0xFFFF);
        }
        // The comparison below would also pass if both words had the bit, because OR with 4 would
        // then change nothing. This check rules that out: direction 1 must leave the bit clear.
        EXPECT_EQ(word[1] & 4, 0);
        EXPECT_EQ(word[0], word[1] | 4);
        // A new rig is needed because the ones above have opened their jobs. Here the wrapper is
        // called directly, with no Open before it, so the return code is the wrapper's own.
        ClassGeometryRig unopened(model, 100);
        EXPECT_EQ(unopened.echo->OpenPage(), -42);
    }
}

// The three 3800 classes look their media up without bit 31 of the job's media type ID; the
// print structure keeps the job's ID as it is. Media 1 has print modes 0 and 2, so the 3800
// RGB's page takes halftone mode 3 from its record at quality 0.
TEST(ContoneModelClassCodes, Pro3800ClassesDropBit31OfTheMediaForTheTable) {
    for (int model : {183, 192}) {
        // The media differ in their print modes, so that a lookup which missed the record would be
        // likely to show in the values compared below.
        for (int media : {1, 357, 331, 275}) {
            SCOPED_TRACE(testing::Message() << "model " << model << " media " << media);
            // The job with the plain ID supplies the expected values, so the test holds no numbers
            // from the media table.
            ClassGeometryRig plain(model, 100);
            plain.ojs.mediaTypeId = media;
            // Media 1 is read at quality 0 and the others at quality 1. The flagged job below uses
            // the same rule, since the two jobs may differ in bit 31 and nothing else.
            plain.ojs.quality = media == 1 ? 0 : 1;
            const contone_stub::Report want = plain.OpenAndReport();
            ClassGeometryRig flagged(model, 100);
            // The bit is joined in unsigned arithmetic and the result is then turned into the
            // signed type. Media 1 becomes 0x80000001, which is -2147483647 as a signed number.
            flagged.ojs.mediaTypeId = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(media));
            flagged.ojs.quality = media == 1 ? 0 : 1;
            const contone_stub::Report r = flagged.OpenAndReport();
            // These four values depend on the media record, so equal results show that the flagged
            // ID led to the same record as the plain one.
            EXPECT_EQ(r.Int("prt.bitsPerColor"), want.Int("prt.bitsPerColor"));
            EXPECT_EQ(r.Int("prt.microWeave"), want.Int("prt.microWeave"));
            EXPECT_EQ(r.Int("prt.printerXResolution"), want.Int("prt.printerXResolution"));
            EXPECT_EQ(r.Int("prt.printerYResolution"), want.Int("prt.printerYResolution"));
            // The other half of the rule: the bit is dropped for the lookup, yet the ID sent on to
            // the printer side must still carry it.
            EXPECT_EQ(static_cast<uint32_t>(r.Int("prt.mediaTypeId")),
                      0x80000000u | static_cast<uint32_t>(media));
            // The halftone mode belongs to the page and not to the job, so both rigs have to print
            // a page first. OpenAndReport prints none for these two models, which makes this page
            // the first InitPage report, the one read at index 0.
            ASSERT_EQ(plain.Page(2), 0);
            ASSERT_EQ(flagged.Page(2), 0);
            EXPECT_EQ(flagged.Reports("InitPage").at(0).Int("page.halftoneMode"),
                      plain.Reports("InitPage").at(0).Int("page.halftoneMode"));
        }
    }
}

// The photo printers' own trim record when borderless: the fourth area value is the print height
// plus 226 at 720 dpi across and plus 113 otherwise.
TEST(ContoneModelClassCodes, PhotoPrinterTrimRecordHeight) {
    // The amount added depends on the resolution: 8418 + 226 = 8644 at 720 dpi and 4209 + 113 =
    // 4322 at 360. Both photo printers are expected to give the same numbers.
    struct Case {
        int model, dpi, printHeight, trimHeight;
    };
    // An A4 sheet on source 1: 8418 pixels at 720 dpi, 4209 at 360.
    const Case cases[] = {
        {190, 720, 8418, 8644}, {190, 360, 4209, 4322}, {200, 720, 8418, 8644}, {200, 360, 4209, 4322}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " at " << c.dpi);
        ClassGeometryRig rig(c.model, 100);
        rig.ojs.xResolution = rig.ojs.yResolution = c.dpi;
        // Source 1 makes the A4 sheet set the paper size. On the roll the height would come from
        // the image and the expected numbers would not hold.
        rig.ojs.mediaSource = 1;
        rig.ojs.noMargin = 1;
        const contone_stub::Report r = rig.OpenAndReport();
        // The trim height is built on the print height, so this is checked first; if both fail,
        // the fault lies in the area and not in the trim record.
        EXPECT_EQ(r.Int("prt.printAreaHeight"), c.printHeight);
        EXPECT_EQ(r.Int("trim.imageAreaHeight"), c.trimHeight);
    }
}

// The media option record by class: absent, or version, flags (0x01 colour density, 0x10 vacuum
// power, 0x40 dry time) and the fields the flags name, from the job's dry time, colour density,
// vacuum power and chart mode.
TEST(ContoneModelClassCodes, MediaOptionRecordByClass) {
    // The first five fields describe the job and the rest the record it should produce. The flags
    // add up: the 7900 with dry time 90, density 700 and vacuum power 40 expects 0x40 | 0x01 |
    // 0x10 = 0x51.
    struct Case {
        int model, dryTime, colorDensity, vacuumPower, chartMode;
        // When this is false the fields after it are not looked at, and the zeros in those rows
        // are filler.
        bool present;
        // A value whose flag is clear is expected as 0 even if the job sets it: the 7700 with
        // vacuum power 40 has 0 in that field. The 7900 in chart mode is the exception: its flags
        // drop from 0x51 to 0x11, losing the dry time flag, while the dry time field stays 90.
        int version, flags, dry, vacuum, density;
    };
    // clang-format off
    const Case cases[] = {
        {190, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {190, 120, 0, 30, 0, false, 0, 0, 0, 0, 0},
        {190, 0, 1024, 30, 0, false, 0, 0, 0, 0, 0},
        {190, 90, 700, 40, 0, false, 0, 0, 0, 0, 0},
        {190, 90, 700, 40, 1, false, 0, 0, 0, 0, 0},
        {200, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {200, 120, 0, 30, 0, false, 0, 0, 0, 0, 0},
        {200, 0, 1024, 30, 0, true, 2, 0x01, 0, 0, 1024},
        {200, 90, 700, 40, 0, true, 2, 0x01, 0, 0, 700},
        {200, 90, 700, 40, 1, true, 2, 0x01, 0, 0, 700},
        {164, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {164, 120, 0, 30, 0, true, 2, 0x40, 120, 0, 0},
        {164, 0, 1024, 30, 0, false, 0, 0, 0, 0, 0},
        {164, 90, 700, 40, 0, true, 2, 0x40, 90, 0, 0},
        {164, 90, 700, 40, 1, true, 2, 0x40, 90, 0, 0},
        {165, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {165, 120, 0, 30, 0, true, 2, 0x40, 120, 0, 0},
        {165, 0, 1024, 30, 0, false, 0, 0, 0, 0, 0},
        {165, 90, 700, 40, 0, true, 2, 0x40, 90, 0, 0},
        {165, 90, 700, 40, 1, true, 2, 0x40, 90, 0, 0},
        {167, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {167, 120, 0, 30, 0, true, 2, 0x40, 120, 0, 0},
        {167, 0, 1024, 30, 0, false, 0, 0, 0, 0, 0},
        {167, 90, 700, 40, 0, true, 2, 0x40, 90, 0, 0},
        {167, 90, 700, 40, 1, true, 2, 0x40, 90, 0, 0},
        {144, 0, 0, 0, 0, true, 3, 0x10, 0, 0, 0},
        {144, 120, 0, 30, 0, true, 3, 0x50, 120, 30, 0},
        {144, 0, 1024, 30, 0, true, 3, 0x11, 0, 30, 1024},
        {144, 90, 700, 40, 0, true, 3, 0x51, 90, 40, 700},
        {144, 90, 700, 40, 1, true, 3, 0x11, 90, 40, 700},
        {194, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {194, 120, 0, 30, 0, true, 3, 0x40, 120, 0, 0},
        {194, 0, 1024, 30, 0, true, 3, 0x01, 0, 0, 1024},
        {194, 90, 700, 40, 0, true, 3, 0x41, 90, 0, 700},
        {194, 90, 700, 40, 1, false, 0, 0, 0, 0, 0},
        {183, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {183, 120, 0, 30, 0, false, 0, 0, 0, 0, 0},
        {183, 0, 1024, 30, 0, true, 2, 0x01, 0, 0, 1024},
        {183, 90, 700, 40, 0, true, 2, 0x01, 0, 0, 700},
        {183, 90, 700, 40, 1, true, 2, 0x01, 0, 0, 700},
        {192, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {192, 120, 0, 30, 0, false, 0, 0, 0, 0, 0},
        {192, 0, 1024, 30, 0, false, 0, 0, 0, 0, 0},
        {192, 90, 700, 40, 0, false, 0, 0, 0, 0, 0},
        {192, 90, 700, 40, 1, false, 0, 0, 0, 0, 0},
        {136, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {136, 120, 0, 30, 0, false, 0, 0, 0, 0, 0},
        {136, 0, 1024, 30, 0, false, 0, 0, 0, 0, 0},
        {136, 90, 700, 40, 0, false, 0, 0, 0, 0, 0},
        {136, 90, 700, 40, 1, false, 0, 0, 0, 0, 0},
        {3222, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {3222, 120, 0, 30, 0, true, 3, 0x40, 120, 0, 0},
        {3222, 0, 1024, 30, 0, true, 3, 0x01, 0, 0, 1024},
        {3222, 90, 700, 40, 0, true, 3, 0x41, 90, 0, 700},
        {3222, 90, 700, 40, 1, false, 0, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " dry " << c.dryTime << " density "
                                        << c.colorDensity << " chart " << c.chartMode);
        ClassGeometryRig rig(c.model, 100);
        // All four settings are written in every case, zeros included, so that the constructor's
        // density of 1024 cannot bring in a record that the row does not expect.
        rig.ojs.dryTime = c.dryTime;
        rig.ojs.colorDensity = c.colorDensity;
        rig.ojs.vacuumPower = c.vacuumPower;
        rig.ojs.chartMode = c.chartMode;
        const contone_stub::Report r = rig.OpenAndReport();
        // An absent record shows as a null pointer in the print structure. There are then no
        // record fields to compare, so the loop moves on to the next case.
        if (!c.present) {
            EXPECT_EQ(r.Get("prt.mediaOption"), "null");
            continue;
        }
        // The version goes with the class and not with the settings: where a record is present it
        // is 3 on the 7900, 7700 and SC-T and 2 on the other classes.
        EXPECT_EQ(r.Int("mediaopt.Version"), c.version);
        EXPECT_EQ(r.Int("mediaopt.Flags"), c.flags);
        EXPECT_EQ(r.Int("mediaopt.DryTime"), c.dry);
        EXPECT_EQ(r.Int("mediaopt.VacuumPower"), c.vacuum);
        EXPECT_EQ(r.Int("mediaopt.ColorDensity"), c.density);
    }
}

// The job data by class: version, the option byte (11 on the 4450, 7450 and 9450 and with ink
// type 59, else 1) and its count, and the names, which the x900 form leaves out in chart mode.
TEST(ContoneModelClassCodes, JobDataByClass) {
    // Ink type and chart mode are the two settings varied here; the job name itself is not set in
    // this test and comes from the rig.
    struct Case {
        int model, inkType, chartMode;
        int version;
        const char* options;  // the option bytes as the stand-in shows them, or "" for none
        const char* jobName;
    };
    // The option byte is shown in hexadecimal, so "0b" is 11. The 4880 goes from "01" to "0b" when
    // the ink type is 59, while model 168 has "0b" with ink type 0. In chart mode the 7900 and
    // 7700 lose the job name, but the SC-T model 3222 keeps it.
    const Case cases[] = {
        {190, 0, 0, 2, "", "Job A"},    {200, 0, 0, 2, "", "Job A"},    {164, 0, 0, 3, "01", "Job A"},
        {164, 59, 0, 3, "0b", "Job A"}, {168, 0, 0, 3, "0b", "Job A"},  {184, 0, 0, 3, "01", "Job A"},
        {165, 0, 0, 3, "01", "Job A"},  {165, 59, 0, 3, "0b", "Job A"}, {169, 0, 0, 3, "0b", "Job A"},
        {170, 0, 0, 3, "0b", "Job A"},  {185, 0, 0, 3, "01", "Job A"},  {167, 0, 0, 3, "", "Job A"},
        {144, 0, 0, 3, "", "Job A"},    {144, 0, 1, 3, "", "null"},     {194, 0, 0, 3, "", "Job A"},
        {194, 0, 1, 3, "", "null"},     {183, 0, 0, 2, "", "Job A"},    {192, 0, 0, 2, "", "Job A"},
        {136, 0, 0, 2, "", "Job A"},    {3222, 0, 0, 3, "", "Job A"},   {3222, 0, 1, 3, "", "Job A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "model " << c.model << " ink " << c.inkType << " chart " << c.chartMode);
        ClassGeometryRig rig(c.model, 100);
        rig.ojs.inkType = c.inkType;
        rig.ojs.chartMode = c.chartMode;
        const contone_stub::Report r = rig.OpenAndReport();
        EXPECT_EQ(r.Int("jobdata.version"), c.version);
        // An empty string in the table means that no option bytes are expected. The count must
        // then be 0, and the bytes themselves are not compared.
        const bool withOption = c.options[0] != '\0';
        EXPECT_EQ(r.Int("jobdata.optionCount"), withOption ? 1 : 0);
        if (withOption) {
            EXPECT_EQ(r.Get("jobdata.options"), c.options);
        }
        // The value is read as text because a name that was left out is reported as the word
        // "null", which is what the chart mode rows expect.
        EXPECT_EQ(r.Get("jobdata.jobName"), c.jobName);
    }
}

// The page record by class: colour type, halftone mode and halftone version. The 11880 and the
// 3800 RGB take the halftone mode from their media table.
TEST(ContoneModelClassCodes, PageRecordByClass) {
    // The first five fields set up the job, and the version is used twice, for choosing the class
    // and as a job setting. The last three are the expected page record.
    struct Case {
        int model, colorMode, quality, dpi, halftoneVersion;
        int colorType, halftoneMode, version;  // halftone mode -1: the media table's
    };
    // The same colour mode can give different colour types: mode 40 gives 4 on models 187 and 194
    // but 12 on 196 and 3225. The two rows for model 183 sit on either side of a limit: a job
    // version of 200 gives page version 180, and 201 gives 220. Model 192 changes its halftone
    // mode with the quality, from 3 at quality 0 to 1 at quality 1.
    const Case cases[] = {
        {190, 39, 1, 720, 220, 0, 3, 220},    {190, 41, 1, 720, 220, 6, 3, 220},
        {190, 37, 1, 720, 220, 4, 3, 220},    {200, 41, 1, 720, 220, 6, 3, 220},
        {200, 39, 1, 720, 220, 0, 3, 220},    {164, 4, 1, 720, 220, 4, 1, 180},
        {165, 4, 0, 720, 220, 4, 1, 180},     {167, 4, 1, 720, 220, 4, -1, 220},
        {144, 41, 1, 720, 220, 4, 3, 220},    {187, 41, 1, 720, 220, 6, 3, 220},
        {188, 41, 1, 720, 220, 6, 3, 220},    {3208, 41, 1, 720, 220, 6, 3, 220},
        {3202, 41, 1, 720, 220, 4, 3, 220},   {187, 40, 1, 720, 220, 4, 3, 220},
        {194, 40, 1, 720, 220, 4, 3, 220},    {196, 40, 1, 720, 220, 12, 3, 220},
        {197, 41, 1, 720, 220, 6, 3, 220},    {196, 37, 1, 720, 220, 4, 3, 220},
        {192, 4, 0, 720, 220, 4, 3, 180},     {192, 4, 1, 720, 220, 4, 1, 180},
        {183, 4, 1, 720, 200, 4, -1, 180},    {183, 4, 1, 720, 201, 4, -1, 220},
        {3225, 40, 1, 720, 220, 12, 16, 220}, {3225, 41, 1, 720, 220, 6, 16, 220},
        {3225, 37, 1, 720, 220, 4, 16, 220},  {3222, 40, 1, 720, 220, 4, 16, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " colour mode " << c.colorMode
                                        << " quality " << c.quality << " version " << c.halftoneVersion);
        // The version goes to the constructor to choose the class and is set again in the job
        // below, since both have a part in the result.
        ClassGeometryRig rig(c.model, c.halftoneVersion);
        rig.ojs.outputColorMode = c.colorMode;
        // This replaces the quality that the constructor found, but the media stays. The table
        // lookup further down must therefore use the same pair.
        rig.ojs.quality = c.quality;
        rig.ojs.halftoneVersion = c.halftoneVersion;
        rig.ojs.xResolution = rig.ojs.yResolution = c.dpi;
        // Open and Page are called directly because OpenAndReport would already print a page on
        // the 11880 and the 7900 class, and a second page would break the count checked below.
        ASSERT_EQ(rig.Open(), 0);
        ASSERT_EQ(rig.Page(2), 0);
        const auto pages = rig.Reports("InitPage");
        // One page was printed, so one page record is expected. The check also makes the reads at
        // index 0 valid.
        ASSERT_EQ(pages.size(), 1u);
        int mode = c.halftoneMode;
        // For the models marked -1 the expected mode is looked up with the job's own media,
        // quality and print direction, so the row stays right if the table's modes change.
        if (mode < 0) {
            const auto table = CreateMediaTableFor(MediaTableUser::kJob, rig.folder.folder(), c.model, "");
            ASSERT_TRUE(table);
            mode = table->GetHalftoneMode(c.model, rig.ojs.mediaTypeId, c.quality, rig.ojs.printDirection);
        }
        // Type, mode and version are compared separately, so a failure shows which of the three is
        // wrong while the trace names the job.
        EXPECT_EQ(pages[0].Int("page.colorType"), c.colorType);
        EXPECT_EQ(pages[0].Int("page.halftoneMode"), mode);
        EXPECT_EQ(pages[0].Int("page.halftoneVersion"), c.version);
    }
}

}  // namespace
