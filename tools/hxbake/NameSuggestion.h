#pragma once

#include <string>
#include <vector>

namespace hx::bake {

// For a name the bake does not know: the known name it is most likely a misspelling of, as
// " (did you mean "key"?)", or "" when no known name is close (at most two letters apart, a swap of
// neighbours counting as one, and fewer than half of the name).
[[nodiscard]] std::string suggestionFor(const std::string& name, const std::vector<std::string>& known);

}  // namespace hx::bake
