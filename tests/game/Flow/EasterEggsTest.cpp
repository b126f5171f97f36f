// The fridge's easter egg: what typed names keep, the magnets' layout, a known channel
// typed in any letter case, the downloads' host, encoding and failures, a stored name
// that is no name, and the posters of later levels.
#include <gtest/gtest.h>

#include "Flow/CartelYoutuber.h"
#include "Flow/EasterEggsFridgeBehaviour.h"
#include "Flow/EasterEggsManager.h"
#include "Flow/FridgeInteractionBehaviour.h"
#include "Flow/TransitionManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/net/ImageDownloader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeTexture.h"
#include "support/GameRun.h"

using game::EasterEggsFridgeBehaviour;
using game::FridgeInteractionBehaviour;
using testsupport::GameRun;

namespace {

// A 1x1 PNG.
const std::vector<unsigned char> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF,
    0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Unwanted characters are dropped, not replaced, so the rest closes up: "a/../b?c=d&e" becomes
// "abcde". Accented letters vanish whole, which turns "Ñandú 42" into "and 42".
TEST(FridgeNames, TypedNamesKeepOnlyAsciiLettersDigitsAndSpaces) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case c : {Case{"Lumen Arcade", "Lumen Arcade"}, Case{"night.owl_plays!", "nightowlplays"},
                         Case{"a/../b?c=d&e", "abcde"}, Case{"Ñandú 42", "and 42"}, Case{"", ""}})
        EXPECT_EQ(FridgeInteractionBehaviour::KeepNameCharacters(c.typed), c.kept) << c.typed;
    // Letters, digits and "-", "_", "." and "~" pass unchanged; the others become a percent sign
    // and two hex digits, so a space gives %20 and "/" gives %2F.
    EXPECT_EQ(engine::ImageDownloader::PercentEncode("nv-owl_1.~ /?&#%"), "nv-owl_1.~%20%2F%3F%26%23%25");
}

TEST(FridgeLayout, NamesAreCentredAndCutAtTheSlotCount) {
    struct Case {
        int slots, letters, first;
    };
    // The first slot is half the free slots rounded down, and never below zero: 10 slots and 3
    // letters give 7 / 2 = 3, 9 slots and 4 letters give 5 / 2 = 2, and 12 letters in 10 slots
    // start at 0.
    for (const Case c : {Case{10, 0, 5}, Case{10, 3, 3}, Case{10, 4, 3}, Case{10, 8, 1}, Case{10, 10, 0},
                         Case{10, 12, 0}, Case{9, 4, 2}})
        EXPECT_EQ(EasterEggsFridgeBehaviour::FirstSlot(c.slots, c.letters), c.first) << c.slots << "/" << c.letters;
}

class Fridge : public ::testing::Test {
protected:
    // Created in Start and not with the fixture, so a test can hand over a script that sets
    // preferences before the first scene.
    std::unique_ptr<GameRun> run;
    std::vector<std::string> fetched;
    // The transport reads fail and body at each request, so a test can change the answer between
    // two downloads of the same run.
    bool fail = false;
    std::vector<unsigned char> body = kPng;
    void Start(app::Script script = {}) {
        run = std::make_unique<GameRun>(script);
        auto& downloads = run->world().Service<engine::ImageDownloader>();
        // Synchronous downloads and a transport of the test's own are in place before the run is
        // stepped to a scene, so results are ready after a few frames and do not depend on a
        // network.
        downloads.SetSynchronous(true);
        downloads.SetTransport([this](const std::string& url, std::string* error) -> std::optional<std::vector<unsigned char>> {
            fetched.push_back(url);
            if (fail) {
                *error = "timed out";
                return std::nullopt;
            }
            return body;
        });
        ASSERT_TRUE(run->UntilScene(2));
        game::TransitionManager::instance->FadeOut(3, 0.1f);
        ASSERT_TRUE(run->UntilScene(3, 20));
        run->Frames(2);
    }
    EasterEggsFridgeBehaviour& magnets() { return *EasterEggsFridgeBehaviour::instance; }
    // Reads the magnets in slot order: an inactive one counts as "_", and an active one gives the
    // character just before the four of ".obj", which is the fifth from the end of its path.
    std::string Spelled() {
        std::string out;
        for (auto& slot : magnets().characterSlots) {
            if (!slot.mesh->gameObject().activeSelf()) out += '_';
            else out += slot.mesh->texture.path[slot.mesh->texture.path.size() - 5];  // ".../x.obj"
        }
        return out;
    }
    // The keyboard has to be opened through the fridge first, since the text is submitted to the
    // open keyboard; the frames after it let the fridge take the name over.
    void Type(const std::string& text) {
        FridgeInteractionBehaviour::instance->InteractWithKeyboard();
        ASSERT_TRUE(run->world().Service<engine::TouchScreenKeyboard>().TypeAndSubmit(text));
        run->Frames(3);
    }
};

