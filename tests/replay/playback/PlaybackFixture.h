#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "cart/CartController.h"
#include "cart/Flame.h"
#include "cart/FlameLight.h"
#include "challenge/Networking.h"
#include "content/CatalogueData.h"
#include "content/challenger/ChallengerTemplates.h"
#include "content/scenes/GameScenes.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Colliders.h"
#include "race/TimerController.h"
#include "replay/Replay.h"
#include "replay/playback/ChallengerTire.h"
#include "replay/playback/ReplayController.h"

// A recorded drive made up for a test: sample i has the root at z = i ×
// `metresPerSample` in the player's lane, the wheels around it, and the
// conditions given.
struct DriveSamples {
    std::vector<engine::Vector3> rootPositions, rootRotations;
    std::vector<Replay::WheelPositionSample> wheelPositions;
    std::vector<Replay::WheelXRotationSample> wheelXRotations;
    std::vector<float> durability;
    std::vector<int> boost, stream;
    std::vector<bool> jump;

    static DriveSamples Straight(int n, float metresPerSample = 0.5f, float height = 0.2f) {
        DriveSamples d;
        for (int i = 0; i < n; ++i) {
            const float z = static_cast<float>(i) * metresPerSample;
            d.rootPositions.push_back({0, height, z});
            d.rootRotations.push_back({static_cast<float>(i % 7), 0, 0});
            // Wheels of radius 0.4 resting on the ground at y = 0.
            const float wheelY = height + 0.15f;
            d.wheelPositions.push_back({engine::Vector3{-0.8f, wheelY, z + 1.05f},
                                        {0.8f, wheelY, z + 1.05f},
                                        {-0.8f, wheelY, z - 1.05f},
                                        {0.8f, wheelY, z - 1.05f}});
            const float turn = static_cast<float>(i * 10 % 360);
            d.wheelXRotations.push_back({turn, turn, turn, turn});
            d.durability.push_back(6000);
            d.boost.push_back(0);
            d.stream.push_back(0);
            d.jump.push_back(false);
        }
        return d;
    }

    Replay ToReplay(bool getsDestroyed = false, float time = 10) const {
        return Replay(rootPositions, rootRotations, wheelPositions, wheelXRotations, durability,
                      boost, stream, time, jump, getsDestroyed,
                      std::make_shared<Controller::Configuration>(0, 0, 0, 0, "", "", ""));
    }
};

