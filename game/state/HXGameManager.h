#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "game/state/HXAudioFront.h"
#include "game/state/HXHintRecords.h"
#include "game/state/HXJournal.h"
#include "game/state/HXLocalizedStrings.h"
#include "game/state/HXLocationMap.h"

// The one object that outlives every scene: the settings of all players ("common_state.xml"),
// the current player's progress (the profile: variables, the location to resume, the inventory
// string, location states, hint records and journal pages), the localised strings and the audio
// front. A node only so that the scheduler drives its per-frame update; never in a scene.
//
// Both documents have several top-level elements and no root. Values are text: floats "%g",
// integers "%d", booleans "true" / "false". Files are replaced atomically, so a failed write
// keeps the previous file.
class HXGameManager : public hx::Node {
public:
    static HXGameManager* sharedGameManager();
    // Drops the singleton; the next sharedGameManager() builds a fresh one. For tests, after
    // any reset of the scheduler.
    static void resetShared();

    bool init() override;
    void update(float dt) override;

    // --- saved documents ---
    // The common state, then the profile, then the string table. Once at launch.
    void loadCommonState();
    void saveCommonState();
    void loadCurrentProfile();
    void saveCurrentProfile();
    void setInitialCommonState();
    void setInitialProfileState();
    // A new game: journal reset and every top-level node of the profile removed.
    void clearProfile();

    // Replaces the first child element `key` of `node` by a new last child with attribute "value".
    static void saveXMLValueForKey(pugi::xml_node node, const std::string& key, const std::string& value);
    static void saveXMLValueForKey(pugi::xml_node node, const std::string& key, const char* value);
    static void saveXMLValueForKey(pugi::xml_node node, const std::string& key, float value);
    static void saveXMLValueForKey(pugi::xml_node node, const std::string& key, int value);
    static void saveXMLValueForKey(pugi::xml_node node, const std::string& key, bool value);
    // Stores a copy of a location's "scene" element, replacing the one of the same "name".
    void saveXMLNode(pugi::xml_node node);
    // The profile's top-level "scene" element named `name`, or an empty node.
    [[nodiscard]] pugi::xml_node XMLNodeByName(const std::string& name) const;

    // --- variables: untyped strings in the profile ---
    void setVariable(const std::string& name, const std::string& value);
    // The value as a decimal integer; 0 when unset or not a number.
    [[nodiscard]] int32_t getVariable(const std::string& name) const;
    // An unset or empty variable matches "false" and "0" only; a set one matches its exact text.
    [[nodiscard]] bool checkVariable(const std::string& name, const std::string& value) const;

    void saveCurrentSceneName(const std::string& name);
    // "greenhouse" when none is saved.
    [[nodiscard]] std::string loadCurrentSceneName() const;
    void saveInventory(const std::string& text);
    [[nodiscard]] std::string loadInventory() const;
    // The HUD on stage stores its row of items before every write of the profile, so that a
    // location's state (an object gone from the scene) never reaches the disk without the item it
    // became. A later owner replaces an earlier one; only the owner itself can withdraw.
    void setInventorySaver(const void* owner, std::function<void()> saver);
    void clearInventorySaver(const void* owner);

    // --- hint records ---
    void addHint(const std::string& item, const std::string& closeup, const std::string& location,
                 const std::string& tool, bool hogHint);
    void removeHint(const std::string& item, const std::string& closeup, const std::string& location,
                    const std::string& tool, bool hogHint);
    void saveHints();
    void loadHints();
    [[nodiscard]] const hx::RefVector<HXHint>& getHintRecords() const { return hintRecords_.records(); }

    // --- journal pages ---
    bool addPage(int32_t page);
    [[nodiscard]] int32_t getCurrentPage() const { return journal_.getCurrentPage(); }
    int32_t getNextPage() { return journal_.getNextPage(); }
    int32_t getPrevPage() { return journal_.getPrevPage(); }
    void saveJournal();
    void loadJournal();
    [[nodiscard]] const HXJournal& getJournal() const { return journal_; }
    [[nodiscard]] bool isJournalOpened() const { return journal_.isOpened(); }
    void setJournalOpened(bool opened) { journal_.setOpened(opened); }

