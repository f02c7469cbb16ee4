// prn_model_table [FILE]: writes the model table (Markdown) to FILE, or to stdout.
#include <cstdio>
#include <fstream>

#include "model_table.h"

int main(int argc, char** argv) {
    const std::string text = modeltable::ModelTableMarkdown(modeltable::BuildModelTable());
    if (argc < 2) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "prn_model_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
