// Sound-group files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

// Each input gets its own World, so groups loaded from one cannot affect the next. The load result
// is ignored, since a rejected file is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    (void)quiet;
    engine::World world;
    (void)world.Service<engine::AudioService>().LoadGroupsJson(
        std::string_view(reinterpret_cast<const char*>(data), size), "groups.json");
    return 0;
}
