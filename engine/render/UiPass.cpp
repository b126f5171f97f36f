// The renderer's UI pass.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::render::detail {

namespace {

// Has to match the attribute sizes given to stream_.Init, the shader's inputs and the array built
// in Add.
constexpr int kFloats = 15;  // per vertex: pos 2, uv 2, colour 4, local 2, half size 2, shape/fill/method 3

// Maps canvas units to clip space with the origin at the bottom left and y up: on a canvas 800
// wide, x = 200 becomes -0.5. The other values pass through; the four corners carry the same half
// size and parameters, so these stay constant over a quad.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec3 aParams;
uniform vec2 uScreen;  // the canvas, in units
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec3 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program draws all shapes and fills, so quads that differ only in those can share a batch.
// Distances are in pixels, which keeps the soft edge about one pixel wide at any scale. Rounded
// corners use 35% of the shorter half side, at most 18 px. A ring with r = 50 has w = 6 and covers
// radii 38 to 50. Radial fill starts at the top and runs clockwise: a point straight to the right
// has t = 0.25.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec3 vParams;  // shape (0 rectangle, 1 rounded, 2 circle, 3 ring; +10 silhouette), fill, fill method
uniform sampler2D uTex;
uniform float uScale;  // pixels per canvas unit
out vec4 outColor;
void main() {
    // Shape codes from 10 up draw a silhouette: the vertex colour where the texture is
    // opaque (outlines).
    bool silhouette = vParams.x > 9.5;
    vec4 t = texture(uTex, vUv);
    vec4 c = silhouette ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
    vec2 p = vLocal * uScale;
    vec2 h = max(vHalf * uScale, vec2(0.5));
    float shape = silhouette ? vParams.x - 10.0 : vParams.x;
    float coverage = 1.0;
    if (shape > 0.5) {
        float d;
        if (shape < 1.5) {
            float r = min(min(h.x, h.y) * 0.35, 18.0);
            vec2 q = abs(p) - h + vec2(r);
            d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        } else {
            float r = min(h.x, h.y);
            d = length(p) - r;
            if (shape > 2.5) {
                float w = max(r * 0.12, 1.5);
                d = abs(length(p) - (r - w)) - w;
            }
        }
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    float fill = vParams.y;
    if (fill < 0.9999) {
        float t;
        if (vParams.z < 0.5) t = (p.x + h.x) / (2.0 * h.x);
        else if (vParams.z < 1.5) t = (p.y + h.y) / (2.0 * h.y);
        else {
            float a = atan(p.x, p.y);
            if (a < 0.0) a += 6.2831853;
            t = a / 6.2831853;
        }
        if (t > fill) discard;
    }
    c.a *= coverage;
    if (c.a <= 0.0) discard;
    outColor = c;
}
)";

// Slider and toggle share these colours: track for the background, accent for the filled bar and
// the check mark, handle for the slider's knob.
const Color kTrack{0.16f, 0.17f, 0.2f, 0.9f};
const Color kAccent{0.86f, 0.72f, 0.34f, 1.f};
const Color kHandle{0.95f, 0.95f, 0.95f, 1.f};

// Canvas::ShownFor without building lists: every Canvas from `object` up is enabled.
bool CanvasChainShown(const GameObject& object) {
    // The walk begins at the object itself, so its own Canvas is tested along with those above it.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* canvas = dynamic_cast<const ui::Canvas*>(c.get()); canvas && !canvas->enabled()) return false;
    return true;
}

// Only alpha is scaled, since the blend function multiplies colour by source alpha itself.
Color Times(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Looks of a selectable's own graphics: darker while pressed, faded while it takes no taps.
Color Tinted(Color c, const ui::Selectable* s, const ui::Selectable* pressed) {
    // Null for graphics on an object without a Selectable, which keep their colour.
    if (!s) return c;
    // Tested before `interactable`, so the pressed look wins if both apply.
    if (s == pressed) return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
    if (!s->interactable) return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a * 0.6f};
    return c;
}

}  // namespace

UiPass::~UiPass() {
    if (program_) gl_.DeleteProgram(program_);
}

// Must succeed before Draw is called. If the program cannot be built, nothing else is set up and
// program_ stays zero for the destructor.
bool UiPass::Init(std::string* error) {
    program_ = BuildProgram(gl_, kVertex, kFragment, error);
    if (!program_) return false;
    uScreen_ = gl_.GetUniformLocation(program_, "uScreen");
    uTex_ = gl_.GetUniformLocation(program_, "uTex");
    uScale_ = gl_.GetUniformLocation(program_, "uScale");
    // Attribute sizes in location order; their sum is kFloats.
    stream_.Init({2, 2, 4, 2, 2, 3}, 6 * 512);
    // Room for 512 quads of six vertices, so smaller batches do not reallocate.
    vertices_.reserve(6 * 512 * kFloats);
    canvases_.reserve(32);
    return true;
}

