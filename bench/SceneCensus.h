#pragma once

#include "engine/nodes/Label.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"

namespace hx::bench {

// The drawables of a tree that issue draw calls: visible nodes whose ancestors are all visible,
// and, but for particle systems, not transparent (a node at opacity 0 draws nothing of its own;
// its children still may). A batch draws all its sprites in one call; a label one call per font
// page it uses; a particle system one call; a sprite outside a batch ("loose") one call of its
// own; nine-slices and progress bars one each.
struct SceneCensus {
    int batches = 0;
    int labels = 0;
    int particleSystems = 0;
    int looseSprites = 0;
    int otherDrawables = 0;

    [[nodiscard]] static SceneCensus of(const Node& root) {
        SceneCensus census;
        census.count(root);
        return census;
    }

    [[nodiscard]] int drawables() const { return batches + labels + particleSystems + looseSprites + otherDrawables; }

private:
    void count(const Node& node) {
        if (!node.isVisible()) {
            return;
        }
        if (dynamic_cast<const SpriteBatch*>(&node) != nullptr) {
            ++batches;
            return;  // its sprites draw in its call
        }
        if (node.showsOwnQuads()) {
            countOwn(node);
        }
        for (const Node* child : node.getChildren()) {
            count(*child);
        }
    }

    void countOwn(const Node& node) {
        if (dynamic_cast<const Label*>(&node) != nullptr) {
            ++labels;
        } else if (dynamic_cast<const ParticleSystem*>(&node) != nullptr) {
            ++particleSystems;
        } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
            looseSprites += sprite->hasPicture() ? 1 : 0;
        } else if (dynamic_cast<const NineSlice*>(&node) != nullptr ||
                   dynamic_cast<const ProgressBar*>(&node) != nullptr) {
            ++otherDrawables;
        }
    }
};

}  // namespace hx::bench
