// The installed tree and the Debian package: each program with its desktop entry and its
// icons where a desktop looks for them, entries that desktop-file-validate accepts, icons in
// their pictures' colours only, and a package that depends on what the programs load.
#include "installed_programs.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace desktop_tests {
namespace {

// The status keeps its -1 when the command could not be started or did not exit normally, so a
// test for 0 covers those cases too.
struct Ran {
    int status = -1;
    std::string output;
};

// A shell command, its exit status and its output (stdout and stderr).
Ran run(const std::string& command) {
    Ran r;
    // The redirection is appended to the text, so in a pipeline it applies to the last command,
    // whose exit status is also the one the shell returns.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    // The pipe is read to its end before pclose, which waits for the command; a child with more to
    // write than the pipe holds could not finish otherwise.
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so each one
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Paths are relative to the root, so they compare directly with the expected tree. Hidden files
// are listed as well, so a stray dotfile shows up; directories are not listed, so an empty one
// goes unnoticed.
std::set<std::string> filesUnder(const QString& root) {
    std::set<std::string> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(root).relativeFilePath(it.next()).toStdString());
    return files;
}

// Both the expected file list and the colour test run over these sizes, so a size added here must
// also be installed for each program.
const int kIconSizes[] = {16, 32, 48, 256};

// Paths are relative to the install prefix, which lets the installed tree and the package be held
// against the same list. Each program brings a man page, a binary, a desktop entry and one icon
// for each size.
std::set<std::string> expectedTree() {
    const std::string package = kPackageName;
    std::set<std::string> files{"share/doc/" + package + "/copyright",
                                "share/doc/" + package + "/changelog.gz",
                                "share/man/man1/" + package + ".1.gz"};
    for (const InstalledProgram& p : kInstalledPrograms) {
        const std::string name = p.name;
        files.insert("share/man/man1/" + name + ".1.gz");
        files.insert("bin/" + name);
        files.insert("share/applications/" + name + ".desktop");
        for (int s : kIconSizes)
            files.insert("share/icons/hicolor/" + std::to_string(s) + "x" + std::to_string(s) +
                         "/apps/" + name + ".png");
    }
    return files;
}

// Installs the build once into a temporary prefix and lets the tests of the suite read it. They
// share that one tree, so a test must not change it.
class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        // cmake --install copies what is already built and does not build it, so the build
        // directory must be complete before the suite runs.
        const Ran r = run(quoted(kCmakeCommand) + " --install " + quoted(kBuildDir) + " --prefix " +
                          quoted(prefix_->path().toStdString()));
        installOutput_ = new std::string(r.output);
        installed_ = r.status == 0;
    }
    // Deleting the QTemporaryDir also removes the installed tree from the disk.
    static void TearDownTestSuite() {
        delete prefix_;
        delete installOutput_;
    }
    // The install's result is only recorded during suite setup and asserted here, so after a
    // failed install each test stops before its body and shows cmake's output.
    void SetUp() override { ASSERT_TRUE(installed_) << *installOutput_; }

    static std::string path(const std::string& relative) {
        return QDir(prefix_->path()).filePath(QString::fromStdString(relative)).toStdString();
    }

    static inline QTemporaryDir* prefix_ = nullptr;
    static inline std::string* installOutput_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(InstalledTree, HoldsEachProgramItsEntryAndItsIconsAndNothingElse) {
    // Comparing whole sets catches both a missing file and an unexpected one.
    EXPECT_EQ(filesUnder(prefix_->path()), expectedTree());
    for (const InstalledProgram& p : kInstalledPrograms) {
        const QFileInfo binary(QString::fromStdString(path(std::string("bin/") + p.name)));
        EXPECT_TRUE(binary.isExecutable()) << p.name;
    }
}

