#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hx::bake {

// Script text as the game runs it (tabs and line breaks removed), each character still knowing the
// line of the description it was written on, so that a fault found in it can name that line.
class LinedText {
public:
    // `raw` as written, starting on `firstLine`.
    LinedText(const std::string& raw, int firstLine);

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] std::size_t size() const { return text_.size(); }
    // The line of the character at `position` (the last line past the end).
    [[nodiscard]] int lineAt(std::size_t position) const;
    // The line of the first character that is not white space (the last line for blank text).
    [[nodiscard]] int firstLine() const;
    // The characters [begin, end) with their lines.
    [[nodiscard]] LinedText part(std::size_t begin, std::size_t end) const;

private:
    LinedText() = default;
    std::string text_;
    std::vector<int> lines_;
    int lastLine_ = 0;
};

}  // namespace hx::bake
