#pragma once
// The SDL2 + OpenGL 3.3 front end: draws the world's 3-D objects and sprites from the
// active camera, then the UI canvases on top, into a window or an offscreen surface, and
// reads the picture back for screenshots.
//
// Drawing never changes the world: Render reads the scene, the UI tree, the render
// settings and the Screen, and writes pixels. After the first frame of a scene it
// allocates nothing (its lists and GL buffers keep their capacity; label pictures are
// made again only when their text or size changes).
//
// Failures are values: Create returns null with one line saying why (no display, no
// OpenGL 3.3 core context); a missing font draws placeholder boxes for text; a missing
// sprite or texture draws flat colour. Each is logged once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

struct SDL_Window;

namespace engine {
class World;
namespace ui {
class Selectable;
}
}  // namespace engine

namespace engine::render {

struct RendererOptions {
    int width = 1280, height = 720;  // pixels
    bool offscreen = false;           // no visible window (SDL's offscreen video driver)
    bool vsync = true;                // ask for vsync; WindowLoop paces itself when it is refused
    bool resizable = true;
    std::string title = "Nivalor";
    std::string assetsDir;            // sprites and textures are read from here
    std::string fontPath;             // empty: $NIVALOR_FONT, else the system's CJK-capable font
};

// What the last Render drew.
struct FrameStats {
    int meshes = 0;        // objects drawn
    int meshBatches = 0;   // 3-D draw calls (one per shape and texture)
    int uiQuads = 0;
    int uiBatches = 0;
    int sprites = 0;       // sprite renderers drawn
    bool camera = false;   // a camera was found
};

class Renderer {
public:
    // Opens the window (or offscreen surface) and its GL context. Null with `error`
    // set when it cannot.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame of `world` into the back buffer, at the drawable size. Sets the
    // world's Screen to that size first.
    void Render(World& world);
    // Shows the back buffer (window); a no-op offscreen.
    void Present();

    // Drawable size in pixels. UpdateSize re-reads it after the window changed;
    // Resize sets the window's size (offscreen pictures of another size).
    int width() const;
    int height() const;
    void UpdateSize();
    void Resize(int width, int height);

    // The last drawn frame as RGBA rows, top row first.
    [[nodiscard]] bool ReadPixels(std::vector<uint8_t>& rgba) const;
    // The last drawn frame as a PNG file. False, with the reason, when it cannot be written.
    [[nodiscard]] bool SavePng(const std::string& path, std::string* error) const;

    // The widget a held pointer presses (drawn darker while held), or null.
    void SetPressed(Ref<ui::Selectable> pressed);

    bool vsync() const;
    SDL_Window* window() const;
    const FrameStats& stats() const;
    const std::string& glVersion() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (top row first) as a PNG. False with the reason when it cannot.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                            std::string* error);

}  // namespace engine::render