// Draws all shown canvases in sorting order. The arguments are stored in members for the helpers
// below and belong to the caller, so they are good only during this call.
void UiPass::Draw(World& world, int width, int height, TextureCache& textures, TextCache& text,
                  const ui::Selectable* pressed, FrameStats& stats) {
    space_ = ui::CanvasSpace::For(width, height);
    textures_ = &textures;
    text_ = &text;
    pressed_ = pressed;
    stats_ = &stats;
    frame_ = world.time().frameCount;

    // Nested canvases are collected here as well. Visit stops when it meets one below another
    // canvas, so each is drawn once, from this list.
    canvases_.clear();
    VisitActive(world, [this](GameObject& go) {
        auto* canvas = go.GetComponent<ui::Canvas>();
        if (canvas && canvas->enabled() && CanvasChainShown(go)) canvases_.push_back(&go);
    });
    // Stable by sorting order (lookup order among equals); few canvases, no allocation.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->GetComponent<ui::Canvas>()->sortingOrder >
                                        canvases_[j]->GetComponent<ui::Canvas>()->sortingOrder;
             --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    // Order alone decides what is on top, so the depth test must be off.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_);
    // Positions stay in canvas units up to the vertex shader; uScale gives the fragment shader
    // pixels.
    gl_.Uniform2f(uScreen_, space_.width, space_.height);
    gl_.Uniform1f(uScale_, space_.scale);
    gl_.Uniform1i(uTex_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    stream_.Bind();
    // Vertices, batch texture and clipping start fresh, so nothing left from the last frame
    // affects the first quad.
    vertices_.clear();
    batchTexture_ = 0;
    clipping_ = false;
    for (GameObject* canvas : canvases_) {
        // Groups above the canvas object apply too.
        float alpha = 1.f;
        // Starts at the parent because Visit applies the canvas object's own group; starting at
        // the canvas would count it twice.
        for (const Transform* p = canvas->transform().parent(); p; p = p->parent())
            if (auto* g = p->gameObject().GetComponent<ui::CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
        Visit(*canvas, space_.full(), alpha, true);
    }
    // The last batch is still waiting, as Add only draws when the texture changes.
    Flush();
    gl_.Disable(GL_SCISSOR_TEST);
    stream_.Unbind();
}

// Draws the object, then its children on top, depth first. Alpha is the product of the groups
// passed on the way: a 0.5 group inside a 0.5 group gives 0.25. `root` is true only for the canvas
// object itself.
void UiPass::Visit(GameObject& object, const ui::UiRect& parent, float alpha, bool root) {
    // Returning here leaves out the whole branch below the object, not just the object.
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    // A nested canvas draws on its own, in its sorting order.
    if (!root && object.GetComponent<ui::Canvas>()) return;
    if (auto* g = object.GetComponent<ui::CanvasGroup>(); g && g->enabled()) alpha *= Clamp01(g->alpha);
    if (alpha <= 0.f) return;
    // A canvas object fills the whole canvas space; its descendants are laid out from their
    // parent's rectangle.
    const ui::UiRect rect = root ? space_.full() : ui::ChildRect(object, parent, space_);
    // Comes before the clip is set, so a scroll view's own graphics are not cut by its own
    // viewport.
    DrawObject(object, rect, alpha);
    // A scroll viewport clips its children to its rectangle (inside any outer viewport).
    const auto* scroll = object.GetComponent<ui::ScrollView>();
    const bool clips = scroll && scroll->enabled();
    // Kept on the call stack, so nested scroll views each restore the clip they found.
    const ui::UiRect outerClip = clip_;
    const bool outerClipping = clipping_;
    if (clips) {
        // The scissor applies when a batch is drawn, so quads already collected must go out under
        // the old one.
        Flush();
        ui::UiRect c = rect;
        if (clipping_) {
            // Intersects with the outer viewport: 0..100 and 60..160 leave 60..100. Without
            // overlap the size becomes 0 and the children are cut away entirely.
            const float x0 = std::max(c.x, clip_.x), y0 = std::max(c.y, clip_.y);
            const float x1 = std::min(c.x + c.width, clip_.x + clip_.width);
            const float y1 = std::min(c.y + c.height, clip_.y + clip_.height);
            c = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        }
        clip_ = c;
        clipping_ = true;
        ApplyClip();
    }
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), rect, alpha, false);
    if (clips) {
        // The children's quads must be drawn before their clip is lifted.
        Flush();
        clip_ = outerClip;
        clipping_ = outerClipping;
        ApplyClip();
    }
}

