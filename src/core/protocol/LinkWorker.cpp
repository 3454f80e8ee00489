#include "protocol/LinkWorker.h"

#include <QThread>

#include "link/SerialLink.h"
#include "protocol/BlockProtocol.h"

namespace q5 {

namespace {

// Moves the link and its port to `thread`. Called in the thread they live in.
void moveLink(SerialLink& link, QThread* thread) {
  if (SerialPortDevice* port = link.port()) port->moveToThread(thread);
  link.moveToThread(thread);
}

}  // namespace

LinkWorker::LinkWorker(QObject* parent) : QObject(parent) {}

LinkWorker::~LinkWorker() {
  waitForFinished();
}

Done LinkWorker::start(SerialLink& link, const QString& holder, Job job) {
  if (Done leased = link.takeLease(holder); !leased) return leased;
  QThread* const home = link.thread();
  QThread* const worker = QThread::create([&link, home, job = std::move(job)] {
    BlockProtocol protocol(link);
    job(protocol);
    // The job may have put another port on the link: whatever it holds now goes home.
    moveLink(link, home);
  });
  worker->setObjectName(QStringLiteral("q5 exchange"));
  moveLink(link, worker);
  connect(worker, &QThread::finished, this, [this, worker, &link] {
    worker->wait();
    delete worker;
    link.releaseLease();
    emit finished();
  });
  thread_ = worker;
  worker->start();
  return Done();
}

void LinkWorker::waitForFinished() {
  if (thread_) thread_->wait();
}

}  // namespace q5
