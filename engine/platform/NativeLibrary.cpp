/*
 * Opens a shared object from a given folder and looks up its entry points, or serves them from a
 * table of addresses instead. Names and paths are checked before the system loader sees them. A
 * null handle marks a table library, and both symbol() and the destructor go by it.
 */
#include "engine/platform/NativeLibrary.h"

#include <dlfcn.h>

#include <system_error>

NativeLibrary::NativeLibrary(std::string name, void* handle, std::map<std::string, void*> entries)
    : name_(std::move(name)), handle_(handle), entries_(std::move(entries)) {
}

NativeLibrary::~NativeLibrary() {
    // Addresses taken from symbol() must not be used after this, as the code may be unmapped.
    if (handle_) dlclose(handle_);
}

bool NativeLibrary::isPlainName(std::string_view name) {
    // With no slash and no leading dot, a name cannot lead out of the folder.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::string NativeLibrary::fileName(std::string_view name) {
    return "lib" + std::string(name) + ".so";
}

std::unique_ptr<NativeLibrary> NativeLibrary::open(std::string_view name, const std::filesystem::path& folder,
                                                   std::string& problem) {
    if (!isPlainName(name)) {
        problem = "'" + std::string(name) + "' is not a library name";
        return nullptr;
    }
    const std::filesystem::path file = folder / fileName(name);
    std::error_code ec;
    // An absolute path holds a slash, which keeps dlopen from searching. With `ec`, a missing file
    // gives false instead of an exception.
    if (!file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) {
        problem = "no " + fileName(name) + " in the program's library folder " + folder.string();
        return nullptr;
    }
    // A path with a slash: the loader takes this file and searches nowhere else.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        problem = file.string() + " cannot be loaded: " + (reason ? reason : "unknown reason");
        return nullptr;
    }
    problem.clear();
    return std::unique_ptr<NativeLibrary>(new NativeLibrary(std::string(name), handle, {}));
}

std::unique_ptr<NativeLibrary> NativeLibrary::fromTable(std::string name,
                                                        std::map<std::string, void*> entries) {
    return std::unique_ptr<NativeLibrary>(new NativeLibrary(std::move(name), nullptr, std::move(entries)));
}

void* NativeLibrary::symbol(const std::string& entry) const {
    if (!handle_) {
        auto it = entries_.find(entry);
        return it == entries_.end() ? nullptr : it->second;
    }
    return dlsym(handle_, entry.c_str());
}

std::filesystem::path NativeLibrary::programLibraryFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path buildTree = std::filesystem::weakly_canonical(STILLROOM_BUILD_TREE, ec);
    if (!program.empty() && !buildTree.empty()) {
        const std::filesystem::path inTree = program.lexically_relative(buildTree);
        // With the build tree /b, /b/bin/app is bin/app inside it and gives /b/lib. /opt/x/bin/app
        // starts with ".." from there, so the line below gives /opt/x/lib.
        if (!inTree.empty() && *inTree.begin() != "..") return buildTree / "lib";
    }
    return program.parent_path().parent_path() / "lib";
}
