/*
 * Turns save text into Base64-wrapped AES ciphertext and back, under one key held in a per-World
 * state. Initialize picks that key from the secret store, then from the preferences, and otherwise
 * has a new one made. RunCipher reads the key afresh on each call, so a change of key applies from
 * the next call on. The Try forms report failure as nullopt; Encrypt and Decrypt turn that into an
 * empty text or the untouched input.
 */
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/SecretStore.h"
#include "engine/data/SecureRandom.h"

#ifndef NIVALOR_SAVE_DEFAULT_KEY
#define NIVALOR_SAVE_DEFAULT_KEY "Qm7c2XvR9tLp4WzN8yHd3KsF6bJg1EaU"
#endif
#ifndef NIVALOR_SAVE_KEY_ENTRY
#define NIVALOR_SAVE_KEY_ENTRY "Hx4Tn8Wq2Lc6Zr9Pv3Kb7Md1Sf5Jg0Ya"
#endif

namespace liveops {

namespace {

CipherSettings& ProcessSettings() {
    static CipherSettings settings = CipherSettings::Defaults();
    return settings;
}

// The key of one run. A World service, so each test's World starts from the default.
struct CipherState {
    // Read when the state is created, so a World that starts after Configure begins with the
    // configured default key.
    std::string key = ProcessSettings().defaultKey;
    bool encrypted = false;
    bool initialized = false;
    bool keyUnavailable = false;  // the key set-up failed: nothing is enciphered or deciphered
};

// Without a current World a process-wide fallback state is used. It is separate from each World's
// state, so a key loaded in one is not seen in the other.
CipherState& State() {
    if (engine::World* world = engine::World::CurrentOrNull()) return world->Service<CipherState>();
    static CipherState fallback;
    return fallback;
}

// The characters of the key are the AES key bytes themselves, so the length alone picks the
// variant: 32 characters give AES-256. Null for other lengths, which RunCipher reports as a
// failure.
const EVP_CIPHER* CipherFor(size_t keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: return nullptr;
    }
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Runs AES-ECB with PKCS#7 padding over `in`. Returns nullopt and sets `why` on failure.
std::optional<std::string> RunCipher(std::string_view in, bool encrypt, std::string& why) {
    const std::string& key = State().key;
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (!cipher) {
        why = "the key has an invalid length";
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                          encrypt ? 1 : 0) != 1) {
        why = "the cipher could not be set up";
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough. Enciphering 20 bytes reserves 36:
    // Update writes one block of 16, Final writes the padded second one, and the resize below cuts
    // the result to 32.
    std::string out(in.size() + 16, '\0');
    int written = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1) {
        why = "the data could not be processed";
        return std::nullopt;
    }
    // Final writes behind the bytes Update produced, hence the offset. When deciphering it also
    // checks the padding, which is where a wrong key usually shows.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &tail) != 1) {
        why = encrypt ? "the data could not be processed" : "the padding is invalid";
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + tail));
    return out;
}


// The value 0 to 63 of a Base64 character, or -1 for others, '=' and blanks included. FromBase64
// uses only the sign.
int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

CipherSettings CipherSettings::Defaults() { return CipherSettings{NIVALOR_SAVE_DEFAULT_KEY, NIVALOR_SAVE_KEY_ENTRY}; }

void CriptoSaveLoad::Configure(CipherSettings settings) {
    ProcessSettings() = std::move(settings);
    // Fetched after the settings are stored, so a state created by this very call already has the
    // new default key.
    CipherState& state = State();
    if (!state.initialized) state.key = ProcessSettings().defaultKey;
}

const CipherSettings& CriptoSaveLoad::Settings() { return ProcessSettings(); }

bool CriptoSaveLoad::Encrypted() { return State().encrypted; }

bool CriptoSaveLoad::KeyUnavailable() { return State().keyUnavailable; }

void CriptoSaveLoad::Initialize() {
    CipherState& state = State();
    const std::string& entry = ProcessSettings().keyEntryName;
    // Set before the outcome is known: even after a failed set-up, Configure no longer replaces
    // this run's key.
    state.initialized = true;
    state.keyUnavailable = false;
    if (!engine::SecretStore::Current().Readable()) {
        // The kept key may well be there: making a new one would lose it and every file
        // saved under it. Enciphered saves and loads fail until a later set-up succeeds.
        engine::Log::Error("CriptoSaveLoad: the save-file key set-up failed: the secret store cannot be read");
        state.keyUnavailable = true;
        return;
    }
    // The secret store wins over the preferences. The key's length is not looked at here;
    // RunCipher refuses an unfit one on each call.
    if (auto kept = engine::SecretStore::Current().Get(entry)) {
        state.key = *kept;
        state.encrypted = true;
        return;
    }
    if (engine::PlayerPrefs::HasKey(entry)) {
        // A key kept in the clear by an older version: use it and move it to the secret store.
        state.key = engine::PlayerPrefs::GetString(entry);
        state.encrypted = true;
        // The preferences entry is deleted only after the store has accepted the key, so a failed
        // move never leaves the key in neither place.
        if (engine::SecretStore::Current().Set(entry, state.key)) {
            if (!engine::PlayerPrefs::DeleteKey(entry))
                engine::Log::Error("CriptoSaveLoad: the save-file key could not be removed from the preferences");
        } else {
            engine::Log::Error("CriptoSaveLoad: the save-file key could not be moved to the secret store; "
                               "it stays in the preferences and the move is tried again at the next start");
        }
        return;
    }
    // The new key is in use from here on, yet Encrypted() stays false for this run; the next start
    // finds the kept key and reports true.
    EncryptKeyArray(entry);
    state.encrypted = false;
}

