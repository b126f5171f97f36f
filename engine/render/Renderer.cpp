/*
 * Owns an SDL window with its OpenGL context and runs the passes that draw a world into it. Create
 * builds the parts in order of dependence and hands back a Renderer only when the required steps
 * worked. Render then draws meshes, sprites and UI in that order, and Present swaps the buffers.
 * The pixel size cached in Impl is used by both Render and ReadPixels and is refreshed only by
 * UpdateSize, so call that after the window changes and before the next Render. SavePng joins
 * ReadPixels to WritePng, which itself needs no GL context.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderPasses.h"
#include "engine/ui/Selectable.h"

#include <stb/stb_image_write.h>

namespace engine::render {

namespace {

// The system font that covers Latin, Cyrillic and Chinese.
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The first non-empty choice wins: the option, then the environment variable, then the default. An
// empty variable counts as unset. Whether the file exists isn't checked here.
std::string FontPath(const RendererOptions& options) {
    if (!options.fontPath.empty()) return options.fontPath;
    if (const char* env = std::getenv("NIVALOR_FONT"); env && *env) return env;
    return kDefaultFont;
}

}  // namespace

struct Renderer::Impl {
    RendererOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    // Drawable size in pixels, not window units; zero until the first UpdateSize.
    int width = 0, height = 0;
    std::string glVersion;
    gl::Api gl;
    std::unique_ptr<detail::TextureCache> textures;
    std::unique_ptr<detail::TextCache> text;
    std::unique_ptr<detail::MeshPass> meshes;
    std::unique_ptr<detail::UiPass> ui;
    std::unique_ptr<detail::SpritePass> sprites;
    Ref<ui::Selectable> pressed;
    FrameStats stats;

    ~Impl() {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            ui.reset();
            meshes.reset();
            text.reset();
            textures.reset();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        // The video subsystem and the GL library stay loaded for the rest of the
        // process: unloading the driver leaves its own allocations behind unreachable,
        // and the next renderer would load it all again.
    }
};

// Private, so a Renderer comes only from Create and impl_ is fully set up by then.
Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string* error) {
    // Returning through this drops the local `impl`, whose destructor releases the window and
    // context made so far. It checks them for null because a failure can come before either
    // exists.
    auto fail = [&](std::string why) -> std::unique_ptr<Renderer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // The offscreen driver needs no display server: Mesa draws into memory.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    // SDL reads the driver hint when the video subsystem starts. Once that is running, a later
    // Create keeps the driver already chosen, whatever its own `offscreen` says.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
        // Held for the process, so destroying the last window does not unload the GL
        // library (see ~Impl).
        if (SDL_GL_LoadLibrary(nullptr) != 0) return fail(std::string("no OpenGL library: ") + SDL_GetError());
    }

    // These have to be set before SDL_CreateWindow: the window's pixel format is picked from them,
    // and the context takes its version and profile from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high-DPI allowed, the drawable can be larger than the window: at a scale of 2, a 1280
    // by 720 window has 2560 by 1440 pixels. That is why the size is read back by UpdateSize and
    // not taken from the options.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable && !options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    const char* missing = nullptr;
    // Creating the context also made it current, which the function lookup needs.
    if (!gl::Load(impl->gl, &missing)) return fail(std::string("the OpenGL context lacks ") + missing);
    impl->vsync = !options.offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (options.offscreen) (void)SDL_GL_SetSwapInterval(0);
    // GetString may return null, and either half is then left out; with both, the text is the
    // version followed by the renderer in brackets.
    if (const auto* v = impl->gl.GetString(GL_VERSION)) impl->glVersion = reinterpret_cast<const char*>(v);
    if (const auto* r = impl->gl.GetString(GL_RENDERER))
        impl->glVersion += std::string(" (") + reinterpret_cast<const char*>(r) + ")";

    // From here on GL calls are made, so the context must be current and the function table
    // loaded. The text cache is built from the texture cache and has to come second.
    impl->textures = std::make_unique<detail::TextureCache>(impl->gl, options.assetsDir);
    impl->textures->Init();
    // The result of its Init is dropped on purpose: a font that can't be loaded doesn't make
    // Create fail.
    impl->text = std::make_unique<detail::TextCache>(impl->gl, *impl->textures);
    (void)impl->text->Init(FontPath(options));
    impl->meshes = std::make_unique<detail::MeshPass>(impl->gl);
    impl->ui = std::make_unique<detail::UiPass>(impl->gl);
    impl->sprites = std::make_unique<detail::SpritePass>(impl->gl);
    std::string why;
    // Stops at the first pass that fails, so `why` holds that pass's log.
    if (!impl->meshes->Init(&why) || !impl->sprites->Init(&why) || !impl->ui->Init(&why))
        return fail("the renderer's shaders failed: " + why);
    // The constructor is private, so std::make_unique can't be used.
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    r->UpdateSize();
    return r;
}

// Leaves the finished frame in the back buffer. The order of the passes matters: sprites use the
// mesh pass's view-projection matrix and are tested against the depth buffer, and the UI goes on
// top of both.
void Renderer::Render(World& world) {
    Impl& m = *impl_;
    SDL_GL_MakeCurrent(m.window, m.context);
    Screen& screen = world.Service<Screen>();
    // Done before the passes, so that whatever reads Screen while drawing sees this frame's size.
    // Screen is written only when its size differs.
    if (screen.width != m.width || screen.height != m.height) {
        screen.width = m.width;
        screen.height = m.height;
        screen.safeArea = {0, 0, static_cast<float>(m.width), static_cast<float>(m.height)};
    }
    // Reset before the passes, because they add to these counts and the `camera` flag is read just
    // below.
    m.stats = {};
    m.gl.Viewport(0, 0, m.width, m.height);
    m.meshes->Draw(world, m.width, m.height, *m.textures, m.stats);
    // Without a camera the sprites are skipped, but the UI is still drawn.
    if (m.stats.camera) m.sprites->Draw(world, m.meshes->viewProj(), *m.textures, m.stats);
    m.ui->Draw(world, m.width, m.height, *m.textures, *m.text, m.pressed.get(), m.stats);
    m.text->Sweep(world.time().frameCount, 120);
}

void Renderer::Present() {
    if (!impl_->options.offscreen) SDL_GL_SwapWindow(impl_->window);
}

int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }

// Falls back to the window's own size when the drawable size comes back as zero or less.
void Renderer::UpdateSize() {
    SDL_GL_GetDrawableSize(impl_->window, &impl_->width, &impl_->height);
    if (impl_->width <= 0 || impl_->height <= 0) SDL_GetWindowSize(impl_->window, &impl_->width, &impl_->height);
}

// The size is read back, not copied from the arguments, because the window system may not grant
// what was asked.
void Renderer::Resize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    UpdateSize();
}

// Reads the back buffer, whose contents are undefined after a swap, so with a window call it after
// Render and before Present. Rows are copied in reverse: with a height of 3, output row 0 comes
// from GL row 2. A 1280 by 720 frame fills 3,686,400 bytes.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    const Impl& m = *impl_;
    if (m.width <= 0 || m.height <= 0) return false;
    SDL_GL_MakeCurrent(m.window, m.context);
    const size_t row = static_cast<size_t>(m.width) * 4;
    rgba.resize(row * static_cast<size_t>(m.height));
    std::vector<uint8_t> flipped(rgba.size());
    m.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m.gl.ReadPixels(0, 0, m.width, m.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL's rows run bottom-up; pictures run top-down.
    for (int y = 0; y < m.height; ++y)
        std::copy_n(flipped.data() + static_cast<size_t>(m.height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    // Blending changes the stored alpha as well: a source alpha of 0.5 over 1.0 leaves 0.25 + 0.5
    // = 0.75, and the saved picture would be see-through there.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the frame is opaque
    // GL keeps an error until it is asked for, so one left over from earlier drawing also makes
    // this return false.
    return m.gl.GetError() == GL_NO_ERROR;
}

bool Renderer::SavePng(const std::string& path, std::string* error) const {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(rgba)) {
        if (error) *error = "cannot read the frame back";
        return false;
    }
    return WritePng(path, impl_->width, impl_->height, rgba, error);
}

// Stays in force for each later Render until replaced; pass a null Ref to clear it.
void Renderer::SetPressed(Ref<ui::Selectable> pressed) { impl_->pressed = std::move(pressed); }
bool Renderer::vsync() const { return impl_->vsync; }
SDL_Window* Renderer::window() const { return impl_->window; }
const FrameStats& Renderer::stats() const { return impl_->stats; }
const std::string& Renderer::glVersion() const { return impl_->glVersion; }

// A buffer larger than the picture is accepted and the rest ignored; a smaller one is refused,
// since the encoder would read past its end. The cast on `width` makes the whole product size_t,
// so it can't overflow int.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. The error code isn't looked at: if the folder
    // can't be made, the write below fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine::render
