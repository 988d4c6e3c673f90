#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// A native library: a shared object loaded by name, or a table of entry points provided in process, whose
// entry points are looked up by their exact names.
//
// A library is only ever loaded from one folder given by the caller (normally programLibraryFolder()), by
// its full file name there: never from the current directory or the loader's search path, and a name that
// is not a plain name ("../x", "a/b") is refused.
class NativeLibrary {
public:
    // Loads lib<name>.so from the folder. Null when the name is refused, the file is missing or the loader
    // refuses it; `problem` then says why.
    static std::unique_ptr<NativeLibrary> open(std::string_view name, const std::filesystem::path& folder,
                                               std::string& problem);
    // A library whose entry points are the given addresses.
    static std::unique_ptr<NativeLibrary> fromTable(std::string name, std::map<std::string, void*> entries);

    ~NativeLibrary();
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    const std::string& name() const { return name_; }
    // The address of the entry point, or null when the library has none of that name.
    void* symbol(const std::string& entry) const;

    // The file a library of this name is loaded from: "lib" + name + ".so".
    static std::string fileName(std::string_view name);
    // Letters, digits, '_', '-' and '.', not starting with '.'.
    static bool isPlainName(std::string_view name);

    // The program's own library folder: the build tree's lib/ for a program inside the build tree, else
    // the lib/ beside the program's bin/ folder (an installed program).
    static std::filesystem::path programLibraryFolder();

private:
    NativeLibrary(std::string name, void* handle, std::map<std::string, void*> entries);

    std::string name_;
    void* handle_ = nullptr;  // from the dynamic loader; null for a table
    std::map<std::string, void*> entries_;
};
