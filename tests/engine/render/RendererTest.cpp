// Offscreen pictures checked pixel by pixel where the outcome is certain.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Touch.h"
#include "engine/render/ScreenCapture.h"
#include "support/GameRun.h"
#include "support/WorldFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using engine::render::Renderer;

// Channels are int and not bytes, so differences between them can be negative.
struct Rgb {
    int r, g, b;
};

// 640 × 360: a third of the 1920 × 1080 canvas, so one pixel is three canvas units.
std::unique_ptr<Renderer> MakeRenderer(std::string* why, int w = 640, int h = 360) {
    // Gives null and fills why when no renderer can be made, which lets the tests skip on machines
    // without graphics.
    engine::render::RendererOptions o;
    o.offscreen = true;
    o.width = w;
    o.height = h;
    return Renderer::Create(o, why);
}

// Declares why_ and the renderer in the scope of the caller, so it can be used once per scope.
// GTEST_SKIP returns from the enclosing function, so the macro belongs directly in the test body.
// The caller supplies the last semicolon.
#define REQUIRE_RENDERER(r)                                                \
    std::string why_;                                                      \
    auto r = MakeRenderer(&why_);                                          \
    if (!r) GTEST_SKIP() << "no OpenGL context can be made here: " << why_

class Picture {
public:
    // The pixels are copied out here, so a picture keeps its content when the renderer draws
    // again.
    explicit Picture(const Renderer& r) : w_(r.width()) { EXPECT_TRUE(r.ReadPixels(rgba_)); }
    // Pixel at (x, y), top-left origin.
    Rgb at(int x, int y) const {
        // Four bytes per pixel, rows from the top: at width 640 the pixel (5, 5) starts at byte (5
        // * 640 + 5) * 4 = 12820. There is no range check, so callers must stay inside the
        // picture.
        const size_t i = (static_cast<size_t>(y) * w_ + x) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    // Pixels in the box that differ from `bg` by more than a little.
    int Differing(int x0, int y0, int x1, int y1, Rgb bg) const {
        // The box excludes x1 and y1. A pixel counts when its three channel differences add up to
        // more than 30, so slight rounding or smoothing is ignored.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = at(x, y);
                if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 30) ++n;
            }
        return n;
    }

private:
    int w_;
    std::vector<uint8_t> rgba_;
};

// Allows 3 steps per channel for rounding in blending and colour conversion; what tells which
// sample failed.
void ExpectNear(Rgb p, Rgb want, const char* what) {
    EXPECT_NEAR(p.r, want.r, 3) << what;
    EXPECT_NEAR(p.g, want.g, 3) << what;
    EXPECT_NEAR(p.b, want.b, 3) << what;
}

class RendererTest : public testsupport::WorldTest {
protected:
    engine::ui::Canvas& MakeCanvas(int sorting = 0) {
        auto& c = world.CreateGameObject("Canvas").AddComponent<engine::ui::Canvas>();
        // A canvas with a higher order is drawn over the lower ones, which the overlay test
        // depends on.
        c.sortingOrder = sorting;
        return c;
    }
    template <class T>
    T& Child(GameObject& parent, const char* name) {
        GameObject& go = world.CreateGameObject(name);
        // The object is parented before the component is added, so the component begins life
        // already beneath its canvas.
        go.transform().SetParent(&parent.transform(), false);
        return go.AddComponent<T>();
    }
};

