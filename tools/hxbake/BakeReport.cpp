/*
 * Stores the faults of a bake and turns them into text. Errors and warnings share one list in the
 * order they arrive, and each query walks that list afresh, so there are no separate counters to
 * keep in step. The place is joined to the message on entry; the severity label is added just for
 * lines(), while errorText() goes without it.
 */
#include "tools/hxbake/BakeReport.h"

#include <algorithm>

#include "tools/hxbake/FailureMark.h"

namespace hx::bake {
namespace {

std::string counted(std::size_t count, const char* noun) {
    std::string text = std::to_string(count);
    text += ' ';
    text += noun;
    // Zero takes the plural too: "0 errors", "1 error", "2 errors".
    if (count != 1) {
        text += 's';
    }
    return text;
}

const char* label(BakeReport::Severity severity) {
    return severity == BakeReport::Severity::Error ? kErrorLinePrefix : "warning: ";
}

}  // namespace

void BakeReport::error(const std::string& where, const std::string& message) {
    faults_.push_back({Severity::Error, where + ": " + message});
}

void BakeReport::warning(const std::string& where, const std::string& message) {
    faults_.push_back({Severity::Warning, where + ": " + message});
}

std::size_t BakeReport::count(Severity severity) const {
    return static_cast<std::size_t>(std::count_if(
        faults_.begin(), faults_.end(), [severity](const Fault& fault) { return fault.severity == severity; }));
}

std::vector<std::string> BakeReport::lines() const {
    std::vector<std::string> result;
    result.reserve(faults_.size());
    for (const Fault& fault : faults_) {
        result.push_back(label(fault.severity) + fault.text);
    }
    return result;
}

std::string BakeReport::summary() const {
    const std::size_t errors = count(Severity::Error);
    const std::size_t warnings = count(Severity::Warning);
    if (errors == 0 && warnings == 0) {
        return "";
    }
    // Once there is a fault both numbers appear, so two warnings alone give "0 errors, 2
    // warnings".
    return counted(errors, "error") + ", " + counted(warnings, "warning");
}

std::string BakeReport::errorText() const {
    std::string text;
    for (const Fault& fault : faults_) {
        if (fault.severity == Severity::Error) {
            // The break goes before each error but the first, so the text has none at its end and
            // skipped warnings leave no blank lines.
            text += text.empty() ? "" : "\n";
            text += fault.text;
        }
    }
    return text;
}

}  // namespace hx::bake
