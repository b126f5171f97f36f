/*
 * Converts between JSON and engine values, driven by the ValueType that describes each value.
 * ReadValue and WriteValue switch on the kind and call themselves for list elements and record
 * fields, while ReadFields and WriteFields start them off for a whole component. References are
 * handed to the caller's RefReader or RefWriter. A failed read sets the message where the fault is
 * found, and each enclosing level then puts its own step at the front of the path as the calls
 * return. A null target runs the same shape checks without storing anything.
 */
#include "engine/reflect/detail/Codec.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldTypes.h"

namespace engine::reflect_detail {

// Joins the steps with dots, except that an index step attaches directly: "Spawner.modes", "[2]"
// and "mode" become "Spawner.modes[2].mode".
std::string ReadError::Where() const {
    std::string out;
    for (const std::string& p : path) {
        if (!out.empty() && p.front() != '[') out += '.';
        out += p;
    }
    return out;
}

std::string DescribeJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// Goes through text because widening a float straight to double exposes its rounding error.
// to_chars gives the fewest digits that still identify the float, so 0.1f becomes "0.1", and
// strtod then yields the double nearest 0.1, which the JSON writer prints as 0.1.
json FloatJson(float f) {
    char buf[64];
    // to_chars writes no terminator, so one byte is held back for the '\0' that strtod needs.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return json(std::strtod(buf, nullptr));
}

// Refuses an empty path, a leading slash, and a backslash or NUL anywhere, then compares whole
// segments with "..". "a/../b" is refused, while "a..b/c" passes because the dots are only part of
// a name.
bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // With a trailing slash, start ends up equal to the size. The last segment is then empty and
    // the loop leaves through the break below.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

namespace {

// Returns false so that a caller can report and leave in one statement. It does not touch
// err.path; the enclosing levels fill that in.
bool Fail(ReadError& err, std::string message) {
    err.message = std::move(message);
    return false;
}

bool Expect(const json& j, bool ok, const std::string& what, ReadError& err) {
    if (ok) return true;
    return Fail(err, "expected " + what + ", got " + DescribeJson(j));
}

// Needs an array of exactly n numbers, integers included. When a later element is bad, earlier
// ones have already been stored in `out`, so callers pass a local array and copy it to the real
// target only on success.
bool ReadFloats(const json& j, float* out, size_t n, const char* what, ReadError& err) {
    if (!j.is_array() || j.size() != n) return Fail(err, std::string("expected ") + what + ", got " + DescribeJson(j) +
                                                             (j.is_array() ? " of " + std::to_string(j.size()) : ""));
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return Fail(err, std::string("expected ") + what + ", element " + std::to_string(i) +
                                                    " is " + DescribeJson(j[i]));
        if (out) out[i] = j[i].get<float>();
    }
    return true;
}

// Takes an array of three or four numbers, or an object with r, g, b and an optional a. The target
// is written only once the whole colour has been accepted.
bool ReadColor(const json& j, Color* out, ReadError& err) {
    // The last 1 is the alpha used when none is given: [0.2, 0.4, 0.6] reads as opaque.
    float c[4] = {1, 1, 1, 1};
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) return Fail(err, "expected a colour [r,g,b,a], got an array of " + std::to_string(j.size()));
        if (!ReadFloats(j, c, j.size(), "a colour [r,g,b,a]", err)) return false;
    } else if (j.is_object()) {
        static const char* keys[] = {"r", "g", "b", "a"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            int k = -1;
            for (int i = 0; i < 4; ++i)
                if (it.key() == keys[i]) k = i;
            if (k < 0) return Fail(err, "unknown colour key '" + it.key() + "'");
            if (!it->is_number()) return Fail(err, "colour '" + it.key() + "' is " + DescribeJson(*it));
            c[k] = it->get<float>();
        }
        // A missing channel would otherwise silently keep its starting value of 1, so r, g and b
        // must be present; only a may be left out.
        for (int i = 0; i < 3; ++i)
            if (!j.contains(keys[i])) return Fail(err, std::string("colour without '") + keys[i] + "'");
    } else {
        return Fail(err, "expected a colour [r,g,b,a] or {\"r\":..}, got " + DescribeJson(j));
    }
    if (out) *out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