TEST_F(RendererTest, ButtonRectangleIsWhereItsAnchorsAndPositionPutIt) {
    REQUIRE_RENDERER(r);
    auto& canvas = MakeCanvas();
    // Anchored at the lower-right corner, 300 × 150 units, centred 300 left of and 150 up from it.
    auto& image = Child<engine::ui::Image>(canvas.gameObject(), "Play");
    image.gameObject().AddComponent<engine::ui::Button>();
    // The corner is at (1920, 0) in canvas units with y pointing up, so the centre lands at (1620,
    // 150), which is pixel (540, 310).
    image.anchorMin = image.anchorMax = {1, 0};
    image.size = {300, 150};
    image.gameObject().transform().localPosition = {-300, 150, 0};
    image.color = {1, 0, 0, 1};
    Frames(1);
    r->Render(world);
    Picture pic(*r);
    // Canvas rectangle x 1470..1770, y 75..225 → pixels x 490..590, rows 285..335 from the top.
    ExpectNear(pic.at(540, 310), {255, 0, 0}, "centre");
    // Both corner samples are two pixels inside the edges, so a shift or a wrong size of a few
    // pixels is noticed.
    ExpectNear(pic.at(492, 287), {255, 0, 0}, "inside the upper-left corner");
    ExpectNear(pic.at(588, 333), {255, 0, 0}, "inside the lower-right corner");
    // The boxes end four pixels short of the button, so smoothing along its edge cannot count as a
    // difference.
    EXPECT_EQ(pic.Differing(470, 280, 486, 340, pic.at(5, 5)), 0) << "left of the button";
    EXPECT_EQ(pic.Differing(490, 265, 590, 281, pic.at(5, 5)), 0) << "above the button";
}

TEST_F(RendererTest, FullyOpaqueFullScreenOverlayCoversEverythingBelow) {
    REQUIRE_RENDERER(r);
    auto& below = MakeCanvas(0);
    auto& white = Child<engine::ui::Image>(below.gameObject(), "White");
    white.fullScreen = true;
    auto& label = Child<engine::ui::Label>(below.gameObject(), "Text");
    label.text = "visible only without the overlay";
    // Order 10 puts this canvas above the first one, which has order 0.
    auto& overlay = MakeCanvas(10);
    auto& fade = Child<engine::ui::Image>(overlay.gameObject(), "Fade");
    fade.fullScreen = true;
    fade.color = {0, 0, 0, 1};
    Frames(1);
    r->Render(world);
    Picture pic(*r);
    // The whole picture is compared with black, so a strip left open at any border fails too.
    EXPECT_EQ(pic.Differing(0, 0, 640, 360, {0, 0, 0}), 0);
    fade.color.a = 0.5f;  // half way: grey
    // No frame is run in between, so the new alpha must take effect at drawing time. Half of white
    // under half of black gives about 128.
    r->Render(world);
    Picture half(*r);
    ExpectNear(half.at(5, 5), {128, 128, 128}, "half-faded white");
}

TEST_F(RendererTest, LabelsDrawLatinCyrillicAndChineseText) {
    REQUIRE_RENDERER(r);
    auto& canvas = MakeCanvas();
    // One text for each script the font has to cover.
    const char* texts[] = {"Play", "Играть", "加载中."};
    for (int i = 0; i < 3; ++i) {
        auto& label = Child<engine::ui::Label>(canvas.gameObject(), texts[i]);
        label.text = texts[i];
        label.size = {600, 150};
        // The heights are 300, 0 and -300 units from the centre, which is 100 pixels apart.
        label.gameObject().transform().localPosition = {0, 300.f - 300.f * i, 0};
    }
    Frames(1);
    r->Render(world);
    Picture pic(*r);
    // The background is taken from a corner that none of the label boxes reaches.
    const Rgb bg = pic.at(2, 2);
    // Each label's box: 200 × 50 pixels centred at x 320, rows 80, 180, 280.
    for (int i = 0; i < 3; ++i) {
        const int cy = 80 + 100 * i;
        // The box holds 10000 pixels and more than 40 must differ, so the check asks for visible
        // ink and not for exact glyph shapes.
        EXPECT_GT(pic.Differing(220, cy - 25, 420, cy + 25, bg), 40) << texts[i];
    }
}

