/*
 * Checks the sounds a vehicle makes by feeding its controller made-up motion instead of running
 * physics. A rig steps a small world in which the audio component reads the controller and the
 * input axes and plays through whichever output it was given. Most tests give it a recording
 * output and look at the voices that were started, bent or stopped. The last one plays through the
 * real mixer and measures the captured samples, so it needs a sound device and real time to pass.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/platform/audio_mixer.h"
#include "game/vehicle/vehicle_audio.h"
#include "tests/unit/support/game_registry.h"

namespace {

using engine::AudioOutput;
using engine::GameObject;
using engine::VehicleController;

using testsupport::GameRegistry;

// A device that keeps what each voice was last told.
class RecordingOutput : public AudioOutput {
public:
    struct Heard {
        std::string clip;
        float gain = 0, pitch = 0;
        bool loop = false, playing = true;
    };
    // The handle is the index into voices. Entries are never erased, so handles stay valid and
    // stopped voices can still be counted.
    Voice Start(std::string_view clip, float gain, float pitch, bool loop) override {
        voices.push_back({std::string(clip), gain, pitch, loop});
        return Voice(voices.size() - 1);
    }
    void Stop(Voice voice) override {
        if (voice != kNoVoice) voices[size_t(voice)].playing = false;
    }
    bool IsPlaying(Voice voice) const override {
        return voice != kNoVoice && voices[size_t(voice)].playing;
    }
    void SetGain(Voice voice, float gain) override {
        if (voice != kNoVoice) voices[size_t(voice)].gain = gain;
    }
    void SetPitch(Voice voice, float pitch) override {
        if (voice != kNoVoice) voices[size_t(voice)].pitch = pitch;
    }

    // Finds a looping voice only, so one-shot sounds are checked through Count. The pointer is
    // into the vector, and a later Start may move its elements, so ask again after driving on.
    const Heard* Playing(const std::string& clip) const {
        for (const Heard& heard : voices)
            if (heard.clip == clip && heard.playing && heard.loop) return &heard;
        return nullptr;
    }
    // Counts every start of the clip, including voices that have since stopped.
    int Count(const std::string& clip) const {
        int n = 0;
        for (const Heard& heard : voices) n += heard.clip == clip;
        return n;
    }
    std::vector<Heard> voices;
};

// A vehicle whose speed, throttle and sliding the test sets, as the physics would report them.
struct Rig {
    // Declared before the world, so it is destroyed after the world it is provided to.
    engine::Input input;
    engine::World world{GameRegistry()};
    GameObject& car = world.CreateObject("Rickshaw");
    VehicleController* vehicle = nullptr;
    game::VehicleAudio* audio = nullptr;

    // Services are provided before the components are added and the first step runs. A null output
    // leaves the world without one.
    explicit Rig(AudioOutput* output) {
        world.Provide(input);
        if (output) world.Provide(*output);
        vehicle = car.AddComponent<VehicleController>();
        audio = car.AddComponent<game::VehicleAudio>();
        world.Step();
    }
    // Loudness is the source's to keep; the mixer reads it each frame.
    float Volume(const std::string& clip) const {
        for (const engine::AudioSource* source : car.GetComponents<engine::AudioSource>())
            if (source->Clip().Name() == clip) return source->Volume();
        // No real volume is negative, so -1 tells a missing source from a silent one.
        return -1;
    }
    void Drive(float kmh, float throttle, float slideSpeed = 0, int frames = 60) {
        input.SetAxis("Vertical", throttle);
        for (int i = 0; i < frames; ++i) {
            // These calls stand in for one frame of physics: the controller takes its command, is
            // told the resulting motion, and only then does the world step, so the audio sees this
            // frame's values.
            vehicle->NextCommand();
            const engine::WheelState wheel{{0, 0, 0}, true, slideSpeed};
            vehicle->AfterStep(1.0f / 60, kmh, kmh, {&wheel, 1}, 0);
            world.Step();
        }
    }
};

TEST(VehicleAudio, EngineNoteAndLoudnessFollowSpeedAndThrottle) {
    RecordingOutput output;
    Rig rig(&output);
    rig.Drive(0, 0);
    const RecordingOutput::Heard* engine = output.Playing("engine");
    ASSERT_NE(engine, nullptr) << "the engine idles";
    EXPECT_NEAR(engine->pitch, rig.audio->idlePitch, 0.01f);
    const float idleVolume = rig.Volume("engine");

    // Standing still at full throttle separates the effect of load from that of speed.
    rig.Drive(0, 1);
    EXPECT_GT(output.Playing("engine")->pitch, rig.audio->idlePitch + 0.1f) << "revs under load";
    EXPECT_GT(rig.Volume("engine"), idleVolume);
    rig.Drive(30, 1);
    const float half = output.Playing("engine")->pitch;
    rig.Drive(60, 1);
    const float top = output.Playing("engine")->pitch;
    EXPECT_GT(top, half);
    EXPECT_NEAR(top, rig.audio->topPitch, 0.02f);
    // Stopped voices count too, so a total of one shows the first voice was kept throughout.
    EXPECT_EQ(output.Count("engine"), 1) << "one engine voice bent, never restarted";

    rig.world.Time().SetTimeScale(0.0001f);  // the pause menu
    rig.Drive(60, 1, 0, 2);
    // The voice must be stopped, as one merely turned down to zero would still be found.
    EXPECT_EQ(output.Playing("engine"), nullptr) << "a paused game is silent";
}

TEST(VehicleAudio, TyresSquealOnlyWhileSliding) {
    RecordingOutput output;
    Rig rig(&output);
    rig.Drive(40, 1, 0.3f);
    EXPECT_EQ(output.Playing("skid"), nullptr) << "a tyre's creep in a turn is no slide";
    rig.Drive(40, 1, 2.0f);
    ASSERT_NE(output.Playing("skid"), nullptr);
    const float volume = rig.Volume("skid");
    rig.Drive(40, 1, 2.8f);
    EXPECT_GT(rig.Volume("skid"), volume);
    rig.Drive(40, 1, 0.0f);
    EXPECT_EQ(output.Playing("skid"), nullptr);
}

TEST(VehicleAudio, HitsSoundAsHardAsTheImpactAndTheHornOncePerPress) {
    RecordingOutput output;
    Rig rig(&output);
    GameObject& wall = rig.world.CreateObject("Wall");
    // The silent knock and the softest heard one put the threshold between 1 and 3 m/s.
    const struct { float speed; bool heard; } hits[] = {{1.0f, false}, {3.0f, true}, {20.0f, true}};
    std::vector<float> gains;
    for (const auto& hit : hits) {
        const int before = output.Count("hit");
        rig.world.NotifyCollision(rig.car, {&wall, {0, 0, hit.speed}});
        // The count is compared straight after the collision, before any step, so the sound has to
        // start within the notification itself. That also makes the newest voice the hit.
        EXPECT_EQ(output.Count("hit") - before, hit.heard ? 1 : 0) << hit.speed << " m/s";
        if (hit.heard) gains.push_back(output.voices.back().gain);
        rig.Drive(0, 0, 0, 12);  // past the knock's cooldown
    }
    // Stops the test here if a hit went unheard, since the next lines index both gains.
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_LT(gains[0], gains[1]);
    EXPECT_EQ(gains[1], 1.0f);

    rig.input.SetAxis("Horn", 1);
    // Holding the axis for 30 frames must give one horn. The release in between is what lets the
    // second press sound, making two.
    rig.Drive(0, 0, 0, 30);
    rig.input.SetAxis("Horn", 0);
    rig.Drive(0, 0, 0, 5);
    rig.input.SetAxis("Horn", 1);
    rig.Drive(0, 0, 0, 5);
    EXPECT_EQ(output.Count("horn"), 2);
}

// Zero crossings per second: for a resampled clip, proportional to its pitch.
double CrossingsPerSecond(const std::vector<int16_t>& samples) {
    int crossings = 0;
    // Zero counts as positive, so a run of silence adds no crossings.
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    // Dividing the sample count by the clip rate gives seconds: 600 crossings in 0.6 s of sound is
    // 1000 per second.
    return crossings / (double(samples.size()) / engine::ClipSamples::kClipRate);
}

TEST(VehicleAudio, TheMixedEngineToneRisesWithSpeed) {
    engine::Trace trace;
    std::unique_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Open(trace);
    if (!mixer) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    // The mixer is declared first and so outlives the rig that plays through it.
    Rig rig(mixer.get());
    const auto listen = [&](float kmh) {
        // These 120 frames run as fast as the machine allows, while the device plays in real time.
        // That is why the capture has to sleep.
        rig.Drive(kmh, 1, 0, 120);  // the note settles
        mixer->StartCapture();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        std::vector<int16_t> heard = mixer->TakeCapture();
        mixer->StopCapture();
        return heard;
    };
    const std::vector<int16_t> slow = listen(10), fast = listen(55);
    ASSERT_GT(slow.size(), 4410u) << "the device played for a tenth of a second at least";
    ASSERT_GT(fast.size(), 4410u);
    const double slowRate = CrossingsPerSecond(slow), fastRate = CrossingsPerSecond(fast);
    // The expected pitches come from the component itself, with speed given as a share of 60 km/h.
    const float slowPitch = rig.audio->EnginePitch(10.0f / 60, 1), fastPitch = rig.audio->EnginePitch(55.0f / 60, 1);
    std::printf("engine tone: %.0f crossings/s at 10 km/h, %.0f at 55 km/h (pitch %.2f and %.2f)\n",
                slowRate, fastRate, slowPitch, fastPitch);
    EXPECT_GT(slowRate, 50.0) << "the engine is heard";
    // Comparing ratios cancels the clip's own crossing rate. If the pitch doubles, the measured
    // rate must rise by a factor between 1.7 and 2.3.
    EXPECT_NEAR(fastRate / slowRate, fastPitch / slowPitch, 0.15 * fastPitch / slowPitch);
}

}  // namespace
