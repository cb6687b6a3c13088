/*
 * Supplies the components, registry and journal that the core tests share. Probe and Echo append a
 * line for what reaches them to a Journal obtained from their world, and tests drain it with Take
 * to compare the order of events. TestRegistry registers the component classes, so a world built
 * from it can create them and reach their operations by name.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/world.h"

namespace test {

// Every hook a Probe sees, as "NAME.Hook", in the order the world called them.
struct Journal {
    std::vector<std::string> lines;
};

class Probe : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Probe>& c) {
        // Messages and calls find operations by these strings, and the log names them the same
        // way, as in "Probe.Count".
        c.Field("Label", &Probe::Label)
            .Operation("Ping", &Probe::Ping)
            .Operation("Count", &Probe::Count)
            .Operation("Scale", &Probe::Scale)
            .Operation("Say", &Probe::Say)
            .Operation("Flag", &Probe::Flag)
            .Operation("Point", &Probe::Point);
    }

    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnFirstFrame() override { Note("FirstFrame"); }
    void OnFrame() override {
        // Counted even when tracing is off, so frames can be checked without filling the journal.
        ++frames;
        if (traceFrames) Note("Frame");
    }
    void OnAfterFrame() override {
        if (traceFrames) Note("AfterFrame");
    }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }

    void Ping() { Note("Ping"); }
    void Count(int32_t n) { Note("Count " + std::to_string(n)); }
    void Scale(float f) { Note("Scale " + std::to_string(f)); }
    void Say(const std::string& s) { Note("Say " + s); }
    void Flag(bool b) { Note(std::string("Flag ") + (b ? "true" : "false")); }
    void Point(engine::GameObject* o) { Note("Point " + (o ? o->Name() : std::string("null"))); }

    void Note(const std::string& what) {
        GetWorld().Shared<Journal>().lines.push_back(Name() + "." + what);
    }
    // Worked out for each line, so a label set later changes only the lines after it.
    std::string Name() const { return Label.empty() ? Owner().Name() : Label; }

    std::string Label;
    bool traceFrames = false;
    int frames = 0;
};

// A second class with one operation in common with Probe, to see messages reach both.
class Echo : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Echo>& c) { c.Operation("Ping", &Echo::Ping); }
    void Ping() { GetWorld().Shared<Journal>().lines.push_back(Owner().Name() + ".Echo"); }
};

// Holder keeps these in a list, which puts an object reference inside a record inside a vector,
// the deepest nesting here.
struct Waypoint {
    static constexpr const char* kRecordName = "Waypoint";
    static void Describe(engine::RecordInfo<Waypoint>& r) {
        r.Field("Target", &Waypoint::Target).Field("Seconds", &Waypoint::Seconds);
    }
    engine::ObjectRef Target;
    float Seconds = 0;
};

// Holds references of every shape, to check what a copy points at.
class Holder : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Holder>& c) {
        c.Field("Self", &Holder::Self)
            .Field("Other", &Holder::Other)
            .Field("Probe", &Holder::ProbeRef)
            .Field("List", &Holder::List)
            .Field("Route", &Holder::Route)
            .Field("Speed", &Holder::Speed);
    }
    engine::ObjectRef Self, Other;
    engine::Ref<Probe> ProbeRef;
    std::vector<engine::ObjectRef> List;
    std::vector<Waypoint> Route;
    float Speed = 0;
};

inline const engine::Registry& TestRegistry() {
    // Built on the first call and shared by later ones, so tests must treat it as read-only.
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<Probe>("Probe");
        r.Register<Echo>("Echo");
        r.Register<Holder>("Holder");
        return r;
    }();
    return registry;
}

inline std::vector<std::string>& JournalOf(engine::World& world) { return world.Shared<Journal>().lines; }

// Swapping with an empty vector hands over the lines and leaves the journal empty in one step, so
// no line is reported twice.
inline std::vector<std::string> Take(engine::World& world) {
    std::vector<std::string> lines;
    lines.swap(JournalOf(world));
    return lines;
}

}  // namespace test
