// Saving and loading one module of 10,000 values with each back-end (JSON, encrypted
// JSON, binary), each beside a raw baseline that does the same work in the same run with
// the bare libraries: nlohmann-json, the same OpenSSL cipher and Base64, and fwrite,
// fsync, rename and a flush of the folder. The run ends with each back-end's time over
// its baseline's (the bar: 1.2 or less).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Binary/LocalDataReaderBinary.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Json/LocalDataReaderJSON.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Binary/LocalDataWriterBinary.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Json/LocalDataWriterJson.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalDataSerializer.h"

namespace {

namespace fs = std::filesystem;
// The type follows i % 4, so 10,000 values give 2,500 each of int, bool, float and string. Keep it
// a multiple of four if the kinds are to stay even.
constexpr int kValues = 10000;

// The state every benchmark here shares: one world, one data folder, one filled module and the
// same values as plain data. Building it is costly, so it is made once and the timed loops only
// read it; the files they write go into its folder.
struct Rig {
    Rig() {
        // The process id keeps two runs on one machine apart; with a fixed name, the second would
        // delete the folder the first is still using.
        folder = fs::temp_directory_path() / ("nivalor-savebench-" + std::to_string(getpid()));
        fs::remove_all(folder);
        world = std::make_unique<engine::World>();
        (void)engine::DataFolder::Current().Set(folder);
        liveops::CriptoSaveLoad::Initialize();
        module = std::make_shared<liveops::LocalSaveData>("Bench");
        auto parent = module->GetParentData("Progress");
        for (int i = 0; i < kValues; ++i) {
            const std::string label = "value" + std::to_string(i);
            // For example, 5 gives a bool (5 % 4 is 1) that is false (5 % 3 is 2), 6 gives the
            // float 1.5 and 7 the string "text 7". RawDocument repeats these formulas, so a change
            // here needs the same change there, or the two sides no longer save the same data.
            switch (i % 4) {
                case 0: module->GetLocalData<int32_t>(label, i, parent.get()); break;
                case 1: module->GetLocalData<bool>(label, i % 3 == 0, parent.get()); break;
                case 2: module->GetLocalData<float>(label, i * 0.25f, parent.get()); break;
                default: module->GetLocalData<std::string>(label, "text " + std::to_string(i), parent.get()); break;
            }
            // The text and the index are kept for every kind; the baselines work out the kind
            // again from i % 4 and take what they need.
            values.push_back({label, "Progress_" + label, "text " + std::to_string(i), i});
        }
        liveops::LocalDataSerializer().SerializeData(*module);
    }
    ~Rig() {
        // The world goes first, while its data folder still exists. The module is a member, so it
        // is destroyed after this body and outlives the world.
        world.reset();
        fs::remove_all(folder);
    }
    fs::path folder;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<liveops::LocalSaveData> module;
    struct Value {
        std::string label, fullLabel, text;
        int i;
    };
    std::vector<Value> values;  // the same values, for the raw baselines
};

Rig& TheRig() {
    // Built by whichever benchmark runs first and destroyed at exit. Each benchmark calls this
    // before its timed loop, so the set-up is not measured.
    static Rig rig;
    return rig;
}

// ---- Raw baselines ---------------------------------------------------------------------

// The same document the JSON back-end writes: five lists of {label, prefix, full label, value}.
using Ordered = nlohmann::ordered_json;
// RawDocument fills its lists by position in this array: 0 int, 1 bool, 2 long, 3 string, 4 float.
// This differs from the i % 4 kinds, where 2 is the float.
constexpr const char* kLists[] = {"serializedStoredIntData", "serializedStoredBoolData", "serializedStoredLongData",
                                  "serializedStoredStringData", "serializedStoredFloatData"};

// Sorts the values into one list per type and wraps them in the module's root object. The ordered
// type keeps keys as inserted, where plain nlohmann::json would sort them by name.
Ordered RawDocument(const Rig& rig) {
    // No value is a long, so lists[2] stays empty, but starting as an array makes it come out as
    // [] and not null.
    Ordered lists[5] = {Ordered::array(), Ordered::array(), Ordered::array(), Ordered::array(), Ordered::array()};
    const std::string prefix = "Progress_";
    for (const auto& v : rig.values) {
        Ordered entry = Ordered::object();
        entry["label"] = v.label;
        entry["prefix"] = prefix;
        entry["m_fullLabel"] = v.fullLabel;
        switch (v.i % 4) {
            case 0: entry["m_storedValue"] = v.i; lists[0].push_back(std::move(entry)); break;
            case 1: entry["m_storedValue"] = v.i % 3 == 0; lists[1].push_back(std::move(entry)); break;
            case 2: entry["m_storedValue"] = v.i * 0.25f; lists[4].push_back(std::move(entry)); break;
            default: entry["m_storedValue"] = v.text; lists[3].push_back(std::move(entry)); break;
        }
    }
    Ordered serialized = Ordered::object();
    // Moved, not copied: a copy would add 2,500 entries per list to the baseline's time.
    for (int k = 0; k < 5; ++k) serialized[kLists[k]] = std::move(lists[k]);
    Ordered root = Ordered::object();
    root["saveDataModuleName"] = "Bench";
    root["serializedData"] = std::move(serialized);
    return root;
}

// A durable replace, as every back-end does it: the bytes and the rename both reach the
// disk before the call returns (the folder is flushed after the rename, or a power cut
// could bring back the old file).
void RawWrite(const fs::path& file, const std::string& bytes) {
    // The temporary file sits beside the target, since rename can only replace a file within one
    // file system.
    const fs::path temp = file.string() + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // fsync covers only what the kernel already has, so the bytes still in stdio's buffer must be
    // pushed out first.
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    // Done only after the new bytes are on disk. The name therefore refers to the old file or to
    // the complete new one, not to a part of it.
    std::rename(temp.c_str(), file.c_str());
    const int folder = open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(folder);
    close(folder);
}

std::string RawRead(const fs::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    std::string bytes;
    char buffer[65536];
    // Reads in blocks of 64 KiB; the last block is usually shorter, so only the n bytes really
    // read are appended. A return of 0 ends the loop.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// AES-256 takes a key of exactly 32 bytes. The values only have to be fixed, as the baseline
// measures the time of the work.
const unsigned char kRawKey[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                   17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// Runs the whole input through the cipher in one update and one final call. ECB takes no
// initialisation vector, hence the null after the key.
std::string RawCipher(const std::string& in, bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, kRawKey, nullptr, encrypt ? 1 : 0);
    // Padding adds between 1 and 16 bytes when encrypting: 30 bytes become 32, and 32 become 48.
    // One spare block is therefore enough for the output.
    std::string out(in.size() + 16, '\0');
    int n = 0, tail = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n, reinterpret_cast<const unsigned char*>(in.data()),
                     static_cast<int>(in.size()));
    // Encrypting leaves the last, padded block to this call, so it must be written after the n
    // bytes already out and its length added to theirs.
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

std::string RawBase64(const std::string& bytes, bool encode) {
    // Encoding makes four characters from each three bytes, rounded up, and EVP_EncodeBlock also
    // writes a closing NUL. Ten bytes need 16 characters and that NUL, so 17; the returned length
    // leaves the NUL out, and the resize below drops it.
    std::string out(encode ? (bytes.size() + 2) / 3 * 4 + 1 : bytes.size() / 4 * 3, '\0');
    const int n = encode ? EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                           reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()))
                         : EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                           reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// The values back out of a parsed document, as a loader keeps them: label, prefix, full
// label and value per entry, and an index by full label.
struct RawValue {
    // The json member can hold any of the stored types, so one struct serves all five lists.
    std::string label, prefix, fullLabel;
    nlohmann::json value;
};
// The subscripts on a const document require the keys to be there, so it must have the shape
// RawDocument builds. The sum depends on both containers, which keeps the work from being
// optimised away: 10,000 distinct labels give 20,000.
size_t RawTake(const nlohmann::json& doc) {
    std::vector<std::shared_ptr<RawValue>> values;
    std::map<std::string, std::shared_ptr<RawValue>, std::less<>> byFullLabel;
    for (const char* list : kLists)
        for (const auto& entry : doc["serializedData"][list]) {
            auto v = std::make_shared<RawValue>(RawValue{entry["label"].get<std::string>(), entry["prefix"].get<std::string>(),
                                                         entry["m_fullLabel"].get<std::string>(), entry["m_storedValue"]});
            // The index takes its copy of the pointer first; the next line moves from v and leaves
            // it empty.
            byFullLabel.emplace(v->fullLabel, v);
            values.push_back(std::move(v));
        }
    return values.size() + byFullLabel.size();
}

// Layout: the count, then per value the label's length, the label, a kind byte and the payload.
// Value 7 takes 4 + 15 + 1 + 4 + 6 = 30 bytes, with "Progress_value7" as label and "text 7" as
// payload.
std::string RawBinary(const Rig& rig) {
    std::string out;
    // Writes the machine's own byte order, which RawBinaryTake reads back in the same process.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(static_cast<uint32_t>(rig.values.size()));
    for (const auto& v : rig.values) {
        u32(static_cast<uint32_t>(v.fullLabel.size()));
        out += v.fullLabel;
        out += static_cast<char>(v.i % 4);
        if (v.i % 4 == 3) {
            u32(static_cast<uint32_t>(v.text.size()));
            out += v.text;
        } else {
            // Int, bool and float entries all store the index, four bytes each.
            u32(static_cast<uint32_t>(v.i));
        }
    }
    return out;
}

// Walks the bytes with one cursor, in the order RawBinary wrote them. The lengths are used as they
// stand, so the input must be a complete result of RawBinary.
size_t RawBinaryTake(const std::string& bytes) {
    std::map<std::string, std::string> values;
    size_t pos = 0;
    auto u32 = [&] {
        uint32_t v;
        // Copied with memcpy because labels of varying length leave the numbers at unaligned
        // offsets.
        std::memcpy(&v, bytes.data() + pos, 4);
        pos += 4;
        return v;
    };
    const uint32_t count = u32();
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t n = u32();
        std::string label = bytes.substr(pos, n);
        pos += n;
        const char kind = bytes[pos++];
        if (kind == 3) {
            const uint32_t m = u32();
            values.emplace(std::move(label), bytes.substr(pos, m));
            pos += m;
        } else {
            // Numbers are kept as text so that one map can hold both kinds of payload.
            values.emplace(std::move(label), std::to_string(u32()));
        }
    }
    return values.size();
}

