#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/hxbake/BakeError.h"

namespace hx::bake {

// Every fault of one bake, in the order found, so that one run shows them all. An error fails the
// bake; a warning names something only suspicious (or that the game copes with) and the bake goes on.
class BakeReport {
public:
    enum class Severity { Error, Warning };
    struct Fault {
        Severity severity;
        std::string text;  // "file:line: what is wrong"
    };

    void error(const std::string& where, const std::string& message);
    void warning(const std::string& where, const std::string& message);

    // Runs one step of the bake; a BakeError it throws (which names its place) becomes an error of
    // the report. Returns whether the step ran through.
    template <typename Step>
    bool collect(Step&& step) {
        try {
            step();
            return true;
        } catch (const BakeError& error) {
            faults_.push_back({Severity::Error, error.what()});
            return false;
        }
    }

    [[nodiscard]] const std::vector<Fault>& faults() const { return faults_; }
    [[nodiscard]] std::size_t count(Severity severity) const;
    [[nodiscard]] bool hasErrors() const { return count(Severity::Error) != 0; }
    // One line per fault, "error: file:line: ..." or "warning: ...".
    [[nodiscard]] std::vector<std::string> lines() const;
    // "2 errors, 1 warning"; empty when there is no fault.
    [[nodiscard]] std::string summary() const;
    // The errors' texts, one a line: the message of the BakeError a failed bake ends with.
    [[nodiscard]] std::string errorText() const;

private:
    std::vector<Fault> faults_;
};

}  // namespace hx::bake
