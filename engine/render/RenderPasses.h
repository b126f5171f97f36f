#pragma once
// Inside the renderer: GL programs, the texture and label caches, the 3-D pass and the
// UI pass. Only the renderer's own sources include this file.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderMath.h"
#include "engine/ui/Layout.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Camera;
class Light;
namespace ui {
class Selectable;
class Label;
}  // namespace ui
}  // namespace engine

namespace engine::render {

struct FrameStats;

namespace detail {

// Calls `visit` for every active object not being destroyed, in lookup order (the
// process scene, then the loaded scene, depth first), without copying any list. The
// visitor must not create, destroy or re-parent objects.
template <class F>
void VisitActive(GameObject& object, F& visit) {
    if (object.destroyRequested() || !object.activeInHierarchy()) return;
    visit(object);
    for (Transform* child : object.transform().children()) VisitActive(child->gameObject(), visit);
}
template <class F>
void VisitActive(World& world, F&& visit) {
    for (Scene* scene : {&world.processScene(), world.loadedScene()})
        if (scene)
            for (GameObject* root : scene->roots()) VisitActive(*root, visit);
}

// The scale of `t` in the world, as the product of its own and its parents' local scales.
inline Vec3 LossyScale(const Transform& t) {
    Vec3 s = t.localScale;
    for (const Transform* p = t.parent(); p; p = p->parent()) s = s * p->localScale;
    return s;
}

// Compiles and links a program; 0 with the compiler's words in `error` on failure.
GLuint BuildProgram(const gl::Api& gl, const char* vertex, const char* fragment, std::string* error);

// Triangles of float attributes in one dynamic vertex buffer that grows as needed
// (it never shrinks), drawn with one texture per call.
class VertexStream {
public:
    explicit VertexStream(const gl::Api& gl) : gl_(gl) {}
    ~VertexStream();
    // `sizes`: the float count of attributes 0, 1, ... of each vertex.
    void Init(std::initializer_list<int> sizes, size_t vertices);
    int floatsPerVertex() const { return floats_; }
    // Binds the vertex array (for Draw calls in a row); Unbind after them.
    void Bind() const { gl_.BindVertexArray(vao_); }
    void Unbind() const { gl_.BindVertexArray(0); }
    // Uploads `vertices` and draws them as triangles with `texture`; then clears them.
    void Draw(std::vector<float>& vertices, GLuint texture);

private:
    const gl::Api& gl_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;  // vertices
    int floats_ = 0;
};

// Sprites and mesh textures: PNG files under the assets folder, loaded on first use.
class TextureCache {
public:
    TextureCache(const gl::Api& gl, std::string assetsDir);
    ~TextureCache();
    void Init();
    // The texture of `asset`, or the 1 × 1 white texture when it is empty, missing or
    // unreadable (logged once per path).
    GLuint Get(const AssetRef& asset);
    GLuint white() const { return white_; }
    GLuint Upload(int width, int height, const uint8_t* rgba, bool smooth);

private:
    const gl::Api& gl_;
    std::string assetsDir_;
    GLuint white_ = 0;
    std::map<std::string, GLuint, std::less<>> textures_;
};

// Pictures of label texts, one per label, made again when the text or its pixel size
// changes. Entries of labels not drawn for a while are dropped.
class TextCache {
public:
    struct Picture {
        GLuint texture = 0;
        int width = 0, height = 0;  // pixels
    };
    TextCache(const gl::Api& gl, TextureCache& textures);
    ~TextCache();
    // Opens the font; false (logged) when it cannot, and labels then draw placeholders.
    bool Init(const std::string& fontPath);
    bool hasFont() const { return !path_.empty(); }
    // The picture of `text` at `fontSize` canvas units of `scale` pixels each, wrapped
    // to `wrapWidth` pixels (0: no wrap); null when there is nothing to draw.
    const Picture* Get(uint64_t labelId, const std::string& text, float fontSize, float scale, int wrapWidth,
                       int64_t frame);
    // Drops pictures not used for more than `frames` frames.
    void Sweep(int64_t frame, int64_t frames);

private:
    struct Entry {
        std::string text;
        int pixelSize = 0, wrapWidth = 0;
        float scale = 1;
        int64_t lastUsed = 0;
        Picture picture;
    };
    TTF_Font* Font(int pixelSize, bool bold, bool italic);
    bool Make(Entry& entry);

