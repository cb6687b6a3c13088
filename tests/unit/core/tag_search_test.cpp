#include <gtest/gtest.h>

#include <random>

#include "tests/unit/core/test_world.h"

using engine::GameObject;
using engine::World;

namespace {

const char* const kTags[] = {"Player", "Enemy", "Police", "Untagged", ""};

// What the searches by tag answered when they walked the whole scene.
GameObject* FirstByWalk(const World& world, std::string_view tag) {
    return world.FindFirst([&](GameObject& o) { return o.ActiveInHierarchy() && o.Tag() == tag; });
}

std::vector<GameObject*> AllByWalk(const World& world, std::string_view tag) {
    std::vector<GameObject*> found;
    world.ForEachObject([&](GameObject& o) {
        if (o.ActiveInHierarchy() && o.Tag() == tag) found.push_back(&o);
    });
    return found;
}

std::vector<GameObject*> Everyone(const World& world) {
    std::vector<GameObject*> all;
    world.ForEachObject([&](GameObject& o) { all.push_back(&o); });
    return all;
}

// Retags, at its own destruction, an object it was given: one of a tree taken down before it.
class Retagger : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Retagger>&) {}
    void OnDestroy() override {
        if (victim) victim->SetTag("Player");
    }
    GameObject* victim = nullptr;
};

}  // namespace

// Many tagged objects shuffled through every change the hierarchy knows, with several holders
// of a tag at once at every depth: after each change both searches give the walk's answers.
TEST(TagSearch, AnswersAsAWalkOfTheSceneWouldThroughEveryKindOfChange) {
    World world(test::TestRegistry());
    std::mt19937 rng(20261224);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto any = [&]() -> GameObject* {
        const std::vector<GameObject*> all = Everyone(world);
        return all.empty() ? nullptr : all[pick(all.size())];
    };
    for (int step = 0; step < 3000; ++step) {
        GameObject* object = any();
        switch (object == nullptr ? 0 : pick(8)) {
            case 0:
            case 1: {
                GameObject* parent = pick(3) == 0 ? nullptr : object;
                world.CreateObject("O", parent).SetTag(kTags[pick(std::size(kTags))]);
                break;
            }
            case 2: object->SetTag(kTags[pick(std::size(kTags))]); break;
            case 3: object->SetActive(!object->ActiveSelf()); break;
            case 4: object->SetParent(pick(4) == 0 ? nullptr : any(), pick(2) == 0); break;
            case 5:
                if (pick(3) == 0) world.Instantiate(*object, pick(2) == 0 ? nullptr : any());
                break;
            case 6:
                if (pick(4) == 0) world.DestroyImmediately(*object);
                break;
            case 7:
                world.Destroy(*object);
                // Marked objects stay findable until the frame's end.
                for (const char* tag : kTags) ASSERT_EQ(world.FindWithTag(tag), FirstByWalk(world, tag)) << step;
                world.Step();
                break;
        }
        for (const char* tag : kTags) {
            ASSERT_EQ(world.FindWithTag(tag), FirstByWalk(world, tag)) << "step " << step << " tag " << tag;
            ASSERT_EQ(world.FindAllWithTag(tag), AllByWalk(world, tag)) << "step " << step << " tag " << tag;
        }
    }
    EXPECT_GT(world.ObjectCount(), 50u) << "the shuffle should keep a crowd to search";
}

// A hook retagging an object of a tree already taken down in the same teardown must not leave
// it among the holders once its memory goes.
TEST(TagSearch, ForgetsAnObjectRetaggedAfterItsTreeWasTakenDown) {
    engine::Registry registry;
    registry.Register<Retagger>("Retagger");
    World world(registry);
    GameObject& first = world.CreateObject("First");
    GameObject& gone = world.CreateObject("Gone", &first);
    GameObject& second = world.CreateObject("Second");
    second.AddComponent<Retagger>()->victim = &gone;
    world.DestroyImmediately(std::vector<engine::Handle>{first.GetHandle(), second.GetHandle()});
    GameObject& player = world.CreateObject("Player");
    player.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &player);
    EXPECT_EQ(world.FindAllWithTag("Player"), std::vector<GameObject*>{&player});
}
