/*
 * Pins down how SVG templates are filled: plain names, arithmetic inside the braces, the errors
 * for bad placeholders and the parsing of variable lists. The good expansions are a parameterized
 * suite that shares one set of variables, so a new case needs one more ExpandCase. The bad ones
 * run in a loop that checks the error text as well.
 */
#include <gtest/gtest.h>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/SvgTemplate.h"

namespace hx::bake {
namespace {

struct ExpandCase {
    const char* text;
    const char* expected;
};

// GoogleTest finds this overload through the argument's namespace and shows the template text for
// a case instead of the struct's raw bytes.
void PrintTo(const ExpandCase& c, std::ostream* out) {
    *out << c.text;
}

class SvgTemplateExpansion : public testing::TestWithParam<ExpandCase> {};

TEST_P(SvgTemplateExpansion, FillsPlaceholders) {
    const TemplateVars vars{{"w", "200"}, {"h", "64"}, {"fill", "#8a5a2b"}, {"i", "3"}};
    EXPECT_EQ(expandTemplate(GetParam().text, vars, "art.svg"), GetParam().expected);
}

// With i = 3, (3-1)*40-60 = 20 shows that parentheses and precedence count; 64/2-3 = 29 and -200/8
// = -25 cover division and the leading minus.
INSTANTIATE_TEST_SUITE_P(Cases, SvgTemplateExpansion,
                         testing::Values(ExpandCase{"no placeholders", "no placeholders"},
                                         ExpandCase{"fill=\"{{fill}}\"", "fill=\"#8a5a2b\""},
                                         ExpandCase{"{{ w }}x{{h}}", "200x64"}, ExpandCase{"{{w-16}}", "184"},
                                         ExpandCase{"{{h/2-3}}", "29"}, ExpandCase{"{{(i-1)*40-60}}", "20"},
                                         ExpandCase{"{{-w/8}}", "-25"}, ExpandCase{"{{0.22-1*0.16}}", "0.06"}));

TEST(SvgTemplate, ReportsFaultsWithTheFileName) {
    const TemplateVars vars{{"w", "200"}, {"fill", "#fff"}};
    for (const char* text : {"{{missing}}", "{{w+missing}}", "{{fill*2}}", "{{w/0}}", "{{w", "{{(w}}", "{{w w}}"}) {
        try {
            expandTemplate(text, vars, "art/button.svg");
            // Does not end the test, so the remaining texts are still tried.
            ADD_FAILURE() << text << " expanded";
        } catch (const BakeError& error) {
            // rfind with position 0 can match just at the start, which makes this a prefix test.
            EXPECT_EQ(std::string(error.what()).rfind("art/button.svg: ", 0), 0u) << error.what();
        }
    }
}

TEST(SvgTemplate, ParsesVariablesAndRejectsMalformedPairs) {
    EXPECT_EQ(parseTemplateVars("a=1; flip = translate(1 2) ;b=", "m"),
              (TemplateVars{{"a", "1"}, {"flip", "translate(1 2)"}, {"b", ""}}));
    EXPECT_THROW(parseTemplateVars("novalue", "m"), BakeError);
    EXPECT_THROW(parseTemplateVars("1a=2", "m"), BakeError);
}

}  // namespace
}  // namespace hx::bake
