/*
 * Fills placeholders in SVG text from a set of named variables. The variables are first parsed
 * from a semicolon-separated list; expansion then copies the text between placeholders and
 * replaces each one by a variable's text or by the result of arithmetic. The evaluator works by
 * recursive descent, with sums calling products and products calling factors, all advancing one
 * shared position in the placeholder's text. Faults are thrown as errors that carry the caller's
 * source name.
 */
#include "tools/hxbake/SvgTemplate.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "tools/hxbake/BakeError.h"

namespace hx::bake {
namespace {

std::string trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Letters, digits and underscores with no leading digit. The casts matter because the ctype
// functions are undefined for negative char values.
bool isIdentifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

// Recursive-descent evaluator over one placeholder's text.
class Arithmetic {
public:
    Arithmetic(const std::string& text, const TemplateVars& vars, const std::string& source)
        : text_(text), vars_(vars), source_(source) {}

    double evaluate() {
        const double value = sum();
        skipSpace();
        // Leftover text means the expression ended early, as in "2 3", where the sum stops after
        // 2.
        if (pos_ != text_.size()) {
            fail("unexpected '" + text_.substr(pos_) + "'");
        }
        return value;
    }

private:
    // Lowest precedence. Looping instead of recursing makes it left-associative: 10-4-3 is
    // (10-4)-3 = 3.
    double sum() {
        double value = product();
        for (;;) {
            skipSpace();
            if (accept('+')) {
                value += product();
            } else if (accept('-')) {
                value -= product();
            } else {
                return value;
            }
        }
    }

    double product() {
        double value = factor();
        for (;;) {
            skipSpace();
            if (accept('*')) {
                value *= factor();
            } else if (accept('/')) {
                const double divisor = factor();
                if (divisor == 0) {
                    fail("division by zero");
                }
                value /= divisor;
            } else {
                return value;
            }
        }
    }

    double factor() {
        skipSpace();
        if (accept('-')) {
            // Recursing into factor binds the minus tighter than * and /, and allows "2*-3" and
            // "--3".
            return -factor();
        }
        if (accept('(')) {
            const double value = sum();
            skipSpace();
            if (!accept(')')) {
                fail("missing ')'");
            }
            return value;
        }
        if (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
            return number();
        }
        return variable();
    }

    // strtod decides where the number ends, so "1e3" is read as one number. A lone "." converts
    // nothing and leaves the position alone, so the caller then fails on that character.
    double number() {
        const char* begin = text_.c_str() + pos_;
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        pos_ += static_cast<size_t>(end - begin);
        return value;
    }

    double variable() {
        const size_t begin = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
            ++pos_;
        }
        const std::string name = text_.substr(begin, pos_ - begin);
        if (name.empty()) {
            fail("expected a number or a variable");
        }
        const auto found = vars_.find(name);
        if (found == vars_.end()) {
            fail("unknown variable '" + name + "'");
        }
        char* end = nullptr;
        const double value = std::strtod(found->second.c_str(), &end);
        // The whole value must be numeric: "12px" can stand alone in a placeholder but fails in
        // arithmetic, as does an empty value.
        if (end == found->second.c_str() || *end != '\0') {
            fail("variable '" + name + "' is not a number");
        }
        return value;
    }

    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
    }

    bool accept(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    [[noreturn]] void fail(const std::string& what) const { throw BakeError(source_, "in {{" + text_ + "}}: " + what); }

    // These are references, so the evaluator must not outlive the strings and variables it was
    // built from.
    const std::string& text_;
    const TemplateVars& vars_;
    const std::string& source_;
    size_t pos_ = 0;
};

// "%g" keeps six significant digits and drops trailing zeros: 2.50 prints as 2.5 and 1.0/3 as
// 0.333333.
std::string formatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

TemplateVars parseTemplateVars(const std::string& text, const std::string& source) {
    TemplateVars vars;
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. Blank pieces are skipped, so a
    // trailing ';' is fine.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = trim(text.substr(start, end - start));
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            // A pair without '=' gets an empty name and is rejected below, so the value's substr
            // never sees npos. Only the first '=' splits: "a=b=c" gives a the value "b=c". A
            // repeated name keeps its last value.
            const std::string name = equals == std::string::npos ? "" : trim(pair.substr(0, equals));
            if (!isIdentifier(name)) {
                throw BakeError(source, "bad variable \"" + pair + "\" (expected name=value)");
            }
            vars[name] = trim(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return vars;
}

std::string expandTemplate(const std::string& text, const TemplateVars& vars, const std::string& source) {
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        const size_t open = text.find("{{", pos);
        if (open == std::string::npos) {
            result.append(text, pos);
            return result;
        }
        const size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) {
            throw BakeError(source, "unclosed {{ placeholder");
        }
        result.append(text, pos, open - pos);
        const std::string inner = trim(text.substr(open + 2, close - open - 2));
        // The lookup comes before arithmetic so that text such as "#fff" is copied as it stands.
        const auto found = vars.find(inner);
        if (found != vars.end()) {
            result += found->second;
        } else if (isIdentifier(inner)) {
            throw BakeError(source, "unknown variable '" + inner + "'");
        } else {
            // With w=10, "{{w/2+1}}" becomes 6.
            result += formatNumber(Arithmetic(inner, vars, source).evaluate());
        }
        // The search goes on in the source text, so placeholders inside an inserted value are not
        // expanded.
        pos = close + 2;
    }
}

}  // namespace hx::bake
