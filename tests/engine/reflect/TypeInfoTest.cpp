/*
 * Checks the reflection registry and the helpers that use it. The first tests read type
 * descriptions, the text listing and the enum names without a world. The later ones act on
 * components in a world: InvokeMethod calls a method by name, and LoadFields and DumpFields move
 * values between a component and json. Refused input must return false, and where a message is due
 * it must reach the fixture's errors.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "ReflectFixture.h"
#include "engine/reflect/Fields.h"

using engine::TypeRegistry;
using nlohmann::json;

namespace reflect_test {
namespace {

// Keeps the order of fields(), which the callers check as well as the names.
std::vector<std::string> FieldNames(const engine::TypeInfo& t) {
    std::vector<std::string> out;
    for (auto& f : t.fields()) out.push_back(f.name);
    return out;
}

TEST(TypeRegistry, DescriptionsChainBaseFirst) {
    const auto* menu = TypeRegistry::Instance().Find("ProbeMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->baseName(), "ProbeBase");
    EXPECT_TRUE(menu->creatable());
    auto names = FieldNames(*menu);
    // At least three names are needed, because the next lines index the first three. More may
    // follow without breaking the test.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "fadeTime");
    EXPECT_EQ(names[1], "logEnabled");
    EXPECT_EQ(names[2], "versionText");
    // The field is found through the derived type but still reports the class that declared it.
    EXPECT_EQ(menu->FindField("fadeTime")->declaredIn, "ProbeBase");
    EXPECT_TRUE(menu->IsA("ProbeBase"));
    EXPECT_TRUE(menu->IsA("Component"));
    EXPECT_FALSE(menu->IsA("ProbeLabel"));
    EXPECT_NE(menu->FindMethod("Reset"), nullptr);  // inherited method

    const auto* base = TypeRegistry::Instance().Find("ProbeBase");
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->creatable());
    // An abstract type can be looked up and described, but asking it for an instance gives null.
    EXPECT_EQ(base->Create(), nullptr);
    // A derived type without fields of its own still has its base's.
    EXPECT_EQ(FieldNames(*TypeRegistry::Instance().Find("ProbeFancyLabel")), (std::vector<std::string>{"text", "glow"}));

    const auto* needs = TypeRegistry::Instance().Find("ProbeNeedsService");
    ASSERT_EQ(needs->injectFields().size(), 1u);
    const engine::InjectField& f = needs->injectFields()[0];
    EXPECT_EQ(f.name, "service");
    EXPECT_EQ(f.interface, std::type_index(typeid(IProbeService)));
    EXPECT_EQ(f.mode, engine::InjectMode::Required);
    // A bare component without an object or a world is enough, since isSet and assign only touch
    // its field.
    ProbeNeedsService c;
    EXPECT_FALSE(f.isSet(c));
    struct S : IProbeService {
        int Value() const override { return 1; }
    } s;
    // The pointer is converted to the interface type first, so what is handed over has the very
    // type that f.interface names.
    IProbeService* asInterface = &s;
    f.assign(c, asInterface);
    EXPECT_TRUE(f.isSet(c));
    EXPECT_EQ(c.service, &s);

    // This covers the whole registry and not just the types above, so a faulty registration
    // elsewhere in the test program fails here too.
    EXPECT_TRUE(TypeRegistry::Instance().problems().empty());
}

TEST(TypeRegistry, DescribeTypesListsTypesFieldsKindsAndMethods) {
    std::ostringstream out;
    engine::DescribeTypes(out);
    const std::string s = out.str();
    // The parts are searched one by one, so their order in the output is free. The leading spaces
    // and the line end belong to the match: fields are indented by two spaces, and the fields of a
    // record by four.
    for (const char* line : {"ProbeMenu : ProbeBase\n", "ProbeBase : Component (abstract)\n",
                             "  versionText: ref<ProbeLabel>\n", "  mood: enum Mood {CALM, TENSE, PANIC}\n",
                             "  modes: list<record reflect_test::ModeData>\n", "    rules: list<string>\n",
                             "  target: ref<Transform>\n", "  film: asset\n", "  fadeTime: float  (from ProbeBase)\n",
                             "  inject service: reflect_test::IProbeService (required)\n", "  method SetCount(int)\n"})
        EXPECT_NE(s.find(line), std::string::npos) << line;
}

TEST(Enums, NamesMapToTheEnumsOwnValues) {
    EXPECT_EQ(engine::EnumName(Mood::TENSE), "TENSE");
    // PANIC is the third name, at position 2, but its value is 9. Looking up 2 must therefore give
    // an empty name, which shows that values are used and not positions.
    EXPECT_EQ(engine::EnumName(static_cast<Mood>(2)), "");
    EXPECT_EQ(engine::EnumParse<Mood>("PANIC"), Mood::PANIC);
    EXPECT_EQ(static_cast<int>(*engine::EnumParse<Mood>("PANIC")), 9);
    // Names are matched with their case, and an unknown one gives an empty optional.
    EXPECT_FALSE(engine::EnumParse<Mood>("panic").has_value());
}

class Methods : public ReflectTest {};

TEST_F(Methods, InvokeByNameConvertsOrRefuses) {
    auto& menu = world.CreateGameObject("M").AddComponent<ProbeMenu>();
    struct Case {
        const char* method;
        // Empty means that no argument is passed at all, which is different from passing a zero or
        // an empty string.
        std::optional<engine::MethodArg> arg;
        bool ok;
    } cases[] = {
        {"OnLoadGame", std::nullopt, true},
        {"OnLoadGame", engine::MethodArg{5}, true},  // argument ignored
        {"SetCount", engine::MethodArg{4}, true},
        {"SetFade", engine::MethodArg{2}, true},  // int to float
        {"SetTerm", engine::MethodArg{std::string("hi")}, true},
        {"SetLog", engine::MethodArg{true}, true},
        {"Reset", std::nullopt, true},  // declared in the base
        {"SetTerm", engine::MethodArg{3}, false},
        {"NoSuchMethod", std::nullopt, false},
    };
    // The calls run in table order on one component, so the checks below see their combined
    // effect.
    for (const Case& c : cases) EXPECT_EQ(engine::InvokeMethod(menu, c.method, c.arg), c.ok) << c.method;
    EXPECT_EQ(menu.lastCall, "OnLoadGame");
    // Reset ran after SetCount, SetFade and SetLog, and their values are still there, so it leaves
    // these fields alone.
    EXPECT_EQ(menu.count, 4);
    EXPECT_FLOAT_EQ(menu.fadeTime, 2);
    // The later SetTerm call with the number 3 was refused and must not have touched the text.
    EXPECT_EQ(menu.term, "hi");
    EXPECT_TRUE(menu.logEnabled);
    EXPECT_EQ(journal, std::vector<std::string>{"ProbeBase.Reset"});
    // Two calls were refused but only one line was logged: an unknown method name just returns
    // false.
    EXPECT_EQ(errors.size(), 1u);  // the bad argument only
    // A method taking an argument gets its default without one.
    EXPECT_TRUE(engine::InvokeMethod(menu, "SetCount"));
    // The missing int becomes 0, which replaces the 4 set earlier.
    EXPECT_EQ(menu.count, 0);
}

class FieldIo : public ReflectTest {};

TEST_F(FieldIo, LoadFieldsSetsNamedFieldsAndResolvesIdsOfTheWorld) {
    ASSERT_TRUE(LoadFixture(0));
    // Made in code and not from a file, so it has no file id and is referred to by "#" and its
    // instance id.
    auto& other = world.CreateGameObject("Loose");
    auto& link = other.AddComponent<ProbeLink>();
    // The ids camera and version come from the scene loaded above, so LoadFields must search the
    // component's world. json::array keeps the single reference a list of one.
    json fields = {{"object", {{"ref", "camera"}}},
                   {"label", {{"ref", "version"}, {"component", "ProbeLabel"}}},
                   {"list", json::array({{{"ref", "#" + std::to_string(other.instanceId())}}})}};
    ASSERT_TRUE(engine::LoadFields(link, fields));
    EXPECT_EQ(link.object.get(), Find("Camera"));
    EXPECT_EQ(link.label.get(), Get<ProbeLabel>("Version"));
    ASSERT_EQ(link.list.size(), 1u);
    EXPECT_EQ(link.list[0].get(), &other);
    // Dumping gives back the same "#" form that was loaded, so such a reference survives the round
    // trip.
    EXPECT_EQ(engine::DumpFields(link)["list"][0]["ref"], "#" + std::to_string(other.instanceId()));

    // A fault names the type, the object and the field.
    EXPECT_FALSE(engine::LoadFields(link, json{{"value", "high"}}));
    // Exactly one line also proves that the successful load above logged nothing.
    ASSERT_EQ(errors.size(), 1u);
    for (const char* part : {"ProbeLink", "Loose", "ProbeLink.value", "expected a number"})
        EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace reflect_test
