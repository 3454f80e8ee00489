/*
 * Turns the text of option values into typed settings, with one parser for each kind of value. On
 * failure a parser puts a message for the user in `error` and reports it through its return value;
 * on success it leaves `error` alone. Results are assigned only after the whole text has been
 * checked, so a refused text leaves the caller's earlier value in place. The radio count has to be
 * parsed before a radio number, which is checked against it.
 */
#include "RadioOptions.h"

#include <QRegularExpression>
#include <QStringList>

namespace q5::sim {

namespace {

// Compares exactly, so it relies on the caller having trimmed and lower-cased the name. A new kind
// also has to be added to the list in the caller's error message.
std::optional<InjectedFault::Kind> faultKind(const QString& name) {
  using Kind = InjectedFault::Kind;
  if (name == QLatin1String("silent")) return Kind::Silent;
  if (name == QLatin1String("garbage")) return Kind::Garbage;
  if (name == QLatin1String("short")) return Kind::Short;
  if (name == QLatin1String("nak")) return Kind::Nak;
  if (name == QLatin1String("late")) return Kind::Late;
  if (name == QLatin1String("lie")) return Kind::Lie;
  if (name == QLatin1String("long")) return Kind::Long;
  return std::nullopt;
}

}  // namespace

std::optional<InjectedFault> InjectedFault::parse(const QString& text, QString& error) {
  // Splits at the first colon: "#3:silent" gives "#3" and "silent". A second colon stays in the
  // kind, which is then refused as unknown.
  const int colon = int(text.indexOf(QLatin1Char(':')));
  if (colon < 0) {
    error = QStringLiteral(
                "fault \"%1\": expected WHEN:KIND, for example #3:silent or "
                "@4120:nak")
                .arg(text);
    return std::nullopt;
  }
  QString when = text.left(colon).trimmed();
  const QString kindName = text.mid(colon + 1).trimmed().toLower();

  InjectedFault fault;
  // The kind is checked before WHEN, so a text wrong in both halves is reported for its kind.
  const auto kind = faultKind(kindName);
  if (!kind) {
    error = QStringLiteral(
                "fault \"%1\": unknown kind \"%2\" (silent, garbage, short, nak, late, lie "
                "or long)")
                .arg(text, kindName);
    return std::nullopt;
  }
  fault.kind = *kind;

  // Only the W is dropped, so "W@4120" goes on as "@4120" through the same address branch as a
  // plain one. "W#3" does not match here and falls through to the last error.
  if (when.startsWith(QLatin1String("W@"), Qt::CaseInsensitive)) {
    fault.writesOnly = true;
    when.remove(0, 1);
  }
  bool ok = false;
  if (when.startsWith(QLatin1Char('#'))) {
    const int n = when.mid(1).toInt(&ok);
    if (!ok || n < 1) {
      error =
          QStringLiteral("fault \"%1\": \"%2\" is not a frame number from #1 on").arg(text, when);
      return std::nullopt;
    }
    fault.frameNumber = n;
  } else if (when.startsWith(QLatin1Char('@'))) {
    const QString digits = when.mid(1);
    const uint address = digits.toUInt(&ok, 16);
    // The length test refuses zero-padded texts such as "004120", whose value alone would pass.
    if (!ok || digits.size() > 4 || address > 0xFFFF) {
      error = QStringLiteral("fault \"%1\": \"%2\" is not an address of four hex digits")
                  .arg(text, when);
      return std::nullopt;
    }
    fault.address = quint16(address);
  } else {
    error = QStringLiteral(
                "fault \"%1\": WHEN must be #N (the N-th frame), @ADDR (a hex "
                "address) or W@ADDR (a write of the address)")
                .arg(text);
    return std::nullopt;
  }
  return fault;
}

bool parseHandshakeWord(const QString& text, QString& word, QString& error) {
  static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{6}$"));
  if (!letters.match(text).hasMatch()) {
    error = QStringLiteral("hand-shake word \"%1\": must be six letters A-Z").arg(text);
    return false;
  }
  // Either case is accepted, but the word is kept in upper case: "abcdef" becomes "ABCDEF".
  word = text.toUpper();
  return true;
}

bool parsePassword(const QString& text, std::optional<QString>& password, QString& error) {
  // Empty text matches too and gives a password that is set but empty, which is not the same as an
  // unset optional.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{0,12}$"));
  if (!digits.match(text).hasMatch()) {
    // The message gives the length only, so the password itself is not echoed.
    error = QStringLiteral("password: must be at most 12 digits 0-9 (got %1 characters)")
                .arg(text.size());
    return false;
  }
  password = text;
  return true;
}

bool parseBand(const QString& text, std::optional<BandEdges>& band, QString& error) {
  if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
    // "none" is a success that clears the band, unlike a failure, which keeps the old one.
    band.reset();
    return true;
  }
  static const QRegularExpression form(QStringLiteral("^(\\d{3})-(\\d{3})(MHz)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
  const auto match = form.match(text);
  if (!match.hasMatch()) {
    error = QStringLiteral("band \"%1\": expected LLL-HHH in MHz (for example 400-470) or none")
                .arg(text);
    return false;
  }
  // The pattern guarantees three digits on each side, so these conversions cannot fail:
  // "400-470MHz" gives 400 and 470.
  const int low = match.captured(1).toInt();
  const int high = match.captured(2).toInt();
  // Equal edges are refused as well, so a stored band always spans at least 1 MHz.
  if (low >= high) {
    error = QStringLiteral("band \"%1\": the lower edge must be below the upper edge").arg(text);
    return false;
  }
  band = BandEdges{low, high};
  return true;
}

bool parseModel(const QString& text, std::optional<int>& model, QString& error) {
  // Compared as text, so that "01" or "+1", which toInt would take as 1, are refused.
  if (text == QLatin1String("0") || text == QLatin1String("1")) {
    model = text.toInt();
    return true;
  }
  if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
    model.reset();
    return true;
  }
  error = QStringLiteral("model \"%1\": expected 0, 1 or none").arg(text);
  return false;
}

bool parseMilliseconds(const QString& text, int& ms, QString& error) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // toInt clears ok for empty text and for numbers too large for an int, so both are refused here
  // along with values out of range.
  if (!ok || value < 0 || value > 60000) {
    error = QStringLiteral("latency \"%1\": expected milliseconds from 0 to 60000").arg(text);
    return false;
  }
  ms = value;
  return true;
}

