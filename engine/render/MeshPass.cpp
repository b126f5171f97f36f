// The renderer's 3-D pass.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/DebugLines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine::render::detail {

namespace {

constexpr float kPi = 3.14159265358979f;

// The instance matrix arrives as four column vectors in locations 3 to 6. Normals go through the
// inverse transpose so that they stay perpendicular under uneven scale: with scale (2, 1, 1) the
// normal (1, 1, 0) becomes (0.5, 1, 0). The view-space position is passed on only for the fog
// distance.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uView;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vViewPos;
void main() {
    mat4 model = mat4(iM0, iM1, iM2, iM3);
    vec4 world = model * vec4(aPos, 1.0);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColor = iColor;
    vViewPos = (uView * world).xyz;
    gl_Position = uViewProj * world;
}
)";

// uLightDir points the way the light travels, hence the minus sign in the dot product. f is the
// share of the lit colour that survives the fog: in linear mode with start 10 and end 50, a
// distance of 30 gives (50 - 30) / 40 = 0.5. The max keeps the division away from zero when start
// and end are equal. Fog leaves alpha alone.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vViewPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec4 uFogRange;  // start, end, mode (0 linear, 1 exp, 2 exp2), density
uniform sampler2D uTex;
out vec4 outColor;
void main() {
    vec4 base = vColor * texture(uTex, vUv);
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 c = base.rgb * (uAmbient + uLightColor * diffuse);
    if (uFogOn == 1) {
        float d = length(vViewPos);
        float f;
        if (uFogRange.z < 0.5) f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
        else if (uFogRange.z < 1.5) f = exp(-uFogRange.w * d);
        else f = exp(-(uFogRange.w * d) * (uFogRange.w * d));
        c = mix(uFogColor, c, f);
    }
    outColor = vec4(c, base.a);
}
)";

// Debug lines: a position and a colour per end.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Vertex: position, normal, uv.
struct MeshBuilder {
    // Eight floats per vertex; BuildMesh sets its stride and offsets to this layout, so the two
    // must change together.
    std::vector<float> v;
    std::vector<uint32_t> i;
    // Returns the new vertex's index: after the third vertex there are 24 floats, and 24 / 8 - 1 =
    // 2.
    uint32_t Vertex(Vec3 p, Vec3 n, float s, float t) {
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, s, t});
        return static_cast<uint32_t>(v.size() / 8 - 1);
    }
    // Takes the corners in order around the face and splits it along the a-c diagonal into two
    // triangles.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { i.insert(i.end(), {a, b, c, a, c, d}); }
};

// A zero vector has no direction, so it becomes straight up instead of dividing by zero.
Vec3 Normalised(Vec3 p) {
    const float m = p.magnitude();
    return m > 0 ? p * (1.f / m) : Vec3{0, 1, 0};
}

// Gives each face its own four vertices, 24 in all with 36 indices, because a corner shared
// between faces could hold only one normal and the edges would shade as if rounded.
MeshBuilder Box() {
    MeshBuilder b;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3 n : normals) {
        // Two axes across the face.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // The cross product n × u, perpendicular to both. For n = (0, 0, 1) and u = (0, 1, 0) it
        // is (-1, 0, 0).
        const Vec3 w{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
        const Vec3 c = n * 0.5f;
        // The four corners lie half a unit from the face centre c along u and w, and the texture
        // runs from 0 to 1 along the same two axes.
        const uint32_t a = b.Vertex(c - u * 0.5f - w * 0.5f, n, 0, 0);
        const uint32_t q = b.Vertex(c + u * 0.5f - w * 0.5f, n, 1, 0);
        const uint32_t r = b.Vertex(c + u * 0.5f + w * 0.5f, n, 1, 1);
        const uint32_t s = b.Vertex(c - u * 0.5f + w * 0.5f, n, 0, 1);
        b.Quad(a, q, r, s);
    }
    return b;
}