// Every icon is its size, square, and drawn in its picture's colours only: grown or shrunk
// by whole pixels, never blended.
TEST_F(InstalledTree, IconsAreTheirPicturesInTheirOwnColours) {
    for (const InstalledProgram& p : kInstalledPrograms) {
        QImage picture;
        ASSERT_TRUE(picture.load(QString::fromUtf8(p.picture), "XPM")) << p.picture;
        // Picture and icon are both brought to ARGB32, so that equal colours are equal QRgb values
        // whatever format each file was stored in.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        std::set<QRgb> palette;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                palette.insert(picture.pixel(x, y));
        // A small palette is what gives the later check its force: a picture with many shades
        // could contain blended colours itself.
        ASSERT_LE(palette.size(), 16u) << p.picture;
        for (int s : kIconSizes) {
            const std::string file = "share/icons/hicolor/" + std::to_string(s) + "x" +
                                     std::to_string(s) + "/apps/" + p.name + ".png";
            QImage icon;
            ASSERT_TRUE(icon.load(QString::fromStdString(path(file)), "PNG")) << file;
            EXPECT_EQ(icon.size(), QSize(s, s)) << file;
            icon = icon.convertToFormat(QImage::Format_ARGB32);
            int opaque = 0, foreign = 0;
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x) {
                    const QRgb px = icon.pixel(x, y);
                    // The colour stored under full transparency is invisible, so it is not
                    // compared. A half-transparent pixel is, and counts as foreign unless the
                    // picture has that exact value.
                    if (qAlpha(px) == 0)
                        continue;
                    ++opaque;
                    foreign += !palette.count(px);
                }
            EXPECT_EQ(foreign, 0) << file;
            // At 16 x 16 the limit is 256 / 5 = 51, so at least 52 pixels must be visible; an
            // empty icon would otherwise pass the colour check.
            EXPECT_GT(opaque, s * s / 5) << file << ": the picture fills a good part of it";
        }
    }
}

// A menu tells the programs apart by their icons.
TEST_F(InstalledTree, NoTwoProgramsShareAnIcon) {
    std::map<QByteArray, std::string> owner;
    for (const InstalledProgram& p : kInstalledPrograms) {
        QImage icon;
        ASSERT_TRUE(icon.load(QString::fromStdString(
            path(std::string("share/icons/hicolor/48x48/apps/") + p.name + ".png"))));
        const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
        // The bytes are copied into the key, so it outlives the image. ARGB32 rows are whole
        // 4-byte pixels with no padding, so equal pictures give equal keys.
        const QByteArray pixels(reinterpret_cast<const char*>(argb.constBits()),
                                argb.sizeInBytes());
        // emplace leaves an existing entry alone, so on a duplicate the iterator points to the
        // program that had the icon first.
        const auto [it, fresh] = owner.emplace(pixels, p.name);
        EXPECT_TRUE(fresh) << p.name << " has the icon of " << it->second;
    }
}

// Splits each line at its first equals sign, so a value may contain more of them, and a translated
// key keeps its locale, as in Name[cs]. Group headings are not tracked: a key repeated in a later
// group replaces the earlier one. A file that cannot be opened gives an empty map.
std::map<std::string, std::string> desktopEntry(const std::string& file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (const auto eq = line.find('='); eq != std::string::npos && line[0] != '#')
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    return keys;
}

TEST_F(InstalledTree, DesktopEntriesAreValidAndStartTheInstalledPrograms) {
    const std::set<std::string> mainCategories{
        "AudioVideo", "Audio",  "Video",   "Development", "Education", "Game",   "Graphics",
        "Network",    "Office", "Science", "Settings",    "System",    "Utility"};
    for (const InstalledProgram& p : kInstalledPrograms) {
        const std::string file = path(std::string("share/applications/") + p.name + ".desktop");
        const Ran valid = run("desktop-file-validate " + quoted(file));
        EXPECT_EQ(valid.status, 0) << p.name << ": " << valid.output;
        EXPECT_EQ(valid.output, "") << p.name; // not even a hint

        // Looking up a missing key with [] adds an empty string, so an absent key fails the
        // expectations below instead of throwing.
        auto keys = desktopEntry(file);
        EXPECT_EQ(keys["Type"], "Application") << p.name;
        EXPECT_EQ(keys["Exec"], p.name) << "Exec runs the program from bin/, on the PATH";
        EXPECT_EQ(keys["Icon"], p.name) << "the icons are named after the program";
        for (const char* key : {"Name", "Name[cs]", "Comment", "Comment[cs]"})
            EXPECT_FALSE(keys[key].empty()) << p.name << " has no " << key;
        EXPECT_NE(keys["Name"], keys["Comment"]) << p.name;
        // Counts the main categories among the semicolon-separated ones. "Utility;TextEditor;"
        // gives 1, since other categories are allowed but add nothing; none or two main ones fail.
        int main = 0;
        std::stringstream categories(keys["Categories"]);
        for (std::string c; std::getline(categories, c, ';');)
            main += mainCategories.count(c);
        EXPECT_EQ(main, 1) << p.name << ": " << keys["Categories"];
    }
}

