/*
 * Runs a particle emitter from its description to its quads. A property list becomes a Config,
 * initWithConfig resets the run state from it, and loadTexture then finds a picture, which may
 * arrive some frames later. While the node is entered, each update emits new particles by elapsed
 * time, then ages and moves the living ones in particles_; draw builds one quad per particle from
 * the result. A particle stores its birth origin apart from its own offset, and the space of that
 * origin follows positionType_, so emissionOrigin and originToNodeTransform have to agree.
 */
#include "engine/nodes/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/PropertyList.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/Random.h"
#include "engine/nodes/QuadGeometry.h"

namespace hx {

namespace {

constexpr uint32_t kGlSrcAlpha = 0x302;
constexpr uint32_t kGlOneMinusSrcAlpha = 0x303;
// A finish size or minimum radius of exactly -1 means that the value stays as it was at birth. It
// is compared before any variance is applied.
constexpr float kSameAsStart = -1;
constexpr std::size_t kMaxImageBytes = 64u << 20;

float degreesToRadians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}

// A uniform draw in [-1, 1).
float randomMinus1To1() {
    return static_cast<float>(Random::shared().drand48() * 2 - 1);
}

// Spreads a value evenly around its middle: 10 with variance 2 gives 8 to 12. A number is drawn
// even when the variance is 0, so zero variances do not shift the random sequence.
float varied(float value, float variance) {
    return value + variance * randomMinus1To1();
}

// Keeps each component in 0 to 1. A NaN component passes through, since both comparisons in clamp
// are false for it; toByte deals with it later.
Color4F clampedColor(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

Color4F variedColor(Color4F value, Color4F variance) {
    // One draw per component, in the order r, g, b, a.
    const float r = varied(value.r, variance.r);
    const float g = varied(value.g, variance.g);
    const float b = varied(value.b, variance.b);
    const float a = varied(value.a, variance.a);
    // Clamped after the draw, so 0.9 with variance 0.3 may draw 1.1 but starts at 1.
    return clampedColor({r, g, b, a});
}

// The keys are the prefix plus a component name, such as startColorRed for the prefix startColor.
Color4F readColor(const PropertyList& dictionary, const std::string& prefix) {
    return {dictionary[prefix + "Red"].asFloat(), dictionary[prefix + "Green"].asFloat(),
            dictionary[prefix + "Blue"].asFloat(), dictionary[prefix + "Alpha"].asFloat()};
}

// Rounds half away from zero, as lround does, without its library call (four a particle a frame).
uint8_t toByte(float component) {
    const float scaled = std::clamp(component, 0.0f, 1.0f) * 255;
    // The negated test is true only for NaN here, which must not reach the cast below: converting
    // NaN to an integer is undefined.
    if (!(scaled >= 0)) {
        return 0;  // NaN
    }
    const auto whole = static_cast<unsigned>(scaled);
    // 0.5 scales to 127.5, whose remainder of 0.5 rounds it up to 128. 1.0 scales to exactly 255
    // with no remainder, so the sum cannot pass 255.
    return static_cast<uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

// The bytes of base64 text, decoded the way a plist's <data> element is.
std::vector<uint8_t> decodeBase64(const std::string& text) {
    const PropertyList data = PropertyList::parse("<plist><data>" + text + "</data></plist>", "textureImageData");
    return data.asData();
}

bool isCompressed(const std::vector<uint8_t>& bytes) {
    const bool gzip = bytes.size() > 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
    // The first two bytes of a zlib header, read as one big-endian number, are a multiple of 31:
    // 0x78 0x9c is 30876, or 996 times 31. Testing this as well as the first byte makes a chance
    // match less likely.
    const bool zlib = bytes.size() > 2 && bytes[0] == 0x78 && (bytes[0] * 256 + bytes[1]) % 31 == 0;
    return gzip || zlib;
}

// Inflates gzip or zlib data; empty (and logged) when it is corrupt or too large.
std::vector<uint8_t> inflateBytes(const std::vector<uint8_t>& compressed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {  // 32: detect gzip or zlib headers
        return {};
    }
    std::vector<uint8_t> out;
    std::vector<uint8_t> chunk(std::size_t{64} * 1024);
    // The cast is needed because zlib declares its input pointer without const by default; inflate
    // only reads through it.
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    // Truncated input cannot loop for ever: once inflate can make no progress it returns
    // Z_BUF_ERROR instead of Z_OK. The size is tested between chunks, so the output can pass the
    // limit by at most one chunk.
    while (status == Z_OK && out.size() <= kMaxImageBytes) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // Only the part of the chunk written by this call is appended. This comes before the
        // status is looked at, because the call that returns Z_STREAM_END may also deliver the
        // last bytes.
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
    }
    inflateEnd(&stream);
    // Stopping at the size limit leaves the status at Z_OK, so oversized data is rejected here
    // along with corrupt data.
    if (status != Z_STREAM_END) {
        logWarning("ParticleSystem: embedded texture is not valid compressed data");
        return {};
    }
    return out;
}

// The embedded picture as a texture, kept in the texture cache under `key`.
Texture2D* textureFromImageData(const std::string& base64, const std::string& key) {
    std::vector<uint8_t> bytes = decodeBase64(base64);
    if (isCompressed(bytes)) {
        bytes = inflateBytes(bytes);
    }
    Image image;
    // A failed inflate also arrives here as empty bytes.
    if (bytes.empty() || !image.initWithImageData(bytes.data(), bytes.size())) {
        logWarning("ParticleSystem: cannot decode the embedded texture %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    if (texture != nullptr && !key.empty()) {
        TextureCache::shared().addTexture(texture, key);
    }
    return texture;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/". A path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The texture files a description may name: next to the description, then by their own name.
std::vector<std::string> textureFileKeys(const ParticleSystem::Config& config, const std::string& plistPath) {
    const std::string& name = config.textureFileName;
    std::vector<std::string> keys;
    // For "fx/fire.plist" naming "spark.png", this tries "fx/spark.png" before "spark.png". A name
    // that starts with a slash is not joined to the directory.
    if (!name.empty() && name.front() != '/') {
        keys.push_back(FileUtils::shared().fullPathForFilename(directoryOf(plistPath) + name));
    }
    if (!name.empty()) {
        keys.push_back(FileUtils::shared().fullPathForFilename(name));
    }
    return keys;
}

// The embedded picture (kept under the texture's name, or the description's when it names none).
Texture2D* embeddedTexture(const ParticleSystem::Config& config, const std::string& plistPath,
                           const std::vector<std::string>& keys) {
    if (config.textureImageData.empty()) {
        logWarning("ParticleSystem: no texture %s for %s", config.textureFileName.c_str(), plistPath.c_str());
        return nullptr;
    }
    // Using the first file key means that the next system with the same description finds this
    // picture in loadTexture's cache lookup, without decoding it again. The suffix keeps a
    // nameless picture's key distinct from the path of the description itself.
    const std::string key =
        keys.empty() ? FileUtils::shared().fullPathForFilename(plistPath) + "#texture" : keys.front();
    if (Texture2D* cached = TextureCache::shared().textureForKey(key)) {
        return cached;
    }
    return textureFromImageData(config.textureImageData, key);
}

// Numbers that no float holds ("nan", "inf", 1e308) are taken as they read, and said in the log
// with the file and the key.
void logWildNumbers(const PropertyList& dictionary, const std::string& plistPath) {
    // Keys and values are parallel lists, so one index names both. Only the top level is examined.
    for (std::size_t i = 0; i < dictionary.size(); ++i) {
        const PropertyList& value = dictionary.values()[i];
        const bool number = value.type() == PropertyList::Type::Real || value.type() == PropertyList::Type::Integer;
        const double read = value.asDouble();
        if (number && !NumberText::fitsFloat(read)) {
            logWarning("ParticleSystem: %s has %s = %s, which is no finite number", plistPath.c_str(),
                       dictionary.keys()[i].c_str(), value.asString().c_str());
        }
    }
}

// Indices into a quad's position and texCoord arrays. Both must be filled with the same index for
// a corner to keep its part of the picture.
enum Corner { kBottomLeft = 0, kBottomRight = 1, kTopLeft = 2, kTopRight = 3 };

}  // namespace

ParticleSystem::Config ParticleSystem::Config::fromPropertyList(const PropertyList& d) {
    Config c;
    // Read as 64 bits and clamped before narrowing, so that a huge count becomes kMaxParticles
    // instead of wrapping to some other int.
    const int64_t count = d["maxParticles"].asInteger();
    if (count < 0 || count > kMaxParticles) {
        logWarning("ParticleSystem: maxParticles %lld out of range; clamped", static_cast<long long>(count));
    }
    c.maxParticles = static_cast<int>(std::clamp<int64_t>(count, 0, kMaxParticles));
    // Without a duration the system emits endlessly, because emit stops only for durations of 0 or
    // more.
    c.duration = d.has("duration") ? d["duration"].asFloat() : -1;
    // Any emitter type other than 1 selects gravity mode.
    c.emitterMode = d["emitterType"].asInt() == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    c.angle = d["angle"].asFloat();
    c.angleVariance = d["angleVariance"].asFloat();
    c.particleLifespan = d["particleLifespan"].asFloat();
    c.particleLifespanVariance = d["particleLifespanVariance"].asFloat();
    c.startSize = d["startParticleSize"].asFloat();
    c.startSizeVariance = d["startParticleSizeVariance"].asFloat();
    c.finishSize = d["finishParticleSize"].asFloat();
    c.finishSizeVariance = d["finishParticleSizeVariance"].asFloat();
    c.rotationStart = d["rotationStart"].asFloat();
    c.rotationStartVariance = d["rotationStartVariance"].asFloat();
    c.rotationEnd = d["rotationEnd"].asFloat();
    c.rotationEndVariance = d["rotationEndVariance"].asFloat();
    c.startColor = readColor(d, "startColor");
    c.startColorVariance = readColor(d, "startColorVariance");
    c.finishColor = readColor(d, "finishColor");
    c.finishColorVariance = readColor(d, "finishColorVariance");
    c.sourcePosition = {d["sourcePositionx"].asFloat(), d["sourcePositiony"].asFloat()};
    c.sourcePositionVariance = {d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat()};
    c.gravity = {d["gravityx"].asFloat(), d["gravityy"].asFloat()};
    c.speed = d["speed"].asFloat();
    c.speedVariance = d["speedVariance"].asFloat();
    c.radialAcceleration = d["radialAcceleration"].asFloat();
    c.radialAccelVariance = d["radialAccelVariance"].asFloat();
    c.tangentialAcceleration = d["tangentialAcceleration"].asFloat();
    c.tangentialAccelVariance = d["tangentialAccelVariance"].asFloat();
    c.rotationIsDir = d["rotationIsDir"].asBool();
    c.maxRadius = d["maxRadius"].asFloat();
    c.maxRadiusVariance = d["maxRadiusVariance"].asFloat();
    c.minRadius = d["minRadius"].asFloat();
    c.minRadiusVariance = d["minRadiusVariance"].asFloat();
    c.rotatePerSecond = d["rotatePerSecond"].asFloat();
    c.rotatePerSecondVariance = d["rotatePerSecondVariance"].asFloat();
    // Both factors must be present; one alone leaves the Config's default blend.
    if (d.has("blendFuncSource") && d.has("blendFuncDestination")) {
        c.blend = {static_cast<uint32_t>(d["blendFuncSource"].asInteger()),
                   static_cast<uint32_t>(d["blendFuncDestination"].asInteger())};
    }
    // Tested after the explicit factors, so the additive flag wins when a description has both.
    if (d["blendAdditive"].asBool()) {
        c.blend = BlendFunc::additive();
    }
    c.textureFileName = d["textureFileName"].asString();
    c.textureImageData = d["textureImageData"].asString();
    return c;
}

// The result of loading is ignored: an unreadable file yields an empty, inactive system and not a
// null pointer.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = makeAutoreleased<ParticleSystem>();
    system->initWithFile(plistFile);
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const Config& config, Texture2D* texture) {
    auto* system = makeAutoreleased<ParticleSystem>();
    system->initWithConfig(config, texture);
    return system;
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The particles are kept, so they stand still while the node is out of the scene and go on from
// the same state when updates are scheduled again.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const PropertyList dictionary = PropertyList::readFile(plistFile);
    if (!dictionary.isDictionary()) {
        logWarning("ParticleSystem: cannot read %s; the system is empty", plistFile.c_str());
        initWithConfig(Config{}, nullptr);
        // Must follow initWithConfig, which switches the system on.
        active_ = false;
        return false;
    }
    return initWithDictionary(dictionary, plistFile);
}

bool ParticleSystem::initWithDictionary(const PropertyList& dictionary, const std::string& plistPath) {
    logWildNumbers(dictionary, plistPath);
    const Config config = Config::fromPropertyList(dictionary);
    // The source position moves the node itself; initParticle therefore uses only its variance,
    // around 0.
    setPosition(config.sourcePosition);
    // Has to come before loadTexture: it sets a null texture, which would cancel a request already
    // started, and the embedded picture is read from config_.
    initWithConfig(config, nullptr);
    loadTexture(plistPath, textureFileKeys(config, plistPath), 0);
    return true;
}

// From the first of `keys` (from `first` on) that is cached or a file, else the embedded picture.
// A file is decoded on the texture cache's worker: the particles show from the frame it arrives,
// and when it cannot be decoded the next source is tried.
void ParticleSystem::loadTexture(const std::string& plistPath, const std::vector<std::string>& keys,
                                 std::size_t first) {
    for (std::size_t i = first; i < keys.size(); ++i) {
        if (Texture2D* cached = TextureCache::shared().textureForKey(keys[i])) {
            setTexture(cached);
            return;
        }
        if (FileUtils::shared().isFileExist(keys[i])) {
            // The path and keys are captured by value because the callback can outlive this call's
            // arguments. A failed decode resumes at the next key and so still reaches the embedded
            // picture after the last one.
            textureRequest_.start(keys[i], [this, plistPath, keys, i](Texture2D* texture) {
                if (texture != nullptr) {
                    setTexture(texture);
                } else {
                    loadTexture(plistPath, keys, i + 1);
                }
            });
            return;
        }
    }
    // No key gave a cached texture or a file. The result may be null, in which case draw does
    // nothing.
    setTexture(embeddedTexture(config_, plistPath, keys));
}

bool ParticleSystem::initWithConfig(const Config& config, Texture2D* texture) {
    config_ = config;
    // Repeated here because a Config may be built in code without passing through
    // fromPropertyList.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticles);
    // The rate fills the system once per mean lifespan: 100 particles living 2 seconds give 50 per
    // second. A lifespan of 0 or less gives rate 0, which emit treats as nothing to do.
    emissionRate_ =
        config_.particleLifespan > 0 ? static_cast<float>(config_.maxParticles) / config_.particleLifespan : 0;
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    // Must follow the copy of the config, since setTexture may replace its blend.
    setTexture(texture);
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    // Cancelled first, so that an earlier file still being decoded cannot replace this texture
    // when it arrives.
    textureRequest_.cancel();
    texture_ = texture;
    // Premultiplied textures blend the usual alpha as ONE, ONE_MINUS_SRC_ALPHA.
    if (texture_ && texture_->hasPremultipliedAlpha() && config_.blend == BlendFunc{kGlSrcAlpha, kGlOneMinusSrcAlpha}) {
        // Only the plain alpha pair is replaced; an additive or custom blend stays as configured.
        config_.blend = BlendFunc::alphaPremultiplied();
    }
}

void ParticleSystem::setBlendAdditive(bool additive) {
    config_.blend = additive ? BlendFunc::additive() : BlendFunc::alphaPremultiplied();
}

// Removes the living particles at once and starts emission over with the same config and texture.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission only. Particles already alive keep moving in update until their time runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::update(float delta) {
    // Written as a negation so that a NaN delta is turned away together with zero and negative
    // ones.
    if (!(delta > 0)) {
        return;
    }
    // Emission comes first, so a new particle is aged and moved by the full delta in the update
    // that creates it.
    emit(delta);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.timeToLive -= delta;
        if (particle.timeToLive > 0) {
            moveParticle(particle, delta);
            ++i;
        } else {
            // The last particle takes the dead one's place.
            particle = particles_.back();
            // The index does not advance, because this slot now holds a particle that has not been
            // aged yet. The swap makes removal cheap but changes the order in which particles are
            // drawn.
            particles_.pop_back();
        }
    }
}

