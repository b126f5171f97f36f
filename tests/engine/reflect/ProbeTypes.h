/*
 * Defines the records and components that the reflection tests load, copy and break. Each type
 * lists its fields, methods and injected services in a static Describe function, and the names
 * given there are the ones scene files and error lines use. Some probes also write their callbacks
 * to a shared journal, from which tests read the order of events.
 */
#pragma once
// Small component types for the reflection tests, one of each field kind.
#include <string>
#include <vector>

#include "engine/reflect/Describe.h"

namespace reflect_test {

// Journal the probes write their callbacks into; tests point it at their own vector.
inline std::vector<std::string>* gJournal = nullptr;
// Does nothing while no journal is set, so the probes also work in tests that ignore it. The
// pointer is an inline variable and thus one and the same in every source file; the vector it
// points to must live as long as it is set.
inline void Note(const std::string& s) {
    if (gJournal) gJournal->push_back(s);
}

// The values have gaps, so a member's value differs from its position: PANIC is third but has the
// value 9.
enum class Mood { CALM = 1, TENSE = 5, PANIC = 9 };
// Repeats the members by name, because the language offers no way to list them. A new member has
// to be added here too.
NIVALOR_ENUM(Mood, CALM, TENSE, PANIC)

struct Rule {
    std::string text;
    int weight = 0;
    static void Describe(engine::RecordDescriber<Rule>& f) {
        f.field("text", &Rule::text);
        f.field("weight", &Rule::weight);
    }
};

struct ModeData {
    // The default holds when a file leaves the field out; an empty record {} is accepted in a list
    // of modes.
    Mood mood = Mood::CALM;
    std::vector<std::string> rules;
    std::vector<Rule> details;
    // A reference inside a record, so copying has to remap references below the top level of a
    // component too.
    engine::Ref<engine::GameObject> marker;
    static void Describe(engine::RecordDescriber<ModeData>& f) {
        f.field("mood", &ModeData::mood);
        f.field("rules", &ModeData::rules);
        f.field("details", &ModeData::details);
        f.field("marker", &ModeData::marker);
    }
};

struct IProbeService {
    virtual ~IProbeService() = default;
    virtual int Value() const = 0;
};

class ProbeLabel : public engine::Component {
    NIVALOR_COMPONENT(ProbeLabel, engine::Component)
public:
    std::string text;
    static void Describe(engine::TypeDescriber<ProbeLabel>& f) { f.field("text", &ProbeLabel::text); }
};

class ProbeFancyLabel : public ProbeLabel {
    NIVALOR_COMPONENT(ProbeFancyLabel, ProbeLabel)
public:
    engine::Color glow;
    // Names only the field added here; text is described by the base class.
    static void Describe(engine::TypeDescriber<ProbeFancyLabel>& f) { f.field("glow", &ProbeFancyLabel::glow); }
};

// Abstract: its fields are described for the types built on it.
class ProbeBase : public engine::Component {
    NIVALOR_COMPONENT(ProbeBase, engine::Component)
public:
    float fadeTime = 1.f;
    bool logEnabled = false;
    // Makes the type abstract. It is registered all the same, so a scene naming it gets an error
    // saying it is abstract, not that it is unknown.
    virtual int Kind() const = 0;
    static void Describe(engine::TypeDescriber<ProbeBase>& f) {
        // Errors name the concrete type: a bad value here in a menu is reported as
        // ProbeMenu.fadeTime.
        f.field("fadeTime", &ProbeBase::fadeTime);
        f.field("logEnabled", &ProbeBase::logEnabled);
        f.method("Reset", &ProbeBase::Reset);
    }
    void Reset() { Note("ProbeBase.Reset"); }
};

class ProbeMenu : public ProbeBase {
    NIVALOR_COMPONENT(ProbeMenu, ProbeBase)
public:
    engine::Ref<ProbeLabel> versionText;
    engine::Ref<engine::GameObject> window;
    engine::TransformRef target;
    std::vector<ModeData> modes;
    Mood mood = Mood::CALM;
    int count = 0;
    double ratio = 0;
    std::string term;
    engine::Vec2 size;
    engine::Vec3 offset;
    engine::Quat turn;
    engine::Color tint;
    engine::AssetRef film;
    std::vector<float> weights;
    std::vector<bool> flags;
    std::vector<engine::Ref<ProbeLabel>> labels;
    // Injected as optional, so it may stay null.
    IProbeService* optionalService = nullptr;
    // Not listed in Describe, so it is no field for scene files; OnLoadGame writes it to show that
    // it was called.
    std::string lastCall;

