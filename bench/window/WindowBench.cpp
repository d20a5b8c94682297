// Frames of the game's kind of scene in a 1280 x 720 window, rendered
// offscreen (SDL_VIDEODRIVER=offscreen unless set): 50 meshes on a hill
// track, a camera, the sun, and a race UI of 20 widgets whose timer text
// changes every frame. The reference measured in the same run is an empty
// frame (clear and present only); the figures to watch are the frame rate,
// its split into update and render, and the resident memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "content/audio/ClipSynth.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "engine/window/WindowHost.h"

namespace {

using engine::Vector3;

// Statm counts in pages, not bytes, and its second field is the resident set, so 25600 pages of
// 4096 bytes come out as 100. If the file cannot be read, both numbers stay 0 and so does the
// result. The figure is the use at the moment of the call, not a peak.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// Turns its object a little every frame, like a wheel.
class Spinner : public engine::Component {
  public:
    void Update() override {
        // The step scales with the frame's length, so the object makes one turn per second at any
        // frame rate: a frame of 0.01 s adds 3.6 degrees.
        angle_ += 360 * engine().time().deltaTime;
        transform().SetLocalEulerAngles({angle_, 0, 0});
    }

  private:
    float angle_ = 0;
};

// Writes the race time into its text every frame, as the race timer does.
class Clock : public engine::Component {
  public:
    // Needs a Text on the same object, because the pointer is used unchecked; BuildRace adds this
    // component only to a timer text.
    void Update() override {
        char text[16];
        double t = engine().time().time;
        // Shows the hundredths within the current second: t = 12.345 gives 1234, and the remainder
        // by 100 prints "34". The padding keeps two digits, so 5 prints as "05".
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(t * 100) % 100);
        gameObject().GetComponent<engine::Text>()->text = text;
    }
};