TEST_F(Fridge, TheDefaultNameIsSpelledCentredWithSmallTilts) {
    Start();
    // Eight letters in ten slots start at slot 1, which leaves one gap on each side.
    EXPECT_EQ(Spelled(), "_varnholt_");
    for (auto& slot : magnets().characterSlots) {
        float tilt = slot.mesh->transform().localEulerAngles().x;
        // Angles may come back in the range 0 to 360, so a tilt of -6 can read as 354 and is
        // brought back to its signed value before the limits are checked.
        if (tilt > 180.f) tilt -= 360.f;
        EXPECT_GE(tilt, -6.f - 1e-3f);
        EXPECT_LE(tilt, 5.f + 1e-3f);
    }
}

TEST_F(Fridge, AKnownChannelInAnyCaseIsStoredAsListedAndItsImagesComeFromTheImageHost) {
    Start();
    // Forgets what the arrival fetched, so the list below holds the typed name's downloads alone.
    fetched.clear();
    // The exclamation marks are filtered out first, and what is left matches "Lumen Arcade"
    // without regard to case.
    Type("lUMEN aRCADE!!");
    EXPECT_EQ(Spelled(), "lumen_arca");  // spaces leave gaps; cut at ten slots
    EXPECT_EQ(engine::PlayerPrefs::GetString("fridge_channel"), "Lumen Arcade");
    EXPECT_TRUE(game::EasterEggsManager::instance->youtuberEnabled);
    EXPECT_TRUE(magnets().pack_imanes_easter_egg->activeSelf());
    // The comparison includes the order: the entry's icon is fetched first, then the thumbnail
    // made from its id.
    EXPECT_EQ(fetched, (std::vector<std::string>{"https://img.nivalor.example/icons/lumen-arcade.png",
                                                 "https://img.nivalor.example/vi/nv-lumen-014/maxresdefault.jpg"}));
    auto* held = magnets().iman_youtube->GetComponent<engine::RuntimeTexture>();
    ASSERT_NE(held, nullptr);
    ASSERT_NE(held->texture, nullptr);
    EXPECT_EQ(held->texture->width, 1);
    // A failed or non-image download leaves the textures in place.
    const auto icon = held->texture;
    // The first round fails in the transport; the second delivers the bytes of "<html>", which
    // arrive well but do not decode. Both must keep the texture already held.
    for (bool failing : {true, false}) {
        fail = failing;
        body = {'<', 'h', 't', 'm', 'l', '>'};
        Type("lumen arcade");
        EXPECT_EQ(magnets().iman_youtube->GetComponent<engine::RuntimeTexture>()->texture, icon);
    }
    // An unknown name switches the egg off and keeps the stored channel.
    Type("nobody");
    EXPECT_FALSE(game::EasterEggsManager::instance->youtuberEnabled);
    EXPECT_FALSE(magnets().pack_imanes_easter_egg->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetString("fridge_channel"), "Lumen Arcade");
}

