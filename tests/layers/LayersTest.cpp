/*
 * Runs the include checker twice: once over the program's own source tree, where it must find
 * nothing, and once over a small tree written to a temporary folder, where the text and order of
 * the faults must match exactly. Both tests build an IncludeGraph from a source folder and its
 * layers.txt, then join faults() into one string to compare.
 */
#include "IncludeGraph.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &line : lines)
        text += line + "\n";
    return text;
}

void writeFile(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

TEST(Layers, EveryIncludeOfTheProgramPointsDownAndNoTwoClassesIncludeEachOther)
{
    const fs::path source = fs::path(ZVK_SOURCE_DIR);
    const IncludeGraph graph(source, source / "layers.txt");
    EXPECT_EQ(joined(graph.faults()), "");
}

// The checker itself, on a small tree with one fault of each kind.
TEST(Layers, TheCheckNamesTheFileAndLineOfEachFault)
{
    QTemporaryDir dir;
    const fs::path src = fs::path(dir.path().toStdString()) / "src";
    writeFile(src / "layers.txt", "# lowest first\nlow\nmid side\n\nhigh\n");
    writeFile(src / "low/Base.h", "#pragma once\n");
    writeFile(src / "low/Base.cpp", "#include \"Base.h\"\n\n#include \"high/Window.h\"\n");
    writeFile(src / "mid/Feature.h", "#include \"low/Base.h\"\n#include <vector>\n");
    writeFile(src / "mid/Feature.cpp", "#include \"Feature.h\"\n#include \"side/Other.h\"\n#include \"Helper.h\"\n");
    // Closes a loop: Feature.cpp includes Helper.h, and Helper.h includes Feature.h.
    writeFile(src / "mid/Helper.h", "#include \"Feature.h\"\n");
    writeFile(src / "side/Other.h", "#pragma once\n");
    writeFile(src / "high/Window.h", "#include \"mid/Feature.h\"\n#include \"moc_Window.cpp\"\n");
    writeFile(src / "stray/Thing.cpp", "#include \"low/Base.h\"\n");

    const IncludeGraph graph(src, src / "layers.txt");
    EXPECT_EQ(joined(graph.faults()),
              "src/low/Base.cpp:3: includes high/Window.h, but 'high' (src/layers.txt line 5) is above 'low'\n"
              "src/mid/Feature.cpp:2: includes side/Other.h, but 'side' (src/layers.txt line 3) is on the line of 'mid'\n"
              "src/stray/Thing.cpp:1: folder 'stray' is in no line of src/layers.txt\n"
              "src/mid/Feature.cpp:3 and src/mid/Helper.h:1: include each other\n");
}