// A surface of revolution around Y from a profile of (radius, y, normal radius, normal y).
MeshBuilder Revolve(const std::vector<std::array<float, 4>>& profile, int segments) {
    MeshBuilder b;
    const int rows = static_cast<int>(profile.size());
    // Each row gets segments + 1 vertices. The last one sits where the first does but has texture
    // coordinate 1 instead of 0; without it the last strip would squeeze the whole texture
    // backwards into one segment.
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const auto& p = profile[r];
            const float cs = std::cos(a), sn = std::sin(a);
            // The profile's radius and normal radius are turned by the same angle. The vertical
            // texture coordinate follows the row number, not the height, and the max avoids
            // dividing by zero for a profile of one row.
            b.Vertex({p[0] * cs, p[1], p[0] * sn}, Normalised({p[2] * cs, p[3], p[2] * sn}),
                     static_cast<float>(s) / static_cast<float>(segments),
                     static_cast<float>(r) / static_cast<float>(std::max(rows - 1, 1)));
        }
    // Joins each row to the next, so n rows make n - 1 bands and a single row makes no triangles.
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // Vertices are stored row by row: with 24 segments a row holds 25, so row 1, column 0
            // is index 25.
            const auto at = [&](int rr, int ss) { return static_cast<uint32_t>(rr * (segments + 1) + ss); };
            b.Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
        }
    return b;
}

MeshBuilder Sphere() {
    std::vector<std::array<float, 4>> profile;
    const int rings = 16;
    for (int k = 0; k <= rings; ++k) {
        // Sweeps from the south pole at -90° to the north pole at +90°; k = 8 is the equator with
        // radius 0.5. On a unit circle the position's direction is also its normal, so the same
        // cosine and sine serve both.
        const float a = -kPi / 2 + kPi * static_cast<float>(k) / rings;
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    return Revolve(profile, 24);
}

// Two half spheres of nine rows each, centred at y = -0.5 and y = 0.5. No side is added
// explicitly: Revolve joins the last lower row to the first upper row, both of radius 0.5, and
// that band is the straight wall.
MeshBuilder Capsule() {
    std::vector<std::array<float, 4>> profile;
    const int rings = 8;
    for (int k = 0; k <= rings; ++k) {  // lower cap
        const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(k) / rings;
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    for (int k = 0; k <= rings; ++k) {  // upper cap
        const float a = (kPi / 2) * static_cast<float>(k) / rings;
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    return Revolve(profile, 24);
}

// Rows 1 and 2 share a position but not a normal, as do rows 3 and 4, which keeps the rims sharp.
// The bands between those pairs have no area and draw nothing.
MeshBuilder Cylinder() {
    // Caps with their own normals, then the side.
    return Revolve({{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}, {0.5f, 1, 0, 1}, {0, 1, 0, 1}},
                   24);
}

MeshBuilder Plane() {
    MeshBuilder b;
    const Vec3 n{0, 1, 0};
    // The corners are 5 units out, which makes the side 10, and the texture spans the whole plane
    // once.
    const uint32_t a = b.Vertex({-5, 0, -5}, n, 0, 0), q = b.Vertex({5, 0, -5}, n, 1, 0);
    const uint32_t r = b.Vertex({5, 0, 5}, n, 1, 1), s = b.Vertex({-5, 0, 5}, n, 0, 1);
    b.Quad(a, q, r, s);
    return b;
}

}  // namespace

// The GL context must still be current here. Names that are still 0 are skipped, which covers a
// pass whose Init was never called or stopped early.
MeshPass::~MeshPass() {
    for (Mesh& m : meshes_) {
        if (m.vao) gl_.DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl_.DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl_.DeleteBuffers(1, &m.ibo);
    }
    if (instanceVbo_) gl_.DeleteBuffers(1, &instanceVbo_);
    if (program_) gl_.DeleteProgram(program_);
    if (lineVao_) gl_.DeleteVertexArrays(1, &lineVao_);
    if (lineVbo_) gl_.DeleteBuffers(1, &lineVbo_);
    if (lineProgram_) gl_.DeleteProgram(lineProgram_);
}

// Needs instanceVbo_ to exist already, because the vertex array made here records that buffer as
// the source of its instance attributes.
void MeshPass::BuildMesh(int shape, const std::vector<float>& vertices, const std::vector<uint32_t>& indices) {
    Mesh& m = meshes_[shape];
    gl_.GenVertexArrays(1, &m.vao);
    gl_.BindVertexArray(m.vao);
    gl_.GenBuffers(1, &m.vbo);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                   GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) gl_.EnableVertexAttribArray(a);
    // Each call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the mesh's own
    // buffer has to be bound here and the instance buffer only afterwards.
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    gl_.GenBuffers(1, &m.ibo);
    // The index buffer binding is stored in the vertex array, so it must happen while m.vao is
    // bound; Draw then binds only the vertex array.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(indices.size());
    // Per-instance model matrix (4 columns) and colour from the shared instance buffer.
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A matrix fills four attribute slots and the colour a fifth, locations 3 to 7. The stride is
    // 20 floats, 80 bytes, and the colour (a = 4) starts at byte 64.
    for (GLuint a = 0; a < 5; ++a) {
        gl_.EnableVertexAttribArray(3 + a);
        gl_.VertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                                reinterpret_cast<void*>(static_cast<uintptr_t>(a * 4 * sizeof(float))));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        gl_.VertexAttribDivisor(3 + a, 1);
    }
    gl_.BindVertexArray(0);
}

