#pragma once

#include <QString>
#include <optional>

#include "base/Result.h"
#include "radio/Encoded.h"
#include "radio/RadioImage.h"
#include "radio/RentalBlock.h"
#include "radio/SettingsRecord.h"
#include "values/Channel.h"

namespace q5 {

// Who and what a radio is, as its identification blocks hold it; a part is empty (nullopt) when
// the image does not hold its block.
struct IdentityValues {
  std::optional<int> model;          // the model index, -1 for an identifier no model has
  std::optional<QString> band;       // "400-470MHz", or UnprogrammedBand
  std::optional<QString> salesDate;  // "yyyy-MM-dd  hh:mm:ss", as dateFromBlock shows it
  std::optional<QString> factoryDate;
  std::optional<QString> administrator;
  std::optional<QString> userName;

  bool operator==(const IdentityValues& other) const;
  bool operator!=(const IdentityValues& other) const { return !(*this == other); }
};

// The radio's editable contents as values: its 16 channels, the function settings, the rental
// and DTMF values and its identity. A channel whose record the image does not hold reads as
// erased memory, a channel that does not exist; the settings and the rental values are empty
// when the image holds none of their blocks.
struct Codeplug {
  Channels channels;
  std::optional<SettingsValues> settings;
  std::optional<RentalDtmfValues> rental;
  IdentityValues identity;

  bool operator==(const Codeplug& other) const;
  bool operator!=(const Codeplug& other) const { return !(*this == other); }
};

// How long the lists are that the decoders guard the settings' and the timing's entries with.
struct CodeplugLists {
  SettingsListSizes settings;
  int dtmfTimings = DtmfTimingEntries;
};

// What an image holds, decoded block by block with the radio's guards.
Codeplug codeplugOf(const RadioImage& image, const CodeplugLists& lists = {});

// The image that holds the values: every channel record, the settings, the rental block and each
// identity block the values have (a model identifier only for a model index), or the Problem of
// the first value that has no encoding. The password is never part of it.
Result<RadioImage> imageOf(const Codeplug& codeplug);

}  // namespace q5
