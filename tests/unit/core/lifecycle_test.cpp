/*
 * Runs small scenes through a World and checks which component hooks fire, in what order, and what
 * lookups answer while the hierarchy changes. Most tests add Probe components, whose hooks write
 * lines to a journal held by the world, then drive activation, Step or destruction and compare the
 * lines that Take hands back. Take also empties the journal, so each comparison covers just what
 * happened since the previous one. PlayerWatch instead writes to a separate list in the world,
 * recording what a tag search answers from inside the teardown hooks.
 */
#include <gtest/gtest.h>

#include "tests/unit/core/test_world.h"

using engine::GameObject;
using engine::World;
using test::Probe;
using test::Take;
using Lines = std::vector<std::string>;

namespace {

// On an active object AddComponent has already run OnCreate and OnEnable when it returns, so those
// two lines carry the object's name even if a label is given. An empty label keeps the object's
// name for later lines too.
Probe& AddProbe(GameObject& o, std::string label = {}) {
    Probe* p = o.AddComponent<Probe>();
    p->Label = std::move(label);
    return *p;
}

// Notes who the first "Player" is as its object goes away.
class PlayerWatch : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PlayerWatch>&) {}
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }

private:
    // The search runs inside the hook, so the line captures the answer at that moment of the
    // teardown, not the one after it.
    void Note(const std::string& hook) {
        const GameObject* player = GetWorld().FindWithTag("Player");
        GetWorld().Shared<Lines>().push_back(Owner().Name() + "." + hook + " sees " + (player ? player->Name() : "none"));
    }
};

// PlayerWatch is not in TestRegistry, so worlds that use it are built from this registry, made
// once on first use.
const engine::Registry& WatchRegistry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<PlayerWatch>("PlayerWatch");
        return r;
    }();
    return registry;
}

}  // namespace

TEST(Lifecycle, HooksRunInTheDocumentedOrder) {
    World world(test::TestRegistry());
    GameObject& a = world.CreateObject("A");
    Probe& probe = AddProbe(a);
    EXPECT_EQ(Take(world), (Lines{"A.Create", "A.Enable"}));

    // Frame hooks are journalled only from here on; the creation lines above need no tracing.
    probe.traceFrames = true;
    world.Step();
    EXPECT_EQ(Take(world), (Lines{"A.FirstFrame", "A.Frame", "A.AfterFrame"}));
    world.Step();
    EXPECT_EQ(Take(world), (Lines{"A.Frame", "A.AfterFrame"}));

    // Tracing is still on, so the missing Frame lines show that a disabled component is passed
    // over. Enabling it again repeats neither Create nor FirstFrame.
    probe.SetEnabled(false);
    world.Step();
    probe.SetEnabled(true);
    EXPECT_EQ(Take(world), (Lines{"A.Disable", "A.Enable"}));

    world.Destroy(a);
    EXPECT_TRUE(world.Find("A")) << "destroy waits for the end of the frame";
    world.Step();
    EXPECT_EQ(Take(world), (Lines{"A.Disable", "A.Destroy"})) << "a marked object gets no more frame calls";
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST(Lifecycle, InactiveObjectsAreCreatedOnFirstActivation) {
    World world(test::TestRegistry());
    GameObject& parent = world.CreateObject("Parent");
    // Must come before the probes are added: on an active object they would be created at once,
    // and the empty journal below could not hold.
    parent.SetActive(false);
    GameObject& child = world.CreateObject("Child", &parent);
    AddProbe(parent);
    AddProbe(child);
    world.Step();
    EXPECT_TRUE(Take(world).empty()) << "nothing runs on an object that was never active";
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(Take(world), (Lines{"Parent.Create", "Parent.Enable", "Child.Create", "Child.Enable"}));
    world.Step();
    EXPECT_EQ(Take(world), (Lines{"Parent.FirstFrame", "Child.FirstFrame"}));

    // No frame runs between the two calls, so the hooks come from SetActive itself, parent before
    // child in both directions.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Take(world), (Lines{"Parent.Disable", "Child.Disable", "Parent.Enable", "Child.Enable"}))
        << "created and first frame run once in a component's life";
}

TEST(Lifecycle, DisabledComponentIsCreatedButStartsOnlyWhenEnabled) {
    World world(test::TestRegistry());
    GameObject& a = world.CreateObject("A");
    a.SetActive(false);
    Probe& probe = AddProbe(a);
    // Disabled while the object is still inactive, so activation brings Create alone; Enable and
    // FirstFrame wait for SetEnabled(true).
    probe.SetEnabled(false);
    a.SetActive(true);
    world.Step();
    EXPECT_EQ(Take(world), (Lines{"A.Create"}));
    probe.SetEnabled(true);
    world.Step();
    EXPECT_EQ(Take(world), (Lines{"A.Enable", "A.FirstFrame"}));
}

// A component that makes another object while the frame runs.
class Spawner : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Spawner>&) {}
    void OnFrame() override {
        // OnFrame runs again in the second step; without this guard a second "Late" would add its
        // own lines to the journal.
        if (spawned) return;
        spawned = true;
        GameObject& late = GetWorld().CreateObject("Late");
        // Create and Enable have run by the time tracing is switched on, which still leaves time
        // to catch the first Frame.
        late.AddComponent<Probe>()->traceFrames = true;
    }
    bool spawned = false;
};

