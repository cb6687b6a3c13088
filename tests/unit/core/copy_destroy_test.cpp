/*
 * Checks how the world takes objects apart and copies them: the order of hooks, the order of the
 * root list, delayed destruction, and references after a copy. Probe components write a line to
 * the log for each hook, and Take returns those lines and empties the log. The tests therefore
 * call Take once after the setup, so that the next call shows just what the tested action caused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>

#include "tests/unit/core/test_world.h"

using engine::GameObject;
using engine::World;
using test::Holder;
using test::Probe;
using test::Take;
using Lines = std::vector<std::string>;

TEST(Destroy, IsDeferredToTheEndOfTheFrameChildrenFirst) {
    World world(test::TestRegistry());
    GameObject& parent = world.CreateObject("Parent");
    GameObject& child = world.CreateObject("Child", &parent);
    parent.AddComponent<Probe>();
    child.AddComponent<Probe>();
    world.Step();
    Take(world);
    world.Destroy(parent);
    // Destroying the parent marks the whole tree at once, yet both objects still count until the
    // next step ends.
    EXPECT_TRUE(child.IsBeingDestroyed());
    EXPECT_EQ(world.ObjectCount(), 2u);
    world.Step();
    // The whole tree is disabled before the first destroy hook runs, and the child goes ahead of
    // its parent in both rounds.
    EXPECT_EQ(Take(world), (Lines{"Child.Disable", "Parent.Disable", "Child.Destroy", "Parent.Destroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(world.Roots().empty());
}

namespace {

// Takes another root down at once from its own destroy hook, as a scene's teardown code may.
class Takedown : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Takedown>&) {}
    void OnDestroy() override {
        // A handle whose object is gone yields null, so a victim that has already been destroyed
        // is left alone.
        if (GameObject* other = GetWorld().Get(victim)) GetWorld().DestroyImmediately(*other);
    }
    engine::Handle victim;
};

// Static because a world is given the registry by reference and it has to outlive that world.
const engine::Registry& TakedownRegistry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<Probe>("Probe");
        r.Register<Takedown>("Takedown");
        return r;
    }();
    return registry;
}

}  // namespace

TEST(Destroy, RootsKeepTheirOrderWhicheverEndTheyLeaveFrom) {
    World world(test::TestRegistry());
    // The expected order of the roots, changed by hand alongside the world and compared after each
    // step.
    std::vector<GameObject*> model;
    auto add = [&](int count) {
        for (int i = 0; i < count; ++i) model.push_back(&world.CreateObject("R" + std::to_string(model.size())));
    };
    auto destroy = [&](std::vector<size_t> places) {
        std::vector<engine::Handle> roots;
        // The handles are collected before the model shrinks, because the places refer to the list
        // as it was.
        for (size_t at : places) roots.push_back(model[at]->GetHandle());
        // Erasing from the highest place down keeps the lower places valid: {0, 1, 2, 3} goes as
        // 3, 2, 1, 0.
        std::sort(places.rbegin(), places.rend());
        for (size_t at : places) model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        world.DestroyImmediately(roots);
    };
    auto roots = [&] { return std::vector<GameObject*>(world.Roots().begin(), world.Roots().end()); };
    add(10);
    destroy({0});
    EXPECT_EQ(roots(), model) << "first";
    destroy({model.size() - 1});
    EXPECT_EQ(roots(), model) << "last";
    destroy({3});
    EXPECT_EQ(roots(), model) << "middle";
    GameObject* moved = model[1];
    // Leaving the root list by gaining a parent must close the gap just as destruction does.
    moved->SetParent(model[0]);
    model.erase(model.begin() + 1);
    EXPECT_EQ(roots(), model) << "under another root";
    moved->SetParent(nullptr);
    model.push_back(moved);
    EXPECT_EQ(roots(), model) << "back at the root, last";
    // Seven roots are left here, R1, R3, R5, R6, R7, R8 and R2, so the first four go and R7
    // becomes the front. The three added next are named R3, R4 and R5 after the model's size.
    destroy({0, 1, 2, 3});
    add(3);  // the gap left at the front is closed
    EXPECT_EQ(roots(), model) << "new roots after the gap";
    EXPECT_EQ(world.Find("R0"), nullptr);
    EXPECT_EQ(world.Find(model.front()->Name()), model.front());
    world.Clear();
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(Destroy, ManyRootsAtOnceRunEveryHookAndLeaveTheRestUpdating) {
    World world(TakedownRegistry());
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& c = world.CreateObject("C");
    GameObject& keep = world.CreateObject("Keep");
    for (GameObject* o : {&a, &b, &c, &keep}) o->AddComponent<Probe>();
    a.AddComponent<Takedown>()->victim = c.GetHandle();
    Probe& kept = *keep.GetComponent<Probe>();
    world.Step();
    Take(world);
    // C goes from A's hook before its own turn comes, and is then skipped.
    world.DestroyImmediately({a.GetHandle(), b.GetHandle(), c.GetHandle()});
    // Each root is finished before the next one starts. A's Probe was added before its Takedown,
    // so A.Destroy is logged before C's lines.
    EXPECT_EQ(Take(world), (Lines{"A.Disable", "A.Destroy", "C.Disable", "C.Destroy", "B.Disable", "B.Destroy"}));
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(std::vector<GameObject*>(world.Roots().begin(), world.Roots().end()), std::vector<GameObject*>{&keep});
    const int before = kept.frames;
    // Exactly one more update shows that the kept root is neither skipped nor visited twice.
    world.Step();
    EXPECT_EQ(kept.frames, before + 1);
}

TEST(Destroy, AfterADelayOfScaledTime) {
    World world(test::TestRegistry());
    GameObject& a = world.CreateObject("A");
    Probe& probe = *a.AddComponent<Probe>();
    GameObject& b = world.CreateObject("B");
    world.Destroy(a, 0.5f);
    world.Destroy(probe, 0.25f);  // a component alone goes first
    // Fifteen steps of 1/60 s make 0.25 s, enough for the component but not for its object;
    // fifteen more reach 0.5 s.
    for (int i = 0; i < 15; ++i) world.Step();
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
    EXPECT_NE(world.Find("A"), nullptr);
    for (int i = 0; i < 15; ++i) world.Step();
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(world.Find("B"), &b);
}

TEST(Instantiate, CopiesTheTreeAndPointsInternalReferencesAtTheCopy) {
    World world(test::TestRegistry());
    GameObject& outside = world.CreateObject("Outside");
    GameObject& original = world.CreateObject("Crate");
    original.SetTag("Pickup");
    GameObject& lid = world.CreateObject("Lid", &original);
    lid.SetLocalPosition({0, 1, 0});
    Probe& lidProbe = *lid.AddComponent<Probe>();
    lidProbe.Label = "lid";
    Holder& holder = *original.AddComponent<Holder>();
    // The fields cover the kinds of reference a copy has to handle: to the tree itself, out of it,
    // to a component, in a list and inside a list of structs.
    holder.Self = original.Ref();
    holder.Other = outside.Ref();
    holder.ProbeRef = engine::MakeRef(&lidProbe);
    holder.List = {lid.Ref(), outside.Ref()};
    holder.Route = {{lid.Ref(), 1.5f}};
    holder.Speed = 4;
    Take(world);

    GameObject& copy = world.Instantiate(original, {10, 0, 0}, engine::QuatFromEuler({0, 90, 0}));
    // The lines say "lid", the copied Label, and not the object's name "Lid", so the fields were
    // filled in before the hooks ran.
    EXPECT_EQ(Take(world), (Lines{"lid.Create", "lid.Enable"})) << "hooks run once the copy is whole";
    ASSERT_NE(&copy, &original);
    EXPECT_EQ(copy.Name(), "Crate");
    EXPECT_EQ(copy.Tag(), "Pickup");
    GameObject* copiedLid = copy.Child(0);
    ASSERT_NE(copiedLid, nullptr);
    // The lid sits on the axis of the 90 degree turn, so the rotation leaves it straight above the
    // new position.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(copiedLid->Position(), glm::vec3(10, 1, 0), 1e-5f)));

    Holder& copied = *copy.GetComponent<Holder>();
    EXPECT_EQ(copied.Self.Get(), &copy);
    EXPECT_EQ(copied.Other.Get(), &outside) << "a reference out of the tree is kept";
    EXPECT_EQ(copied.ProbeRef.Get(), copiedLid->GetComponent<Probe>());
    EXPECT_EQ(copied.List[0].Get(), copiedLid);
    EXPECT_EQ(copied.List[1].Get(), &outside);
    EXPECT_EQ(copied.Route[0].Target.Get(), copiedLid);
    EXPECT_EQ(copied.Route[0].Seconds, 1.5f);
    EXPECT_EQ(copied.Speed, 4);
    EXPECT_EQ(holder.Self.Get(), &original) << "the original is untouched";
}

TEST(Instantiate, AnInactiveTemplateGivesAnInactiveCopy) {
    World world(test::TestRegistry());
    GameObject& original = world.CreateObject("Template");
    original.AddComponent<Probe>();
    original.SetActive(false);
    Take(world);
    GameObject& copy = world.Instantiate(original);
    EXPECT_FALSE(copy.ActiveSelf());
    // No hook runs for an inactive copy, not even Create; both wait for the first activation.
    EXPECT_TRUE(Take(world).empty());
    copy.SetActive(true);
    EXPECT_EQ(Take(world), (Lines{"Template.Create", "Template.Enable"}));
}