TEST_F(RendererTest, RichTextTagsColourTheirSpanAndAreNotDrawnAsText) {
    REQUIRE_RENDERER(r);
    auto& canvas = MakeCanvas();
    auto& plain = Child<engine::ui::Label>(canvas.gameObject(), "Plain");
    plain.text = "Lives";
    plain.size = {600, 150};
    plain.gameObject().transform().localPosition = {0, 200, 0};
    auto& tagged = Child<engine::ui::Label>(canvas.gameObject(), "Tagged");
    // The visible letters are the same as in the plain label, so the two can be compared by their
    // amount of ink.
    tagged.text = "<b>Li</b><color=#ff0000>ves</color>";
    tagged.size = {600, 150};
    tagged.gameObject().transform().localPosition = {0, -200, 0};
    Frames(1);
    r->Render(world);
    Picture pic(*r);
    // Counts matching pixels in a band of rows, with x from 200 to 440 so that the 200 pixel wide
    // labels fit with room to spare. The plain label is centred near row 113 and the tagged one
    // near row 247.
    auto count = [&](int y0, int y1, auto pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 200; x < 440; ++x) n += pred(pic.at(x, y)) ? 1 : 0;
        return n;
    };
    // The limits are loose so that partly covered edge pixels of red letters count, while white
    // ones do not, since their green and blue are high.
    auto red = [](Rgb p) { return p.r > 150 && p.g < 80 && p.b < 80; };
    // Pure red adds up to 255, so red letters count as ink just like white ones.
    auto ink = [](Rgb p) { return p.r + p.g + p.b > 200; };
    EXPECT_EQ(count(90, 150, red), 0) << "the plain label is white";
    EXPECT_GT(count(220, 280, red), 20) << "the coloured span is red";
    // The tags themselves are not drawn: the tagged text is about as wide as the plain one.
    const int plainInk = count(90, 150, ink), taggedInk = count(220, 280, ink);
    // With its tags drawn the text would be 35 characters long against 5, far beyond twice the
    // ink. The margin leaves room for the bold letters.
    EXPECT_GT(taggedInk, plainInk / 2);
    EXPECT_LT(taggedInk, plainInk * 2);
}

TEST_F(RendererTest, ExtremeFogTurnsFarObjectsToTheFogColour) {
    REQUIRE_RENDERER(r);
    auto& settings = world.Service<engine::RenderSettings>();
    settings.fog = true;
    settings.fogMode = engine::FogMode::Linear;
    // Fog is absent up to a distance of 6 and complete from 9, so the boxes at 3 and 12 lie
    // clearly on either side.
    settings.fogStartDistance = 6;
    settings.fogEndDistance = 9;
    settings.fogColor = {0, 0, 0, 1};
    // White ambient light shows the near box in its own colour although the scene has no light.
    settings.ambientLight = {1, 1, 1, 1};
    auto& cam = world.CreateGameObject("Cam").AddComponent<engine::Camera>();
    cam.gameObject().tag = "MainCamera";
    cam.farClipPlane = 15;
    // Boxes are only 0.1 of a unit deep, so the whole box lies at nearly the same distance and
    // gets the same fog.
    auto box = [&](const char* name, Vec3 at, float size) {
        auto& mr = world.CreateGameObject(name).AddComponent<engine::MeshRenderer>();
        mr.color = {1, 1, 1, 1};
        mr.gameObject().transform().localPosition = at;
        mr.gameObject().transform().localScale = {size, size, 0.1f};
    };
    box("Near", {-1.2f, 0, 3}, 1.f);   // left of centre, inside the fog's start
    box("Far", {4.f, 0, 12}, 4.f);     // right of centre, past its end
    box("Beyond", {0, 3.5f, 30}, 10.f);  // past the far clip
    Frames(1);
    r->Render(world);
    Picture pic(*r);
    // The near box spans about 73 to 177 pixels left of the centre, and the sample at 140 is well
    // inside.
    EXPECT_GT(pic.at(320 - 140, 180).r, 200) << "a near white box stays white";
    // The far box spans about 52 to 156 pixels right of the centre. Its own colour is white, so
    // black here can only come from the fog.
    ExpectNear(pic.at(320 + 90, 180), {0, 0, 0}, "a far box is all fog");
    ExpectNear(pic.at(320, 20), {0, 0, 0}, "past the far clip: the fog colour");
    EXPECT_TRUE(r->stats().camera);
    // The box past the far clip plane is part of this count.
    EXPECT_EQ(r->stats().meshes, 3);
}