bool parseCount(const QString& text, int& count, QString& error) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // There is no limit of its own above; a number beyond int's range fails in toInt.
  if (!ok || value < 0) {
    error = QStringLiteral("busy count \"%1\": expected a whole number from 0 on").arg(text);
    return false;
  }
  count = value;
  return true;
}

bool parseSupply(const QString& text, std::array<quint8, 4>& supply, QString& error) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4) {
    error = QStringLiteral("supply \"%1\": expected four readings R1,R2,R3,R4").arg(text);
    return false;
  }
  // Collected apart from `supply`, so that a bad third reading does not leave the first two
  // changed.
  std::array<quint8, 4> readings{};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    // With base 0 the prefix picks the base, and a leading 0 means octal: "010" reads as 8.
    const QString part = parts.at(i).trimmed();
    // 0x80 and 128 both name the same reading.
    const uint value = part.toUInt(&ok, 0);
    if (!ok || value > 0xFF) {
      error = QStringLiteral("supply \"%1\": reading %2 (\"%3\") is not a byte 0-255")
                  .arg(text)
                  .arg(i + 1)
                  .arg(part);
      return false;
    }
    readings[i] = quint8(value);
  }
  supply = readings;
  return true;
}

bool parseRadioCount(const QString& text, int& count, QString& error) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 1 || value > MaxRadioCount) {
    error = QStringLiteral("count \"%1\": expected a number of radios from 1 to %2")
                .arg(text)
                .arg(MaxRadioCount);
    return false;
  }
  count = value;
  return true;
}

// `count` is the number of radios already settled, at least 1; numbers run from 1 to `count`
// inclusive. A single radio gets its own message, since a range from 1 to 1 would read oddly.
bool parseRadioNumber(const QString& text, int count, int& number, QString& error) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 1 || value > count) {
    error =
        count == 1
            ? QStringLiteral("radio \"%1\": there is only radio 1").arg(text)
            : QStringLiteral("radio \"%1\": expected a radio from 1 to %2").arg(text).arg(count);
    return false;
  }
  number = value;
  return true;
}

}  // namespace q5::sim
