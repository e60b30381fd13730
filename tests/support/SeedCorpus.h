#pragma once

// The seed corpora of the fuzz targets (fuzz/corpus/<target>/): small valid files of every kind
// the readers take, shared by the damaged-data tests as their valid samples.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hx::test {

struct CorpusFile {
    std::string name;
    std::string bytes;
};

// The files of the fuzz target's seed corpus, in name order. HX_TEST_DATA_DIR is tests/data.
inline std::vector<CorpusFile> seedCorpus(const std::string& target) {
    const std::filesystem::path folder =
        std::filesystem::path(HX_TEST_DATA_DIR).parent_path().parent_path() / "fuzz" / "corpus" / target;
    std::vector<CorpusFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back(
            {entry.path().filename().string(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

}  // namespace hx::test
