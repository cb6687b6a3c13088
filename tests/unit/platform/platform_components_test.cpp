/*
 * Checks the engine's platform components without drawing, sound output or stepping a simulation:
 * worlds are built in memory, components are driven through setters, registered fields or
 * operations called by name, and the state they record is compared with what was expected. The
 * button tests share a scene whose bindings point at a listener on another object. Pressing the
 * button calls the listener's operations, and the order in which it heard them is the evidence.
 * Refusals are read from the world's log instead. The worlds share one registry, which must know
 * the listener's class as well as the engine's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_bar.h"

namespace {

using engine::AssetKind;
using engine::AssetName;
using engine::Binding;
using engine::Button;
using engine::GameObject;
using engine::TypeOf;
using engine::Value;
using engine::World;
using Lines = std::vector<std::string>;

// What a button's bindings reach: each operation notes that it ran, some also do something
// to the object they are given, as a scene's handlers might do to the button itself.
class Target : public engine::Component {
public:
    // Bindings find these operations by the string given here, so a renamed string must also
    // change in the tests that use it. The argument a binding carries arrives as the parameter's
    // own type: text for Note, a whole number for Add, and for the rest the object that an
    // ObjectRef points at.
    static void Describe(engine::ClassInfo<Target>& c) {
        c.Operation("Note", &Target::Note)
            .Operation("Add", &Target::Add)
            .Operation("Hide", &Target::Hide)
            .Operation("Grow", &Target::Grow)
            .Operation("Kill", &Target::Kill);
    }

    void Note(const std::string& what) { heard.push_back(what); }
    void Add(int32_t n) { heard.push_back("add " + std::to_string(n)); }
    void Hide(GameObject* o) {
        heard.push_back("hide");
        o->SetActive(false);
    }
    // Appends enough to the button's click list to move it in memory.
    void Grow(GameObject* o) {
        heard.push_back("grow");
        Button* button = o->GetComponent<Button>();
        // The new entries note "late" on this listener, so that word in the heard list shows that
        // a press ran bindings added while it was under way.
        for (int i = 0; i < 64; ++i)
            button->ClickBindings().push_back({Owner().Ref(), "Note", Value("late"), {}});
    }
    void Kill(GameObject* o) {
        heard.push_back("kill");
        // The object destroyed is the one passed in, not this listener's owner, so the heard list
        // can still be read afterwards. The destruction happens inside the call, while the
        // button's press is still running.
        GetWorld().DestroyImmediately(*o);
    }

    // Operations append before they act, so the list keeps the order of the calls even when an
    // operation destroys the button that triggered it.
    Lines heard;
};

// Built once, on the first call, and kept until the program ends, so it outlasts the worlds that
// the tests create from it.
const engine::Registry& PlatformRegistry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::RegisterEngineComponents(r);
        r.Register<Target>("Target");
        return r;
    }();
    return registry;
}

// Sets a field through its registered name and type, as a scene does.
template <class T>
void Author(engine::Component& component, std::string_view field, T value) {
    const engine::FieldInfo* info = component.Class().FindField(field);
    // A failed ASSERT returns from this helper only, which is why it returns void. The calling
    // test carries on with the field unset, though it is still marked as failed.
    ASSERT_NE(info, nullptr) << component.Class().Name() << "." << field;
    // Descriptors are compared by address, and T is deduced from the value passed. The caller must
    // therefore give exactly the field's type, such as an Asset of the SoundClip kind and not a
    // bare string. The cast below goes through an untyped pointer and relies on this check.
    ASSERT_EQ(info->type, &TypeOf<T>()) << component.Class().Name() << "." << field;
    *static_cast<T*>(info->In(&component)) = std::move(value);
}

// A listener and a button named Start under a panel.
struct ButtonScene {
    // Declared first because the references below are initialised from it in order. They refer to
    // objects the world owns, so start and button must not be used once a binding has destroyed
    // the button's object.
    World world{PlatformRegistry()};
    GameObject& listener = world.CreateObject("Listener");
    Target& target = *listener.AddComponent<Target>();
    GameObject& panel = world.CreateObject("Panel");
    GameObject& start = world.CreateObject("Start", &panel);
    Button& button = *start.AddComponent<Button>();

    // Makes a binding that calls an operation on the listener. The fourth member of the binding is
    // left empty.
    Binding To(std::string operation, Value arg = {}) {
        return {listener.Ref(), std::move(operation), std::move(arg), {}};
    }
};

// Scene data names classes and fields as text, so a renamed field or a changed type would break
// scenes without a compile error. The table pins both.
TEST(Registration, ScenesFindEveryClassAndFieldByNameAndType) {
    struct Row {
        const char* component;
        const char* field;
        const engine::TypeDesc* type;
    };
    const auto& vec3 = TypeOf<glm::vec3>();
    const auto& vec4 = TypeOf<glm::vec4>();
    const auto& real = TypeOf<float>();
    const auto& flag = TypeOf<bool>();
    const auto& bindings = TypeOf<std::vector<Binding>>();
    const Row rows[] = {
        {"Label", "text", &TypeOf<std::string>()},
        {"Label", "color", &vec4},
        {"Image", "sprite", &TypeOf<engine::Asset<AssetKind::Sprite>>()},
        {"Image", "color", &vec4},
        {"Image", "fillAmount", &real},
        {"Button", "interactable", &flag},
        {"Button", "onClick", &bindings},
        {"Button", "onPointerDown", &bindings},
        {"Button", "onPointerUp", &bindings},
        {"ProgressBar", "value", &real},
        {"ScrollBar", "value", &real},
        {"AudioSource", "clip", &TypeOf<engine::Asset<AssetKind::SoundClip>>()},
        {"AudioSource", "volume", &real},
        {"AudioSource", "pitch", &real},
        {"AudioSource", "loop", &flag},
        {"AudioSource", "playOnAwake", &flag},
        {"AudioSource", "linearRolloff", &flag},
        {"MeshRenderer", "mesh", &TypeOf<engine::Asset<AssetKind::Mesh>>()},
        {"MeshRenderer", "material", &TypeOf<engine::Asset<AssetKind::Material>>()},
        {"Camera", "fieldOfView", &real},
        {"Camera", "viewport", &vec4},
        {"Camera", "depth", &real},
        {"BoxCollider", "size", &vec3},
        {"BoxCollider", "center", &vec3},
        {"BoxCollider", "isTrigger", &flag},
        {"SphereCollider", "radius", &real},
        {"SphereCollider", "center", &vec3},
        {"SphereCollider", "isTrigger", &flag},
        {"Rigidbody", "mass", &real},
        {"Rigidbody", "isKinematic", &flag},
    };
    const engine::Registry& registry = PlatformRegistry();
    // A missing class or field ends the test at that row, since the next step would follow a null
    // pointer. A wrong type is only recorded, so the remaining rows are still checked.
    for (const Row& row : rows) {
        const engine::ClassInfoBase* type = registry.Find(row.component);
        ASSERT_NE(type, nullptr) << row.component;
        const engine::FieldInfo* field = type->FindField(row.field);
        ASSERT_NE(field, nullptr) << row.component << "." << row.field;
        EXPECT_EQ(field->type, row.type)
            << row.component << "." << row.field << " is " << field->type->name;
    }
    EXPECT_NE(registry.Find("Animator"), nullptr);
}

// A scene that omits a field gets the value the component starts with, so changing one of these
// defaults changes such scenes too.
TEST(Registration, FreshComponentsHoldTheDefaultsScenesLeaveOut) {
    World world(PlatformRegistry());
    GameObject& o = world.CreateObject("O");
    const glm::vec4 white(1, 1, 1, 1);
    EXPECT_EQ(o.AddComponent<engine::Label>()->Color(), white);
    const auto* image = o.AddComponent<engine::Image>();
    EXPECT_EQ(image->Sprite().Name(), "white");
    EXPECT_EQ(image->Color(), white);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_TRUE(o.AddComponent<Button>()->IsInteractable());
    const auto* source = o.AddComponent<engine::AudioSource>();
    EXPECT_FALSE(source->Clip().IsSet());
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(source->Pitch(), 1.0f);
    EXPECT_FALSE(source->IsLooping() || source->PlaysOnAwake() || source->IsPlaying());
    const auto* renderer = o.AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->Mesh().Name(), "box");
    EXPECT_EQ(renderer->Material().Name(), "default");
    const auto* camera = o.AddComponent<engine::Camera>();
    EXPECT_EQ(camera->FieldOfView(), 60.0f);
    EXPECT_EQ(camera->Viewport(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(o.AddComponent<engine::BoxCollider>()->Size(), glm::vec3(1, 1, 1));
    EXPECT_EQ(o.AddComponent<engine::SphereCollider>()->Radius(), 0.5f);
    const auto* body = o.AddComponent<engine::Rigidbody>();
    EXPECT_EQ(body->Mass(), 1.0f);
    EXPECT_FALSE(body->IsKinematic());
}

// The three lists are filled in the reverse of the expected order, so the result can't come from
// the order of assignment. Within the click list, entries run first to last whatever their
// operation.
TEST(ButtonPress, FiresPointerDownThenClickThenPointerUpInListOrder) {
    ButtonScene s;
    s.button.PointerUpBindings() = {s.To("Note", "up")};
    s.button.ClickBindings() = {s.To("Note", "click 1"), s.To("Add", 5), s.To("Note", "click 2")};
    s.button.PointerDownBindings() = {s.To("Note", "down")};
    EXPECT_TRUE(s.button.Press());
    EXPECT_EQ(s.target.heard, (Lines{"down", "click 1", "add 5", "click 2", "up"}));
    EXPECT_TRUE(s.world.Log().Lines().empty());
}

TEST(ButtonPress, IsRefusedWithOneTraceLineWhenNotPressable) {
    struct Case {
        const char* why;
        void (*setUp)(ButtonScene&);
    };
    // The two inactive cases differ in where the switch is: on the button's own object, or on the
    // panel above it. Both must give the same reason.
    const Case cases[] = {
        {"not interactable",
         [](ButtonScene& s) { s.world.Call(s.start, "SetInteractable", false); }},
        {"disabled", [](ButtonScene& s) { s.button.SetEnabled(false); }},
        {"inactive", [](ButtonScene& s) { s.start.SetActive(false); }},
        {"inactive", [](ButtonScene& s) { s.panel.SetActive(false); }},
    };
    for (const Case& c : cases) {
        ButtonScene s;
        s.button.ClickBindings() = {s.To("Note", "click")};
        s.button.PointerDownBindings() = {s.To("Note", "down")};
        c.setUp(s);
        // Drops whatever the set-up itself logged. The exact comparison below then also shows that
        // asking IsPressable adds no line, and that the single line comes from Press.
        s.world.Log().Clear();
        EXPECT_FALSE(s.button.IsPressable()) << c.why;
        EXPECT_FALSE(s.button.Press()) << c.why;
        EXPECT_TRUE(s.target.heard.empty()) << c.why;
        EXPECT_EQ(s.world.Log().Lines(), Lines{std::string("press Start: ") + c.why});
    }
}

// The pointer-down binding hides the button, the first click binding reallocates the click list,
// and the third destroys the button. The bindings after each of these must still run, including
// pointer-up, whose list belonged to the destroyed button. Press therefore can't read the button
// or its lists once a binding has run, unless it holds what it needs beforehand.
TEST(ButtonPress, KeepsFiringSafelyWhenBindingsHideGrowAndDestroyTheButton) {
    ButtonScene s;
    // Taken before the press because s.start dangles once Kill has run, whereas a reference of
    // this kind tests false when its object is gone.
    const engine::ObjectRef start = s.start.Ref();
    const Value self(start);
    s.button.PointerDownBindings() = {s.To("Hide", self)};
    s.button.ClickBindings() = {s.To("Grow", self), s.To("Note", "click"), s.To("Kill", self),
                                s.To("Note", "after kill")};
    s.button.PointerUpBindings() = {s.To("Note", "up")};
    ASSERT_TRUE(s.button.Press());
    // No "late" appears, although Grow added 64 such entries before the click list had finished.
    EXPECT_EQ(s.target.heard, (Lines{"hide", "grow", "click", "kill", "after kill", "up"}));
    EXPECT_FALSE(start);
}

TEST(ButtonPress, BindingsAddedByAPressFireOnTheNextOne) {
    ButtonScene s;
    const Value self(s.start.Ref());
    s.button.ClickBindings() = {s.To("Grow", self)};
    ASSERT_TRUE(s.button.Press());
    EXPECT_EQ(s.target.heard, Lines{"grow"});
    s.target.heard.clear();
    // The first press left 65 entries, Grow and 64 notes. Without the cut the second press would
    // hear "late" 64 times. That press appends 64 more, which again stay unheard.
    s.button.ClickBindings().resize(2);  // the first Grow and one of what it added
    ASSERT_TRUE(s.button.Press());
    EXPECT_EQ(s.target.heard, (Lines{"grow", "late"}));
}

TEST(Widgets, FractionsAreKeptWithinZeroAndOne) {
    World world(PlatformRegistry());
    GameObject& o = world.CreateObject("Gauge");
    auto* image = o.AddComponent<engine::Image>();
    auto* progress = o.AddComponent<engine::ProgressBar>();
    auto* scroll = o.AddComponent<engine::ScrollBar>();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The NaN row needs care in the setters: comparisons with NaN are false, so a plain std::clamp
    // would let it through, while here it must become 0. Infinities go to the nearer end.
    const struct {
        float given, kept;
    } cases[] = {{-0.5f, 0}, {0, 0},     {0.25f, 0.25f}, {1, 1},
                 {3, 1},     {-kInf, 0}, {kInf, 1},      {std::nanf(""), 0}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.given);
        progress->SetValue(c.given);
        scroll->SetValue(c.given);
        EXPECT_EQ(image->FillAmount(), c.kept) << c.given;
        EXPECT_EQ(progress->Value(), c.kept) << c.given;
        EXPECT_EQ(scroll->Value(), c.kept) << c.given;
    }
}

TEST(AudioSource, RecordsWhatItPlaysInOrder) {
    World world(PlatformRegistry());
    GameObject& o = world.CreateObject("Car");
    auto* source = o.AddComponent<engine::AudioSource>();

    source->Play();
    // An empty name counts as nothing to play, just like Play without a clip. Neither is recorded,
    // and the empty log at the end shows that neither is reported.
    source->PlayOneShot(AssetName());
    EXPECT_FALSE(source->IsPlaying()) << "nothing to play without a clip";
    EXPECT_EQ(source->PlayCount(), 0);

    source->SetClip("engine");
    EXPECT_TRUE(world.Call(o, "Play"));
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(AssetName("horn"));
    // Without an argument the one-shot uses the source's own clip, which gives the second "engine"
    // in the list below.
    source->PlayOneShot();
    EXPECT_TRUE(world.Call(o, "Stop"));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    o.SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "a source that is switched off is silent";

    // The entries come from Play, the horn one-shot, the one-shot of the clip and the Play after
    // Stop. Stopping or switching off keeps the record.
    EXPECT_EQ(source->Plays(), (Lines{"engine", "horn", "engine", "engine"}));
    EXPECT_EQ(source->PlayCount(), 4);
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST(AudioSource, PlaysOnAwakeEachTimeItIsSwitchedOn) {
    // The final count includes the first activation. In the first row that is 1, then 2 after the
    // component is disabled and enabled, then 3 after the object is switched off and on. In the
    // third row activation plays nothing, enabling gives 1 and the object's toggle gives 2.
    const struct {
        bool playOnAwake;
        bool enabledAtActivation;
        int playsWhenActivated;
        int playsAfterTogglingEverything;
    } cases[] = {
        {true, true, 1, 3},
        {false, true, 0, 0},
        {true, false, 0, 2},  // its first enabling comes later
    };
    for (const auto& c : cases) {
        World world(PlatformRegistry());
        GameObject& o = world.CreateObject("Radio");
        o.SetActive(false);  // as a scene is built: fields first, hooks on activation
        auto* source = o.AddComponent<engine::AudioSource>();
        // The clip must be set before activation, because a source told to play without one
        // records nothing.
        Author(*source, "clip", engine::Asset<AssetKind::SoundClip>("music"));
        Author(*source, "playOnAwake", c.playOnAwake);
        source->SetEnabled(c.enabledAtActivation);
        o.SetActive(true);
        EXPECT_EQ(source->PlayCount(), c.playsWhenActivated);
        EXPECT_EQ(source->IsPlaying(), c.playsWhenActivated > 0);
        // Changes nothing in the row that starts disabled, so only the enabling after it counts
        // there.
        source->SetEnabled(false);
        source->SetEnabled(true);
        o.SetActive(false);
        o.SetActive(true);
        EXPECT_EQ(source->PlayCount(), c.playsAfterTogglingEverything);
    }
}

TEST(StateHolders, KeepWhatTheyWereAskedUntilTheirSystemsArrive) {
    World world(PlatformRegistry());
    GameObject& o = world.CreateObject("Jeep");
    auto* body = o.AddComponent<engine::Rigidbody>();
    body->AddRelativeForce({0, 0, 2});
    body->AddRelativeForce({1, 0, 3});
    body->AddRelativeTorque({0, 4, 0});
    // Forces add up until cleared: (0, 0, 2) and (1, 0, 3) make (1, 0, 5). Torque is summed apart
    // from force, but one call clears both.
    EXPECT_EQ(body->PendingRelativeForce(), glm::vec3(1, 0, 5));
    EXPECT_EQ(body->PendingRelativeTorque(), glm::vec3(0, 4, 0));
    body->ClearPendingForces();
    EXPECT_EQ(body->PendingRelativeForce(), glm::vec3(0));
    EXPECT_EQ(body->PendingRelativeTorque(), glm::vec3(0));

    auto* animator = o.AddComponent<engine::Animator>();
    // A parameter that was never set reads as zero instead of failing. Setting one replaces its
    // value, unlike the forces above, so 2.5 then 3.5 reads 3.5 and not 6.
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    animator->SetFloat("Speed", 2.5f);
    animator->SetFloat("Speed", 3.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 3.5f);
    EXPECT_EQ(animator->GetFloat("Steer"), 0.0f);
}

}  // namespace
