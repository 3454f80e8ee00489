#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <deque>
#include <map>

#include "base/Result.h"

namespace q5 {

// What a frame on the line is, in words: "read channel 5, part 1", "acknowledge". A received
// frame is told by the request it answers, so the describer keeps the last request sent. The
// link reports a reply whole, as its wait collected it; bytes that come after it are a
// continuation.
class FrameDescriber {
 public:
  // `direction` is '>' for a frame sent, '<' for bytes received, as the link reports them.
  QString describe(QChar direction, const QString& hex);

 private:
  enum class Request { None, Handshake, Read, Write, End, Service };
  QString describeSent(const QString& hex);
  QString describeReceived(const QString& hex) const;

  Request last_ = Request::None;
  quint16 lastAddress_ = 0;
  // The last frame sent, as the link traced it: its echo reads the same.
  QString lastSent_;
  // The reply that passes the last hand-shake sent.
  QString handshakeReply_;
  // Bytes of the reply already seen since the last request: a reply can arrive in pieces.
  bool replyStarted_ = false;
};

// One line of the communication log.
struct LoggedFrame {
  QDateTime time;
  QChar direction;  // '>' sent, '<' received, '-' port opened or closed, '!' a failure
  QString hex;      // the bytes as the link traces them, password data masked; empty for - and !
  QString meaning;  // what the frame is, or the event's text
};

// Every frame of every exchange, the last MaxFrames of them, as a table for the communication
// log window: time, direction, bytes, what the frame is. Frames come from the session's link and
// from each port of a fleet exchange, added from the exchanges' worker threads (add()) and shown
// in the model's own thread, in batches.
class CommunicationLog : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int MaxFrames = 10000;
  enum Column { TimeColumn, DirectionColumn, BytesColumn, MeaningColumn, ColumnCount };

  explicit CommunicationLog(QObject* parent = nullptr);

  // Safe from any thread. A fleet exchange's frames name their port, and each port's frames are
  // told apart from the others' requests; the session's own link names none.
  void add(QChar direction, const QString& text, const QString& port = {});
  void clear();
  // The log as text, one line per frame: "12:30:45.123 > 52406008  read the sales date".
  QString text() const;
  // Saves text() to the file, safely.
  Done save(const QString& path) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // The column titles, in the program's language.
  void setColumnTitles(const QStringList& titles);

 private:
  // In the model's thread: the frames added since the last call become rows.
  void takePending();

  mutable QMutex pendingMutex_;
  QList<LoggedFrame> pending_;
  std::map<QString, FrameDescriber> describers_;  // by port; guarded by pendingMutex_
  std::atomic<bool> takeScheduled_ = false;
  std::deque<LoggedFrame> frames_;
  QStringList titles_;
};

}  // namespace q5