void CriptoSaveLoad::EncryptKeyArray(std::string_view entryName) {
    auto key = engine::SecureRandom::Alphanumeric(32);
    if (!key) {
        engine::Log::Error("CriptoSaveLoad: no random source for a new save-file key; the default key stays in use");
        return;
    }
    if (!engine::SecretStore::Current().Set(entryName, *key))
        engine::Log::Error("CriptoSaveLoad: the new save-file key could not be kept; files saved in this run "
                           "will not be readable in the next one");
    // Taken into use even when it could not be kept, so saves and loads within this run still
    // match each other.
    State().key = std::move(*key);
}

std::optional<std::string> CriptoSaveLoad::TryEncrypt(std::string_view text) {
    std::string why;
    // Asked before RunCipher because the state still holds a key, such as the default one, after a
    // failed set-up; without this check data would be enciphered under that key.
    if (KeyUnavailable()) {
        engine::Log::Error("Error Encrypt the save-file key is not available");
        return std::nullopt;
    }
    auto cipherText = RunCipher(text, true, why);
    if (!cipherText) {
        engine::Log::Error("Error Encrypt " + why);
        return std::nullopt;
    }
    return ToBase64(*cipherText);
}

// Undoes TryEncrypt in reverse order: Base64 first, then the cipher. Zero bytes at the end of the
// plain text are dropped, so they do not survive a round trip.
std::optional<std::string> CriptoSaveLoad::TryDecrypt(std::string_view text) {
    std::string why;
    std::optional<std::string> plain;
    auto bytes = FromBase64(text);
    // The first check that fails supplies the logged reason. Padding makes even an empty text one
    // block of 16 bytes, so no bytes at all, or 20 of them, cannot come from TryEncrypt.
    if (KeyUnavailable()) why = "the save-file key is not available";
    else if (!bytes) why = "the text is not Base64";
    else if (bytes->empty() || bytes->size() % 16 != 0) why = "the data is not a whole number of blocks";
    else plain = RunCipher(*bytes, false, why);
    if (!plain) {
        engine::Log::Error("Error Decrypt " + why);
        return std::nullopt;
    }
    while (!plain->empty() && plain->back() == '\0') plain->pop_back();
    return plain;
}

std::string CriptoSaveLoad::Encrypt(std::string_view text) { return TryEncrypt(text).value_or(std::string()); }

// The result does not show whether deciphering worked; a caller that must know uses TryDecrypt.
std::string CriptoSaveLoad::Decrypt(std::string_view text) {
    auto plain = TryDecrypt(text);
    return plain ? std::move(*plain) : std::string(text);
}

std::string CriptoSaveLoad::DecryptString(std::string_view value, std::string_view defaultValue) {
    if (value.empty()) return std::string(defaultValue);
    return Decrypt(value);
}

// OpenSSL's block coder, strict as before: no line breaks or blanks, '=' only as the
// last one or two characters of the text.
std::string CriptoSaveLoad::ToBase64(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating zero
    // EVP_EncodeBlock writes. 16 bytes reserve 25; the returned count of 24 leaves the zero out.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

std::optional<std::string> CriptoSaveLoad::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::string();
    // The text has at least four characters here, so looking at the last two is in range.
    const size_t pad = text.back() != '=' ? 0 : text[text.size() - 2] != '=' ? 1 : 2;
    // EVP_DecodeBlock trims blanks around the text and takes '=' anywhere as zero bits;
    // both are refused here, and a third '=' is a blank too many.
    if (text.find('=') < text.size() - pad) return std::nullopt;
    // Blanks are trimmed only at the ends, so checking the first character and the last one before
    // the padding is enough; EVP_DecodeBlock itself rejects foreign characters in between.
    if (Base64Digit(text.front()) < 0 || Base64Digit(text[text.size() - 1 - pad]) < 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // EVP_DecodeBlock counts the padding as decoded zero bytes: 24 characters ending in "==" give
    // 18 bytes, and the resize below drops 2 to leave 16.
    if (decoded < 0 || static_cast<size_t>(decoded) != out.size()) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

}  // namespace liveops
