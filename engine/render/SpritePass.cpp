// The renderer's sprite pass.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::render::detail {

namespace {

// Must equal the sum of the sizes given to stream_.Init, and the order must match the array `f`
// built in Draw.
constexpr int kFloats = 10;  // per vertex: world position 3, uv 2, colour 4, mask mode 1

// The stream carries only floats, so the mask mode arrives as one; adding 0.5 before the cast
// rounds it to the nearest integer. It is `flat` because integers can't be interpolated.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A fragment is moved into each mask's local space, so rotated masks work; local z is ignored, so
// a mask reaches without limit along its own z axis. The discard test reads: mode 1 outside is
// true != false, dropped; mode 2 inside is false != true, dropped. With no masks at all, mode 1
// sprites vanish and mode 2 sprites show whole. The array length 8 must be at least
// kMaxSpriteMasks.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;  // 0 no mask, 1 visible inside a mask, 2 visible outside every mask
uniform sampler2D uTex;
uniform int uMaskCount;
uniform mat4 uMaskInv[8];   // world to each mask's local space
uniform vec2 uMaskHalf[8];  // each mask's half size, local units
out vec4 outColor;
void main() {
    if (vMode != 0) {
        bool inside = false;
        for (int i = 0; i < uMaskCount; ++i) {
            vec3 p = (uMaskInv[i] * vec4(vWorld, 1.0)).xyz;
            if (abs(p.x) <= uMaskHalf[i].x && abs(p.y) <= uMaskHalf[i].y) inside = true;
        }
        if ((vMode == 1) != inside) discard;
    }
    vec4 c = vColor * texture(uTex, vUv);
    if (c.a <= 0.0) discard;
    outColor = c;
}
)";

// The inverse of translation × rotation × scale (no zero scale).
Mat4 InverseTRS(Vec3 t, Quat q, Vec3 s) {
    // The rotated axes are the columns of the rotation; using them as rows transposes it, which
    // inverts it for a unit quaternion. For t = (10, 0, 0), no rotation and scale 2, the first row
    // is (0.5, 0, 0, -5), so world x 12 maps to 1. A zero scale gives a row of zeros instead of
    // infinities.
    const Vec3 axes[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
    const float inv[3] = {s.x != 0 ? 1.f / s.x : 0.f, s.y != 0 ? 1.f / s.y : 0.f, s.z != 0 ? 1.f / s.z : 0.f};
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        const Vec3 a = axes[row];
        r.at(row, 0) = a.x * inv[row], r.at(row, 1) = a.y * inv[row], r.at(row, 2) = a.z * inv[row];
        r.at(row, 3) = -(a.x * t.x + a.y * t.y + a.z * t.z) * inv[row];
    }
    return r;
}

}  // namespace

SpritePass::~SpritePass() {
    if (program_) gl_.DeleteProgram(program_);
}

// Must succeed before Draw is called. On failure `error` holds the shader log from BuildProgram.
bool SpritePass::Init(std::string* error) {
    program_ = BuildProgram(gl_, kVertex, kFragment, error);
    if (!program_) return false;
    uViewProj_ = gl_.GetUniformLocation(program_, "uViewProj");
    uTex_ = gl_.GetUniformLocation(program_, "uTex");
    uMaskCount_ = gl_.GetUniformLocation(program_, "uMaskCount");
    uMaskInv_ = gl_.GetUniformLocation(program_, "uMaskInv");
    uMaskHalf_ = gl_.GetUniformLocation(program_, "uMaskHalf");
    // Room for 256 sprites of six vertices each; stream_ and the vectors grow past that when
    // needed.
    stream_.Init({3, 2, 4, 1}, 6 * 256);
    items_.reserve(64);
    vertices_.reserve(6 * 256 * kFloats);
    maskInv_.reserve(16 * kMaxSpriteMasks);
    maskHalf_.reserve(2 * kMaxSpriteMasks);
    return true;
}

