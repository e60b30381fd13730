/*
 * Strips tabs and line breaks from a text while noting each kept character's line. text_ and
 * lines_ grow together, one line number per byte, and lastLine_ answers for positions past the
 * end.
 */
#include "tools/hxbake/LinedText.h"

#include <algorithm>

namespace hx::bake {

LinedText::LinedText(const std::string& raw, int firstLine) : lastLine_(firstLine) {
    // As removeTabs: tabs, line feeds and carriage returns disappear.
    for (const char c : raw) {
        if (c == '\n') {
            ++lastLine_;
        } else if (c != '\t' && c != '\r') {
            text_ += c;
            lines_.push_back(lastLine_);
        }
    }
}

int LinedText::lineAt(std::size_t position) const {
    return position < lines_.size() ? lines_[position] : lastLine_;
}

int LinedText::firstLine() const {
    const std::size_t first = text_.find_first_not_of(' ');
    return lineAt(first == std::string::npos ? text_.size() : first);
}

LinedText LinedText::part(std::size_t begin, std::size_t end) const {
    LinedText result;
    end = std::min(end, text_.size());
    begin = std::min(begin, end);
    result.text_ = text_.substr(begin, end - begin);
    result.lines_.assign(lines_.begin() + static_cast<std::ptrdiff_t>(begin),
                         lines_.begin() + static_cast<std::ptrdiff_t>(end));
    // The part's end line is that of the first character after it, so an empty part still names a
    // sensible line.
    result.lastLine_ = end < lines_.size() ? lines_[end] : lastLine_;
    return result;
}

}  // namespace hx::bake
