#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The includes between the source files of a tree, checked against the
// order of its folders: every include points down the order, and no two
// classes (a header and its source file) include each other.
class IncludeGraph {
public:
    // `layers`: one line per layer, lowest first, folders separated by
    // spaces, '#' starts a comment.
    IncludeGraph(const std::filesystem::path &sourceRoot, const std::filesystem::path &layers);

    // One line per fault, "file:line: what is wrong", file relative to the
    // source root's parent; empty when the tree keeps its order.
    std::vector<std::string> faults() const;

private:
    struct Include {
        std::string from;   // file, relative to the source root
        int line = 0;
        std::string target; // file included, relative to the source root
    };
    struct Layer {
        int rank = -1;
        int line = 0;
    };

    void readLayers(const std::filesystem::path &layers);
    void readIncludes();
    Layer layerOf(const std::string &file) const;
    std::string where(const std::string &file, int line) const;

    std::filesystem::path m_root;
    std::string m_layersName;
    std::vector<std::pair<std::string, Layer>> m_layers;
    std::vector<std::string> m_layerFaults;
    std::vector<Include> m_includes;
};
