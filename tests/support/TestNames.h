#pragma once

// Names the tests give their cases and objects, written so that GCC 12 builds them warning-free:
// the parameter of a case-name generator must not be called `info` (the suite macros declare one
// of that name around it, and -Wshadow rejects the lambda), and a literal in front of a string
// ("i" + std::to_string(n)) draws a false -Wrestrict at -O3.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Geometry.h"

namespace hx::test {

// Names each case after its `name` field.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
        return std::string(test.param.name);
    }
};

// Names a screen-size case "1280x800".
struct ScreenName {
    std::string operator()(const ::testing::TestParamInfo<hx::Size>& test) const {
        return std::to_string(static_cast<int>(test.param.width)) + "x" +
               std::to_string(static_cast<int>(test.param.height));
    }
};

// `prefix` followed by the decimal `number`: "i" and 3 give "i3".
inline std::string numberedName(std::string prefix, int number) {
    prefix += std::to_string(number);
    return prefix;
}

}  // namespace hx::test