// Fills the scene registered as "Racing". All widgets hang under the one root "RacingCanvas", and
// Window::Show relies on that name to switch the UI apart from the other roots.
void BuildRace(engine::Scene& scene) {
    auto& camera = scene.CreateRoot("RacingMainCamera");
    camera.transform().SetPosition({34, 6.7f, 30});
    camera.transform().SetEulerAngles({5, -90, 0});
    camera.AddComponent<engine::Camera>();
    scene.CreateRoot("Sun").AddComponent<engine::Light>().transform().SetEulerAngles({50, 30, 0});

    std::vector<engine::ProfilePoint> hills;
    // 401 points, one unit apart along z. The two sines add up to heights between -3 and 3, which
    // keeps the hills below the carts' origins at y = 4.
    for (int i = 0; i <= 400; ++i) {
        float z = static_cast<float>(i);
        hills.push_back({z, 2 * std::sin(z * 0.05f) + std::sin(z * 0.17f)});
    }
    auto ground = std::make_shared<engine::Material>(
        engine::Material{.name = "Ground", .color = {0.55f, 0.75f, 0.9f, 1}});
    auto& track = scene.CreateRoot("Track").AddComponent<engine::MeshRenderer>();
    track.mesh = engine::Mesh::ExtrudedProfile(hills, 20, -20);
    track.material = ground;

    // 49 more: seven carts of a body, a cabin, four wheels and a fin.
    auto paint = std::make_shared<engine::Material>(
        engine::Material{.name = "Paint", .color = {0.9f, 0.2f, 0.1f, 1}});
    auto rubber = std::make_shared<engine::Material>(
        engine::Material{.name = "Rubber", .color = {0.1f, 0.1f, 0.1f, 1}});
    auto body = engine::Mesh::Box({1.6f, 0.5f, 3}), cabin = engine::Mesh::Box({1.2f, 0.5f, 1.2f});
    auto wheel = engine::Mesh::Cylinder(0.4f, 0.3f), fin = engine::Mesh::Box({0.1f, 0.6f, 0.5f});
    // Even carts stand at x = 0 and odd ones at x = -8, six units apart along z from 10 to 46.
    for (int c = 0; c < 7; ++c) {
        auto& cart = scene.CreateRoot("Cart");
        cart.transform().SetPosition(
            {c % 2 ? -8.0f : 0.0f, 4, 10.0f + 6.0f * static_cast<float>(c)});
        // Adds one child to the current cart and returns it, so that the caller can attach more to
        // it. Mesh and material come in as shared pointers, so the seven carts share four meshes
        // and two materials instead of each holding their own.
        auto part = [&](const char* name, std::shared_ptr<const engine::Mesh> mesh,
                        std::shared_ptr<engine::Material> material,
                        Vector3 at) -> engine::GameObject& {
            auto& o = cart.AddChild(name);
            o.transform().SetLocalPosition(at);
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.mesh = std::move(mesh);
            r.material = std::move(material);
            return o;
        };
        part("Body", body, paint, {0, 0.5f, 0});
        part("Cabin", cabin, paint, {0, 1, -0.3f});
        part("Fin", fin, paint, {0, 1, -1.3f});
        // The positions are relative to the cart. Each tire gets its own Spinner, so 28 transforms
        // change per update while the bodies stand still.
        for (Vector3 at : {Vector3{-0.9f, 0, 1}, {0.9f, 0, 1}, {-0.9f, 0, -1}, {0.9f, 0, -1}}) {
            part("Tire", wheel, rubber, at).AddComponent<Spinner>();
        }
    }

    auto& canvas = scene.CreateRoot("RacingCanvas");
    canvas.AddComponent<engine::Canvas>();
    // Sets the layout and hands back the same component, so that a caller can go on to set colour
    // or text in one expression. Layout fields the caller does not name keep the defaults of
    // RectLayout.
    auto widget = [&](auto& component, engine::RectLayout layout) -> auto& {
        component.layout = layout;
        return component;
    };
    const char* controls[] = {"StopButton", "GoButton",    "BoostButton",
                              "LeftButton", "RightButton", "JumpButton"};
    // The first three controls are anchored at 0 with x = 120, 340 and 560, the other three at 1
    // with x = -120, -340 and -560, so both groups grow inward from opposite sides.
    for (int i = 0; i < 6; ++i) {
        auto& o = canvas.AddChild(controls[i]);
        float x = i < 3 ? 120.0f + 220 * static_cast<float>(i)
                        : -120.0f - 220 * static_cast<float>(i - 3);
        float anchor = i < 3 ? 0.0f : 1.0f;
        engine::RectLayout at{.anchorMinX = anchor,
                              .anchorMinY = 0,
                              .anchorMaxX = anchor,
                              .anchorMaxY = 0,
                              .x = x,
                              .y = 120,
                              .width = 180,
                              .height = 180};
        widget(o.AddComponent<engine::Image>(), at).color = {1, 1, 1, 0.35f};
        widget(o.AddComponent<engine::Button>(), at);
        auto& label =
            widget(o.AddChild("Text").AddComponent<engine::Text>(), {.width = 180, .height = 180});
        // Cuts the six letters of "Button" off the name, so "StopButton" is labelled "Stop". A new
        // entry in the list must end in that word too.
        label.text = std::string(controls[i]).substr(0, std::string(controls[i]).size() - 6);
        label.fontSize = 34;
    }
    auto& fuel = widget(canvas.AddChild("FuelLevel").AddComponent<engine::Slider>(),
                        {.anchorMinY = 1, .anchorMaxY = 1, .y = -60, .width = 600, .height = 30});
    fuel.SetValue(0.7f);
    const char* timer[] = {"Minutes", "Seconds", "Milliseconds"};
    for (int i = 0; i < 3; ++i) {
        auto& t = widget(canvas.AddChild(timer[i]).AddComponent<engine::Text>(),
                         {.anchorMinX = 1,
                          .anchorMinY = 1,
                          .anchorMaxX = 1,
                          .anchorMaxY = 1,
                          .x = -330.0f + 100 * static_cast<float>(i),
                          .y = -60,
                          .width = 100,
                          .height = 60});
        t.text = "00";
        t.fontSize = 48;
        // Only the last of the three texts runs; minutes and seconds stay "00".
        if (i == 2) t.gameObject().AddComponent<Clock>();
    }
    auto& banner = widget(canvas.AddChild("Countdown").AddComponent<engine::Text>(),
                          {.width = 800, .height = 300});
    banner.text = "GO";
    banner.fontSize = 200;
}

