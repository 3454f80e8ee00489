#include "protocol/BlockProtocol.h"

#include <algorithm>

#include "base/HexText.h"
#include "base/Wording.h"
#include "protocol/FailureText.h"
#include "radio/MemoryMap.h"

namespace q5 {

using namespace memorymap;

namespace {

// Why a read reply does not pass, without its data (the password block's reply is a secret).
// A message counts a reply in hex characters, as the trace shows it.
QString readReplyProblem(const QByteArray& reply) {
  if (reply.isEmpty()) return wording(Wording::ReplyNone);
  if (!isReadReply(reply))
    return wording(Wording::ReplyWrongStart)
        .arg(BytesToHex(reply.left(1)), BytesToHex(QByteArray(1, WriteCommand)));
  return wording(Wording::ReplyShort).arg(2 * reply.size()).arg(2 * ReadReplySize);
}

// Where in `reply` the read reply of the block at `address` starts: 0 when it starts there or
// nowhere, so that any reply that begins with the read reply's command is taken as it always
// was.
qsizetype replyStart(const QByteArray& reply, quint16 address) {
  QByteArray head = readRequest(address);
  head[0] = WriteCommand;
  return std::max<qsizetype>(reply.indexOf(head), 0);
}

}  // namespace

Done BlockProtocol::reopenPort(ReplyWait settle) {
  link_.closePort();
  link_.waitReply(settle.bytes, settle.ms);
  if (Done opened = link_.openPort(); !opened)
    return Problem(wording(Wording::PortNotReopened).arg(opened.problem().what));
  link_.waitReply(settle.bytes, settle.ms);
  return Done();
}

Done BlockProtocol::request(const QString& what, const QByteArray& frame, ReplyWait wait,
                            Secrecy secrecy) {
  const Done sent = link_.sendRequest(frame, wait.bytes, wait.ms, secrecy);
  if (sent) return Done();
  return Problem(wording(Wording::RequestNotSent).arg(what, sent.problem().what));
}

Done BlockProtocol::handshake(const HandshakeRule& rule) {
  const QString what = rule.name.startsWith(QStringLiteral("the ")) ? rule.name.mid(4) : rule.name;
  for (int attempt = 1; attempt <= rule.tries; ++attempt) {
    if (Done sent = request(what, rule.frame, rule.reply); !sent) return sent;
    if (link_.rxBytes() == rule.expected) return Done();
    if (rule.afterMiss) link_.waitReply(rule.afterMiss->bytes, rule.afterMiss->ms);
  }
  const FailureText text = unansweredHandshake(rule.name, rule.tries, link_, rule.word);
  return Problem(text.reason, QString(), text.advice);
}

Result<QByteArray> BlockProtocol::readBlock(const QString& subject, quint16 address, int limitMs,
                                            Secrecy secrecy) {
  if (Done sent = link_.sendRequest(readRequest(address), ReadReplySize, limitMs, secrecy); !sent)
    return Problem(wording(Wording::BlockRequestNotSent).arg(subject, sent.problem().what));
  // Bytes that an earlier reply had after it may come before this reply: the reply is then the
  // one that names this block, and the wait goes on until all of it is there.
  const qsizetype start = replyStart(link_.rxBytes(), address);
  if (start > 0) link_.waitReply(int(start) + ReadReplySize, limitMs);
  const QByteArray reply = link_.rxBytes().mid(start);
  // A reply that began well but is short when the wait ends cannot be decoded: it fails too.
  if (!isReadReply(reply) || reply.size() < ReadReplySize) {
    return Problem(
        wording(Wording::ReadUnanswered).arg(subject, blockText(address), readReplyProblem(reply)),
        QString(), advice(wording(Wording::AgainTry)));
  }
  return readReplyData(reply).left(BlockSize);
}

Done BlockProtocol::writeBlock(const QString& subject, quint16 address, const QByteArray& data,
                               int limitMs, Secrecy secrecy) {
  if (Done sent =
          link_.sendRequest(writeRequest(address, data), int(Acknowledge.size()), limitMs, secrecy);
      !sent)
    return Problem(wording(Wording::BlockRequestNotSent).arg(subject, sent.problem().what));
  if (link_.rxBytes() == Acknowledge) return Done();
  return Problem(wording(Wording::WriteUnacknowledged)
                     .arg(subject, blockText(address), QString::number(limitMs),
                          replyText(link_.rxBytes(), secrecy)),
                 QString(), advice(wording(Wording::AgainWrite)));
}

void BlockProtocol::end(const QByteArray& frame, ReplyWait wait) {
  // The end frame is sent once, whatever happened before: a frame not sent is in the trace.
  (void)link_.sendFrame(frame);
  link_.waitReply(wait.bytes, wait.ms);
}

QString BlockProtocol::advice(const QString& again) const {
  return linkAdvice(link_, again);
}

}  // namespace q5
