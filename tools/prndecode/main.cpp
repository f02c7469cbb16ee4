// prndecode: decodes an ESC/P2 printer file of any back-end and reports what it holds.
//
//   prndecode [--res XxY] [--top LINES] [--raw] [--commands] [--pgm DIR] [--png DIR]
//             [--compare DUMP]... [--shift X,Y] [--remote] FILE
//
// Prints the pages, their passes and their dot planes (inked dots, dots printed twice), the
// errors of the stream, and with --commands every command. --pgm / --png write each rebuilt
// plane as DIR/page<N>-<colour>.pgm / .png. When the stand-in host's FILE.list lies beside the
// file (and --raw is not given), the blocks are rebuilt from it: pages follow the page-header
// blocks, the cancel block (FILE.cancel) is checked too, and the tag order is checked as the
// family that wrote the blocks sends them (its order shows in the job's first blocks).
// --compare checks the page a halftoned-plane dump of the debug-output stand-in names (its page
// number, 1 = first) against the rebuilt planes, the dump's dot 0 of line 0 at grid dot X, line Y
// (--shift, default 0,0); give --res as the job's resolution.
// A job holding a stand-in vendor library's bytes (no printer language) is not decoded: only its
// block order and the module's own cancel and close-job blocks are checked.
// --remote checks a stand-in host capture of the remote-mode Stylus Pro classes and the SureColor
// back-ends by their grammar too: every count, one plane line per data block, the block sizes
// and their tag order (the class's as its first blocks show it).
// Exit status: 0 clean, 1 the stream has errors, its blocks are out of order or it differs from a
// dump, 2 bad arguments or files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "prndecode/prndecode.h"
#include "prndecode/remote_mode.h"

namespace {

constexpr const char* kUsage =
    "usage: prndecode [--res XxY] [--top LINES] [--raw] [--commands] [--pgm DIR] [--png DIR] [--compare "
    "DUMP]... "
    "[--shift X,Y] [--remote] FILE\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int Help() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "Decodes an ESC/P2 printer file as the printer reads it and reports its pages, passes, dot\n"
        "planes, page geometry and errors (ink past the page, later pages placed unlike page 1, an\n"
        "empty file). Beside the stand-in host's FILE.list the blocks are rebuilt from the listing\n"
        "(pages, cancel block) and their order is checked as the family that wrote them sends them.\n"
        "Without --remote it reads every family: the legacy ESC/P2 back-ends (cancel block first),\n"
        "the remote-mode Stylus Pro classes (3800/3880, x880/x450, x700, x900/4900, WT7900, GS6000)\n"
        "and the SureColor back-ends (job blocks first), the contone back-ends. A job whose raster\n"
        "comes from a stand-in vendor library (the contone driver plug-in, the HTM2 library: their\n"
        "reports and markers are no printer language) is not decoded: it says so and checks only the\n"
        "block order and the module's own cancel and close-job blocks (exit 0 when they hold).\n"
        "With --remote it also checks the remote-mode grammar of the Stylus Pro remote-mode classes\n"
        "and the SureColor back-ends: every remote-mode count and form, ESC i framing, one plane line\n"
        "per data block, each page's first vertical move, the cancel and close-job block sizes of the\n"
        "class (16,442 or 64; 34, 28 or 23 bytes) and its tag order. Page starts that carry the\n"
        "page's set-up (the SC-S50600) are read as commands, and its layers as the printer prints\n"
        "them (\"EX\" 38: a form feed ends the layer, the backfeed brings the paper back).\n"
        "options:\n"
        "  --res XxY      dot grid of the planes in dpi (give the job's printer resolution when\n"
        "                 comparing); default: the finest unit and pitch of the page\n"
        "  --top LINES    the job's top offset in lines of --res: every page's image must start\n"
        "                 there below the top margin\n"
        "  --raw          read FILE as one stream even when FILE.list lies beside it\n"
        "  --commands     list every command with its parameters\n"
        "  --pgm DIR      write each plane as DIR/page<N>-<colour>.pgm\n"
        "  --png DIR      the same as PNG\n"
        "  --compare DUMP compare a halftoned-plane dump (<name>-p<N>-out.dbgraw) with the page it\n"
        "                 names, dot for dot; repeatable. The dumps come from the debug-output\n"
        "                 stand-in when the job's install folder holds ZKPrn.ini with\n"
        "                 \"[DebugTif]\" and \"WriteOutputTiff=1\" (for prnhost: out/ZKPrn.ini)\n"
        "  --shift X,Y    grid dot and line of the dump's first dot (default 0,0)\n"
        "  --remote       also check the remote-mode grammar (captures of the remote-mode Stylus Pro\n"
        "                 classes and the SureColor back-ends)\n"
        "  -h, --help     this text\n"
        "exit status: 0 clean, 1 the stream has errors or differs from a dump, 2 bad arguments or files\n",
        stdout);
    return 0;
}

