/*
 * These tests check sound in two layers: the synthesised clips and the AudioSource component run
 * without any device, while the mixer tests open a real or dummy one. AudioSource reaches its
 * device through the world, so a test hands the world a FakeOutput and then reads what was
 * started, at what gain and pitch, and what is still playing. The mixer tests work the other way
 * round, recording what the device plays and measuring its length. Where no device can be opened,
 * they check the trace message or skip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_synth.h"
#include "engine/audio/sound_volumes.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/platform/audio_mixer.h"

namespace {

using engine::AudioOutput;
using engine::AudioSource;

// A sound device that remembers what it was told and plays for as long as it is told to.
class FakeOutput : public AudioOutput {
public:
    // Voices are numbered from 0 and never reused, so a test can look up the gain of a voice that
    // has already ended. A looped start is logged with " loop" after the clip name, which lets one
    // string comparison check both.
    Voice Start(std::string_view clip, float gain, float pitch, bool loop) override {
        started.push_back(std::string(clip) + (loop ? " loop" : ""));
        gains[next] = gain;
        pitches.push_back(pitch);
        playing.push_back(next);
        return next++;
    }
    // Stopping a voice that is not in the list changes nothing, so a source may stop one that has
    // already run out.
    void Stop(Voice voice) override {
        playing.erase(std::remove(playing.begin(), playing.end(), voice), playing.end());
    }
    bool IsPlaying(Voice voice) const override {
        return std::find(playing.begin(), playing.end(), voice) != playing.end();
    }
    void SetGain(Voice voice, float gain) override { gains[voice] = gain; }

    std::vector<std::string> started;
    std::vector<float> pitches;
    std::vector<Voice> playing;
    std::map<Voice, float> gains;
    Voice next = 0;
};

// The registry is built on the first call and lives until the program exits, so it outlasts each
// world a test builds on it.
const engine::Registry& Sources() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<AudioSource>("AudioSource");
        return r;
    }();
    return registry;
}

TEST(ClipSynth, EveryClipIsSynthesisedTheSameEachTimeAndNeverClipsToSilence) {
    engine::AssetCatalog catalog;
    engine::RegisterAudioClips(catalog);
    for (const char* name : {"click", "shutter", "tick", "engine", "hit", "ambient_forest",
                             "ambient_wind", "ambient_traffic", "menu_music", "siren"}) {
        EXPECT_TRUE(catalog.Has(engine::AssetKind::SoundClip, name)) << name;
        const std::optional<engine::ClipSamples> clip = engine::SynthesiseClip(name);
        // The clip is read through the optional below, so an unknown name has to end the test
        // here.
        ASSERT_TRUE(clip.has_value()) << name;
        ASSERT_GT(clip->Seconds(), 0.01f) << name;
        int peak = 0;
        // Samples are widened to int first, because the magnitude of -32768 does not fit in 16
        // bits. It counts as 32768 and so fails the full-scale check below, just as 32767 does.
        for (int16_t s : clip->samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 1000) << name << " is all but silent";
        EXPECT_LT(peak, 32767) << name << " hits full scale and distorts";
        // The clip is made a second time and compared sample by sample, so synthesis must not
        // depend on the clock or on state left by an earlier call.
        EXPECT_EQ(clip->samples, engine::SynthesiseClip(name)->samples) << name;
    }
    EXPECT_GE(engine::SynthesiseClip("menu_music")->Seconds(), 4.0f);
    EXPECT_LE(engine::SynthesiseClip("click")->Seconds(), 0.1f);
    EXPECT_FALSE(engine::SynthesiseClip("fanfare").has_value());
}

TEST(AudioSource, RollsOffWithDistanceLinearlyOrAsTheInverseUnlessNotSpatial) {
    engine::World world(Sources());
    auto* source = world.CreateObject("Horn").AddComponent<AudioSource>();
    auto* linear = world.CreateObject("Siren").AddComponent<AudioSource>();
    auto* everywhere = world.CreateObject("Music").AddComponent<AudioSource>();
    // Set as a scene sets them: through the registered fields.
    const auto author = [](AudioSource* s, const char* name, bool value) {
        // The field is found by name and written through an untyped pointer into the component, so
        // this helper fits bool fields alone.
        const engine::FieldInfo* field = Sources().Of<AudioSource>()->FindField(name);
        *static_cast<bool*>(field->In(static_cast<void*>(s))) = value;
    };
    author(linear, "linearRolloff", true);
    author(everywhere, "spatial", false);
    struct Case {
        float distance, inverse, straight;
    };
    // The inverse curve is 1/d and the straight one (500 - d) / 499, both held at 1 up to distance
    // 1. At 250.5 the straight one gives 249.5 / 499 = 0.5. Past 500 it stays at 0 instead of
    // going negative, while the inverse is still heard at 1/900.
    for (const Case& c : {Case{0.0f, 1.0f, 1.0f}, Case{1.0f, 1.0f, 1.0f},
                          Case{2.0f, 0.5f, 498.0f / 499.0f}, Case{250.5f, 1.0f / 250.5f, 0.5f},
                          Case{500.0f, 0.002f, 0.0f}, Case{900.0f, 1.0f / 900.0f, 0.0f}}) {
        EXPECT_NEAR(source->Rolloff(c.distance), c.inverse, 1e-5f) << c.distance;
        EXPECT_NEAR(linear->Rolloff(c.distance), c.straight, 1e-5f) << c.distance;
        EXPECT_EQ(everywhere->Rolloff(c.distance), 1.0f) << c.distance;
    }
}

TEST(AudioSource, WithADeviceItSoundsAndFollowsTheDevice) {
    engine::World world(Sources());
    FakeOutput output;
    world.Provide<AudioOutput>(output);
    engine::GameObject& object = world.CreateObject("Engine");
    auto* source = object.AddComponent<AudioSource>();
    source->SetClip("engine");
    source->SetLoop(true);
    source->SetPitch(1.5f);
    source->SetVolume(3.0f);

    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    // The volume was set to 3, and the device must be given 1.
    EXPECT_EQ(output.gains[source->PlayingVoice()], 1.0f) << "volume is kept within [0, 1]";
    source->Play();  // a restart, not a second engine
    // The log below holds two starts of the engine, yet one voice is playing: the second Play
    // stopped the first voice before starting its own.
    EXPECT_EQ(output.playing.size(), 1u);
    // A one-shot is not looped although the source is, and it takes the source's pitch of 1.5, as
    // the last recorded pitch shows.
    source->PlayOneShot(engine::AssetName("click"));
    EXPECT_EQ(output.started, (std::vector<std::string>{"engine loop", "engine loop", "click"}));
    EXPECT_EQ(output.pitches.back(), 1.5f);

    output.playing.clear();  // the clip ran out on the device
    // The source was not told that its voice ended, so the answer has to come from the device and
    // not from a flag set by Play.
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    object.SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // The earlier clear also removed the one-shot's voice, so the list is empty here just when
    // disabling the object stopped the newly started engine.
    EXPECT_TRUE(output.playing.empty()) << "a disabled source falls silent";
    // The source keeps its own list of clip names, one for each start, with restarts and one-shots
    // included and no mark for looping.
    EXPECT_EQ(source->Plays(), (std::vector<std::string>{"engine", "engine", "click", "engine"}));
}

TEST(AudioSource, MusicAndEffectsFollowThePlayersVolumes) {
    // Declared before the world, which still stops its sources on the way out.
    FakeOutput output;
    engine::SoundVolumes volumes;
    engine::World world(Sources());
    volumes.music = 0.5f;
    volumes.effects = 0.0f;
    // Both services are provided before anything plays, since the gains checked below are the ones
    // given at the start.
    world.Provide<AudioOutput>(output);
    world.Provide(volumes);
    engine::GameObject& object = world.CreateObject("Menu");
    auto* music = object.AddComponent<AudioSource>();
    music->SetMusic(true);
    music->SetClip("menu_music");
    music->SetVolume(0.8f);
    auto* click = object.AddComponent<AudioSource>();
    click->SetClip("click");

    music->Play();
    click->Play();
    // The source's volume times the player's music volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(output.gains[music->PlayingVoice()], 0.4f);
    EXPECT_FLOAT_EQ(output.gains[click->PlayingVoice()], 0.0f);
    // This changes the test's own object after the world was given it. The new loudness shows that
    // the world refers to that object, as a copy would still hold 0.
    volumes.effects = 2.0f;
    EXPECT_FLOAT_EQ(click->Loudness(), 1.0f) << "a volume beyond full is full";
}

TEST(AudioMixer, NoSoundCardIsNotAnErrorAndTheDummyDriverPlays) {
    engine::Trace trace;
    std::unique_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Open(trace);
    if (!mixer) {
        // The trace must have a line before its last one can be read.
        ASSERT_FALSE(trace.Lines().empty());
        EXPECT_NE(trace.Lines().back().find("playing silently"), std::string::npos);
        return;
    }
    // The voice loops so that it cannot run out before the check that it is playing.
    const AudioOutput::Voice voice = mixer->Start("menu_music", 0.5f, 1.0f, true);
    ASSERT_NE(voice, AudioOutput::kNoVoice);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_NE(mixer->Start("click", 1.0f, 0.5f, false), AudioOutput::kNoVoice)
        << "a pitched copy of the clip";
    EXPECT_EQ(mixer->Start("no such clip", 1.0f, 1.0f, false), AudioOutput::kNoVoice);
    mixer->Stop(voice);
    EXPECT_FALSE(mixer->IsPlaying(voice));
    // Stopping a voice a second time must do no harm.
    mixer->Stop(voice);
}

// What the device played of one one-shot: the span from its first to its last sound, and how
// many samples the device made a second meanwhile, both counted in the capture.
struct Heard {
    double seconds = 0.0;
    double samplesPerSecond = 0.0;
};

// Plays one clip to its end while recording the device, then works out the length from the
// recording and not from the time spent waiting, which is rounded up by the sleeps.
Heard HearOneShot(engine::AudioMixer& mixer, std::string_view clip, float pitch) {
    const auto start = std::chrono::steady_clock::now();
    // Capture starts before the voice so that the first samples are not missed.
    mixer.StartCapture();
    const AudioOutput::Voice voice = mixer.Start(clip, 1.0f, pitch, false);
    // The five-second limit keeps a voice that never ends from hanging the test.
    while (mixer.IsPlaying(voice) && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The extra wait gives the last samples time to reach the capture after the voice reports its
    // end.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<int16_t> heard = mixer.TakeCapture();
    // Taken right after the capture is read, so that the sample count and the time cover nearly
    // the same span.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    mixer.StopCapture();
    const auto first = std::find_if(heard.begin(), heard.end(), [](int16_t s) { return s != 0; });
    const auto last = std::find_if(heard.rbegin(), heard.rend(), [](int16_t s) { return s != 0; });
    if (first == heard.end()) return {};
    // The base of the reverse iterator lies one past the last sound, so both ends are counted. For
    // samples 0, 5, 0, 7, 0 the span runs from index 1 to 4, which is 3 samples. Silence inside
    // the clip counts, silence around it does not.
    return {double(std::distance(first, last.base())) / engine::ClipSamples::kClipRate,
            double(heard.size()) / elapsed.count()};
}

// The clips and the device share one sample layout: a clip laid out for another plays at half
// or twice its length.
TEST(AudioMixer, AOneShotLastsAsLongAsItsClipOverItsPitch) {
    engine::Trace trace;
    std::unique_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Open(trace);
    if (!mixer) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    const double seconds = engine::SynthesiseClip("horn")->Seconds();
    for (const float pitch : {1.0f, 2.0f, 0.5f}) {
        const Heard heard = HearOneShot(*mixer, "horn", pitch);
        // Pitch 2 halves the length and pitch 0.5 doubles it, each within 5 percent. A wrong
        // sample layout would be off by a factor of two and fail.
        EXPECT_NEAR(heard.seconds, seconds / pitch, 0.05 * seconds / pitch) << "pitch " << pitch;
        // A loaded machine may make the device late, never early.
        EXPECT_LT(heard.samplesPerSecond, 1.3 * engine::ClipSamples::kClipRate) << "one sample a frame";
        EXPECT_GT(heard.samplesPerSecond, 0.3 * engine::ClipSamples::kClipRate);
    }
}

}  // namespace
