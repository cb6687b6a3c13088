/*
 * Declares components that hold at most a few described fields and have no start, frame or trigger
 * code of their own. Adding behaviour to one would affect the scenes that already carry it.
 */
#pragma once

#include "engine/core/class_info.h"

// Components that scenes carry for their staging but that change nothing anyone sees or plays.
namespace game {

class PoliceLightScript : public engine::Component {
public:
    // Fields are described by string, so renaming a member does not rename it for whatever looks
    // it up by that string.
    static void Describe(engine::ClassInfo<PoliceLightScript>& c) {
        c.Field("flage", &PoliceLightScript::flage);
    }
    // Stays true unless a value is set from outside; this class never reads it.
    bool flage = true;
};

// An animation-state behaviour of the arrest scene.
class MoveToEnemyScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MoveToEnemyScript>&) {}
};

class InitialObjectOfLev5 : public engine::Component {
public:
    // Nothing to describe, so the body is empty and the parameter is left unnamed.
    static void Describe(engine::ClassInfo<InitialObjectOfLev5>&) {}
};

class CrimeScene : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CrimeScene>&) {}
};

class RaceLevController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<RaceLevController>&) {}
};

class GamehelpController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<GamehelpController>& c) {
        c.Field("help1", &GamehelpController::help1)
            .Field("help2", &GamehelpController::help2)
            .Field("help3", &GamehelpController::help3);
    }
    // Held for the scene only: no method here shows or hides them.
    engine::ObjectRef help1, help2, help3;
};

// Inside namespace game, a plain `name` means this class wherever no nearer declaration hides it,
// so a misspelt or missing local variable can give confusing errors.
class name : public engine::Component {
public:
    static void Describe(engine::ClassInfo<name>&) {}
};

class RealFromCriminal : public engine::Component {
public:
    static void Describe(engine::ClassInfo<RealFromCriminal>&) {}
};

class setcom : public engine::Component {
public:
    static void Describe(engine::ClassInfo<setcom>& c) {
        c.Field("Playercar", &setcom::Playercar).Field("playercom", &setcom::playercom);
    }
    engine::ObjectRef Playercar, playercom;
};

class cameraposition : public engine::Component {
public:
    static void Describe(engine::ClassInfo<cameraposition>&) {}
};

}  // namespace game