TEST_F(RendererTest, MeshesOfOneShapeAndTextureShareOneDrawCall) {
    REQUIRE_RENDERER(r);
    auto& cam = world.CreateGameObject("Cam").AddComponent<engine::Camera>();
    cam.gameObject().tag = "MainCamera";
    // The shapes are interleaved on purpose: batching only neighbours would give six batches.
    const engine::MeshShape shapes[] = {engine::MeshShape::Box, engine::MeshShape::Sphere, engine::MeshShape::Box,
                                        engine::MeshShape::Capsule, engine::MeshShape::Box, engine::MeshShape::Sphere};
    for (int i = 0; i < 6; ++i) {
        auto& mr = world.CreateGameObject("M").AddComponent<engine::MeshRenderer>();
        mr.shape = shapes[i];
        mr.color = {i * 0.15f, 0.5f, 1, 1};  // colours differ: they do not split batches
        mr.gameObject().transform().localPosition = {static_cast<float>(i) - 2.5f, 0, 6};
    }
    // A seventh renderer that must not show up in the counts because it is disabled.
    auto& hidden = world.CreateGameObject("Off").AddComponent<engine::MeshRenderer>();
    hidden.SetEnabled(false);
    Frames(1);
    r->Render(world);
    EXPECT_EQ(r->stats().meshes, 6);
    // Three boxes, two spheres and one capsule make one batch per shape.
    EXPECT_EQ(r->stats().meshBatches, 3);
}

TEST_F(RendererTest, MissingFontDrawsPlaceholderBoxesAndMissingSpriteFlatColour) {
    // The options are filled in by hand because MakeRenderer offers no way to set a font path.
    engine::render::RendererOptions o;
    o.offscreen = true;
    o.width = 640;
    o.height = 360;
    o.fontPath = "/nonexistent/font.ttf";
    std::string why;
    auto r = Renderer::Create(o, &why);
    // A missing font must not stop the renderer from being made, so null is treated as a missing
    // graphics context, as elsewhere.
    if (!r) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    auto& canvas = MakeCanvas();
    auto& label = Child<engine::ui::Label>(canvas.gameObject(), "Text");
    label.text = "abc";
    label.size = {600, 150};
    auto& image = Child<engine::ui::Image>(canvas.gameObject(), "Sprite");
    image.sprite = {"no/such/sprite.png"};
    image.color = {0, 0, 1, 1};
    image.gameObject().transform().localPosition = {0, -300, 0};
    Frames(1);
    r->Render(world);
    Picture pic(*r);
    // The label stays in the middle of the canvas, so its 600 by 150 units cover pixels 220 to 420
    // and rows 155 to 205.
    EXPECT_GT(pic.Differing(220, 155, 420, 205, pic.at(2, 2)), 40) << "placeholder boxes where the text is";
    // The image is centred 300 units below the middle, which is row 280. It is filled with its own
    // colour when the sprite file cannot be found.
    ExpectNear(pic.at(320, 280), {0, 0, 255}, "flat colour for a missing sprite");
}

// The real fade overlay of the game: at the end of the fade-out from the play window
// the screen is black, with the loading text drawn on it.
TEST(RendererGameTest, FadeOutToTheFirstLevelEndsOnBlackWithTheLoadingText) {
    app::Script script = app::ParseScript("pref int Age 30\n");
    testsupport::GameRun run(script);
    std::string why;
    engine::render::RendererOptions o;
    o.offscreen = true;
    o.width = 640;
    o.height = 360;
    auto r = Renderer::Create(o, &why);
    if (!r) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    // The check for an empty list comes first because back() needs at least one line.
    ASSERT_TRUE(run.StepUntil([&] { return !run.Lines("scene_loaded").empty() && run.Lines("scene_loaded").back()["index"] == 2; }));
    run.Seconds(3.5);
    // An ASSERT in here leaves only the lambda and not the test, which is also why the lambda
    // returns nothing.
    auto tap = [&](const char* key) {
        auto found = engine::ui::FindButtonByKey(key);
        ASSERT_TRUE(found) << found.whyNot;
        ASSERT_TRUE(engine::ui::Tap(*found.widget));
        run.Frames(2);
    };
    tap("playsettings_clickopen");
    tap("playsettings_clickplay");
    ASSERT_FALSE(run.Lines("fade").empty());
    // The length is read from the game's own log, so the test keeps working when the fade is made
    // longer or shorter.
    const double duration = run.Lines("fade").back()["duration"].get<double>();
    // A tenth of a second more than the fade takes, so that the overlay has reached full black.
    run.Seconds(duration + 0.1);
    r->Render(run.world());
    Picture pic(*r);
    // The black samples keep clear of the lower-right corner, where the text is drawn.
    ExpectNear(pic.at(3, 3), {0, 0, 0}, "corner");
    ExpectNear(pic.at(320, 30), {0, 0, 0}, "top");
    ExpectNear(pic.at(3, 356), {0, 0, 0}, "lower-left corner");
    // The loading text sits at the lower-right corner.
    EXPECT_GT(pic.Differing(480, 310, 640, 360, {0, 0, 0}), 30);
}

}  // namespace

