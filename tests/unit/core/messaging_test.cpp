/*
 * Checks the two ways of invoking an operation by name, and the references that components hold to
 * each other. SendMessage reaches each component of an active object that has the operation and
 * stays silent if none does, while Call picks a single component, works on inactive objects too
 * and reports failure through its result and the log. Probe and Echo share "Ping" but journal
 * different text, which shows who received it. Most tests call Take after setting up, to discard
 * the creation hooks before the lines under test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/unit/core/test_world.h"

using engine::GameObject;
using engine::Value;
using engine::World;
using test::Probe;
using test::Take;
using Lines = std::vector<std::string>;

TEST(Messages, ReachEveryComponentWithTheOperationInOrder) {
    World world(test::TestRegistry());
    GameObject& target = world.CreateObject("T");
    target.AddComponent<Probe>();
    target.AddComponent<test::Echo>();
    // The label tells the two probes apart: the first journals as "T", after its object, and this
    // one as "Second".
    target.AddComponent<Probe>()->Label = "Second";
    Take(world);
    target.SendMessage("Ping");
    EXPECT_EQ(Take(world), (Lines{"T.Ping", "T.Echo", "Second.Ping"}));
}

TEST(Messages, AResolvedNameFollowsANewRegistryBuiltWhereAnOldOneWas) {
    // A session after another builds its registry in the same place: the name must not keep
    // the old registry's route.
    static const engine::MessageName kPing("Ping");
    std::optional<engine::Registry> registry;
    for (bool withProbe : {true, false, true}) {
        // emplace destroys the old registry and builds the new one in the same storage, so its
        // address alone cannot tell them apart. The World lives inside the loop body and is gone
        // before the next round does this.
        registry.emplace();
        // Registering Probe first also shifts Echo's place in the registry between rounds, so a
        // route kept from the round before would not fit.
        if (withProbe) registry->Register<Probe>("Probe");
        registry->Register<test::Echo>("Echo");
        World world(*registry);
        GameObject& target = world.CreateObject("T");
        target.AddComponent<test::Echo>();
        if (withProbe) target.AddComponent<Probe>();
        Take(world);
        target.SendMessage(kPing);
        EXPECT_EQ(Take(world), (withProbe ? Lines{"T.Echo", "T.Ping"} : Lines{"T.Echo"}));
    }
}

TEST(Messages, WithoutReceiverOrOnInactiveObjectsAreIgnored) {
    World world(test::TestRegistry());
    GameObject& target = world.CreateObject("T");
    target.AddComponent<test::Echo>();
    Take(world);
    // Two ways to have no receiver: a name that no registered class offers, and one that a
    // registered class offers but this object lacks.
    target.SendMessage("NoSuchOperation", Value(3));
    target.SendMessage("Count", Value(3));  // exists on Probe, but T has none
    target.SetActive(false);
    target.SendMessage("Ping");
    EXPECT_TRUE(Take(world).empty());
    EXPECT_TRUE(world.Log().Lines().empty()) << "an unanswered message is not an error";
}

TEST(Messages, ArgumentsConvertOrAreRefusedWithATrace) {
    World world(test::TestRegistry());
    GameObject& target = world.CreateObject("T");
    GameObject& other = world.CreateObject("Other");
    target.AddComponent<Probe>();
    Take(world);
    struct Case {
        const char* operation;
        Value argument;
        const char* received;  // nullptr: refused
    };
    // Conversion goes one way: an int widens to float, but 2.5 is not cut down to an int, and bool
    // and int do not stand in for each other. An empty value is refused where an argument is
    // needed.
    const Case cases[] = {
        {"Count", Value(7), "T.Count 7"},
        {"Scale", Value(2), "T.Scale 2.000000"},  // int widens to float
        {"Scale", Value(0.5f), "T.Scale 0.500000"},
        {"Say", Value("hello"), "T.Say hello"},
        {"Flag", Value(true), "T.Flag true"},
        {"Point", Value(other.Ref()), "T.Point Other"},
        {"Ping", Value(5), "T.Ping"},  // an argument to an operation without one is dropped
        {"Count", Value(2.5f), nullptr},
        {"Count", Value(), nullptr},
        {"Count", Value(true), nullptr},
        {"Flag", Value(1), nullptr},
        {"Say", Value(1), nullptr},
        {"Point", Value("Other"), nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the single log line expected of a refusal belongs to that
        // case.
        world.Log().Clear();
        target.SendMessage(c.operation, c.argument);
        const Lines got = Take(world);
        if (c.received) {
            EXPECT_EQ(got, Lines{c.received}) << c.operation << " " << c.argument.Describe();
        } else {
            EXPECT_TRUE(got.empty()) << c.operation << " " << c.argument.Describe();
            ASSERT_EQ(world.Log().Lines().size(), 1u);
            EXPECT_NE(world.Log().Lines()[0].find(std::string("Probe.") + c.operation), std::string::npos)
                << "the trace names the operation: " << world.Log().Lines()[0];
        }
    }
}

TEST(Calls, GoToTheFirstComponentWithTheOperationOrTheNamedClass) {
    World world(test::TestRegistry());
    GameObject& target = world.CreateObject("T");
    target.AddComponent<test::Echo>();
    target.AddComponent<Probe>();
    target.SetActive(false);  // bindings reach inactive objects, as buttons do
    Take(world);
    EXPECT_TRUE(world.Call(target, "Ping"));
    // Naming the class passes over Echo, which was added first and answers the call above.
    EXPECT_TRUE(world.Call(target, "Ping", {}, "Probe"));
    EXPECT_EQ(Take(world), (Lines{"T.Echo", "T.Ping"}));
    EXPECT_FALSE(world.Call(target, "Missing"));
    EXPECT_TRUE(world.Log().Contains("T has no operation Missing"));
}

TEST(Calls, ReferencesAnswerNullOnceTheirTargetIsGone) {
    World world(test::TestRegistry());
    GameObject& a = world.CreateObject("A");
    engine::Ref<Probe> probe = engine::MakeRef(a.AddComponent<Probe>());
    engine::ObjectRef object = a.Ref();
    // Both must hold at first, or the checks at the end would pass without proving anything.
    ASSERT_TRUE(probe && object);
    world.Destroy(a);
    // Destroy only marks the object; the references go null once the frame's end has removed it.
    world.Step();
    GameObject& reuse = world.CreateObject("B");  // likely takes the freed slot
    reuse.AddComponent<Probe>();
    EXPECT_FALSE(probe);
    EXPECT_FALSE(object);
}