void ParticleSystem::emit(float delta) {
    if (!active_ || emissionRate_ <= 0) {
        return;
    }
    const float interval = 1 / emissionRate_;
    const auto total = static_cast<std::size_t>(config_.maxParticles);
    // Time is not saved up while the system is full; otherwise a burst would follow as soon as
    // places came free.
    if (particles_.size() < total) {
        emitCounter_ += delta;
    }
    // At 50 per second the interval is 0.02, so a delta of 0.05 from an empty counter adds two
    // particles and carries about 0.01 over to the next update.
    while (particles_.size() < total && emitCounter_ > interval) {
        addParticle();
        emitCounter_ -= interval;
    }
    elapsed_ += delta;
    // Checked after emitting, so a duration of 0 still emits during one update. Negative durations
    // never end.
    if (config_.duration >= 0 && config_.duration < elapsed_) {
        stopSystem();
    }
}

void ParticleSystem::addParticle() {
    Particle particle;
    initParticle(particle);
    particles_.push_back(particle);
}

void ParticleSystem::initParticle(Particle& p) const {
    const Config& c = config_;
    p.timeToLive = std::max(0.0f, varied(c.particleLifespan, c.particleLifespanVariance));
    p.pos.x = varied(0, c.sourcePositionVariance.x);
    p.pos.y = varied(0, c.sourcePositionVariance.y);
    // Avoids dividing by zero in the rates below. The particle's own time to live stays 0, so it
    // is removed in the same update.
    const float life = std::max(p.timeToLive, 1e-6f);

    const Color4F start = variedColor(c.startColor, c.startColorVariance);
    const Color4F end = variedColor(c.finishColor, c.finishColorVariance);
    p.color = start;
    // Change per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, varied(c.startSize, c.startSizeVariance));
    if (c.finishSize == kSameAsStart) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, varied(c.finishSize, c.finishSizeVariance));
        p.deltaSize = (endSize - p.size) / life;
    }

    const float startSpin = varied(c.rotationStart, c.rotationStartVariance);
    const float endSpin = varied(c.rotationEnd, c.rotationEndVariance);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    // Fixed at birth; from then on only pos changes, as an offset from this point.
    p.startPos = emissionOrigin();
    const float angle = degreesToRadians(varied(c.angle, c.angleVariance));
    if (c.emitterMode == EmitterMode::Gravity) {
        const float speed = varied(c.speed, c.speedVariance);
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = varied(c.radialAcceleration, c.radialAccelVariance);
        p.tangentialAccel = varied(c.tangentialAcceleration, c.tangentialAccelVariance);
        // Turns the picture along its direction of flight at birth. atan2 counts anticlockwise and
        // rotation clockwise, hence the minus: straight up becomes -90. The spin rate computed
        // above still applies afterwards.
        if (c.rotationIsDir) {
            p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180 / std::numbers::pi_v<float>;
        }
    } else {
        // The radius runs from maxRadius at birth to minRadius at the end of life. The position
        // drawn above has no lasting effect in this mode, because moveParticle recomputes it from
        // the angle and radius.
        p.radius = varied(c.maxRadius, c.maxRadiusVariance);
        if (c.minRadius == kSameAsStart) {
            p.deltaRadius = 0;
        } else {
            p.deltaRadius = (varied(c.minRadius, c.minRadiusVariance) - p.radius) / life;
        }
        p.angle = angle;
        // Despite its name the field holds radians per second, which moveParticle adds straight to
        // the angle in radians.
        p.degreesPerSecond = degreesToRadians(varied(c.rotatePerSecond, c.rotatePerSecondVariance));
    }
}

