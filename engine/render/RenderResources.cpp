// GL programs and the sprite and texture cache of the renderer.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/RenderPasses.h"

namespace engine::render::detail {

namespace {

// Compiles one stage and returns its shader name, which the caller must delete. On failure it
// deletes the shader, copies the driver's log into `error` (which may be null) and returns 0, so
// BuildProgram can treat 0 as "nothing to free".
GLuint CompileStage(const gl::Api& gl, GLenum stage, const char* source, std::string* error) {
    GLuint s = gl.CreateShader(stage);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the text is terminated even if the driver writes nothing; a longer log
        // is cut at 1023 characters.
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

VertexStream::~VertexStream() {
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
}

// Each entry of `sizes` is the float count of one attribute, and its position is the attribute's
// location, so the order must match the shader's layout lines. SpritePass passes {3, 2, 4, 1}: 10
// floats, a stride of 40 bytes, and attributes at byte offsets 0, 12, 20 and 36. `vertices` is the
// starting capacity in vertices, not floats.
void VertexStream::Init(std::initializer_list<int> sizes, size_t vertices) {
    floats_ = 0;
    for (int n : sizes) floats_ += n;
    gl_.GenVertexArrays(1, &vao_);
    gl_.BindVertexArray(vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    capacity_ = vertices;
    const auto stride = static_cast<GLsizei>(static_cast<size_t>(floats_) * sizeof(float));
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * static_cast<size_t>(stride)), nullptr,
                   GL_DYNAMIC_DRAW);
    size_t offset = 0;
    GLuint a = 0;
    for (int n : sizes) {
        gl_.EnableVertexAttribArray(a);
        // The vertex array records the buffer bound at this moment, so vbo_ has to be bound before
        // this loop.
        gl_.VertexAttribPointer(a, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(n);
        ++a;
    }
    gl_.BindVertexArray(0);
}

// Draws one batch of triangles with one texture, then empties `vertices` so the caller can fill it
// for the next batch. The vertex array isn't bound here: the caller must do that first, as
// SpritePass::Draw does with Bind. An empty batch costs no GL call.
void VertexStream::Draw(std::vector<float>& vertices, GLuint texture) {
    if (vertices.empty() || floats_ == 0) return;
    const size_t count = vertices.size() / static_cast<size_t>(floats_);
    const size_t stride = static_cast<size_t>(floats_) * sizeof(float);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (count > capacity_) {
        // At least doubles, so a slowly growing scene doesn't reallocate every frame: from 1536, a
        // batch of 2000 vertices gives 3072, and one of 5000 gives 5000.
        capacity_ = std::max(count, capacity_ * 2);
        // New storage under the same buffer name, so the attribute pointers set in Init stay
        // valid.
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * stride), nullptr, GL_DYNAMIC_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data());
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    vertices.clear();
}

// Returns a linked program that the caller must delete, or 0 with the compile or link log in
// `error`. Each failure path frees what was made before it.
GLuint BuildProgram(const gl::Api& gl, const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = CompileStage(gl, GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = CompileStage(gl, GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it together with the program,
    // so nobody has to keep the two stage names.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = log;
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

TextureCache::TextureCache(const gl::Api& gl, std::string assetsDir) : gl_(gl), assetsDir_(std::move(assetsDir)) {}

// Many paths can share white_, since Get stores it for images that failed. The loop skips it and
// it is deleted once afterwards.
TextureCache::~TextureCache() {
    for (auto& [path, tex] : textures_)
        if (tex != white_) gl_.DeleteTextures(1, &tex);
    if (white_) gl_.DeleteTextures(1, &white_);
}

// Has to run before Get, which returns white_ as its fallback. White samples as 1.0 in each
// channel, so multiplying by it leaves a vertex colour unchanged.
void TextureCache::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white, false);
}

// Leaves the new texture bound to GL_TEXTURE_2D, so callers must bind their own again before
// drawing.
GLuint TextureCache::Upload(int width, int height, const uint8_t* rgba, bool smooth) {
    GLuint tex = 0;
    gl_.GenTextures(1, &tex);
    gl_.BindTexture(GL_TEXTURE_2D, tex);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete, so this must be set.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Loads an image on first use and answers from the map afterwards. Failures are stored too, as
// white_, so a bad path warns once and isn't read from disk each frame; a file that appears later
// under that path isn't picked up by this cache.
GLuint TextureCache::Get(const AssetRef& asset) {
    if (asset.empty()) return white_;
    if (auto it = textures_.find(asset.path); it != textures_.end()) return it->second;
    // Asset paths are relative to the assets folder and never climb out of it.
    const std::filesystem::path rel(asset.path);
    // A ".." part anywhere refuses the path, even in "a/../b.png", which would end up inside the
    // folder.
    bool safe = !rel.is_absolute();
    for (const auto& part : rel)
        if (part == "..") safe = false;
    GLuint tex = white_;
    if (!safe) {
        Log::Warning("renderer: refusing the image path " + asset.path + " (outside the assets folder)");
    } else {
        const std::string file = (std::filesystem::path(assetsDir_) / rel).string();
        int w = 0, h = 0, n = 0;
        // The last argument makes stb expand every image to four channels, as Upload expects; `n`
        // receives the file's own channel count and isn't used.
        stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!pixels) {
            Log::Warning("renderer: cannot read the image " + file + " (" +
                         (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + "); drawing flat colour");
        } else {
            tex = Upload(w, h, pixels, true);
            stbi_image_free(pixels);
        }
    }
    textures_.emplace(asset.path, tex);
    return tex;
}

}  // namespace engine::render::detail
