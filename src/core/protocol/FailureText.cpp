/*
 * Words failures of the radio link from wording() patterns, whose placeholders take the caller's
 * values. The echo state of the link picks the advice, both in linkAdvice and in
 * unansweredHandshake, which adds the last reply received to its reason.
 */
#include "protocol/FailureText.h"

#include "base/HexText.h"
#include "base/Wording.h"

namespace q5 {

QString FailureText::sentences() const {
  if (advice.isEmpty()) return reason;
  if (reason.isEmpty()) return advice;
  return reason + QLatin1Char(' ') + advice;
}

QString replyText(const QByteArray& reply, Secrecy secrecy) {
  if (reply.isEmpty()) return wording(Wording::ReplyNone);
  // Each byte counts as two hex characters, so an 8-byte reply is given as 16 and its content
  // stays out of the message.
  if (secrecy == Secrecy::MaskData) return wording(Wording::ReplyMasked).arg(2 * reply.size());
  return wording(Wording::ReplyQuoted).arg(quotedHex(BytesToHex(reply)));
}

QString linkAdvice(const SerialLink& link, const QString& again) {
  if (link.replyHoldsEcho()) return wording(Wording::AdviceEcho).arg(again);
  return wording(Wording::AdviceCable).arg(again);
}

FailureText unansweredHandshake(const QString& handshake, int attempts, const SerialLink& link,
                                const QString& word) {
  const QString lastReply = link.rxBytes().isEmpty()
                                ? wording(Wording::ReplyNone)
                                : wording(Wording::ReplyLast).arg(replyText(link.rxBytes()));
  const QString reason =
      wording(Wording::HandshakeUnanswered).arg(handshake, QString::number(attempts), lastReply);
  if (link.replyHoldsEcho()) return {reason, linkAdvice(link, wording(Wording::AgainTry))};
  return {reason, wording(Wording::HandshakeAdvice).arg(word)};
}

QString listInWords(const QStringList& items) {
  // value(0) gives an empty text for an empty list, where constFirst() needs an item.
  if (items.size() <= 1) return items.value(0);
  QString list = items.constFirst();
  // Joins the items between the first and the last: of A, B and C it adds B, and ListLast then
  // adds C. Two items skip the loop.
  for (qsizetype i = 1; i + 1 < items.size(); ++i)
    list = wording(Wording::ListMore).arg(list, items.at(i));
  return wording(Wording::ListLast).arg(list, items.last());
}

QString capitalized(const QString& text) {
  if (text.isEmpty()) return text;
  return text.at(0).toUpper() + text.mid(1);
}

}  // namespace q5
