/*
 * Gathers the blocks of a RadioImage into a Codeplug and builds an image from a Codeplug again.
 * Reading does not fail: missing channel halves count as erased memory, while missing identity,
 * settings and rental blocks leave their optionals empty. Writing passes each encoded value
 * through one ImageEncoding, which keeps the first Problem and ignores what follows, so the order
 * of the calls decides which problem is reported.
 */
#include "radio/Codeplug.h"

#include <utility>

#include "radio/ChannelRecord.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"

namespace q5 {

namespace {

using namespace memorymap;

QByteArray blockOrErased(const RadioImage& image, quint16 address) {
  return image.holds(address) ? image.bytes(address) : QByteArray(BlockSize, char(0xFF));
}

// A missing first half erases the receive frequency and with it the channel; a missing second half
// leaves the frequencies and reads the rest as FF.
QByteArray recordOrErased(const RadioImage& image, quint16 first) {
  return blockOrErased(image, first) + blockOrErased(image, quint16(first + BlockSize));
}

// The decoder runs only on a held block, so an absent block stays distinct from one that is held
// but erased.
template <typename T, typename Decode>
std::optional<T> ifHeld(const RadioImage& image, quint16 address, Decode decode) {
  if (!image.holds(address)) return std::nullopt;
  return decode(image.bytes(address));
}

IdentityValues identityOf(const RadioImage& image) {
  IdentityValues id;
  id.model = ifHeld<int>(image, ModelIdBlock, modelIndexFromBlock);
  id.band = ifHeld<QString>(image, BandBlock, bandTextFromBlock);
  id.salesDate = ifHeld<QString>(image, SalesDateBlock, dateFromBlock);
  id.factoryDate = ifHeld<QString>(image, FactoryDateBlock, dateFromBlock);
  id.administrator = ifHeld<QString>(image, AdministratorBlock, nameFromBlock);
  id.userName = ifHeld<QString>(image, UserNameBlock, nameFromBlock);
  return id;
}

// An image being encoded: it stops at the first value that has no encoding.
class ImageEncoding {
 public:
  // A non-empty `what` marks the encoding as failed, and from then on the image is left as it is.
  void put(quint16 address, const Encoded& encoded) {
    if (!problem_.what.isEmpty()) return;
    if (!encoded) {
      problem_ = encoded.problem();
      return;
    }
    // The size picks the setter, so callers pass records and single blocks alike.
    if (encoded->size() == RecordSize)
      image_.setRecordBytes(address, encoded.value());
    else
      image_.setBytes(address, encoded.value());
  }
  template <typename T, typename Encode>
  void putIfGiven(quint16 address, const std::optional<T>& value, Encode encode) {
    if (value) put(address, encode(*value));
  }
  // Callable on an rvalue only, because it moves the image out and leaves the object spent.
  Result<RadioImage> result() && {
    if (!problem_.what.isEmpty()) return problem_;
    return std::move(image_);
  }

 private:
  RadioImage image_;
  Problem problem_;
};

// A band never programmed is erased memory, as the radio holds it.
Encoded bandBlockOf(const QString& band) {
  // bandBlock takes decimal edges only, so the unprogrammed text has to be caught before it.
  if (band == UnprogrammedBand) return QByteArray(BlockSize, char(0xFF));
  return bandBlock(band);
}

}  // namespace

// An absent part equals only another absent part, not an empty text.
bool IdentityValues::operator==(const IdentityValues& o) const {
  return model == o.model && band == o.band && salesDate == o.salesDate &&
         factoryDate == o.factoryDate && administrator == o.administrator && userName == o.userName;
}

bool Codeplug::operator==(const Codeplug& o) const {
  return channels == o.channels && settings == o.settings && rental == o.rental &&
         identity == o.identity;
}

Codeplug codeplugOf(const RadioImage& image, const CodeplugLists& lists) {
  Codeplug codeplug;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    codeplug.channels[size_t(channel - 1)] =
        decodeChannel(recordOrErased(image, channelAddress(channel)));
  }
  // One held half is enough for settings; the other half is then decoded as erased bytes.
  if (image.holds(SettingsBlockA) || image.holds(SettingsBlockB))
    codeplug.settings = decodeSettings(recordOrErased(image, SettingsBlockA), lists.settings);
  if (image.holds(RentalDtmfBlock))
    codeplug.rental = decodeRentalDtmf(image.bytes(RentalDtmfBlock), lists.dtmfTimings);
  codeplug.identity = identityOf(image);
  return codeplug;
}

Result<RadioImage> imageOf(const Codeplug& codeplug) {
  ImageEncoding image;
  const IdentityValues& id = codeplug.identity;
  image.putIfGiven(SalesDateBlock, id.salesDate, dateBlockOf);
  image.putIfGiven(AdministratorBlock, id.administrator, nameBlock);
  image.putIfGiven(FactoryDateBlock, id.factoryDate, dateBlockOf);
  image.putIfGiven(UserNameBlock, id.userName, nameBlock);
  // An identifier that names no model has no block to go back to.
  if (id.model && *id.model >= 0) image.put(ModelIdBlock, modelIdBlock(*id.model));
  image.putIfGiven(BandBlock, id.band, bandBlockOf);
  // Empty channels are written as well, as erased records. An image made from a partly read radio
  // therefore holds all channel records, including ones the source image lacked.
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    image.put(channelAddress(channel),
              encodeChannel(channel, codeplug.channels[size_t(channel - 1)]));
  }
  image.putIfGiven(SettingsBlockA, codeplug.settings, encodeSettings);
  image.putIfGiven(RentalDtmfBlock, codeplug.rental, encodeRentalDtmf);
  return std::move(image).result();
}

}  // namespace q5