    int Kind() const override { return 1; }
    static void Describe(engine::TypeDescriber<ProbeMenu>& f) {
        f.field("versionText", &ProbeMenu::versionText);
        f.field("window", &ProbeMenu::window);
        f.field("target", &ProbeMenu::target);
        f.field("modes", &ProbeMenu::modes);
        f.field("mood", &ProbeMenu::mood);
        f.field("count", &ProbeMenu::count);
        f.field("ratio", &ProbeMenu::ratio);
        f.field("term", &ProbeMenu::term);
        f.field("size", &ProbeMenu::size);
        f.field("offset", &ProbeMenu::offset);
        f.field("turn", &ProbeMenu::turn);
        f.field("tint", &ProbeMenu::tint);
        f.field("film", &ProbeMenu::film);
        f.field("weights", &ProbeMenu::weights);
        f.field("flags", &ProbeMenu::flags);
        f.field("labels", &ProbeMenu::labels);
        f.inject("optionalService", &ProbeMenu::optionalService, engine::InjectMode::Optional);
        f.method("OnLoadGame", &ProbeMenu::OnLoadGame);
        f.method("SetCount", &ProbeMenu::SetCount);
        f.method("SetFade", &ProbeMenu::SetFade);
        f.method("SetTerm", &ProbeMenu::SetTerm);
        f.method("SetLog", &ProbeMenu::SetLog);
    }
    void OnLoadGame() { lastCall = "OnLoadGame"; }
    void SetCount(int n) { count = n; }
    void SetFade(float t) { fadeTime = t; }
    void SetTerm(std::string t) { term = std::move(t); }
    void SetLog(bool on) { logEnabled = on; }
};

// References of every kind, for prefab and clone tests.
class ProbeLink : public engine::Component {
    NIVALOR_COMPONENT(ProbeLink, engine::Component)
public:
    engine::Ref<engine::GameObject> object;
    // Typed by component: the object a file refers to must carry a ProbeLabel, or loading fails.
    engine::Ref<ProbeLabel> label;
    engine::TransformRef place;
    std::vector<engine::Ref<engine::GameObject>> list;
    float value = 0;
    static void Describe(engine::TypeDescriber<ProbeLink>& f) {
        f.field("object", &ProbeLink::object);
        f.field("label", &ProbeLink::label);
        f.field("place", &ProbeLink::place);
        f.field("list", &ProbeLink::list);
        f.field("value", &ProbeLink::value);
    }
};

// Writes "<label>:Awake", "<label>:OnEnable", "<label>:Start" to the journal. In Awake
// it also notes whether the object named `lookFor` can already be found.
class ProbeJournal : public engine::Component {
    NIVALOR_COMPONENT(ProbeJournal, engine::Component)
public:
    std::string label;
    std::string lookFor;
    static void Describe(engine::TypeDescriber<ProbeJournal>& f) {
        f.field("label", &ProbeJournal::label);
        f.field("lookFor", &ProbeJournal::lookFor);
    }
    void Awake() override;
    // Uses the label as it is at the time of the call, so text set after the object woke is
    // missing from the earlier entries.
    void OnEnable() override { Note(label + ":OnEnable"); }
    void Start() override { Note(label + ":Start"); }
};

class ProbeNeedsService : public engine::Component {
    NIVALOR_COMPONENT(ProbeNeedsService, engine::Component)
public:
    IProbeService* service = nullptr;
    // Stays -1 until Awake runs, and also afterwards if there was no service. Any other value is
    // what the service returned during Awake, which shows that injection came first.
    int seenInAwake = -1;
    static void Describe(engine::TypeDescriber<ProbeNeedsService>& f) {
        // Required means that a copy without this service counts as faulty, and the error names
        // ProbeNeedsService.service.
        f.inject("service", &ProbeNeedsService::service, engine::InjectMode::Required);
    }
    void Awake() override { seenInAwake = service ? service->Value() : -1; }
};

// Not registered on purpose: a copy of it must fail loudly.
class ProbeUnregistered : public engine::Component {};

}  // namespace reflect_test
