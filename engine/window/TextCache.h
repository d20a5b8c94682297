#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/Widgets.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text drawn once by SDL2_ttf into a texture and kept while it is shown.
// Textures are white; the UI tints them with the text's colour, so a
// colour change or fade needs no new texture.
class TextCache {
  public:
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;  // pixels
    };

    // Opens DejaVu Sans; without it (fonts-dejavu-core missing) texts are
    // blank and a warning is logged once.
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text at `pixelSize`, wrapped at `wrapWidth` pixels (0: one line);
    // nullptr for empty text or no font. Valid until the next EndFrame.
    const Texture* Get(std::string_view text, int pixelSize, int wrapWidth, Text::Align align);
    // Width in pixels of one line of text, for carets.
    int LineWidth(std::string_view text, int pixelSize);
    // Frees textures not used for a while.
    void EndFrame();

    size_t textureCount() const { return entries_.size(); }

    static std::filesystem::path FontPath();

  private:
    struct Entry {
        Texture texture;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize);

    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;  // reused to look entries up without allocating
    uint64_t frame_ = 0;
    bool hasFont_ = false;
};

}  // namespace engine
