/*
 * Renders texts to OpenGL textures and keeps them for as long as they go on being drawn. Get looks
 * a text up by its content, size, wrap width and alignment, and on a miss renders it with a font
 * opened once per size. Each hit stamps the entry with the current frame, and EndFrame, which has
 * to be called once a frame, drops entries whose stamp has grown old. Without SDL_ttf or the font
 * file, Get returns null and LineWidth 0.
 */
#include "engine/window/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"

namespace engine {

namespace {
// A text not drawn for this many frames gives its texture back.
constexpr uint64_t kKeepFrames = 300;

int WrapAlign(Text::Align align) {
    switch (align) {
        case Text::Align::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case Text::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case Text::Align::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
}  // namespace

std::filesystem::path TextCache::FontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TextCache::TextCache() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Warning(std::string("text cannot be drawn: ") + TTF_GetError());
        return;
    }
    hasFont_ = std::filesystem::exists(FontPath());
    if (!hasFont_) Log::Warning("text cannot be drawn: no font at " + FontPath().string());
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture.id);
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (!hasFont_) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(FontPath().c_str(), pixelSize);
    if (!font) Log::Warning(std::string("font does not open: ") + TTF_GetError());
    // A failed open is stored as well, so the warning appears once per size and not at each
    // lookup.
    fonts_[pixelSize] = font;
    return font;
}

const TextCache::Texture* TextCache::Get(std::string_view text, int pixelSize, int wrapWidth,
                                         Text::Align align) {
    if (text.empty()) return nullptr;
    pixelSize = std::max(pixelSize, 4);
    // Built in place: looking up a text shown every frame allocates nothing.
    char suffix[48];
    // A control character separates the text from its numbers, as in 24:300 for size and wrap
    // width, followed by the alignment. Three ints of at most 11 characters and their separators
    // fit the 48 bytes.
    int n = std::snprintf(suffix, sizeof suffix, "\x1f%d:%d:%d", pixelSize, wrapWidth,
                          static_cast<int>(align));
    key_.assign(text);
    key_.append(suffix, static_cast<size_t>(n));
    if (auto it = entries_.find(key_); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    // The alignment is a setting of the font, which texts of one size share, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    // A string_view need not end in a null character, which SDL_ttf expects.
    std::string owned(text);
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended_Wrapped(font, owned.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!drawn) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;

    Entry entry;
    entry.lastUsed = frame_;
    entry.texture.width = rgba->w;
    entry.texture.height = rgba->h;
    glGenTextures(1, &entry.texture.id);
    glBindTexture(GL_TEXTURE_2D, entry.texture.id);
    // Surface rows may be padded; OpenGL wants the row length in pixels, so the pitch is divided
    // by the 4 bytes of each. It is a global setting and is reset below, or later uploads would
    // read skewed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    // The pointer leads into the cache and lasts no longer than its entry, which EndFrame may
    // drop.
    return &entries_.emplace(key_, entry).first->second.texture;
}

int TextCache::LineWidth(std::string_view text, int pixelSize) {
    // Uses the same minimum size as Get, so that the measured width fits the drawn text.
    TTF_Font* font = Font(std::max(pixelSize, 4));
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
    return w;
}

void TextCache::EndFrame() {
    ++frame_;
    // Sweeps every 60th frame, so a text can outlast its 300 frames a little: last drawn in frame
    // 10, it survives the sweep at 300 and goes at 360.
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_, [&](auto& item) {
        if (frame_ - item.second.lastUsed < kKeepFrames) return false;
        glDeleteTextures(1, &item.second.texture.id);
        return true;
    });
}

}  // namespace engine
