// The entry point of every test program: each program gets a device folder of
// its own, so tests never touch the user's data or each other's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "ludora-test-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 2;
    setenv("LUDORA_HOME", folder.c_str(), 1);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}
