#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "link/SerialLink.h"

namespace q5 {

class Session;

// What an exchange with the radio does after the shared part (port, hand-shake and the
// identification blocks). Read and Write are the read/write dialog's Tag 1 and 2; Identify stops
// after the shared part, to learn who and what the radio is.
enum class ExchangeKind { Read = 1, Write = 2, Identify = 3 };

// The step of an exchange, named in a failure.
enum class ExchangeStep {
  None,           // nothing failed
  Busy,           // an exchange was already running
  Refused,        // the write was refused before any frame: a value has no encoding in the radio
  Port,           // the port could not be reopened, or a frame could not be sent
  Handshake,      // the radio did not answer the hand-shake
  SalesDate,      // 4060
  Administrator,  // 4068
  FactoryDate,    // 4040
  UserName,       // 4048
  Password,       // 4050: no reply, or the password entry does not match the radio's
  Model,          // 4070: no reply, or a model the program does not serve
  Band,           // 4078: no reply, a band not in the band list, or not the selected band
  Channel,        // a block of a channel
  Settings,       // 4080, 4088
  RentalDtmf,     // 4090
};

// The words a message uses for a step ("hand-shake", "channel", "band").
QString stepName(ExchangeStep step);

struct ExchangeResult {
  bool ok = false;
  // The step that failed, None on success.
  ExchangeStep step = ExchangeStep::None;
  // The block whose request failed; 0 when the failure concerns no block.
  quint16 address = 0;
  // The channel (1 to 16) of a failed channel step, 0 otherwise.
  int channel = 0;
  // What failed and where, in English sentences for the dialog's status line and the command
  // line: the reason, then, for a write, what it had already stored in the radio, then what to
  // do. It never holds a password. Empty on success.
  QString message;
  // The blocks a write had stored in the radio (acknowledged), in the order they were written.
  QList<quint16> written;
  // Values from the radio that the controls could not show as the radio holds them.
  QStringList notes;
};

// What a write that stopped part way had stored in the radio, given the blocks acknowledged, in
// the user's words: "Nothing was written to the radio." or "Channels 1 to 15 were written; the
// radio now holds part of the new data."
QString describeWritten(const QList<quint16>& blocks);

// One read or write of the radio, as the read/write dialog and q5ctl run it, with fixed
// frames, counts, time limits, block order and pass rules. It works on the session's serial link
// (the caller attaches and opens a port) and on the session's state: a read decodes each reply into
// its control at once, a write encodes each block from its controls.
//
// run() returns when the exchange is over; meanwhile events keep being processed during each
// wait, so a dialog stays responsive. While it runs, running() is true: a dialog disables its
// start button and refuses to close. Whatever happens after the port is reopened, the exchange
// ends with the end frame. What was decoded before a failure stays in the controls.
class RadioExchange : public QObject {
  Q_OBJECT
 public:
  explicit RadioExchange(Session& session, QObject* parent = nullptr);

  ExchangeResult run(ExchangeKind kind);

  bool running() const { return running_; }
  int progress() const { return progress_; }
  int progressMaximum() const { return progressMaximum_; }

  // The blocks a write would refuse, one message per line naming the channel, column or
  // setting; empty when the controls can all be written.
  QString writeRefusal() const;

  // Where the date blocks take the current local date and time from (a fixed clock in tests).
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

 signals:
  void runningChanged(bool running);
  void progressChanged(int value, int maximum);
  void finished(const q5::ExchangeResult& result);

 private:
  void setRunning(bool running);
  void setProgress(int value);
  void advanceProgress();
  void setProgressMaximum(int maximum);

  bool reopenPort();
  bool handshake();
  bool identify();
  bool readOwnPart();
  bool writeOwnPart();
  void endExchange();

  bool readBlock(ExchangeStep step, quint16 address, int limitMs, QString& data,
                 Secrecy secrecy = Secrecy::Plain);
  bool writeBlock(ExchangeStep step, quint16 address, const QString& data, int limitMs,
                  Secrecy secrecy = Secrecy::Plain);
  bool readChannel(int channel);
  bool writeChannel(int channel);
  bool fail(ExchangeStep step, quint16 address, const QString& reason,
            const QString& advice = QString());
  bool failRefused(ExchangeStep step, const QString& problem);
  bool failToSend(ExchangeStep step, quint16 address);
  // The words for what a step reads or writes: "the sales date", "channel 5".
  QString subject(ExchangeStep step) const;
  // The message of a failed exchange: the reason, what a write had stored, the advice.
  void composeMessage(ExchangeKind kind);

  Session& session_;
  std::function<QDateTime()> clock_;
  bool running_ = false;
  int progress_ = 0;
  int progressMaximum_;
  ExchangeResult result_;
  // What to do about the failure, said after the reason (and after what a write had stored).
  QString advice_;
  // The blocks the running write has stored, acknowledged by the radio.
  QList<quint16> written_;
};

}  // namespace q5

Q_DECLARE_METATYPE(q5::ExchangeResult)
