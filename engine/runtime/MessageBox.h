#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hx {

// The engine's modal message box. Hosts install how it is shown (a real dialog in a window);
// every box is also logged and kept, so headless runs and tests can see what was shown.
class MessageBox {
public:
    struct Shown {
        std::string title;
        std::string text;
    };
    using Presenter = std::function<void(const std::string& text, const std::string& title)>;

    static void show(const std::string& text, const std::string& title);
    static void setPresenter(Presenter presenter);
    [[nodiscard]] static const std::vector<Shown>& shownBoxes();
    static void clearShownBoxes();
};

}  // namespace hx
