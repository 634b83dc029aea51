/*
 * Checks the quoted includes of a source tree against a ranked list of its top-level folders. The
 * constructor does all the reading: the layers file becomes folder ranks, and each .h and .cpp
 * file is scanned for includes that resolve inside the tree. faults() then works on that stored
 * data alone, adding to the reading faults the unlisted folders, the includes that do not point to
 * a lower rank, and the pairs of classes that include each other.
 */
#include "IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// "a/b/X.h" gives "a"; a file directly under the root gives an empty folder name.
std::string folderOf(const std::string &file)
{
    const auto slash = file.find('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// A header and its source file are one class.
std::string classOf(const std::string &file)
{
    return fs::path(file).replace_extension().generic_string();
}

} // namespace

IncludeGraph::IncludeGraph(const fs::path &sourceRoot, const fs::path &layers) : m_root(sourceRoot)
{
    readLayers(layers);
    readIncludes();
}

void IncludeGraph::readLayers(const fs::path &layers)
{
    m_layersName = (m_root.filename() / layers.lexically_relative(m_root)).generic_string();
    std::ifstream in(layers);
    if (!in)
        m_layerFaults.push_back(m_layersName + ": cannot be read");
    std::string text;
    int lineNumber = 0;
    int rank = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        std::istringstream words(text.substr(0, text.find('#')));
        std::string folder;
        bool any = false;
        while (words >> folder) {
            m_layers.emplace_back(folder, Layer{rank, lineNumber});
            any = true;
        }
        rank += any ? 1 : 0;
    }
}

void IncludeGraph::readIncludes()
{
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(m_root)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(entry.path().lexically_relative(m_root).generic_string());
    }
    // Directory iteration has no specified order; sorting keeps the faults in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const auto &file : files) {
        std::ifstream in(m_root / file);
        std::string text;
        int lineNumber = 0;
        while (std::getline(in, text)) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(text, match, include))
                continue;
            const std::string name = match[1];
            // "File.h" is beside the includer; "folder/File.h" is under the root.
            const std::string target = name.find('/') == std::string::npos
                                           ? (fs::path(file).parent_path() / name).generic_string()
                                           : name;
            // An include that names no file under the root, such as a library header in quotes, is
            // dropped without a fault.
            if (fs::is_regular_file(m_root / target))
                m_includes.push_back({file, lineNumber, target});
        }
    }
}

IncludeGraph::Layer IncludeGraph::layerOf(const std::string &file) const
{
    const std::string folder = folderOf(file);
    for (const auto &[name, layer] : m_layers)
        if (name == folder)
            return layer;
    // The default rank of -1 marks a folder that no layer lists.
    return {};
}

std::string IncludeGraph::where(const std::string &file, int line) const
{
    return (m_root.filename() / file).generic_string() + ":" + std::to_string(line);
}

std::vector<std::string> IncludeGraph::faults() const
{
    std::vector<std::string> faults = m_layerFaults;
    std::set<std::string> unlisted;
    std::map<std::pair<std::string, std::string>, const Include *> classEdges;
    for (const auto &include : m_includes) {
        const std::string from = folderOf(include.from);
        const std::string to = folderOf(include.target);
        const Layer fromLayer = layerOf(include.from);
        const Layer toLayer = layerOf(include.target);
        if (fromLayer.rank < 0 && unlisted.insert(from).second)
            faults.push_back(where(include.from, 1) + ": folder '" + from + "' is in no line of " + m_layersName);
        // Equal ranks are a fault as well: with a at 0 and b, c at 1, b may include a but not c.
        // Files of one folder include each other freely here.
        if (fromLayer.rank >= 0 && toLayer.rank >= 0 && from != to && toLayer.rank >= fromLayer.rank)
            faults.push_back(where(include.from, include.line) + ": includes " + include.target + ", but '" + to
                             + "' (" + m_layersName + " line " + std::to_string(toLayer.line)
                             + (toLayer.rank == fromLayer.rank ? ") is on the line of '" : ") is above '") + from + "'");
        const std::string fromClass = classOf(include.from);
        const std::string toClass = classOf(include.target);
        // X.cpp including its own X.h is no edge. emplace keeps the first include found for a pair
        // of classes, which is the one reported.
        if (fromClass != toClass)
            classEdges.emplace(std::make_pair(fromClass, toClass), &include);
    }
    for (const auto &[edge, include] : classEdges) {
        const auto back = classEdges.find({edge.second, edge.first});
        // A mutual pair is in the map both ways round; the name order picks one of the two, so it
        // is reported once.
        if (edge.first < edge.second && back != classEdges.end())
            faults.push_back(where(include->from, include->line) + " and "
                             + where(back->second->from, back->second->line) + ": include each other");
    }
    return faults;
}