// One window for the whole run: SDL is brought up once, as in the game.
struct Window {
    // Declared before the host so that it is destroyed after it: the host is built on this engine.
    engine::Engine engine;
    std::unique_ptr<engine::WindowHost> host;

    Window() {
        // The last argument 0 keeps a driver the caller has already set. This has to come before
        // the host is built, because SDL reads the variable when its video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Log::SetEchoToStderr(false);
        engine.RegisterScene("Racing", BuildRace);
        engine.RegisterScene("Empty", [](engine::Scene&) {});
        // Show looks up "Racing" and uses the result unchecked, so that scene has to stay loaded
        // after "Empty" is loaded as well.
        engine.LoadSceneNow("Racing");
        engine.LoadSceneNow("Empty");
        engine.SetTargetFrameRate(0);  // unpaced: as fast as it goes
        host = std::make_unique<engine::WindowHost>(
            engine, engine::WindowSettings{.width = 1280, .height = 720, .hasSound = false});
    }
    // What of the race is on: the 3D scene, its UI, both or neither.
    void Show(bool scene, bool ui) {
        // The camera and the sun are roots like the carts, so they go off together with the 3D
        // scene.
        for (const auto& root : engine.GetScene("Racing")->roots()) {
            root->SetActive(root->name() == "RacingCanvas" ? ui : scene);
        }
    }
};

// Built on the first call and kept until the program exits. A run filtered to the clip benchmark
// therefore never opens a window, and the frame benchmarks share one window, so each must set what
// is shown before it measures.
Window& TheWindow() {
    static Window window;
    return window;
}

// The library may call this several times with growing iteration counts. Each call warms up again,
// outside the timed loop.
void RunFrames(benchmark::State& state, bool scene, bool ui) {
    Window& w = TheWindow();
    w.Show(scene, ui);
    w.host->RunFor(30);  // warm: meshes uploaded, texts drawn once
    double update = 0, render = 0;
    for (auto _ : state) {
        w.host->RunFrame();
        update += w.host->lastFrameTimes().update;
        render += w.host->lastFrameTimes().render;
    }
    auto n = static_cast<double>(state.iterations());
    // A rate counter is divided by the elapsed time: 600 frames in 2 s show as 300. UseRealTime on
    // the registrations makes that wall time rather than CPU time.
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["update_ms"] = update / n;
    state.counters["render_ms"] = render / n;
    // Covers the whole process, including what earlier benchmarks in the same run left allocated.
    state.counters["rss_MB"] = ResidentMegabytes();
}

void EmptyFrame(benchmark::State& state) { RunFrames(state, false, false); }
void SceneOnlyFrame(benchmark::State& state) { RunFrames(state, true, false); }
void UiOnlyFrame(benchmark::State& state) { RunFrames(state, false, true); }
void RaceFrame(benchmark::State& state) { RunFrames(state, true, true); }
// UseRealTime also appends "/real_time" to the reported name, and main looks results up by that
// full name.
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SceneOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UiOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the audio output makes in the background at start-up.
void SynthesizeEveryClip(benchmark::State& state) {
    // One iteration makes the whole set of clips, so the reported time is for all of them
    // together.
    for (auto _ : state) {
        for (std::string_view name : content::audio::SynthesizedClipNames()) {
            benchmark::DoNotOptimize(content::audio::SynthesizeClip(name));
        }
    }
}
BENCHMARK(SynthesizeEveryClip)->Unit(benchmark::kMillisecond);

// Prints the usual console table and also remembers each benchmark's time by name, so that main
// can compare two of them afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The value is real time per iteration in the run's own unit, milliseconds for the
        // benchmarks here; the unit cancels out in main's ratio. A repeated name overwrites the
        // earlier value.
        for (const Run& r : runs) seconds_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives 0 for a benchmark that did not run, for example one filtered out on the command line.
    double Seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever is left is unknown and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double empty = reporter.Seconds("EmptyFrame/real_time"),
           race = reporter.Seconds("RaceFrame/real_time");
    // Printed only if both benchmarks ran, which also rules out a division by zero. Times of 4 and
    // 0.5 print 8.00.
    if (empty > 0 && race > 0) std::printf("\nrace frame / empty frame: %.2f\n", race / empty);
    benchmark::Shutdown();
}
