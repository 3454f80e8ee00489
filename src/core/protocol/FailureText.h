#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "link/SerialLink.h"

namespace q5 {

// Sentences that explain why an exchange with the radio failed, shared by the read and write of
// the radio and by the factory procedures. A message gives the reason first, then what to do.

// Why a step failed and what the user can do about it; either may be empty.
struct FailureText {
  QString reason;
  QString advice;

  // The reason, then the advice.
  QString sentences() const;
};

// A reply as a message quotes it: "no reply"; for a secret block only its length in hex
// characters; otherwise "reply " and its hex text, cut to a readable length.
QString replyText(const QByteArray& reply, Secrecy secrecy = Secrecy::Plain);

// What to do after the radio gave no usable reply, ending with `again` ("try again", "write
// again"). When the reply held the echo of a request, the cable echoes and the advice is to
// switch single-port mode on.
QString linkAdvice(const SerialLink& link, const QString& again);

// The radio did not answer `handshake` ("the hand-shake", "the service hand-shake") in
// `attempts` attempts; the link holds the last reply. The advice names the hand-shake word,
// which the radio must share with the program.
FailureText unansweredHandshake(const QString& handshake, int attempts, const SerialLink& link,
                                const QString& word);

// "A", "A and B", "A, B and C".
QString listInWords(const QStringList& items);

// The text with its first letter in upper case.
QString capitalized(const QString& text);

}  // namespace q5