// Sends clip_ to GL and does not flush, so callers have to flush first. Both canvas and scissor
// rectangles count from the bottom left, so y needs no flip. Adding 0.5 rounds to whole pixels: x
// = 15 at scale 1.5 is 22.5 and becomes 23.
void UiPass::ApplyClip() {
    if (!clipping_) {
        gl_.Disable(GL_SCISSOR_TEST);
        return;
    }
    gl_.Enable(GL_SCISSOR_TEST);
    const float s = space_.scale;
    gl_.Scissor(static_cast<GLint>(clip_.x * s + 0.5f), static_cast<GLint>(clip_.y * s + 0.5f),
                static_cast<GLsizei>(clip_.width * s + 0.5f), static_cast<GLsizei>(clip_.height * s + 0.5f));
}

// Components draw in the order they sit on the object, so later ones cover earlier ones. Disabled
// ones are skipped.
void UiPass::DrawObject(GameObject& object, const ui::UiRect& rect, float alpha) {
    // Tints the images on the same object, such as a button's background. Slider and toggle pass
    // themselves to Tinted instead.
    const ui::Selectable* selectable = object.GetComponent<ui::Selectable>();
    for (const auto& c : object.components()) {
        if (c->destroyRequested() || !c->enabled()) continue;
        if (auto* image = dynamic_cast<const ui::Image*>(c.get())) {
            Quad q;
            q.rect = rect;
            q.color = Times(Tinted(image->color, selectable, pressed_), alpha);
            q.texture = textures_->Get(image->sprite);
            // The shape applies only to images without a sprite; a sprite is drawn as a plain
            // rectangle and its texture gives the outline.
            q.shape = image->sprite.empty() ? static_cast<float>(image->shape) : 0.f;
            q.fill = image->fillAmount();
            q.fillMethod = static_cast<float>(image->fillMethod);
            if (const float width = image->material.GetFloat("_Outline"); width > 0.f) {
                // The outline is the image's silhouette drawn behind it, shifted in eight
                // directions by the width.
                Quad o = q;
                // The outline keeps its colour while the image is pressed or not interactable;
                // only the alpha follows.
                o.color = Times(image->material.GetColor("_OutlineColor"), alpha);
                // Adding 10 selects the silhouette mode of the fragment shader and keeps the
                // shape. Fill is copied too, so a partly filled image has an equally filled
                // outline.
                o.shape = q.shape + 10.f;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        if (dx == 0 && dy == 0) continue;
                        o.rect = {rect.x + static_cast<float>(dx) * width, rect.y + static_cast<float>(dy) * width,
                                  rect.width, rect.height};
                        Add(o);
                    }
            }
            // Added after the outline copies so that it covers their middle.
            Add(q);
        } else if (auto* label = dynamic_cast<const ui::Label*>(c.get())) {
            DrawLabel(*label, rect, alpha);
        } else if (auto* slider = dynamic_cast<const ui::Slider*>(c.get())) {
            const float t = slider->normalizedValue();
            // The height is capped at 48 units, so a tall rectangle does not blow up the control:
            // at height 100 the track is 48 * 0.36 = 17.28 high, centred vertically.
            const float h = std::min(rect.height, 48.f);
            const float cy = rect.y + rect.height * 0.5f;
            Quad track;
            track.rect = {rect.x, cy - h * 0.18f, rect.width, h * 0.36f};
            track.color = Times(Tinted(kTrack, slider, pressed_), alpha);
            track.texture = textures_->white();
            track.shape = 1;
            Add(track);
            // Same rectangle as the track; the shader cuts it at the fill amount, so the rounded
            // left end keeps its form at small values.
            Quad filled = track;
            filled.color = Times(Tinted(kAccent, slider, pressed_), alpha);
            filled.fill = t;
            Add(filled);
            Quad handle;
            // Centred on the value's position, so at 0 and 1 half of the handle reaches past the
            // rectangle.
            handle.rect = {rect.x + rect.width * t - h * 0.5f, cy - h * 0.5f, h, h};
            handle.color = Times(Tinted(kHandle, slider, pressed_), alpha);
            handle.texture = textures_->white();
            handle.shape = 2;
            Add(handle);
        } else if (auto* toggle = dynamic_cast<const ui::Toggle*>(c.get())) {
            // The box is a square at the left edge, centred vertically, so a wide rectangle leaves
            // room to its right.
            const float side = std::min(rect.width, rect.height);
            Quad box;
            box.rect = {rect.x, rect.y + (rect.height - side) * 0.5f, side, side};
            box.color = Times(Tinted(kTrack, toggle, pressed_), alpha);
            box.texture = textures_->white();
            box.shape = 1;
            Add(box);
            if (toggle->isOn()) {
                Quad check = box;
                // Inset by 22% on each side: 0.22 + 0.56 + 0.22 = 1.
                check.rect = {box.rect.x + side * 0.22f, box.rect.y + side * 0.22f, side * 0.56f, side * 0.56f};
                check.color = Times(Tinted(kAccent, toggle, pressed_), alpha);
                Add(check);
            }
        }
    }
}