    const gl::Api& gl_;
    TextureCache& textures_;
    std::string path_;
    bool ttf_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<uint64_t> stale_;
};

// The 3-D pass: every active, enabled MeshRenderer, one instanced draw per shape and
// texture, lit by one directional light and the ambient colour, fogged.
class MeshPass {
public:
    explicit MeshPass(const gl::Api& gl) : gl_(gl) {}
    ~MeshPass();
    bool Init(std::string* error);
    void Draw(World& world, int width, int height, TextureCache& textures, FrameStats& stats);
    // The camera's view-projection of the last Draw that found a camera.
    const Mat4& viewProj() const { return viewProj_; }

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct Instance {
        uint64_t key;  // shape and texture: sorted so that each batch is one run
        GLuint texture;
        int shape;
        float model[16];
        float color[4];
    };
    void BuildMesh(int shape, const std::vector<float>& vertices, const std::vector<uint32_t>& indices);
    // The frame's debug lines (engine::DebugLines), over the meshes, depth-tested.
    void DrawLines(World& world, const Mat4& viewProj);

    const gl::Api& gl_;
    GLuint program_ = 0;
    GLuint lineProgram_ = 0, lineVao_ = 0, lineVbo_ = 0;
    GLint lineViewProj_ = -1;
    std::vector<float> lineUpload_;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    Mesh meshes_[5];
    std::vector<Instance> instances_;
    std::vector<float> upload_;
    struct {
        GLint viewProj, view, lightDir, lightColor, ambient, fogOn, fogColor, fogRange, tex;
    } u_{};
    Mat4 viewProj_;
};

// The sprite pass (render/SpriteRenderer.h): every active, enabled SpriteRenderer as an
// unlit quad seen from the 3-D pass's camera, depth-tested against the meshes, cut by
// the sprite masks in its fragment shader; batched while the texture stays the same.
class SpritePass {
public:
    explicit SpritePass(const gl::Api& gl) : gl_(gl) {}
    ~SpritePass();
    bool Init(std::string* error);
    void Draw(World& world, const Mat4& viewProj, TextureCache& textures, FrameStats& stats);

private:
    struct Item {
        int sortingOrder;
        GLuint texture;
        float mode;  // SpriteMaskInteraction
        Color color;
        Vec3 corners[4];  // world, counter-clockwise from the lower left
    };
    const gl::Api& gl_;
    GLuint program_ = 0;
    VertexStream stream_{gl_};
    GLint uViewProj_ = -1, uTex_ = -1, uMaskCount_ = -1, uMaskInv_ = -1, uMaskHalf_ = -1;
    std::vector<Item> items_;
    std::vector<float> vertices_;
    std::vector<float> maskInv_, maskHalf_;
};

// The UI pass: canvases by sorting order, each tree in order, as textured quads with
// shapes drawn by the fragment shader, batched while the texture stays the same.
class UiPass {
public:
    UiPass(const gl::Api& gl) : gl_(gl) {}
    ~UiPass();
    bool Init(std::string* error);
    void Draw(World& world, int width, int height, TextureCache& textures, TextCache& text,
              const ui::Selectable* pressed, FrameStats& stats);

private:
    struct Quad {
        ui::UiRect rect;  // canvas units
        Color color;
        GLuint texture = 0;
        float shape = 0, fill = 1, fillMethod = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    void Visit(GameObject& object, const ui::UiRect& parent, float alpha, bool root);
    void DrawObject(GameObject& object, const ui::UiRect& rect, float alpha);
    void DrawLabel(const ui::Label& label, const ui::UiRect& rect, float alpha);
    void Add(const Quad& q);
    void Flush();
    // Limits drawing to `clip` (canvas units), or lifts the limit.
    void ApplyClip();

    const gl::Api& gl_;
    GLuint program_ = 0;
    VertexStream stream_{gl_};
    GLint uScreen_ = -1, uTex_ = -1, uScale_ = -1;
    std::vector<float> vertices_;
    std::vector<GameObject*> canvases_;
    GLuint batchTexture_ = 0;
    // Per-draw context.
    ui::CanvasSpace space_;
    TextureCache* textures_ = nullptr;
    TextCache* text_ = nullptr;
    const ui::Selectable* pressed_ = nullptr;
    FrameStats* stats_ = nullptr;
    int64_t frame_ = 0;
    // The scroll viewports' clip: drawing stays inside it while `clipping_`.
    ui::UiRect clip_;
    bool clipping_ = false;
};

}  // namespace detail
}  // namespace engine::render
