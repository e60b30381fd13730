/*
 * Holds the table of named animations: each row pairs a name with a function that builds a new
 * action tree when called. Short wrappers convert doubles to the engine's float arguments, a few
 * shared shapes combine them, and six groups of rows are joined once into one list.
 * HXActionManager uses a row's position as its id and calls the builder with a Context made by
 * contextFor. Random values are drawn inside the builders, so two sprites given the same name move
 * differently. A row with a null builder is a listed name without an animation.
 */
#include "game/actions/HXAnimationCatalog.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticIn.h"
#include "engine/actions/EaseElasticInOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Random.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"

namespace {

using hx::ActionInterval;
using hx::FiniteTimeAction;
using Context = HXAnimationCatalog::Context;

// Repeat takes a count, so "for ever" is a very large one: at 0.1 s a pass it lasts more than six
// years.
constexpr unsigned kEndless = 2147483647;

// A fresh draw in 0 .. n - 1: the 48-bit generator's output modulo n.
int rnd(int n) {
    // The remainder is taken before narrowing to int, so it fits. n must be positive; rnd(100)
    // gives 0 to 99.
    return static_cast<int>(hx::Random::shared().lrand48() % n);
}

// --- the engine vocabulary, shortened so the rows read like the animation table ---

ActionInterval* fadeTo(double d, int opacity) {
    // The opacity must lie in 0 to 255, as the cast would wrap 256 to 0.
    return hx::FadeTo::create(static_cast<float>(d), static_cast<uint8_t>(opacity));
}
ActionInterval* moveBy(double d, double x, double y) {
    return hx::MoveBy::create(static_cast<float>(d), hx::Vec2(static_cast<float>(x), static_cast<float>(y)));
}
ActionInterval* rotateBy(double d, double angle) {
    return hx::RotateBy::create(static_cast<float>(d), static_cast<float>(angle));
}
ActionInterval* scaleTo(double d, double scale) {
    return hx::ScaleTo::create(static_cast<float>(d), static_cast<float>(scale));
}
ActionInterval* scaleTo(double d, double scaleX, double scaleY) {
    return hx::ScaleTo::create(static_cast<float>(d), static_cast<float>(scaleX), static_cast<float>(scaleY));
}
ActionInterval* delay(double d) {
    return hx::DelayTime::create(static_cast<float>(d));
}
ActionInterval* seq(std::initializer_list<FiniteTimeAction*> steps) {
    return hx::Sequence::create(steps);
}
ActionInterval* spawn(std::initializer_list<FiniteTimeAction*> members) {
    return hx::Spawn::create(members);
}
ActionInterval* repeat(FiniteTimeAction* action, unsigned times) {
    return hx::Repeat::create(action, times);
}
// Wrapped around a sequence, this restarts the whole sequence, its delays included, on each pass.
ActionInterval* endless(FiniteTimeAction* action) {
    return repeat(action, kEndless);
}
ActionInterval* easeIn(ActionInterval* action, double rate) {
    return hx::EaseIn::create(action, static_cast<float>(rate));
}
ActionInterval* easeOut(ActionInterval* action, double rate) {
    return hx::EaseOut::create(action, static_cast<float>(rate));
}
ActionInterval* easeInOut(ActionInterval* action, double rate) {
    return hx::EaseInOut::create(action, static_cast<float>(rate));
}
ActionInterval* elasticIn(ActionInterval* action, double period) {
    return hx::EaseElasticIn::create(action, static_cast<float>(period));
}
ActionInterval* elasticOut(ActionInterval* action, double period) {
    return hx::EaseElasticOut::create(action, static_cast<float>(period));
}
ActionInterval* elasticInOut(ActionInterval* action, double period) {
    return hx::EaseElasticInOut::create(action, static_cast<float>(period));
}

// --- shapes shared by several rows ---

// Rock by -a and back, each half d seconds, for ever.
FiniteTimeAction* shake(double d, double a) {
    // The two turns cancel out, so the sprite is back at its starting angle after 2 * d seconds
    // and does not drift however long it rocks.
    return endless(seq({easeInOut(rotateBy(d, -a), 1.5), easeInOut(rotateBy(d, a), 1.5)}));
}

// Two unsynchronised endless rhythms of the same beat: each waits its own delay, then beats.
FiniteTimeAction* twoRhythms(double firstDelay, double secondDelay, FiniteTimeAction* beat) {
    // The second rhythm gets a clone because a running action keeps its own progress and target,
    // which two sequences could not share.
    return spawn({endless(seq({delay(firstDelay), beat})), endless(seq({delay(secondDelay), beat->clone()}))});
}

// A flicker whose two rhythms wait 1.5 s plus up to 2 s drawn at random.
FiniteTimeAction* flicker(FiniteTimeAction* beat) {
    // Each wait comes to 1.5 to 3.49 s. Drawing into named values fixes the order of the two
    // draws; as function arguments their order would be unspecified, and a seeded generator could
    // give other results.
    const int r1 = rnd(200);
    const int r2 = rnd(200);
    return twoRhythms(1.5 + 0.01 * r1, 1.5 + 0.01 * r2, beat);
}

// Each cycle ends at full opacity. The first fade starts from whatever opacity the sprite has at
// that moment.
FiniteTimeAction* pulse(double d, int lowOpacity) {
    return endless(seq({easeInOut(fadeTo(d, lowOpacity), 1.5), easeInOut(fadeTo(d, 255), 1.5)}));
}

// The frames are looked up when the action is built, not when it runs, so their sheet has to be in
// the sprite-frame cache by then; otherwise the result is a plain pause.
FiniteTimeAction* frames(const char* format, int first, int last, double secondsPerFrame, bool restore) {
    return HXActionManager::frameAnimation(format, first, last, static_cast<float>(secondsPerFrame), restore);
}

// The singleton is fetched when the step fires, so the action stays usable after the manager has
// been reset.
FiniteTimeAction* callLightningSound() {
    return hx::CallFunc::create([] { HXActionManager::sharedActionManager()->playLightningSound(); });
}

// Rows whose reverse is another row.
ActionInterval* gardenHand(const Context& x) {
    // Returned as an ActionInterval because gardenHand2 calls reverse() on it. A new distance or
    // time here changes both rows.
    return easeInOut(moveBy(0.5, 0, 150 * x.s * x.c), 2);
}
ActionInterval* treeSpikesRight(const Context& x) {
    // Shared in the same way by treeSpikesRight and treeSpikesLeft, which must cancel each other
    // out.
    return easeIn(moveBy(0.7, 240 * x.s * x.c, 0), 2);
}

using Entry = HXAnimationCatalog::Entry;

// "fadeIn" has to stay the first row: its position 0 is the id that HXActionManager gives to
// unlisted names.
std::vector<Entry> genericRows() {
    return {
        {"fadeIn", [](const Context&) { return fadeTo(0.3, 255); }},
        {"fadeOut", [](const Context&) { return fadeTo(0.3, 0); }},
        {"fastFadeIn", [](const Context&) { return fadeTo(0.1, 255); }},
        {"fastFadeOut", [](const Context&) { return fadeTo(0.1, 0); }},
        {"disappear", [](const Context&) { return fadeTo(0, 0); }},
        {"slowShake",
         [](const Context&) {
             // Half a rock takes 1.5 to 2.49 s and turns 4 to 5.98 degrees, so neighbouring
             // sprites soon fall out of step.
             const double d = 1.5 + 0.01 * rnd(100);
             const double a = 4 + 0.02 * rnd(100);
             return shake(d, a);
         }},
        {"slowShake2",
         [](const Context&) {
             // Slower and narrower than slowShake: 2.5 to 3.49 s for 2 to 3.98 degrees.
             const double d = 2.5 + 0.01 * rnd(100);
             const double a = 2 + 0.02 * rnd(100);
             return shake(d, a);
         }},
        {"slowShake3",
         [](const Context&) {
             // The slowest of the three: 3.5 to 4.985 s for 2 to 2.99 degrees.
             const double d = 3.5 + 0.015 * rnd(100);
             const double a = 2 + 0.01 * rnd(100);
             return shake(d, a);
         }},
        {"lampLight",
         [](const Context&) {
             // Goes dark and comes back, so the lamp is lit between beats; lightningLight has the
             // fades the other way round and stays dark between beats.
             return flicker(seq({fadeTo(0.05, 0), fadeTo(0.05, 255)}));
         }},
        {"skyLight",
         [](const Context&) {
             const double d = 1 + 0.01 * rnd(100);
             return pulse(d, 0);
         }},
        {"lightningLight",
         [](const Context&) {
             return flicker(seq({fadeTo(0.05, 255), fadeTo(0.05, 0)}));
         }},
    };
}

// The rows with nullptr must stay listed: their names then give the error box and a null action,
// whereas removing them would turn the names into fade-ins.
std::vector<Entry> greenhouseAndCourtyardRows() {
    return {
        {"greenhouseDoorOpen", [](const Context&) { return frames("door%d.png", 1, 6, 0.07, false); }},
        {"greenhouseAntlerL1",
         [](const Context&) {
             // A slow swing out and a quick snap back to the starting angle; greenhouseAntlerR1 is
             // its mirror image.
             return seq({rotateBy(0.3, 30), rotateBy(0.07, -30)});
         }},
        {"greenhouseAntlerR1",
         [](const Context&) {
             return seq({rotateBy(0.3, -30), rotateBy(0.07, 30)});
         }},
        {"greenhouseAntlerL2", nullptr},
        {"greenhouseAntlerR2", nullptr},
        {"greenhouseCutLeft",
         [](const Context&) {
             return seq({rotateBy(0.5, 30), fadeTo(0.5, 0)});
         }},
        {"greenhouseCutRight",
         [](const Context&) {
             return seq({rotateBy(0.5, -30), fadeTo(0.5, 0)});
         }},
        {"greenhouseHogPalm1",
         [](const Context&) {
             // One cycle lasts 2.6 + 2.1 = 4.7 s, that of greenhouseHogPalm2 2.3 + 1.7 = 4 s.
             // Started together, the two are at the same point of their cycles again only after
             // 188 s, so they look independent.
             return endless(seq({easeInOut(rotateBy(2.6, 5), 1.9), easeInOut(rotateBy(2.1, -5), 2.1)}));
         }},
        {"greenhouseHogPalm2",
         [](const Context&) {
             return endless(seq({easeInOut(rotateBy(2.3, -5), 1.7), easeInOut(rotateBy(1.7, 5), 1.9)}));
         }},
        {"courtyardSquirrelHead", nullptr},
        {"courtyardOwlEyes",
         [](const Context&) {
             // Opens for 0.1 s and closes for 0.1 s, so the eyes should start at opacity 0. The
             // waits are 3 to 5.99 s and 2 to 4.99 s.
             FiniteTimeAction* blink = seq({fadeTo(0.1, 255), fadeTo(0.1, 0)});
             const int r1 = rnd(300);
             const int r2 = rnd(300);
             return twoRhythms(3 + 0.01 * r1, 2 + 0.01 * r2, blink);
         }},
        {"courtyardOwlHead", nullptr},
        {"courtyardAnts", [](const Context&) { return endless(frames("ant%d.png", 1, 4, 0.1, false)); }},
        {"courtyardDoor0", [](const Context& x) { return easeInOut(scaleTo(0, 0.7 * x.storedK, x.storedK), 2); }},
        {"courtyardDoor1", [](const Context& x) { return easeInOut(scaleTo(1, 0.7 * x.storedK, x.storedK), 2); }},
        {"courtyardDoor2", [](const Context& x) { return easeInOut(scaleTo(1, x.storedK, x.storedK), 2); }},
        {"courtyardCrotchet",
         [](const Context&) {
             // The second turn only takes back 30 of the 300 degrees, so each run leaves the
             // sprite 270 degrees from where it began.
             return seq({easeInOut(rotateBy(0.4, -300), 2), easeInOut(rotateBy(0.4, 30), 2)});
         }},
        {"courtyardRuler",
         [](const Context& x) {
             const double u = x.s * x.c;
             // The moves end after 0.3 + 0.4 + 0.7 = 1.4 s and the fade-out starts at 0.2 + 1.5 =
             // 1.7 s, so the ruler rests for a moment before it vanishes.
             return spawn({seq({delay(0.3), easeOut(moveBy(0.4, 30 * u, 0), 2), easeInOut(moveBy(0.7, 0, 100 * u), 3)}),
                           seq({fadeTo(0.2, 255), delay(1.5), fadeTo(0.2, 0)})});
         }},
        {"courtyardLian",
         [](const Context& x) {
             // Before scaling, the jump goes 100 to 199 sideways and 200 to 399 high, and lands
             // 0.7 of that height below its start. The fade is over at 0.7 s, before the jump's
             // 0.8 s, so the landing is not seen.
             const double h = (100 + rnd(100)) * x.s * x.c;
             const double v = (200 + rnd(200)) * x.s * x.c;
             auto* jump = hx::JumpBy::create(0.8f, hx::Vec2(static_cast<float>(h), static_cast<float>(-0.7 * v)),
                                             static_cast<float>(v), 1);
             return spawn({rotateBy(1.7, 720), easeOut(jump, 1.5), seq({delay(0.5), fadeTo(0.2, 0)})});
         }},
        {"courtyardAnt",
         [](const Context&) {
             // This action is over at once: animateAnt starts the walk as separate actions on the
             // sprite. Whoever waits for the end of this one does not wait for the walk.
             return hx::CallFuncN::create(
                 [](hx::Node* sprite) { HXActionManager::sharedActionManager()->animateAnt(sprite); });
         }},
        {"courtyardAntAnim", [](const Context&) { return endless(frames("ant_anim_%d.png", 1, 3, 0.1, false)); }},
        {"courtyardAntFinal",
         [](const Context&) {
             return hx::CallFuncN::create(
                 [](hx::Node* sprite) { HXActionManager::sharedActionManager()->animateAntFinal(sprite); });
         }},
    };
}

std::vector<Entry> hallLabAndLibraryRows() {
    return {
        {"hallPlantFall",
         [](const Context&) {
             // The fade fills the last tenth of a second, so the plant is gone just as the
             // rotation ends.
             return spawn({elasticIn(rotateBy(1, -100), 0.9), seq({delay(0.9), fadeTo(0.1, 0)})});
         }},
        {"hallRotate",
         [](const Context&) {
             return repeat(seq({easeInOut(rotateBy(0.5, 40), 2), easeInOut(rotateBy(0.5, -40), 2)}), 3);
         }},
        {"hallSign", [](const Context&) { return frames("sign%d.png", 1, 7, 0.1, true); }},
        {"hallProf",
         [](const Context& x) {
             // The move takes 3 s but the rocking 5 * (0.5 + 0.7) = 6 s, so the figure goes on
             // rocking in place after it has arrived.
             return spawn({moveBy(3, -100 * x.s, 0), repeat(seq({rotateBy(0.5, -15), rotateBy(0.7, 15)}), 5)});
         }},
        {"hallHogKnife", [](const Context& x) { return elasticIn(moveBy(1.3, 0, -100 * x.s), 0.85); }},
        {"hallHogApple", [](const Context& x) { return easeIn(moveBy(1, 0, -100 * x.s), 2); }},
        {"hallHogCoffee",
         [](const Context& x) { return x.manager.animateAction("coffee-anim-%d.png", 1, 10, 0.1f, 2, true); }},
        {"labEye",
         [](const Context&) {
             // A flash every 6.73 s. The sprite should start invisible, since the first pass
             // begins with the long wait.
             return endless(seq({delay(6.33), fadeTo(0.2, 255), fadeTo(0.2, 0)}));
         }},
        {"labPin",
         [](const Context&) {
             return repeat(seq({rotateBy(0.25, -30), rotateBy(0.25, 30)}), 2);
         }},
        {"labLightning",
         [](const Context&) {
             // Sound and flash form one beat, so each of the two rhythms plays its own sound with
             // its own flash.
             return flicker(seq({callLightningSound(), seq({fadeTo(0.05, 255), fadeTo(0.05, 0)})}));
         }},
        {"lab2Pestle",
         [](const Context& x) {
             // Lifts and tilts share the 0.25 s step, so the pestle is fully tilted at its highest
             // point. After three strokes, 1.5 s, it is back where it began.
             return spawn({repeat(seq({moveBy(0.25, 0, 40 * x.s), moveBy(0.25, 0, -40 * x.s)}), 3),
                           repeat(seq({rotateBy(0.25, 30), rotateBy(0.25, -30)}), 3)});
         }},
        {"lab2Bubbles",
         [](const Context& x) { return x.manager.animateAction("pusiri%d.png", 1, 4, 0.1f, 2147483647, false); }},
        {"libraryKnife", [](const Context& x) { return elasticIn(moveBy(0.3, -50 * x.s, 50 * x.s), 2.8); }},
        {"libraryBroom", [](const Context& x) { return easeIn(moveBy(0.5, 30 * x.s, -100 * x.s), 2); }},
    };
}

// The offsets of the statue rows belong together: "Up" is the exact opposite of "Down" for the
// same stone, and "Instant" covers the same offset in no time. Change them together, or a stone
// will not return to its place.
std::vector<Entry> arrivalAndStatueRows() {
    return {
        {"arrivalStone",
         [](const Context& x) {
             // The three moves add up to zero, 90 - 30 - 60 across and -50 + 20 + 30 up, so the
             // stone ends where it started; the last one is a jump without duration.
             return seq({elasticIn(moveBy(1, 90 * x.s, -50 * x.s), 1.1), easeOut(moveBy(0.3, -30 * x.s, 20 * x.s), 2),
                         moveBy(0, -60 * x.s, 30 * x.s)});
         }},
        {"arrivalNail", [](const Context& x) { return elasticOut(moveBy(0.5, 90 * x.s, -50 * x.s), 1.1); }},
        {"statueStoneDown", [](const Context& x) { return easeInOut(moveBy(0.5, -30 * x.s, -300 * x.s), 2); }},
        {"statueStone9Down", [](const Context& x) { return easeInOut(moveBy(0.5, -120 * x.s, -250 * x.s), 2); }},
        {"statueStone10Down", [](const Context& x) { return easeInOut(moveBy(0.5, -70 * x.s, -200 * x.s), 2); }},
        {"statueStone11Down", [](const Context& x) { return easeInOut(moveBy(0.5, -30 * x.s, -100 * x.s), 2); }},
        {"statueStoneUp", [](const Context& x) { return easeOut(moveBy(0.5, 30 * x.s, 300 * x.s), 2); }},
        {"statueStone9Up", [](const Context& x) { return easeOut(moveBy(0.5, 120 * x.s, 250 * x.s), 2); }},
        {"statueStone10Up", [](const Context& x) { return easeOut(moveBy(0.5, 70 * x.s, 200 * x.s), 2); }},
        {"statueStone11Up", [](const Context& x) { return easeOut(moveBy(0.5, 30 * x.s, 100 * x.s), 2); }},
        {"statueStone12Up", [](const Context& x) { return easeOut(moveBy(0.5, -35 * x.s, 0), 2); }},
        {"statueStoneDownInstant", [](const Context& x) { return moveBy(0, -30 * x.s, -300 * x.s); }},
        {"statueStone9DownInstant", [](const Context& x) { return moveBy(0, -120 * x.s, -250 * x.s); }},
        {"statueStone10DownInstant", [](const Context& x) { return moveBy(0, -70 * x.s, -200 * x.s); }},
        {"statueStone11DownInstant", [](const Context& x) { return moveBy(0, -30 * x.s, -100 * x.s); }},
        {"statueStone12UpInstant", [](const Context& x) { return easeOut(moveBy(0, -35 * x.s, 0), 2); }},
    };
}

std::vector<Entry> houseOwlAndGardenRows() {
    return {
        {"houseWindow",
         [](const Context& x) {
             // The easing wraps the whole 13 s sequence rather than each step, so its curve runs
             // across both scalings. The height factor stays the same; the width shrinks to nine
             // tenths and comes back.
             return endless(elasticInOut(seq({scaleTo(7.3, 0.9 * x.k, x.k), scaleTo(5.7, x.k, x.k)}), 0.3));
         }},
        {"houseLamplight",
         [](const Context& x) {
             // Width and height change in opposite directions, narrow and tall, then wide and low,
             // in a cycle of 0.62 s.
             return endless(seq({scaleTo(0.27, 0.8 * x.k, 1.05 * x.k), scaleTo(0.35, 1.2 * x.k, 0.95 * x.k)}));
         }},
        {"houseCorkscrew",
         [](const Context& x) {
             // The first -5 moves to one end of the swing, so the three pairs of 10 rock evenly
             // from -5 to 5 degrees, and the closing 5 restores the angle before the pull to the
             // side.
             return seq({rotateBy(0.1, -5), repeat(seq({rotateBy(0.2, 10), rotateBy(0.2, -10)}), 3), rotateBy(0.1, 5),
                         easeIn(moveBy(0.3, -50 * x.s, 0), 5)});
         }},
        {"houseTweezersPart1", [](const Context&) { return rotateBy(0.3, 5); }},
        {"houseTweezersMoveIn", [](const Context& x) { return easeInOut(moveBy(0.5, 100 * x.s, 22 * x.s), 2); }},
        {"houseTweezersMoveOut", [](const Context& x) { return easeInOut(moveBy(0.5, -150 * x.s, -33 * x.s), 2); }},
        {"owlWing1",
         [](const Context&) {
             // owlWing2 has the same times with opposite angles. Keep the times equal, or the
             // wings will not beat together; both take 0.8 + 1.2 = 2 s a cycle.
             return endless(seq({delay(0.8), repeat(seq({rotateBy(0.2, -50), rotateBy(0.2, 50)}), 3)}));
         }},
        {"owlWing2",
         [](const Context&) {
             return endless(seq({delay(0.8), repeat(seq({rotateBy(0.2, 50), rotateBy(0.2, -50)}), 3)}));
         }},
        {"gardenKolba", [](const Context& x) { return easeInOut(moveBy(0.5, 0, -100 * x.s * x.c), 2); }},
        {"gardenHand", gardenHand},
        {"gardenHand2", [](const Context& x) { return gardenHand(x)->reverse(); }},
        {"waterFlow",
         [](const Context&) {
             // Each fade takes 0.2 to 0.39 s and dips only to opacity 200, a slight shimmer.
             const double d = 0.2 + 0.01 * rnd(20);
             return pulse(d, 200);
         }},
        {"gargoyleHand", [](const Context& x) { return easeInOut(moveBy(0.5, 0, 75 * x.s * x.c), 2); }},
    };
}

std::vector<Entry> riverToTreeRows() {
    return {
        {"riverLilly",
         [](const Context& x) {
             const double q = x.k * x.c;
             // The scaling without duration sets the sprite to a tenth of its size first, so that
             // the growth starts from there whatever its scale was.
             return seq({scaleTo(0, 0.1 * q), spawn({scaleTo(0.5, q), fadeTo(0.5, 255)})});
         }},
        {"riverCover",
         [](const Context& x) {
             const double a = 75 * x.s * x.c;
             return easeInOut(moveBy(0.5, -a, a), 2);
         }},
        {"riverUp", [](const Context& x) { return easeInOut(moveBy(1, 0, 500 * x.s), 3); }},
        {"riverDown", [](const Context& x) { return easeInOut(moveBy(1, 0, -500 * x.s), 3); }},
        {"hallDoor", [](const Context& x) { return easeInOut(moveBy(0.7, -300 * x.s * x.c, 0), 2); }},
        {"theatreRotate", [](const Context&) { return easeInOut(rotateBy(1, 90), 3); }},
        {"toiletBath",
         [](const Context& x) {
             // The tilt is done after 0.3 s, while the fall goes on for the full second.
             return spawn({easeOut(moveBy(1, 0, -700 * x.s), 2), rotateBy(0.3, -40)});
         }},
        {"toiletSaw",
         [](const Context& x) {
             const double a = 140 * x.s * x.c;
             ActionInterval* saw = easeInOut(moveBy(0.3, -a, a), 2);
             // Forward and reverse cancel out, so the saw is back in place after three strokes of
             // 0.6 s.
             return repeat(seq({saw, saw->reverse()}), 3);
         }},
        {"waterfallDoor",
         [](const Context& x) { return easeInOut(moveBy(0.7, -300 * x.s * x.c, -20 * x.s * x.c), 2); }},
        {"altarLeft", [](const Context& x) { return easeInOut(moveBy(0.7, 120 * x.s, 0), 2); }},
        {"altarRight", [](const Context& x) { return easeInOut(moveBy(0.7, -80 * x.s, 0), 2); }},
        {"liftJawUp",
         [](const Context& x) {
             // A slow move one way and a quick return, 0.85 s in all. liftJawDown has the opposite
             // signs and the same times, so the jaws part and snap back together when started
             // together.
             const double z = 5 * x.s * x.c;
             return endless(seq({moveBy(0.75, 0, z), moveBy(0.1, 0, -z)}));
         }},
        {"liftJawDown",
         [](const Context& x) {
             const double z = 5 * x.s * x.c;
             return endless(seq({moveBy(0.75, 0, -z), moveBy(0.1, 0, z)}));
         }},
        {"treeSmoke",
         [](const Context& x) {
             // Starts at scale 0.1 and grows for 1.5 s. The fades are over after 2 s, so the last
             // half second of the 2.5 s rise is invisible.
             return spawn({seq({scaleTo(0, 0.1), easeInOut(scaleTo(1.5, 1.3 * x.s), 2)}),
                           easeOut(moveBy(2.5, 0, 200 * x.s), 1),
                           seq({hx::FadeIn::create(1), hx::FadeOut::create(1)})});
         }},
        {"treeStone",
         [](const Context& x) {
             // All three parts last 1 s, so the stone has faded out completely when its fall ends.
             return spawn(
                 {easeIn(rotateBy(1, -540), 2), easeIn(moveBy(1, -100 * x.s, -200 * x.s), 2), hx::FadeOut::create(1)});
         }},
        {"treeSteps", [](const Context& x) { return easeInOut(moveBy(1, 0, 70 * x.s), 2); }},
        {"treePump",
         [](const Context& x) {
             // Down in 0.2 s, up again in 0.35 s: four strokes take 2.2 s and end at the starting
             // height.
             return repeat(seq({easeOut(moveBy(0.2, 0, -50 * x.s), 2), moveBy(0.35, 0, 50 * x.s)}), 4);
         }},
        {"treeFall",
         [](const Context&) {
             return spawn({easeIn(rotateBy(0.3, -30), 2), hx::FadeOut::create(0.3f)});
         }},
        {"treeSpikesRight", treeSpikesRight},
        {"treeSpikesLeft", [](const Context& x) { return treeSpikesRight(x)->reverse(); }},
        {"treeGlow", [](const Context&) { return fadeTo(1, 255); }},
    };
}

// The order of the groups decides the ids, so genericRows has to stay first. The groups must share
// one signature, since the loop variable takes a single function type.
std::vector<Entry> allRows() {
    std::vector<Entry> rows;
    for (auto group : {genericRows, greenhouseAndCourtyardRows, hallLabAndLibraryRows, arrivalAndStatueRows,
                       houseOwlAndGardenRows, riverToTreeRows}) {
        for (Entry& entry : group()) {
            // The rows can be moved out because group() returns a temporary list that is dropped
            // after the loop.
            rows.push_back(std::move(entry));
        }
    }
    return rows;
}

}  // namespace

const std::vector<HXAnimationCatalog::Entry>& HXAnimationCatalog::entries() {
    // Built on the first call and kept until the process ends, so references to its rows stay
    // valid.
    static const std::vector<Entry> rows = allRows();
    return rows;
}

// The globals are read at each call, but storedK is what the caller kept from its init; the two
// can differ if the display globals change in between. The values are matched by position, so
// their order must follow Context.
HXAnimationCatalog::Context HXAnimationCatalog::contextFor(HXActionManager& manager, float storedK) {
    return {manager, scaleFactor, scaleFactor * spriteScale, storedK, compactFactor()};
}
