/*
 * Builds the English sentences that tell a user why talking to the radio failed and what to try. A
 * failure has a reason and an advice, kept apart until they are joined for display; the advice
 * depends on whether the link saw its own request echoed.
 */
#include "radio/FailureText.h"

#include "link/HexText.h"

namespace q5 {

QString FailureText::sentences() const {
  if (advice.isEmpty()) return reason;
  if (reason.isEmpty()) return advice;
  return reason + QLatin1Char(' ') + advice;
}

// With MaskData only the length is told, counted in hex characters, two to a byte.
QString replyText(const QString& rxHex, Secrecy secrecy) {
  if (rxHex.isEmpty()) return QStringLiteral("no reply");
  if (secrecy == Secrecy::MaskData)
    return QStringLiteral("a reply of %1 characters").arg(rxHex.size());
  return QStringLiteral("reply %1").arg(quotedHex(rxHex));
}

// `again` completes a sentence, so it must be a bare phrase such as "try again", without a full
// stop.
QString linkAdvice(const SerialLink& link, const QString& again) {
  if (link.replyHoldsEcho()) {
    return QStringLiteral(
               "The reply held the echo of a request, so the cable sends back what "
               "it is sent: switch single-port mode on and %1.")
        .arg(again);
  }
  return QStringLiteral("Check the cable and that the radio is switched on, then %1.").arg(again);
}

FailureText unansweredHandshake(const QString& handshake, int attempts, const SerialLink& link,
                                const QString& word) {
  const QString reason =
      QStringLiteral("The radio did not answer %1 after %2 attempts (%3).")
          .arg(handshake)
          .arg(attempts)
          .arg(link.RxHex().isEmpty() ? QStringLiteral("no reply")
                                      : QStringLiteral("last ") + replyText(link.RxHex()));
  // An echo shows that the cable carries data, so the hand-shake word is not brought up.
  if (link.replyHoldsEcho()) return {reason, linkAdvice(link, QStringLiteral("try again"))};
  return {reason, QStringLiteral("Check the cable, that the radio is switched on, and that its "
                                 "hand-shake word is %1.")
                      .arg(word)};
}

// Three items give "a, b and c", one gives itself, and an empty list gives an empty text.
QString listInWords(const QStringList& items) {
  if (items.size() <= 1) return items.value(0);
  return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
         items.last();
}

QString capitalized(const QString& text) {
  if (text.isEmpty()) return text;
  return text.at(0).toUpper() + text.mid(1);
}

}  // namespace q5
