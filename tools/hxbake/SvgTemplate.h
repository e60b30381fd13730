#pragma once

#include <map>
#include <string>

namespace hx::bake {

using TemplateVars = std::map<std::string, std::string>;

// Parses "a=1;fill=#fff" into variables; throws BakeError naming `source` on a malformed pair.
TemplateVars parseTemplateVars(const std::string& text, const std::string& source);

// Fills the "{{...}}" placeholders of an SVG text. A placeholder holding only a variable name takes the
// variable's text; anything else is arithmetic (+ - * / and parentheses over numbers and numeric
// variables) and takes the result printed with "%g". Unknown names and bad arithmetic throw BakeError
// naming `source`, so one drawing serves many frames (button looks, lens phases, border sizes).
std::string expandTemplate(const std::string& text, const TemplateVars& vars, const std::string& source);

}  // namespace hx::bake
