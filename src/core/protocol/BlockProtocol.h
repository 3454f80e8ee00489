#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "base/Result.h"
#include "link/SerialLink.h"
#include "protocol/BlockTable.h"

namespace q5 {

// A wait for a reply: until the link holds `bytes` bytes or `ms` milliseconds have passed.
struct ReplyWait {
  int bytes;
  int ms;
};

// How a hand-shake is tried: the frame, the one reply that passes, how often and how long.
struct HandshakeRule {
  // "the hand-shake", "the service hand-shake": the words a failure names it with.
  QString name;
  // The hand-shake word, which the advice of a failure names.
  QString word;
  QByteArray frame;
  QByteArray expected;
  int tries;
  ReplyWait reply;
  // A pause after a try the radio did not answer; none to try again at once.
  std::optional<ReplyWait> afterMiss;
};

// The radio's block protocol over a serial link, shared by every exchange: the programming
// read and write, the factory procedures and Modify. The caller gives each step's timing and
// counts; the frames come from the memory map. Every call blocks the calling thread for its
// waits, so an exchange runs it in a worker thread (see LinkWorker).
class BlockProtocol {
 public:
  explicit BlockProtocol(SerialLink& link) : link_(link) {}

  SerialLink& link() { return link_; }
  const SerialLink& link() const { return link_; }

  // Closes the port and opens it again, pausing `settle` before and after. A pause ends early
  // when the link still holds that many bytes from an earlier exchange.
  Done reopenPort(ReplyWait settle);
  // Empties the link's bytes, sends the frame and waits for the reply, which is then in
  // link().rxBytes(). Fails only when the frame could not be sent: "The <what> could not be
  // sent: <reason>."
  Done request(const QString& what, const QByteArray& frame, ReplyWait wait,
               Secrecy secrecy = Secrecy::Plain);
  // Tries the hand-shake until the radio gives the expected reply.
  Done handshake(const HandshakeRule& rule);
  // Reads the block at `address` and gives its 8 bytes of data. `subject` names what
  // the block holds in a failure ("the band", "channel 5"). A reply that does not begin with the
  // read reply's command, or is short when the wait ends, fails. Bytes before the reply that
  // names the block (left over from the reply before) are passed over.
  Result<QByteArray> readBlock(const QString& subject, quint16 address, int limitMs,
                               Secrecy secrecy = Secrecy::Plain);
  // Writes the block and waits for the acknowledgement, which must be exactly 06. A failure's
  // advice ends with "write again".
  Done writeBlock(const QString& subject, quint16 address, const QByteArray& data, int limitMs,
                  Secrecy secrecy = Secrecy::Plain);
  // Sends the end frame without emptying the link's bytes and pauses `wait`; whatever arrives is
  // ignored.
  void end(const QByteArray& frame, ReplyWait wait);

  // What to do after the radio gave no usable reply, ending with `again` ("try again").
  QString advice(const QString& again) const;

 private:
  SerialLink& link_;
};

}  // namespace q5
