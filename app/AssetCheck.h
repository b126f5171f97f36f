#pragma once
// `nivalor --check-scenes`: every data file of the assets folder checked without running
// the game: scenes (numbered and developer), prefabs, the project context, the term
// files of i18n/ and the sound groups. Each fault is logged as an error line.
#include <string>

namespace app {

struct AssetCheckResult {
    int files = 0;   // files checked
    int errors = 0;  // faults found
    std::string summary;  // "checked N files (...): E errors"
};

AssetCheckResult CheckAssets(const std::string& assetsDir);

}  // namespace app
