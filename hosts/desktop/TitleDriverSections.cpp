/*
 * Lets driver scripts see and tap the title screen, through a "title" section in the dump and a
 * resolver for names starting with "title.". Both callbacks look up the running title afresh on
 * each call, so they can stay registered while other screens are shown.
 */
#include "hosts/desktop/TitleDriverSections.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game/flow/HXStartScene.h"
#include "game/widgets/HXButton.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

namespace {

// Null when there is no location layer or when it is some other class; both callers test for that.
HXStartScene* runningTitle() {
    return dynamic_cast<HXStartScene*>(StageQuery::locationLayer());
}

}  // namespace

void TitleDriverSections::add(DumpRegistry& dumps, NodeResolverRegistry& resolvers) {
    dumps.add("title", dump);
    resolvers.add("title.", fieldNode);
}

nlohmann::json TitleDriverSections::dump() {
    const HXStartScene* title = runningTitle();
    if (title == nullptr) {
        // Becomes a JSON null, so the section shows that no title is running.
        return nullptr;
    }
    // Each inner pair starts with a string, so the JSON library makes an object of the list, not
    // an array.
    return {{"confirmationWindowOpen", title->isConfirmationWindowOpen()},
            {"blackScreenOpacity", title->blackScreen->getOpacity()}};
}

Node* TitleDriverSections::fieldNode(const std::string& field) {
    HXStartScene* title = runningTitle();
    if (title == nullptr) {
        return nullptr;
    }
    // Built on each call from the current title's members, so no pointer outlives its scene here.
    // The names carry no "title." prefix.
    const std::pair<const char*, Node*> fields[] = {
        {"playButton", title->playButton},
        {"newGameButton", title->newGameButton},
        {"optionsButton", title->optionsButton},
        {"subscribeButton", title->subscribeButton},
        {"yesButton", title->yesButton},
        {"noButton", title->noButton},
        {"confirmWindow", title->confirmWindow},
        {"confirmText", title->confirmText},
        {"blackScreen", title->blackScreen},
        {"logo1", title->logo1},
        {"logo2", title->logo2},
    };
    for (const auto& [name, node] : fields) {
        if (field == name) {
            return node;
        }
    }
    return nullptr;
}

}  // namespace hx::desktop
