/*
 * Turns the traced frames of radio exchanges into rows of a table model, each with a wording of
 * what it is. add() may run in a worker thread: under pendingMutex_ it describes the frame with
 * its port's describer and appends it to pending_, then queues takePending() to the model's
 * thread. takePending() moves the batch to frames_, which has no lock and so belongs to the
 * model's thread. Order matters, since a received frame is told by the last one sent on the same
 * port.
 */
#include "session/CommunicationLog.h"

#include <QMutexLocker>

#include "base/HexText.h"
#include "base/Wording.h"
#include "io/SafeFile.h"
#include "protocol/BlockTable.h"
#include "radio/MemoryMap.h"
#include "service/ServiceFrames.h"

namespace q5 {

using namespace memorymap;

namespace {

const QString TimeFormat = QStringLiteral("hh:mm:ss.zzz");

// The trace has two hex digits a byte, so the address follows the command's two: "52406008" gives
// "4060", that is 0x4060.
quint16 addressIn(const QString& hex) {
  return quint16(hex.mid(2, 4).toUInt(nullptr, 16));
}

// One byte as the trace writes it.
QString byteHex(char byte) {
  return BytesToHex(QByteArray(1, byte));
}

// A block request is the command, two address bytes and LengthByte, which therefore stands at
// digit 6. Longer frames pass too, because a write's data follows these four bytes; a read is held
// to exactly eight digits by the caller.
bool isBlockRequest(const QString& hex, char command) {
  return hex.startsWith(byteHex(command)) && hex.size() >= 8 &&
         hex.mid(6, 2) == byteHex(LengthByte);
}

}  // namespace

// An echo is looked for only until the first reply bytes. It leaves replyStarted_ false, so the
// real reply after it is not called a continuation.
QString FrameDescriber::describe(QChar direction, const QString& hex) {
  if (direction == u'>') {
    lastSent_ = hex;
    return describeSent(hex);
  }
  if (direction != u'<') return QString();
  // A single-port cable's echo is masked as its request is, so it reads the same.
  if (!replyStarted_ && hex == lastSent_) return wording(Wording::FrameEcho);
  QString meaning = describeReceived(hex);
  if (replyStarted_ && !meaning.isEmpty()) meaning = wording(Wording::FrameContinued).arg(meaning);
  replyStarted_ = true;
  return meaning;
}

// Each frame sent starts a new request. last_ is set to Service first, so a frame that matches
// none of the block, hand-shake or end forms has its answer told as a service reply.
QString FrameDescriber::describeSent(const QString& hex) {
  replyStarted_ = false;
  last_ = Request::Service;
  if (hex == BytesToHex(EndFrame)) {
    last_ = Request::End;
    return wording(Wording::FrameEnd);
  }
  if (hex.startsWith(byteHex(HandshakeStart)) && hex.size() == 2 * HandshakeReplySize) {
    last_ = Request::Handshake;
    // The expected reply is worked out from the word in the frame itself; mid(2) drops the two
    // digits of the start byte.
    handshakeReply_ = BytesToHex(handshakeReply(QString::fromLatin1(HexToBytes(hex.mid(2)))));
    return wording(Wording::FrameHandshake);
  }
  if (isBlockRequest(hex, ReadCommand) && hex.size() == 8) {
    last_ = Request::Read;
    lastAddress_ = addressIn(hex);
    return wording(Wording::FrameRead).arg(loggedBlockName(lastAddress_));
  }
  if (isBlockRequest(hex, WriteCommand)) {
    last_ = Request::Write;
    lastAddress_ = addressIn(hex);
    return wording(Wording::FrameWrite).arg(loggedBlockName(lastAddress_));
  }
  if (hex == BytesToHex(serviceframes::StatusRequest)) return wording(Wording::FrameServiceStatus);
  if (hex == BytesToHex(serviceframes::ClosingFrame)) return wording(Wording::FrameServiceEnd);
  if (hex == BytesToHex(serviceframes::SupplyMeasurement)) return wording(Wording::FrameSupply);
  if (hex == BytesToHex(serviceframes::DutyBlockRead)) return wording(Wording::FrameDutyRead);
  return wording(Wording::FrameService);
}

// A reply does not reset last_, so later pieces are told by the same request. A hand-shake reply
// must match whole, a write's reply need only begin with Acknowledge, and a read's reply gets the
// block's name whatever its bytes.
QString FrameDescriber::describeReceived(const QString& hex) const {
  switch (last_) {
    case Request::Handshake:
      return hex == handshakeReply_ ? wording(Wording::FrameHandshakeReply)
                                    : wording(Wording::FrameHandshakeUnexpected);
    case Request::Read:
      return loggedBlockName(lastAddress_);
    case Request::Write:
      return hex.startsWith(BytesToHex(Acknowledge)) ? wording(Wording::FrameAcknowledge)
                                                     : wording(Wording::FrameWriteRefused);
    case Request::End:
      return wording(Wording::FrameAfterEnd);
    case Request::Service:
      return wording(Wording::FrameServiceReply);
    case Request::None:
      break;
  }
  return wording(Wording::FrameUnrequested);
}

CommunicationLog::CommunicationLog(QObject* parent) : QAbstractTableModel(parent) {
  titles_ = {QStringLiteral("Time"), QStringLiteral("Direction"), QStringLiteral("Bytes"),
             QStringLiteral("Frame")};
}

void CommunicationLog::add(QChar direction, const QString& text, const QString& port) {
  LoggedFrame frame;
  frame.time = QDateTime::currentDateTime();
  frame.direction = direction;
  {
    const QMutexLocker locked(&pendingMutex_);
    // Other directions are events whose text is already words. They bypass the describer, so a
    // port event between a request and its reply does not disturb how the reply is told.
    if (direction == u'>' || direction == u'<') {
      frame.hex = text;
      frame.meaning = describers_[port].describe(direction, text);
    } else {
      frame.meaning = text;
    }
    if (!port.isEmpty()) frame.meaning = wording(Wording::LogPortFrame).arg(port, frame.meaning);
    pending_ << frame;
    // Only the newest frames are kept, however long the model's thread is busy.
    if (pending_.size() > MaxFrames) pending_.remove(0, pending_.size() - MaxFrames);
  }
  // The frame is in pending_ before the flag is set, and only the call that turns the flag from
  // false to true queues a take. A burst of frames thus arrives as one batch.
  if (!takeScheduled_.exchange(true))
    QMetaObject::invokeMethod(this, &CommunicationLog::takePending, Qt::QueuedConnection);
}

void CommunicationLog::takePending() {
  QList<LoggedFrame> arrived;
  {
    const QMutexLocker locked(&pendingMutex_);
    arrived.swap(pending_);
    // Reset under the same lock as the swap: a frame added after it finds the flag false and
    // queues another take, so none is left waiting.
    takeScheduled_ = false;
  }
  // A queued take can find nothing, for instance when clear() emptied pending_ first.
  if (arrived.isEmpty()) return;
  // The oldest rows make room before the new ones go in: with 9990 rows and 25 arriving, 15 are
  // dropped and the new rows are 9975 to 9999.
  const int overflow = int(frames_.size() + size_t(arrived.size())) - MaxFrames;
  if (overflow > 0) {
    const int dropped = std::min(overflow, int(frames_.size()));
    beginRemoveRows(QModelIndex(), 0, dropped - 1);
    frames_.erase(frames_.begin(), frames_.begin() + dropped);
    endRemoveRows();
    if (overflow > dropped) arrived.remove(0, overflow - dropped);
  }
  const int first = int(frames_.size());
  beginInsertRows(QModelIndex(), first, first + int(arrived.size()) - 1);
  frames_.insert(frames_.end(), arrived.cbegin(), arrived.cend());
  endInsertRows();
}

// Waiting frames are dropped as well, or a queued take would bring them back. The describers stay,
// so a reply that arrives after clearing is still told by its request.
void CommunicationLog::clear() {
  {
    const QMutexLocker locked(&pendingMutex_);
    pending_.clear();
  }
  beginResetModel();
  frames_.clear();
  endResetModel();
}

// Reads frames_ without a lock, so call it, and save(), in the model's thread. Frames still in
// pending_ are not included.
QString CommunicationLog::text() const {
  QString text;
  for (const LoggedFrame& frame : frames_) {
    text += QStringLiteral("%1 %2 %3  %4\n")
                .arg(frame.time.toString(TimeFormat), frame.direction, frame.hex, frame.meaning);
  }
  return text;
}

Done CommunicationLog::save(const QString& path) const {
  if (Done saved = saveFileSafely(path, text().toUtf8()); !saved)
    return saved.problem().within(wording(Wording::LogNotSaved).arg(path));
  return Done();
}

int CommunicationLog::rowCount(const QModelIndex& parent) const {
  // Cells of a table have no children, so a valid parent has no rows or columns.
  return parent.isValid() ? 0 : int(frames_.size());
}

int CommunicationLog::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommunicationLog::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(frames_.size()))
    return QVariant();
  const LoggedFrame& frame = frames_.at(size_t(index.row()));
  switch (index.column()) {
    case TimeColumn:
      return frame.time.toString(TimeFormat);
    case DirectionColumn:
      return QString(frame.direction);
    case BytesColumn:
      return frame.hex;
    case MeaningColumn:
      return frame.meaning;
  }
  return QVariant();
}

QVariant CommunicationLog::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  // value() gives an empty title for a section beyond the list, so a short list of titles does no
  // harm.
  return titles_.value(section);
}

void CommunicationLog::setColumnTitles(const QStringList& titles) {
  titles_ = titles;
  emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

}  // namespace q5