// Must succeed, with the context current, before Draw is called. On false the objects made so far
// stay in the members and the destructor frees them.
bool MeshPass::Init(std::string* error) {
    program_ = BuildProgram(gl_, kVertex, kFragment, error);
    if (!program_) return false;
    u_.viewProj = gl_.GetUniformLocation(program_, "uViewProj");
    u_.view = gl_.GetUniformLocation(program_, "uView");
    u_.lightDir = gl_.GetUniformLocation(program_, "uLightDir");
    u_.lightColor = gl_.GetUniformLocation(program_, "uLightColor");
    u_.ambient = gl_.GetUniformLocation(program_, "uAmbient");
    u_.fogOn = gl_.GetUniformLocation(program_, "uFogOn");
    u_.fogColor = gl_.GetUniformLocation(program_, "uFogColor");
    u_.fogRange = gl_.GetUniformLocation(program_, "uFogRange");
    u_.tex = gl_.GetUniformLocation(program_, "uTex");
    // Created before the meshes, since BuildMesh attaches it to each vertex array. It starts with
    // room for 256 instances of 80 bytes, 20,480 bytes, and Draw enlarges it when needed.
    gl_.GenBuffers(1, &instanceVbo_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    instanceCapacity_ = 256;
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * 20 * sizeof(float)), nullptr,
                   GL_DYNAMIC_DRAW);
    // The order has to match MeshShape, because Draw uses the enum's number as the index into
    // meshes_.
    const MeshBuilder shapes[5] = {Box(), Sphere(), Capsule(), Cylinder(), Plane()};
    for (int s = 0; s < 5; ++s) BuildMesh(s, shapes[s].v, shapes[s].i);
    instances_.reserve(256);
    upload_.reserve(256 * 20);
    lineProgram_ = BuildProgram(gl_, kLineVertex, kLineFragment, error);
    if (!lineProgram_) return false;
    lineViewProj_ = gl_.GetUniformLocation(lineProgram_, "uViewProj");
    gl_.GenVertexArrays(1, &lineVao_);
    gl_.BindVertexArray(lineVao_);
    gl_.GenBuffers(1, &lineVbo_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    // A line vertex is seven floats, 28 bytes: position first, then the colour from byte 12.
    // DrawLines writes the same layout.
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(0));
    gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    gl_.BindVertexArray(0);
    return true;
}

