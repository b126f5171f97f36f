/*
 * Turns anchors, offsets and local positions into rectangles in canvas units, and finds the
 * selectable under a point. RectOf climbs to the root or to an object that covers the canvas, then
 * applies ChildRect on the way back down. SelectableAt goes the other way: it gathers the shown
 * canvases, sorts them and descends each tree, passing every parent rectangle to its children.
 * Both use ChildRect, so they agree on where a widget is.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Touch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

CanvasSpace CanvasSpace::For(int screenWidth, int screenHeight) {
    CanvasSpace s;
    // At least one pixel per side, so a zero-sized window cannot make the scale zero and the
    // divisions below undefined.
    const float w = static_cast<float>(std::max(screenWidth, 1)), h = static_cast<float>(std::max(screenHeight, 1));
    // The smaller ratio wins, so the whole reference area fits. For 2400 x 1080 the ratios are
    // 1.25 and 1, giving scale 1 and a canvas of 2400 x 1080 units.
    s.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    s.width = w / s.scale;
    s.height = h / s.scale;
    return s;
}

const Widget* RectWidget(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* w = dynamic_cast<const Widget*>(c.get()); w && !c->destroyRequested()) return w;
    return nullptr;
}

namespace {

bool CoversCanvas(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (c->destroyRequested()) continue;
        if (dynamic_cast<const Canvas*>(c.get())) return true;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->fullScreen) return true;
    }
    return false;
}

// One axis: the start and length of the rectangle inside [lo, lo + len] of the parent.
void Axis(float lo, float len, float aMin, float aMax, float oMin, float oMax, float size, float move, float& start,
          float& length) {
    // With lo 100, len 400, anchors 0 and 1, offsets 10 and -20 and no move, the result starts at
    // 110 and is 370 long. With both anchors at 0.5 and size 100 it starts at 250.
    const float from = lo + len * aMin, to = lo + len * aMax;
    if (aMin == aMax) {
        length = size;
        start = from - size * 0.5f + move;
    } else {
        start = from + oMin + move;
        // The move is in both ends, so it shifts the rectangle without resizing it. Offsets that
        // cross give length 0, not a negative one.
        length = std::max(0.f, (to + oMax + move) - start);
    }
}

}  // namespace

UiRect ChildRect(const GameObject& object, const UiRect& parent, const CanvasSpace& space) {
    if (CoversCanvas(object)) return space.full();
    const Vec3 move = object.transform().localPosition;
    const Widget* w = RectWidget(object);
    if (!w) return {parent.x + move.x, parent.y + move.y, parent.width, parent.height};
    UiRect r;
    Axis(parent.x, parent.width, w->anchorMin.x, w->anchorMax.x, w->offsetMin.x, w->offsetMax.x, w->size.x, move.x,
         r.x, r.width);
    Axis(parent.y, parent.height, w->anchorMin.y, w->anchorMax.y, w->offsetMin.y, w->offsetMax.y, w->size.y, move.y,
         r.y, r.height);
    return r;
}

UiRect RectOf(const GameObject& object, const CanvasSpace& space) {
    const Transform* parent = object.transform().parent();
    // A covering object ignores its ancestors, so the climb can stop here.
    if (!parent || CoversCanvas(object)) return ChildRect(object, space.full(), space);
    return ChildRect(object, RectOf(parent->gameObject(), space), space);
}

namespace {

void HitVisit(GameObject& object, const UiRect& parent, const CanvasSpace& space, bool root, Vec2 point,
              Selectable*& found, UiRect& foundRect) {
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    if (!root && object.GetComponent<Canvas>()) return;  // hit-tested with its own canvas
    const UiRect rect = root ? space.full() : ChildRect(object, parent, space);
    if (auto* s = object.GetComponent<Selectable>(); s && rect.Contains(point) && CanTap(*s)) {
        found = s;  // later in drawing order is on top
        foundRect = rect;
    }
    // A scroll viewport clips its rows: outside it none of them can be touched.
    if (auto* scroll = object.GetComponent<ScrollView>(); scroll && scroll->enabled() && !rect.Contains(point))
        return;
    for (Transform* child : object.transform().children())
        HitVisit(child->gameObject(), rect, space, false, point, found, foundRect);
}

}  // namespace

Selectable* SelectableAt(Vec2 point, const CanvasSpace& space, UiRect* rect) {
    std::vector<Canvas*> canvases;
    World::Current().VisitObjects(false, [&](GameObject& go) {
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled() && !go.destroyRequested() && Canvas::ShownFor(go))
            canvases.push_back(c);
        return true;
    });
    // Stable, so canvases with equal sorting order keep the order in which they were visited.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Selectable* found = nullptr;
    UiRect foundRect;
    for (Canvas* c : canvases) HitVisit(c->gameObject(), space.full(), space, true, point, found, foundRect);
    if (rect && found) *rect = foundRect;
    return found;
}

}  // namespace engine::ui