// Carries the state of a list read through the void pointer of listVisit, since the visitor lambda
// captures nothing. `index` goes in before each visit and `ok` brings the result back.
struct ListCtx {
    const json* items;
    const ValueType* element;
    RefReader* refs;
    ReadError* err;
    size_t index;
    bool ok;
};

}  // namespace

// Null succeeds and leaves out.null true, so callers must test that flag before using the id.
// Unknown keys are errors, which catches a misspelt "component" instead of ignoring it.
bool ParseRef(const json& j, const ValueType& type, RefSpec& out, std::string& error) {
    out = RefSpec{};
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref")) {
        error = "expected a reference {\"ref\": id} or null, got " + DescribeJson(j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "ref") {
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                error = "\"ref\" must be a non-empty id string";
                return false;
            }
            out.id = it->get<std::string>();
        } else if (it.key() == "component") {
            // Only a component reference may name a type, since that name selects among the
            // components of the object.
            if (type.kind != FieldKind::ComponentRef) {
                error = "a reference to a " + type.name + " takes no \"component\"";
                return false;
            }
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                error = "\"component\" must be a type name";
                return false;
            }
            out.component = it->get<std::string>();
        } else {
            error = "unknown key '" + it.key() + "' in a reference";
            return false;
        }
    }
    // Cleared only after every key has passed, so a failed parse still leaves the spec marked
    // null.
    out.null = false;
    return true;
}