void ParticleSystem::moveParticle(Particle& p, float delta) const {
    if (config_.emitterMode == EmitterMode::Gravity) {
        Vec2 radial;
        // A particle exactly on its origin has no outward direction, and dividing by its zero
        // length would give NaN. Gravity alone then acts on it.
        if (p.pos.x != 0 || p.pos.y != 0) {
            radial = p.pos / p.pos.length();
        }
        // The outward direction turned a quarter anticlockwise, so positive values swirl that way.
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        const Vec2 acceleration = radial * p.radialAccel + tangential + config_.gravity;
        // Velocity changes before position, so the new speed already counts in this step. Swapping
        // the two lines would alter every path.
        p.dir += acceleration * delta;
        p.pos += p.dir * delta;
    } else {
        p.angle += p.degreesPerSecond * delta;
        p.radius += p.deltaRadius * delta;
        // With both signs negative, angle 0 lies to the left of the origin, at (-radius, 0).
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    p.color = clampedColor({p.color.r + p.deltaColor.r * delta, p.color.g + p.deltaColor.g * delta,
                            p.color.b + p.deltaColor.b * delta, p.color.a + p.deltaColor.a * delta});
    p.size = std::max(0.0f, p.size + p.deltaSize * delta);
    p.rotation += p.deltaRotation * delta;
}

// The birth point in the space that the particles belong to: world for Free, the parent for
// Relative, the node itself for Grouped.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (positionType_) {
        case PositionType::Free:
            return convertToWorldSpace(Vec2());
        case PositionType::Relative:
            return getPosition();
        case PositionType::Grouped:
            break;
    }
    return {};
}

