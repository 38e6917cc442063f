// SPDX-License-Identifier: GPL-3.0-or-later
// Where every program looks for the dictionary and keeps its cache: one rule, read from the
// environment by the XDG rules.
#include "store/Locator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Variables for fromVariables(): those named, and no others.
store::Surroundings with(const std::map<std::string, std::string>& variables,
                         std::optional<std::string> programFolder = "/opt/t/bin") {
    // The lookup holds the map by reference and hands out pointers into its strings. A map written
    // in the argument list lives until the caller's whole expression ends, so both stay valid
    // throughout this call.
    return store::Surroundings::fromVariables(
        [&variables](const char* name) -> const char* {
            const auto it = variables.find(name);
            // An unset variable gives null, as getenv does, which keeps it apart from one set to
            // an empty string.
            return it == variables.end() ? nullptr : it->second.c_str();
        },
        std::move(programFolder));
}

using Folders = std::vector<std::string>;

TEST(Locator, CleansPaths) {
    // Cleaning works on the text alone, as none of these paths need exist. In "/a/../../b" the
    // first ".." takes away "a", the second has nothing above the root to take and is dropped, and
    // "/b" is left. A relative path keeps a leading ".." since what it climbs out of is not known,
    // and an empty path becomes ".".
    const struct {
        const char* path;
        const char* clean;
    } cases[] = {
        {"/", "/"},           {"//", "/"},         {"/a/b/", "/a/b"},
        {"/a//b", "/a/b"},    {"/a/./b", "/a/b"},  {"/a/../b", "/b"},
        {"/a/b/..", "/a"},    {"/a/b/../..", "/"}, {"/..", "/"},
        {"/a/../../b", "/b"}, {"/./a/.", "/a"},    {"a/../b", "b"},
        {"../x", "../x"},     {"", "."},           {"/a b/c.sqlite", "/a b/c.sqlite"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store::cleanPath(c.path), c.clean) << c.path;
    // A relative path is joined to the folder and then cleaned: "../x" in "/work/a" is
    // "/work/a/../x", so "/work/x". An absolute path ignores the folder but is cleaned all the
    // same.
    EXPECT_EQ(store::absolutePath("x.sqlite", "/work"), "/work/x.sqlite");
    EXPECT_EQ(store::absolutePath("../x", "/work/a"), "/work/x");
    EXPECT_EQ(store::absolutePath("/abs//x", "/work"), "/abs/x");
}

TEST(Locator, ReadsTheUsersFoldersByTheXdgRules) {
    // Each case gives the whole environment, so a variable it leaves out counts as unset. The data
    // folders are listed in the order of search, the user's own first; an empty optional means
    // that there is no cache at all.
    const struct {
        const char* name;
        std::map<std::string, std::string> variables;
        Folders data;
        std::optional<std::string> cache;
    } cases[] = {
        {"nothing set but the home",
         {{"HOME", "/home/u"}},
         {"/home/u/.local/share", "/usr/local/share", "/usr/share"},
         "/home/u/.cache/tarvel"},
        {"a home with a closing slash",
         {{"HOME", "/home/u/"}},
         {"/home/u/.local/share", "/usr/local/share", "/usr/share"},
         "/home/u/.cache/tarvel"},
        {"XDG folders of the user's own",
         {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c/"}},
         {"/d", "/usr/local/share", "/usr/share"},
         "/c/tarvel"},
        {"a desktop's XDG_DATA_DIRS",
         {{"HOME", "/h"}, {"XDG_DATA_DIRS", "/usr/share/gnome:/usr/local/share/:/var/lib/x"}},
         {"/h/.local/share", "/usr/share/gnome", "/usr/local/share", "/var/lib/x"},
         "/h/.cache/tarvel"},
        {"empty parts",
         {{"HOME", "/h"}, {"XDG_DATA_DIRS", ":/x::/y/"}},
         {"/h/.local/share", "/x", "/y"},
         "/h/.cache/tarvel"},
        // Relative paths are no folders: a dictionary in the current folder is never opened
        // for one, nor a cache made there.
        {"relative XDG folders",
         {{"HOME", "/h"},
          {"XDG_DATA_HOME", "."},
          {"XDG_CACHE_HOME", "c"},
          {"XDG_DATA_DIRS", "rel:/x"}},
         {"/h/.local/share", "/x"},
         "/h/.cache/tarvel"},
        {"no home", {}, {"/usr/local/share", "/usr/share"}, std::nullopt},
        {"a relative home", {{"HOME", "home"}}, {"/usr/local/share", "/usr/share"}, std::nullopt},
        // A service's home: nothing is made under the root of the file system.
        {"the root as home", {{"HOME", "/"}}, {"/usr/local/share", "/usr/share"}, std::nullopt},
        {"the root as home, an XDG cache",
         {{"HOME", "/"}, {"XDG_CACHE_HOME", "/var/c"}},
         {"/usr/local/share", "/usr/share"},
         "/var/c/tarvel"},
    };
    for (const auto& c : cases) {
        // The program's folder is left at its default here and appears in none of the expected
        // lists: dataFolders holds only what the variables give, and searchFolders() adds the
        // program's folders.
        const store::Surroundings around = with(c.variables);
        EXPECT_EQ(around.dataFolders, c.data) << c.name;
        EXPECT_EQ(around.cacheFolder, c.cache) << c.name;
    }
}

TEST(Locator, SearchesBesideTheProgramThenTheDataFolders) {
    // The program's own folder is searched as it is, the data folders by their "tarvel" subfolder.
    // "/opt/t/share" is reached twice, as the neighbour of "/opt/t/bin" and through XDG_DATA_DIRS,
    // yet is listed once, at its earlier place.
    EXPECT_EQ(
        store::searchFolders(with({{"HOME", "/h"}, {"XDG_DATA_DIRS", "/opt/t/share:/x"}})),
        (Folders{"/opt/t/bin", "/opt/t/share/tarvel", "/h/.local/share/tarvel", "/x/tarvel"}));
    // A program whose folder cannot be told searches only the data folders.
    EXPECT_EQ(store::searchFolders(with({{"HOME", "/h"}, {"XDG_DATA_DIRS", "/x"}}, std::nullopt)),
              (Folders{"/h/.local/share/tarvel", "/x/tarvel"}));
}

TEST(Locator, NamesTheSqliteTwin) {
    EXPECT_EQ(store::sqliteTwin("spelling.mdb"), "spelling.sqlite");
    EXPECT_EQ(store::sqliteTwin("spelling"), "spelling.sqlite");
    // Only a dot in the last part of the path begins an ending; the one in the folder "a.b" stays.
    EXPECT_EQ(store::sqliteTwin("a.b/c.mdb"), "a.b/c.sqlite");
    EXPECT_EQ(store::sqliteTwin("/d.mdb"), "//d.sqlite");
}

// A tree of folders standing for the program's folder and two data folders, with the files
// each case puts there.
class FindDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X's, so this must be an array of its own and
        // not a pointer to a literal.
        char name[] = "/tmp/tarvel-locator-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        // put() opens files but makes no folders, so each folder a case writes to has to be made
        // here.
        for (const char* d : {"bin", "share/tarvel", "d1/tarvel", "d2/tarvel", "cwd"})
            fs::create_directories(root_ / d);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string at(const std::string& relative) const { return (root_ / relative).string(); }
    // The stream is a temporary and closes at the end of the statement, so the file is on disk
    // before a search begins. One letter is enough, as the search goes by names and not by
    // contents.
    void put(const std::string& relative) const { std::ofstream(at(relative)) << "x"; }
    // Both variables are set so that the default system folders do not come in: a dictionary
    // installed on the machine running the tests cannot be found by mistake.
    store::Surroundings around() const {
        return with({{"XDG_DATA_HOME", at("d1")}, {"XDG_DATA_DIRS", at("d2")}}, at("bin"));
    }
    // The current folder is passed in, so the process's own working folder plays no part.
    store::Location find(const char* name, const char* defaultDir = "") const {
        return store::findDatabase(name, defaultDir, around(), at("cwd"));
    }

    fs::path root_;
};

TEST_F(FindDatabase, TakesTheFirstFolderAndTheNameBeforeItsTwin) {
    const struct {
        const char* name;
        std::vector<std::string> files;
        const char* found;
    } cases[] = {
        {"beside the program first",
         {"bin/spelling.mdb", "share/tarvel/spelling.mdb"},
         "bin/spelling.mdb"},
        {"../share/tarvel before the data folders",
         {"share/tarvel/spelling.mdb", "d1/tarvel/spelling.mdb"},
         "share/tarvel/spelling.mdb"},
        {"the user's data before the system's",
         {"d2/tarvel/spelling.mdb", "d1/tarvel/spelling.mdb"},
         "d1/tarvel/spelling.mdb"},
        {"the name in any folder before its twin in the first",
         {"bin/spelling.sqlite", "d2/tarvel/spelling.mdb"},
         "d2/tarvel/spelling.mdb"},
        {"the twin where the name is nowhere",
         {"d1/tarvel/spelling.sqlite", "d2/tarvel/spelling.sqlite"},
         "d1/tarvel/spelling.sqlite"},
    };
    // The checks are EXPECT and not ASSERT, so a failed case still reaches the removal of its
    // files.
    for (const auto& c : cases) {
        for (const std::string& f : c.files)
            put(f);
        const store::Location found = find("spelling.mdb");
        EXPECT_EQ(found.outcome, store::Location::Outcome::Found) << c.name;
        EXPECT_EQ(found.path, at(c.found)) << c.name;
        // A file left behind would decide later cases: "bin/spelling.mdb" from the first would win
        // over those of all the others.
        for (const std::string& f : c.files)
            fs::remove(at(f));
    }
}

TEST_F(FindDatabase, CountsWhateverStandsThereAndTellsWhereItLooked) {
    // A link that leads nowhere is found, for the opening to say what is wrong with it.
    fs::create_symlink(at("nowhere"), at("d2/tarvel/spelling.mdb"));
    // The search has to look at the link itself; a test that follows links would report that
    // nothing is there.
    EXPECT_EQ(find("spelling.mdb").path, at("d2/tarvel/spelling.mdb"));
    fs::remove(at("d2/tarvel/spelling.mdb"));

    const store::Location missing = find("spelling.mdb");
    EXPECT_EQ(missing.outcome, store::Location::Outcome::NotFound);
    // Folders are told, not files, in the order of search and once each, though both the name and
    // its twin were tried.
    EXPECT_EQ(missing.lookedIn,
              (Folders{at("bin"), at("share/tarvel"), at("d1/tarvel"), at("d2/tarvel")}));
    EXPECT_EQ(find("").outcome, store::Location::Outcome::NoName);
}

TEST_F(FindDatabase, ReadsANameWithAFolderFromTheCurrentOneOrTheDefault) {
    put("cwd/mine.sqlite");
    // A bare name is not looked for in the current folder, as the list above shows; the default
    // folder, given here as "cwd", is what leads to the twin.
    const store::Location twin = find("mine.mdb", at("cwd").c_str());
    EXPECT_EQ(twin.path, at("cwd/mine.sqlite"));
    EXPECT_EQ(find("./mine.sqlite").path, at("cwd/mine.sqlite"));
    // Joined to the current folder and cleaned, this is "cwd/mine.mdb"; that file does not exist,
    // so its twin is taken.
    EXPECT_EQ(find("../cwd/./mine.mdb").path, at("cwd/mine.sqlite"));

    const store::Location missing = find("sub/none.mdb");
    // A name with a folder points to one place, so its failure is Missing and not NotFound: the
    // path comes back as it was given, and no searched folders are listed.
    EXPECT_EQ(missing.outcome, store::Location::Outcome::Missing);
    EXPECT_EQ(missing.path, "sub/none.mdb");
    EXPECT_TRUE(missing.lookedIn.empty());
}

} // namespace
