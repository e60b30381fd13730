/*
 * Runs a pick-and-place puzzle in two taps: the first sets `selection` and starts that picture's
 * blinking, the second lands on the matching place, swaps the loose sprite for the placed one and
 * clears `selection`. Progress has no counter of its own; picturesPlaced() recounts the places'
 * shown flags whenever the win is tested, which happens at build, at start and after a placement.
 * setBusy() holds taps off while the 0.3 second fades run.
 */
#include "game/minigames/HXMinigamePicture.h"

#include <vector>

#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kBoard = "background_table";
constexpr const char* kTable = "table";
// The two stems differ by one letter: "phot" is the picture lying on the table, "pho" the same
// picture on its place, and both use the same number.
constexpr const char* kLooseStem = "phot";
constexpr const char* kPlaceStem = "pho";
constexpr const char* kWinScript = "minigame";
constexpr const char* kPlaceSound = "hog_effect";
constexpr float kBusySeconds = 0.3f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kBlinkHalfSeconds = 0.5f;
constexpr uint8_t kOpaque = 255;

std::string looseName(int picture) {
    return MinigameKit::pieceName(kLooseStem, picture);
}

std::string placeName(int picture) {
    return MinigameKit::pieceName(kPlaceStem, picture);
}

}  // namespace

HXMinigamePicture* HXMinigamePicture::createWithName(const std::string& name) {
    return MinigameKit::create<HXMinigamePicture>(name);
}

hx::Scene* HXMinigamePicture::sceneWithName(const std::string& name) {
    return sceneWith([name] { return createWithName(name); });
}

bool HXMinigamePicture::initMinigame(const std::string& name) {
    initWithName(name);
    selection = 0;
    // A location saved with 13 filled places but without the complete flag finishes here; with 12
    // the test just returns.
    checkMinigame();
    return true;
}

void HXMinigamePicture::startMinigame() {
    checkMinigame();
}

// The place of the picked picture takes it whether or not the table is open; picking needs the table.
void HXMinigamePicture::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy) {
        return;
    }
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kBoard, point);
    if (selection != 0) {
        // Tested before the loose pictures, so a tap where both overlap places the picked one
        // instead of picking another.
        if (MinigameKit::holds(*this, placeName(selection), onBoard)) {
            placePicture(selection);
            return;
        }
    }
    if (const int picture = looseAt(onBoard); picture != 0) {
        pickPicture(picture);
    }
}

int HXMinigamePicture::looseAt(hx::Vec2 point) const {
    if (currentCloseup != kTable) {
        return 0;
    }
    // firstHit() answers with an index into `names`, which skips the placed pictures. With
    // pictures 1 and 2 placed, index 0 means picture 3, so the parallel list `pictures` turns the
    // index back into a number.
    std::vector<std::string> names;
    std::vector<int> pictures;
    for (int picture = 1; picture <= kPictures; ++picture) {
        if (MinigameKit::isShown(*this, looseName(picture))) {
            names.push_back(looseName(picture));
            pictures.push_back(picture);
        }
    }
    const int first = MinigameKit::firstHit(*this, names, point);
    return first < 0 ? 0 : pictures.at(static_cast<std::size_t>(first));
}

void HXMinigamePicture::placePicture(int picture) {
    setBusy(kBusySeconds);
    if (hx::Node* loose = MinigameKit::piece(*this, looseName(picture))) {
        // The blink has to end here, or it would go on changing the opacity against the fade-out.
        loose->stopAllActions();
    }
    MinigameKit::removePiece(*this, looseName(picture), kFadeSeconds);
    MinigameKit::showPiece(*this, placeName(picture), kFadeSeconds);
    gameManager->playEffect(kPlaceSound);
    selection = 0;
    // The shown flags are already switched when the test runs, so the thirteenth placement wins
    // without waiting for the fades.
    checkMinigame();
}

void HXMinigamePicture::pickPicture(int picture) {
    setBusy(kBusySeconds);
    if (selection != 0) {
        MinigameKit::stopBlink(MinigameKit::piece(*this, looseName(selection)), kFadeSeconds);
    }
    // A second tap on the picked picture puts it down: its blink was stopped just above, and no
    // new one starts.
    if (picture == selection) {
        selection = 0;
        return;
    }
    MinigameKit::startBlink(MinigameKit::piece(*this, looseName(picture)), 0, kOpaque, kBlinkHalfSeconds);
    selection = picture;
}

int HXMinigamePicture::picturesPlaced() const {
    int placed = 0;
    for (int picture = 1; picture <= kPictures; ++picture) {
        placed += MinigameKit::isShown(*this, placeName(picture)) ? 1 : 0;
    }
    return placed;
}

// Solved once: the complete flag is saved with the location, so a visit after the win does not run
// the completion script again.
void HXMinigamePicture::checkMinigame() {
    if (minigameComplete || picturesPlaced() < kPictures) {
        return;
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

// The loose pictures stop blinking first, so none blinks on over the filled places.
void HXMinigamePicture::completeMinigame() {
    for (int picture = 1; picture <= kPictures; ++picture) {
        MinigameKit::fadePiece(*this, looseName(picture), 0, kFadeSeconds);
        MinigameKit::fadePiece(*this, placeName(picture), kOpaque, kFadeSeconds);
    }
    selection = 0;
    if (!minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

nlohmann::json HXMinigamePicture::boardState() const {
    return {{"selection", selection}, {"picturesPlaced", picturesPlaced()}};
}