// The Debian package whose owner this machine's dpkg knows for a file, "" for none.
std::string owningPackage(const std::string& file) {
    const QFileInfo info(QString::fromStdString(file));
    // Merged /usr: the file may be registered under /lib or /usr/lib.
    const std::string pattern =
        "*/" + info.dir().dirName().toStdString() + "/" + info.fileName().toStdString();
    const Ran r = run("dpkg -S " + quoted(pattern));
    if (r.status != 0)
        return "";
    // dpkg prints lines such as "libc6:amd64: /lib/...", and the cut at the first colon or comma
    // leaves "libc6". Where several packages are listed, the first is taken.
    return r.output.substr(0, r.output.find_first_of(":,"));
}

// The file fontconfig picks for a face, as Qt gets it: asked of the library Qt loads, as
// fc-match does (which not every machine has).
std::string fontFileFor(const char* face) {
    void* fc = dlopen("libfontconfig.so.1", RTLD_NOW);
    if (!fc)
        return "";
    using Pattern = void;
    // The function types are written out by hand, as no fontconfig header is included; they must
    // agree with the library's C interface.
    const auto parse =
        reinterpret_cast<Pattern* (*)(const unsigned char*)>(dlsym(fc, "FcNameParse"));
    const auto substitute =
        reinterpret_cast<int (*)(void*, Pattern*, int)>(dlsym(fc, "FcConfigSubstitute"));
    const auto defaults = reinterpret_cast<void (*)(Pattern*)>(dlsym(fc, "FcDefaultSubstitute"));
    const auto match =
        reinterpret_cast<Pattern* (*)(void*, Pattern*, int*)>(dlsym(fc, "FcFontMatch"));
    const auto get = reinterpret_cast<int (*)(const Pattern*, const char*, int, unsigned char**)>(
        dlsym(fc, "FcPatternGetString"));
    const auto destroy = reinterpret_cast<void (*)(Pattern*)>(dlsym(fc, "FcPatternDestroy"));
    std::string file;
    if (parse && substitute && defaults && match && get && destroy) {
        // The order matters: fontconfig expects the configuration's rules and then the defaults to
        // be applied to a pattern before it is matched. A null configuration means the current
        // one.
        Pattern* pattern = parse(reinterpret_cast<const unsigned char*>(face));
        substitute(nullptr, pattern, 0); // FcMatchPattern
        defaults(pattern);
        int result = 0;
        // Matching returns the closest font, so a face that is not installed can yield another
        // font's file rather than an empty string.
        if (Pattern* found = match(nullptr, pattern, &result)) {
            unsigned char* path = nullptr;
            // The path belongs to the found pattern, so it is copied into the string before that
            // pattern is destroyed.
            if (get(found, "file", 0, &path) == 0) // FcResultMatch
                file = reinterpret_cast<const char*>(path);
            destroy(found);
        }
        destroy(pattern);
    }
    dlclose(fc);
    return file;
}

// Takes the package names out of a dependency field. A name counts only at the start or after a
// comma or bar, which leaves out versions: "libc6 (>= 2.34), foo | bar" gives libc6, foo and bar.
// Alternatives are thus accepted like plain dependencies.
std::set<std::string> dependedOn(const std::string& depends) {
    std::set<std::string> names;
    static const QRegularExpression name(QStringLiteral("(?:^|[,|])\\s*([a-z0-9][a-z0-9+.-]+)"));
    auto it = name.globalMatch(QString::fromStdString(depends));
    while (it.hasNext())
        names.insert(it.next().captured(1).toStdString());
    return names;
}