// Writes in place as it goes, without rollback: after a failure in a list or record, the parts
// read before it keep their new values. Callers that need all or nothing can first run it with a
// null target, though record checks and the type test of references need a real one.
bool ReadValue(const json& j, const ValueType& t, void* target, RefReader& refs, ReadError& err) {
    switch (t.kind) {
        case FieldKind::Bool:
            if (!Expect(j, j.is_boolean(), "a boolean", err)) return false;
            if (target) *static_cast<bool*>(target) = j.get<bool>();
            return true;
        case FieldKind::Int: {
            // A number written as 3.0 is stored as floating point and is refused here, even though
            // its value is whole.
            if (!Expect(j, j.is_number_integer(), "an integer", err)) return false;
            // Unsigned values are compared as unsigned first. Read as int64_t,
            // 18446744073709551615 would turn into -1 and pass the range test.
            bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                               : (j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                  j.get<int64_t>() <= std::numeric_limits<int>::max());
            if (!fits) return Fail(err, "integer " + j.dump() + " is out of range");
            if (target) *static_cast<int*>(target) = static_cast<int>(j.get<int64_t>());
            return true;
        }
        case FieldKind::Float:
            if (!Expect(j, j.is_number(), "a number", err)) return false;
            if (target) *static_cast<float*>(target) = j.get<float>();
            return true;
        case FieldKind::Double:
            if (!Expect(j, j.is_number(), "a number", err)) return false;
            if (target) *static_cast<double*>(target) = j.get<double>();
            return true;
        case FieldKind::String:
            if (!Expect(j, j.is_string(), "a string", err)) return false;
            if (target) *static_cast<std::string*>(target) = j.get<std::string>();
            return true;
        case FieldKind::Enum: {
            if (!Expect(j, j.is_string(), "a member name of " + t.name, err)) return false;
            auto v = t.enumInfo->ValueOf(j.get_ref<const std::string&>());
            // Matching is by name only, so a number is refused even if it equals a member's value.
            // The error lists all the names to help correct the data.
            if (!v) {
                std::string members;
                for (auto& n : t.enumInfo->names) members += (members.empty() ? "" : ", ") + n;
                return Fail(err, "'" + j.get<std::string>() + "' is not a member of " + t.name + " (" + members + ")");
            }
            if (target) t.enumSet(target, *v);
            return true;
        }
        case FieldKind::Vec2: {
            float v[2];
            if (!ReadFloats(j, v, 2, "[x,y]", err)) return false;
            if (target) *static_cast<Vec2*>(target) = Vec2{v[0], v[1]};
            return true;
        }
        case FieldKind::Vec3: {
            float v[3];
            if (!ReadFloats(j, v, 3, "[x,y,z]", err)) return false;
            if (target) *static_cast<Vec3*>(target) = Vec3{v[0], v[1], v[2]};
            return true;
        }
        // A rotation is three Euler angles in JSON, not four quaternion components; WriteValue
        // emits the same form.
        case FieldKind::Quat: {
            float v[3];
            if (!ReadFloats(j, v, 3, "Euler angles [x,y,z] in degrees", err)) return false;
            if (target) *static_cast<Quat*>(target) = Quat::Euler(Vec3{v[0], v[1], v[2]});
            return true;
        }
        case FieldKind::Color: return ReadColor(j, static_cast<Color*>(target), err);
        case FieldKind::Asset: {
            std::string path;
            // Null and an empty "asset" string both store an empty path, which clears the
            // reference. The size test below refuses extra keys beside "asset".
            if (!j.is_null()) {
                if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string())
                    return Fail(err, "expected an asset {\"asset\": path} or null, got " + DescribeJson(j));
                path = j["asset"].get<std::string>();
                if (!path.empty() && !IsSafeAssetPath(path))
                    return Fail(err, "asset path '" + path + "' must be relative to the assets folder, without '..'");
            }
            if (target) static_cast<AssetRef*>(target)->path = std::move(path);
            return true;
        }
        case FieldKind::List: {
            if (!Expect(j, j.is_array(), "an array", err)) return false;
            // Without a target there is no list to resize or visit, so the JSON items are checked
            // directly.
            if (!target) {
                for (size_t i = 0; i < j.size(); ++i)
                    if (!ReadValue(j[i], *t.element, nullptr, refs, err)) {
                        err.path.insert(err.path.begin(), "[" + std::to_string(i) + "]");
                        return false;
                    }
                return true;
            }
            // Emptied before growing so that old elements are not reused. A record item only
            // writes the keys it contains, and would otherwise keep leftovers from the previous
            // element at that index.
            t.listResize(target, 0);
            t.listResize(target, j.size());
            ListCtx ctx{&j, t.element, &refs, &err, 0, true};
            // Stops at the first bad item, so ctx.err describes that one and the index added to
            // the path is its own.
            for (size_t i = 0; i < j.size() && ctx.ok; ++i) {
                ctx.index = i;
                t.listVisit(target, i, [](void* element, void* p) {
                    auto& c = *static_cast<ListCtx*>(p);
                    c.ok = ReadValue((*c.items)[c.index], *c.element, element, *c.refs, *c.err);
                }, &ctx);
                if (!ctx.ok) err.path.insert(err.path.begin(), "[" + std::to_string(i) + "]");
            }
            return ctx.ok;
        }
        // Keys absent from the JSON leave their fields as they are, so defaults survive; an
        // unknown key is an error.
        case FieldKind::Record: {
            if (!Expect(j, j.is_object(), "an object", err)) return false;
            const RecordInfo& rec = t.record();
            for (auto it = j.begin(); it != j.end(); ++it) {
                const FieldInfo* f = rec.FindField(it.key());
                if (!f) {
                    err.path.insert(err.path.begin(), it.key());
                    return Fail(err, "unknown field of " + rec.name);
                }
                if (!ReadValue(*it, *f->type, target ? f->access(target) : nullptr, refs, err)) {
                    err.path.insert(err.path.begin(), it.key());
                    return false;
                }
            }
            // Runs after all the fields are in, since it judges the finished record. It needs a
            // real object and is therefore skipped when the target is null.
            if (target && t.check)
                if (std::string problem = t.check(target); !problem.empty()) return Fail(err, problem);
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::TransformRef: {
            Object* obj = nullptr;
            std::string error;
            // In check mode Resolve may succeed and leave obj null, so the object's type is tested
            // only when there is a target to set.
            if (!refs.Resolve(j, t, obj, error)) return Fail(err, error);
            if (target && !t.refSet(target, obj)) return Fail(err, "the referenced object is not a " + t.name);
            return true;
        }
    }
    // Reached only for a kind that has no case above.
    return Fail(err, "unsupported field kind");
}

