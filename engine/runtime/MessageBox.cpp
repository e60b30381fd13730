/*
 * Logs and records each message box, then hands it to the installed presenter if there is one.
 */
#include "engine/runtime/MessageBox.h"

#include "engine/base/Log.h"

namespace hx {
namespace {

struct MessageBoxState {
    MessageBox::Presenter presenter;
    std::vector<MessageBox::Shown> shown;
};

MessageBoxState& state() {
    static MessageBoxState s;
    return s;
}

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    logWarning("MessageBox [%s]: %s", title.c_str(), text.c_str());
    MessageBoxState& s = state();
    // Recorded before the presenter runs, so a presenter that reads shownBoxes() finds its own box
    // there. The Shown fields go title first, the presenter's arguments text first.
    s.shown.push_back({title, text});
    if (s.presenter) {
        s.presenter(text, title);
    }
}

void MessageBox::setPresenter(Presenter presenter) {
    state().presenter = std::move(presenter);
}

const std::vector<MessageBox::Shown>& MessageBox::shownBoxes() {
    return state().shown;
}

void MessageBox::clearShownBoxes() {
    state().shown.clear();
}

}  // namespace hx
