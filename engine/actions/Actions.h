#pragma once

// Every action kind of the engine, for code that builds animations.
//
// Actions are made with their static create(...) (autoreleased, like nodes) and started with
// node->runAction(action); an action object runs on one node at a time, so use clone() for a copy.
// reverse() returns a new action or nullptr (logged) for the absolute ones (FadeTo, MoveTo, ...).
//
//   // The game's "endless": a repeat with a count, so it still fits in a Sequence or Spawn.
//   node->runAction(Repeat::create(
//       Sequence::create(EaseInOut::create(RotateBy::create(1.5f, -4), 1.5f),
//                        EaseInOut::create(RotateBy::create(1.5f, 4), 1.5f)),
//       2147483647));
//   // A delayed call-back: fires on the frame where 0.3 s have passed.
//   node->runAction(Sequence::create(DelayTime::create(0.3f), CallFuncN::create([](Node* n) { ... })));
//
// Timing: every interval accumulates the frame deltas in double from its first step; containers
// pass the rest of a frame on to the next member in the same frame. A call-back may stop its node's
// actions or remove the node; the rest of its action then does not run.

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/CallFuncND.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticIn.h"
#include "engine/actions/EaseElasticInOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