// ---- Benchmarks --------------------------------------------------------------------------

void BM_SaveJson(benchmark::State& state) {
    Rig& rig = TheRig();
    liveops::LocalDataWriterJson writer;
    // The benchmark's argument chooses the form: 0 is plain and 1 encrypted. The raw twin reads it
    // the same way, so both sides of a ratio do the same kind of work.
    writer.encrypt = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(writer.Save(*rig.module, "Bench"));
}
// Building the document is inside the loop, because the writer also starts from the module's
// values and not from ready text.
void BM_SaveJson_Raw(benchmark::State& state) {
    Rig& rig = TheRig();
    const bool encrypt = state.range(0) != 0;
    for (auto _ : state) {
        std::string text = RawDocument(rig).dump(4);
        if (encrypt) text = RawBase64(RawCipher(text, true), true);
        RawWrite(rig.folder / "raw.json", text);
    }
}
// Saves once before the loop, so only loading is timed and the file is in the form this argument
// asks for.
void BM_LoadJson(benchmark::State& state) {
    Rig& rig = TheRig();
    liveops::LocalDataWriterJson writer;
    writer.encrypt = state.range(0) != 0;
    (void)writer.Save(*rig.module, "Bench");
    liveops::LocalDataReaderJSON reader;
    // Must match the writer's setting, as the file on disk has just been written in that form.
    reader.encrypt = writer.encrypt;
    for (auto _ : state) benchmark::DoNotOptimize(reader.Load("Bench"));
}
void BM_LoadJson_Raw(benchmark::State& state) {
    Rig& rig = TheRig();
    const bool encrypt = state.range(0) != 0;
    std::string text = RawDocument(rig).dump(4);
    if (encrypt) text = RawBase64(RawCipher(text, true), true);
    RawWrite(rig.folder / "raw.json", text);
    for (auto _ : state) {
        std::string read = RawRead(rig.folder / "raw.json");
        if (encrypt) read = RawCipher(RawBase64(read, false), false);
        benchmark::DoNotOptimize(RawTake(nlohmann::json::parse(read)));
    }
}
void BM_SaveBinary(benchmark::State& state) {
    Rig& rig = TheRig();
    liveops::LocalDataWriterBinary writer;
    for (auto _ : state) benchmark::DoNotOptimize(writer.Save(*rig.module, "Bench"));
}
void BM_SaveBinary_Raw(benchmark::State& state) {
    Rig& rig = TheRig();
    // The bytes are built anew in each pass, so the time covers forming them as well as writing
    // them.
    for (auto _ : state) RawWrite(rig.folder / "raw.bin", RawBinary(rig));
}
void BM_LoadBinary(benchmark::State& state) {
    Rig& rig = TheRig();
    liveops::LocalDataWriterBinary writer;
    (void)writer.Save(*rig.module, "Bench");
    liveops::LocalDataReaderBinary reader;
    for (auto _ : state) benchmark::DoNotOptimize(reader.Load("Bench"));
}
void BM_LoadBinary_Raw(benchmark::State& state) {
    Rig& rig = TheRig();
    RawWrite(rig.folder / "raw.bin", RawBinary(rig));
    for (auto _ : state) benchmark::DoNotOptimize(RawBinaryTake(RawRead(rig.folder / "raw.bin")));
}

