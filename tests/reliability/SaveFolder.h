#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace hx::reliability {

// The two saved documents as bytes; nothing for a file that is not there.
struct SavedDocuments {
    std::optional<std::string> commonState;
    std::optional<std::string> profile;
};

// The player's writable folder as a test sees it from outside the player.
class SaveFolder {
public:
    static constexpr const char* kCommonState = "common_state.xml";
    static constexpr const char* kProfile = "current_profile.xml";

    explicit SaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    [[nodiscard]] const std::filesystem::path& path() const { return folder_; }
    [[nodiscard]] SavedDocuments read() const;
    // Stamps both documents with the number of the run about to start, in fields the game keeps
    // as it found them: the common state's "times_start_scene_visited" (only the title scene counts
    // it up) and the profile variable "killsave_run". A document the run writes carries the stamp,
    // so it can be told from one an earlier run left.
    void stampRun(int run) const;
    // Leaves half-written temporaries beside both documents, as a save killed part-way does.
    void plantStaleTemporaries() const;
    [[nodiscard]] bool hasTemporaries() const;
    // The location the profile resumes at; empty when none is saved.
    [[nodiscard]] std::string resumeLocation() const;

private:
    std::filesystem::path folder_;
};

// Why `bytes` is not a common state the game wrote whole during run `run`; empty when it is.
std::string commonStateProblem(const std::string& bytes, int run);
// Why `bytes` is not a profile the game wrote whole during run `run`, starting from `before`
// (everything `before` held must still be there); empty when it is.
std::string profileProblem(const std::string& bytes, int run, const std::string& before);

}  // namespace hx::reliability
