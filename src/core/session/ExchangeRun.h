#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "base/Result.h"
#include "cells/ChannelCells.h"
#include "radio/RadioImage.h"

namespace q5 {

class BlockProtocol;

// What an exchange with the radio does after the shared part (port, hand-shake and the
// identification blocks). Read and Write are the read/write dialog's two commands; Identify stops
// after the shared part, to learn who and what the radio is.
enum class ExchangeKind { Read = 1, Write = 2, Identify = 3 };

// The progress of a read or write goes from 0 to this: five for each channel, then the rest.
constexpr int ExchangeProgressPerStep = 5;
constexpr int ExchangeProgressMaximum = kChannelCount * ExchangeProgressPerStep + 20;

// The step of an exchange, named in a failure.
enum class ExchangeStep {
  None,           // nothing failed
  Busy,           // another exchange held the link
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

  static ExchangeResult failed(ExchangeStep step, const Problem& problem);
};

// What a write that stopped part way had stored in the radio, given the blocks acknowledged, in
// the user's words: "Nothing was written to the radio." or "Channels 1 to 15 were written; the
// radio now holds part of the new data."
QString describeWritten(const QList<quint16>& blocks);

// Everything an exchange needs from the program's state, taken when it starts: the exchange runs
// in a worker thread and never looks at the controls.
struct ExchangePlan {
  ExchangeKind kind = ExchangeKind::Read;
  QString handshakeWord;
  // The communication password entered, compared with the radio's.
  QString passwordEntry;
  // The band list, and the selected band a write must find in the radio.
  QStringList bandEntries;
  QString selectedBand;
  // The administrator name: a radio that does not hold it gets it with the sales date.
  QString administratorName;
  // Why the administrator name has no encoding; empty when it has one.
  QString administratorProblem;
  // A write: every block it may store. The user name, the factory date and the password are in
  // it only when they are to be written; the sales date and administrator go with each other.
  RadioImage image;
};

// Hears what a running exchange does, in the worker thread.
class ExchangeEvents {
 public:
  virtual ~ExchangeEvents() = default;
  virtual void progressChanged(int value, int maximum) = 0;
  // A read is about to ask for this block.
  virtual void blockStarting(quint16 address) = 0;
  // A read has received this block (16 hex digits). The password block is never reported.
  virtual void blockRead(quint16 address, const QString& data) = 0;
};

// The whole exchange on the protocol's link, with its fixed frames, counts, time limits, block
// order and pass rules. Whatever happens after the port is reopened, it ends with the end frame.
ExchangeResult runExchange(BlockProtocol& protocol, const ExchangePlan& plan,
                           ExchangeEvents& events);

}  // namespace q5

Q_DECLARE_METATYPE(q5::ExchangeResult)
