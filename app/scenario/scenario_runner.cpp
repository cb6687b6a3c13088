/*
 * Runs scenario files against the game and counts what held. Each file is parsed into steps and
 * played on a session of its own: a step's verb is looked up, its argument count checked, and its
 * handler then reads the arguments and either acts on the world or reports a comparison. A step
 * that cannot run throws and stops its file with an ERROR, while an expectation that does not hold
 * prints FAIL and the file goes on. Handlers act at once, and frames pass only in the steps that
 * run them. One tally over all the files decides the exit code.
 */
#include "app/scenario/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <glm/geometric.hpp>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <span>
#include <string_view>
#include <unordered_map>

#include "app/game_session.h"
#include "app/offscreen_renderer.h"
#include "app/presentation.h"
#include "app/scenario/scenario_script.h"
#include "engine/assets/render_settings.h"
#include "engine/core/class_info.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/event_recording.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/link_opener.h"
#include "engine/services/online_services.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_pointer.h"

namespace app {
namespace {

using Token = ScenarioToken;
using Kind = ScenarioToken::Kind;

// A step that cannot run. Thrown only between the step handlers and the loop that runs them,
// never through the world's frame.
struct StepError {
    std::string message;
};

// Being noreturn lets a handler use a pointer right after checking it, and lets functions such as
// Argument end in a Fail without a return value.
[[noreturn]] void Fail(std::string message) {
    throw StepError{std::move(message)};
}

// A share of the larger of the two magnitudes: around 200, a difference of up to 0.002 passes.
constexpr double kRelativeTolerance = 1e-5;
// A relative tolerance shrinks to nothing near zero, so vector elements get this fixed allowance
// as well.
constexpr double kVectorAbsoluteTolerance = 0.001;
constexpr double kDefaultPositionTolerance = 0.01;
// Game time is a sum of many small steps and may end a hair below the target; without this slack
// the wait would then run one frame too many.
constexpr double kGameTimeSlack = 1e-9;
// Bounds the loops that run frames, above all the wait on game time, which would never end while
// the clock stands still.
constexpr long kMaxGameTimeFrames = 10'000'000;
constexpr size_t kTraceLinesOnFailure = 5;

// The equality test comes first because two equal infinities have no usable difference. When one
// side is 0, only an exact 0 matches, since the allowance is a share of the other value itself.
bool Close(double got, double want) {
    if (got == want) return true;
    return std::abs(got - want) <= kRelativeTolerance * std::max(std::abs(got), std::abs(want));
}

// Seven significant digits suit values that come from 32-bit floats: a float 0.1 reads as 0.1 and
// not as 0.100000001.
std::string FormatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

std::string FormatList(const float* values, size_t count) {
    std::string out = "[";
    for (size_t i = 0; i < count; ++i) out += (i ? ", " : "") + FormatNumber(values[i]);
    return out + "]";
}

// Borrows the token's own way of writing itself, so a value in a message is spelled as a quoted
// text is in a script.
std::string Quoted(std::string_view text) {
    Token token;
    token.kind = Kind::Text;
    token.text = std::string(text);
    return token.Written();
}

// Climbs from the object to its root and puts each parent's name in front. The result has no
// leading slash and can be used as a path in a script, though Find returns the first match when
// names repeat.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.Parent(); up != nullptr; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

// The arguments of one step, read with the step's usage at hand for the error messages.
class Args {
public:
    // The index of the first real argument is 0 for a plain verb and 1 after expect, whose first
    // argument is the expectation's own name. Handlers therefore count from 0 in both cases. The
    // step is held by reference and must outlive this object.
    Args(const ScenarioStep& step, size_t first, std::string_view usage)
        : step_(step), first_(first), usage_(usage) {}

    // The subtraction is unsigned, so there must be at least as many arguments as are skipped;
    // Execute refuses a bare expect before it gets here.
    size_t Count() const { return step_.args.size() - first_; }
    void Expect(size_t least, size_t most) const {
        if (Count() < least || Count() > most) Fail("usage: " + std::string(usage_));
    }
    // Does no range check of its own. Expect has run before any handler does, so the required
    // arguments are there; an optional one needs a look at Count first.
    const Token& At(size_t i) const { return step_.args[first_ + i]; }

    std::string Name(size_t i, std::string_view what) const {
        if (!At(i).IsName())
            Fail(std::string(what) + " is a name or a quoted text, not " + At(i).Written());
        return At(i).text;
    }
    std::string Text(size_t i) const { return Name(i, "the text"); }
    int64_t Int(size_t i, std::string_view what) const {
        if (At(i).kind != Kind::Int)
            Fail(std::string(what) + " is a whole number, not " + At(i).Written());
        return At(i).integer;
    }
    double Number(size_t i, std::string_view what) const {
        if (!At(i).IsNumber()) Fail(std::string(what) + " is a number, not " + At(i).Written());
        return At(i).number;
    }
    // A number that goes into a 32-bit float, which a larger one would turn into infinity.
    float Float(size_t i, std::string_view what) const {
        const double number = Number(i, what);
        // Written as a negated comparison so that a value that is not a number is refused too:
        // every comparison with it is false.
        if (!(std::fabs(number) <= double(std::numeric_limits<float>::max())))
            Fail(std::string(what) + " is out of the range of a 32-bit float: " + At(i).Written());
        return static_cast<float>(number);
    }
    // Takes only the bare words; a quoted "true" is a text and stops the step.
    bool Bool(size_t i) const {
        if (At(i).kind == Kind::Word && At(i).text == "true") return true;
        if (At(i).kind == Kind::Word && At(i).text == "false") return false;
        Fail("expected true or false, not " + At(i).Written());
    }

private:
    const ScenarioStep& step_;
    size_t first_;
    std::string_view usage_;
};

// Scripts hold 64-bit integers but the game's settings and arguments are 32-bit. A value such as
// 3000000000 stops the step here where a plain cast would change it.
int32_t ToInt32(int64_t value, std::string_view what) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        Fail(std::string(what) + " " + std::to_string(value) + " does not fit in 32 bits");
    return static_cast<int32_t>(value);
}

// Shared by all files of one call. A failure is an expectation that did not hold, a file that
// stopped on an error or a file that could not be read.
struct Tally {
    int passed = 0;
    int failed = 0;
};

// One file, run against its own fresh session.
class ScenarioRun {
public:
    // The file name, the output and the tally are kept by reference, so the caller must keep them
    // alive as long as the run.
    ScenarioRun(const std::string& file, const ScenarioOptions& options, std::ostream& out,
                Tally& tally)
        : file_(file), out_(out), tally_(tally), assets_(options.assets),
          session_(SessionFor(options)) {}