// Arg 0: plain JSON, 1: encrypted.
BENCHMARK(BM_SaveJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The names and arguments matter: RatioReporter pairs BM_SaveJson/1 with BM_SaveJson_Raw/1. A new
// benchmark needs a twin named this way to get a ratio, and milliseconds as its unit, since the
// report prints "ms" as fixed text.
BENCHMARK(BM_SaveJson_Raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJson_Raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBinary_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary_Raw)->Unit(benchmark::kMillisecond);

// Prints "<name>: <time> / <raw time> = <ratio>" for every benchmark with a raw twin. With
// --benchmark_repetitions the times are the medians (and with
// --benchmark_enable_random_interleaving=true both sides meet the same load of a shared
// machine), else those of the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual table rows, then notes the time of each run by name. The ratios wait for
    // Finalize, as a twin may come in a later call.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed run has no usable time; left out, it also keeps its pair from being
            // printed.
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            // A median replaces any single time noted before it, and medians_ stops later single
            // runs of that name from overwriting it. Without repetitions there is no median, and
            // the single time stays.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[name] = run.GetAdjustedRealTime();
                medians_.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians_.contains(name)) {
                times_[name] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : times_) {
            // Splits "BM_SaveJson/1" into "BM_SaveJson" and "/1", so that "_Raw" can go between
            // them. A name without a slash, such as BM_SaveBinary, is all family with an empty
            // rest.
            const size_t slash = name.find('/');
            const std::string family = name.substr(0, slash), rest = slash == std::string::npos ? "" : name.substr(slash);
            if (family.ends_with("_Raw")) continue;
            auto raw = times_.find(family + "_Raw" + rest);
            // The twin may be absent, for instance when a filter chose only one side, and a zero
            // time would spoil the division.
            if (raw != times_.end() && raw->second > 0)
                std::printf("%s: %.3f ms / raw %.3f ms = %.2f\n", name.c_str(), time, raw->second, time / raw->second);
        }
    }

private:
    // Keyed by run name, so the ratios come out in name order, not in the order of the runs.
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

}  // namespace

// Logging is silenced before the benchmarks start, and so before the first of them builds the rig.
// Initialize must see the arguments before the run, as it takes the library's own flags from them.
int main(int argc, char** argv) {
    engine::Log::AddSink([](engine::LogLevel, std::string_view) {});  // the modules' debug lines
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
