#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace hx {
class Node;
}

namespace hx::desktop {

class DumpRegistry;
class NodeResolverRegistry;

// The title scene's part of the driver: the dump key "title" and the `tap-node` prefix "title.",
// which names a node of the running title by its field name (`title.playButton`,
// `title.newGameButton`, `title.optionsButton`, `title.subscribeButton`, `title.yesButton`,
// `title.noButton`, `title.confirmWindow`, `title.confirmText`, `title.blackScreen`,
// `title.logo1`, `title.logo2`).
class TitleDriverSections {
public:
    static void add(DumpRegistry& dumps, NodeResolverRegistry& resolvers);
    // The field `field` of the running title, or nullptr (no title on the stage, or no such field).
    [[nodiscard]] static Node* fieldNode(const std::string& field);
    // {confirmationWindowOpen, blackScreenOpacity}, or null without a running title.
    [[nodiscard]] static nlohmann::json dump();
};

}  // namespace hx::desktop