    // False when the file stopped on an error.
    bool Run(const ScenarioScript& script) {
        // Steps run strictly in file order on the same session, each seeing whatever the ones
        // before it left behind.
        for (const ScenarioStep& step : script.steps) {
            try {
                Execute(step);
            } catch (const StepError& error) {
                return Stop(step.line, error.message);
            } catch (const std::exception& error) {
                // A StepError is not a std::exception and has its own handler above. This one
                // turns an exception out of the game's own code into an ERROR at the step's line,
                // so the remaining files still run.
                return Stop(step.line, std::string("the step threw: ") + error.what());
            }
        }
        // Told only after the steps the script does hold have run, so their results come out
        // before the parse error.
        if (script.error) return Stop(script.error->line, script.error->message);
        return true;
    }

private:
    using Handler = void (ScenarioRun::*)(const ScenarioStep&, const Args&);
    // What Execute needs to call a step: the handler, the usage shown when the count is wrong, and
    // the fewest and most arguments, not counting an expectation's own name.
    struct Verb {
        Handler handler;
        std::string_view usage;
        size_t least, most;
    };

    // Settings live in memory unless a data folder is given, so by default a scenario starts from
    // an empty store and leaves nothing on disk.
    static SessionOptions SessionFor(const ScenarioOptions& options) {
        SessionOptions session;
        session.components = options.components;
        session.assets = options.assets;
        session.dataDir = options.dataDir;
        session.memoryStore = !options.dataDir.has_value();
        return session;
    }

    // Counts as one failure however many steps were left. The false it returns goes straight out
    // of Run and ends the file.
    bool Stop(int line, const std::string& message) {
        out_ << "ERROR " << file_ << ':' << line << ": " << message << '\n';
        ++tally_.failed;
        return false;
    }

    engine::World& World() { return session_.World(); }

    // ---- Dispatch

    void Execute(const ScenarioStep& step) {
        // Built once and shared by all runs; the keys and usages are views of string literals and
        // stay valid. A new verb needs its counts right, because its handler relies on them, and
        // SIZE_MAX means no upper limit.
        static const std::unordered_map<std::string_view, Verb> kVerbs = {
            {"prefs", {&ScenarioRun::Prefs, "prefs KEY=INT [KEY=INT ...]", 1, SIZE_MAX}},
            {"load", {&ScenarioRun::Load, "load SCENE", 1, 1}},
            {"frames", {&ScenarioRun::Frames, "frames N", 1, 1}},
            {"seconds", {&ScenarioRun::Seconds, "seconds S", 1, 1}},
            {"gameseconds", {&ScenarioRun::GameSeconds, "gameseconds S", 1, 1}},
            {"call", {&ScenarioRun::CallStep, "call PATH OPERATION [ARG]", 2, 3}},
            {"send", {&ScenarioRun::Send, "send PATH MESSAGE [ARG]", 2, 3}},
            {"press", {&ScenarioRun::Press, "press PATH", 1, 1}},
            {"click", {&ScenarioRun::Click, "click PATH", 1, 1}},
            {"push", {&ScenarioRun::Push, "push PATH VX VY VZ", 4, 4}},
            {"enter", {&ScenarioRun::Enter, "enter BODY TRIGGER", 2, 2}},
            {"collide", {&ScenarioRun::Collide, "collide A B SPEED", 3, 3}},
            {"tap", {&ScenarioRun::Tap, "tap PATH", 1, 1}},
            {"axis", {&ScenarioRun::Axis, "axis NAME VALUE", 2, 2}},
            {"replay", {&ScenarioRun::Replay, "replay FILE", 1, 1}},
            {"activate", {&ScenarioRun::Activate, "activate PATH", 1, 1}},
            {"deactivate", {&ScenarioRun::Deactivate, "deactivate PATH", 1, 1}},
            {"screenshot", {&ScenarioRun::Screenshot, "screenshot FILE.png [WIDTH HEIGHT]", 1, 3}},
            {"network", {&ScenarioRun::Network, "network online MS | network offline", 1, 2}},
            {"adfill", {&ScenarioRun::AdFill, "adfill interstitial|video|banner|bigbanner true|false", 2, 2}},
        };
        // Kept apart from the verbs, so these names work only after expect. The counts leave the
        // name out: "expect pref KEY INT" carries three arguments and is checked as two. Each
        // handler ends in Report, or in Fail when the question itself is wrong.
        static const std::unordered_map<std::string_view, Verb> kExpectations = {
            {"active", {&ScenarioRun::ExpectActive, "expect active PATH true|false", 2, 2}},
            {"exists", {&ScenarioRun::ExpectExists, "expect exists PATH true|false", 2, 2}},
            {"text", {&ScenarioRun::ExpectText, "expect text PATH \"TEXT\"", 2, 2}},
            {"pref", {&ScenarioRun::ExpectPref, "expect pref KEY INT", 2, 2}},
            {"timescale", {&ScenarioRun::ExpectTimeScale, "expect timescale FLOAT", 1, 1}},
            {"scene", {&ScenarioRun::ExpectScene, "expect scene NAME", 1, 1}},
            {"sky", {&ScenarioRun::ExpectSky, "expect sky NAME", 1, 1}},
            {"trace", {&ScenarioRun::ExpectTrace, "expect trace \"TEXT\"", 1, 1}},
            {"notrace", {&ScenarioRun::ExpectNoTrace, "expect notrace \"TEXT\"", 1, 1}},
            {"field", {&ScenarioRun::ExpectField, "expect field PATH TYPE.FIELD VALUE", 3, 3}},
            {"enabled", {&ScenarioRun::ExpectEnabled, "expect enabled PATH TYPE true|false", 3, 3}},
            {"position",
             {&ScenarioRun::ExpectPosition, "expect position PATH X Y Z [TOLERANCE]", 4, 5}},
            {"opened", {&ScenarioRun::ExpectOpened, "expect opened \"LINK\"", 1, 1}},
            {"shown", {&ScenarioRun::ExpectShown, "expect shown interstitial|video|none", 1, 1}},
            {"banner", {&ScenarioRun::ExpectBanner, "expect banner banner|bigbanner true|false", 2, 2}},
        };

        const Verb* verb = nullptr;
        size_t first = 0;
        if (step.verb == "expect") {
            // The empty test has to come first, as the first argument is read right after it.
            if (step.args.empty() || step.args[0].kind != Kind::Word)
                Fail("expect what? e.g. expect text PATH \"TEXT\"");
            auto it = kExpectations.find(step.args[0].text);
            if (it == kExpectations.end())
                Fail("unknown expectation '" + step.args[0].Written() + "'");
            verb = &it->second;
            first = 1;
        } else {
            auto it = kVerbs.find(step.verb);
            if (it == kVerbs.end()) Fail("unknown verb '" + step.verb + "'");
            verb = &it->second;
        }
        const Args args(step, first, verb->usage);
        // Checked before the call, so a handler can read its required arguments without testing
        // for them.
        args.Expect(verb->least, verb->most);
        (this->*verb->handler)(step, args);
    }

