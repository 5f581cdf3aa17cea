// The help viewer: which files it reads, the message it gives for anything else, and where its
// window opens.
#include "fixture.h"

#include "host/window.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr off_t kLimit = off_t{1} << 20;

// Fails the whole run instead of hanging it when a request waits on a file that never answers.
struct HangGuard {
    HangGuard() { alarm(30); }
    ~HangGuard() { alarm(0); }
};

// A private folder of help files of every kind the viewer may be pointed at.
class HelpFiles : public Win32Test {
  protected:
    fs::path dir;
    HWND main = nullptr;

    void SetUp() override {
        Win32Test::SetUp();
        char name[] = "/tmp/win32_help_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // Searchable by anyone, so a test that gives up its rights still reaches the files.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        Probe::registerClass("HelpOwner");
        main = CreateWindowExA(0, "HelpOwner", "Help owner", WS_OVERLAPPEDWINDOW, 150, 80, 600, 500,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(main, SW_SHOW);
        win32::testing::pumpMessages();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        Win32Test::TearDown();
    }

    std::string text(const char* name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }
    std::string fifo(const char* name) {
        EXPECT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
        return (dir / name).string();
    }
    std::string folder(const char* name) {
        fs::create_directory(dir / name);
        return (dir / name).string();
    }
    std::string link(const char* name, const char* target) {
        fs::create_symlink(target, dir / name);
        return (dir / name).string();
    }
    // A file of the given size that takes no room on the disk.
    std::string sparse(const char* name, off_t size) {
        const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, size), 0);
        ::close(fd);
        return (dir / name).string();
    }

    // Asks for a file's contents as the game does, with a Windows path.
    win32::testing::HelpRequest request(std::string path) {
        for (char& c : path)
            if (c == '/')
                c = '\\';
        win32::testing::clearHelpRequests();
        {
            HangGuard guard;
            WinHelpA(main, path.c_str(), HELP_CONTENTS, 0);
        }
        const auto& got = win32::testing::helpRequests();
        return got.empty() ? win32::testing::HelpRequest{} : got.back();
    }
};

TEST_F(HelpFiles, OnlyARegularFileWithinTheBoundIsRead) {
    struct Case {
        const char* what;
        std::string path;
        bool readable;
        std::string shown; // the viewer's text, or the reason in its message
    };
    const Case cases[] = {
        {"a text file", text("plain.hlp", "How to play\n\tDraw a line.\x01\n"), true,
         "How to play\n\tDraw a line.\n"},
        {"a missing file", (dir / "none.hlp").string(), false, "Cannot find or open"},
        {"a file inside a file", text("file", "x") + "/vumo.hlp", false, "Cannot find or open"},
        {"a directory", folder("dir.hlp"), false, "is not a file."},
        {"a FIFO with no writer", fifo("fifo.hlp"), false, "is not a file."},
        {"a link to an endless device", link("zero.hlp", "/dev/zero"), false, "is not a file."},
        {"a link in a loop", link("loop.hlp", "loop.hlp"), false, "cannot be read."},
        {"a file of exactly the bound", sparse("limit.hlp", kLimit), true, ""},
        {"a file one byte over", sparse("over.hlp", kLimit + 1), false, "is too large."},
        {"a file of 200 MB", sparse("huge.hlp", off_t{200} << 20), false, "is too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = request(c.path);
        EXPECT_EQ(got.fileReadable, c.readable);
        if (c.readable) {
            EXPECT_EQ(got.text, c.shown);
        } else {
            EXPECT_NE(got.text.find(c.shown), std::string::npos) << got.text;
            EXPECT_NE(got.text.find(c.path), std::string::npos) << "names the file: " << got.text;
        }
    }
}

TEST_F(HelpFiles, AFileWithoutReadPermissionCannotBeRead) {
    const std::string path = text("locked.hlp", "secret");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Root reads any file: give up the rights for the request, as an ordinary player has none.
    const bool root = geteuid() == 0;
    if (root && seteuid(65534) != 0)
        GTEST_SKIP() << "running as root with no other user to become";
    const auto got = request(path);
    if (root)
        ASSERT_EQ(seteuid(0), 0);
    EXPECT_FALSE(got.fileReadable);
    EXPECT_NE(got.text.find("cannot be read."), std::string::npos) << got.text;
}

QWidget* topLevelTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

TEST_F(HelpFiles, TheViewerOpensOverItsOwnerAndComesForwardWhenAskedAgain) {
    const std::string path = text("vumo.hlp", "How to play\n");
    QWidget* owner = topLevelTitled("Help owner");
    ASSERT_NE(owner, nullptr);
    request(path);
    QWidget* viewer = host::helpViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_LE((viewer->geometry().center() - owner->geometry().center()).manhattanLength(), 1)
        << "centred over the owner";

    // The player moves the viewer, goes back to the game, and asks again: the viewer keeps its
    // place and is the active window.
    viewer->move(viewer->pos() + QPoint(30, 20));
    const QPoint moved = viewer->pos();
    owner->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), owner);
    request(path);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), viewer);
    EXPECT_EQ(viewer->pos(), moved);

    // Opened again over an owner near the screen's corner, it stays on the screen.
    WinHelpA(main, nullptr, HELP_QUIT, 0);
    ASSERT_FALSE(viewer->isVisible());
    const QRect area = owner->screen()->availableGeometry();
    MoveWindow(main, area.right() - 200, area.bottom() - 150, 300, 250, TRUE);
    win32::testing::pumpMessages();
    request(path);
    EXPECT_TRUE(area.contains(viewer->frameGeometry())) << "on the screen";
}

} // namespace
