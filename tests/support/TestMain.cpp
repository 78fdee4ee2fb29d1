// Test entry point: the package folder is the source tree's assets/, the persistent data folder is a fresh
// scratch folder per test process, and log lines stay out of the output unless VS_LOG=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Paths::SetAssets(std::string(VS_SOURCE_DIR) + "/assets");
    auto scratch = std::filesystem::temp_directory_path() / ("vs-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    engine::Paths::SetPersistentData(scratch.string());
    const char* verbose = std::getenv("VS_LOG");
    engine::Log::SetEchoToStderr(verbose && std::string(verbose) == "1");
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return rc;
}
