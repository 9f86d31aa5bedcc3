/*
 * Works out and creates the service's data folder, and reads and writes whole files. The folder
 * functions are independent: defaultDataFolder only computes a path, prepareDataFolder creates
 * whichever path it is given. Both throw on failure, as does the atomic write, while
 * openPrivateFile returns null and readWholeFile an empty optional.
 */
#include "ArenetFiles.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ludora::arenet {

std::filesystem::path defaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::filesystem::path(data) / "ludora" / "arenet";
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; name a data folder with --data");
    return std::filesystem::path(home) / ".local" / "share" / "ludora" / "arenet";
}

void prepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return;
    std::filesystem::create_directories(folder.parent_path(), error);
    // EEXIST passes because another process may make the folder between the check above and this
    // call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot make the data folder " + folder.string());
}

FILE* openPrivateFile(const std::filesystem::path& path, const char* mode) {
    // The 0600 here counts only for a file that open creates; fchmod sets the same bits on one
    // already there.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return nullptr;
    ::fchmod(descriptor, 0600);
    FILE* file = ::fdopen(descriptor, mode);
    if (!file)
        ::close(descriptor);
    return file;
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    auto temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    // The inner scope has closed the stream, and both names lie in one folder, so the rename
    // replaces the file whole.
    std::filesystem::rename(temporary, path);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::size_t limit) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error || size > limit)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string contents(size, '\0');
    // An empty file gives an empty string; one that shrank since it was measured gives nothing.
    if (!in.read(contents.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return contents;
}

} // namespace ludora::arenet
