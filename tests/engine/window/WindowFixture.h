/*
 * Gives window tests an engine that runs in a 320 by 180 host, without sound and without a frame
 * rate limit. A test fills the base fixture's scene through MakeCamera and MakeBox, then reads a
 * colour back with PixelAt and compares it with Bytes through Near. PixelAt takes a new capture at
 * every call, so two calls may see two different states of the scene.
 */
#pragma once

#include <array>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/window/WindowHost.h"
#include "tests/engine/window/Headless.h"
#include "tests/support/EngineFixture.h"

// The engine fixture in a small window, silent.
class WindowFixture : public EngineFixture {
  protected:
    static constexpr int kWidth = 320, kHeight = 180;

    // The host is built in the body rather than in an initializer, so that the choice of devices
    // and the frame rate are settled before it exists.
    WindowFixture() {
        UseHeadlessDevicesUnlessTold();
        // As fast as it goes: tests do not wait for the frame rate.
        engine.SetTargetFrameRate(0);
        host = std::make_unique<engine::WindowHost>(
            engine, engine::WindowSettings{.width = kWidth, .height = kHeight, .hasSound = false});
    }

    engine::Camera& MakeCamera(engine::Vector3 position, engine::Color sky, float depth = 0) {
        auto& camera = scene->CreateRoot("Camera").AddComponent<engine::Camera>();
        camera.transform().SetPosition(position);
        camera.backgroundColor = sky;
        camera.depth = depth;
        return camera;
    }
    // The material is taken by value and moved on, so a caller who wants to reach it later keeps a
    // pointer of its own.
    engine::MeshRenderer& MakeBox(engine::Vector3 position,
                                  std::shared_ptr<engine::Material> material,
                                  engine::Vector3 size = {2, 2, 2}) {
        auto& o = scene->CreateRoot("Box");
        o.transform().SetPosition(position);
        auto& renderer = o.AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::Mesh::Box(size);
        renderer.material = std::move(material);
        return renderer;
    }
    static std::shared_ptr<engine::Material> Paint(engine::Color color) {
        return std::make_shared<engine::Material>(
            engine::Material{.name = "Paint", .color = color});
    }

    // RGB of a pixel of a fresh capture, x and y as fractions of the frame.
    std::array<int, 3> PixelAt(float fx, float fy) {
        engine::FrameImage image = host->Capture();
        // In a frame 320 wide, 0.5 gives column 160, while 1 gives 320, one past the end, and is
        // brought back to 319. Fractions must not be negative.
        int x = std::min(image.width - 1, static_cast<int>(fx * static_cast<float>(image.width)));
        int y = std::min(image.height - 1, static_cast<int>(fy * static_cast<float>(image.height)));
        // Rows follow each other without gaps at four bytes a pixel: column 160 of row 90 starts
        // at (90 * 320 + 160) * 4 = 115840.
        const uint8_t* p =
            &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Adding a half before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128. Alpha
    // is left out, as in PixelAt.
    static std::array<int, 3> Bytes(engine::Color c) {
        return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f)};
    }
    // Each channel is held to the tolerance by itself, the limit included: 51 against 53 passes,
    // 51 against 54 does not.
    static bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 2) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        }
        return true;
    }

    // As a member of the derived class it is destroyed before the members of the base fixture.
    std::unique_ptr<engine::WindowHost> host;
};