TEST_F(Fridge, ImagesFromAnotherHostAreNeverFetched) {
    Start();
    auto& eggs = *game::EasterEggsManager::instance;
    // The entries name a host that merely begins with the allowed one, an address with a user part
    // ahead of the host, and a local file. A check on the start of the host name would let the
    // first through.
    eggs.easterEggs.push_back({"Elsewhere", "https://img.nivalor.example.evil.org/x.png", "id"});
    eggs.easterEggs.push_back({"Sneaky", "https://user@img.nivalor.example/x.png", "id"});
    eggs.easterEggs.push_back({"Local", "file:///etc/passwd", "id"});
    for (const char* name : {"Elsewhere", "Sneaky", "Local"}) {
        fetched.clear();
        Type(name);
        ASSERT_EQ(fetched.size(), 1u) << name;  // only the thumbnail, on the image host
        EXPECT_TRUE(fetched[0].starts_with("https://img.nivalor.example/vi/"));
    }
}

TEST_F(Fridge, AStoredNameNoKeyboardCouldTypeIsIgnored) {
    app::Script script;
    // The script writes the preference directly and so goes round the keyboard's filter; the name
    // has to be checked again when it is read.
    script.commands.push_back({1, app::Pref{"fridge_channel", std::string("../../evil?x=1")}});
    Start(script);
    EXPECT_EQ(FridgeInteractionBehaviour::instance->currentChannel, "Varnholt");
    EXPECT_EQ(Spelled(), "_varnholt_");
}

TEST_F(Fridge, PostersAppearOnlyInLevelsBuiltAfterAChannelWasActivated) {
    Start();
    // Switches the egg off before level 4 is built, so its posters start hidden.
    Type("nobody");
    game::TransitionManager::instance->FadeOut(4, 0.1f);
    ASSERT_TRUE(run->UntilScene(4, 20));
    auto* posters = run->world().FindFirst<game::CartelYoutuber>();
    ASSERT_NE(posters, nullptr);
    EXPECT_FALSE(posters->carteles[0]->activeSelf());
    // Set after level 4 was built. The detour through level 5 is needed because the posters take
    // the flag up when their level is built anew.
    game::EasterEggsManager::instance->youtuberEnabled = true;
    game::TransitionManager::instance->FadeOut(5, 0.1f);
    ASSERT_TRUE(run->UntilScene(5, 20));
    game::TransitionManager::instance->FadeOut(4, 0.1f);
    ASSERT_TRUE(run->UntilScene(4, 20));
    // The earlier pointer belonged to the unloaded level, so the posters are looked up again.
    posters = run->world().FindFirst<game::CartelYoutuber>();
    EXPECT_TRUE(posters->carteles[0]->activeSelf());
}

TEST(ImageDownloads, TheRealClientReportsAFailedTransferOnTheMainThread) {
    GameRun run;
    auto& downloads = run.world().Service<engine::ImageDownloader>();
    // The local port must be allowed first; otherwise the host check would refuse the request and
    // no transfer would be tried. Nothing is expected to listen there, so the transfer fails
    // without leaving the machine.
    downloads.SetAllowedHost("127.0.0.1:9");
    auto& owner = run.world().CreateGameObject("Owner").AddComponent<game::CartelYoutuber>();
    std::optional<engine::DownloadResult> answer;
    downloads.Get("http://127.0.0.1:9/x.png", owner, [&](const engine::DownloadResult& r) { answer = r; });
    // The answer arrives while the run is being stepped, so the test has to keep stepping until
    // the callback has filled it in.
    ASSERT_TRUE(run.StepUntil([&] { return answer.has_value(); }, 10));
    EXPECT_EQ(answer->texture, nullptr);
    EXPECT_FALSE(answer->error.empty());
    // A buffer one byte above kMaxBytes yields no texture.
    EXPECT_EQ(engine::ImageDownloader::Decode(std::vector<unsigned char>(engine::ImageDownloader::kMaxBytes + 1, 0)),
              nullptr);
}

}  // namespace
