#pragma once

#include <string>
#include <vector>

#include "engine/assets/TextureRequest.h"
#include "engine/backends/render/Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {

class PropertyList;
class Texture2D;

// A particle emitter described by a particle-designer property list. Particles are emitted at
// maxParticles / particleLifespan per second for `duration` seconds (-1: until stopped), move by
// gravity (with radial and tangential acceleration) or circle the emitter (radius mode), and
// change size, spin and colour over their life. Random draws go through hx::Random, so a seed
// gives the same particles. All particles draw in one draw call with the texture and blend
// function of the description. Anchor (0, 0), no content size.
class ParticleSystem : public Node {
public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    // Where particles live once emitted: in the world (they stay where they were emitted when the
    // system moves), relative to the system's parent (they move with the parent, not with the
    // system), or grouped with the system (they move with it).
    enum class PositionType { Free, Relative, Grouped };

    // The property list's values (see the project's notes on formats).
    struct Config {
        int maxParticles = 0;
        float duration = -1;
        EmitterMode emitterMode = EmitterMode::Gravity;
        float angle = 0, angleVariance = 0;
        float particleLifespan = 0, particleLifespanVariance = 0;
        float startSize = 0, startSizeVariance = 0;
        float finishSize = 0, finishSizeVariance = 0;  // finishSize -1: keep the start size
        float rotationStart = 0, rotationStartVariance = 0;
        float rotationEnd = 0, rotationEndVariance = 0;
        Color4F startColor, startColorVariance{0, 0, 0, 0};
        Color4F finishColor, finishColorVariance{0, 0, 0, 0};
        Vec2 sourcePosition, sourcePositionVariance;
        // gravity mode
        Vec2 gravity;
        float speed = 0, speedVariance = 0;
        float radialAcceleration = 0, radialAccelVariance = 0;
        float tangentialAcceleration = 0, tangentialAccelVariance = 0;
        bool rotationIsDir = false;
        // radius mode: from maxRadius to minRadius (-1: stay at maxRadius)
        float maxRadius = 0, maxRadiusVariance = 0;
        float minRadius = 0, minRadiusVariance = 0;
        float rotatePerSecond = 0, rotatePerSecondVariance = 0;
        BlendFunc blend = BlendFunc::alphaPremultiplied();
        std::string textureFileName;
        std::string textureImageData;  // base64 of a (usually gzip-compressed) image file

        // Reads the keys of a particle dictionary; missing keys keep their defaults, whole
        // numbers may be <real> or <integer>, a particle count outside 0 .. kMaxParticles is clamped.
        static Config fromPropertyList(const PropertyList& dictionary);
    };

    static constexpr int kMaxParticles = 10000;

    // Autoreleased. A description that cannot be read is logged and gives an empty, inactive system.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const Config& config, Texture2D* texture);

    ParticleSystem();
    ~ParticleSystem() override;

    bool initWithFile(const std::string& plistFile);
    // A texture file is looked up next to `plistPath` (the description's path), then by its own name,
    // and decoded on the texture cache's worker (the particles show from the frame it arrives)
    // unless cached; without one, the picture embedded in the description is used.
    bool initWithDictionary(const PropertyList& dictionary, const std::string& plistPath);
    bool initWithConfig(const Config& config, Texture2D* texture);

    // Starts emitting again from the beginning; the particles alive are dropped.
    void resetSystem();
    // Stops emitting; the particles alive live out their life.
    void stopSystem();
    [[nodiscard]] bool isActive() const { return active_; }
    [[nodiscard]] std::size_t getParticleCount() const { return particles_.size(); }
    [[nodiscard]] int getTotalParticles() const { return config_.maxParticles; }
    [[nodiscard]] float getEmissionRate() const { return emissionRate_; }
    [[nodiscard]] float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    [[nodiscard]] float getElapsed() const { return elapsed_; }
    [[nodiscard]] const Config& getConfig() const { return config_; }

    void setPositionType(PositionType type) { positionType_ = type; }
    [[nodiscard]] PositionType getPositionType() const { return positionType_; }
    void setTexture(Texture2D* texture);
    [[nodiscard]] Texture2D* getTexture() const { return texture_.get(); }
    // The texture file is still on its way from the worker.
    [[nodiscard]] bool isTextureLoading() const { return textureRequest_.isPending(); }
    void setBlendFunc(BlendFunc blend) { config_.blend = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return config_.blend; }
    [[nodiscard]] bool isBlendAdditive() const { return config_.blend == BlendFunc::additive(); }
    void setBlendAdditive(bool additive);

    // Where the particles are drawn, in the system's space, oldest first.
    [[nodiscard]] std::vector<Vec2> particlePositions() const;

    // The system runs (emits and moves its particles) while it is on the stage.
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    // Particles carry colours of their own; the system's opacity does not tint them.
    [[nodiscard]] bool quadsCarryOpacity() const override { return false; }

private:
    struct Particle {
        Vec2 pos;       // relative to the emission origin
        Vec2 startPos;  // the emission origin (world, parent or none, by position type)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void loadTexture(const std::string& plistPath, const std::vector<std::string>& keys, std::size_t first);
    void emit(float delta);
    void addParticle();
    void initParticle(Particle& particle) const;
    void moveParticle(Particle& particle, float delta) const;
    [[nodiscard]] Vec2 emissionOrigin() const;
    // Maps a particle's emission origin into the system's space.
    [[nodiscard]] AffineTransform originToNodeTransform() const;
    [[nodiscard]] static TexturedQuad particleQuad(const Particle& particle, const AffineTransform& originToNode);

    Config config_;
    RefPtr<Texture2D> texture_;
    TextureRequest textureRequest_;
    PositionType positionType_ = PositionType::Free;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    std::vector<Particle> particles_;
    std::vector<TexturedQuad> quads_;
    std::vector<TexturedQuad> worldQuads_;
};

}  // namespace hx
