#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

#include "cells/FrequencySnap.h"

namespace q5::sim {

// One fault injected into the radio's answers, to see how the program copes. It fires once:
// on the N-th frame received (counting every complete frame from 1), or on the first request
// that names a given address (for a lie, or when aimed at writes only, the first write that
// names it: a backup reads a block before the write that the fault is meant for).
struct InjectedFault {
  enum class Kind {
    Silent,   // no reply, and the frame is not taken
    Garbage,  // the reply's length of wrong bytes (each byte inverted)
    Short,    // the first half of the reply
    Nak,      // the single byte 15 instead of the reply; a write is not stored
    Late,     // the reply after 500 ms
    Lie,      // a write acknowledged as usual but not stored; any other frame answered as usual
    Long,     // the reply followed by its first four bytes again
  };

  std::optional<int> frameNumber;
  std::optional<quint16> address;
  Kind kind = Kind::Silent;
  // The address names only a write of it, not a read.
  bool writesOnly = false;

  // Reads "WHEN:KIND": WHEN is "#N", "@ADDR" (hex) or "W@ADDR" (a write of ADDR), KIND one of
  // silent, garbage, short, nak, late, lie, long. On a bad text returns nothing and says what was
  // wrong in `error`.
  static std::optional<InjectedFault> parse(const QString& text, QString& error);
};

// How the simulated radio is set up and how it behaves on the line.
struct RadioOptions {
  // The six letters the hand-shakes must carry, in upper case.
  QString handshakeWord = QStringLiteral("TARVOS");
  // The communication password's digits; none leaves the password block erased.
  std::optional<QString> password;
  // The band block's edges; none leaves it erased (a radio whose band was never set).
  std::optional<BandEdges> band = BandEdges{400, 470};
  // Model index 0 or 1 for the model identifier; none leaves it erased.
  std::optional<int> model = 0;
  // Fill the image with a few channels, settings, names and dates.
  bool sample = false;
  // Every received byte comes back before any reply, as on a single-wire cable.
  bool echo = false;
  // Bytes take their real time on a 9600-baud line, in both directions.
  bool pace = false;
  // Turnaround before each reply.
  int latencyMs = 0;
  std::optional<InjectedFault> fault;
  // Status requests answered busy at the start of each service session.
  int busyCount = 0;
  // The four readings of the supply measurement.
  std::array<quint8, 4> supply{{0x80, 0x81, 0x82, 0x83}};
  // Keep every frame received and every write stored, for a test to look at. A radio served
  // for hours on a production line keeps nothing, or its memory would grow with every poll.
  bool keepFrames = true;
};

// The most radios one radiosim serves at once.
constexpr int MaxRadioCount = 16;

// Readers for the option texts of radiosim. Each returns false and says what was wrong in
// `error` when the text does not fit, leaving the value as it was.
bool parseHandshakeWord(const QString& text, QString& word, QString& error);
bool parsePassword(const QString& text, std::optional<QString>& password, QString& error);
bool parseBand(const QString& text, std::optional<BandEdges>& band, QString& error);
bool parseModel(const QString& text, std::optional<int>& model, QString& error);
bool parseMilliseconds(const QString& text, int& ms, QString& error);
bool parseCount(const QString& text, int& count, QString& error);
bool parseSupply(const QString& text, std::array<quint8, 4>& supply, QString& error);
// How many radios to serve: 1 to MaxRadioCount.
bool parseRadioCount(const QString& text, int& count, QString& error);
// One of `count` radios, by its number from 1 on.
bool parseRadioNumber(const QString& text, int count, int& number, QString& error);

}  // namespace q5::sim
