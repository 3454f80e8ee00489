#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <functional>

#include "base/Result.h"

namespace q5 {

class BlockProtocol;
class SerialLink;

// Runs an exchange on a serial link in a worker thread of its own, so that its waits block the
// worker and never the windows. For the length of the job the worker holds the link's lease, and
// the link and its port live in the worker thread; when the job ends they come back to the thread
// that started it, the lease is released, and finished() follows every signal the job emitted.
//
// The job must not touch anything that lives in the starting thread; it reports through queued
// signals.
class LinkWorker : public QObject {
  Q_OBJECT
 public:
  using Job = std::function<void(BlockProtocol& protocol)>;

  explicit LinkWorker(QObject* parent = nullptr);
  // Waits for a running job to end.
  ~LinkWorker() override;

  // Leases the link and starts the job. Refused, with the lease's Problem, while anyone holds
  // the link; `holder` names this exchange to a user that is refused ("a read of the radio").
  Done start(SerialLink& link, const QString& holder, Job job);
  bool isRunning() const { return thread_ != nullptr; }
  // Blocks until a running job has ended. Its finished() still comes through the event loop.
  void waitForFinished();

 signals:
  void finished();

 private:
  QPointer<QThread> thread_;
};

}  // namespace q5