    // The expected part of a FAIL is the step read back from its tokens: the reader sees what
    // was asked without opening the file, free of comments and spacing.
    void Report(const ScenarioStep& step, bool held, const std::string& got,
                const std::vector<std::string>& notes = {}) {
        if (held) {
            // Flushed line by line: a run that hangs or is killed still shows how far it got.
            out_ << "ok" << std::endl;
            ++tally_.passed;
            return;
        }
        // Only the expectation handlers call Report, so the source begins with "expect " and the
        // cut leaves the question alone: "expect scene Menu" becomes "scene Menu".
        const std::string_view expected =
            std::string_view(step.source).substr(std::string_view("expect ").size());
        out_ << "FAIL " << file_ << ':' << step.line << ": expected " << expected << ", got " << got
             << '\n';
        for (const std::string& note : notes) out_ << "  " << note << '\n';
        // Nothing is thrown here: the file carries on, and one run can show several expectations
        // that did not hold.
        ++tally_.failed;
    }

    // ---- Objects

    // The first object, in child order, whose names match the path; inactive objects and
    // survivors count, objects already on their way out do not.
    engine::GameObject* Find(std::string_view path, std::string* why = nullptr) {
        // One leading slash is optional: "/Car/Wheel" and "Car/Wheel" name the same object.
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        std::vector<std::string_view> names;
        size_t start = 0;
        // Cuts the path at its slashes. For "Car/Wheel" the first round finds the slash at 3 and
        // takes "Car", the second starts at 4, finds none and takes the rest. An empty path, a
        // doubled slash or a slash at the end yields an empty name and stops the step.
        while (true) {
            const size_t slash = path.find('/', start);
            names.push_back(path.substr(
                start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
            if (names.back().empty()) Fail("malformed path '" + std::string(path) + "'");
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        // These two remember the longest partial match for the error message. With "Car/Door" and
        // a Car without a Door, the count is 1 and the closest object is Car, so the message says
        // that Car has no child "Door". A full match returns before the count reaches the number
        // of names, which keeps the index in range.
        size_t deepest = 0;
        engine::GameObject* closest = nullptr;
        engine::GameObject* found = Match(World().Roots(), names, 0, deepest, closest);
        if (!found && why) {
            *why = closest == nullptr
                       ? "no root object is named " + Quoted(names[0])
                       : PathOf(*closest) + " has no child " + Quoted(names[deepest]);
        }
        return found;
    }

    // Searches depth first and backs up when a branch fails. Siblings may share a name: when the
    // first Car has no Wheel, the next Car is still tried. An object being destroyed is skipped
    // with everything below it.
    static engine::GameObject* Match(std::span<engine::GameObject* const> candidates,
                                     const std::vector<std::string_view>& names, size_t depth,
                                     size_t& deepest, engine::GameObject*& closest) {
        for (engine::GameObject* object : candidates) {
            if (object->IsBeingDestroyed() || object->Name() != names[depth]) continue;
            if (depth + 1 == names.size()) return object;
            // The strict comparison keeps the first object that got this far, so the message does
            // not jump to a later one of equal depth.
            if (depth + 1 > deepest) {
                deepest = depth + 1;
                closest = object;
            }
            if (auto* found = Match(object->Children(), names, depth + 1, deepest, closest))
                return found;
        }
        return nullptr;
    }

    // For steps that need the object: a missing one stops the file, with the point where the path
    // broke off. A step for which absence is a valid answer calls Find instead.
    engine::GameObject& Object(const std::string& path) {
        std::string why;
        engine::GameObject* object = Find(path, &why);
        if (!object) Fail("no object at " + path + ": " + why);
        return *object;
    }

    engine::GameObject& ObjectArg(const Args& args, size_t i) {
        return Object(args.Name(i, "the path"));
    }

    // Gives the first component whose class name equals the type exactly, leaving out components
    // being destroyed. It does not return null: a missing type stops the file.
    engine::Component* ComponentNamed(engine::GameObject& object, const std::string& path,
                                      const std::string& type) {
        for (const auto& component : object.Components())
            if (!component->IsBeingDestroyed() && component->Class().Name() == type)
                return component.get();
        Fail(path + " has no component " + type);
    }

    // An operation argument: int, float, quoted text, @PATH, or true/false for operations that
    // take a flag.
    engine::Value Argument(const Args& args, size_t i) {
        const Token& token = args.At(i);
        switch (token.kind) {
            case Kind::Int:
                return ToInt32(token.integer, "the argument");
            case Kind::Float:
                return args.Float(i, "the argument");
            case Kind::Text:
                return token.text;
            case Kind::Object:
                return Object(token.text).Ref();
            case Kind::Word:
                // Any other bare word leaves the switch and ends in the failure below, so a text
                // argument has to be quoted.
                if (token.text == "true" || token.text == "false") return token.text == "true";
                break;
            case Kind::List:
                break;
        }
        Fail("an argument is an int, a float, a quoted text or @PATH, not " + token.Written());
    }

    // ---- Steps

    void Prefs(const ScenarioStep&, const Args& args) {
        // Pairs are stored one at a time. When a later pair is malformed, the earlier ones are
        // already in the store, but the file stops there.
        for (size_t i = 0; i < args.Count(); ++i) {
            const Token& token = args.At(i);
            // Only a bare word can be a pair. An equals sign at position 0 would leave the key
            // empty and is refused with the missing one.
            const size_t eq = token.kind == Kind::Word ? token.text.find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0)
                Fail("prefs takes KEY=INT, not " + token.Written());
            const std::string key = token.text.substr(0, eq);
            std::vector<Token> value;
            std::string error;
            // The value goes through the script's own tokenizer, so it is written like a whole
            // number anywhere else. For "Level=3" the sign is at 5, the key is "Level" and "3"
            // must come back as exactly one integer token.
            if (!TokenizeScenarioLine(std::string_view(token.text).substr(eq + 1), value, error) ||
                value.size() != 1 || value[0].kind != Kind::Int)
                Fail("the value of " + key + " is a whole number, not '" +
                     token.text.substr(eq + 1) + "'");
            session_.Store().Set(key, ToInt32(value[0].integer, key));
        }
    }

    void Load(const ScenarioStep&, const Args& args) {
        const std::string scene = args.Name(0, "the scene");
        // Setup trouble is looked at here and not when the session is built, so a file that loads
        // no scene is not stopped by it.
        if (!session_.SetupError().empty())
            Fail("the assets folder is unusable: " + session_.SetupError());
        if (auto error = session_.Scenes().LoadSceneNow(scene))
            Fail("scene " + scene + " was refused: " + error->ToString());
        // Runs one frame right after the load, so the next step finds the scene with its first
        // frame behind it.
        Step();
    }

    // One frame, with this frame's recorded events first when a recording plays, as the play
    // loop hands a player's.
    void Step() {
        // Empty until a replay step opens a recording. All the steps that let time pass come
        // through here, so none of them can leave the recording behind.
        if (replay_) replay_->PumpEvents();
        session_.Step();
    }

    void RunFrames(int64_t frames) {
        for (int64_t i = 0; i < frames; ++i) Step();
    }

    void Frames(const ScenarioStep&, const Args& args) {
        const int64_t frames = args.Int(0, "the frame count");
        if (frames < 0) Fail("the frame count cannot be negative");
        // The limit applies to one step; a longer run can be split over several.
        if (frames > kMaxGameTimeFrames) Fail("at most " + std::to_string(kMaxGameTimeFrames) + " frames at a time");
        RunFrames(frames);
    }

    void Seconds(const ScenarioStep&, const Args& args) {
        const double seconds = args.Number(0, "the seconds");
        // The negated form refuses a value that is not a number along with the negative ones.
        if (!(seconds >= 0)) Fail("the seconds cannot be negative");
        // Compared as a double before rounding, because a quotient too large for an integer has no
        // defined rounded value.
        if (seconds / engine::GameTime::kHeadlessStep > double(kMaxGameTimeFrames))
            Fail("at most " + std::to_string(kMaxGameTimeFrames) + " frames at a time");
        // Rounds to the nearest whole frame. With a step of 0.02 s, for example, 0.5 s would be 25
        // frames. A time shorter than half a step runs none.
        RunFrames(std::llround(seconds / engine::GameTime::kHeadlessStep));
    }

    // Waits on the game's own clock, where seconds counts fixed frames, so the number of frames
    // depends on how fast that clock moves. Zero seconds runs no frame.
    void GameSeconds(const ScenarioStep&, const Args& args) {
        const double seconds = args.Number(0, "the seconds");
        if (!(seconds >= 0)) Fail("the seconds cannot be negative");
        const engine::GameTime& time = World().Time();
        const double start = time.TimeSinceStart();
        for (long frames = 0; time.TimeSinceStart() - start < seconds - kGameTimeSlack; ++frames) {
            // Tested before the step, so exactly the maximum number of frames has run when it
            // gives up. The time scale in the message tells a paused game from a slow one.
            if (frames == kMaxGameTimeFrames)
                Fail("game time advanced only " + FormatNumber(time.TimeSinceStart() - start) +
                     " of " + FormatNumber(seconds) + " s in " +
                     std::to_string(kMaxGameTimeFrames) + " frames (time scale " +
                     FormatNumber(time.TimeScale()) + ")");
            Step();
        }
    }

    void CallStep(const ScenarioStep&, const Args& args) {
        engine::GameObject& object = ObjectArg(args, 0);
        const std::string operation = args.Name(1, "the operation");
        const engine::Value argument = args.Count() > 2 ? Argument(args, 2) : engine::Value{};
        // World::Call only traces a refusal; a scenario that calls something that is not there
        // is broken, so it is checked here first and stops the file.
        const engine::OperationInfo* found = nullptr;
        const engine::Component* owner = nullptr;
        // The search stops at the first component that has the operation, and the argument is
        // checked against that one's parameter.
        for (const auto& component : object.Components()) {
            if ((found = component->Class().FindOperation(operation))) {
                owner = component.get();
                break;
            }
        }
        if (!found) Fail(args.At(0).text + " has no operation " + operation);
        // The converted value is dropped: this only asks whether the conversion would work, and
        // the call below passes the argument as written.
        if (!engine::ConvertArgument(argument, found->param))
            Fail(owner->Class().Name() + "." + operation + " takes " +
                 std::string(engine::ParamKindName(found->param)) + ", not " + argument.Describe());
        World().Call(object, operation, argument);
    }

    // Looser than call: nothing here checks that a component takes the message, so a misspelt one
    // does not stop the file.
    void Send(const ScenarioStep&, const Args& args) {
        engine::GameObject& object = ObjectArg(args, 0);
        const std::string message = args.Name(1, "the message");
        object.SendMessage(message, args.Count() > 2 ? Argument(args, 2) : engine::Value{});
    }

    // Goes straight to the Button component without a pointer, so a panel lying over it makes no
    // difference here. Click is the step that tests what a player could reach.
    void Press(const ScenarioStep&, const Args& args) {
        engine::GameObject& object = ObjectArg(args, 0);
        auto* button = object.GetComponent<engine::Button>();
        if (!button) Fail(args.At(0).text + " has no Button");
        button->Press();
    }

    // A player's click at the middle of the widget on PATH, on the 1280x720 canvas: it reaches
    // whatever the pointer finds there, so a panel lying over the widget takes it.
    void Click(const ScenarioStep&, const Args& args) {
        engine::GameObject& object = ObjectArg(args, 0);
        const glm::ivec2 screen(engine::CanvasLayout::kReference);
        const engine::CanvasLayout layout(screen);
        engine::UiBox box;
        // BoxOf fills the box that the next lines use, so the step has to stop when it returns
        // false.
        if (!object.ActiveInHierarchy() || !layout.BoxOf(object, box))
            Fail(args.At(0).text + " is not on screen");
        // The corner plus half the size: a box at (100, 40) that is 200 by 80 is clicked at (200,
        // 80).
        const glm::vec2 middle = layout.ToScreen(box).min + layout.ToScreen(box).size * 0.5f;
        // A new pointer for each click, so nothing is still held from an earlier one. Press and
        // release hit the same point with no frame between them.
        engine::UiPointer pointer;
        pointer.Pressed(World(), middle, screen);
        pointer.Released(World(), middle, screen);
    }

    // A knock: the body on PATH moves at this velocity from the next physics step.
    void Push(const ScenarioStep&, const Args& args) {
        engine::GameObject& object = ObjectArg(args, 0);
        auto* body = object.GetComponent<engine::Rigidbody>();
        if (!body) Fail(args.At(0).text + " has no Rigidbody");
        body->SetVelocity({static_cast<float>(args.Number(1, "the velocity")),
                           static_cast<float>(args.Number(2, "the velocity")),
                           static_cast<float>(args.Number(3, "the velocity"))});
    }

    // Tells both objects of the contact, the trigger first, each with the other as its partner.
    // Nothing is moved and no physics step runs, so the two may be far apart.
    void Enter(const ScenarioStep&, const Args& args) {
        engine::GameObject& body = ObjectArg(args, 0);
        engine::GameObject& trigger = ObjectArg(args, 1);
        World().NotifyTriggerEnter(trigger, body);
        World().NotifyTriggerEnter(body, trigger);
    }

    void Collide(const ScenarioStep&, const Args& args) {
        engine::GameObject& a = ObjectArg(args, 0);
        engine::GameObject& b = ObjectArg(args, 1);
        const float speed = args.Float(2, "the speed");
        const glm::vec3 line = b.Position() - a.Position();
        const float length = glm::length(line);
        // Two objects in the same place have no direction between them, and dividing by that
        // length would give values that are not numbers; the Z axis stands in.
        const glm::vec3 direction = length > 1e-6f ? line / length : glm::vec3(0, 0, 1);
        // Each side gets the velocity with its own sign. With A at the origin, B at (0, 0, 4) and
        // a speed of 3, A is told (0, 0, 3) and B (0, 0, -3).
        World().NotifyCollision(a, engine::Collision{&b, direction * speed});
        World().NotifyCollision(b, engine::Collision{&a, -direction * speed});
    }

    void Tap(const ScenarioStep&, const Args& args) { World().NotifyTap(ObjectArg(args, 0)); }

    void Axis(const ScenarioStep&, const Args& args) {
        session_.Input().SetAxis(args.Name(0, "the axis"),
                                 args.Float(1, "the axis value"));
    }

    void Replay(const ScenarioStep&, const Args& args) {
        // Nothing clears the presentation once it is set, so a file can play one recording at
        // most.
        if (replay_) Fail("a recording already plays in this file");
        std::vector<engine::RecordedEvent> events;
        // The name is taken relative to the assets folder, not to the scenario file.
        if (auto error = engine::ReadEventRecording(assets_ / args.Name(0, "the recording"), events))
            Fail("the recording was refused: " + error->ToString());
        // No event is handed over yet; that begins with the next step that runs a frame.
        replay_ = Presentation::Headless(session_, std::move(events));
    }

    void Activate(const ScenarioStep&, const Args& args) { ObjectArg(args, 0).SetActive(true); }
    void Deactivate(const ScenarioStep&, const Args& args) { ObjectArg(args, 0).SetActive(false); }

    // Draws the world as it stands, offscreen, opening the renderer the first time it is needed
    // and again for another picture size.
    void Screenshot(const ScenarioStep&, const Args& args) {
        const std::string file = args.Name(0, "the file");
        if (std::filesystem::path(file).extension() != ".png")
            Fail("screenshot writes a .png file, not " + file);
        // The table can only say one to three arguments; a width without a height has to be
        // refused here.
        if (args.Count() == 2) Fail("usage: screenshot FILE.png [WIDTH HEIGHT]");
        glm::ivec2 size = OffscreenRenderer::kDefaultSize;
        if (args.Count() == 3) {
            const double width = args.Number(1, "the width"), height = args.Number(2, "the height");
            // The size is read as a number and compared with its floor, so 1280.0 passes and
            // 1280.5 does not. The range test comes before the casts to int.
            if (width != std::floor(width) || height != std::floor(height) || width < 16 ||
                height < 16 || width > 4096 || height > 4096)
                Fail("a screenshot is 16 to 4096 whole pixels wide and high");
            size = {int(width), int(height)};
        }
        std::string error;
        // A renderer of another size is closed before the new one opens; one of the same size is
        // kept for the next picture.
        if (offscreen_ && offscreen_->Size() != size) offscreen_.reset();
        if (!offscreen_) offscreen_ = OffscreenRenderer::Open(World().Log(), error, size);
        if (!offscreen_) Fail("screenshot needs an offscreen renderer: " + error);
        if (!offscreen_->CaptureTo(World(), file, error)) Fail("screenshot: " + error);
    }

    // ---- Expectations

    static std::string Flag(bool value) { return value ? "true" : "false"; }

    // Asks about the hierarchy: an object that is switched on under an inactive parent counts as
    // inactive. A missing object is an error here, not a false.
    void ExpectActive(const ScenarioStep& step, const Args& args) {
        const bool want = args.Bool(1);
        const bool got = ObjectArg(args, 0).ActiveInHierarchy();
        Report(step, got == want, Flag(got));
    }

    // Here a missing object is an answer and not an error, hence Find. A malformed path still
    // stops the file.
    void ExpectExists(const ScenarioStep& step, const Args& args) {
        const bool want = args.Bool(1);
        const bool got = Find(args.Name(0, "the path")) != nullptr;
        Report(step, got == want, Flag(got));
    }

    // The whole text has to match, unlike in the trace expectations, which look for a part of a
    // line.
    void ExpectText(const ScenarioStep& step, const Args& args) {
        engine::GameObject& object = ObjectArg(args, 0);
        const std::string want = args.Text(1);
        auto* label = object.GetComponent<engine::Label>();
        if (!label) Fail(args.At(0).text + " has no Label");
        Report(step, label->Text() == want, Quoted(label->Text()));
    }

    void ExpectPref(const ScenarioStep& step, const Args& args) {
        const std::string key = args.Name(0, "the key");
        // Kept at 64 bits: a number too large for a setting just does not match, and the stored
        // value is reported.
        const int64_t want = args.Int(1, "the value");
        const int32_t got = session_.Store().Get(key);
        Report(step, got == want, std::to_string(got));
    }

    void ExpectTimeScale(const ScenarioStep& step, const Args& args) {
        const double want = args.Number(0, "the time scale");
        const double got = World().Time().TimeScale();
        Report(step, Close(got, want), FormatNumber(got));
    }

    void ExpectScene(const ScenarioStep& step, const Args& args) {
        const std::string want = args.Name(0, "the scene");
        const std::string& got = session_.Scenes().ActiveSceneName();
        Report(step, got == want, got.empty() ? "no scene" : got);
    }

    void ExpectSky(const ScenarioStep& step, const Args& args) {
        const std::string want = args.Name(0, "the sky");
        const std::string& got = session_.Render().sky.Name();
        Report(step, got == want, got.empty() ? "no sky" : got);
    }

    // Looks for the text inside any line the trace holds, so a line written long before this step
    // satisfies it too.
    void ExpectTrace(const ScenarioStep& step, const Args& args) {
        const std::string want = args.Text(0);
        const std::vector<std::string>& lines = World().Log().Lines();
        const bool held = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(want) != std::string::npos;
        });
        std::vector<std::string> notes;
        // On failure the last five lines go along as notes: with 12 lines they start at index 7.
        // The size test keeps the unsigned subtraction from wrapping when there are fewer than
        // five.
        const size_t from =
            lines.size() > kTraceLinesOnFailure ? lines.size() - kTraceLinesOnFailure : 0;
        for (size_t i = from; i < lines.size() && !held; ++i) notes.push_back("trace: " + lines[i]);
        Report(step, held,
               lines.empty() ? "an empty trace"
                             : "no such line in " + std::to_string(lines.size()) + " trace lines",
               notes);
    }