TEST(DebianPackage, HoldsTheTreeAndDependsOnWhatTheProgramsLoad) {
    if (kSanitizedBuild)
        GTEST_SKIP() << "a sanitizer build is not shipped";
    QTemporaryDir out;
    // The package is written to a temporary directory, so the search for *.deb below finds only
    // what this run made.
    const Ran packed = run(quoted(kCpackCommand) + " -G DEB --config " +
                           quoted(std::string(kBuildDir) + "/CPackConfig.cmake") + " -B " +
                           quoted(out.path().toStdString()));
    ASSERT_EQ(packed.status, 0) << packed.output;
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")});
    ASSERT_EQ(debs.size(), 1) << packed.output;
    const std::string deb = QDir(out.path()).filePath(debs[0]).toStdString();

    const Ran listing = run("dpkg-deb --fsys-tarfile " + quoted(deb) + " | tar -t");
    ASSERT_EQ(listing.status, 0) << listing.output;
    std::set<std::string> files;
    std::stringstream lines(listing.output);
    // Directories end in a slash and are left out. "./usr/bin/x" has "usr/" at 2, so the text from
    // 6 on, "bin/x", is kept, in the form the expected tree uses.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.back() != '/')
            files.insert(line.substr(line.find("usr/") + 4));
    EXPECT_EQ(files, expectedTree());

    // lintian: no error and no warning (its exit status counts both).
    const Ran lintian =
        run("lintian --fail-on error,warning --no-tag-display-limit " + quoted(deb));
    EXPECT_EQ(lintian.status, 0) << "lintian (127: not installed): " << lintian.output;

    // The Wayland plugin is looked for among the recommended packages, not the required ones
    // checked further down.
    const Ran recommends = run("dpkg-deb -f " + quoted(deb) + " Recommends");
    EXPECT_TRUE(dependedOn(recommends.output).count("qt6-wayland"))
        << "native Wayland windows: " << recommends.output;

    const Ran depends = run("dpkg-deb -f " + quoted(deb) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.output;
    const std::set<std::string> names = dependedOn(depends.output);

    // What the programs load: the libraries they link, the platform plugin Qt loads for an
    // X display, and the faces the layouts' fonts are drawn with.
    std::map<std::string, std::string> loaded; // file -> what loads it
    for (const InstalledProgram& p : kInstalledPrograms) {
        const Ran ldd = run("ldd " + quoted(std::string(kBinaryDir) + "/" + p.name));
        ASSERT_EQ(ldd.status, 0) << ldd.output;
        // ldd also lists the libraries of libraries, while objdump's NEEDED lines name just those
        // the program links itself. The names therefore come from objdump and ldd only supplies
        // their paths.
        const Ran needed = run("objdump -p " + quoted(std::string(kBinaryDir) + "/" + p.name));
        static const QRegularExpression neededLine(QStringLiteral("NEEDED\\s+(\\S+)"));
        auto it = neededLine.globalMatch(QString::fromStdString(needed.output));
        while (it.hasNext()) {
            const std::string lib = it.next().captured(1).toStdString();
            const auto at = ldd.output.find(lib + " => ");
            ASSERT_NE(at, std::string::npos) << lib;
            // Skips the name and the four characters of " => ". From "libm.so.6 => /lib/libm.so.6
            // (0x...)" the text up to the next space is the path.
            const auto start = at + lib.size() + 4;
            // A library used by several programs is kept once, under the last of them; the name
            // serves only the failure message.
            loaded[ldd.output.substr(start, ldd.output.find(' ', start) - start)] = p.name;
        }
    }
    // Qt opens this plugin at run time, so no program's NEEDED lines mention it and it has to be
    // added by hand. The same goes for the font files.
    loaded[QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms/libqxcb.so"] =
        "Qt on X";
    for (const char* face : {"DejaVu Sans", "Liberation Sans"}) {
        const std::string file = fontFileFor(face);
        ASSERT_FALSE(file.empty()) << "no font file for " << face;
        loaded[file] = face;
    }
    for (const auto& [file, by] : loaded) {
        const std::string package = owningPackage(file);
        // A file outside dpkg's records, such as one from a separately installed Qt, cannot be
        // tied to a package name. The test ends here as skipped, leaving the remaining files
        // unchecked; failures already recorded still count.
        if (package.empty())
            GTEST_SKIP() << file << " comes from no Debian package here";
        EXPECT_TRUE(names.count(package))
            << file << " (" << by << ") is in " << package << ", not in: " << depends.output;
    }
}

} // namespace
} // namespace desktop_tests