    // --- localised strings ---
    // Loads the table of the display global `languageSuffix`.
    void initStringRoot();
    [[nodiscard]] std::string stringByName(const std::string& key) const;
    [[nodiscard]] const HXLocalizedStrings& getStrings() const { return strings_; }

    // --- audio ---
    void playEffect(const std::string& name) { audio_.playEffect(name); }
    void playOrganNote(const std::string& name) { audio_.playOrganNote(name); }
    void playLoopedEffect(const std::string& name) { audio_.playLoopedEffect(name); }
    void preloadEffect(const std::string& name) { audio_.preloadEffect(name); }
    void playTrack(const std::string& name) { audio_.playTrack(name); }
    void preloadTrack(const std::string& name) { audio_.preloadTrack(name); }
    void stopTrack() { audio_.stopTrack(); }
    void stopAllEffects() { audio_.stopAllEffects(); }
    void setMusicVolume(float volume) { audio_.setMusicVolume(volume); }
    void setSoundVolume(float volume) { audio_.setSoundVolume(volume); }
    void fadeMusic(int32_t direction, float seconds) { audio_.fadeMusic(direction, seconds); }
    void fadeEffects(int32_t direction, float seconds) { audio_.fadeEffects(direction, seconds); }
    [[nodiscard]] float getMusicVolume() const { return audio_.getMusicVolume(); }
    [[nodiscard]] float getSoundVolume() const { return audio_.getSoundVolume(); }
    [[nodiscard]] const std::string& getCurrentTrack() const { return audio_.getCurrentTrack(); }
    [[nodiscard]] const HXAudioFront& getAudio() const { return audio_; }

    // --- documents and files ---
    [[nodiscard]] pugi::xml_document& getCommonState() { return commonState_; }
    [[nodiscard]] pugi::xml_document& getProfile() { return profile_; }
    [[nodiscard]] static std::string commonStatePath();
    // Writable directory + profile name + "_profile.xml"; a "/" in the name becomes "_".
    [[nodiscard]] std::string profilePath() const;

    // --- map of locations ---
    // Fills `neighbours` from "Scenes/scene_list.txt" and the descriptions it names. Once at
    // launch, after the common state is loaded.
    void fillNeighboursMap();
    // The location next to `from` on the way to `to`, or "fuckup" when `to` cannot be reached.
    [[nodiscard]] std::string findPath(const std::string& from, const std::string& to) const;

    // The driver's dump sections "game" and "audio".
    [[nodiscard]] nlohmann::json dumpJson() const;
    [[nodiscard]] static nlohmann::json dumpAudioJson();

    // Plain settings, read and written directly by the scenes and the HUD.
    bool musicChanged = false;  // the location being loaded brings a different track
    bool showRate = false;      // the title scene offers the rating dialog
    float hintStatus = 0;       // charge of the hint flask, percent
    int32_t timesStartSceneVisited = 0;
    bool rated = false;                // the player has answered the rating dialog
    bool profileClearPending = false;  // the next Play on the title scene starts a new game
    std::string currentProfileName = "current";
    // The map of locations: location name -> neighbouring location names.
    HXLocationMap::Neighbours neighbours;

private:
    HXGameManager() = default;
    ~HXGameManager() override = default;

    // The element of the profile's top level holding variable `name`.
    [[nodiscard]] pugi::xml_node variableElement(const std::string& name) const;
    void readCommonStateKeys();

    HXLocalizedStrings strings_;
    HXJournal journal_;
    HXAudioFront audio_;
    HXHintRecords hintRecords_;
    pugi::xml_document commonState_;
    pugi::xml_document profile_;
    const void* inventoryOwner_ = nullptr;
    std::function<void()> inventorySaver_;
};