// Relies on the depth test and blending that Draw has just set, and leaves its own vertex array
// bound for Draw to unbind.
void MeshPass::DrawLines(World& world, const Mat4& viewProj) {
    const DebugLines* list = world.FindService<DebugLines>();
    if (!list || list->lines().empty()) return;
    // Clearing keeps the vector's memory, so later frames of similar size need no new allocation.
    lineUpload_.clear();
    for (const DebugLines::Line& l : list->lines())
        for (const Vec3& p : {l.from, l.to})
            lineUpload_.insert(lineUpload_.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    gl_.UseProgram(lineProgram_);
    gl_.UniformMatrix4fv(lineViewProj_, 1, GL_FALSE, viewProj.m);
    gl_.BindVertexArray(lineVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Replaces the buffer's whole storage each time, so there is no capacity to track however many
    // lines there are.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineUpload_.size() * sizeof(float)), lineUpload_.data(),
                   GL_STREAM_DRAW);
    // Counts vertices, not lines: 3 lines are 6 vertices or 42 floats, and 42 / 7 = 6.
    gl_.DrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineUpload_.size() / 7));
}

// Clears the target, gathers the scene in one walk, sets camera, light and fog, then draws the
// instances batch by batch and the debug lines last. Expects Init to have succeeded.
void MeshPass::Draw(World& world, int width, int height, TextureCache& textures, FrameStats& stats) {
    const RenderSettings& settings = world.Service<RenderSettings>();
    const Color clear = settings.fog ? settings.fogColor : Color{0.05f, 0.06f, 0.09f, 1.f};
    gl_.ClearColor(clear.r, clear.g, clear.b, 1.f);
    // Clearing depth obeys the depth mask, so writing must be on first or the old depths would
    // remain. The clear comes before the camera search, so a frame without a camera still shows
    // the background.
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // One walk finds the camera, the light and every mesh. The highest camera depth
    // draws; among equals a "MainCamera", then the first found.
    Camera* camera = nullptr;
    bool cameraMain = false;
    Light* light = nullptr;
    instances_.clear();
    VisitActive(world, [&](GameObject& go) {
        for (const auto& c : go.components()) {
            Component* comp = c.get();
            if (!comp->enabled() || comp->destroyRequested()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
                const Transform& t = go.transform();
                Instance in;
                // The number indexes meshes_, so a value outside the enum is forced into 0 to 4.
                in.shape = std::clamp(static_cast<int>(mr->shape), 0, 4);
                in.texture = textures.Get(mr->texture);
                // The shape fills the high half and the texture the low half, so sorting orders by
                // shape, then texture. Shape 2 with texture 7 gives 8589934599.
                in.key = (static_cast<uint64_t>(in.shape) << 32) | in.texture;
                const Mat4 model = Mat4::TRS(t.position(), t.rotation(), LossyScale(t));
                std::copy_n(model.m, 16, in.model);
                in.color[0] = mr->color.r, in.color[1] = mr->color.g, in.color[2] = mr->color.b;
                in.color[3] = mr->color.a;
                instances_.push_back(in);
            } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
                const bool main = go.CompareTag("MainCamera");
                // With three cameras of equal depth, the first untagged and the others tagged, the
                // second wins: it replaces the untagged one, and the third finds cameraMain
                // already true.
                if (!camera || cam->depth > camera->depth || (cam->depth == camera->depth && main && !cameraMain)) {
                    camera = cam;
                    cameraMain = main;
                }
            } else if (auto* l = dynamic_cast<Light*>(comp); l && !light) {
                light = l;
            }
        }
    });
    stats.camera = camera != nullptr;
    // Leaves viewProj_ and stats.meshes as they were.
    if (!camera) return;
    // Puts equal keys side by side, which the batch loop below depends on.
    std::sort(instances_.begin(), instances_.end(), [](const Instance& a, const Instance& b) { return a.key < b.key; });

    const Transform& ct = camera->gameObject().transform();
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    // The limits on near, far and field of view keep the projection's divisions away from zero,
    // even with a far plane set in front of the near one.
    const float nearZ = std::max(camera->nearClipPlane, 0.001f);
    const float farZ = std::max(camera->farClipPlane, nearZ + 0.01f);
    const Mat4 view = Mat4::View(ct.position(), ct.rotation());
    const Mat4 viewProj = Mat4::Perspective(std::clamp(camera->fieldOfView, 1.f, 179.f), aspect, nearZ, farZ) * view;
    viewProj_ = viewProj;

    // Used when no light was found. It is a direction of travel: down and towards +Z.
    Vec3 lightDir = Normalised({-0.3f, -1.f, 0.4f});
    Color lightColor{0.85f, 0.82f, 0.78f, 1.f};
    if (light) {
        lightDir = Normalised(light->gameObject().transform().forward());
        // A negative intensity counts as zero, so a light cannot darken the ambient part.
        const float k = std::max(light->intensity, 0.f);
        lightColor = {light->color.r * k, light->color.g * k, light->color.b * k, 1.f};
    }

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    // Both sides of a triangle are drawn, so the shape builders need not agree on a winding order.
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_);
    gl_.UniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.m);
    gl_.UniformMatrix4fv(u_.view, 1, GL_FALSE, view.m);
    gl_.Uniform3f(u_.lightDir, lightDir.x, lightDir.y, lightDir.z);
    gl_.Uniform3f(u_.lightColor, lightColor.r, lightColor.g, lightColor.b);
    gl_.Uniform3f(u_.ambient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
    gl_.Uniform1i(u_.fogOn, settings.fog ? 1 : 0);
    gl_.Uniform3f(u_.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    // The exponential modes have no density setting: it is chosen so that the fog
    // is nine-tenths thick at the end distance, like the linear mode's end.
    const float end = std::max(settings.fogEndDistance, 0.001f);
    const float mode = static_cast<float>(settings.fogMode);
    // Solves for the density that leaves a tenth of the colour at the end distance: exp(-2.3026)
    // is about 0.1, and so is exp(-1.5174²). With an end of 100 the exponential density is 0.023.
    // The linear mode ignores this value.
    const float density = settings.fogMode == FogMode::Exponential ? 2.3026f / end : 1.5174f / end;
    gl_.Uniform4f(u_.fogRange, settings.fogStartDistance, settings.fogEndDistance, mode, density);
    // The sampler reads unit 0, so unit 0 must also be the active one when the batches bind their
    // textures.
    gl_.Uniform1i(u_.tex, 0);
    gl_.ActiveTexture(GL_TEXTURE0);

    // One upload of every instance, then one instanced draw per shape and texture.
    upload_.clear();
    // Written in sorted order, so instance n starts at float 20 × n, which the batch offsets below
    // rely on.
    for (const Instance& in : instances_) {
        upload_.insert(upload_.end(), in.model, in.model + 16);
        upload_.insert(upload_.end(), in.color, in.color + 4);
    }
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (instances_.size() > instanceCapacity_) {
        // At least doubles, so a slowly growing scene does not reallocate every frame: from 256,
        // 300 instances give 512, while 600 give 600. The buffer keeps its name, so the vertex
        // arrays stay valid.
        instanceCapacity_ = std::max(instances_.size(), instanceCapacity_ * 2);
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * 20 * sizeof(float)), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    if (!upload_.empty())
        gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(float)), upload_.data());
    // Each pass takes one run of equal keys, from start up to but not including end.
    for (size_t start = 0; start < instances_.size();) {
        size_t end = start;
        while (end < instances_.size() && instances_[end].key == instances_[start].key) ++end;
        const Instance& first = instances_[start];
        const Mesh& mesh = meshes_[first.shape];
        gl_.BindVertexArray(mesh.vao);
        // The instance attributes start at this batch's first instance.
        gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // OpenGL 3.3 has no draw call with a first instance, so the pointers are moved instead.
        // For start = 3 and a = 1 the offset is (60 + 4) × 4 = 256 bytes.
        for (GLuint a = 0; a < 5; ++a)
            gl_.VertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                                    reinterpret_cast<void*>(static_cast<uintptr_t>((start * 20 + a * 4) * sizeof(float))));
        gl_.BindTexture(GL_TEXTURE_2D, first.texture);
        // The null pointer means offset 0 in the index buffer recorded in the vertex array.
        gl_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(end - start));
        ++stats.meshBatches;
        start = end;
    }
    stats.meshes = static_cast<int>(instances_.size());
    // Must come before the depth test is switched off, so that meshes can hide the lines behind
    // them.
    DrawLines(world, viewProj);
    gl_.BindVertexArray(0);
    gl_.Disable(GL_DEPTH_TEST);
}

}  // namespace engine::render::detail