std::string Hex(const std::vector<uint8_t>& bytes, size_t limit) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        std::snprintf(b, sizeof b, "%02X ", bytes[i]);
        s += b;
    }
    if (bytes.size() > limit) s += "...";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    prndecode::Options options;
    bool listCommands = false, raw = false, remote = false;
    std::string pgmDir, pngDir, file;
    std::vector<std::string> dumps;
    prndecode::CompareOptions compare;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") return Help();
        if (a == "--res" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.resX, &options.resY) != 2 || options.resX <= 0 ||
                options.resY <= 0 || prndecode::kUnitsPerInch % options.resX != 0 ||
                prndecode::kUnitsPerInch % options.resY != 0) {
                std::fprintf(stderr, "prndecode: --res wants XxY dividing %ld, e.g. 720x720\n",
                             prndecode::kUnitsPerInch);
                return 2;
            }
        } else if (a == "--top" && i + 1 < argc) {
            char* end = nullptr;
            const long top = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || top < 0 || top > (1L << 24)) return Usage();
            options.topOffset = top;
        } else if (a == "--compare" && i + 1 < argc) {
            dumps.push_back(argv[++i]);
        } else if (a == "--shift" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%ld,%ld", &compare.firstDot, &compare.firstLine) != 2) return Usage();
        } else if (a == "--raw") {
            raw = true;
        } else if (a == "--remote") {
            remote = true;
        } else if (a == "--commands") {
            listCommands = true;
        } else if (a == "--pgm" && i + 1 < argc) {
            pgmDir = argv[++i];
        } else if (a == "--png" && i + 1 < argc) {
            pngDir = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage();
        }
    }
    if (file.empty()) return Usage();

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "prndecode: cannot open %s\n", file.c_str());
        return 2;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    prndecode::Result r;
    std::string tagOrder;
    bool blocks = false;
    prndecode::RemoteReport remoteReport;
    // A stand-in library's bytes are no printer language: such a job is not decoded; what the
    // module writes itself around them (block order, cancel and close-job blocks) is checked.
    const char* standIn = nullptr;
    if (!raw && std::ifstream(file + ".list").good()) {
        std::vector<prndecode::Block> captured;
        std::string error;
        if (!prndecode::ReadCapture(file, captured, &error)) {
            std::fprintf(stderr, "prndecode: %s\n", error.c_str());
            return 2;
        }
        for (const auto& b : captured)
            if (b.tag != prndecode::kTagCancel && !standIn)
                standIn = prndecode::StandInLibraryOf(b.bytes.data(), b.bytes.size());
        std::vector<uint32_t> tags;
        for (const auto& b : captured) tags.push_back(b.tag);
        if (standIn) {
            for (const auto& b : captured) {
                const bool own = b.tag == prndecode::kTagCancel || b.tag == prndecode::kTagCloseJob;
                if (!own || b.bytes.empty() || prndecode::StandInLibraryOf(b.bytes.data(), b.bytes.size()))
                    continue;
                const prndecode::Result block =
                    prndecode::DecodeStream(b.bytes.data(), b.bytes.size(), options);
                const char* name = b.tag == prndecode::kTagCancel ? "cancel block" : "close-job block";
                for (const auto& e : block.errors) r.errors.push_back(std::string(name) + ": " + e);
                r.ok = r.ok && block.ok;
            }
        } else {
            r = prndecode::DecodeBlocks(captured, options);
        }
        if (remote && !standIn) {
            remoteReport = prndecode::CheckRemoteMode(captured, prndecode::RemoteExpectOf(captured));
        } else {
            // The family's block order shows in the job's first blocks.
            tagOrder = prndecode::CheckTagOrder(tags, prndecode::TagRulesOf(captured));
        }
        blocks = true;
    } else if ((standIn = prndecode::StandInLibraryOf(bytes.data(), bytes.size())) == nullptr) {
        r = prndecode::DecodeStream(bytes.data(), bytes.size(), options);
    }

    if (listCommands) {
        for (const auto& c : r.commands) {
            std::printf("%8zu %6zu  page %-3d %-20s %s\n", c.offset, c.length, c.page < 0 ? 0 : c.page + 1,
                        c.name.c_str(), Hex(c.params, 16).c_str());
        }
    }
    if (standIn)
        std::printf(
            "%s: %zu bytes holding the bytes of %s: no printer language, so the raster is not "
            "decoded; checked only %s\n",
            file.c_str(), bytes.size(), standIn,
            blocks ? "the block order and the module's own cancel and close-job blocks" : "that");
    else
        std::printf("%s: %zu bytes, %zu commands, %zu pages\n", file.c_str(), bytes.size(), r.commands.size(),
                    r.pages.size());
    if (blocks && (!remote || standIn))
        std::printf("tag order: %s\n", tagOrder.empty() ? "as expected" : tagOrder.c_str());
    if (remote && standIn) {
        std::printf("remote-mode check: not made (a stand-in library's bytes)\n");
    } else if (blocks && remote) {
        std::printf("remote-mode check: %s (%zu plane lines)\n", remoteReport.ok ? "clean" : "errors",
                    remoteReport.planeLines);
        for (const auto& e : remoteReport.errors) std::printf("remote-mode error: %s\n", e.c_str());
    } else if (remote) {
        std::printf("remote-mode check: needs the blocks of a capture (FILE.list)\n");
    }
    for (const auto& name : r.jobNames) std::printf("job name \"%s\"\n", name.c_str());
    for (const auto& name : r.userNames) std::printf("user name \"%s\"\n", name.c_str());

    int status = r.ok && tagOrder.empty() && (!remote || standIn || (blocks && remoteReport.ok)) ? 0 : 1;
    // The image folders are made on demand, as a person asking for images expects.
    for (const std::string* dir : {&pgmDir, &pngDir}) {
        std::error_code ec;
        if (!dir->empty()) std::filesystem::create_directories(*dir, ec);
    }
    for (size_t pi = 0; pi < r.pages.size(); ++pi) {
        const prndecode::Page& p = r.pages[pi];
        size_t passesWithData = 0;
        for (const auto& pass : p.passes) passesWithData += pass.rasters.empty() ? 0 : 1;
        std::printf(
            "page %zu: %d x %d dpi, %zu raster blocks, %zu position moves, %zu passes with data, "
            "%zu dots printed twice\n",
            pi + 1, p.resX, p.resY, p.rasters.size(), p.passes.size(), passesWithData, p.collisions);
        for (const auto& s : p.collisionSamples) std::printf("  printed twice: %s\n", s.c_str());
        const auto mm = [](long long fine) {
            return static_cast<double>(fine) * 25.4 / prndecode::kUnitsPerInch;
        };
        if (p.hasFormat)
            std::printf("  page format: top margin %.2f mm, bottom margin %.2f mm\n", mm(p.topMarginFine),
                        mm(p.bottomMarginFine));
        if (p.hasPageLength) std::printf("  page length: %.2f mm\n", mm(p.pageLengthFine));
        if (p.hasPaperSize)
            std::printf("  paper: %.2f x %.2f mm\n", mm(p.paperWidthFine), mm(p.paperLengthFine));
        std::printf("  image starts %.2f mm below the top margin, %.2f mm from the left\n",
                    mm(p.firstRasterYFine), mm(p.firstRasterXFine));
        for (const auto& [code, plane] : p.planes) {
            const std::string name = prndecode::ColourName(code);
            std::printf("  plane %-3s %d bit, %d x %d dots, %zu inked\n", name.c_str(), plane.bitsPerDot,
                        plane.width, plane.height, plane.InkedDots());
            const std::string stem = "page" + std::to_string(pi + 1) + "-" + name;
            std::string error;
            if (!pgmDir.empty() && !prndecode::WritePgm(plane, pgmDir + "/" + stem + ".pgm", &error)) {
                std::fprintf(stderr, "prndecode: %s\n", error.c_str());
                status = 2;
            }
            if (!pngDir.empty() && !prndecode::WritePng(plane, pngDir + "/" + stem + ".png", &error)) {
                std::fprintf(stderr, "prndecode: %s\n", error.c_str());
                status = 2;
            }
        }
    }
    for (const auto& path : dumps) {
        prndecode::HalftoneDump dump;
        std::string error;
        if (!prndecode::ReadHalftoneDump(path, dump, &error)) {
            std::fprintf(stderr, "prndecode: %s\n", error.c_str());
            status = 2;
            continue;
        }
        const size_t page = dump.page > 0 ? static_cast<size_t>(dump.page) : 1;
        if (page > r.pages.size()) {
            std::printf("compare %s: the stream has no page %zu\n", path.c_str(), page);
            status = status == 0 ? 1 : status;
            continue;
        }
        const std::string diff = prndecode::CompareWithDump(r.pages[page - 1], dump, compare);
        std::printf("compare %s with page %zu: %s\n", path.c_str(), page,
                    diff.empty() ? "same dots" : diff.c_str());
        if (!diff.empty() && status == 0) status = 1;
    }
    for (const auto& w : r.warnings) std::printf("warning: %s\n", w.c_str());
    for (const auto& e : r.errors) std::printf("error: %s\n", e.c_str());
    return status;
}
