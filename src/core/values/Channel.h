#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace q5 {

// How many channels the radio holds.
inline constexpr int kChannelCount = 16;

// One field of a channel: its value, and the text it came as when that text is not how the value
// is written in any language (a frequency with another separator, a word of no language, a tone
// text the radio has no code for). A field with a text and no value cannot be written to the
// radio; the checks say why. A field with neither is empty.
template <typename T>
struct ChannelField {
  std::optional<T> value;
  QString text;

  static ChannelField of(T value) { return {value, QString()}; }
  static ChannelField verbatim(QString text, std::optional<T> value = std::nullopt) {
    return {value, std::move(text)};
  }
  bool isEmpty() const { return !value && text.isEmpty(); }
  bool operator==(const ChannelField& other) const {
    return value == other.value && text == other.text;
  }
  bool operator!=(const ChannelField& other) const { return !(*this == other); }
};

// A receive or transmit tone: none, a CTCSS tone in tenths of a hertz (670 is 67.0 Hz), or a DCS
// code given as the value of its three octal digits (19 is D023) and its polarity.
struct Tone {
  enum class Kind { None, Ctcss, Dcs };
  Kind kind = Kind::None;
  int code = 0;
  bool inverted = false;

  static Tone none() { return {}; }
  static Tone ctcss(int tenthsOfHertz) { return {Kind::Ctcss, tenthsOfHertz, false}; }
  static Tone dcs(int octalValue, bool inverted) { return {Kind::Dcs, octalValue, inverted}; }
  bool operator==(const Tone& other) const {
    return kind == other.kind &&
           (kind == Kind::None || (code == other.code && inverted == other.inverted));
  }
  bool operator!=(const Tone& other) const { return !(*this == other); }
};

enum class Power { High, Mid, Low };
enum class Bandwidth { Wide, Narrow };
enum class CompanderScrambler { Off, Compander, Scrambler };

// One channel as the radio holds it, and the compander/scrambler choice that only the channel file
// keeps. Frequencies are in units of 10 Hz (46012500 is 460.125 MHz). A channel exists exactly
// when its receive frequency field is not empty.
struct Channel {
  ChannelField<qint64> rxFrequency;
  ChannelField<Tone> rxTone;
  ChannelField<qint64> txFrequency;
  ChannelField<Tone> txTone;
  ChannelField<Power> power;
  ChannelField<Bandwidth> bandwidth;
  ChannelField<bool> scanAdd;
  ChannelField<bool> busyLock;
  ChannelField<bool> tailElimination;
  ChannelField<bool> vox;
  ChannelField<bool> pttId;
  ChannelField<CompanderScrambler> companderScrambler;

  bool exists() const { return !rxFrequency.isEmpty(); }
  bool operator==(const Channel& other) const;
  bool operator!=(const Channel& other) const { return !(*this == other); }
};

// What a channel the user adds holds besides its frequencies: no tones, high power, wide band,
// scan add and tail elimination on, busy lock, VOX, PTT ID and compander/scrambler off.
Channel newChannel();

using Channels = std::array<Channel, kChannelCount>;

}  // namespace q5