namespace {

TEST(ScreenCaptureTest, FileNameIsTheLocalDateAndTimeYearFirst) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 11 stands for December and must come
    // out as 12. The one-digit values check that zeros are filled in.
    t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 6, t.tm_hour = 8, t.tm_min = 5, t.tm_sec = 9;
    EXPECT_EQ(engine::render::CaptureFileName(t), "nivalor_2026-12-06_08-05-09.png");
}

}  // namespace

namespace {

// Saves the picture for a look by eye when NIVALOR_TEST_PICTURES names a folder.
void KeepPicture(const Renderer& r, const char* name) {
    const char* dir = std::getenv("NIVALOR_TEST_PICTURES");
    // An unset or empty variable means that nothing is written, so ordinary runs leave no files
    // behind.
    if (!dir || !*dir) return;
    std::string why;
    EXPECT_TRUE(r.SavePng(std::string(dir) + "/" + name + ".png", &why)) << why;
}

TEST_F(RendererTest, AnOutlinedImageHasABandOfTheOutlineColourAroundIt) {
    REQUIRE_RENDERER(r);
    auto& canvas = MakeCanvas();
    auto& image = Child<engine::ui::Image>(canvas.gameObject(), "Card");
    image.size = {300, 150};  // pixels x 270..370, rows 155..205
    image.color = {1, 1, 1, 1};
    // The outline is given in canvas units, and its band therefore covers x 267 to 270 on the left
    // and rows 152 to 155 above.
    image.material.SetFloat("_Outline", 9);  // three pixels
    image.material.SetColor("_OutlineColor", {1, 0, 0, 1});
    // A second image without the settings shows that they stay with the one image they were made
    // on.
    auto& plain = Child<engine::ui::Image>(canvas.gameObject(), "Plain");
    plain.size = {300, 150};
    plain.gameObject().transform().localPosition = {0, -300, 0};  // rows 255..305
    plain.color = {1, 1, 1, 1};
    Frames(1);
    r->Render(world);
    KeepPicture(*r, "outline");
    Picture pic(*r);
    const Rgb bg = pic.at(5, 5);
    ExpectNear(pic.at(320, 180), {255, 255, 255}, "the image itself");
    // Two pixels outside the image and one inside the outer edge of the band.
    ExpectNear(pic.at(268, 180), {255, 0, 0}, "left of the image, inside the outline");
    ExpectNear(pic.at(320, 153), {255, 0, 0}, "above the image, inside the outline");
    // Three pixels beyond the band, which catches an outline that is too wide.
    ExpectNear(pic.at(264, 180), bg, "past the outline");
    // The same distance from the left edge as the red sample, but beside the plain image.
    ExpectNear(pic.at(268, 280), bg, "an image without the outline has none");
}

TEST_F(RendererTest, AScrollViewportClipsItsRows) {
    REQUIRE_RENDERER(r);
    auto& canvas = MakeCanvas();
    auto& view = Child<engine::ui::Image>(canvas.gameObject(), "View");
    view.size = {400, 300};  // pixels x 254..387, rows 130..230
    view.color = {0, 0, 1, 1};
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollView>();
    auto& content = Child<engine::ui::Widget>(view.gameObject(), "Rows");
    // Anchors from corner to corner stretch the content over the viewport, so positions of the
    // rows count from the viewport's centre.
    content.anchorMin = {0, 0};
    content.anchorMax = {1, 1};
    scroll.content = &content.gameObject();
    // A row reaching 150 units past the viewport's bottom edge, and one wholly beyond.
    auto& row = Child<engine::ui::Image>(content.gameObject(), "Row");
    row.size = {300, 300};
    // The row reaches from the viewport's centre to 300 units below it, which is rows 180 to 280
    // of the picture. Only rows 180 to 230 lie inside.
    row.gameObject().transform().localPosition = {0, -150, 0};
    row.color = {1, 0, 0, 1};
    auto& below = Child<engine::ui::Image>(content.gameObject(), "Below");
    below.size = {300, 60};
    // Spans 210 to 270 units below the centre, while the viewport ends at 150.
    below.gameObject().transform().localPosition = {0, -240, 0};
    below.color = {0, 1, 0, 1};
    Frames(1);
    r->Render(world);
    KeepPicture(*r, "scroll_clip");
    Picture pic(*r);
    const Rgb bg = pic.at(5, 5);
    ExpectNear(pic.at(320, 200), {255, 0, 0}, "the row inside the viewport");
    ExpectNear(pic.at(320, 140), {0, 0, 255}, "the viewport above the row");
    // Row 245 lies within the red image but 15 pixels under the viewport, so only clipping can
    // leave the background here.
    ExpectNear(pic.at(320, 245), bg, "the row below the viewport is cut");
    // Both the green image and the rest of the red one would cover this pixel without clipping.
    ExpectNear(pic.at(320, 260), bg, "a row wholly outside is not drawn");
}

TEST_F(RendererTest, SpritesShowInsideOrOutsideTheMasksAsTheyAsk) {
    REQUIRE_RENDERER(r);
    auto& cam = world.CreateGameObject("Cam").AddComponent<engine::Camera>();
    cam.gameObject().tag = "MainCamera";
    // 6 m ahead a metre is about 52 pixels; the mask covers x and y within ±1 m.
    auto& mask = world.CreateGameObject("Mask").AddComponent<engine::SpriteMask>();
    // On the picture the mask covers about x 268 to 372 and rows 128 to 232.
    mask.size = {2, 2};
    mask.gameObject().transform().localPosition = {0, 0, 6};
    // Places a sprite on the camera's axis at depth z and returns it, so that a caller can still
    // move it.
    auto sprite = [&](const char* name, Color c, engine::Vec2 size, float z, engine::SpriteMaskInteraction mode) {
        auto& s = world.CreateGameObject(name).AddComponent<engine::SpriteRenderer>();
        s.color = c;
        s.size = size;
        s.maskInteraction = mode;
        s.gameObject().transform().localPosition = {0, 0, z};
        return &s;
    };
    sprite("Inside", {1, 0, 0, 1}, {4, 1}, 6, engine::SpriteMaskInteraction::VisibleInsideMask);
    // Slightly nearer than the red sprite, so it would hide the red one wherever the mask did not
    // cut it.
    sprite("Outside", {0, 0, 1, 1}, {4, 0.4f}, 5.9f, engine::SpriteMaskInteraction::VisibleOutsideMask);
    sprite("Free", {0, 1, 0, 1}, {4, 0.4f}, 6, engine::SpriteMaskInteraction::None)
        ->gameObject().transform().localPosition = {0, -1.5f, 6};
    Frames(1);
    r->Render(world);
    KeepPicture(*r, "sprite_masks");
    Picture pic(*r);
    const Rgb bg = pic.at(5, 5);
    // Both sprites cover the centre. Red can show only if the nearer blue one is cut inside the
    // mask.
    ExpectNear(pic.at(320, 180), {255, 0, 0}, "inside the mask: the inside sprite, the outside one cut");
    // The sprites reach about 104 pixels to each side and the mask only 52, so 78 is on both
    // sprites but outside the mask.
    ExpectNear(pic.at(320 + 78, 180), {0, 0, 255}, "outside the mask: the outside sprite");
    // Row 200 is 20 below the centre, on the red sprite with its 26 rows each way but past the
    // blue one with its 10 or so.
    ExpectNear(pic.at(320 + 78, 200), bg, "outside the mask the inside sprite is cut");
    ExpectNear(pic.at(320 + 30, 200), {255, 0, 0}, "inside the mask, off the outside sprite");
    ExpectNear(pic.at(320 + 78, 180 + 78), {0, 255, 0}, "a sprite that ignores masks");
    // The mask itself is not counted as a sprite.
    EXPECT_EQ(r->stats().sprites, 3);
}

}  // namespace