    // Finds the first line that contains the text and shows it as the reason. When there is none
    // the expectation holds, and the empty text is not printed.
    void ExpectNoTrace(const ScenarioStep& step, const Args& args) {
        const std::string unwanted = args.Text(0);
        const std::vector<std::string>& lines = World().Log().Lines();
        auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(unwanted) != std::string::npos;
        });
        Report(step, it == lines.end(), it == lines.end() ? "" : Quoted(*it));
    }

    void ExpectField(const ScenarioStep& step, const Args& args) {
        const std::string path = args.Name(0, "the path");
        engine::GameObject& object = Object(path);
        const std::string member = args.Name(1, "TYPE.FIELD");
        // Splits at the first dot: in "Car.speed" it is at 3, which gives type "Car" and field
        // "speed". A missing dot, ".speed" and "Car." are refused because one half would be empty.
        const size_t dot = member.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
            Fail("name the field as TYPE.FIELD, not " + member);
        const std::string type = member.substr(0, dot);
        const std::string name = member.substr(dot + 1);
        engine::Component* component = ComponentNamed(object, path, type);
        const engine::FieldInfo* field = component->Class().FindField(name);
        if (!field) Fail(type + " has no field " + name);
        // From here on the field is a bare address, and only its kind says what lies there. Each
        // case must cast to the type that belongs to its kind; a new kind needs a case of its own
        // or falls to the default, which stops the file.
        void* address = field->In(static_cast<void*>(component));
        const Token& want = args.At(2);
        const std::string kindError = member + " is a " + field->type->name + " field; VALUE ";

        switch (field->type->kind) {
            case engine::FieldKind::Int: {
                if (!want.IsNumber()) Fail(kindError + "is a number, not " + want.Written());
                const int32_t got = *static_cast<const int32_t*>(address);
                Report(step, Close(got, want.number), std::to_string(got));
                return;
            }
            case engine::FieldKind::Float: {
                if (!want.IsNumber()) Fail(kindError + "is a number, not " + want.Written());
                const float got = *static_cast<const float*>(address);
                Report(step, Close(got, want.number), FormatNumber(got));
                return;
            }
            case engine::FieldKind::Bool: {
                const bool wanted = args.Bool(2);
                const bool got = *static_cast<const bool*>(address);
                Report(step, got == wanted, Flag(got));
                return;
            }
            case engine::FieldKind::Text: {
                if (!want.IsName()) Fail(kindError + "is a quoted text, not " + want.Written());
                const std::string& got = *static_cast<const std::string*>(address);
                Report(step, got == want.text, Quoted(got));
                return;
            }
            case engine::FieldKind::Asset: {
                if (!want.IsName()) Fail(kindError + "is the asset's name, not " + want.Written());
                // An asset is compared by its name. The field's type supplies the conversion,
                // since the address alone does not tell which kind of asset it holds.
                const std::string& got = field->type->asAsset(address)->Name();
                Report(step, got == want.text, Quoted(got));
                return;
            }
            // The vector kinds share one comparison that reads the elements as consecutive floats;
            // the last argument must match the kind, or the read runs past the field.
            case engine::FieldKind::Vec2:
                return ExpectVector(step, kindError, want, static_cast<const float*>(address), 2);
            case engine::FieldKind::Vec3:
                return ExpectVector(step, kindError, want, static_cast<const float*>(address), 3);
            case engine::FieldKind::Vec4:
                return ExpectVector(step, kindError, want, static_cast<const float*>(address), 4);
            case engine::FieldKind::Object: {
                // Stays null when the script says null, so an empty reference then compares equal.
                const engine::GameObject* wanted = nullptr;
                if (want.kind == Kind::Object)
                    wanted = &Object(want.text);
                else if (!(want.kind == Kind::Word && want.text == "null"))
                    Fail(kindError + "is @PATH or null, not " + want.Written());
                const engine::GameObject* got =
                    static_cast<const engine::ObjectRef*>(address)->Get();
                // Compares the objects themselves, not their paths: with two objects of the same
                // name, only the one that the path lookup finds first will match.
                Report(step, got == wanted, got ? "@" + PathOf(*got) : "null");
                return;
            }
            default:
                Fail(member + " is a " + field->type->name +
                     " field, which scenarios cannot check");
        }
    }

    // The list must have exactly as many numbers as the field has elements. Each element passes by
    // either tolerance: 0.0005 matches 0 by the fixed one, and 5000.04 matches 5000 by the
    // relative one, which allows about 0.05 there.
    void ExpectVector(const ScenarioStep& step, const std::string& kindError, const Token& want,
                      const float* got, size_t count) {
        if (want.kind != Kind::List || want.list.size() != count)
            Fail(kindError + "is a list of " + std::to_string(count) + " numbers, not " +
                 want.Written());
        bool held = true;
        for (size_t i = 0; i < count; ++i)
            held = held && (std::abs(got[i] - want.list[i]) <= kVectorAbsoluteTolerance ||
                            Close(got[i], want.list[i]));
        Report(step, held, FormatList(got, count));
    }

    void ExpectEnabled(const ScenarioStep& step, const Args& args) {
        const std::string path = args.Name(0, "the path");
        engine::GameObject& object = Object(path);
        const std::string type = args.Name(1, "the component type");
        const bool want = args.Bool(2);
        // A component that is not there stops the file inside ComponentNamed, so false here means
        // present but disabled.
        const bool got = ComponentNamed(object, path, type)->IsEnabled();
        Report(step, got == want, Flag(got));
    }

    void ExpectPosition(const ScenarioStep& step, const Args& args) {
        engine::GameObject& object = ObjectArg(args, 0);
        const glm::vec3 want(args.Number(1, "X"), args.Number(2, "Y"), args.Number(3, "Z"));
        const double tolerance =
            args.Count() > 4 ? args.Number(4, "the tolerance") : kDefaultPositionTolerance;
        if (!(tolerance >= 0)) Fail("the tolerance cannot be negative");
        const glm::vec3 got = object.Position();
        bool held = true;
        // Each axis is held to the tolerance by itself, not the distance: at the default 0.01,
        // being off by 0.009 on all three axes still passes.
        for (int i = 0; i < 3; ++i)
            held = held && std::abs(double(got[i]) - double(want[i])) <= tolerance;
        Report(step, held,
               FormatNumber(got.x) + " " + FormatNumber(got.y) + " " + FormatNumber(got.z));
    }

    // The link must match in full but may be any of those opened in this run. On failure all of
    // them are listed in the order they are held.
    void ExpectOpened(const ScenarioStep& step, const Args& args) {
        const std::string want = args.Text(0);
        const std::vector<std::string>& opened = session_.Links().Opened();
        const bool held = std::find(opened.begin(), opened.end(), want) != opened.end();
        std::string got = opened.empty() ? "no link opened" : "";
        for (size_t i = 0; i < opened.size(); ++i) got += (i ? ", " : "") + Quoted(opened[i]);
        Report(step, held, got);
    }

    // ---- The simulated network and the stand-in ad networks

    void Network(const ScenarioStep&, const Args& args) {
        const std::string state = args.Name(0, "the network state");
        // Starts from a copy of the current simulation and hands it back whole, so what is not set
        // here stays as it was: going offline keeps the last ping time.
        engine::NetworkSimulation simulation = session_.Online().Network().Simulation();
        simulation.on = true;
        // The word and the argument count are tested together, since the table can only allow one
        // or two. "network offline 50" ends in the usage error.
        if (state == "online" && args.Count() == 2) {
            simulation.online = simulation.reachable = true;
            simulation.pingMs = args.Number(1, "the ping time");
        } else if (state == "offline" && args.Count() == 1) {
            simulation.online = simulation.reachable = false;
        } else {
            Fail("usage: network online MS | network offline");
        }
        session_.Online().Network().Simulate(simulation);
    }

    // Turns a name into an ad kind or stops the file. With the last argument set, the banner kinds
    // are refused as well.
    static engine::AdKind AdKindArg(const Args& args, size_t i, bool fullScreenOnly) {
        const std::string name = args.Name(i, "the ad kind");
        const auto kind = engine::AdKindNamed(name);
        if (!kind || (fullScreenOnly && kind != engine::AdKind::Interstitial && kind != engine::AdKind::Video))
            Fail("the ad kind is " + std::string(fullScreenOnly ? "interstitial or video" : "interstitial, video, banner or bigbanner") +
                 ", not " + args.At(i).Written());
        return *kind;
    }

    void AdFill(const ScenarioStep&, const Args& args) {
        session_.Online().AdNetworks().ForceFill(AdKindArg(args, 0, false), args.Bool(1));
    }

    void ExpectShown(const ScenarioStep& step, const Args& args) {
        const std::string want = args.Name(0, "the ad kind");
        // Called only for its check: a misspelt kind stops the file, where the comparison below
        // would just report a mismatch.
        if (want != "none") AdKindArg(args, 0, true);
        const auto shown = session_.Online().AdNetworks().TakeLastShown();
        const std::string got = shown ? std::string(engine::AdKindName(*shown)) : "none";
        Report(step, got == want, got);
    }

    void ExpectBanner(const ScenarioStep& step, const Args& args) {
        const std::string name = args.Name(0, "the banner");
        // The lookup result below is dereferenced without a test, so the name has to be narrowed
        // to these two kinds first.
        if (name != "banner" && name != "bigbanner") Fail("the banner is banner or bigbanner, not " + args.At(0).Written());
        const bool got = session_.Online().AdNetworks().IsBannerVisible(*engine::AdKindNamed(name));
        Report(step, got == args.Bool(1), got ? "true" : "false");
    }

    const std::string& file_;
    std::ostream& out_;
    Tally& tally_;
    std::filesystem::path assets_;
    // Before the session: it provides the UI pointer to the session's world.
    std::unique_ptr<Presentation> replay_;
    GameSession session_;
    // Declared last so that it goes first, before the session whose trace it was opened with.
    std::unique_ptr<OffscreenRenderer> offscreen_;
};

}  // namespace

int RunScenarioFiles(const std::vector<std::string>& files, const ScenarioOptions& options,
                     std::ostream& out) {
    // One tally for all files: the last line and the exit code speak for the whole call. An empty
    // list gives 0 passed, 0 failed and exit code 0.
    Tally tally;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        std::error_code ec;
        // An empty file is not an error: copying nothing marks the text stream as failed, not the
        // input, and the script is parsed from an empty text.
        if (in) text << in.rdbuf();
        // Some platforms let a directory be opened like a file, so it is asked about separately;
        // the error code form does not throw.
        if (!in || std::filesystem::is_directory(file, ec)) {
            out << "ERROR " << file << ": cannot read the file\n";
            ++tally.failed;
            continue;
        }
        const ScenarioScript script = ParseScenario(text.str());
        // A new run for each file, so objects, trace and a store in memory do not carry over to
        // the next one.
        ScenarioRun run(file, options, out, tally);
        // The result is not needed here: a file that stopped has already been counted as failed.
        run.Run(script);
    }
    out << tally.passed << " passed, " << tally.failed << " failed\n";
    return tally.failed == 0 ? 0 : 1;
}

}  // namespace app