// Works in two steps: it gathers all sprites and masks, then draws. Masks are complete before the
// first sprite is drawn, so a mask affects sprites visited before it as well as after.
void SpritePass::Draw(World& world, const Mat4& viewProj, TextureCache& textures, FrameStats& stats) {
    items_.clear();
    maskInv_.clear();
    maskHalf_.clear();
    int masks = 0;
    VisitActive(world, [&](GameObject& go) {
        for (const auto& c : go.components()) {
            Component* comp = c.get();
            if (!comp->enabled() || comp->destroyRequested()) continue;
            const Transform& t = go.transform();
            if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) {
                Item item;
                item.sortingOrder = sr->sortingOrder;
                // May load and upload the image, which changes the bound texture. That does no
                // harm here, because drawing starts later and binds its own.
                item.texture = textures.Get(sr->sprite);
                // The enum's values have to stay in step with the modes 0, 1 and 2 in the fragment
                // shader.
                item.mode = static_cast<float>(sr->maskInteraction);
                item.color = sr->color;
                // Corners are moved to world space here, not in the shader, so sprites with
                // different transforms can share one draw call. A 2 by 1 sprite has local corners
                // from (-1, -0.5) to (1, 0.5).
                const Mat4 model = Mat4::TRS(t.position(), t.rotation(), LossyScale(t));
                const float hx = sr->size.x * 0.5f, hy = sr->size.y * 0.5f;
                const float local[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
                for (int i = 0; i < 4; ++i) {
                    const float x = local[i][0], y = local[i][1];
                    item.corners[i] = {model.at(0, 0) * x + model.at(0, 1) * y + model.at(0, 3),
                                       model.at(1, 0) * x + model.at(1, 1) * y + model.at(1, 3),
                                       model.at(2, 0) * x + model.at(2, 1) * y + model.at(2, 3)};
                }
                items_.push_back(item);
            } else if (auto* mask = dynamic_cast<SpriteMask*>(comp); mask && masks < kMaxSpriteMasks) {
                // Masks past kMaxSpriteMasks are ignored, so the first ones visited win and the
                // uniform arrays aren't overrun.
                const Mat4 inv = InverseTRS(t.position(), t.rotation(), LossyScale(t));
                maskInv_.insert(maskInv_.end(), inv.m, inv.m + 16);
                maskHalf_.push_back(mask->size.x * 0.5f);
                maskHalf_.push_back(mask->size.y * 0.5f);
                ++masks;
            }
        }
    });
    // Leaves before any drawing state is touched.
    if (items_.empty()) return;
    // Stable, so sprites with equal sortingOrder keep the order they were visited in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    // Sprites are hidden by nearer meshes but write no depth themselves, so among sprites
    // sortingOrder decides what is on top, not distance.
    gl_.DepthMask(GL_FALSE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_);
    gl_.UniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    gl_.Uniform1i(uTex_, 0);
    gl_.Uniform1i(uMaskCount_, masks);
    if (masks > 0) {
        gl_.UniformMatrix4fv(uMaskInv_, masks, GL_FALSE, maskInv_.data());
        gl_.Uniform2fv(uMaskHalf_, masks, maskHalf_.data());
    }
    gl_.ActiveTexture(GL_TEXTURE0);
    stream_.Bind();
    vertices_.clear();
    GLuint batch = items_.front().texture;
    for (const Item& item : items_) {
        // Only neighbours in sorted order are batched: textures A, A, B, A take three draws, since
        // merging the last A would break the sorting. stream_.Draw empties vertices_ for the next
        // batch.
        if (item.texture != batch) {
            stream_.Draw(vertices_, batch);
            batch = item.texture;
        }
        // Two triangles; uv (0, 0) at the lower left.
        const int order[6] = {0, 1, 2, 0, 2, 3};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : order) {
            const Vec3 p = item.corners[k];
            const float f[kFloats] = {p.x,          p.y,          p.z,          uv[k][0],     uv[k][1],
                                      item.color.r, item.color.g, item.color.b, item.color.a, item.mode};
            vertices_.insert(vertices_.end(), f, f + kFloats);
        }
        ++stats.sprites;
    }
    // The loop draws only on a change of texture, so the last batch is still waiting here.
    stream_.Draw(vertices_, batch);
    stream_.Unbind();
    // Clearing the depth buffer obeys this mask, so leaving it off would make a later depth clear
    // do nothing.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_DEPTH_TEST);
}

}  // namespace engine::render::detail