// Mirrors the forms ReadValue accepts. Floats go through FloatJson in every compound kind too, so
// vectors and colours also get short decimals.
json WriteValue(const void* v, const ValueType& t, const RefWriter& refs) {
    switch (t.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(v);
        case FieldKind::Int: return *static_cast<const int*>(v);
        case FieldKind::Float: return FloatJson(*static_cast<const float*>(v));
        case FieldKind::Double: return *static_cast<const double*>(v);
        case FieldKind::String: return *static_cast<const std::string*>(v);
        case FieldKind::Enum: {
            int64_t x = t.enumGet(v);
            const std::string* n = t.enumInfo->NameOf(x);
            // A value outside the member list has no name; its number keeps the dump honest.
            return n ? json(*n) : json(x);
        }
        case FieldKind::Vec2: {
            auto& p = *static_cast<const Vec2*>(v);
            return json::array({FloatJson(p.x), FloatJson(p.y)});
        }
        case FieldKind::Vec3: {
            auto& p = *static_cast<const Vec3*>(v);
            return json::array({FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)});
        }
        case FieldKind::Quat: {
            Vec3 e = static_cast<const Quat*>(v)->eulerAngles();
            return json::array({FloatJson(e.x), FloatJson(e.y), FloatJson(e.z)});
        }
        case FieldKind::Color: {
            auto& c = *static_cast<const Color*>(v);
            return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
        }
        case FieldKind::Asset: {
            auto& a = *static_cast<const AssetRef*>(v);
            // An empty path becomes null rather than an empty "asset" string.
            return a.empty() ? json(nullptr) : json{{"asset", a.path}};
        }
        case FieldKind::List: {
            json out = json::array();
            // listVisit takes a mutable pointer, hence the cast.
            void* list = const_cast<void*>(v);  // visited read-only
            struct Ctx {
                const ValueType* element;
                const RefWriter* refs;
                json* out;
            } ctx{t.element, &refs, &out};
            for (size_t i = 0, n = t.listSize(v); i < n; ++i)
                t.listVisit(list, i, [](void* e, void* p) {
                    auto& c = *static_cast<Ctx*>(p);
                    c.out->push_back(WriteValue(e, *c.element, *c.refs));
                }, &ctx);
            return out;
        }
        case FieldKind::Record: {
            json out = json::object();
            void* rec = const_cast<void*>(v);
            for (const FieldInfo& f : t.record().fields) out[f.name] = WriteValue(f.access(rec), *f.type, refs);
            return out;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::TransformRef: {
            // An unset reference is written as null, which ParseRef reads back as cleared.
            Object* target = t.refGet(v);
            return target ? refs(*target, t) : json(nullptr);
        }
    }
    return nullptr;
}

// Stops at the first failing key, with earlier fields already written if there is a target. Fields
// that are not mentioned keep their values.
bool ReadFields(const json& fields, const TypeInfo& type, Component* target, RefReader& refs, ReadError& err) {
    if (!fields.is_object()) return Fail(err, "\"fields\" must be an object, got " + DescribeJson(fields));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        // Drops steps left by an earlier use of the same ReadError, so the path describes this
        // field alone.
        err.path.clear();
        if (!f) {
            err.path.push_back(type.name() + "." + it.key());
            return Fail(err, "unknown field of " + type.name());
        }
        if (!ReadValue(*it, *f->type, target ? f->access(static_cast<void*>(target)) : nullptr, refs, err)) {
            // The type name joins the outermost step, giving paths such as "Camera.depth".
            err.path.insert(err.path.begin(), type.name() + "." + it.key());
            return false;
        }
    }
    return true;
}

json WriteFields(const Component& component, const TypeInfo& type, const RefWriter& refs) {
    json out = json::object();
    // Converts from Component* to void*, as ReadFields does, so that access() receives the same
    // base address in both directions.
    void* owner = static_cast<void*>(const_cast<Component*>(&component));  // read-only
    for (const FieldInfo& f : type.fields()) out[f.name] = WriteValue(f.access(owner), *f.type, refs);
    return out;
}

}  // namespace engine::reflect_detail
