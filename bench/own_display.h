#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace bench {

// An X display for benchmarks of the window: a virtual X server (Xvfb) of this process's own,
// started on first use and stopped with the process, so that the window's figures do not depend
// on whatever desktop the benchmark was started from. Where Xvfb cannot start, the DISPLAY the
// benchmark was given, if any.
class OwnDisplay {
 public:
  // The display's name (":5"), or empty with the reason in `why`.
  static const std::string& Get(std::string& why) {
    static OwnDisplay display;
    why = display.why_;
    return display.name_;
  }

  ~OwnDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

 private:
  OwnDisplay() {
    Start();
    if (name_.empty()) {
      const char* given = std::getenv("DISPLAY");
      if (given != nullptr && *given != '\0') name_ = given;
    }
    if (!name_.empty()) setenv("DISPLAY", name_.c_str(), 1);
  }

  void Start() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
      why_ = "no pipe for Xvfb";
      return;
    }
    // Everything the child needs is made before the fork: the benchmark has threads (llvmpipe's)
    // by then, so the child may do no more than set up its descriptors and exec.
    std::string fd = std::to_string(pipe_ends[1]);
    std::string program = "Xvfb", displayfd = "-displayfd", screen = "-screen", zero = "0",
                size = "1600x900x24", nolisten = "-nolisten", tcp = "tcp";
    char* argv[] = {program.data(), displayfd.data(), fd.data(),  screen.data(), zero.data(),
                    size.data(),    nolisten.data(),  tcp.data(), nullptr};
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the benchmark, however it ends
      close(pipe_ends[0]);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      execvp(argv[0], argv);
      _exit(127);
    }
    if (quiet >= 0) close(quiet);
    close(pipe_ends[1]);
    if (child < 0) {
      close(pipe_ends[0]);
      why_ = "cannot start Xvfb";
      return;
    }
    server_ = child;
    // Xvfb writes its display number once it takes clients, or closes the pipe when it dies.
    char number[32] = {};
    const ssize_t got = read(pipe_ends[0], number, sizeof number - 1);
    close(pipe_ends[0]);
    if (got <= 0) {
      waitpid(server_, nullptr, 0);
      server_ = 0;
      why_ = "Xvfb did not start (install it with scripts/setup) and DISPLAY is not set";
      return;
    }
    name_ = std::to_string(std::atoi(number));
    name_.insert(name_.begin(), ':');
  }

  pid_t server_ = 0;
  std::string name_;
  std::string why_;
};

}  // namespace bench