// The racing scene's share that recording and playback touch: the game
// manager, the scene loader, the sound service, the player's cart (its
// controller only holds the fields the recorder reads: it never wakes), the
// player's four tires, and the challenger's cart built from its template
// with four tires, over a flat "Track" ground. One frame is one physics step.
class PlaybackFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = engine::Time::fixedDeltaTime;
    static constexpr const char* kChallengerTireTags[4] = {
        "RacingChallengerTireFrontLeft", "RacingChallengerTireFrontRight",
        "RacingChallengerTireBackLeft", "RacingChallengerTireBackRight"};
    static constexpr const char* kPlayerTireTags[4] = {
        "RacingTireFrontLeft", "RacingTireFrontRight", "RacingTireBackLeft", "RacingTireBackRight"};

    PlaybackFixture() {
        engine::Log::SetEchoToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "gravcart-playback-XXXXXX");
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        engine::DataFolder::Override(folder);
        catalogue = content::LoadCatalogue();
        content::challenger::RegisterChallengerTemplates(engine);
        engine.RegisterTemplate(
            content::cart::kImpactParticlesTemplate, [](engine::GameObject& root) {
                root.AddChild("Sparks").AddComponent<engine::ParticleSystem>().playOnAwake = false;
            });
        engine.RegisterTemplate(content::cart::kSlideParticlesTemplate,
                                [](engine::GameObject& root) {
                                    root.SetTag("SlideParticle");
                                    root.AddComponent<engine::ParticleSystem>().playOnAwake = false;
                                });
        engine.RegisterScene("Racing", [this](engine::Scene& scene) { Build(scene); });
        engine.LoadSceneNow("Racing");
        engine.RunFrame(kStep);  // Start calls
        gameManager = engine.Find("GAMEMANAGER")->GetComponent<Controller::GameManager>();
        replay = engine.Find("RacingEventSystem")->GetComponent<Controller::ReplayController>();
        replay->timerController = timer;
    }
    ~PlaybackFixture() override { std::filesystem::remove_all(folder); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
    }
    void LoadChallenge(const Replay& r) {
        Controller::Networking::Instance(engine).SetChallenge(
            std::make_shared<Controller::PlayerChallenge>("7", "ICE1", "Rival", r));
    }
    // Loads the challenge and starts playback, as the countdown does.
    void Play(const Replay& r) {
        LoadChallenge(r);
        replay->StartReplay(Controller::Networking::Instance(engine).CurrentChallenge);
    }
    engine::Vector3 ChallengerRootPosition() const {
        return challengerRoot->transform().position();
    }
    Controller::ChallengerTire& ChallengerTire(int i) const {
        return *challengerTires[i]->GetComponent<Controller::ChallengerTire>();
    }

    engine::Engine engine;
    std::filesystem::path folder;
    Controller::Catalogue catalogue;
    Controller::GameManager* gameManager = nullptr;
    Controller::ReplayController* replay = nullptr;
    Controller::CartController* cart = nullptr;
    Controller::TimerController* timer = nullptr;
    engine::GameObject* playerRoot = nullptr;
    std::array<engine::GameObject*, 4> playerTires{};
    engine::GameObject* challengerRoot = nullptr;
    std::array<engine::GameObject*, 4> challengerTires{};

  private:
    void Build(engine::Scene& scene) {
        scene.CreateRoot("GAMEMANAGER").AddComponent<Controller::GameManager>(catalogue);
        content::BuildSoundSources(scene);
        scene.CreateRoot("SceneLoader").AddComponent<Controller::SceneLoader>(nullptr, false);
        scene.CreateRoot("RacingEventSystem").AddComponent<Controller::ReplayController>();

        // Holders whose components never wake: only their fields are read.
        engine::GameObject& timerHolder = scene.CreateRoot("TimerHolder");
        timerHolder.SetActive(false);
        timer = &timerHolder.AddComponent<Controller::TimerController>();
        engine::GameObject& playerHolder = scene.CreateRoot("racing_cart_root");
        playerRoot = &playerHolder.AddChild("cart_root");
        playerRoot->SetActive(false);
        cart = &playerRoot->AddComponent<Controller::CartController>();
        for (int i = 0; i < 4; ++i) {
            playerTires[i] = &playerHolder.AddChild(std::string("Tire") + std::to_string(i));
            playerTires[i]->SetTag(kPlayerTireTags[i]);
        }

        engine::GameObject& challengerHolder = scene.CreateRoot("racing_challenger_cart_root");
        challengerHolder.transform().SetPosition({-8, 0, 0});
        challengerRoot = &engine.Instantiate(content::challenger::kCartTemplate, &challengerHolder);
        engine::GameObject& tireMeshes = challengerRoot->RequireChild("TireMeshTransform");
        for (int i = 0; i < 4; ++i) {
            challengerTires[i] =
                &tireMeshes.AddChild(std::string("ChallengerTire") + std::to_string(i));
            challengerTires[i]->SetTag(kChallengerTireTags[i]);
            content::challenger::AddChallengerTireContact(*challengerTires[i], 0.4f);
        }
        engine::GameObject& afterburner = challengerRoot->AddChild("Afterburner");
        afterburner.SetTag("RacingChallengerAfterburner");
        for (const char* name : {"Flame1", "Flame2"}) {
            engine::GameObject& flame = afterburner.AddChild(name);
            flame.AddComponent<Controller::Flame>().ActiveScale = {1, 1, 2};
            flame.AddComponent<FlameLight>();
        }

        // Flat ground under both lanes, from z = -20 to 480, its top at y = 0.
        engine::GameObject& ground = scene.CreateRoot("Ground");
        ground.SetTag("Track");
        ground.transform().SetPosition({-4, -1, 230});
        ground.AddComponent<engine::BoxCollider>(engine::Vector3{16, 2, 500});
    }
};
