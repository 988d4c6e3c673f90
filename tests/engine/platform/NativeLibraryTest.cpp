/*
 * Checks that shared libraries are loaded by plain name from one given folder and that their
 * functions are found by name. NativeLibrary::open makes a single attempt and explains a failure
 * in a text, while NativeLibraries remembers the library or the problem under its name and also
 * accepts libraries made from a table of functions. Whatever can't be found comes back as a null
 * pointer.
 */
#include "engine/platform/NativeLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "engine/platform/NativeFunction.h"
#include "engine/platform/NativeLibraries.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPlugins = NATIVE_PLUGIN_DIR;

TEST(NativeLibrary, LoadsByNameFromTheFolderAndFindsEntryPointsByName) {
    // Starts filled so that the check below proves that a successful open clears it.
    std::string problem = "stale";
    auto library = NativeLibrary::open("NativePlugin", kPlugins, problem);
    ASSERT_NE(library, nullptr) << problem;
    EXPECT_EQ(problem, "");
    NativeFunction<std::int32_t()> answer(library.get(), "answer");
    ASSERT_NE(answer.get(), nullptr);
    EXPECT_EQ(answer.get()(), 42);
    EXPECT_EQ(NativeFunction<void()>(library.get(), "question").get(), nullptr);
    // A null library is allowed and simply has no functions.
    EXPECT_EQ(NativeFunction<void()>(nullptr, "answer").get(), nullptr);
}

// Only a plain name is looked for, only in the given folder: not in the current directory, not through
// the loader's search path, not through a path hidden in the name.
TEST(NativeLibrary, LooksNowhereButInItsFolder) {
    const fs::path here = fs::current_path();
    // The plugin's own folder becomes the current directory, so the rows with a relative or wrong
    // folder would find the library if the current directory were searched.
    fs::current_path(kPlugins);
    struct Case {
        const char* name;
        fs::path folder;
        const char* problem;
    };
    const Case cases[] = {
        {"NativePlugin", kPlugins / "none", "no libNativePlugin.so in the program's library folder"},
        {"NativePlugin", "", "no libNativePlugin.so"},  // a relative folder is the current directory
        {"NativePlugin", ".", "no libNativePlugin.so"},
        {"../plugins/NativePlugin", kPlugins / "none", "is not a library name"},
        {"/lib/x86_64-linux-gnu/c", kPlugins, "is not a library name"},
        {"", kPlugins, "is not a library name"},
        {"c", kPlugins, "no libc.so"},  // the system's libc is not found through the search path
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(NativeLibrary::open(c.name, c.folder, problem), nullptr) << c.name;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
    // The current directory belongs to the whole process, so later tests need it back.
    fs::current_path(here);
}

TEST(NativeLibrary, ProgramFolderOfABuiltProgramIsTheBuildTreesLib) {
    EXPECT_EQ(NativeLibrary::programLibraryFolder(), fs::weakly_canonical(STILLROOM_BUILD_TREE) / "lib");
}

TEST(NativeLibraries, LoadOnceKeepTheProblemAndServeProvidedLibraries) {
    NativeLibraries libraries(kPlugins);
    NativeLibrary* first = libraries.load("NativePlugin");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(libraries.load("NativePlugin"), first);
    EXPECT_EQ(libraries.loaded("Other"), nullptr);
    EXPECT_EQ(libraries.load("Other"), nullptr);
    EXPECT_NE(libraries.problem("Other").find("no libOther.so"), std::string::npos);

    // Static, so the lambda can use it without a capture; only a lambda without captures converts
    // to a plain function pointer.
    static int calls = 0;
    void (*count)() = [] { ++calls; };
    // Takes the place of the failed load above: load() now returns this library, and the stored
    // problem is cleared.
    libraries.provide(NativeLibrary::fromTable("Other", {{"count", reinterpret_cast<void*>(count)}}));
    NativeFunction<void()> provided(libraries.load("Other"), "count");
    ASSERT_NE(provided.get(), nullptr);
    provided.get()();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(libraries.problem("Other"), "");
}

}  // namespace
