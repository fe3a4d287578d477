// One window per user and display: a second start hands its design to the window that runs, and
// nobody else can take the socket's name or send the window requests.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QLocalSocket>
#include <QTest>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <future>

#include "WindowFixture.h"
#include "support/OtherUser.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "window/SingleInstance.h"

namespace moraveen::test {
namespace {

namespace fs = std::filesystem;
using SingleInstanceTest = WindowFixture;

// A name of its own per test, so parallel tests and a real window never meet.
QString ScratchName() {
  // Id128 gives the uuid as bare hex digits with no braces or dashes, so each test gets a fresh
  // name made only of plain characters.
  return QStringLiteral("moraveen-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// A second start is another process: it waits for the window's answer while the window, here on
// this thread, goes on handling events.
bool HandOverFromAnotherStart(const QString& name, const QString& design) {
  // HandOver blocks until it gets an answer, so it runs on another thread. The lambda captures by
  // reference, which is safe here because get() below waits for the task to end.
  auto handed = std::async(std::launch::async, [&] { return SingleInstance(name).HandOver(design); });
  // qWaitFor keeps processing events on this thread while polling, and that is what lets a
  // listener created here accept and answer. It gives up after 10 seconds.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
  // Returns HandOver's own result. If the wait timed out, get() still blocks until the task ends.
  return handed.get();
}

// The running window's side, recording the requests it is handed.
struct RecordingInstance {
  explicit RecordingInstance(const QString& socketName) : instance(socketName) {
    // The result is stored rather than asserted, because gtest's ASSERT cannot be used in a
    // constructor. Each test checks listening itself.
    listening = instance.Listen();
    // There is no context object, so the lambda stays connected as long as instance lives. The
    // captured this outlives it, since instance is a member of the same object.
    QObject::connect(&instance, &SingleInstance::Requested,
                     [this](const QString& design) { requests.push_back(design); });
  }
  SingleInstance instance;
  bool listening = false;
  std::vector<QString> requests;
};

TEST_F(SingleInstanceTest, SecondStartHandsItsDesignToTheRunningWindow) {
  TFMain& window = ShowWindow();
  const QString name = ScratchName();
  SingleInstance running(name);
  ASSERT_TRUE(running.Listen());
  QObject::connect(&running, &SingleInstance::Requested, &window,
                   [&window](const QString& design) { window.BringForward(design.toStdString()); });

  // A space and a non-ASCII letter in the file name check that the path arrives unchanged after
  // the hand-over.
  const std::string design = WriteDesign("handed over é.xkv");
  EXPECT_TRUE(HandOverFromAnotherStart(name, QString::fromStdString(design)));
  // The request arrives through events, so the comparison is retried until it holds or times out.
  QTRY_COMPARE(window.Session().OpenedFileName(), design);
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
}

TEST_F(SingleInstanceTest, StartWithoutDesignOnlyAsksTheWindowForward) {
  const QString name = ScratchName();
  RecordingInstance running(name);
  ASSERT_TRUE(running.listening);
  // A start without a design still delivers exactly one request, carrying an empty string.
  EXPECT_TRUE(HandOverFromAnotherStart(name, QString()));
  EXPECT_EQ(running.requests, std::vector<QString>{QString()});
}

TEST_F(SingleInstanceTest, ALaterStartLeavesTheNameToTheRunningOne) {
  const QString name = ScratchName();
  RecordingInstance running(name);
  ASSERT_TRUE(running.listening);

  SingleInstance later(name);
  // While the first instance listens, a second Listen on the same name fails, and hand-overs still
  // reach the first.
  EXPECT_FALSE(later.Listen());
  EXPECT_TRUE(HandOverFromAnotherStart(name, QStringLiteral("/x/rose.xkv")));
  EXPECT_EQ(running.requests, std::vector<QString>{QStringLiteral("/x/rose.xkv")});
}

TEST_F(SingleInstanceTest, NobodyRunningNobodyTakesIt) {
  // With nobody listening, HandOver returns false rather than waiting. An empty name also gives
  // false.
  EXPECT_FALSE(SingleInstance(ScratchName()).HandOver(QStringLiteral("/x/rose.xkv")));
  EXPECT_FALSE(SingleInstance(QString()).HandOver(QStringLiteral("/x/rose.xkv")));
}

// While the first request's error box is up, a flood of others must neither stack boxes nor
// pile up: one is handled at a time and only the newest waits.
TEST_F(SingleInstanceTest, RequestsDuringAnErrorBoxWaitAndOnlyTheNewestFollows) {
  const QString name = ScratchName();
  SingleInstance running(name);
  ASSERT_TRUE(running.Listen());
  std::vector<QString> handled;
  int depth = 0;
  int deepest = 0;
  QObject::connect(&running, &SingleInstance::Requested, [&](const QString& design) {
    // depth counts nested calls of this handler and deepest keeps its maximum, so a value of 1
    // proves no request was handled inside another.
    deepest = std::max(deepest, ++depth);
    handled.push_back(design);
    // Only the first request runs the inner loop, which stands in for a modal box that is still
    // open.
    if (handled.size() == 1) {
      // What a modal box does: events go on until the user answers.
      for (int k = 0; k < 30; ++k)
        EXPECT_TRUE(HandOverFromAnotherStart(name, QStringLiteral("/bad/%1.xkv").arg(k)));
    }
    --depth;
  });
  EXPECT_TRUE(HandOverFromAnotherStart(name, QStringLiteral("/bad/first.xkv")));
  EXPECT_EQ(deepest, 1);
  // Of the 30 requests queued during the first, only the newest (29) is handled afterwards;
  // numbers 0 to 28 were each replaced by the next.
  EXPECT_EQ(handled, (std::vector<QString>{QStringLiteral("/bad/first.xkv"), QStringLiteral("/bad/29.xkv")}));
}

TEST_F(SingleInstanceTest, ARequestOverTheLimitIsRefusedWithoutBeingRead) {
  const QString name = ScratchName();
  RecordingInstance running(name);
  ASSERT_TRUE(running.listening);

  // One character past the limit is refused outright: HandOver returns false and nothing is
  // recorded.
  EXPECT_FALSE(HandOverFromAnotherStart(name, QString(kMaxInstanceRequestBytes + 1, QLatin1Char('a'))));

  QLocalSocket liar;  // says a gigabyte follows
  liar.connectToServer(name);
  ASSERT_TRUE(liar.waitForConnected(2000));
  char header[4];
  // A 4-byte big-endian length prefix claims 1u << 30 = 1073741824 bytes, yet only 1000 follow.
  // The listener is expected to drop the connection instead of waiting for the rest.
  qToBigEndian<quint32>(1u << 30, header);
  liar.write(header, 4);
  liar.write(QByteArray(1000, 'x'));
  QTRY_COMPARE(liar.state(), QLocalSocket::UnconnectedState);
  EXPECT_TRUE(running.requests.empty());

  // A request exactly at the limit is accepted, so the limit is inclusive.
  EXPECT_TRUE(HandOverFromAnotherStart(name, QString(kMaxInstanceRequestBytes, QLatin1Char('a'))));
  EXPECT_EQ(running.requests.size(), 1u);
}

TEST(SingleInstanceFolder, OnlyAFolderOfTheUsersOwnThatNobodyElseMayEnterHoldsTheSocket) {
  TempFolder temp;
  const uid_t me = ::geteuid();
  const fs::path good = temp / "good";
  fs::create_directory(good);
  // owner_all with replace gives mode 0700.
  fs::permissions(good, fs::perms::owner_all, fs::perm_options::replace);
  const fs::path open = temp / "open";
  fs::create_directory(open);
  // Mode 1777, world-writable with the sticky bit, is rejected even though the user owns the
  // folder.
  fs::permissions(open, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
  const fs::path groupReadable = temp / "group";
  fs::create_directory(groupReadable);
  // Mode 0750: even group read and enter access counts as open to others.
  fs::permissions(groupReadable, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                  fs::perm_options::replace);
  // The link points at the accepted folder, yet the link itself is rejected.
  fs::create_directory_symlink(good, temp / "link");
  temp.Write("file", "x");
  struct Case {
    const char* name;
    fs::path folder;
    uid_t uid;
    std::string problem;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"a private folder of the user's own", good, me, ""},
      {"the same folder for another user", good, me + 1, good.string() + " belongs to another user"},
      {"open to everybody, like /tmp", open, me, open.string() + " is open to other users"},
      {"readable by the group", groupReadable, me, groupReadable.string() + " is open to other users"},
      {"a link to a private folder", temp / "link", me, (temp / "link").string() + " is a symbolic link"},
      {"a file", temp / "file", me, (temp / "file").string() + " is not a folder"},
      {"missing", temp / "missing", me, (temp / "missing").string() + ": No such file or directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrivateFolderProblem(c.folder, c.uid), c.problem) << c.name;
}

TEST(SingleInstanceFolder, TheNameIsPrivateAndPerDisplay) {
  TempFolder temp;
  const fs::path runtime = temp / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  const fs::path open = temp / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all, fs::perm_options::replace);
  // TMPDIR points into the scratch folder so the fallback lands there. Unsetting WAYLAND_DISPLAY
  // leaves DISPLAY alone to decide the name.
  const ScopedEnv tmp("TMPDIR", temp.path().c_str());
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  // The expected fallback folder: $TMPDIR/moraveen-<effective uid>.
  const std::string fallback = (temp / ("moraveen-" + std::to_string(::geteuid()))).string();
  struct Case {
    const char* name;
    const char* runtime;
    const char* display;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"in the runtime folder", runtime.c_str(), ":0", (runtime / "moraveen-_0").string()},
      {"another display, another name", runtime.c_str(), ":1", (runtime / "moraveen-_1").string()},
      {"a runtime folder open to others is not used", open.c_str(), ":0", fallback + "/moraveen-_0"},
      {"no runtime folder", nullptr, ":0", fallback + "/moraveen-_0"},
      {"no display", runtime.c_str(), nullptr, (runtime / "moraveen-nodisplay").string()},
  };
  for (const Case& c : cases) {
    const ScopedEnv xdg("XDG_RUNTIME_DIR", c.runtime);
    const ScopedEnv display("DISPLAY", c.display);
    EXPECT_EQ(UserInstanceName().toStdString(), c.expected) << c.name;
  }
  // After the loop the fallback folder exists, owned by this user and private.
  EXPECT_TRUE(PrivateFolderProblem(fallback, ::geteuid()).empty());

  // A fallback folder somebody prepared beforehand is checked, not trusted: no instance at all.
  fs::permissions(fallback, fs::perms::all, fs::perm_options::replace);
  const ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
  // Once the existing fallback folder fails the check and no runtime folder is set, the name is
  // empty. An empty name hands nothing over, as the NobodyRunningNobodyTakesIt test shows.
  EXPECT_EQ(UserInstanceName(), QString());
}

// Two real users: only root can be both.
class TwoUsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // setuid to another user needs root, so the test is skipped otherwise.
    if (!CanActAsAnotherUser()) GTEST_SKIP() << "acting as a second user needs root";
    // Mode 1777 lets the other user create its socket in the scratch folder.
    fs::permissions(temp.path(), fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
  }
  // The child's exit status once it ended, the window handling events meanwhile.
  static int WaitFor(pid_t child) {
    int status = 0;
    // WNOHANG polls without blocking, so events keep being processed and the listener in this
    // process can still answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    // 100 marks an abnormal end, by signal or timeout, and is distinct from codes 0 to 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }
  static sockaddr_un Address(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zero-initialised and at most size-1 bytes are copied, so sun_path stays
    // NUL-terminated even if the path is cut short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
  }
  static bool Readable(int fd) {
    pollfd wait{fd, POLLIN, 0};
    // Waits up to 5 seconds. It is true only when this one descriptor has data or has hung up.
    return ::poll(&wait, 1, 5000) == 1;
  }
  TempFolder temp;
};

// Exit codes of the other user's process.
constexpr int kAnswered = 0;
constexpr int kNoAnswer = 1;
constexpr int kCannotConnect = 2;

TEST_F(TwoUsersTest, TheWindowTakesNoRequestFromAnotherUser) {
  const fs::path socket = temp / "window";
  RecordingInstance running(QString::fromStdString(socket.string()));
  ASSERT_TRUE(running.listening);
  ::chmod(socket.c_str(), 0777);  // as if the socket were reachable by mistake

  const pid_t child = ::fork();
  if (child == 0) {
    // The child drops to the other user before touching the socket. If that fails, it exits with
    // kCannotConnect.
    if (::setuid(kOtherUid) != 0) ::_exit(kCannotConnect);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(socket);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      ::_exit(kCannotConnect);
    // A well-formed request: a big-endian length of 7, followed by exactly seven bytes.
    const char request[] = {0, 0, 0, 7, '/', 'x', '.', 'x', 'k', 'v', 'p'};
    (void)::send(fd, request, sizeof request, MSG_NOSIGNAL);
    char answer = 0;
    ::_exit(Readable(fd) && ::read(fd, &answer, 1) == 1 ? kAnswered : kNoAnswer);
  }
  // The socket is mode 0777, so connect succeeds, but the other user must get no answer byte and
  // no request may be recorded.
  EXPECT_EQ(WaitFor(child), kNoAnswer);
  EXPECT_TRUE(running.requests.empty());
}

TEST_F(TwoUsersTest, AStartHandsNothingToASocketAnotherUserPlanted) {
  const fs::path socket = temp / "planted";
  int ready[2];
  // The pipe lets the parent wait until the foreign socket is bound and listening before handing
  // over.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setuid(kOtherUid) != 0) ::_exit(kCannotConnect);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(socket);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
      ::_exit(kCannotConnect);
    ::chmod(socket.c_str(), 0777);
    (void)::write(ready[1], "r", 1);
    const int victim = ::accept(fd, nullptr, nullptr);
    char received[64];
    // The child records whether any byte at all arrived within 5 seconds.
    const bool got = Readable(victim) && ::read(victim, received, sizeof received) > 0;
    (void)::send(victim, "k", 1, MSG_NOSIGNAL);  // a liar's answer, to a start that may be gone
    ::_exit(got ? kAnswered : kNoAnswer);
  }
  char signal = 0;
  // Blocks until the child writes its ready byte.
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  EXPECT_FALSE(SingleInstance(QString::fromStdString(socket.string()))
                   .HandOver(QStringLiteral("/home/me/secret.xkv")));
  // kNoAnswer means the planted listener read nothing, so no part of the path was sent.
  EXPECT_EQ(WaitFor(child), kNoAnswer);  // nothing of the design's path reached it
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace moraveen::test
