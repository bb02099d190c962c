#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/plugins/RunnerChannel.h"

namespace q24 {

// One q24_plugin_runner process and the program's end of its socket. The
// process is killed and reaped when this goes.
class RunnerProcess {
 public:
  // Starts `runner` with `arguments`; nothing (and `error` set) when it
  // cannot be started.
  static std::unique_ptr<RunnerProcess> start(const QString& runner, const QStringList& arguments,
                                              QString* error);
  ~RunnerProcess();
  RunnerProcess(const RunnerProcess&) = delete;
  RunnerProcess& operator=(const RunnerProcess&) = delete;

  int socket() const { return socket_.get(); }
  // Ends the process now.
  void kill();

 private:
  RunnerProcess(int pid, runner::Fd socket) : pid_(pid), socket_(std::move(socket)) {}
  int pid_;
  runner::Fd socket_;
};

// The runner beside the running executable.
QString defaultRunnerPath();

}  // namespace q24