TEST(Lifecycle, ObjectsAddedDuringAFrameStartInTheNextFrame) {
    engine::Registry registry;
    registry.Register<Probe>("Probe");
    registry.Register<Spawner>("Spawner");
    World world(registry);
    world.CreateObject("Maker").AddComponent<Spawner>();
    world.Step();
    EXPECT_EQ(Take(world), (Lines{"Late.Create", "Late.Enable"})) << "no frame call in the frame it was made";
    world.Step();
    EXPECT_EQ(Take(world), (Lines{"Late.FirstFrame", "Late.Frame", "Late.AfterFrame"}));
}

TEST(Lifecycle, DeactivationReachesChildrenAndReactivationRestoresOnlyActiveOnes) {
    World world(test::TestRegistry());
    GameObject& root = world.CreateObject("Root");
    GameObject& on = world.CreateObject("On", &root);
    GameObject& off = world.CreateObject("Off", &root);
    off.SetActive(false);
    AddProbe(on);
    AddProbe(off);
    // Drops On's Create and Enable. Off has none to drop, as it was inactive before its probe was
    // added.
    Take(world);
    root.SetActive(false);
    EXPECT_FALSE(on.ActiveInHierarchy());
    EXPECT_TRUE(on.ActiveSelf());
    root.SetActive(true);
    // Off stays silent both times: its own flag is off, so switching the root does not change
    // whether it is active.
    EXPECT_EQ(Take(world), (Lines{"On.Disable", "On.Enable"}));
    EXPECT_FALSE(off.ActiveInHierarchy());
}

TEST(Lookup, FindsActiveObjectsByNameTagPathAndType) {
    World world(test::TestRegistry());
    GameObject& hidden = world.CreateObject("Car");
    hidden.SetActive(false);
    GameObject& shown = world.CreateObject("Car");
    shown.SetTag("Player");
    GameObject& wheel = world.CreateObject("Wheel", &shown);
    AddProbe(wheel);
    // The hidden car was created first, so a search that ignored activity would return it instead.
    EXPECT_EQ(world.Find("Car"), &shown);
    EXPECT_EQ(world.Find("Car/Wheel"), &wheel);
    EXPECT_EQ(world.FindWithTag("Player"), &shown);
    // Wheel was given no tag and answers to "Untagged". Shown is tagged "Player" and hidden is
    // inactive, which leaves one match.
    EXPECT_EQ(world.FindWithTag("Untagged"), &wheel);
    EXPECT_EQ(world.FindAllWithTag("Untagged").size(), 1u) << "inactive objects are not found";
    EXPECT_EQ(world.FindComponent<Probe>(), wheel.GetComponent<Probe>());
    EXPECT_EQ(shown.GetComponentInChildren<Probe>(), wheel.GetComponent<Probe>());
    EXPECT_EQ(shown.Child(0), &wheel);
    EXPECT_EQ(shown.Child(1), nullptr);
    shown.SetActive(false);
    EXPECT_EQ(world.Find("Car"), nullptr);
    EXPECT_EQ(world.FindComponent<Probe>(), nullptr);
}

// A search by tag keeps its answer until the hierarchy changes: every change that can move the
// answer must count, the hooks of a tree being destroyed included.
TEST(Lookup, ASearchByTagSeesEveryChangeThatMovesItsAnswer) {
    World world(WatchRegistry());
    GameObject& spare = world.CreateObject("Spare");
    GameObject& van = world.CreateObject("Van");
    GameObject& driver = world.CreateObject("Driver", &van);
    van.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &van);
    // Spare stands before Van among the roots, so tagging it moves the answer although Van's tag
    // is unchanged. Below Driver it comes after Van, and Van is first again.
    spare.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &spare) << "retagged";
    spare.SetParent(&driver);
    EXPECT_EQ(world.FindWithTag("Player"), &van) << "moved below the van";
    van.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr) << "switched off with the van";
    van.SetActive(true);
    spare.SetParent(nullptr);
    spare.SetTag("Untagged");
    // A second holder behind Van gives the search something to fall back on while Van is being
    // destroyed.
    GameObject& bus = world.CreateObject("Bus");
    bus.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &van);
    driver.AddComponent<PlayerWatch>();
    van.AddComponent<PlayerWatch>();
    world.DestroyImmediately(van);
    // Disable hooks run child first, then Destroy hooks in the same order. Van still counts during
    // Driver's Disable but no longer during its own, so the answer changes between the first two
    // lines.
    EXPECT_EQ(world.Shared<Lines>(), (Lines{"Driver.Disable sees Van", "Van.Disable sees Bus",
                                           "Driver.Destroy sees Bus", "Van.Destroy sees Bus"}));
    EXPECT_EQ(world.FindWithTag("Player"), &bus);
}