// Brings a stored origin into the node's present space. For an unturned, unscaled Relative system,
// a particle born at x 10 has its origin at -20 once the node has moved to 30, so it stays behind
// in the parent.
AffineTransform ParticleSystem::originToNodeTransform() const {
    switch (positionType_) {
        case PositionType::Free:
            return getWorldToNodeTransform();
        case PositionType::Relative:
            return getParentToNodeTransform();
        case PositionType::Grouped:
            break;
    }
    return AffineTransform::identity();  // grouped particles have the origin (0, 0)
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    const AffineTransform originToNode = originToNodeTransform();
    std::vector<Vec2> positions;
    positions.reserve(particles_.size());
    for (const Particle& particle : particles_) {
        // The same sum as the quad's centre in particleQuad; the two must change together for the
        // positions to match what is drawn.
        positions.push_back(particle.pos + originToNode.apply(particle.startPos));
    }
    return positions;
}

TexturedQuad ParticleSystem::particleQuad(const Particle& p, const AffineTransform& originToNode) {
    TexturedQuad quad{};
    // Only the origin goes through the transform. The offset is already in node axes, so it turns
    // and scales with the node even for Free particles.
    const Vec2 centre = p.pos + originToNode.apply(p.startPos);
    const float half = p.size / 2;
    // Clockwise degrees turn the corners the negative way.
    const float turn = -degreesToRadians(p.rotation);
    // Unturned particles skip the trigonometry; sin(±0) is that same zero.
    const float cosine = turn == 0 ? 1 : std::cos(turn);
    const float sine = turn == 0 ? turn : std::sin(turn);
    // Turns a corner about the particle's centre, then moves it there. With size 10 and rotation
    // 90, the sine is -1 and the corner (-5, -5) lands at (-5, 5), a clockwise quarter turn.
    const auto corner = [&](float x, float y) {
        return Vec2(x * cosine - y * sine + centre.x, x * sine + y * cosine + centre.y);
    };
    quad.position[kBottomLeft] = corner(-half, -half);
    quad.position[kBottomRight] = corner(half, -half);
    quad.position[kTopLeft] = corner(-half, half);
    quad.position[kTopRight] = corner(half, half);
    // Texture rows run from the top down, so the bottom corners take 1 as their second coordinate.
    quad.texCoord[kBottomLeft] = {0, 1};
    quad.texCoord[kBottomRight] = {1, 1};
    quad.texCoord[kTopLeft] = {0, 0};
    quad.texCoord[kTopRight] = {1, 0};
    const Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a)};
    std::fill(std::begin(quad.color), std::end(quad.color), color);
    return quad;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) {
        return;
    }
    // Computed once per draw, since it is the same for all particles.
    const AffineTransform originToNode = originToNodeTransform();
    quads_.clear();
    for (const Particle& particle : particles_) {
        quads_.push_back(particleQuad(particle, originToNode));
    }
    // The quads are in node space and nodeToWorld places them. For Free particles this undoes the
    // world-to-node step on the origins, which leaves them where they were born.
    drawLocalQuads(renderer, texture_.get(), quads_, nodeToWorld, config_.blend, worldQuads_);
}

}  // namespace hx
