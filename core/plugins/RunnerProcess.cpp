/*
 * Starts the plug-in runner as a child process and owns the program's end of a socket pair to it.
 * `start` creates the pair, gives the child its end as descriptor `runner::kSocketFd`, points its
 * stdin at /dev/null and puts it in a process group of its own. `kill` and the destructor close
 * the socket, kill the whole group and reap the child. `defaultRunnerPath` finds the runner binary
 * next to the running executable.
 */
#include "core/plugins/RunnerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <cstring>
#include <vector>

extern char** environ;

namespace q24 {

std::unique_ptr<RunnerProcess> RunnerProcess::start(const QString& runner,
                                                    const QStringList& arguments, QString* error) {
  int ends[2];
  // SOCK_CLOEXEC keeps both ends out of the child by default; only the dup2 action below hands one
  // end to the child, and only as descriptor 3.
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return nullptr;
  }
  runner::Fd mine(ends[0]);
  runner::Fd theirs(ends[1]);
  // dup2 onto the same number would keep close-on-exec.
  if (theirs.get() == runner::kSocketFd) theirs.reset(::fcntl(ends[1], F_DUPFD_CLOEXEC, 10));

  const QByteArray path = QFile::encodeName(runner);
  // The QByteArrays live in `texts` until posix_spawn returns. Every element is pushed before any
  // `data()` pointer is taken, so a vector reallocation cannot leave `argv` pointing at moved
  // storage.
  std::vector<QByteArray> texts{path};
  for (const QString& a : arguments) texts.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, theirs.get(), runner::kSocketFd);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // A group of its own, so that whatever a plug-in starts ends with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  // posix_spawn returns the error number itself rather than setting errno, so `failed` is what
  // goes to strerror.
  const int failed =
      ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(failed));
    return nullptr;
  }
  // `theirs` is closed when start returns, so once the child has started, the program holds only
  // `mine`.
  return std::unique_ptr<RunnerProcess>(new RunnerProcess(pid, std::move(mine)));
}

RunnerProcess::~RunnerProcess() {
  kill();
}

void RunnerProcess::kill() {
  // Closing the socket first means a runner blocked on it sees the connection end. Setting `pid_`
  // to -1 at the end makes a second call, for example from the destructor after an explicit kill,
  // do nothing.
  socket_.reset();
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  // The loop retries only when waitpid was interrupted by a signal; any other failure ends the
  // wait.
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

QString defaultRunnerPath() {
  // Canonicalising /proc/self/exe resolves the link to the executable's real path. The runner's
  // path is that file's directory plus "/q24_plugin_runner".
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return QFileInfo(exe).absolutePath() + QStringLiteral("/q24_plugin_runner");
}

}  // namespace q24
