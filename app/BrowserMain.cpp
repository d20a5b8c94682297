// gravcart in a web page (the browser build of the window game). The page's
// address may say, in its query:
//   server=URL     the challenge server; by default the page's own origin,
//                  as gravcart-server serves the page
//   loop=timeout   frames on setTimeout instead of the display's refresh:
//                  headless Chromium's virtual time moves only these
//   script=URL     driver commands to play (BrowserScript), e.g. a test's
// The profile and settings.ini live in an IndexedDB folder that the page
// fills before the game starts; until then the page runs empty frames.
#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/BrowserScript.h"
#include "app/GameHost.h"
#include "app/driver/Driver.h"
#include "content/audio/ClipSynth.h"
#include "content/pictures/Pictures.h"
#include "engine/BrowserStorage.h"
#include "engine/window/BrowserPage.h"
#include "engine/window/WindowHost.h"

namespace {

// The data folder in the page's file system, kept in IndexedDB.
constexpr const char* kDataFolder = "/gravcart";

// Everything the page runs, made once the data folder is filled.
struct Page {
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<engine::WindowHost> window;
    std::unique_ptr<app::Driver> driver;
    std::unique_ptr<app::BrowserScript> script;
    bool hasFailed = false;
};

Page& ThePage() {
    static Page page;
    return page;
}

void StartGame(Page& page) {
    if (engine::browser::LastingFolderState() == engine::browser::StorageState::Unavailable) {
        std::cerr << "gravcart: the browser keeps no files; the profile lasts until the page "
                     "closes\n";
    }
    app::GameHostSettings hostSettings{.dataFolder = kDataFolder, .localAdverts = true};
    hostSettings.serverUrl = engine::browser::PageQueryValue("server");
    if (hostSettings.serverUrl.empty()) hostSettings.serverUrl = engine::browser::PageOrigin();
    // The canvas fills the page's view; the browser keeps the beat.
    engine::WindowSettings windowSettings{.title = std::string(app::kGameName),
                                          .width = std::max(engine::browser::PageWidth(), 1),
                                          .height = std::max(engine::browser::PageHeight(), 1),
                                          .clips = content::audio::SynthesizeClip,
                                          .pictures = content::pictures::DrawPicture,
                                          .isPaced = false};
    page.host = std::make_unique<app::GameHost>(hostSettings);
    page.window = std::make_unique<engine::WindowHost>(page.host->engine(), windowSettings);
    page.host->Start();
    if (std::string url = engine::browser::PageQueryValue("script"); !url.empty()) {
        page.driver = std::make_unique<app::Driver>(*page.host);
        app::AddAllCommands(*page.driver);
        page.script = std::make_unique<app::BrowserScript>(*page.driver, url);
    }
}

// The canvas is as large as the page's view, which the player may resize.
void FollowPageSize(Page& page) {
    const int width = std::max(engine::browser::PageWidth(), 1);
    const int height = std::max(engine::browser::PageHeight(), 1);
    if (width != page.window->width() || height != page.window->height()) {
        page.window->SetSize(width, height);
    }
}

void Frame() {
    Page& page = ThePage();
    if (page.hasFailed) return;
    try {
        if (!page.host) {
            if (engine::browser::LastingFolderState() == engine::browser::StorageState::Loading) {
                return;
            }
            StartGame(page);
        }
        FollowPageSize(page);
        if (page.script) page.script->RunDue();
        page.window->RunFrame();
    } catch (const std::exception& e) {
        std::cerr << "gravcart: " << e.what() << '\n';
        page.hasFailed = true;
    }
}

}  // namespace

int main() {
    // Before anything can read the profile.
    engine::browser::MountLastingFolder(kDataFolder);
    const bool onTimeout = engine::browser::PageQueryValue("loop") == "timeout";
    engine::browser::StartFrameLoop(Frame, onTimeout ? engine::browser::FrameBeat::Timeout
                                                     : engine::browser::FrameBeat::Display);
    return 0;
}
