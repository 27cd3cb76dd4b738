/*
 * Runs a child process as a text filter and applies that to rustfmt. The filter sets up three
 * pipes, spawns the program with them as its standard streams, closes the parent's copies of the
 * child's ends, then feeds input and collects output in one poll loop before it reaps the child.
 * That order matters: the loop ends only when both output pipes report end of file, and the exit
 * status then decides whether the collected text counts. Small owner classes hold the descriptors,
 * spawn settings and signal mask, so early returns release them.
 */
#include "feldane_expand/rustfmt.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>

extern char** environ;

namespace feldane::tools {

namespace {

/// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Ownership moves with the number: the source is left at -1, so a descriptor is closed by one
  // owner only.
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Fd() { reset(); }

  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

/// A pipe whose ends close themselves; both ends close-on-exec.
bool make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  read_end.reset(fds[0]);
  write_end.reset(fds[1]);
  return true;
}

/// File actions for posix_spawn, destroyed at scope end.
class SpawnActions {
 public:
  SpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  ~SpawnActions() {
    if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  bool dup_to(int fd, int target) { return ok_ && ::posix_spawn_file_actions_adddup2(&actions_, fd, target) == 0; }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

/// Spawn attributes that give the child default SIGPIPE handling and an
/// empty signal mask, whatever this process set.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ok_ = ::posix_spawnattr_init(&attr_) == 0;
    if (!ok_) return;
    // An ignored SIGPIPE and a blocked mask both survive exec, so the child would inherit them.
    // The two setters only store values; the flags make the spawn apply them.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t empty;
    sigemptyset(&empty);
    ok_ = ::posix_spawnattr_setsigdefault(&attr_, &defaults) == 0 &&
          ::posix_spawnattr_setsigmask(&attr_, &empty) == 0 &&
          ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
  bool ok() const { return ok_; }
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
  bool ok_ = false;
};

/// Blocks SIGPIPE in this thread while it lives, so that writing to a child
/// that stopped reading fails with EPIPE instead of killing the process; a
/// SIGPIPE raised meanwhile is consumed before the old mask comes back.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    // A SIGPIPE already pending before the block belongs to someone else, so the destructor must
    // then leave it pending.
    was_pending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    blocked_ = ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_) == 0;
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;
  ~SigpipeBlock() {
    if (!blocked_) return;
    if (!was_pending_) {
      // With a zero timeout the wait only polls: it fails once no SIGPIPE is pending, which ends
      // the loop.
      timespec zero{0, 0};
      while (::sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool was_pending_ = false;
  bool blocked_ = false;
};

/// Writes `input` to the child's stdin while draining its stdout and
/// stderr, so that neither side blocks on a full pipe.
void exchange(Fd& in, Fd& out, Fd& err, std::string_view input, std::string& output) {
  std::size_t written = 0;
  if (input.empty()) in.reset();
  // Poll promises room for some bytes, not for the whole rest. A blocking write could stall here
  // while the child itself waits for its stdout to be drained.
  if (in.get() >= 0) ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) | O_NONBLOCK);
  std::array<char, 65536> buffer;
  while (out.get() >= 0 || err.get() >= 0) {
    // Poll skips entries with a negative descriptor and clears their revents, so ends already
    // closed drop out by themselves.
    std::array<pollfd, 3> fds = {{{in.get(), POLLOUT, 0}, {out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
      ssize_t n = ::write(in.get(), input.data() + written, input.size() - written);
      // Writes may be partial: of 100000 bytes, a pipe that takes 65536 leaves 34464 for later
      // passes.
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) written = input.size();  // the child stopped reading
      // Closing stdin is how the child learns that its input has ended.
      if (written == input.size()) in.reset();
    }
    for (int k : {1, 2}) {
      // A hangup can come without POLLIN; the read then returns 0 and closes this end.
      if (!(fds[k].revents & (POLLIN | POLLERR | POLLHUP))) continue;
      Fd& fd = k == 1 ? out : err;
      ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
      if (n > 0) {
        if (k == 1) output.append(buffer.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        fd.reset();
      }
    }
  }
}

}  // namespace

std::optional<std::string> run_filter(const std::vector<std::string>& argv, std::string_view input) {
  if (argv.empty()) return std::nullopt;
  Fd in_read, in_write, out_read, out_write, err_read, err_write;
  if (!make_pipe(in_read, in_write) || !make_pipe(out_read, out_write) || !make_pipe(err_read, err_write)) {
    return std::nullopt;
  }
  SpawnActions actions;
  SpawnAttributes attributes;
  // The duplicates at 0, 1 and 2 lose close-on-exec, while the original pipe descriptors keep it
  // and vanish at exec.
  if (!attributes.ok() || !actions.dup_to(in_read.get(), 0) || !actions.dup_to(out_write.get(), 1) ||
      !actions.dup_to(err_write.get(), 2)) {
    return std::nullopt;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, args[0], actions.get(), attributes.get(), args.data(), environ) != 0) return std::nullopt;
  // While the parent held these write ends, the output pipes would never reach end of file and the
  // exchange would not finish.
  in_read.reset();
  out_write.reset();
  err_write.reset();

  std::string output;
  SigpipeBlock no_sigpipe;
  exchange(in_write, out_read, err_read, input, output);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // Death by a signal counts as failure too, and any partial output is discarded.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

std::optional<std::string> format_with_rustfmt(std::string_view code) {
  // Given no file name, rustfmt formats its standard input.
  return run_filter({"rustfmt", "--edition", "2021", "--emit", "stdout"}, code);
}

}  // namespace feldane::tools
