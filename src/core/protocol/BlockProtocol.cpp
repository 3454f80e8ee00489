#include "protocol/BlockProtocol.h"

#include "base/HexText.h"
#include "base/Wording.h"
#include "protocol/FailureText.h"
#include "radio/MemoryMap.h"

namespace q5 {

using namespace memorymap;

namespace {

// Why a read reply does not pass, without its data (the password block's reply is a secret).
QString readReplyProblem(const QString& rxHex) {
  if (rxHex.isEmpty()) return wording(Wording::ReplyNone);
  if (!isReadReply(rxHex))
    return wording(Wording::ReplyWrongStart).arg(rxHex.left(2), WriteCommand);
  return wording(Wording::ReplyShort).arg(rxHex.size()).arg(ReadReplyHexLength);
}

// Where in `rxHex` the read reply of the block at `address` starts, on a byte's boundary: 0
// when it starts there or nowhere, so that any reply that begins with the read reply's command
// is taken as it always was.
qsizetype replyStart(const QString& rxHex, quint16 address) {
  const QString head = WriteCommand + blockText(address) + LengthByte;
  for (qsizetype at = rxHex.indexOf(head); at > 0; at = rxHex.indexOf(head, at + 1))
    if (at % 2 == 0) return at;
  return 0;
}

}  // namespace

Done BlockProtocol::reopenPort(ReplyWait settle) {
  link_.closePort();
  link_.WaitReply(settle.count, settle.ms);
  if (Done opened = link_.openPort(); !opened)
    return Problem(wording(Wording::PortNotReopened).arg(opened.problem().what));
  link_.WaitReply(settle.count, settle.ms);
  return Done();
}

Done BlockProtocol::request(const QString& what, const QString& frame, ReplyWait wait,
                            Secrecy secrecy) {
  const Done sent = link_.SendRequest(frame, wait.count, wait.ms, secrecy);
  if (sent) return Done();
  return Problem(wording(Wording::RequestNotSent).arg(what, sent.problem().what));
}

Done BlockProtocol::handshake(const HandshakeRule& rule) {
  const QString what = rule.name.startsWith(QStringLiteral("the ")) ? rule.name.mid(4) : rule.name;
  for (int attempt = 1; attempt <= rule.tries; ++attempt) {
    if (Done sent = request(what, rule.frame, rule.reply); !sent) return sent;
    if (link_.RxHex() == rule.expected) return Done();
    if (rule.afterMiss) link_.WaitReply(rule.afterMiss->count, rule.afterMiss->ms);
  }
  const FailureText text = unansweredHandshake(rule.name, rule.tries, link_, rule.word);
  return Problem(text.reason, QString(), text.advice);
}

Result<QByteArray> BlockProtocol::readBlock(const QString& subject, quint16 address, int limitMs,
                                            Secrecy secrecy) {
  if (Done sent = link_.SendRequest(readRequest(address), ReadReplyHexLength, limitMs, secrecy);
      !sent)
    return Problem(wording(Wording::BlockRequestNotSent).arg(subject, sent.problem().what));
  // Bytes that an earlier reply had after it may come before this reply: the reply is then the
  // one that names this block, and the wait goes on until all of it is there.
  const qsizetype start = replyStart(link_.RxHex(), address);
  if (start > 0) link_.WaitReply(int(start) + ReadReplyHexLength, limitMs);
  const QString rx = link_.RxHex().mid(start);
  // A reply that began well but is short when the wait ends cannot be decoded: it fails too.
  if (!isReadReply(rx) || rx.size() < ReadReplyHexLength) {
    return Problem(
        wording(Wording::ReadUnanswered).arg(subject, blockText(address), readReplyProblem(rx)),
        QString(), advice(wording(Wording::AgainTry)));
  }
  return HexToBytes(rx.mid(ReadReplyDataPosition, BlockHexLength));
}

Done BlockProtocol::writeBlock(const QString& subject, quint16 address, const QByteArray& data,
                               int limitMs, Secrecy secrecy) {
  if (Done sent = link_.SendRequest(writeRequest(address, BytesToHex(data)), int(Acknowledge.size()), limitMs,
                                    secrecy);
      !sent)
    return Problem(wording(Wording::BlockRequestNotSent).arg(subject, sent.problem().what));
  if (link_.RxHex() == Acknowledge) return Done();
  return Problem(wording(Wording::WriteUnacknowledged)
                     .arg(subject, blockText(address), QString::number(limitMs),
                          replyText(link_.RxHex(), secrecy)),
                 QString(), advice(wording(Wording::AgainWrite)));
}

void BlockProtocol::end(const QString& frame, ReplyWait wait) {
  // The end frame is sent once, whatever happened before: a frame not sent is in the trace.
  (void)link_.SendFrame(frame);
  link_.WaitReply(wait.count, wait.ms);
}

QString BlockProtocol::advice(const QString& again) const {
  return linkAdvice(link_, again);
}

}  // namespace q5
