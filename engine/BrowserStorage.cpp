#include "engine/BrowserStorage.h"

#include <emscripten/emscripten.h>

// clang-format off
// Module.lastingFolder: {state: 0 loading, 1 ready, 2 unavailable; copying;
// copyAgain}. Headless Chromium's virtual time (--virtual-time-budget) waits
// for the network but not for IndexedDB: while the folder fills or is being
// copied, a request for the page's own address stays in flight, so that
// the page's clock holds still until IndexedDB has answered.
EM_JS(void, MountAndFill, (const char* folder), {
    var path = UTF8ToString(folder);
    var storage = Module.lastingFolder = {state: 0, copying: false, copyAgain: false, holding: false};
    storage.isBusy = function() { return storage.state == 0 || storage.copying; };
    var release = function() {
        storage.holding = false;
        storage.holdClock();
    };
    storage.holdClock = function() {
        if (storage.holding || !storage.isBusy()) return;
        storage.holding = true;
        fetch(location.href, {cache: "no-store"}).then(release, release);
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn("no lasting storage for " + path + ": " + e);
        storage.state = 2;
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) console.warn("lasting storage could not be read: " + error);
        storage.state = error ? 2 : 1;
    });
    storage.holdClock();
});

EM_JS(int, FillState, (), { return Module.lastingFolder ? Module.lastingFolder.state : 2; });

EM_JS(void, CopyToStorage, (), {
    var storage = Module.lastingFolder;
    if (!storage || storage.state != 1) return;
    if (storage.copying) {
        storage.copyAgain = true;
        return;
    }
    var copy = function() {
        storage.copying = true;
        storage.copyAgain = false;
        FS.syncfs(false, function(error) {
            if (error) console.warn("lasting storage could not be written: " + error);
            storage.copying = false;
            if (storage.copyAgain) copy();
        });
    };
    copy();
    storage.holdClock();
});
// clang-format on

namespace engine::browser {

void MountLastingFolder(const std::filesystem::path& folder) { MountAndFill(folder.c_str()); }

StorageState LastingFolderState() {
    switch (FillState()) {
        case 0:
            return StorageState::Loading;
        case 1:
            return StorageState::Ready;
        default:
            return StorageState::Unavailable;
    }
}

void KeepLastingFolder() { CopyToStorage(); }

}  // namespace engine::browser
