#pragma once
// The save-file cipher: AES in ECB mode with PKCS#7 padding over the UTF-8 text,
// carried as Base64 (standard alphabet, "=" padding, no line breaks). Deterministic:
// the same text under the same key gives the same Base64 text, which the JSON writer's
// dirty test relies on.
//
// One key per run (per World). Until Initialize runs it is the default key of the
// settings; Initialize loads the per-install key from the secret store or makes and
// keeps a new one. A per-install key still found in the preferences store (where older
// versions kept it in the clear) is read, moved into the secret store and its
// preferences entry deleted. Neither the key nor any text is ever logged.
// Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace liveops {

struct CipherSettings {
    // The key used before Initialize: 32 letters and digits, the same on every install.
    std::string defaultKey;
    // The secret-store entry (and the older preferences key) of the per-install key.
    std::string keyEntryName;

    // The product's built-in values.
    static CipherSettings Defaults();
};

class CriptoSaveLoad {
public:
    // Replaces the settings for this process (before the first Initialize); a run that
    // has not initialised its key yet switches to the new default key.
    static void Configure(CipherSettings settings);
    static const CipherSettings& Settings();

    // True when Initialize found a kept per-install key; false before Initialize and
    // when it had to make a new one.
    static bool Encrypted();
    // Loads the kept per-install key, or makes and keeps a new one. When the secret store
    // cannot be read it fails with an error line and leaves the store alone; until a
    // later Initialize succeeds, KeyUnavailable is true and enciphering fails.
    static void Initialize();
    static bool KeyUnavailable();
    // Makes a new 32-character key of letters and digits, keeps it under `entryName` in
    // the secret store and uses it.
    static void EncryptKeyArray(std::string_view entryName);

    // The Base64 ciphertext, or nullopt (logged) when the key has an invalid length.
    static std::optional<std::string> TryEncrypt(std::string_view text);
    // The plain text, or nullopt (logged "Error Decrypt ...") when the text is not Base64,
    // not whole blocks, wrongly padded or the key has an invalid length.
    static std::optional<std::string> TryDecrypt(std::string_view text);

    // TryEncrypt, or the empty text on failure.
    static std::string Encrypt(std::string_view text);
    // TryDecrypt, or the input unchanged on failure.
    static std::string Decrypt(std::string_view text);
    static std::string EncryptString(std::string_view value) { return Encrypt(value); }
    // `defaultValue` for the empty text, otherwise Decrypt.
    static std::string DecryptString(std::string_view value, std::string_view defaultValue);

    // Standard Base64 without line breaks; decoding is strict (nullopt on any fault).
    static std::string ToBase64(std::string_view bytes);
    static std::optional<std::string> FromBase64(std::string_view text);
};

}  // namespace liveops