// Draws the cached text picture centred in the rectangle, or placeholder boxes when there is no
// font.
void UiPass::DrawLabel(const ui::Label& label, const ui::UiRect& rect, float alpha) {
    if (label.text.empty() || label.color.a * alpha <= 0.f) return;
    // TextCache measures in pixels, so the width is converted. A rectangle of at most one unit
    // gives 0, which turns wrapping off.
    const int wrap = rect.width > 1.f ? static_cast<int>(rect.width * space_.scale) : 0;
    const Color color = Times(label.color, alpha);
    if (const TextCache::Picture* pic =
            text_->Get(label.instanceId(), label.text, label.fontSize, space_.scale, wrap, frame_)) {
        // Back to canvas units, which the vertex shader scales up again, so one texel covers about
        // one pixel.
        const float w = static_cast<float>(pic->width) / space_.scale, h = static_cast<float>(pic->height) / space_.scale;
        Quad q;
        const Vec2 c = rect.center();
        q.rect = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        // Multiplies the texture: untagged text is white in the picture and takes this colour,
        // while tagged colours are modulated by it.
        q.color = color;
        q.texture = pic->texture;
        // Pictures run top-down; canvas y runs up.
        q.v0 = 1, q.v1 = 0;
        Add(q);
        return;
    }
    // With a font, a missing picture means there was nothing to show or the build failed, and no
    // boxes are drawn.
    if (text_->hasFont()) return;
    // No font: one box per character, so a text still shows where it is and how long.
    int count = 0;
    // Skips UTF-8 continuation bytes, so a character of several bytes counts once.
    for (unsigned char ch : label.text)
        if ((ch & 0xC0) != 0x80 && ch != ' ') ++count;
    count = std::min(count, 48);
    // At font size 20 a box is 10 wide with a gap of 2.4, so five characters take 62 units.
    const float bw = label.fontSize * 0.5f, bh = label.fontSize * 0.7f, gap = label.fontSize * 0.12f;
    const float total = static_cast<float>(count) * (bw + gap);
    const Vec2 c = rect.center();
    for (int i = 0; i < count; ++i) {
        Quad q;
        q.rect = {c.x - total * 0.5f + static_cast<float>(i) * (bw + gap), c.y - bh * 0.5f, bw, bh};
        q.color = Times(color, 0.7f);
        q.texture = textures_->white();
        Add(q);
    }
}

// Appends one quad to the current batch. Only neighbours with the same texture are joined, so
// batching never changes the drawing order.
void UiPass::Add(const Quad& q) {
    if (q.texture != batchTexture_ && !vertices_.empty()) Flush();
    batchTexture_ = q.texture;
    // Local coordinates run from -half to +half around the centre, which lets the shader measure
    // distances to the shape's edge.
    const float hx = q.rect.width * 0.5f, hy = q.rect.height * 0.5f;
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
    auto vertex = [&](float x, float y, float u, float v, float lx, float ly) {
        const float f[kFloats] = {x,  y,  u,  v,  q.color.r, q.color.g, q.color.b, q.color.a,
                                  lx, ly, hx, hy, q.shape,   q.fill,    q.fillMethod};
        vertices_.insert(vertices_.end(), f, f + kFloats);
    };
    // Two triangles that share the diagonal from (x0, y0) to (x1, y1), with its corners repeated
    // because there is no index buffer.
    vertex(x0, y0, q.u0, q.v0, -hx, -hy);
    vertex(x1, y0, q.u1, q.v0, hx, -hy);
    vertex(x1, y1, q.u1, q.v1, hx, hy);
    vertex(x0, y0, q.u0, q.v0, -hx, -hy);
    vertex(x1, y1, q.u1, q.v1, hx, hy);
    vertex(x0, y1, q.u0, q.v1, -hx, hy);
    // Counts what is really drawn: an outlined image adds nine.
    ++stats_->uiQuads;
}

// Does nothing when empty, so callers may flush freely without adding to the batch count.
void UiPass::Flush() {
    if (vertices_.empty()) return;
    stream_.Draw(vertices_, batchTexture_);
    ++stats_->uiBatches;
}

}  // namespace engine::render::detail
